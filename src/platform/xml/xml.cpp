// The XML document service over pugixml: parsing with the component's one
// set of options, text of elements, serialising and atomic saving.
#include "platform/xml/xml.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/files/file_errors.h"
#include "platform/variant/error.h"

namespace lumetra::xml {

namespace {

// Whitespace-only text is dropped (no parse_ws_pcdata); the DOCTYPE is
// skipped (no parse_doctype), and pugixml never expands entities of a DTD.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute;

// On success the description stays empty and the offset 0; both are filled in only for a failed
// parse.
ParseStatus status_of(const pugi::xml_parse_result& r) {
  ParseStatus s;
  s.ok = static_cast<bool>(r);
  if (!s.ok) {
    s.description = r.description();
    s.offset = r.offset;
  }
  return s;
}

// ENOTDIR counts as not found because a component in the middle of the path is no directory, so
// nothing can exist below it. Whatever is neither absence nor permission ends as
// kErrPathFileAccess.
int file_error_number(int err) {
  if (err == ENOENT || err == ENOTDIR) return kErrFileNotFound;
  if (err == EACCES || err == EPERM) return kErrPermissionDenied;
  return kErrPathFileAccess;
}

// pugixml hands its output over in several pieces, so write appends and out is complete only once
// save has returned.
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// Appends the text of every text node below `n`, in order.
void append_text(Node n, std::string& out) {
  for (Node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
      out += c.value();
    } else if (c.type() == pugi::node_element) {
      append_text(c, out);
    }
  }
}

// Matches the text below `n` against the front of `rest`, consuming it;
// false at the first difference.
bool match_text(Node n, std::string_view& rest) {
  // Text split over several nodes still matches: with "ab" and then "cd" below n and rest "abcde",
  // rest shrinks to "cde", then to "e", and the result is true. The caller must check what is left
  // over.
  for (Node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
      std::string_view v = c.value();
      // substr clamps to what remains, so a node longer than rest compares unequal instead of
      // reading past the end.
      if (rest.substr(0, v.size()) != v) return false;
      rest.remove_prefix(v.size());
    } else if (c.type() == pugi::node_element) {
      if (!match_text(c, rest)) return false;
    }
  }
  return true;
}

}  // namespace

ParseStatus Document::parse(std::string_view text) {
  ParseStatus s = status_of(doc_.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8));
  if (!s.ok) doc_.reset();  // pugixml keeps what it read before the fault
  return s;
}

ParseStatus Document::load_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // errno is copied first because building the message strings may change it.
    int err = errno;
    throw file_error(file_error_number(err), std::string(error_description(file_error_number(err))) + ":", path);
  }
  std::string buf;
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      // A directory can be opened read-only, so it is only the read that fails, with EISDIR.
      throw file_error(err == EISDIR ? kErrPathFileAccess : file_error_number(err),
                       std::string(error_description(kErrPathFileAccess)) + ":", path);
    }
    if (n == 0) break;
    buf.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  ParseStatus s = status_of(doc_.load_buffer(buf.data(), buf.size(), kParseOptions, pugi::encoding_auto));
  if (!s.ok) doc_.reset();
  return s;
}

std::string Document::xml() const {
  StringWriter w;
  doc_.save(w, "", pugi::format_raw, pugi::encoding_utf8);
  // out is a member of a local, which a return would copy, hence the explicit move.
  return std::move(w.out);
}

void Document::save_file(const std::string& path) const {
  StringWriter w;
  doc_.save(w, "  ", pugi::format_indent, pugi::encoding_utf8);
  // The temporary file sits in the target's own directory because rename replaces a file
  // atomically only within one filesystem.
  std::string tmpl = path + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  // mkstemp needs a writable, null-terminated buffer: it replaces the X's in place, and name then
  // holds the real file name for rename and unlink.
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) {
    int err = errno;
    throw file_error(file_error_number(err) == kErrPermissionDenied ? kErrPermissionDenied : kErrPathFileAccess,
                     "Não foi possível gravar", path, std::strerror(err));
  }
  const char* p = w.out.data();
  size_t left = w.out.size();
  bool ok = true;
  // write may take less than it was offered: with 100 bytes left and 60 written, p moves on by 60
  // and the next pass offers 40.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Taken before fsync, fchmod and close, which could overwrite the errno of a failed write.
  int err = ok ? 0 : errno;
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  // mkstemp creates the file with mode 0600, and the rename would carry that over to the target;
  // 0644 lets other users read it.
  fchmod(fd, 0644);
  // close stands first in the condition so that the descriptor is released even after a failure,
  // while err keeps the earliest cause.
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && std::rename(name.data(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(name.data());
    throw file_error(err == EACCES ? kErrPermissionDenied : kErrPathFileAccess, "Não foi possível gravar", path,
                     std::strerror(err));
  }
}

bool file_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<Node> elements_by_tag_name(Node from, std::string_view name) {
  std::vector<Node> out;
  for_each_element(from, name, [&](Node n) {
    out.push_back(n);
    return true;
  });
  return out;
}

Node child(Node n, std::string_view name) {
  for (Node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && std::string_view(c.name()) == name) return c;
  }
  return Node();
}

Node required_child(Node n, std::string_view name) {
  Node c = child(n, name);
  if (!c) throw Error(kErrObjectNotSet);
  return c;
}

Node child_at(Node n, std::size_t index) {
  for (Node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    // Only elements count down the index: for text, a, b and index 1, the text is skipped, a
    // lowers the index to 0 and b is returned.
    if (index == 0) return c;
    --index;
  }
  return Node();
}

Node parent(Node n) {
  // The root element's parent is the document node, which is not an element and so becomes an
  // empty handle.
  Node p = n.parent();
  return p.type() == pugi::node_element ? p : Node();
}

std::string_view name(Node n) { return n ? std::string_view(n.name()) : std::string_view(); }

std::string text(Node n) {
  // The usual case: one text node.
  Node first = n.first_child();
  if (first && !first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)) {
    return first.value();
  }
  std::string out;
  append_text(n, out);
  return out;
}

std::string_view text_view(Node n, std::string& buffer) {
  Node first = n.first_child();
  if (!first) return {};
  if (!first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)) {
    // This view points into the document and leaves buffer untouched; it holds only while the
    // node's text stays unchanged. The view returned at the end depends on buffer instead.
    return first.value();
  }
  buffer.clear();
  append_text(n, buffer);
  return buffer;
}

bool text_equals(Node n, std::string_view expected) {
  if (!n) return expected.empty();
  std::string_view rest = expected;
  // Both tests are needed: for the text "ab" and expected "abc", match_text succeeds but leaves
  // "c" in rest.
  return match_text(n, rest) && rest.empty();
}

// The old children go before value is read, so value must not be a view into this element's own
// text, such as one from text_view.
void set_text(Node n, std::string_view value) {
  if (!n) return;
  while (Node c = n.first_child()) n.remove_child(c);
  // set_value takes a null-terminated string, which a view does not guarantee, hence the copy. An
  // empty value adds no text node and leaves the element without children.
  if (!value.empty()) n.append_child(pugi::node_pcdata).set_value(std::string(value).c_str());
}

}  // namespace lumetra::xml
