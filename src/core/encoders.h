// The output encoders: the one place where a value is made safe for the
// markup, link, script or JSON text it is written into. Values from the host
// and texts from the database pass through these where they are written;
// plain values come out unchanged, only hostile ones change.
#pragma once

#include <string>
#include <string_view>

namespace lumetra {

// HTML text and attribute values: & < > " ' become entities.
std::string html_escape(std::string_view s);
void append_html_escaped(std::string& out, std::string_view s);

// A text written as the text piece of a report-table cell string: HTML
// escaping, and "|" as "&#124;", so no text can end its piece and add an
// alignment or attributes to the cell.
void append_cell_text(std::string& out, std::string_view s);
std::string cell_text_escape(std::string_view s);

// html_escape for text that may already hold character references ("&amp;",
// "&#231;", "&nbsp;"): those stay as they are; any other "&" is escaped.
std::string html_escape_keeping_entities(std::string_view s);

// XML element text: & < > become the standard entities; quotes stay.
void append_xml_text_escaped(std::string& out, std::string_view s);

// A value inside a link's query string: every byte but the unreserved
// letters, digits and - . _ ~ is percent-encoded (accents as their UTF-8
// bytes), so a value can neither end its pair nor steer the link. Keys and
// the link base are the component's own and are not passed here.
std::string url_value(std::string_view s);
// The same, appended to `out`.
void append_url_value(std::string& out, std::string_view s);

// Content of a JavaScript string literal (either quote): \ ' " and line
// breaks escaped, < written \x3C so no "</script>" can form.
std::string js_string(std::string_view s);
// A JavaScript string literal inside an HTML attribute: js_string, then
// html_escape.
std::string js_string_in_attr(std::string_view s);

// A value inside a script string of a "javascript:" link attribute, as in
// href="javascript:montaURLDetalhamentoItem('LINK');". The browser decodes
// the attribute's character references, then percent-decodes the link, then
// runs it; so \ ' " < and line breaks are script-escaped, "%" becomes "%25"
// and an "&" that would start a character reference becomes "&amp;". The "&"
// and "=" that join query pairs stay: an ordinary link comes out unchanged.
std::string js_string_in_link(std::string_view s);
void append_js_string_in_link(std::string& out, std::string_view s);

// Script code that is itself a "javascript:" link attribute (a link written
// as "location.href='...'"): " and < become entities, "%" becomes "%25" and
// an "&" that would start a character reference becomes "&amp;".
std::string script_in_link(std::string_view s);

// JSON string content: " \ and control characters escaped.
std::string json_string(std::string_view s);
void append_json_string(std::string& out, std::string_view s);

}  // namespace lumetra
