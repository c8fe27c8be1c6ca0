// The rows of the commitment page's header table, in the order the page
// shows them, and the nature-of-expense description look-up the rows of the
// years from 2013 use. Every value of the details row is written with Null
// as "" (a Null never ends the page); the table is text, not the table model.
#include "expense/commitment_header.h"

#include <cstdio>

#include "core/aplicacao_xml.h"
#include "core/encoders.h"
#include "core/error_text.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "platform/variant/text_functions.h"
#include "report/header_block.h"
#include "services/query_runner.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

// The null-safe text of a details field.
std::string field_text(const db::Recordset& rs, std::string_view name) { return TrataNulo(rs.field(name)); }

// Blank text is left to to_double(), so a caller that can meet an empty year tests for it first,
// as identification_rows() does.
double number(const std::string& text) { return to_double(Variant(text)); }

// The first `n` bytes of an ASCII code ("" stays "").
std::string prefix(const std::string& code, size_t n) { return code.substr(0, std::min(n, code.size())); }


// The "Período:" and "Ano:" cells after the period row's first cell.
void period_cells(HeaderRows& rows, const db::Recordset& d, const HeaderContext& c) {
  // Three cases, first match wins: two real dates, two long month texts, or the year alone.
  // Trimming serves only the test against "" and "-1"; the texts are converted as they came.
  std::string di = trim(c.DataInicial), df = trim(c.DataFinal);
  if (!di.empty() && di != "-1" && !df.empty() && df != "-1") {
    rows.markup("<td width=\"15%\" align=\"right\">Período:&nbsp;</td><td width=\"25%\">")
        .text(ConverteDataAAAAMMDD(c.DataInicial))
        .markup(" a ")
        .text(ConverteDataAAAAMMDD(c.DataFinal))
        .markup("</td>");
    return;
  }
  // Texts longer than three characters are taken as YYYYMM with or without a day: "20240315" gives
  // "03" at offset 4, hence month 3. Plain months such as "1" or "12" skip this and show only the
  // year.
  if (c.mesInicial.size() > 3 && c.mesFinal.size() > 3) {
    auto month = [](const std::string& t) { return RetornaNomeMes(to_int16(Variant(t.substr(4, 2)))); };
    std::string first = month(c.mesInicial), last = month(c.mesFinal);
    rows.markup("<td width=\"15%\" align=\"right\">Período:&nbsp;</td><td width=\"25%\">" + first + " a " + last +
                "</td>");
  }
  // The month case falls through to here, so it shows its period and the year; the date case has
  // already returned.
  rows.markup("<td width=\"15%\" align=\"right\">Ano:&nbsp;</td><td width=\"25%\">")
      .text(field_text(d, "nr_Ano"))
      .markup("</td><td width=\"10%\"></td>");
}

// "CODE - NAME" of a classification.
std::string coded(const db::Recordset& d, const char* code, const char* name) {
  // A Null on either side becomes "" but the separator stays, so a missing code gives " - NAME".
  return field_text(d, code) + " - " + field_text(d, name);
}

// Opening, title and the identification rows, up to "Esfera:".
void identification_rows(HeaderRows& rows, const db::Recordset& d, const HeaderContext& c) {
  // The frame is written straight into the string the rows append to, so it has to come before the
  // first row.
  open_framed_block(rows.target(), c.details_screen->Titulo, 8);
  entity_row(rows, d);
  // This row is opened here, filled by period_cells() and closed on return; period_cells() adds
  // cells only and must not close it.
  rows.open().markup("<td width=\"10%\"></td>");
  period_cells(rows, d, c);
  rows.close().spacer();
  rows.open().empty().label("<td align=\"right\">Unidade Gestora:&nbsp;</td>").wide(field_text(d, "ds_UnidadeGestora"))
      .empty().close();
  rows.open().empty().label("<td align=\"right\">Número Empenho:&nbsp;</td>").value(RetiraZerosEsquerda(c.Empenho))
      .markup("<td style=\"white-space: nowrap;\">Tipo Empenho:&nbsp;")
      .text(field_text(d, "ds_TipoEmpenho"))
      .markup("</td>");
  std::string year = field_text(d, "nr_Ano");
  std::string issued = dmy_date(d.field("dt_EmissaoEmpenho"));
  // This test uses the details row's nr_Ano, while the nature and procurement layouts follow the
  // year of issue in the context. From 2013 there are two cells, category and date; before that,
  // or without a year, one date cell spans both columns, so the row keeps its width.
  if (!year.empty() && number(year) >= 2013) {
    rows.markup("<td style=\"white-space: nowrap;\" align=\"left\">Categoria:&nbsp;")
        .text(field_text(d, "ds_CatEmpenho"))
        .markup("</td><td style=\"white-space: nowrap;\" align=\"center\">Data Emissão:&nbsp;")
        .text(issued)
        .markup("</td>");
  } else {
    rows.markup("<td style=\"white-space: nowrap;\" colspan=\"2\" align=\"center\">Data Emissão:&nbsp;")
        .text(issued)
        .markup("</td>");
  }
  rows.close();
  rows.open().empty().label("<td align=\"right\">Órgão:&nbsp;</td>").wide(field_text(d, "ds_Orgao")).empty().close();
  rows.open().empty().label("<td align=\"right\">Unidade:&nbsp;</td>").wide(field_text(d, "ds_Unidade")).empty().close();
  // The row exists only when the flag is "S" in either case. Its label is itself data, the
  // department text of the row.
  if (ucase(trim(field_text(d, "id_UsaDepartamento"))) == "S") {
    rows.open().empty().markup("<td align=\"right\">").text(trim(field_text(d, "ds_Departamento")))
        .markup(":&nbsp;</td>").wide(field_text(d, "ds_UnidadeOrcamentaria")).empty().close();
  }
  rows.open().empty().label("<td align=\"right\">Função:&nbsp;</td>").value(coded(d, "cd_Funcao", "ds_Funcao"))
      .label("<td align=\"right\">SubFunção:&nbsp;</td>").value(coded(d, "cd_SubFuncao", "ds_SubFuncao")).empty().close();
  rows.open().empty().label("<td align=\"right\">Programa de Governo:&nbsp;</td>")
      .value(coded(d, "cd_Programa", "ds_Programa")).close();
  rows.open().empty().label("<td align=\"right\">Ação de Governo:&nbsp;</td>")
      .value(coded(d, "cd_ProjetoAtividade", "ds_ProjetoAtividade"))
      .label("<td align=\"right\">Esfera:&nbsp;</td>").value(field_text(d, "ds_Esfera")).empty().close();
}

// Spans two columns, taking the place of the leading empty cell as well, so rows that use it do
// not call empty() first.
const char* const kBreakdownLabel = "<td colspan=\"2\" align=\"right\">Desdobramento da Despesa:&nbsp;</td>";

// The nature rows: the four levels up to 2012, the code layout from 2013.
void nature_rows(ReportObject& report, HeaderRows& rows, const db::Recordset& d, bool nbcasp) {
  // Trimmed only to decide whether a breakdown is shown; the text written further down is read
  // again untrimmed.
  std::string detailed = trim(field_text(d, "ds_CatEconomicaDetalhada"));
  if (!nbcasp) {
    std::string nature = field_text(d, "cd_CategoriaNivel1") + "." + field_text(d, "cd_CategoriaNivel2") + "." +
                         two_digits(d.field("cd_CategoriaNivel3")) + "." + two_digits(d.field("cd_CategoriaNivel4")) +
                         " - " + field_text(d, "ds_CatEconomica");
    rows.open().empty().label("<td align=\"right\">Natureza da Despesa:&nbsp;</td>").wide(nature).empty().close();
    rows.open().label(kBreakdownLabel);
    if (!detailed.empty()) {
      rows.wide(field_text(d, "cd_CatDesdobrNivel1") + "." + field_text(d, "cd_CatDesdobrNivel2") + "." +
                two_digits(d.field("cd_CatDesdobrNivel3")) + "." + two_digits(d.field("cd_CatDesdobrNivel4")) + "." +
                two_digits(d.field("cd_CatDesdobrNivel5")) + " - " + field_text(d, "ds_CatEconomicaDetalhada"));
    }
    // Written with or without a breakdown, so the row is closed properly even when the description
    // is blank.
    rows.empty().empty().empty().close();
    return;
  }
  // A Null code gives empty prefixes and no look-up.
  Variant code_value = d.field("cd_NaturezaDespesa");
  // The Variant is kept beside its text because Null and "" look the same once converted, and only
  // Null suppresses the look-ups.
  std::string code = TrataNulo(code_value);
  struct Level {
    const char* label;
    size_t length;
    int16_t level;  // 0: the row's own description
  } levels[] = {
      {"<td align=\"right\">Categoria Econômica:&nbsp;</td>", 1, 1},
      {"<td align=\"right\">Grupo da Despesa:&nbsp;</td>", 3, 2},
      {"<td align=\"right\">Modalidade de Aplicação:&nbsp;</td>", 6, 3},
      {"<td align=\"right\">Natureza da Despesa:&nbsp;</td>", 9, 0},
  };
  for (const Level& l : levels) {
    std::string p = prefix(code, l.length);
    std::string description;
    if (l.level == 0) {
      // The fourth level needs no query, so a page makes at most three look-ups.
      description = field_text(d, "ds_CatEconomica");
    } else if (!code_value.is_null()) {
      // Each call reopens the report's connection while `d` is still being read, so the details
      // row must stay readable after that. A failed look-up returns "" and the row shows the
      // prefix alone.
      description = nature_description(report, p, l.level);
    }
    rows.open().empty().label(l.label).wide(p + " - " + description).empty().close();
  }
  rows.open().label(kBreakdownLabel);
  Variant level = d.field("id_NaturezaDespesaNivelDetalhada");
  // Null or non-numeric levels count as 0, which falls outside the range tested next and leaves
  // the breakdown out.
  int64_t n = level.is_null() || !is_numeric(level) ? 0 : to_int64(level);
  if (!detailed.empty() && n >= 5 && n <= 7) {
    // The length follows from the level: 5 gives 12 bytes, 6 gives 16 and 7 gives 20. The range
    // test also keeps the result positive before the cast to size_t; prefix() handles codes that
    // are shorter.
    rows.wide(prefix(field_text(d, "cd_NaturezaDespesaDetalhada"), static_cast<size_t>(n * 4 - 8)) + " - " +
              field_text(d, "ds_CatEconomicaDetalhada"));
  }
  rows.empty().empty().empty().close();
}

// "NUMBER/YEAR", the number alone without a year, "" without a number.
std::string numbered(const db::Recordset& d, const char* number_field, const char* year_field) {
  // The number decides first: without it a year alone is not shown. Number 15 with year 2020 gives
  // "15/2020".
  Variant n = d.field(number_field);
  if (n.is_null()) return "";
  Variant y = d.field(year_field);
  return TrataNulo(n) + (y.is_null() ? "" : "/" + TrataNulo(y));
}

void procurement_rows(HeaderRows& rows, const db::Recordset& d, bool nbcasp) {
  rows.spacer();
  rows.open().empty().label("<td align=\"right\">Licitação:&nbsp;</td>").value(field_text(d, "ds_TipoLicitacao"))
      .label("<td align=\"right\">Número da Licitação:&nbsp;</td>").value(trim(field_text(d, "nr_Licitacao")))
      .empty().close();
  Variant tender_year = d.field("dt_AnoLicitacao");
  // Null and a numeric zero both mean no year and leave the cell blank. is_numeric() is asked
  // first so that to_double() is not given other text, which is shown as it stands.
  bool no_year = tender_year.is_null() || (is_numeric(tender_year) && to_double(tender_year) == 0);
  rows.open().empty().label("<td align=\"right\">Ano:&nbsp;</td>").value(no_year ? "" : TrataNulo(tender_year))
      .label("<td align=\"right\">Data de Homologação:&nbsp;</td>").value(field_text(d, "dt_Homologacao"))
      .empty().close();
  // One label and value followed by blank cells that fill the columns the two-pair rows use.
  auto plain_row = [&](const char* label, const std::string& value) {
    rows.open().empty().label(label).value(value).markup("<td align=\"right\"></td>").empty().empty().close();
  };
  if (nbcasp) {
    plain_row("<td align=\"right\">Processo da Compra:&nbsp;</td>",
              numbered(d, "nr_ProcessoCompra", "nr_AnoProcessoCompra"));
    plain_row("<td align=\"right\">Processo Administrativo:&nbsp;</td>",
              numbered(d, "nr_ProcessoAdministrativo", "nr_AnoProcessoAdministrativo"));
  }
  plain_row("<td align=\"right\">Contrato:&nbsp;</td>", field_text(d, "nr_Contrato"));
  // The contract row above appears for every year, between the rows that only the layout from 2013
  // has, so this condition cannot be merged with the earlier one without changing the row order.
  if (nbcasp) plain_row("<td align=\"right\">Convênio:&nbsp;</td>", numbered(d, "nr_Convenio", "dt_Convenio"));
}

void value_rows(ReportObject& report, HeaderRows& rows, const db::Recordset& d, const HeaderContext& c) {
  rows.spacer();
  rows.open().empty()
      .markup("<td colspan=\"2\" align=\"center\" style=\"white-space: nowrap;\">Valores de Movimentação do Empenho "
              "Relativos ao Período Selecionado</td><td>&nbsp;</td><td>&nbsp;</td>")
      .empty().close();
  // The settings entry alone does not show the in-liquidation row: the year of issue and the
  // selected year must both be 2013 or later. A commitment issued in 2012 and viewed for 2014 does
  // not get the row.
  Tela liquidacao = CarregaTela(false, "Campo_Em_Liquidacao", report.caminhoAplicacao);
  // Every operand is read, as the host language evaluates them all.
  bool emissao = number(c.AnoEmissao) >= 2013;
  bool ano = number(c.Ano) >= 2013;
  struct Amount {
    const char* label;
    const char* field;
    bool shown;
  } amounts[] = {
      {"<td align=\"right\">Empenhado:&nbsp;</td>", "vl_Empenhado", true},
      {"<td align=\"right\">Em Liquidação:&nbsp;</td>", "vl_EmLiquidacao", liquidacao.Exibir && emissao && ano},
      {"<td align=\"right\">Liquidado:&nbsp;</td>", "vl_Liquidado", true},
      {"<td align=\"right\">Pago:&nbsp;</td>", "vl_Pago", true},
      {"<td align=\"right\">Anulado:&nbsp;</td>", "vl_Anulado", true},
  };
  for (const Amount& a : amounts) {
    // The field of a hidden amount is not read at all.
    if (!a.shown) continue;
    rows.open().empty().label(a.label).markup("<td align=\"right\">" + FormataMoeda(d.field(a.field), 2) + "</td>")
        .markup("<td>&nbsp;</td><td>&nbsp;</td>").empty().close();
  }
}

// The month of a month text: the text itself up to two characters, else
// its characters 5 and 6 (a YYYYMMDD date).
std::string month_of(const std::string& month, const std::string& mesInicial) {
  // Both months are judged by the length of mesInicial. With "3" and "12" the texts pass
  // unchanged; with "20240301" and "20240430" they become "03" and "04". The min() keeps substr()
  // from throwing when the final month is shorter than four characters, giving "" instead.
  return mesInicial.size() <= 2 ? month : month.substr(std::min<size_t>(4, month.size()), 2);
}

void justification_row(ReportObject& report, HeaderRows& rows, HeaderContext& c) {
  // "//" is what period_text() makes of an empty text. The pointers lead to the page's own
  // strings, so the change outlives this call: page_steps() later hands the "-1" to the movement
  // sections.
  for (std::string* p : {c.period_start, c.period_end}) {
    if (*p == "//") *p = "-1";
  }
  // Built after the loop above, since the date parameters copy the period texts as they are now.
  std::vector<Pair> parameters = {
      {"@UnidadeGestora", c.UnGestora},
      {"@Empenho", c.Empenho},
      {"@NomeFornecedor", "-1"},
      {"@Ano", c.AnoEmissao},
      {"@MesInicial", month_of(c.mesInicial, c.mesInicial)},
      {"@MesFinal", month_of(c.mesFinal, c.mesInicial)},
      {"@TipoEmpenho", c.tipo_empenho},
      {"@DataInicial", *c.period_start},
      {"@DataFinal", *c.period_end},
      {"@CdCatempenho", "-1"},
      {"@UsaDepartamento", "N"},
      {"@Fornecedor", std::to_string(c.creditor)},
      {"@NrCGCCPF", "-1"},
      {"@idsituacaoEmergencia", "-1"},
      {"@FlagJustificativa", "-1"},
  };
  // No connection is opened here; the statement uses the one the report holds at this point.
  db::RecordsetRef rs = run_procedure(report, "up_CP_Credores_Empenhos_Diarias_NBCASP", parameters);
  // A statement without a row gives an empty justification.
  std::string text = rs->eof() ? "" : TrataNulo(rs->field("ds_Justificativa"));
  rows.spacer();
  rows.markup("<tr align=\"center\">").empty().label("<td align=\"right\"><b>Justificativa:&nbsp;</b></td>")
      .markup("<td align=\"left\"><b>").text(text).markup("</b></td>").close();
}

}  // namespace

std::string dmy_date(const Variant& v) {
  if (v.is_null()) return "";
  int y, m, d, hh, mm, ss;
  // The time parts are required by the call and then dropped.
  to_date(v).parts(y, m, d, hh, mm, ss);
  // DD/MM/YYYY takes ten characters and the terminator; snprintf() would cut anything longer than
  // the buffer.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
  return buf;
}

// Rows are appended to `out` in call order, so the order of the steps below is the order on the
// page. The details row is only read; the context's period texts may change on a direct purchase.
std::string commitment_header(ReportObject& report, const db::Recordset& d, HeaderContext& c) {
  std::string out;
  HeaderRows rows(out);
  // The same year test picks the procedure in details_rows(). The two must stay in step, because
  // the rows written for each layout read fields of the matching details query.
  const bool nbcasp = number(c.AnoEmissao) > 2012;
  identification_rows(rows, d, c);
  nature_rows(report, rows, d, nbcasp);
  rows.open().empty().label("<td align=\"right\">Fonte de Recursos:&nbsp;</td>").value(field_text(d, "ds_FonteRecurso"))
      .close();
  // The closing spacer belongs to this branch, so the older layout goes on to the creditor row
  // without one.
  if (nbcasp) {
    rows.open().empty().label("<td align=\"right\">Detalhamento da Fonte:&nbsp;</td>")
        .value(coded(d, "cd_Aplicacao", "nm_Aplicacao")).close().spacer();
  }
  rows.open().empty().label("<td align=\"right\">Credor:&nbsp;</td>").wide(field_text(d, "nm_Fornecedor")).empty()
      .close();
  item formatter;
  // Copies, so that nothing the formatter does to its arguments reaches the context.
  int16_t cpf = c.layoutCPF, cnpj = c.layoutCNPJ, kind = 0;
  rows.open().empty().label("<td align=\"right\">CPF/CNPJ:&nbsp;</td>")
      .value(formatter.FormataCPFCNPJ(field_text(d, "nr_CGCCPF"), cpf, cnpj, kind));
  std::string ie = field_text(d, "nr_InscricaoEstadual");
  if (!trim(ie).empty()) {
    rows.label("<td align=\"right\">IE:&nbsp;</td>").value(ie);
  } else {
    // Two empty cells stand in for the label and value, keeping the row's width.
    rows.empty().empty();
  }
  rows.empty().close();
  const bool direct_purchase = c.items_screen->Titulo == "Tela_Compras_Diretas";
  // A direct purchase gets no procurement rows whatever the screen setting says, and ends with the
  // justification instead. page_steps() makes the same title comparison for its own flag.
  if (!direct_purchase && c.items_screen->Exibir) procurement_rows(rows, d, nbcasp);
  value_rows(report, rows, d, c);
  if (direct_purchase) justification_row(report, rows, c);
  rows.markup("</table>");
  return out;
}

std::string nature_description(ReportObject& report, const std::string& parDespesa, int16_t nrNivel) {
  try {
    // Inside the try block, so a failed connection also ends as "". On success the connection
    // stays open and later statements of the page run on it.
    report.conexao().AbreBanco(report.strConn, report.strData);
    // The query stays in the report's strSQL after the call, replacing what was there.
    report.strSQL =
        "SELECT TOP 1 CP_Dim_NaturezaDespesaOcorrencia.ds_NaturezaDespesa FROM CP_Dim_NaturezaDespesaOcorrencia"
        " INNER JOIN CP_Dim_NaturezaDespesa ON CP_Dim_NaturezaDespesa.id_NaturezaDespesa ="
        " CP_Dim_NaturezaDespesaOcorrencia.id_NaturezaDespesa"
        " INNER JOIN CP_Dim_NaturezaDespesaNivel ON CP_Dim_NaturezaDespesaNivel.id_NaturezaDespesaNivel ="
        " CP_Dim_NaturezaDespesa.id_NaturezaDespesaNivel"
        " WHERE CP_Dim_NaturezaDespesaNivel.nr_Nivel = ? AND CP_Dim_NaturezaDespesaNivel.id_NaturezaDespesaVigencia = 1"
        " AND CP_Dim_NaturezaDespesa.cd_NaturezaDespesa LIKE ?";
    // Values bind in the order of the question marks: level, then pattern. The wildcard is part of
    // the bound value, so "3.3" at level 2 searches for "3.3%"; an empty prefix would match any
    // code of the level.
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(
        report.strSQL, report.conexao(), {Variant(nrNivel), Variant(parDespesa + "%")});
    if (rs->eof()) return "";
    return TrataNulo(rs->field(size_t{0}));
  } catch (...) {
    return "";
  }
}

}  // namespace lumetra
