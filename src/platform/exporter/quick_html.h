// A quick reader for the report HTML this component writes itself: the
// table elements and a few inline and block ones, the entities it writes,
// UTF-8 text. On that HTML it gives exactly the events libxml2's HTML parser
// gives (start tags, end tags, runs of text, element names in lower case),
// closing open rows, cells and inline elements where libxml2 closes them,
// several times faster. Anything else (a comment, a script, a tag or entity
// it does not know, text before the first tag, a byte that is not UTF-8)
// makes it stop and say so, and the caller reads the whole text again with
// libxml2, so odd or hostile input is read exactly as before.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace lumetra::exporter {

// The attributes of one start tag, as written (values not decoded: a value
// the reader looks up never holds "&", or the reading stops).
class QuickAttributes {
 public:
  static constexpr size_t kMax = 24;
  // The value of the first attribute called `name` (lower case), "" for one
  // without a value, nullopt when there is none.
  std::optional<std::string_view> get(std::string_view name) const;

 private:
  friend class QuickScanner;
  struct Attribute {
    std::string_view name, value;
  };
  Attribute items_[kMax];
  size_t count_ = 0;
};

// What the quick reader calls, in document order. `name` is the element's
// name in lower case, NUL-terminated.
class QuickHtmlSink {
 public:
  virtual ~QuickHtmlSink() = default;
  virtual void start(const char* name, const QuickAttributes& attributes) = 0;
  virtual void end(const char* name) = 0;
  virtual void text(std::string_view text) = 0;
};

// Reads the pieces as one text into `sink`. Returns false as soon as the
// text leaves what the quick reader knows; `sink` may then have been given
// part of the events, and the caller starts again with the general parser.
// Raises only what `sink` raises.
bool quick_html_read(std::initializer_list<std::string_view> pieces, QuickHtmlSink& sink);

}  // namespace lumetra::exporter
