// The sections of a tender process's page (see lc_processos.h): each is its
// statement and its description on the contract pages' section frame.
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "platform/hosting/bind.h"
#include "procurement/contract_section.h"
#include "procurement/lc_processos.h"
#include "services/query_runner.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

// Both styles let a long text break over several lines; the second also wins over a style sheet
// rule that is not itself marked important.
const char* const kWrap = "style=\"white-space: normal;\"";
const char* const kWrapImportant = "style=\"white-space: normal !important;\"";

// Checks from position from to the end. A text with nothing there is not a number, so "" fails,
// and so does "-" when checked from 1.
bool digits_only(std::string_view s, size_t from = 0) {
  if (s.size() <= from) return false;
  for (size_t i = from; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// The digits laid into a pattern of "0" places, zeros padded in front and
// extra digits in front of the first place.
std::string fill_pattern(std::string digits, std::string_view pattern) {
  // Every "0" in the pattern is a place for a digit and every other character is copied. "930" in
  // "00:00" is padded to "0930" and gives "09:30"; "12345" has one digit too many, which goes in
  // front, and gives "123:45". A pattern cannot hold a fixed zero. The digits must already be
  // checked, as nothing is tested here.
  size_t places = 0;
  for (char c : pattern) places += c == '0';
  if (digits.size() < places) digits.insert(0, places - digits.size(), '0');
  std::string out = digits.substr(0, digits.size() - places);
  size_t at = digits.size() - places;
  for (char c : pattern) out += c == '0' ? digits[at++] : c;
  return out;
}

// The opening hour: a whole number in "00:00" (930 is 09:30), any other
// value as its text, Null " - ".
std::string opening_hour(const Variant& v) {
  if (v.is_null()) return " - ";
  const std::string text = TrataNulo(v);
  // The sign is set aside so that the padding works on digits only; it is put back in front at the
  // end.
  const bool negative = !text.empty() && text[0] == '-';
  std::string digits;
  if (v.is_number()) {
    const double d = to_double(v);
    // A fraction, or a size of 1e15 and more, is shown as its plain text. The limit also keeps the
    // conversion to a 64-bit integer below within range.
    if (d != std::floor(d) || std::fabs(d) >= 1e15) return text;
    digits = std::to_string(static_cast<int64_t>(std::fabs(d)));
  } else {
    // The sign is skipped in the check, so "-930" is accepted while "9h30" or "09:30" is returned
    // unchanged.
    if (!digits_only(text, negative ? 1 : 0)) return text;
    digits = text.substr(negative ? 1 : 0);
    // Drops the zeros in front but leaves at least one digit: "0930" becomes "930" and "0000"
    // becomes "0", which shows as "00:00". The check above guarantees at least one digit, so
    // size() - 1 cannot wrap around.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));  // read as a number
  }
  // So -930 shows as "-09:30".
  return (negative ? "-" : "") + fill_pattern(digits, "00:00");
}

// The bid history's unit value: a number in money form, read with "," for
// every ".", Null empty, any other text unchanged.
std::string bid_value(const Variant& v) {
  if (v.is_null()) return "";
  std::string text = TrataNulo(v);
  // The test is made on the text as it came; the points are replaced only after it passes, so a
  // text that is not a number keeps its points.
  if (!is_numeric(Variant(text))) return text;
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return FormataMoeda(Variant(text), 2);
}

// These fix the number of decimals, two for money and four for quantities, so that they can be
// given to field_column as one-argument formatters.
std::string money(const Variant& v) { return FormataMoeda(v, 2); }
std::string quantity(const Variant& v) { return FormataNumero(v, 4); }

// The caller's heading carries its own alignment after "||", so it can differ between sections
// while the cells stay aligned left.
ContractColumn tax_number_column(const char* header) { return field_column(header, "nr_CGCCPF", process_tax_number, "left"); }

ContractColumn trade_name_column(const char* header) {
  return field_column(header, "nm_Fantasia", TrataNuloTraco, "left", kWrapImportant);
}

// A section's description with its grouped title left-aligned.
ContractSectionSpec left_titled(std::string_view report, std::string title, std::vector<ContractColumn> columns) {
  ContractSectionSpec spec(report, std::move(title), std::move(columns));
  spec.title_align = "left";
  return spec;
}

// The statement is stored in the object's strSQL before it runs, replacing the one before. The
// values fill the "?" marks in order, so their number and order must match the statement.
db::RecordsetRef run_statement(LCProcessos& c, const char* sql, const std::vector<Variant>& values) {
  c.strSQL = sql;
  return executeCommandWithIsolationLevelSNAPSHOT(c.strSQL, c.conexao(), values);
}

// Takes the year before the number, while most section methods take the number first. Both are
// plain strings, so the compiler does not notice if they are swapped.
db::RecordsetRef run_process_call(LCProcessos& c, const char* procedure, const std::string& AnoProcesso,
                                  const std::string& NrProcesso) {
  return run_procedure(c, procedure, std::vector<Pair>{{"@AnoProcesso", AnoProcesso}, {"@NrProcesso", NrProcesso}});
}

// Expects the year first and the process number second.
const char* const kNoticeQuery =
    "SELECT ds_Criterio, ds_justificativa, ds_PrazoExecucao, dt_JulgamentoProposta, hr_JulgamentoProposta "
    "FROM dbo.LC_Dim_ProcessoLicitatorio WHERE nr_AnoProcesso = ? AND nr_Processo = ?";

// Only whether a row comes back matters. One row or more means that the classification is shown
// per lot.
const char* const kFormProbe =
    "SELECT * FROM LC_Dim_ProcessoLicitatorio WHERE nr_AnoProcesso = ? AND nr_Processo = ? AND id_Forma = 1";

// Ends right after the column name so that each use can add its own comparison, such as "= 0".
// Every use brings two "?" marks, year then number, so a statement with three uses needs six
// values.
#define LC_CLASSIFIED_FROM                                                                                \
  " FROM LC_DIM_CLASSIFICACAO_PROPOSTA"                                                                   \
  " INNER JOIN LC_Dim_Fornecedor ON LC_DIM_CLASSIFICACAO_PROPOSTA.FORNECEDOR = LC_Dim_Fornecedor.cd_Fornecedor" \
  " INNER JOIN LC_Dim_Material ON LC_DIM_CLASSIFICACAO_PROPOSTA.MATERIAL = LC_Dim_Material.cd_Material"    \
  " WHERE ANO_PROCESSO = ? AND NUMERO_PROCESSO = ? AND CLASSIFICACAO "

// Classifications 0 and 1 sum a supplier's amounts in a lot; above 1 each
// distinct amount is a row.
const char* const kClassifiedPerLot =
    "SELECT CLASSIFICACAO, nr_CGCCPF, cd_Fornecedor, nm_Fantasia, Lote, SUM(valor_proposta) AS valor_proposta"
    LC_CLASSIFIED_FROM "= 0 GROUP BY LOTE, CLASSIFICACAO, nr_CGCCPF, cd_Fornecedor, nm_Fantasia"
    " UNION ALL SELECT CLASSIFICACAO, nr_CGCCPF, cd_Fornecedor, nm_Fantasia, Lote, SUM(valor_proposta) AS valor_proposta"
    LC_CLASSIFIED_FROM "= 1 GROUP BY LOTE, CLASSIFICACAO, nr_CGCCPF, cd_Fornecedor, nm_Fantasia"
    " UNION ALL SELECT CLASSIFICACAO, nr_CGCCPF, cd_Fornecedor, nm_Fantasia, Lote, valor_proposta"
    LC_CLASSIFIED_FROM "> 1 GROUP BY LOTE, CLASSIFICACAO, nr_CGCCPF, cd_Fornecedor, nm_Fantasia, valor_proposta"
    " ORDER BY LOTE, CLASSIFICACAO";

// Unlike the statement per lot, this one selects the item and its material and takes the amount as
// it is, without a sum.
#define LC_CLASSIFIED_ITEM_SELECT \
  "SELECT CLASSIFICACAO, nr_CGCCPF, cd_Fornecedor, nm_Fantasia, Lote, ITEM, da_Material, valor_proposta"
// The proposed quantity is grouped but not selected, so two proposals that differ only in quantity
// remain two rows that look alike.
#define LC_CLASSIFIED_ITEM_GROUP \
  " GROUP BY LOTE, ITEM, CLASSIFICACAO, nr_CGCCPF, cd_Fornecedor, nm_Fantasia, da_Material, valor_proposta, QT_ITEM_PROPOSTA"

// The three parts cover classifications 0, 1 and above 1 and cannot overlap, so UNION ALL repeats
// no row. The final ORDER BY applies to the joined result and brings the items of a lot together.
const char* const kClassifiedPerItem =
    LC_CLASSIFIED_ITEM_SELECT LC_CLASSIFIED_FROM "= 0" LC_CLASSIFIED_ITEM_GROUP
    " UNION ALL " LC_CLASSIFIED_ITEM_SELECT LC_CLASSIFIED_FROM "= 1" LC_CLASSIFIED_ITEM_GROUP
    " UNION ALL " LC_CLASSIFIED_ITEM_SELECT LC_CLASSIFIED_FROM "> 1" LC_CLASSIFIED_ITEM_GROUP
    " ORDER BY LOTE, ITEM, CLASSIFICACAO";

#undef LC_CLASSIFIED_FROM
#undef LC_CLASSIFIED_ITEM_SELECT
#undef LC_CLASSIFIED_ITEM_GROUP

}  // namespace

// Null becomes the dash text first; that is not digits only, so the next test returns it as it is.
std::string process_tax_number(const Variant& nr_CGCCPF) {
  const std::string text = nr_CGCCPF.is_null() ? std::string(" - ") : TrataNulo(nr_CGCCPF);
  if (!digits_only(text)) return text;
  // "1234567890" has 10 digits and is padded to 11, giving "012.345.678-90". "123456789012" has
  // 12, so it takes the longer pattern and is padded to 14, giving "00.123.456/7890-12".
  return fill_pattern(text, text.size() > 11 ? "00.000.000/0000-00" : "000.000.000-00");
}

// Takes the year before the number, the other way round from the other sections in this file. The
// first three columns show one field each; the last joins the date and the hour.
std::string LCProcessos::MontaProcessoInformacoesEdital(S Titulo, S strAnoProcesso, S strNrProcesso) {
  ContractSectionSpec spec(
      "Contrato Itens", Titulo,
      columns_of(field_column("Critério de julgamento||center", "ds_Criterio", TrataNuloTraco, "center"),
                 field_column("Prazo de Execução||center", "ds_PrazoExecucao", TrataNuloTraco, "center"),
                 field_column("Justificativa||center", "ds_justificativa", TrataNuloTraco, "left", kWrap),
                 ContractColumn{"Data/Hora de Abertura das Propostas||center", [](const ContractRow& r) {
                                  // An empty date shows the dash alone and the hour is not read.
                                  // Otherwise the hour follows the date after " - ", so 930 adds
                                  // "09:30".
                                  const Variant date = r.rs.field("dt_JulgamentoProposta");
                                  const std::string shown = TrataNulo(date);
                                  const std::string text =
                                      shown.empty() ? std::string(" - ")
                                                    : shown + " - " + opening_hour(r.rs.field("hr_JulgamentoProposta"));
                                  return text_cell(text, "center", kWrap);
                                }}));
  return render_section(*this, spec, [&] {
    // Both are compared as numbers: a text that is none fails here.
    return run_statement(*this, kNoticeQuery,
                         {Variant(to_double(Variant(strAnoProcesso))), Variant(to_double(Variant(strNrProcesso)))});
  });
}

// Columns and procedure call are both handed to render_section. The totals setting is left as the
// description has it by default, unlike the bid history, which turns it off.
std::string LCProcessos::MontaProcessoVencedores(S Titulo, S NrProcesso, S AnoProcesso) {
  ContractSectionSpec spec = left_titled(
      "Licitações Vencedores", Titulo,
      columns_of(tax_number_column("CNPJ/CPF||center"), trade_name_column("Nome Fantasia||center"),
                 field_column("Validade da Proposta||center", "ds_ValidadeProposta", TrataNuloTraco, "left"),
                 field_column("Lote||center", "nr_Lote", TrataNuloTraco, "center"),
                 field_column("Item||center", "nr_Item", TrataNuloTraco, "center"),
                 field_column("Material||center", "ds_Material", TrataNuloTraco, "left"),
                 field_column("Quantidade||center", "QT_ITEM", quantity, "center"),
                 field_column("Unidade de Medida||center", "sg_UnidadeMedida", TrataNuloTraco, "center"),
                 field_column("Valor Unitário||center", "VL_UNITARIO", money, "right"),
                 field_column("Valor da Proposta||center", "valor_proposta", money, "right")));
  // The year goes first here although the method receives the number first.
  return render_section(*this, spec,
                        [&] { return run_process_call(*this, "up_LC_Processo_Vencedores", AnoProcesso, NrProcesso); });
}

// Shows one row per record, with two cells that lead to the same history page. The folder set on
// the description further down is needed for those links, as they read it from the row.
std::string LCProcessos::MontaConsultaLances(S Titulo, S NrProcesso, S AnoProcesso) {
  // Both links of a row open the bid history of its lot and item.
  auto history_link = [AnoProcesso, NrProcesso](const ContractRow& r, const char* title, const std::string& text) {
    // The link function holds its own copies of the year and number, and the column functions copy
    // it in turn, so the columns do not depend on the caller's strings. Lot and item are read from
    // the current record.
    return portal_link(r.folder, "acao=1&item=2&visao=3",
                       {{"&anoprocesso=", AnoProcesso},
                        {"&nritem=", TrataNuloTraco(r.rs.field("nr_Item"))},
                        {"&nrlote=", TrataNuloTraco(r.rs.field("nr_Lote"))},
                        {"&nrprocesso=", NrProcesso}},
                       title, text);
  };
  ContractSectionSpec spec = left_titled(
      "Consulta de lances", Titulo,
      columns_of(field_column("Lote/Descrição||center", "lote_descricao", TrataNulo, "left"),
                 field_column("Item||center", "nr_Item", TrataNulo, "center"),
                 ContractColumn{"Histórico dos Lances||center",
                                [=](const ContractRow& r) {
                                  // The link is already markup, so it goes into markup_cell, not
                                  // text_cell.
                                  return markup_cell(history_link(r, "Detalhes dos Lances", "Visualizar"), "center");
                                }},
                 ContractColumn{"Descrição do Item||center",
                                [=](const ContractRow& r) {
                                  // Uses the same target as the cell before, with the item's
                                  // description as the link text.
                                  return markup_cell(
                                      history_link(r, "Clique aqui para ser direcionado para o Histórico dos Lances.",
                                                   TrataNulo(r.rs.field("descricao_Item"))),
                                      "left");
                                }},
                 ContractColumn{"Situação||center",
                                [](const ContractRow& r) {
                                  std::string div = "<div align=\"center\"> ";
                                  // The cell as a whole is passed as markup because of the div, so
                                  // the value from the database goes through append_cell_text on
                                  // its own before the closing tag is added.
                                  append_cell_text(div, TrataNulo(r.rs.field("situacao")));
                                  return markup_cell(div + "</div>", "center");
                                }},
                 field_column("Valor da Proposta||center", "vl_Proposta", money, "right", kWrapImportant)));
  // Gives the rows the folder that history_link passes to portal_link.
  spec.folder = WebFolder::Cleaned;
  spec.folder_path = caminhoAplicacao;
  return render_section(*this, spec,
                        [&] { return run_process_call(*this, "up_LC_PregaoLances", AnoProcesso, NrProcesso); });
}

// The title argument is ignored and a fixed title is shown. Lot and item go to the procedure as
// the texts received. Unit values use bid_value, so a bid that is not a number appears as its own
// text.
std::string LCProcessos::MontaConsultaHistoricoLances(S, S NrProcesso, S AnoProcesso, S nrLote, S NrItem) {
  ContractSectionSpec spec = left_titled(
      "Consulta histórico de lances", "Histórico de Lances",
      columns_of(field_column("Lance||center", "nr_Lance", TrataNulo, "center"),
                 field_column("Fornecedor||center", "nm_Fornecedor", TrataNulo, "left"),
                 field_column("Valor Unitário||center", "vl_Unitario", bid_value, "right"),
                 field_column("Negociação||center", "id_Negociacao", TrataNulo, "center"),
                 field_column("%||center", "porcentagem", TrataNulo, "center", kWrapImportant)));
  // The rows are successive bids for the same item, so adding up their values would mean nothing.
  spec.totals = false;
  spec.empty_text = "<div style='text-align: center;'>Sem Lances</div></br>";
  return render_section(*this, spec, [&] {
    return run_procedure(*this, "up_LC_PregaoLances_Item",
                         std::vector<Pair>{{"@AnoProcesso", AnoProcesso},
                                           {"@NrProcesso", NrProcesso},
                                           {"@NrLote", nrLote},
                                           {"@NrItem", NrItem}});
  });
}

// Needs only the supplier's tax number and trade name, both built by the column helpers shared
// with the winners and the classified suppliers.
std::string LCProcessos::MontaProcessoParticipantes(S Titulo, S NrProcesso, S AnoProcesso) {
  ContractSectionSpec spec =
      left_titled("Licitações Participantes", Titulo,
                  columns_of(tax_number_column("CNPJ/CPF||left"), trade_name_column("Nome Fantasia||left")));
  spec.colspan = 3;
  return render_section(*this, spec,
                        [&] { return run_process_call(*this, "up_LC_Processo_Participantes", AnoProcesso, NrProcesso); });
}

// Prepares two descriptions, one per lot and one per item, and picks between them once the process
// has been looked up. The title argument is ignored in favour of a fixed one.
std::string LCProcessos::MontaProcessoFornecClassificados(S, S NrProcesso, S AnoProcesso) {
  // Both descriptions use these columns. Each call makes a new one, so neither description shares
  // a column with the other.
  auto classification = [] { return field_column("Classificação||center", "CLASSIFICACAO", TrataNuloTraco, "center"); };
  auto lot = [] { return field_column("Lote||center", "Lote", TrataNuloTraco, "center"); };
  auto amount = [] { return field_column("Valor da Proposta||right", "valor_proposta", money, "right"); };
  ContractSectionSpec per_lot =
      left_titled("Licitações Participantes", "Fornecedores Classificados",
                  columns_of(classification(), tax_number_column("CNPJ/CPF||left"),
                             trade_name_column("Nome Fantasia||left"), lot(), amount()));
  per_lot.colspan = 6;
  per_lot.classified_table = true;
  ContractSectionSpec per_item = left_titled(
      "Licitações Participantes", "Fornecedores Classificados",
      columns_of(classification(), tax_number_column("CNPJ/CPF||left"), trade_name_column("Nome Fantasia||left"), lot(),
                 field_column("Item||center", "ITEM", TrataNuloTraco, "center"),
                 field_column("Descrição do Material||left", "da_Material", TrataNuloTraco, "left"), amount()));
  per_item.classified_table = true;
  // The choice is known only after the first query, so the function returns the records along with
  // a pointer to the matching description. Both descriptions are locals of this method and outlive
  // the call. They carry the same report name, so per_lot.report fits either outcome.
  return render_section(*this, per_lot.report, [&]() -> std::pair<db::RecordsetRef, const ContractSectionSpec*> {
    // Year and number are passed as texts here, not converted to numbers as in the notice section.
    const std::vector<Variant> values{Variant(AnoProcesso), Variant(NrProcesso)};
    const bool lots = !run_statement(*this, kFormProbe, values)->eof();
    // Each statement joins three parts with two marks each. Process 12 of 2023 is passed as 2023,
    // 12, 2023, 12, 2023, 12.
    const std::vector<Variant> thrice{values[0], values[1], values[0], values[1], values[0], values[1]};
    // The statement and the description must be chosen together: the columns per item read ITEM
    // and da_Material, which the statement per lot does not select.
    if (lots) return {run_statement(*this, kClassifiedPerLot, thrice), &per_lot};
    return {run_statement(*this, kClassifiedPerItem, thrice), &per_item};
  });
}

// Shows tax number, trade name and a reason put together from two fields of the record.
std::string LCProcessos::MontaProcessoFornecDesclassificados(S Titulo, S NrProcesso, S AnoProcesso) {
  ContractSectionSpec spec = left_titled(
      "Licitações Desclassificados", Titulo,
      columns_of(tax_number_column("CNPJ/CPF||left"), trade_name_column("Nome Fantasia||left"),
                 ContractColumn{"Motivo||left", [](const ContractRow& r) {
                                  const Variant kind = r.rs.field("cd_TipoDesclassificacao");
                                  // Null is tested before the conversion. Only kind 1 reads
                                  // "Habilitação"; Null and every other number read "Proposta".
                                  // The reason follows after " - ", so kind 1 with the reason "X"
                                  // gives "Habilitação - X".
                                  const bool qualification = !kind.is_null() && to_double(kind) == 1;
                                  return text_cell(std::string(qualification ? "Habilitação" : "Proposta") + " - " +
                                                       TrataNuloTraco(r.rs.field("ds_Motivo")),
                                                   "left");
                                }}));
  return render_section(*this, spec, [&] {
    return run_process_call(*this, "up_LC_Processo_FornecDesclassificados", AnoProcesso, NrProcesso);
  });
}

// Adds this file's sections to the class set up by the block in lc_processos.cpp. It uses number
// 8, which that block leaves free, and 16 to 21, which follow on from its last.
LUMETRA_REGISTER(LCProcessos, 1300) {
  using hosting::arg;
  using C = LCProcessos;
  hosting::ClassBuilder<C> b(info);
  // Shared by the methods that take title, number and year in this order. The notice section has
  // its own list because its year comes first and its arguments have other names. The order must
  // match the C++ parameters, since all of them are strings and a swap would still compile.
  const std::vector<hosting::Param> three{arg("Titulo"), arg("NrProcesso"), arg("AnoProcesso")};
  b.method("MontaProcessoInformacoesEdital", &C::MontaProcessoInformacoesEdital,
           {arg("Titulo"), arg("strAnoProcesso"), arg("strNrProcesso")})
      .at(8);
  b.method("MontaProcessoVencedores", &C::MontaProcessoVencedores, three).at(16);
  b.method("MontaConsultaLances", &C::MontaConsultaLances, three).at(17);
  b.method("MontaConsultaHistoricoLances", &C::MontaConsultaHistoricoLances,
           {arg("Titulo"), arg("NrProcesso"), arg("AnoProcesso"), arg("nrLote"), arg("NrItem")})
      .at(18);
  b.method("MontaProcessoParticipantes", &C::MontaProcessoParticipantes, three).at(19);
  b.method("MontaProcessoFornecClassificados", &C::MontaProcessoFornecClassificados, three).at(20);
  b.method("MontaProcessoFornecDesclassificados", &C::MontaProcessoFornecDesclassificados, three).at(21);
}

}  // namespace lumetra
