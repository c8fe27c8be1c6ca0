// The published-file join, link rule, period days, the two list pages, the
// quick view and the filter look-ups.
#include "content/published_files.h"

#include <cmath>
#include <ctime>
#include <string_view>
#include <utility>

#include "core/encoders.h"
#include "core/error_text.h"
#include "core/mod_basico.h"
#include "platform/variant/error.h"
#include "platform/variant/text_functions.h"
#include "services/lookup_frame.h"
#include "services/report_frame.h"
#include "services/option_list_writer.h"
#include "services/query_runner.h"

namespace lumetra {

// Builds the HTML and JSON that present published files, plus the small look-ups that fill the
// filter controls. The list pages turn the visitor's filters into SQL conditions with bound
// values, run the statement, then walk the rows in theme order, opening a new block when the theme
// changes. The quick view writes the files of one theme as JSON. Placeholders are positional, so
// the order in which conditions and values are added must match the order of the question marks in
// the final text. List pages and the quick view let errors reach the caller; look-ups return the
// error text instead.
const char* const kPublishedFileJoin =
    " FROM ARQUIVOS_GERAIS g INNER JOIN ARQUIVOS_TEMAS t ON t.ID_TEMA = g.id_tema"
    " LEFT JOIN ARQUIVOS_RELATORIOS_ESPECIFICOS r ON r.ID_RELATORIO = g.ID_RELATORIOS_ESPECIFICOS"
    " AND r.ID_TEMA = g.ID_TEMA AND r.ID_AREA = g.ID_AREA AND t.IN_ATIVO = 1"
    " AND (t.ID_TEMA <> 4 OR g.DT_VIGENCIA_INICIO BETWEEN r.DT_VIGENCIA_INICIO AND ISNULL(r.DT_VIGENCIA_FIM, ?))";

// Fills the one placeholder in kPublishedFileJoin, where it replaces a Null report end date, so an
// open-ended report covers start dates up to 31/12/2999. The join comes before WHERE, so a
// statement using it must bind this value first. The report conditions sit in the ON clause of a
// LEFT JOIN: a file with no matching report keeps its row and reads Null in the r columns.
Variant published_open_end() { return Variant(Date::from_parts(2999, 12, 31)); }

namespace {

// The connection of one member, closed on every exit when `close`.
class Opened {
 public:
  // Keeps a reference to the connection inside `s`, so the FileSource must outlive this object. If
  // AbreBanco throws, the destructor does not run and FechaBanco is not called from here.
  Opened(FileSource& s, const std::string& database, bool close) : conn_(s.conn), close_(close) {
    conn_.AbreBanco(s.server, database);
  }
  ~Opened() {
    // With `close` false, as in the list pages and the quick view, the connection is still open
    // after the function returns. The look-ups pass true.
    if (close_) conn_.FechaBanco();
  }
  // A copy would call FechaBanco a second time on the same connection.
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  db::RecordsetRef run(const std::string& sql, const std::vector<Variant>& values = {}) {
    return executeCommandWithIsolationLevelSNAPSHOT(sql, conn_, values);
  }

 private:
  Conexao& conn_;
  bool close_;
};

// The two list pages number the "Outros" folder differently: area 0 for AreaMap::Publications,
// area 5 for AreaMap::Older. Area 5 under Publications gives a null pointer, which
// published_file_href turns into no link.
const char* area_folder(int64_t area, AreaMap map) {
  switch (area) {
    case 1: return "Gestao_de_Pessoal";
    case 2: return "Administracao_Geral";
    case 3: return "Arrecadacao";
    case 4: return "Financeira";
    case 0: return map == AreaMap::Publications ? "Outros" : nullptr;
    case 5: return map == AreaMap::Older ? "Outros" : nullptr;
    default: return nullptr;
  }
}

// Null and empty both count as false and are tested first, so to_bool only sees a real value.
bool is_true(const Variant& v) { return !v.is_null() && !v.is_empty() && to_bool(v); }
// True for Null, for an empty string and for a value whose text is empty; a string of spaces is
// not blank.
bool blank(const Variant& v) { return v.is_null() || (v.is_string() ? v.str().empty() : TrataNulo(v).empty()); }
std::string text_or_empty(const Variant& v) { return v.is_null() ? std::string() : TrataNulo(v); }
std::string escaped(const Variant& v) { return html_escape(text_or_empty(v)); }

// A whole number as the statements compare it; error 13 otherwise.
int32_t whole_number(const std::string& s) {
  // "12" gives 12, while "12.5" and "abc" raise the type mismatch before any statement is run with
  // them.
  Variant v(s);
  if (!is_numeric(v)) throw Error(kErrTypeMismatch);
  double d = to_double(v);
  if (d != static_cast<double>(static_cast<int64_t>(d))) throw Error(kErrTypeMismatch);
  return to_int32(v);
}

// Uses the server's local time zone; tm_year counts from 1900, hence the addition.
int current_year() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_year + 1900;
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The row's theme name; a Null one reads "".
std::string theme_of(const db::Recordset& rs) { return text_or_empty(rs.field("Nome_tema")); }

// The entity's id in the catalogue; a name it does not hold fails the call.
Variant entity_id(Opened& o, const std::string& name) {
  db::RecordsetRef rs = o.run("SELECT ID_DBDESTINO FROM DBDESTINO WHERE NM_DBDESTINO = ?", {Variant(name)});
  if (rs->eof()) throw Error(kErrDbEofBof);
  return rs->field("ID_DBDESTINO");
}

// "DD/MM/YYYY" of the visitor's date filters as a date; error 13 otherwise.
Variant filter_date(const std::string& s) { return Variant(to_date(Variant(s))); }

// Collects conditions and their values side by side. The text starts with " AND ", so it has to
// follow an existing condition, which is why the statements carry "WHERE 1 = 1" or "WHERE
// t.IN_ATIVO = 1".
struct Where {
  std::string text;
  std::vector<Variant> values;
  // The number of values passed must equal the number of question marks in `condition`, since
  // nothing checks it here; one value too few would shift all later ones.
  void add(const std::string& condition, std::vector<Variant> v = {}) {
    text += " AND " + condition;
    for (Variant& x : v) values.push_back(std::move(x));
  }
};

// Takes one value, the year as text. Besides exact matches it lets through area 4 rows with a Null
// DT_VIGENCIA and area 0 rows holding 0, whatever year was asked for; shown_in_year then decides
// on those rows again in the main list.
const char* const kYearCondition =
    "(CONVERT(varchar(10), g.DT_VIGENCIA) = ? OR (g.ID_AREA = 4 AND g.DT_VIGENCIA IS NULL)"
    " OR (g.ID_AREA = 0 AND g.DT_VIGENCIA = 0))";

// Pieces of the page.
constexpr std::string_view kPageOpen =
    "<div id='geraPublicacoes' style='width: 100%; font-size: 14px; color:black !important;'>"
    "<div style='width: 100%; font-size: 8px;'>&nbsp;&nbsp;&nbsp;</div>"
    "<input type=\"Button\" value=\"Voltar\" href=\"#\" onclick=\"location.href = document.referrer; return false;\">";
constexpr std::string_view kBlockOpen =
    "<div id='linhaPerguntas' style='width: 100%; text-align: center; bottom: 0px; left: 0px; border: 1px ridge'></div>"
    "<table id='publicacoesArquivos'><div style='width:100%'>";
constexpr std::string_view kBlockClose = " </div> </table>";
constexpr std::string_view kLine = "<span style='display:block; font-size: 11px; padding-left: 50px;'>";
// Serves both as the value compared with DS_NOME_TEMA and as the page heading, so editing this
// text also changes which rows the audit page finds.
constexpr const char* kAuditTheme = "Auditorias e Inspeções do Controle Interno";

// The positions of the list's columns, found once per page (the first
// column of a name that occurs twice).
struct ListColumns {
  // These names must match the aliases in the SELECT of published_file_list. DS_DESCRICAO occurs
  // twice there, and the first one, with its fallback to the report's objective, is the one shown.
  size_t theme, theme_description, name, img, area, report, start, end, description, inclusion, year, specific;
  explicit ListColumns(const db::Recordset& rs)
      : theme(field_position(rs, "Nome_tema")),
        theme_description(field_position(rs, "Descricao_tema")),
        name(field_position(rs, "Nome_arquivo")),
        img(field_position(rs, "IMG_ARQUIVO")),
        area(field_position(rs, "ID_AREA")),
        report(field_position(rs, "NOME_RELATORIO")),
        start(field_position(rs, "DT_VIGENCIA_INICIO")),
        end(field_position(rs, "DT_VIGENCIA_FIM")),
        description(field_position(rs, "DS_DESCRICAO")),
        inclusion(field_position(rs, "DT_INCLUSAOARQUIVO")),
        year(field_position(rs, "DT_VIGENCIA")),
        specific(field_position(rs, "IN_RELATORIO_ESPECIFICO")) {}
};

// Null adds nothing. Strings are escaped straight into the page, without the temporary string that
// escaped() builds.
void append_escaped(std::string& out, const Variant& v) {
  if (v.is_string()) append_html_escaped(out, v.str());
  else if (!v.is_null()) append_html_escaped(out, TrataNulo(v));
}

// A date's default text written in place (the page writes thousands).
void append_date(std::string& out, const Variant& v) {
  // Values that are not dates take the general route, where Null and empty give no text and the
  // rest their plain text.
  if (v.type() != VarType::Date) {
    out += published_date_text(v);
    return;
  }
  int y, m, d, h, mi, s;
  v.get<Date>().parts(y, m, d, h, mi, s);
  // Day 0 (a time alone) and years beyond four digits take the general form.
  if (y < 0 || y > 9999 || std::trunc(v.get<Date>().serial) == 0) {
    out += date_text(v.get<Date>());
    return;
  }
  // Holds exactly 19 characters and no terminator, so it may only be read with an explicit length.
  char buf[19] = {char('0' + d / 10), char('0' + d % 10), '/', char('0' + m / 10), char('0' + m % 10), '/',
                  char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10),
                  ' ', char('0' + h / 10), char('0' + h % 10), ':', char('0' + mi / 10), char('0' + mi % 10), ':',
                  char('0' + s / 10), char('0' + s % 10)};
  // At midnight just the first 10 characters are used: "05/03/2024" against "05/03/2024 14:07:09".
  out.append(buf, h == 0 && mi == 0 && s == 0 ? 10 : 19);
}

// Writes the heading from the row the recordset currently stands on, so it must be called before
// MoveNext leaves the first row of the theme.
void open_theme_block(std::string& out, const db::Recordset& rs, const ListColumns& c) {
  out += kBlockOpen;
  out += "<h4 style='height:3px; padding-left: 20px; padding-bottom:10px;'><img id='image' "
         "src='/varelolm/imagens/setaParaBaixo_nova.png' width='20' height='20'><b> Tema: ";
  append_escaped(out, rs.field(c.theme));
  out += "</b></h4>";
  Variant d = rs.field(c.theme_description);
  if (!d.is_null()) {
    out += "<span style='display:block; font-size: 11px; padding-left: 50px; padding-top: 10px;'> ";
    append_escaped(out, d);
    out += "</span>";
  }
}

// Whether a row passes the year test of the page.
bool shown_in_year(const db::Recordset& rs, const ListColumns& c, const std::string& year) {
  // Without a year filter all rows are shown.
  if (year.empty()) return true;
  Variant vig = rs.field(c.year);
  // Ordinary files need DT_VIGENCIA equal to the year, or area 0 with the value 0. An area 4 row
  // with Null, which kYearCondition admits, is dropped here unless it is marked as a specific
  // report.
  if (!is_true(rs.field(c.specific))) {
    if (!vig.is_null() && TrataNulo(vig) == year) return true;
    Variant area = rs.field(c.area);
    return !area.is_null() && to_int64(area) == 0 && !vig.is_null() && to_double(vig) == 0;
  }
  // A specific report with a DT_VIGENCIA has already been matched against the year by the SQL
  // condition.
  if (!vig.is_null()) return true;
  // Otherwise the first date present decides alone. With year "2023", a start in 2022 hides the
  // row even if the end lies in 2023; the end date counts only when the start is Null.
  for (size_t column : {c.start, c.end}) {
    Variant d = rs.field(column);
    if (d.is_null()) continue;
    int y, m, dd, h, mi, s;
    to_date(d).parts(y, m, dd, h, mi, s);
    return std::to_string(y) == year;
  }
  // A specific report with no year and no dates is shown under any year.
  return true;
}

void append_file_row(std::string& out, const db::Recordset& rs, const ListColumns& c, const std::string& this_year) {
  const Variant name = rs.field(c.name);
  const Variant img = rs.field(c.img);
  const Variant area = rs.field(c.area);
  out += kLine;
  if (!blank(name)) {
    out += " Nome: ";
    append_escaped(out, name);
  } else {
    Variant report = rs.field(c.report);
    // When the file has no name, the report's name is used. Only an area 0 file with no report
    // falls back to the file name in IMG_ARQUIVO; in other areas a missing report leaves the label
    // without a value.
    bool area0 = !area.is_null() && to_int64(area) == 0;
    out += " Nome:  ";
    append_escaped(out, area0 && report.is_null() ? img : report);
  }
  out += "</span>";
  if (!img.is_null()) {
    out += kLine;
    std::string href = published_file_href(area, img, AreaMap::Publications);
    // An empty href means the area has no folder or the file name was refused. The line is still
    // opened and closed, but holds no link.
    if (!href.empty()) {
      out += " Arquivo: <a style='font-size: 12px;!important; text-decoration: underline; padding-left: 0px; "
             "backgound: none;' class='but' href='";
      append_html_escaped(out, href);
      out += "'> ";
      append_escaped(out, img);
      out += "</a>";
    }
    out += "</span>";
  }
  const Variant ini = rs.field(c.start);
  if (!ini.is_null()) {
    const Variant fim = rs.field(c.end);
    out += kLine;
    out += " Referência:  ";
    append_date(out, ini);
    // A Null end date marks a file still in force, shown as "Vigente".
    if (fim.is_null()) {
      out += " a Vigente </span>";
    } else {
      out += " a ";
      append_date(out, fim);
      out += "</span>";
    }
  }
  const Variant desc = rs.field(c.description);
  if (!desc.is_null()) {
    out += kLine;
    out += " Descrição:  ";
    append_escaped(out, desc);
    out += "</span>";
  }
  Variant inc = rs.field(c.inclusion);
  // The inclusion date falls back to the start of validity, and if that is missing too, to 1
  // January of the current year.
  if (inc.is_null()) inc = ini;
  out += kLine;
  out += " Data inclusão no Portal:  ";
  if (inc.is_null()) {
    out += "01/01/";
    out += this_year;
  } else {
    append_date(out, inc);
  }
  out += "</span><span style='display:block; width: 50%; text-align: center; bottom: 0px; left: 0px; border: 1px "
         "ridge;'></span>";
}

// One choice of the visitor's sort list: the column goes into ORDER BY as text, because a column
// name cannot be bound as a value, and the label into the page heading.
struct Ordering {
  const char* column;
  const char* label;
};
// The position is the meaning: choice 1 reads entry 0 and choice 5 entry 4. Adding or removing an
// entry also means changing the range test in published_file_list.
constexpr Ordering kOrderings[] = {
    {"g.DT_VIGENCIA", "Exercício"},
    {"g.DT_VIGENCIA_INICIO", "Vigência Inicial"},
    {"g.DT_VIGENCIA_FIM", "Vigência Final"},
    {"Nome_arquivo", "Nome do Arquivo"},
    {"g.DS_DESCRICAO", "Descrição do Arquivo"},
};

// The option-list frame of the look-ups: open, run, write, close, and the
// error text in place of the list.
template <class Fn> std::string lookup(FileSource& src, const std::string& database, Fn&& fn) {
  // An error while opening, querying or writing ends in the catch. Unwinding destroys the Opened
  // object first, so the connection is closed before the error text is built, and entries already
  // written are discarded rather than returned as half a list.
  try {
    Opened o(src, database, true);
    OptionListWriter w(OptionListWriter::Form::Dados);
    fn(o, w);
    return w.text();
  } catch (...) {
    return error_text_after("", current_error());
  }
}

const char* const kCatalogue = "Master_dw";

}  // namespace

std::string published_file_href(const Variant& area, const Variant& img, AreaMap map) {
  if (area.is_null() || area.is_empty() || img.is_null() || !is_numeric(area)) return "";
  const char* folder = area_folder(to_int64(area), map);
  if (!folder) return "";
  std::string name = TrataNulo(img);
  // The name must be a single path component, so that the link stays inside the area's folder;
  // anything with a slash or backslash, and the names "." and "..", gives no link.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) return "";
  return std::string("\\varelolm\\upload\\") + folder + "\\" + name;
}

// Null and empty give no text, dates their default format, and other types their plain text.
std::string published_date_text(const Variant& v) {
  if (v.is_null() || v.is_empty()) return "";
  if (v.type() == VarType::Date) return date_text(v.get<Date>());
  return TrataNulo(v);
}

// Turns a period choice into its first and last day. Kinds "1" to "4" split the year into halves,
// thirds, quarters and pairs of months; kind "5" is a free range of months. Returns false, leaving
// `first` and `last` untouched, for another kind or an unknown last month; callers then add no
// date condition. A bad year raises error 13.
bool period_days(const std::string& kind, const std::string& ref_ini, const std::string& ref_fim,
                 const std::string& year, Date& first, Date& last) {
  struct Part {
    int first_month, last_month;
  };
  static const std::vector<Part> kParts[4] = {
      {{1, 6}, {7, 12}},
      {{1, 4}, {5, 8}, {9, 12}},
      {{1, 3}, {4, 6}, {7, 9}, {10, 12}},
      {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}},
  };
  auto year_number = [&]() {
    // Digits only, at most four of them, and a value of at least 100: "2024" passes, while "24",
    // "0099" and an empty year fail.
    if (year.empty() || year.size() > 4 || year.find_first_not_of("0123456789") != std::string::npos)
      throw Error(kErrTypeMismatch);
    int y = std::stoi(year);
    if (y < 100) throw Error(kErrTypeMismatch);
    return y;
  };
  auto last_day = [](int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
  };
  if (kind.size() == 1 && kind[0] >= '1' && kind[0] <= '4') {
    // Kind "3", reference "2" and year "2024" pick the part {4, 6}, giving 01/04/2024 to
    // 30/06/2024.
    const std::vector<Part>& parts = kParts[kind[0] - '1'];
    size_t pick = parts.size() - 1;  // any other reference: the last part
    for (size_t i = 0; i + 1 < parts.size(); ++i)
      if (ref_ini == std::to_string(i + 1)) pick = i;
    int y = year_number();
    first = Date::from_parts(y, parts[pick].first_month, 1);
    last = Date::from_parts(y, parts[pick].last_month, last_day(y, parts[pick].last_month));
    return true;
  }
  if (kind == "5") {
    int m_last = 0;
    // The comparison is on text without a leading zero: "2" is February, while "02" matches no
    // month and makes the call return false. That return comes before the year is checked, so a
    // bad year raises no error in that case.
    for (int m = 1; m <= 12; ++m)
      if (ref_fim == std::to_string(m)) m_last = m;
    if (m_last == 0) return false;
    int y = year_number();
    // The first month is read as the server reads "01/MM/YYYY".
    first = to_date(Variant("01/" + ref_ini + "/" + year));
    // With ref_ini "1", ref_fim "2" and year "2024" the range is 01/01/2024 to 29/02/2024.
    last = Date::from_parts(y, m_last, last_day(y, m_last));
    return true;
  }
  return false;
}

// Builds the main list: collects the conditions, settles the order, runs the statement and renders
// the rows by theme. The connection is left open, and errors pass to the caller.
std::string published_file_list(FileSource src, const FileFilters& f) {
  Opened o(src, src.database, false);
  Where w;
  // Must be the first value, because the join's placeholder precedes those of the WHERE clause.
  w.values.push_back(published_open_end());
  // The name filter uses the same expression as the displayed name, so a file without a short name
  // is found by its report's name.
  const std::string name_expr = "CASE WHEN ISNULL(g.DS_NOME_REDUZIDO, '') = '' THEN r.DS_RELATORIO ELSE g.DS_NOME_REDUZIDO END";
  if (!f.nome.empty()) w.add(name_expr + " LIKE ?", {Variant("%" + f.nome + "%")});
  // "100" does not go into the statement as a theme id here; it selects the audit theme by its
  // name and changes the heading and the message for an empty result.
  const bool audit = f.tema == "100";
  if (audit) w.add("t.DS_NOME_TEMA = ?", {Variant(kAuditTheme)});
  else if (!f.tema.empty()) w.add("t.ID_TEMA = ?", {Variant(f.tema)});
  if (!f.ano.empty()) w.add(kYearCondition, {Variant(f.ano)});
  std::string data_inicial = f.data_inicial, data_final = f.data_final;
  const bool no_period = f.periodo.empty() || f.periodo == "0";
  // Theme 11 with a year but no period or dates gets the whole year: "2023" becomes 01/01/2023 to
  // 31/12/2023. The probe below reads these copies.
  if (no_period && f.tema == "11" && data_inicial.empty() && data_final.empty() && !f.ano.empty()) {
    data_inicial = "01/01/" + f.ano;
    data_final = "31/12/" + f.ano;
  }
  Variant entity;
  if (!f.entidade.empty()) {
    // Looked up once and used again by the probe; an unknown entity ends the page with an error
    // rather than an unfiltered list.
    entity = entity_id(o, f.entidade);
    w.add("g.ID_ENTIDADE = ?", {entity});
  }
  if (!no_period) {
    Date first, last;
    if (period_days(f.periodo, f.referencia_ini, f.referencia_fim, f.ano, first, last)) {
      if (f.periodo == "5") {
        // Kind "5" accepts files with no dates at all and files that start or end inside the
        // range. With April to June 2024, a file valid from 20/03/2024 to 30/04/2024 matches
        // through its end date.
        w.add("((g.DT_VIGENCIA_INICIO IS NULL AND g.DT_VIGENCIA_FIM IS NULL) OR g.DT_VIGENCIA_INICIO BETWEEN ? AND ?"
              " OR g.DT_VIGENCIA_FIM BETWEEN ? AND ?)",
              {Variant(first), Variant(last), Variant(first), Variant(last)});
      } else {
        // The fixed periods want the file to lie inside the range or to start in it. For the
        // second quarter of 2024, 20/03/2024 to 30/04/2024 fails, while 10/04/2024 to 15/08/2024
        // passes through its start. The range is bound twice, once for each half.
        w.add("((g.DT_VIGENCIA_INICIO >= ? AND g.DT_VIGENCIA_FIM <= ?) OR g.DT_VIGENCIA_INICIO BETWEEN ? AND ?)",
              {Variant(first), Variant(last), Variant(first), Variant(last)});
      }
    }
  }
  // The "-1" choice is the "CONSOLIDADA" entry that lookup_units adds; here it covers both stored
  // codes, -1 and 9999.
  if (f.unidade == "-1") w.add("(g.id_UNIDADEGESTORA = -1 OR g.id_UNIDADEGESTORA = 9999)");
  else if (!f.unidade.empty()) w.add("g.id_UNIDADEGESTORA = ?", {Variant(f.unidade)});

  const int32_t ordenacao = to_int32(Variant(f.ordenacao.empty() ? std::string("0") : f.ordenacao));
  const int32_t criterio = to_int32(Variant(f.criterio));
  std::string order;
  std::string label;
  // An explicit choice skips the probe. Orders built here start with Nome_tema, because the
  // rendering loop opens a block at each change of theme and would repeat headings if the themes
  // were mixed.
  if (ordenacao != 0 || criterio != 0) {
    if (ordenacao >= 1 && ordenacao <= 5) {
      label = kOrderings[ordenacao - 1].label;
      order = std::string(" ORDER BY Nome_tema, ") + kOrderings[ordenacao - 1].column + (criterio == 1 ? " ASC" : " DESC");
    }
  } else {
    // The probe: the newest start date among the matching files picks the
    // default order.
    Where p;
    if (!f.nome.empty()) p.add("g.DS_NOME_REDUZIDO LIKE ?", {Variant("%" + f.nome + "%")});
    if (!f.tema.empty()) p.add("g.ID_TEMA = ?", {Variant(f.tema)});
    if (!f.ano.empty()) p.add(kYearCondition, {Variant(f.ano)});
    // The probe uses the dates only when no period was chosen, and it has no report join, so its
    // name filter looks at the short name alone.
    if (no_period) {
      if (!data_inicial.empty() && !data_final.empty()) {
        p.add("g.DT_VIGENCIA_INICIO BETWEEN ? AND ?", {filter_date(data_inicial), filter_date(data_final)});
      } else if (!data_inicial.empty()) {
        p.add("g.DT_VIGENCIA_INICIO >= ? AND (g.DT_VIGENCIA_FIM IS NULL OR g.DT_VIGENCIA_FIM = 0)",
              {filter_date(data_inicial)});
      } else if (!data_final.empty()) {
        p.add("g.DT_VIGENCIA_FIM <= ?", {filter_date(data_final)});
      }
    }
    if (!f.entidade.empty()) p.add("g.ID_ENTIDADE = ?", {entity});
    db::RecordsetRef probe = o.run("SELECT g.DT_VIGENCIA_INICIO FROM ARQUIVOS_GERAIS g INNER JOIN ARQUIVOS_TEMAS t"
                                   " ON t.ID_TEMA = g.id_tema WHERE t.IN_ATIVO = 1" + p.text +
                                   " ORDER BY g.DT_VIGENCIA_INICIO DESC",
                                   p.values);
    if (!probe->eof()) {
      // SQL Server sorts Null below all dates, so in descending order a Null first row means that
      // no matching file has a start date. Those lists are sorted by file name, the others from
      // newest to oldest. A probe without rows leaves the order empty.
      order = probe->field(size_t{0}).is_null()
                  ? " ORDER BY Nome_tema, g.IMG_ARQUIVO"
                  : " ORDER BY Nome_tema, g.DT_VIGENCIA DESC, g.DT_VIGENCIA_INICIO DESC, g.DT_VIGENCIA_FIM DESC,"
                    " g.DS_DESCRICAO DESC, g.IMG_ARQUIVO ASC";
    }
    // The probe is finished before the main statement runs on the same connection.
    probe->Close();
  }

  // SELECT DISTINCT requires the ORDER BY columns to be in the select list, which is why the plain
  // g.DS_DESCRICAO appears again after the computed column of the same name. Keep the computed one
  // first, since ListColumns takes the first match.
  src.strSQL = "SELECT DISTINCT g.ID_ARQUIVOS_GERAIS, g.DT_INCLUSAOARQUIVO, g.ID_AREA, t.DS_NOME_TEMA AS Nome_tema,"
               " t.DS_DESCRICAO_TEMA AS Descricao_tema, " + name_expr + " AS Nome_arquivo, g.IMG_ARQUIVO,"
               " g.IN_RELATORIO_ESPECIFICO, g.DT_VIGENCIA, g.DT_VIGENCIA_INICIO, g.DT_VIGENCIA_FIM,"
               " CASE WHEN ISNULL(g.DS_DESCRICAO, '') = '' THEN r.DS_OBJETIVO ELSE g.DS_DESCRICAO END AS DS_DESCRICAO,"
               " r.DS_RELATORIO AS NOME_RELATORIO, g.DS_DESCRICAO, r.DS_RELATORIO, g.DT_VIGENCIA_INICIO,"
               " g.DT_VIGENCIA_FIM" + std::string(kPublishedFileJoin) + " WHERE 1 = 1" + w.text + order;
  db::RecordsetRef rs = o.run(src.strSQL, w.values);
  const int32_t total = rs->RecordCount();

  std::string out(kPageOpen);
  out += std::string("<div style='width: 100%; padding-left: 200px; text-align: left;'><h3>") +
         (audit ? kAuditTheme : "Publicações") + "</h3></div><p>";
  out += "<h1 style='display:block; font-size: 11px; padding-left: 20px;'> Total de Publicações: " +
         std::to_string(total);
  if (ordenacao == 0) {
    out += "</h1>";
  } else {
    out += "<style='display:block; font-size: 11px; padding-left: 20px;'> <span style='padding-left: 40px;'> "
           "Critério de Ordenação: " + label + (criterio == 1 ? " / Crescente" : " / Decrescente") + "</span></h1>";
  }
  if (rs->eof()) {
    out += kBlockOpen;
    out += audit ? "<span style='font-size: 12px; padding-left: 20px;'>Não há auditoria cadastrada com o filtro "
                   "selecionado!</span>"
                 : "<span style='font-size: 12px; padding-left: 20px;'>Não foi encontrado nenhum resultado para a "
                   "consulta selecionada!</span>";
  } else {
    const ListColumns c(*rs);
    const std::string year_now = std::to_string(current_year());
    // Sets aside about 900 bytes per row up front, so that a long list does not keep reallocating
    // the page.
    out.reserve(out.size() + static_cast<size_t>(total) * 900);
    // The first block is opened from the first row, before the year test; the loop only opens a
    // block when the theme differs from this one.
    std::string open_theme = text_or_empty(rs->field(c.theme));
    open_theme_block(out, *rs, c);
    for (; !rs->eof(); rs->MoveNext()) {
      // The year test comes before the theme test, so a later theme whose rows are all skipped
      // leaves no empty heading.
      if (!shown_in_year(*rs, c, f.ano)) continue;
      Variant theme = rs->field(c.theme);
      if ((theme.is_string() ? theme.str() : text_or_empty(theme)) != open_theme) {
        out += kBlockClose;
        open_theme = text_or_empty(theme);
        open_theme_block(out, *rs, c);
      }
      append_file_row(out, *rs, c, year_now);
    }
  }
  out += " </div> </table></div></br>";
  return out;
}

// The older page works like the main list but has its own join, no total, no choice of order and
// the AreaMap::Older folders. It finds columns by name on each row instead of through ListColumns.
std::string older_published_file_list(FileSource src, const FileFilters& f) {
  Opened o(src, src.database, false);
  constexpr std::string_view kHidden = "<p style='display:none'>";
  constexpr std::string_view kSeparator =
      "<p style='display:none; width: 50%; text-align: center; bottom: 0px; left: 0px; border: 2px ridge'></p>";
  std::string out(kPageOpen);
  out += "<div style='width: 100%; text-align: center;'><h3>Publicações</h3></div><p>";
  // With none of these filters filled in, the page asks for one and returns before running a
  // statement. `entidade` is not among them, so an entity alone still leads to the prompt.
  if (f.nome.empty() && f.tema.empty() && f.ano.empty() && f.periodo.empty() && f.referencia_ini.empty() &&
      f.referencia_fim.empty() && f.unidade.empty() && f.data_inicial.empty() && f.data_final.empty()) {
    out += kBlockOpen;
    out += "<p><b> Informe algum parâmetro para a consulta! </b></p>";
    out += kSeparator;
    out += " </div> </table></div>";
    return out;
  }
  Where w;
  if (!f.nome.empty()) w.add("g.DS_NOME_REDUZIDO LIKE ?", {Variant("%" + f.nome + "%")});
  if (!f.tema.empty()) w.add("g.ID_TEMA = ?", {Variant(f.tema)});
  const bool no_period = f.periodo.empty() || f.periodo == "0";
  if (no_period && !f.data_inicial.empty()) {
    if (!f.data_final.empty()) {
      // With both dates, files still in force count as well; with only the start date, the
      // condition below keeps just the files that have no end date.
      w.add("g.DT_VIGENCIA_INICIO >= ? AND (g.DT_VIGENCIA_FIM <= ? OR g.DT_VIGENCIA_FIM IS NULL)",
            {filter_date(f.data_inicial), filter_date(f.data_final)});
    } else {
      w.add("g.DT_VIGENCIA_INICIO >= ? AND g.DT_VIGENCIA_FIM IS NULL", {filter_date(f.data_inicial)});
    }
  }
  if (!no_period) {
    Date first, last;
    if (period_days(f.periodo, f.referencia_ini, f.referencia_fim, f.ano, first, last)) {
      // Unlike in the main list, a file that merely starts inside the period matches only while
      // its end date is Null.
      w.add("((g.DT_VIGENCIA_INICIO >= ? AND g.DT_VIGENCIA_FIM <= ?) OR (g.DT_VIGENCIA_INICIO BETWEEN ? AND ?"
            " AND g.DT_VIGENCIA_FIM IS NULL))",
            {Variant(first), Variant(last), Variant(first), Variant(last)});
    }
  }
  if (!f.unidade.empty()) w.add("g.id_UNIDADEGESTORA = ?", {Variant(f.unidade)});
  if (!f.entidade.empty()) w.add("g.ID_ENTIDADE = ?", {entity_id(o, f.entidade)});
  // Sorting by theme name is what keeps each theme's rows together for the block logic below.
  src.strSQL = "SELECT g.ID_AREA, t.DS_NOME_TEMA AS Nome_tema, t.DS_DESCRICAO_TEMA AS Descricao_tema,"
               " g.DS_NOME_REDUZIDO AS Nome_arquivo, g.IMG_ARQUIVO, g.DT_VIGENCIA_INICIO, g.DT_VIGENCIA_FIM,"
               " g.DS_DESCRICAO, r.DS_RELATORIO AS NOME_RELATORIO"
               " FROM ARQUIVOS_GERAIS g INNER JOIN ARQUIVOS_TEMAS t ON t.ID_TEMA = g.id_tema"
               " LEFT JOIN ARQUIVOS_RELATORIOS_ESPECIFICOS r ON r.ID_RELATORIOS_ESPECIFICOS = g.ID_RELATORIOS_ESPECIFICOS"
               " AND t.IN_ATIVO = 1 WHERE 1 = 1" + w.text + " ORDER BY t.DS_NOME_TEMA";
  db::RecordsetRef rs = o.run(src.strSQL, w.values);
  // Appends to `out` by reference, so it has to be called at the point in the page where the block
  // belongs.
  auto open_block = [&](const db::Recordset& r) {
    out += kBlockOpen;
    out += "<h4><b> Tema:    " + html_escape(theme_of(r)) + "</b></h4>";
    Variant d = r.field("Descricao_tema");
    if (!d.is_null()) out += std::string(kHidden) + " " + escaped(d) + "</p>";
    out += "<div style='width: 100%; font-size: 8px;'>&nbsp;&nbsp;&nbsp;</div>";
  };
  if (rs->eof()) {
    out += kBlockOpen;
    out += "<p style='font-size: 16px; padding-left: 170px;'><b> Não foi encontrado nenhum resultado para a consulta "
           "selecionada! </b></p>";
  } else {
    std::string open_theme = theme_of(*rs);
    open_block(*rs);
    for (; !rs->eof(); rs->MoveNext()) {
      if (theme_of(*rs) != open_theme) {
        out += kBlockClose;
        open_theme = theme_of(*rs);
        open_block(*rs);
      }
      Variant name = rs->field("Nome_arquivo");
      // A file without a short name is shown as its theme and report name, joined by " - ".
      out += std::string(kHidden) + " Nome:  " +
             (!blank(name) ? escaped(name) : html_escape(theme_of(*rs)) + " - " + escaped(rs->field("NOME_RELATORIO"))) +
             "</p>";
      Variant img = rs->field("IMG_ARQUIVO");
      if (!img.is_null()) {
        out += kHidden;
        std::string href = published_file_href(rs->field("ID_AREA"), img, AreaMap::Older);
        if (!href.empty()) out += "Arquivo: <a href='" + html_escape(href) + "'> " + escaped(img) + "</a>";
        out += "</p>";
      }
      Variant ini = rs->field("DT_VIGENCIA_INICIO");
      if (!ini.is_null()) {
        Variant fim = rs->field("DT_VIGENCIA_FIM");
        out += std::string(kHidden) + " Referência:  " + published_date_text(ini) +
               (fim.is_null() ? " a Vigente </p>" : " a " + published_date_text(fim) + "</p>");
      }
      Variant desc = rs->field("DS_DESCRICAO");
      if (!desc.is_null()) out += std::string(kHidden) + " Descrição:  " + escaped(desc) + "</p>";
      out += kSeparator;
    }
  }
  out += " </div> </table></div>";
  return out;
}

// Returns {"Dados": [...]} for one theme, newest start date first. No rows gives an empty array,
// not an error.
std::string published_quick_view(FileSource src, const std::string& selector) {
  Opened o(src, src.database, false);
  const double n = to_double(Variant(selector));
  // Maps the menu selector to a theme id: 1 to 13, 2 to 5, 3 to 4, and any other number to 12.
  const char* theme = n == 1 ? "13" : n == 2 ? "5" : n == 3 ? "4" : "12";
  src.strSQL = "SELECT g.ID_AREA, t.DS_NOME_TEMA AS Nome_tema, g.DT_INCLUSAOARQUIVO, CD_TEMA_PADRAO_MENU,"
               " t.DS_DESCRICAO_TEMA AS Descricao_tema, g.DS_NOME_REDUZIDO AS Nome_arquivo, g.IMG_ARQUIVO,"
               " g.DT_VIGENCIA_INICIO, g.DT_VIGENCIA_FIM,"
               " CASE WHEN g.DS_DESCRICAO = '' THEN r.DS_OBJETIVO ELSE g.DS_DESCRICAO END AS DS_DESCRICAO,"
               " r.DS_RELATORIO AS NOME_RELATORIO" + std::string(kPublishedFileJoin) +
               " WHERE t.ID_TEMA = ? ORDER BY g.DT_VIGENCIA_INICIO DESC, Nome_tema, g.DS_NOME_REDUZIDO";
  // Two placeholders: the join's open end first, then the theme in WHERE.
  db::RecordsetRef rs = o.run(src.strSQL, {published_open_end(), Variant(theme)});
  auto strip = [](std::string s, std::string_view drop) {
    std::string out;
    for (char c : s)
      if (drop.find(c) == std::string_view::npos) out.push_back(c);
    return out;
  };
  auto crlf_blank = [](std::string s) {
    // Replaces each CR LF pair with one space, so "a\r\nb" becomes "a b"; a lone CR or LF is left
    // for json_string.
    for (size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at + 1)) s.replace(at, 2, " ");
    return s;
  };
  std::string entries;
  for (; !rs->eof(); rs->MoveNext()) {
    // The comma goes before every entry but the first, so none trails at the end of the array.
    if (!entries.empty()) entries += ",";
    Variant inc = rs->field("DT_INCLUSAOARQUIVO");
    if (inc.is_null()) inc = rs->field("DT_VIGENCIA_INICIO");
    entries += "{ \"ID_AREA\": \"" + json_string(to_text(rs->field("ID_AREA"))) + "\", ";
    entries += "\"CD_TEMAPADRAOMENU\": \"" + json_string(text_or_empty(rs->field("CD_TEMA_PADRAO_MENU"))) + "\", ";
    entries += "\"Nome_tema\": \"" + json_string(theme_of(*rs)) + "\", ";
    entries += "\"Descricao_tema\": \"" + json_string(strip(text_or_empty(rs->field("Descricao_tema")), "\n\t")) + "\", ";
    entries += "\"Nome_arquivo\": \"" + json_string(text_or_empty(rs->field("Nome_arquivo"))) + "\", ";
    entries += "\"IMG_ARQUIVO\": \"" + json_string(text_or_empty(rs->field("IMG_ARQUIVO"))) + "\", ";
    entries += "\"DT_VIGENCIA_INICIO\": \"" + published_date_text(rs->field("DT_VIGENCIA_INICIO")) + "\", ";
    entries += "\"DT_VIGENCIA_FIM\": \"" + published_date_text(rs->field("DT_VIGENCIA_FIM")) + "\", ";
    entries += "\"DS_DESCRICAO\": \"" + json_string(crlf_blank(text_or_empty(rs->field("DS_DESCRICAO")))) + "\", ";
    entries += "\"DT_INCLUSAOARQUIVO\": \"" + published_date_text(inc) + "\", ";
    entries += "\"NOME_RELATORIO\": \"" + json_string(text_or_empty(rs->field("NOME_RELATORIO"))) + "\" }";
  }
  return "{ \"Dados\" : [" + entries + "] }";
}

// Gives a single entry with key "1" and the upper-cased setting, or a list without entries when
// the table has no row.
std::string lookup_expense_switch(FileSource src) {
  return lookup(src, kCatalogue, [](Opened& o, OptionListWriter& w) {
    db::RecordsetRef rs = o.run("SELECT TOP 1 LIBERA_DESPESA FROM PARAMETRIZACOES_PORTAL");
    if (!rs->eof()) w.add("1", ucase(text_or_empty(rs->field(size_t{0}))));
  });
}

// Lists the entities that have scheduled loads for a year, optionally limited to the area of one
// theme.
std::string lookup_entities(FileSource src, const std::string& year, const std::string& theme) {
  return lookup(src, kCatalogue, [&](Opened& o, OptionListWriter& w) {
    std::string area;
    std::vector<Variant> values;
    std::string sql =
        "SELECT d.NM_DBDESTINO, d.NM_PROPRIETARIO FROM AGENDAMENTO a INNER JOIN CONFIG_TRABALHO_AGENDAMENTO c"
        " ON c.ID_CONFIG_TRABALHO_AGENDAMENTO = a.ID_AGENDAMENTO INNER JOIN TRABALHO tr ON tr.ID_TRABALHO = c.ID_TRABALHO"
        " INNER JOIN DBDESTINO d ON d.ID_DBDESTINO = tr.ID_DBDESTINO WHERE d.TP_TIPODW = 1 AND d.ID_AREA <> 1"
        " AND d.ID_AREA <> 3";
    if (!theme.empty()) {
      db::RecordsetRef t = o.run("SELECT ID_AREA FROM ARQUIVOS_TEMAS WHERE ID_TEMA = ?", {Variant(whole_number(theme))});
      // A theme that does not exist becomes the error text of the look-up, not an empty list.
      if (t->eof()) throw Error(kErrDbEofBof);
      area = to_text(t->field(size_t{0}));
      sql += " AND d.ID_AREA = ?";
      values.emplace_back(area);
    }
    sql += " AND a.EXERCICO_ANO = ?";
    // For area 2 the year is bound as 0 and the `year` argument is not even parsed, so a bad year
    // raises no error there. The value is added after the area, in the order of the placeholders.
    values.emplace_back(area == "2" ? int32_t{0} : whole_number(year));
    db::RecordsetRef rs = o.run(sql, values);
    for (; !rs->eof(); rs->MoveNext()) w.add(to_text(rs->field(size_t{0})), ucase(to_text(rs->field(size_t{1}))));
  });
}

std::string lookup_units(FileSource src, const std::string& database, bool publications) {
  return lookup(src, src.database, [&](Opened& o, OptionListWriter& w) {
    const char* table = nullptr;
    const char* code = nullptr;
    // The tests run in sequence and the last match wins: a name containing both "AG" and "FC" uses
    // the CP_ table. The column is spelled differently in the two tables, so table and code must
    // be set together.
    if (database.find("AG") != std::string::npos) table = "LC_Dim_UnidadeGestora", code = "cdUnidadeGestora";
    if (database.find("FC") != std::string::npos) table = "CP_Dim_UnidadeGestora", code = "cd_UnidadeGestora";
    if (database.find("AP") != std::string::npos) table = "CP_Dim_UnidadeGestora", code = "cd_UnidadeGestora";
    // Caught by the look-up frame, so the visitor receives this message in place of the list.
    if (!table) throw Error(kErrInvalidCall, "A base " + database + " não é de compras nem financeira");
    // Table and column names cannot be bound as values, so they are joined into the text; table
    // and column come from the literals above. Code -1 is left out because the entry below
    // supplies it.
    db::RecordsetRef rs = o.run(std::string("SELECT DISTINCT ") + code + ", ds_UnidadeGestora FROM " +
                                in_database(database, table) + " WHERE " + code + " IS NOT NULL AND " + code + " <> -1");
    if (publications) w.add("-1", "CONSOLIDADA");
    for (; !rs->eof(); rs->MoveNext()) w.add(to_text(rs->field(size_t{0})), ucase(to_text(rs->field(size_t{1}))));
  });
}

// Returns the bare area id rather than an option list, so it does its own opening and error
// handling. An unknown theme gives an empty string.
std::string lookup_theme_area(FileSource src, const std::string& theme) {
  try {
    Opened o(src, src.database, true);
    src.strSQL = "SELECT ID_AREA FROM dbo.ARQUIVOS_TEMAS WHERE ID_TEMA = ?";
    db::RecordsetRef rs = o.run(src.strSQL, {Variant(theme)});
    return rs->eof() ? std::string() : to_text(rs->field(size_t{0}));
  } catch (...) {
    return error_text_after("", current_error());
  }
}

std::string lookup_load_years(FileSource src) {
  return lookup(src, src.database, [&](Opened& o, OptionListWriter& w) {
    src.strSQL = "exec up_buscaAnoCargas";
    db::RecordsetRef rs = o.run(src.strSQL);
    int n = 0;
    // The key is just the running position, 1, 2, 3 and so on, in the order the procedure returns
    // the years; the year itself is the text.
    for (; !rs->eof(); rs->MoveNext()) w.add(std::to_string(++n), to_text(rs->field("EXERCICO_ANO")));
  });
}

// Lists the active themes with upper-cased names; only the publications page asks for them sorted
// by name.
std::string lookup_themes(FileSource src, bool publications) {
  return lookup(src, kCatalogue, [&](Opened& o, OptionListWriter& w) {
    db::RecordsetRef rs = o.run(std::string("SELECT ID_TEMA, DS_NOME_TEMA FROM ARQUIVOS_TEMAS WHERE IN_ATIVO = 1") +
                                (publications ? " ORDER BY DS_NOME_TEMA" : ""));
    for (; !rs->eof(); rs->MoveNext()) w.add(to_text(rs->field(size_t{0})), ucase(to_text(rs->field(size_t{1}))));
  });
}

}  // namespace lumetra
