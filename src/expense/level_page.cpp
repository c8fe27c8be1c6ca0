// The frame of the expense level pages: reads the level's screen entries,
// runs its procedure with the call's values bound, and renders the money
// table through the report-table model. See level_page.h for who describes
// what; this file is the one place the steps live.
#include "expense/level_page.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "core/tabela_sem_registros.h"
#include "services/explanatory_notes.h"
#include "services/query_runner.h"
#include "services/report_frame.h"

namespace lumetra {

using namespace std::string_view_literals;

namespace {

// The money columns in header order; the liquidation column (index 4) only
// while it is shown.
struct MoneyColumn {
  const char* field;
  const char* caption;  // nullptr: the level's liquidation caption
  const char* attributes;
};
constexpr MoneyColumn kMoney[] = {
    {"dotacaoInicial", "Acumulado até o Período - Dotação Inicial", "class=\"Class_TDGray\""},
    {"creditoAdicional", "Acumulado até o Período - Créditos Adicionais/Reduções", "class=\"Class_TDGray\""},
    {"dotacaoAtualizada", "Acumulado até o Período - Dotação Atualizada", "class=\"Class_TDGray\""},
    {"vl_Empenhado", "No Período - Valor Empenhado", "class=\"Class_TDSilver\""},
    {"vl_EmLiquidacao", nullptr, "class=\"Class_TDSilver\""},
    {"vl_Liquidado", "No Período - Valor Liquidado", "class=\"Class_TDSilver\""},
    {"vl_Pago", "No Período - Valor Pago", "class=\"Class_TDSilver\""},
};
constexpr size_t kCommitted = 3;
constexpr size_t kLiquidation = 4;

// The columns the note on negative values names, the same in every year.
constexpr const char* kNoteColumns = "\"Valor em Liquidação\", \"Valor Liquidado\" ou \"Valor Pago\"";

// The nature text of a row, by the year: the old category's four levels up
// to 2012 (five fields), the first nine characters of the nature code from
// 2013 (two fields); `fields` are their positions, in that order.
std::string nature_text(const db::Recordset& rs, const std::vector<size_t>& fields) {
  if (fields.size() == 2) return first_characters(TrataNulo(rs.field(fields[0])), 9) + " - " + TrataNulo(rs.field(fields[1]));
  return TrataNulo(rs.field(fields[0])) + "." + TrataNulo(rs.field(fields[1])) + "." + two_digits(rs.field(fields[2])) +
         "." + two_digits(rs.field(fields[3])) + " - " + TrataNulo(rs.field(fields[4]));
}

// The header cell strings of a level: "Descrição" as the level sets it, then
// the money captions, the liquidation column only while it is shown.
std::vector<std::string> header_cells(const LevelPage& level, bool liquidation) {
  std::vector<std::string> cells;
  if (level.leading_empty_header) cells.emplace_back();
  cells.push_back(std::string("Descrição||") + level.description_align + "||" + level.description_class);
  for (size_t i = 0; i < std::size(kMoney); ++i) {
    if (i == kLiquidation && !liquidation) continue;
    const char* caption = kMoney[i].caption ? kMoney[i].caption : level.liquidation_caption;
    if (i == kCommitted && level.committed_caption) caption = level.committed_caption;
    cells.push_back(std::string(caption) + "||right||" + kMoney[i].attributes);
  }
  return cells;
}

// Whether the note on negative values follows the table for `tipoArquivo`.
bool note_follows(NoteRule rule, int16_t tipoArquivo) {
  switch (rule) {
    case NoteRule::UpToZero: return tipoArquivo <= 0;
    case NoteRule::OnlyZero: return tipoArquivo == 0;
    case NoteRule::Never: return false;
  }
  return false;
}

// The frame's steps up to the result; render_level() traps and closes.
std::string render_rows(ExpenseReport& report, const LevelPage& level, LevelCall& call) {
  Tela tela = CarregaTela(true, level.screen, report.caminhoAplicacao);
  const char* next_screen = level.choose_next_screen ? level.choose_next_screen(call) : level.next_screen;
  Tela proxima = CarregaTela(true, next_screen, report.caminhoAplicacao);
  Tela liquidacao = CarregaTela(false, "Campo_Em_Liquidacao", report.caminhoAplicacao);

  Conexao& conexao = report.conexao();
  conexao.AbreBanco(report.strConn, report.strData);
  if (call.after_open) call.after_open(call);

  // The year is read as a number only where a rule needs it, and at most once.
  std::optional<int32_t> year;
  auto ano = [&] {
    if (!year) year = to_int32(Variant(call.Ano));
    return *year;
  };
  const char* procedure = level.procedure;
  bool nature = level.description_field == nullptr;
  bool nbcasp = false;
  if (level.procedure_nbcasp || nature) {
    nbcasp = ano() > 2012;
    if (nbcasp && level.procedure_nbcasp) procedure = level.procedure_nbcasp;
  }

  const std::vector<Pair>& parameters =
      nbcasp && !call.parameters_nbcasp.empty() ? call.parameters_nbcasp : call.parameters;
  db::RecordsetRef rs = run_procedure(report, procedure, parameters);

  auto header = std::make_shared<Cabecalho>();
  std::string title = level.title ? level.title(tela.Titulo, call) : tela.Titulo;
  if (!level.title_only_with_rows) header->tabelaTitulo = title;
  if (!level.captions_only_with_rows) header->colunasNome = std::vector<std::string>();
  if (rs->eof() && call.hand_over) {
    rs.reset();
    conexao.FechaBanco();
    report.URLLink = IncrementaVisao(report.URLLink, call.hand_over_shift);
    return call.hand_over();
  }
  if (rs->eof() && call.reread) {
    rs->Close();
    rs = run_procedure(report, call.reread->procedure, call.reread->parameters);
    // The id as a number, as the host compares it: "07" keeps 7, a Null none.
    double wanted = to_double(Variant(call.reread->keep_id));
    rs->Filter(field_position(*rs, "id_NaturezaDespesa"),
               [wanted](const Variant& id) { return !id.is_null() && is_numeric(id) && to_double(id) == wanted; });
  }
  if (rs->eof()) return MontaTabelaSemRegistros(header, "DESPESA", "", 0);
  header->tabelaTitulo = title;

  // Both sides are evaluated, so a year that is not a number fails here even
  // while the field entry is hidden.
  bool year_shows = ano() >= 2013;
  bool liquidation = liquidacao.Exibir && year_shows;
  header->colunasNome = header_cells(level, liquidation);

  // The raised level number, in 16-bit arithmetic (32767 overflows).
  std::vector<Pair> link_base = call.link_base;
  if (call.raised) {
    int16_t raised = to_int16(Variant(int32_t{call.raised->value} + 1));
    if (!call.raised->only_nbcasp || nbcasp) {
      link_base.insert(link_base.begin() + static_cast<std::ptrdiff_t>(std::min(call.raised->before, link_base.size())),
                       Pair{"&nivel=", std::to_string(raised)});
    }
  }
  const std::vector<RowKey>& row_keys = nbcasp && !level.row_keys_nbcasp.empty() ? level.row_keys_nbcasp : level.row_keys;
  const std::vector<Pair> no_pairs;
  const std::vector<Pair>& row_pairs = nbcasp ? call.row_pairs_nbcasp : no_pairs;

  // The link's form is read off its own text (the host's base and the
  // keys), never off the visitor's values written between them.
  std::string base = report.URLLink;
  std::string own = report.URLLink;
  append_link_pairs(base, own, link_base);
  for (const RowKey& k : row_keys) own += k.key;
  std::string tail;  // the fixed pairs after the row's own
  append_link_pairs(tail, own, row_pairs);
  const item::LinkForm form = item::link_form(own);
  // Fields are found by name once; every row reads them by position.
  const char* nature_key = nbcasp ? "id_NaturezaDespesa" : "id_CategoriaEconomica";
  auto key_position = [&](const RowKey& k) { return field_position(*rs, k.field ? k.field : nature_key); };
  size_t first_key = key_position(row_keys.front());
  std::vector<size_t> description;
  if (!nature) {
    description = {field_position(*rs, level.description_field)};
    if (level.description_field2) description.push_back(field_position(*rs, level.description_field2));
  } else if (nbcasp) {
    description = {field_position(*rs, "cd_NaturezaDespesa"), field_position(*rs, "ds_CatEconomica")};
  } else {
    for (const char* f : {"cd_CategoriaNivel1", "cd_CategoriaNivel2", "cd_CategoriaNivel3", "cd_CategoriaNivel4",
                          "ds_CatEconomica"}) {
      description.push_back(field_position(*rs, f));
    }
  }
  std::vector<size_t> money;
  for (size_t i = 0; i < std::size(kMoney); ++i) {
    if (i != kLiquidation || liquidation) money.push_back(field_position(*rs, kMoney[i].field));
  }
  std::vector<size_t> keys;  // the link's fields, read only while rows link
  if (proxima.Exibir) {
    keys.push_back(first_key);
    for (size_t k = 1; k < row_keys.size(); ++k) keys.push_back(key_position(row_keys[k]));
  }

  auto table = std::make_shared<tabela>();
  table->LegendaHistorico = level.history_from_title ? tela.Titulo + ": " : std::string(level.history_label);
  table->CabecalhoTabela = header;
  // Each row is written into the page as it is read; one item is refilled
  // for every row, its cells written in place into strings that keep their
  // room.
  tabela::RowWriter writer = table->write_rows(level.totals, call.tipoArquivo > 0, true, false);
  writer.expect_rows(static_cast<size_t>(rs->RecordCount()) + 1);
  item row;
  row.Dados.resize(1 + money.size());
  std::string code;
  if (!keys.empty()) row.URL = base;
  for (; !rs->eof(); rs->MoveNext()) {
    code = TrataNulo(rs->field(first_key));
    std::string& text_cell = row.Dados[0];
    text_cell.clear();
    if (level.describe) {
      append_html_escaped(text_cell, level.describe(rs->field(description[0]),
                                                    description.size() > 1 ? rs->field(description[1]) : Variant()));
    } else if (!nature) {
      // A text is escaped where the result set keeps it, without a copy.
      const db::FieldView d = rs->view(description[0]);
      if (d.is_string()) {
        append_html_escaped(text_cell, d.text());
      } else {
        append_html_escaped(text_cell, TrataNulo(d.value()));
      }
    } else {
      append_html_escaped(text_cell, nature_text(*rs, description));
    }
    text_cell += "||left"sv;
    for (size_t i = 0; i < money.size(); ++i) {
      std::string& cell = row.Dados[i + 1];
      cell.clear();
      const db::FieldView amount = rs->view(money[i]);
      if (amount.type() == VarType::Currency) {
        append_formata_moeda(cell, amount.currency(), 2);
      } else {
        append_formata_moeda(cell, amount.value(), 2);
      }
      cell += "||right"sv;
    }
    if (!keys.empty()) {
      // Every link starts with the base, written once before the rows.
      std::string& url = row.URL;
      url.resize(base.size());
      for (size_t k = 0; k < keys.size(); ++k) {
        url += row_keys[k].key;
        if (k == 0) {
          append_url_value(url, code);
        } else {
          append_url_value(url, TrataNulo(rs->field(keys[k])));
        }
      }
      url += tail;
      row.Form = form;
    }
    writer.row(row);
  }
  std::string html = writer.finish();
  if (note_follows(level.note, call.tipoArquivo)) html += MontaTextoExplicativoVlNegativos(kNoteColumns);
  return html;
}

}  // namespace

std::vector<Pair> filter_parameters(const std::string& Ano, const std::string& mesInicial,
                                    const std::string& mesFinal, const std::string& UnidadeGestora) {
  return {{"@Ano", Ano}, {"@MesInicial", mesInicial}, {"@MesFinal", mesFinal}, {"@UnidadeGestora", UnidadeGestora}};
}

std::vector<Pair> filter_pairs(const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
                               const std::string& UnidadeGestora) {
  return {{"&ano=", Ano}, {"&mesinicial=", mesInicial}, {"&mesfinal=", mesFinal}, {"&unidadegestora=", UnidadeGestora}};
}

LevelPage nature_level(const char* report_name, const char* screen, const char* next_screen, const char* procedure,
                       const char* procedure_nbcasp, const char* nbcasp_key) {
  LevelPage page{
      .report_name = report_name,
      .screen = screen,
      .next_screen = next_screen,
      .procedure = procedure,
      .procedure_nbcasp = procedure_nbcasp,
      .history_label = "Nat. da Despesa: ",
      .description_field = nullptr,
      .row_keys = {{"&categoria=", nullptr}},
  };
  if (nbcasp_key) page.row_keys_nbcasp = {{nbcasp_key, nullptr}};
  return page;
}

void add_chosen(LevelCall& call, std::initializer_list<Chosen> chosen) {
  for (const Chosen& c : chosen) {
    if (c.parameter) call.parameters.push_back({c.parameter, c.value});
    if (c.key) call.link_base.push_back({c.key, c.value});
  }
}

LevelCall level_call(const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
                     const std::string& UnidadeGestora, int16_t tipoArquivo, std::initializer_list<Chosen> chosen) {
  LevelCall call{Ano, filter_parameters(Ano, mesInicial, mesFinal, UnidadeGestora),
                 filter_pairs(Ano, mesInicial, mesFinal, UnidadeGestora), tipoArquivo};
  add_chosen(call, chosen);
  return call;
}

std::vector<hosting::Param> level_arguments(std::initializer_list<const char*> own) {
  std::vector<hosting::Param> out;
  for (const char* name : {"Ano", "mesInicial", "mesFinal", "UnidadeGestora"}) out.push_back(hosting::arg(name));
  for (const char* name : own) out.push_back(hosting::arg(name));
  out.push_back(hosting::arg("tipoArquivo"));
  return out;
}

std::string render_level(ExpenseReport& report, const LevelPage& level, LevelCall call) {
  return trapped_page(report, level.report_name, [&] { return render_rows(report, level, call); });
}

void settle_nature_level(int16_t& flag, int16_t& remembered, std::string& idNatureza, int16_t* nivel) {
  if (flag != 0) {
    idNatureza = std::to_string(remembered);
    if (nivel) *nivel = flag;
  } else {
    remembered = to_int16(Variant(idNatureza));
    flag = 1;
  }
}

}  // namespace lumetra
