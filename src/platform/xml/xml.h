// The XML document service: thin helpers over pugixml for the documents the
// component reads and writes (the screen-configuration document above all).
// Documents are parsed with whitespace-only text dropped, so an element's
// children are its child elements alone; a DOCTYPE is skipped and never read,
// and no entity is expanded but the five predefined ones and character
// references, so a document cannot pull in files or blow up in size.
//
// Nodes are pugixml handles: false when empty, and every helper here accepts
// an empty handle and answers empty, so a caller tests once at the end.
//
// Thread safety: a Document is used on one thread.
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumetra::xml {

using Node = pugi::xml_node;

// What a parse came to: ok, or a description and the byte offset where the
// text stopped being XML. Bad input is expected, so parsing does not raise.
struct ParseStatus {
  bool ok = false;
  std::string description;
  std::ptrdiff_t offset = 0;
  explicit operator bool() const { return ok; }
};

class Document {
 public:
  // Parses UTF-8 text (a declaration naming another encoding is ignored: the
  // text is already decoded). Replaces what the document held.
  ParseStatus parse(std::string_view text);
  // Reads and parses a file, its encoding taken from a byte-order mark or the
  // declaration (UTF-8 or ISO-8859-1). Raises Error 53 when the file does not
  // exist, 70 when it cannot be read for want of permission, 75 otherwise.
  ParseStatus load_file(const std::string& path);

  // The document node (parent of the root element); empty handle never.
  Node document() const { return doc_; }
  // The root element, or an empty handle for an empty document.
  Node root() const { return doc_.document_element(); }

  // The whole document as UTF-8 text on one line, with an XML declaration.
  std::string xml() const;
  // Writes the document, indented, with a declaration, to `path`: first to a
  // new file beside it, then renamed over it, so a reader never sees half a
  // document. Raises Error 70 or 75 when it cannot.
  void save_file(const std::string& path) const;

 private:
  pugi::xml_document doc_;
};

// True when `path` names an existing regular file.
bool file_exists(const std::string& path);

// Calls fn(Node) for every element named `name` (case-sensitive) below
// `from`, in document order (an element before its descendants, siblings in
// order); `from` itself counts when it is an element of that name. fn returns
// false to stop the walk.
template <class Fn> void for_each_element(Node from, std::string_view name, Fn&& fn);
// The same walk, collected.
std::vector<Node> elements_by_tag_name(Node from, std::string_view name);
// Calls fn(Node) for every element below `from` in document order, `from`
// included when it is an element; fn returns false to stop.
template <class Fn> void for_each_element(Node from, Fn&& fn);

// The first child element named `name`, or an empty handle.
Node child(Node n, std::string_view name);
// The first child element named `name`; raises Error 91 (object not set),
// as reading a missing node does, when there is none.
Node required_child(Node n, std::string_view name);
// The child element at `index` (0 is the first), or an empty handle.
Node child_at(Node n, std::size_t index);
// The parent element, or an empty handle at the root.
Node parent(Node n);
// The element's name ("" for an empty handle).
std::string_view name(Node n);

// All the text inside the element, in document order ("" for an empty
// handle).
std::string text(Node n);
// The text of an element that holds at most one text node, without copying;
// for any other element text(n), kept in `buffer`.
std::string_view text_view(Node n, std::string& buffer);
// True when text(n) == expected, without building the text.
bool text_equals(Node n, std::string_view expected);
// Replaces everything inside the element by the one text `value`.
void set_text(Node n, std::string_view value);

// --- implementation of the templates ---

template <class Fn> void for_each_element(Node from, Fn&& fn) {
  if (!from) return;
  Node n = from;
  if (n.type() == pugi::node_element && !fn(n)) return;
  Node cur = n.first_child();
  while (cur && cur != from) {
    if (cur.type() == pugi::node_element) {
      if (!fn(cur)) return;
      if (Node first = cur.first_child()) {
        cur = first;
        continue;
      }
    }
    while (cur && cur != from && !cur.next_sibling()) cur = cur.parent();
    if (!cur || cur == from) return;
    cur = cur.next_sibling();
  }
}

template <class Fn> void for_each_element(Node from, std::string_view name, Fn&& fn) {
  for_each_element(from, [&](Node n) { return std::string_view(n.name()) != name || fn(n); });
}

}  // namespace lumetra::xml
