// Assessed revenue: the page by revenue-nature level (levels as a table, the
// date conversion, the unit-name look-up of the consolidated entity's
// entries), the three drill pages by month, accounting type and tax as
// drill-page descriptions, and the class's registration as Lumetra.ARLancado.
#include "revenue/ar_lancado.h"

#include <memory>
#include <optional>

#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "revenue/drill_page.h"
#include "services/lookup_frame.h"
#include "services/query_runner.h"

namespace lumetra {

using namespace std::string_view_literals;

namespace {

// ---- The page by revenue-nature level ----

struct NatureLevel {
  const char* legend;       // the history legend (level 1's is spelled so)
  const char* title;        // the table title
  const char* description;  // the description field of a row of the level
};
// Levels 1 to 7; a row's key is the first `level` characters of its
// description without its dots.
constexpr NatureLevel kNatureLevels[] = {
    {"Categoria Econômmica", "Categoria Econômica", "DESCRICAO_RECEITA_NIVEL7"},
    {"Origem", "Origem", "DESCRICAO_RECEITA_NIVEL6"},
    {"Espécie", "Espécie", "DESCRICAO_RECEITA_NIVEL5"},
    {"Rubrica", "Rubrica", "DESCRICAO_RECEITA_NIVEL4"},
    {"Alínea", "Alínea", "DESCRICAO_RECEITA_NIVEL3"},
    {"SubAlínea", "SubAlínea", "DESCRICAO_RECEITA_NIVEL2"},
    {"Detalhes", "Detalhes", "DESCRICAO_RECEITA_NIVEL1"},
};

// The level named by the text `nivel` ("1" to "7"), or nullptr.
const NatureLevel* level_named(const std::string& nivel) {
  // The digit's distance from '1' is the table index: "3" gives index 2, Espécie. Texts such as
  // "0", "10" or "" match no level.
  if (nivel.size() == 1 && nivel[0] >= '1' && nivel[0] <= '7') return &kNatureLevels[nivel[0] - '1'];
  return nullptr;
}

// `n` characters of `s` from character `from` (1-based), fewer at its end.
std::string characters(const std::string& s, size_t from, size_t n) {
  // The size of head turns a character position into a byte offset. As head is a prefix of the
  // text, substr cannot start past its end.
  std::string head = first_characters(s, from - 1);
  return first_characters(s.substr(head.size()), n);
}

// DD/MM/YYYY as YYYY-MM-DD, by character position.
std::string iso_date(const std::string& d) {
  // 05/03/2024 is cut into 2024, 03 and 05 and becomes 2024-03-05. Nothing checks that the parts
  // are digits.
  return characters(d, 7, 4) + "-" + characters(d, 4, 2) + "-" + characters(d, 1, 2);
}

// The row key: the description without dots, cut to `length` characters.
std::string row_key(const std::string& description, size_t length) {
  std::string plain;
  for (char c : description) {
    if (c != '.') plain += c;
  }
  return first_characters(plain, length);
}

// The year is bound as a parameter, and unit_name reads only the first row found.
const char* const kCatalogue =
    "SELECT NM_DBDESTINO FROM [MASTER_DW].dbo.DBDESTINO WHERE DT_ANOEXERCICIO = ? AND NM_DBDESTINO LIKE '%DW_LC131_FC%'";

// The name of managing unit `unit` in the revenue warehouse of `Ano`, or
// "Consolidada" when that year has none or the unit has no name there. Runs
// on every row that shows it: nothing is cached.
std::string unit_name(ReportObject& report, const std::string& Ano, const Variant& unit) {
  // The statement is kept in the report's strSQL, which the second query below overwrites. Both
  // run on the report's connection while nature_page is still walking its own result.
  report.strSQL = kCatalogue;
  db::RecordsetRef found = executeCommandWithIsolationLevelSNAPSHOT(report.strSQL, report.conexao(), {Variant(Ano)});
  if (found->eof()) return "Consolidada";
  std::string database = TrataNulo(found->field("NM_DBDESTINO"));
  if (database.empty()) return "Consolidada";
  // A database name cannot be a bound parameter, so it is built into the text through in_database;
  // the unit's code is bound as a number.
  report.strSQL = "SELECT DISTINCT u.ds_unidadeGestora FROM " + in_database(database, "CP_Dim_UnidadeGestora") +
                  " u INNER JOIN " + in_database(database, "CP_Fato_MovimentoReceita") +
                  " m ON m.id_UnidadeGestora = u.id_UnidadeGestora WHERE m.dt_CriacaoBI IS NOT NULL"
                  " AND u.cd_UnidadeGestora = ?";
  db::RecordsetRef rs =
      executeCommandWithIsolationLevelSNAPSHOT(report.strSQL, report.conexao(), {Variant(to_int32(unit))});
  if (rs->eof()) return "Consolidada";
  return TrataNulo(rs->field("ds_unidadeGestora"));
}

// The arguments of one call, filled by position in the public method. The order of the members
// matters: swapping two of the strings would still compile and send the wrong filter.
struct NatureCall {
  std::string Nivel, Ano, DataInicial, DataFinal, NumNaturezaReceitas, UnidadeGestora;
  bool Historico;
  int16_t tipoArquivo;
};

// Prepares dates and level, runs the procedure, picks the header cells from the first row and then
// makes one table row per record. It opens the connection but does not close it, and it lets
// errors through; the public method does the closing and the trapping.
std::string nature_page(ReportObject& report, const NatureCall& call) {
  std::string inicio, fim;
  // Without a start date both texts stay empty, and empty values go to the procedure and into the
  // links.
  if (!call.DataInicial.empty()) {
    inicio = iso_date(call.DataInicial);
    fim = iso_date(call.DataFinal);
  }
  std::string nivel = call.Nivel;
  // The history view shows the level above: "3" becomes "2". From "1" it becomes "0", which has no
  // entry in kNatureLevels.
  if (call.Historico) nivel = to_text(Variant(to_double(Variant(nivel)) - 1));
  // May be null, so the title and the legend below fall back to empty texts; the procedure is
  // still run with the number.
  const NatureLevel* labels = level_named(nivel);

  report.conexao().AbreBanco(report.strConn, report.strData);
  int32_t level = to_int32(Variant(nivel));
  db::RecordsetRef rs = run_procedure(report, "UP_AR_RECEITAS_LANCADAS",
                                      {{"@Nivel", Variant(level)},
                                       {"@Ano", Variant(to_int32(Variant(call.Ano)))},
                                       {"@DataInicial", Variant(inicio)},
                                       {"@DataFinal", Variant(fim)},
                                       {"@NumeNaturezaReceita", Variant(call.NumNaturezaReceitas)},
                                       {"@UnidadeGestora", Variant(call.UnidadeGestora)}});

  auto header = std::make_shared<Cabecalho>();
  header->colunasAgrupadoNome = std::vector<std::string>();
  header->tabelaTitulo = labels ? labels->title : "";
  auto table = std::make_shared<tabela>();
  table->LegendaHistorico = std::string("<div style='float: left; width: 120px'>") + (labels ? labels->legend : "") +
                            "</div>";
  table->CabecalhoTabela = header;

  // An empty result must leave here, because the code below reads the level of the current row to
  // choose the columns. The table then holds only the message, with no column headings.
  if (rs->eof()) {
    auto row = std::make_shared<item>();
    row->Dados.push_back(
        "Não há informações de Receitas Lançadas para o filtro selecionado.||left||class=\"Class_TituloRel\" "
        "colspan=\"8\"");
    table->Items.push_back(row);
    return table->MontaTabela(true, call.tipoArquivo > 0, true, false);
  }

  // Unit 999 is the consolidated entity, compared as a number. Only then do single entries get the
  // managing unit cell.
  const bool consolidated = to_double(Variant(call.UnidadeGestora)) == 999;
  // The position is looked up once, so the loop can read the field by index on every row.
  const size_t code = field_position(*rs, "code");
  // Reads the row `rs` stands on at the time of the call, so the same lambda serves the first row
  // here and each row in the loop. A Null level gives nullopt, which compares unequal to 7.
  auto level_of = [&]() -> std::optional<int16_t> {
    const Variant& c = rs->field(code);
    if (c.is_null()) return std::nullopt;
    return to_int16(c);
  };
  // The headings follow the first row alone, while the loop tests each row again. Headings and
  // cells line up as long as one result holds a single level.
  const bool detail = level_of() == 7;
  std::vector<std::string>& cells = *header->colunasAgrupadoNome;
  if (detail && consolidated) cells.push_back("Unidade Gestora||left||class=\"Class_TDSilver\" rowspan=\"1\"");
  cells.push_back("Descrição||center||class=\"Class_TDSilver\" rowspan=\"1\"");
  if (detail) cells.push_back("Data Lançamento||center||class=\"Class_TDGray\" rowspan=\"1\"");
  cells.push_back("Valor||center||class=\"Class_TDGray\" rowspan=\"1\"");

  // The start of each row's link, with the converted dates and not the texts the caller passed.
  // Only the row's key is still to be added.
  std::string base = report.URLLink + "&ano=" + url_value(call.Ano) + "&dtDataInicial=" + url_value(inicio) +
                     "&dtDataFinal=" + url_value(fim);
  // The same parameter names as in `base`, with empty values. A parameter added to one must be
  // added to the other in the same place, as is done with the nature filter below.
  std::string own = report.URLLink + "&ano=&dtDataInicial=&dtDataFinal=";
  if (!call.NumNaturezaReceitas.empty()) {
    base += "&NumNaturezaReceitas=" + url_value(call.NumNaturezaReceitas);
    own += "&NumNaturezaReceitas=";
  }
  // A row links to the level below the one shown: a page of level 2 links with nivel=3. The sum is
  // made in 64 bits, so the largest int32 does not overflow.
  base += "&nivel=" + std::to_string(static_cast<int64_t>(level) + 1) + "&codigoReceita=";
  own += "&nivel=&codigoReceita=";
  // The form does not depend on the row, so it is made once and given to every linked row.
  const item::LinkForm form = item::link_form(own);

  const size_t valor = field_position(*rs, "valor");
  for (; !rs->eof(); rs->MoveNext()) {
    std::optional<int16_t> row_level = level_of();
    // An entry is a row of level 7, the single assessment. It alone has the date cell and, for the
    // consolidated entity, the unit cell.
    bool entry = row_level == 7;
    auto row = std::make_shared<item>();
    if (entry && consolidated) {
      std::string cell;
      // Only the name is escaped; the "||" marks that part a cell's text from its alignment and
      // attributes are added afterwards. Each such row costs up to two further queries.
      append_html_escaped(cell, unit_name(report, call.Ano, rs->field("CODIGO_UNIDADE_GESTORA")));
      row->Dados.push_back(cell + "||left");
    }
    // A Null description (or a level the procedure does not name) is an
    // empty cell and an empty key.
    std::string key;
    std::string description;
    // The range test protects the table index. A row outside it is still shown, with its amount
    // but without description and key.
    if (row_level && *row_level >= 1 && *row_level <= 7) {
      // The field numbers run against the levels: level 3 reads DESCRICAO_RECEITA_NIVEL5 and keeps
      // 3 characters as the key.
      std::string text = TrataNulo(rs->field(kNatureLevels[*row_level - 1].description));
      key = row_key(text, static_cast<size_t>(*row_level));
      append_html_escaped(description, text);
    }
    row->Dados.push_back(description + "||left");
    if (entry) {
      std::string cell;
      append_html_escaped(cell, TrataNulo(rs->field("DATA_CONTABIL")));
      row->Dados.push_back(cell + "||center");
    }
    std::string money;
    append_formata_moeda(money, rs->field(valor), 2);
    row->Dados.push_back(money + "||right");
    // The key also travels in a cell hidden by its style, which has no heading. It is escaped as
    // HTML here but encoded as a URL value in the link, so the two forms may differ.
    std::string hidden;
    append_html_escaped(hidden, key);
    row->Dados.push_back(hidden + "||right||style=display:none;");
    // Level 7 is the last, so its rows have nothing to link to; rows with a Null level get no link
    // either.
    if (row_level && *row_level < 7) {
      row->URL = base + url_value(key);
      row->Form = form;
    }
    table->Items.push_back(std::move(row));
  }
  return table->MontaTabela(true, call.tipoArquivo > 0, true, false);
}

// ---- The drill pages by month, accounting type and tax ----

const char* const kNote = "\"Valor Lançado\"";
// One amount cell that adds three fields; the month and accounting type pages share it, so each
// has a single amount column.
const std::vector<AmountCell> kAssessed = {{{"vl_Lancado", "vl_DividaAtiva", "vl_Judicial"}}};

// First of three chained pages: the second page name of a description is the first page name of
// the next. The initialisers are positional and must follow the member order of DrillPage.
const DrillPage kMes{
    "Lancado", "Tela_ReceitaLancadaMes", "Tela_ReceitaLancadaTipoContabil", "up_AR_Lancado_Tributo_DetalhamentoMes",
    {"Mês", "Valor Lançado"},
    "nr_Mes", Description::MonthName, Amounts::Fixed, kAssessed, nullptr,
    {{"&mesinicial=", "nr_Mes"}},
    false, Output::PageOrExport, kNote, Origin::AfterStatement, 100, nullptr, false, true,
};

// Its rows hand on the accounting type code, while the text shown comes from another field,
// ds_TipoContabil.
const DrillPage kTipoContabil{
    "Lancado", "Tela_ReceitaLancadaTipoContabil", "Tela_ReceitaLancadaTipoTributo", "up_AR_Lancado_TipoContabil",
    {"Tipo de Receita", "Valor Lançado"},
    "ds_TipoContabil", Description::TextOrSpace, Amounts::Fixed, kAssessed, nullptr,
    {{"&tipocontab=", "cd_TipoContabil"}},
    false, Output::PageOrExport, kNote, Origin::AfterStatement, 0, nullptr, false, true,
};

// End of the chain: no next page and no link fields. The three parts that kAssessed adds up are
// separate cells here, the second and third with an attribute of their own.
const DrillPage kTributo{
    "Lancado", "Tela_ReceitaLancadaTipoTributo", nullptr, "up_AR_Lancado_Tributo",
    {"Tributo", "Do Exercício", "Dívida Ativa", "Judicial"},
    "ds_Tributo", Description::Text, Amounts::Fixed,
    {{{"vl_Lancado"}}, {{"vl_DividaAtiva"}, "exibir=\"0\""}, {{"vl_Judicial"}, "exibir=\"0\""}}, nullptr,
    {},
    false, Output::PageOrExport, kNote, Origin::AfterStatement, 0, nullptr, false, true,
};

}  // namespace

// Always returns text: the page or, when anything in it raises, the error's text.
std::string ARLancado::MontaReceitaLancadasNaturezaMultNiveis(const std::string& Nivel, const std::string& Ano,
                                                              const std::string& DataInicial,
                                                              const std::string& DataFinal,
                                                              const std::string& NumNaturezaReceitas, bool Historico,
                                                              int16_t tipoArquivo, const std::string& UnidadeGestora) {
  // Filled by position, in the member order of NatureCall, which differs from the parameter order:
  // UnidadeGestora comes before Historico.
  NatureCall call{Nivel, Ano, DataInicial, DataFinal, NumNaturezaReceitas, UnidadeGestora, Historico, tipoArquivo};
  std::string result;
  try {
    result = nature_page(*this, call);
  } catch (...) {
    // This page's error text names no report.
    result = error_text_after("", current_error());
  }
  // Placed after the handler so that both outcomes pass through it. It also runs when the level's
  // conversion failed before the connection was opened.
  conexao().FechaBanco();
  return result;
}

// The year goes to the procedure as a parameter and into the row links, where the month is added
// from each row.
std::string ARLancado::MontaLancado_DetalhamentoMes(const std::string& exercicio, int16_t tipoArquivo) {
  DrillCall call;
  call.parameters = {{"@Exercicio", Variant(exercicio)}};
  call.link_base = {{"&ano=", exercicio}};
  call.tipoArquivo = tipoArquivo;
  return render_drill(*this, kMes, call);
}

// Takes the month that the rows of the month page send as "&mesinicial=" and repeats it in its own
// links, so the tax page gets year, month and type.
std::string ARLancado::MontaLancado_TipoContabil(const std::string& exercicio, const std::string& Mes,
                                                 int16_t tipoArquivo) {
  DrillCall call;
  call.parameters = {{"@Exercicio", Variant(exercicio)}, {"@Mes", Variant(Mes)}};
  call.link_base = {{"&ano=", exercicio}, {"&mesinicial=", Mes}};
  call.tipoArquivo = tipoArquivo;
  return render_drill(*this, kTipoContabil, call);
}

// No link values are set, because kTributo has no page to link to.
std::string ARLancado::MontaLancado_Tributo(const std::string& exercicio, const std::string& Mes,
                                            const std::string& TipoContabil, int16_t tipoArquivo) {
  DrillCall call;
  call.parameters = {{"@Exercicio", Variant(exercicio)}, {"@Mes", Variant(Mes)}, {"@TipoContabil", Variant(TipoContabil)}};
  call.tipoArquivo = tipoArquivo;
  return render_drill(*this, kTributo, call);
}

// The argument names of each method must stand in the order of its parameters. The numbers given
// to at() are the member numbers, 6 to 9 for the pages of this class.
LUMETRA_REGISTER(ARLancado, 0) {
  using hosting::arg;
  hosting::ClassBuilder<ARLancado> b(info);
  b.creatable();
  register_report_properties(b);
  b.method("MontaReceitaLancadasNaturezaMultNiveis", &ARLancado::MontaReceitaLancadasNaturezaMultNiveis,
           {arg("Nivel"), arg("Ano"), arg("DataInicial"), arg("DataFinal"), arg("NumNaturezaReceitas"),
            arg("Historico"), arg("tipoArquivo"), arg("UnidadeGestora")})
      .at(6);
  b.method("MontaLancado_DetalhamentoMes", &ARLancado::MontaLancado_DetalhamentoMes,
           {arg("exercicio"), arg("tipoArquivo")})
      .at(7);
  b.method("MontaLancado_TipoContabil", &ARLancado::MontaLancado_TipoContabil,
           {arg("exercicio"), arg("Mes"), arg("tipoArquivo")})
      .at(8);
  b.method("MontaLancado_Tributo", &ARLancado::MontaLancado_Tributo,
           {arg("exercicio"), arg("Mes"), arg("TipoContabil"), arg("tipoArquivo")})
      .at(9);
}

}  // namespace lumetra
