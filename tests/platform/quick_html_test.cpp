// The quick reader of the component's own HTML beside libxml2's parser: on
// every text the export reads the same grid either way, the quick reader
// takes the HTML the table model writes (else the export is slow again
// without any test failing), and it hands anything odd to the parser.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/exporter/html_grid.h"
#include "platform/exporter/quick_html.h"

namespace lumetra::exporter {
namespace {

// The events of a reading as text: start tags with the attributes the
// export reads, end tags, and text with its runs joined (the two readers
// cut text in different places). libxml2's implied html and body elements
// are left out.
class Events {
 public:
  void start(std::string_view name, std::string_view attributes) {
    if (name == "html" || name == "body") return;
    out_ += "<" + std::string(name) + std::string(attributes) + ">";
    in_text_ = false;
  }
  void end(std::string_view name) {
    if (name == "html" || name == "body") return;
    out_ += "</" + std::string(name) + ">";
    in_text_ = false;
  }
  void text(std::string_view t) {
    if (!in_text_) out_ += "|";
    out_.append(t);
    in_text_ = true;
  }
  const std::string& str() const { return out_; }

 private:
  std::string out_;
  bool in_text_ = false;
};

const char* const kLookedUp[] = {"id", "colspan", "rowspan"};

class QuickEvents final : public QuickHtmlSink {
 public:
  void start(const char* name, const QuickAttributes& attributes) override {
    std::string a;
    for (const char* wanted : kLookedUp) {
      if (auto v = attributes.get(wanted)) a += " " + std::string(wanted) + "=" + std::string(*v);
    }
    events.start(name, a);
  }
  void end(const char* name) override { events.end(name); }
  void text(std::string_view t) override { events.text(t); }
  Events events;
};

// The events of libxml2's HTML parser, set up as the export sets it up.
std::string parser_events(const std::string& html) {
  Events events;
  htmlSAXHandler sax{};
  sax.startElement = [](void* ctx, const xmlChar* name, const xmlChar** attrs) {
    std::string a;
    for (const char* wanted : kLookedUp) {
      for (size_t i = 0; attrs && attrs[i]; i += 2) {
        if (std::string_view(reinterpret_cast<const char*>(attrs[i])) == wanted) {
          a += " " + std::string(wanted) + "=" + (attrs[i + 1] ? reinterpret_cast<const char*>(attrs[i + 1]) : "");
          break;
        }
      }
    }
    static_cast<Events*>(ctx)->start(reinterpret_cast<const char*>(name), a);
  };
  sax.endElement = [](void* ctx, const xmlChar* name) { static_cast<Events*>(ctx)->end(reinterpret_cast<const char*>(name)); };
  sax.characters = [](void* ctx, const xmlChar* t, int len) {
    static_cast<Events*>(ctx)->text(std::string_view(reinterpret_cast<const char*>(t), size_t(len)));
  };
  sax.cdataBlock = sax.characters;
  htmlParserCtxtPtr ctxt = htmlNewParserCtxt();
  *ctxt->sax = sax;
  ctxt->userData = &events;
  htmlCtxtUseOptions(ctxt, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC);
  xmlParserInputBufferPtr buffer = xmlParserInputBufferCreateMem(html.data(), int(html.size()), XML_CHAR_ENCODING_UTF8);
  inputPush(ctxt, xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_UTF8));
  htmlParseDocument(ctxt);
  htmlFreeParserCtxt(ctxt);
  return events.str();
}

// Whether the quick reader takes the pieces whole; when it does, its events
// must be the parser's.
bool quick_takes(std::initializer_list<std::string_view> pieces) {
  QuickEvents quick;
  if (!quick_html_read(pieces, quick)) return false;
  std::string joined;
  for (std::string_view p : pieces) joined.append(p);
  EXPECT_EQ(quick.events.str(), parser_events(joined));
  return true;
}

// A grid as text, so that two readings compare with a readable difference.
std::string dump(const Grid& g) {
  std::ostringstream out;
  out << "columns " << g.columns << ", repeat " << g.repeat_rows << "\n";
  for (const Row& r : g.rows) {
    out << int(r.kind) << ":";
    for (const Cell& c : r.cells) out << " [" << c.column << "+" << c.colspan << "x" << c.rowspan << " " << c.text << "]";
    out << "\n";
  }
  return out.str();
}

void expect_same_reading(std::initializer_list<std::string_view> pieces) {
  EXPECT_EQ(dump(grid_from_html(pieces)), dump(grid_from_html_by_parser(pieces)));
}

const char* const kBanner = "<table><tr><td>VARELO LM - 01/02/2023 10:00:00 - relatorio</td></tr></table>";

TEST(QuickHtml, ReadsAsTheParserDoesAndLeavesTheRestToIt) {
  struct Case {
    const char* html;
    bool quick;
  };
  const Case cases[] = {
      // What the table model writes: paging bar, title, grouped header,
      // links, entities, images, breaks, hidden rows with nested tables.
      {"<table id=\"tbPageTop\" width=\"100%\"><tr class=\"Class_TituloRel\"><td align=\"center\">"
       "<a href=\"javascript:exibirAguarde();&x=1\">Página&nbsp;anterior</a></td></tr></table>"
       "<table id=\"tbTabela\" legenda=\"Programa: \"><tr><th class=\"Class_TituloCorFundo\" colspan='3' align='center'>"
       "<div style=\"text-align:center;\">Despesa  por\n Programa</div><div style=\"float:right;\">"
       "<a href=\"javascript:MinMax('a', 'b');\"><img id=\"MinMax\" src=\"min.png\" alt=\"Minimizar\" /></a></div></th></tr>"
       "<tr Class='Class_TituloRel'><th  align=\"left\" >Programa</th><th  align=\"center\" colspan=\"2\">Valores</th></tr>"
       "<tr id=\"tbTabela_parLinha1\" onmouseout=\"mudar_cor_out(this,'#FFFFFF');\"><td  style=\"white-space: nowrap;\" nowrap>"
       "<a href=\"javascript:x('a<b');\" title=\"Mostrar Detalhes\">Manutenção &amp; Obras &lt;b&gt; &quot;x&quot; &#39;y&#39;</a>"
       "<span title='Obs'>&nbsp;*&nbsp;</span></td><td>R$ -1.234,50</td><td>R$&nbsp;10,00</td></tr>"
       "<tr style='display:none;'><td colspan='3'><table><tr><td>filha</td><td>R$ 1,00</td></tr></table></td></tr>"
       "<tr><td>um<br>dois</br><br/>três<b><i>negrito</i></b><center>c</center></td><td rowspan=\"2\">r</td><td>x</td></tr>"
       "<TR><TD>Totais</TD><td>R$ 0,00</td></TR></table>",
       true},
      {"  \n<table>\n<thead><tr><th>A</th>\t<th>B</th></tr></thead>\n<tbody><tr><td> a  b </td> <td>c</td></tr></tbody>"
       "<tfoot><tr><td>Totais</td></tr></tfoot>\n</table>\ndepois <b>em negrito</b>&nbsp;<div>bloco</div> fim\n",
       true},
      {"<div><table><tr><td><font color='red'><small>x</small></font><sup>1</sup><sub>2</sub><nobr>n</nobr>"
       "<label>l</label><u>u</u><em>e</em><strong>s</strong></td></tr></table></div>",
       true},
      // Rows, cells and inline elements left open or closed out of turn,
      // which libxml2 closes in its own way, and the quick reader with it.
      {"<table><tr><td>aberta", true},
      {"<table><tr><td>a<td>b</tr><tr><td>c</table>", true},
      {"<table><tr><th colspan='8'>  <tr class='x'>  <tr><td></td><td><b>Nota:</b></td></tr>  </tr></th>"
       "<tr><th colspan='8'><tr></tr><tr><td></td><td>texto</td></tr><tr></tr></th></tr></table>",
       true},
      {"<table><tr><td><a href='x'>um<a href='y'>dois</a></a></td></tr></table>", true},
      {"<table><tr><td><a href='x'><b><a>dois</a></b></a></td></tr></table>", true},
      {"<table><tr><td><a href='x'><table><tr><td>d</td></tr></table></a></td></tr></table>", true},
      {"<table><tr><b><td>a</td></b></tr></table>", true},
      {"<table><tr><td><b>a</td></b><td><i>b</tr></i></table>", true},
      {"<table><tr><td><b>a<center>c</center></b></td></tr></table>", true},
      {"<table><tr><td>a</td><table><tr><td>b</td></tr></table></tr></table>", true},
      {"<div><table><tr><td>a</div>b</td></tr></table></div>", true},
      {"<table><thead><tr><th>a</th><tbody><tr><td>b</td><tfoot><tr><td>c</td></tbody></table>", true},
      {"<tr><td>sem tabela</td></tr></td></table>", true},
      // Attributes as libxml2 reads them: unquoted, run together, stray
      // characters dropped up to a blank, a later one of the same name
      // dropped; any element closed by "/>"; numeric references.
      {"<table><tr><td colspan=2 style=display:none; bgcolor=#FFF>a</td><td>b</td></tr></table>", true},
      {"<table><tr><td a='1'b='2'colspan=\"3\">a</td></tr></table>", true},
      {"<table><tr><td  ;style=\"white-space: normal;width:5%\" colspan='2' ;colspan='4' colspan='3' >a</td></tr></table>",
       true},
      {"<table><tr><td/>a<td colspan=>b</td><td / rowspan= '2'>c</tr></table>", true},
      {"<table><tr><td>&#124;&#47;&#x41;&#X42;&#0065;&#8364;&#128512;</td></tr></table>", true},
      // Line ends as file mode writes them (CR LF) and alone, which libxml2
      // keeps as they stand in text and quoted values, and reads as blanks
      // inside tags and before the first one.
      {"\r\n\r<table id='t'>\r\n<tr>\r\n<td>a\r\nb</td><td>a\rb</td><td>a\n\rb</td><td>a\r\r\nb</td><td>\r</td>"
       "<td>x\r</td><td> \r\n&nbsp;\r</td></tr>\r\n</table>\r\n",
       true},
      {"<table\r\nid='x'><tr\r><td\r\ncolspan\r=\r'2'\rrowspan=3\r>a</td\r\n></tr\r></table\r>\r\n", true},
      {"<table><tr><td title='a\r\nb\rc' colspan=\"2\r\n\">a</td><td colspan=2\r>b</td><td>c</td></tr></table>", true},
      {"<table><tr><td>\xc3\xa7\r\n\xc3\xa3&amp;\r\n</td></tr></table><b>\r\nfim\r</b>\r", true},
      // The rest: libxml2 opens, skips or decodes things here in its own way.
      {"texto<table><tr><td>a</td></tr></table>", false},
      {"&amp;<table><tr><td>a</td></tr></table>", false},
      {"<!-- nota --><table><tr><td>a</td></tr></table>", false},
      {"<!DOCTYPE html><table><tr><td>a</td></tr></table>", false},
      {"<table><tr><td>a</td></tr><script>var x = '<tr><td>no</td></tr>';</script></table>", false},
      {"<p>Nota</p><table><tr><td>a</td></tr></table>", false},
      {"<table><tr><td><h1>t</h1><ul><li>i</li></ul></td></tr></table>", false},
      {"<table><tr><td>Manutenção &eacute; &#8364;</td></tr></table>", false},
      {"<table><tr><td>a & b</td></tr></table>", false},
      {"<table><tr><td>a&nbsp b</td></tr></table>", false},
      {"<table><tr><td>\xff\xfe</td></tr></table>", false},
      {"<table><tr><td>a\xc2\x85z</td></tr></table>", false},
      {"<table><tr><td title='\x01'>a</td></tr></table>", false},
      {"<table><tr><td colspan='&#50;'>a</td><td>b</td></tr></table>", false},
      {"<table><tr><td colspan=2&amp;>a</td><td>b</td></tr></table>", false},
      {"<table><tr><td>&#1;&#x9F;</td></tr></table>", false},
      {"<table><tr><td>a < b</td></tr></table>", false},
      {"<table><tr><td>a</td x></tr></table>", false},
      {"<table><tr><td-x>a</td-x></tr></table>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(quick_takes({c.html, kBanner}), c.quick);
    expect_same_reading({c.html, kBanner});
  }
}

// Every element the quick reader knows, inside each of the others, closed in
// turn or left open, reads as libxml2 reads it.
TEST(QuickHtml, EveryNestingReadsAsTheParserReadsIt) {
  const char* const names[] = {"table", "thead", "tbody", "tfoot", "tr", "td", "th", "div", "center", "a", "b", "i",
                               "u", "em", "strong", "span", "font", "small", "sup", "sub", "nobr", "label", "br", "img"};
  const char* const contexts[] = {"", "<table>", "<table><tbody>", "<table><tr>", "<table><tr><td>", "<table><tr><th>",
                                  "<div>", "<table><tr><td><div>", "<table><tr><td><center>", "<table><tr><td><a>",
                                  "<table><tr><td><b>", "<table><tr><td><span>", "<table><tr><td><font>"};
  for (const char* context : contexts) {
    // The context's own end tags, innermost first.
    std::string ends;
    for (std::string_view rest = context; !rest.empty();) {
      size_t close = rest.find('>');
      ends.insert(0, "</" + std::string(rest.substr(1, close - 1)) + ">");
      rest.remove_prefix(close + 1);
    }
    for (const char* name : names) {
      // Closed in turn, and left open to be closed by the context's ends.
      for (const std::string& inner : {"<" + std::string(name) + ">x</" + name + ">q", "<" + std::string(name) + ">x"}) {
        const std::string html = std::string(context) + inner + ends + "<table><tr><td>z</td></tr></table>";
        SCOPED_TRACE(html);
        EXPECT_TRUE(quick_takes({html}));
        expect_same_reading({html});
      }
    }
  }
}

// Pieces are read as their joined text; a tag or entity cut between two
// pieces goes to the parser.
TEST(QuickHtml, PiecesReadAsTheirJoinedText) {
  const std::string_view cuts[][2] = {
      {"<table><tr><td>Manu", "tenção</td></tr></table>"},
      {"<table><tr><td>a</td></tr></ta", "ble>"},
      {"<table><tr><td>a&am", "p;b</td></tr></table>"},
      {"<table><tr><td>Manuten\xc3", "\xa7\xc3\xa3o</td></tr></table>"},
      {"<table><tr><td>a\r", "\nb</td></tr>\r"}, {"\r\n", "\r\n<table><tr><td>a</td></tr></table>"},
  };
  const bool quick[] = {true, false, false, false, true, true};
  for (size_t i = 0; i < std::size(cuts); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(quick_takes({cuts[i][0], cuts[i][1]}), quick[i]);
    expect_same_reading({cuts[i][0], cuts[i][1]});
    EXPECT_EQ(dump(grid_from_html({cuts[i][0], cuts[i][1]})),
              dump(grid_from_html(std::string(cuts[i][0]) + std::string(cuts[i][1]))));
  }
}

// `html` with every line feed turned into `end`.
std::string line_ends(std::string_view html, std::string_view end) {
  std::string out;
  for (char c : html) {
    if (c == '\n') {
      out.append(end);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// `html` cut into the lines of file mode: the opening up to the first row,
// each row, the end, every line ended by CR LF.
std::string file_mode_lines(std::string_view html) {
  std::string out;
  size_t from = 0;
  for (size_t at = html.find("<tr", from); at != std::string_view::npos; at = html.find("<tr", at + 3)) {
    out.append(html.substr(from, at - from)).append("\r\n");
    from = at;
  }
  return out.append(html.substr(from)).append("\r\n");
}

// Every page the golden files hold (the table model's output in each of its
// forms, notes and cards included) reads alike both ways, and the quick
// reader takes each whole.
TEST(QuickHtml, TheComponentsPagesReadAlikeAndQuick) {
  size_t pages = 0;
  std::vector<std::string> refused;
  for (const auto& folder : std::filesystem::directory_iterator(std::string(LUMETRA_SOURCE_DIR) + "/tests")) {
    const std::filesystem::path golden = folder.path() / "golden";
    if (!std::filesystem::is_directory(golden)) continue;
    for (const auto& file : std::filesystem::directory_iterator(golden)) {
      if (file.path().extension() != ".html") continue;
      std::ifstream in(file.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      const std::string page = bytes.str();
      SCOPED_TRACE(file.path().string());
      ++pages;
      // As the page is, and in the lines file mode writes (each row a line
      // ended by CR LF), with its own line ends as CR LF and as CR.
      for (const std::string& html : {page, file_mode_lines(page), line_ends(page, "\r\n"), line_ends(page, "\r")}) {
        expect_same_reading({html, kBanner});
        if (!quick_takes({html, kBanner})) refused.push_back(file.path().filename().string());
      }
    }
  }
  ASSERT_GT(pages, 100u);
  EXPECT_EQ(refused, std::vector<std::string>{});
}

}  // namespace
}  // namespace lumetra::exporter
