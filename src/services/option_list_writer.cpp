// The option-list writer: the only code that puts warehouse texts into a
// Dados list, a delimited list or option elements.
#include "services/option_list_writer.h"

#include "core/encoders.h"

namespace lumetra {

namespace {

// An attribute value that may stand without quotes: a year, a code. Anything
// else (a blank, an "=", a quote) would end the value or start an attribute
// of its own, so such a value is written in quotes.
bool bare_attribute_ok(std::string_view v) {
  if (v.empty()) return false;
  for (unsigned char c : v) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
              c == '_' || c == '.' || c == ',' || c == ':' || c == '/' || c >= 0x80;
    if (!ok) return false;
  }
  return true;
}

}  // namespace

void OptionListWriter::add(const std::vector<std::string>& parts) {
  std::vector<std::string_view> views(parts.begin(), parts.end());
  add_parts(views.data(), views.size());
}

void OptionListWriter::add_parts(const std::string_view* parts, size_t n) {
  if (form_ == Form::Dados) {
    if (entries_ > 0) run_ += ',';
    std::string_view id = n > 0 ? parts[0] : std::string_view();
    std::string_view text = n > 1 ? parts[1] : std::string_view();
    run_ += "{ \"id\": \"";
    run_ += json_string(id);
    run_ += "\", \"text\": \"";
    run_ += json_string(text);
    run_ += "\" }";
  } else {
    for (size_t i = 0; i < n; ++i) {
      if (i > 0) run_ += '#';
      run_ += parts[i];
    }
    run_ += '|';
  }
  ++entries_;
}

void OptionListWriter::add_option(std::string_view value, std::string_view label, bool selected) {
  run_ += "<option value=";
  if (bare_attribute_ok(value)) {
    run_ += value;
  } else {
    run_ += '"';
    append_html_escaped(run_, value);
    run_ += '"';
  }
  if (selected) run_ += " selected";
  run_ += '>';
  append_html_escaped(run_, label);
  run_ += "</option>";
  ++entries_;
}

std::string OptionListWriter::text(bool drop_final_bar) const {
  switch (form_) {
    case Form::Dados:
      return "{ \"Dados\" : [" + run_ + "] }";
    case Form::Delimited:
      if (drop_final_bar && !run_.empty() && run_.back() == '|') return run_.substr(0, run_.size() - 1);
      return run_;
    case Form::Options:
      break;
  }
  return run_;
}

}  // namespace lumetra
