// The portal stand-in's report pages: in place of the portal's server pages,
// each report page creates the component's class by programmatic identifier,
// sets its connection settings and base link, calls the method of the level
// that the query's "visao" names with the visitor's filters, and wraps the
// returned HTML in a page that carries the styles and scripts it names.
//
// The catalogue of pages is data: a page per report, a level per "visao",
// each level a method and the query-string keys of its arguments in order;
// each area's pages are one table in a source of their own (catalogue.h).
//
// Thread safety: handle() may run on several threads at once; each call
// creates its own component objects on its own thread.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lumetra {
class Error;
}

namespace portal {

struct Site;
using Query = std::multimap<std::string, std::string>;

// A value a level derives from the visitor's chosen year and months (the
// index form's "ano", "mesinicial" and "mesfinal") when its own keys are not
// in the query: the year; the first day of the first month or the last day
// of the last month, as DD/MM/YYYY, YYYY-MM-DD or YYYYMMDD; the last month
// as YYYYMM.
enum class Chosen : unsigned char {
  none, year, first_dmy, last_dmy, first_iso, last_iso, first_digits, last_digits, last_month
};

// One argument of a level method: the query-string key it is read from
// (keys separated by "|" are tried in order; nullptr passes the fallback
// always) and the value the page passes when the query has none.
struct Arg {
  const char* key;
  const char* fallback;
  // A link's YYYY-MM-DD date passed back as DD/MM/YYYY.
  bool iso_date = false;
  // A month (1 to 12, "-1" for the whole year) passed as the eight-digit
  // first day (1) or last day (2) of that month of the query's year.
  int month_bound = 0;
  // A movement kind: "CONCESSÃO" passes 0, any other value 1.
  bool movement = false;
  // The clicked row's cells as the history keeps them ("|" between cells),
  // without the link the entry ends with: the row that opened this level.
  bool history_row = false;
  // The entity's name.
  bool entity = false;
  // A link's eight-digit DDMMYYYY date passed as YYYYMMDD.
  bool dmy_digits = false;
  // A competence year (1) or month (2) from the career plan's links: "Todos"
  // passes "0", an upper-case month name its number, a YYYY/MM/DD date its
  // year or its month.
  int period = 0;
  // With the visitor's year in the query and none of this argument's keys,
  // the value from that year and its months in place of the fallback.
  Chosen chosen = Chosen::none;
  // A managing unit's value that means every unit to this method (the
  // consolidated entity's "999"): the filter line shows it as "Todas".
  const char* every_unit = nullptr;
};

// One level of a drill-down: served when the query's "visao" equals `visao`
// (0: any visao). The query's values of the `carry` keys go into the base
// link as pairs, for a level whose own links do not write them.
struct Level {
  int visao;
  const char* method;
  std::vector<Arg> args;
  std::vector<const char*> carry = {};
  // The page the rows open ("/receita-natureza?visao=1"); nullptr: this
  // report's next level.
  const char* next = nullptr;
  // When set, the value of this query key names the method: `methods` pairs
  // each value with its method, and another value finds no level.
  const char* method_key = nullptr;
  std::vector<std::pair<const char*, const char*>> methods = {};
  // With a method key, the method for a value `methods` does not name when
  // no other level of this visao names it.
  const char* other_method = nullptr;
  // For a request whose history holds no row (a link opened from elsewhere):
  // the row's cells as the history would hold them, found from the query's
  // keys on `database`; "" when there is none.
  std::string (*row_without_history)(const Site& site, const std::string& database, const Query& query) = nullptr;
  // The export kinds the level takes (tipoArquivo 1 XLSX, 2 PDF, 3 CSV,
  // 4 ODT, 5 ODS), bit k-1 for kind k: the last-update bar offers only
  // their buttons. Every kind by default, through Funcoes.Exportar.
  unsigned export_kinds = 0x1F;
};

struct Report {
  const char* path;     // "/despesa-programa"
  const char* progid;   // "Lumetra.CPDespesaPrograma"
  const char* screen;   // the report's screen entry, whose title heads the page
  const char* heading;  // the page's name (title, index, downloads), one per report; the
                        // heading too when the document has no screen entry
  std::vector<Level> levels;
  // The area of the last-update bar: tpProduto (1 procurement, contracts,
  // stock, assets and fleet; 2 tax; 3 public accounting; 4 personnel) and,
  // for 1, the item.
  int produto = 3;
  int item = 0;
  // The navigation history's column set: its product and item, chosen to
  // fit the cells its rows record (the expense set by default).
  int history_product = 3;
  int history_item = 0;
  // The history's third cell hidden: rows that record a revenue code there,
  // under the short tax set's hidden head.
  bool history_hides_code = false;
};

// Every report page the stand-in serves, in menu order.
const std::vector<Report>& reports();

// What the page passes as properties, the same for every report.
struct Site {
  std::string server;                  // strConn
  std::vector<std::string> databases;  // strData: the entities' warehouses the
                                       // query key "banco" may pick; the first
                                       // one serves when it names none
  std::string application_folder; // caminhoAplicacao
  bool inline_assets = false;      // styles and scripts inside the page (--once)
};

struct Response {
  int status = 200;
  std::string content_type = "text/html; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // beyond the content type
};

// Serves `path` with `query`; `history` is the navigation history the page
// script keeps (already decoded), "" for none; `cookies` the request's
// Cookie header.
Response handle(const Site& site, const std::string& path, const Query& query, const std::string& history,
                const std::string& cookies = "");

// The page frame of every page, around `body`.
std::string page_html(const Site& site, const std::string& title, const std::string& body);
// A page that says only `message`, as an error with `status`.
Response error_page(const Site& site, int status, const std::string& title, const std::string& message);
// An error of the component inside a page: what failed, its number and text.
std::string error_box(const std::string& what, const lumetra::Error& e);

// The name of the entity whose warehouse is `database`, for the year `ano`;
// the database name when the catalogue has none.
std::string entity_label(const Site& site, const std::string& database, const std::string& ano);

// The open-data page (open_data_pages.cpp): a period and a button per
// extract; the extract asked for is written in a folder of its own and
// linked by a token.
Response open_data_page(const Site& site, const Query& query);
// The archive an open-data page linked by `token` ("/dados-abertos/arquivo/TOKEN").
Response open_data_file(const Site& site, const std::string& token);
// A file of `folder` (which ends in "/") as a download named `shown` (its
// own name when "" or when `shown` is no plain file name); a name that could
// leave the folder, or names no plain file in it, finds nothing.
Response download(const Site& site, const std::string& folder, const std::string& name, const std::string& shown = "");
// The entity's name, from the component's list of the accounting
// databases' owners for the year `ano`; the database name when it has none.
std::string entity_name(const Site& site, const std::string& database, const std::string& ano);
// A text as a file name: lower case, accents dropped, words joined by "-"
// ("Despesas por Programa de Governo" -> "despesas-por-programa-de-governo").
std::string file_stem(const std::string& text);
// The vehicle card's expense list as JSON (logistics_pages.cpp).
Response fleet_expenses(const Site& site, const Query& query);

// The portal-content pages (content_pages.cpp): the publications page and
// its quick views, the sign-in ("POST" with the form's fields as `query`)
// and the restricted page. False when `path` is none of them.
bool content_page(const Site& site, const std::string& method, const std::string& path, const Query& query,
                  const std::string& cookies, Response& out);
// The frame's search box and its footer (favourites, the person responsible).
std::string frame_search_box();
std::string frame_footer(const Site& site);
// A text made from the tables of `databases` (a warehouse's look-up the
// page frame shows on every page), kept under `key` and made again only when
// one of those warehouses has changed since; made every time when a change
// cannot be told (another driver than the embedded engine). What is kept is
// bounded in count and size (emptied when full), whatever the keys hold.
std::string kept_text(const std::string& key, std::initializer_list<std::string> databases,
                      const std::function<std::string()>& make);
// The functions menu's appendSTMI calls for the page frame; "" on an error.
std::string functions_menu(const Site& site, const std::string& database);

}  // namespace portal
