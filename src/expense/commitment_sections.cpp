// The movement, location and document sections of the commitment pages (see
// commitment_sections.h): the commitment page's profiles as tables, and one
// builder per section family.
#include "expense/commitment_sections.h"

#include <cmath>

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "platform/variant/text_functions.h"
#include "services/portal_parameters.h"
#include "services/query_runner.h"
#include "services/text_services.h"

namespace lumetra {

namespace {

// The body cell: the text, its alignment and the column's width style.
std::string body_cell(std::string text, const SectionColumn& c) {
  // A cell travels as one string whose parts are split by "||": the text, the alignment word, then
  // a style attribute. For the text X, alignment right and width 12% the result is
  // X||right||style="white-space: normal;width:12%". The text must arrive already escaped, since a
  // raw "||" in it would be read as a separator.
  text += "||";
  text += c.body_align;
  text += "||style=\"white-space: normal;";
  if (*c.width) {
    text += "width:";
    text += c.width;
  }
  text += '"';
  return text;
}

// Database values go through here before they are joined to alignment words, because an unescaped
// "|" could break the cell apart.
std::string escaped(const Variant& v) { return cell_text_escape(TrataNulo(v)); }

// Uses only the header half of each column; the body alignment and the width are applied later,
// cell by cell, by body_cell.
std::vector<std::string> header_cells(const std::vector<SectionColumn>& columns) {
  std::vector<std::string> out;
  for (const SectionColumn& c : columns) out.push_back(std::string(c.header) + "||" + c.header_align);
  return out;
}

// A money cell that shows "-" for zero; a Null amount shows "R$ 0,00".
std::string money_or_dash(const Variant& v) {
  // Null is tested first so that it never reaches to_currency. The zero test then compares the
  // scaled integer, which is exact where a floating-point comparison might not be.
  if (v.is_null()) return FormataMoeda(v, 2);
  return to_currency(v).scaled == 0 ? "-" : FormataMoeda(v, 2);
}

// The liquidation number of a withholding row: look-up 1 by its system
// sequence, look-up 2 for a reversed one; the row's own number without one.
std::string liquidation_number(ReportObject& report, const db::Recordset& w) {
  // Both look-ups share this statement and differ only in the number bound first. It stays in a
  // local and is not put in report.strSQL, so the section's own call is not overwritten here for
  // each row.
  const char* sql =
      "SELECT nr_SequenciaSistema FROM CP_Dim_LiquidacoesPagamentosEmpenhos WHERE nr_sequencia = ?"
      " AND cd_unidadegestora = ? AND nr_empenho = ? AND cd_Fornecedor = ?";
  Variant unit = w.field("cd_unidadegestora"), commitment = Variant(TrataNulo(w.field("nr_empenho"))),
          creditor = w.field("cd_Fornecedor");
  Variant number = w.field("nr_SequenciaSistema");
  db::RecordsetRef first = executeCommandWithIsolationLevelSNAPSHOT(sql, report.conexao(),
                                                                    {number, unit, commitment, creditor});
  // Without a match the row's own nr_SequenciaSistema stays in number and is shown as it is.
  if (!first->eof()) {
    number = first->field(size_t{0});
    Variant reversal = w.field("vl_EstornoRetencao");
    // Only a reversal amount above zero starts the second look-up, and it searches with the number
    // the first one found. If the row holds 50, the first look-up gives 40 and the second gives
    // 30, then 30 is shown; with no second match, 40 is shown.
    if (!reversal.is_null() && to_currency(reversal).scaled > 0) {
      db::RecordsetRef second = executeCommandWithIsolationLevelSNAPSHOT(sql, report.conexao(),
                                                                         {number, unit, commitment, creditor});
      if (!second->eof()) number = second->field(size_t{0});
    }
  }
  // A Null reference shows an empty cell.
  if (number.is_null()) return "";
  // The conversion to a 32-bit integer makes the cell show plain digits, whatever type the
  // database column has.
  return std::to_string(to_int32(number));
}

}  // namespace

const MovementProfile& liquidations_profile() {
  // The static local is built once and lives to the end of the program, so the returned reference
  // stays valid. The column order is a contract with movement_section, which fills cells by index:
  // date, number, history, liquidated, reversed. The closing flags are positional: unit_floor,
  // fresh_connection, null_amount_in_both.
  static const MovementProfile p{MovementProfile::Kind::Liquidations,
                                 "up_CP_EmpenhoLiquidacoes",
                                 "Liquidações",
                                 {{"Data da Liquidação", "center", "center", "10%"},
                                  {"Número de Liquidação", "Right", "Right", "12%"},
                                  {"Complemento Histórico", "Left", "left", "57%"},
                                  {"Valor Liquidado", "Right", "right", "12%"},
                                  {"Valor Estornado", "Right", "right", "15%"}},
                                 true,
                                 true,
                                 false};
  return p;
}

const MovementProfile& payments_profile() {
  // Six columns, one more than for liquidations: the liquidation number sits at index 2 and moves
  // the history to 3 and the amounts to 4 and 5. movement_section relies on these positions.
  static const MovementProfile p{MovementProfile::Kind::Payments,
                                 "up_CP_EmpenhoPagamentos",
                                 "Pagamentos",
                                 {{"Data do Pagamento", "center", "center", "10%"},
                                  {"Número do Pagamento", "right", "right", "12%"},
                                  {"Número de liquidação", "Right", "right", "12%"},
                                  {"Complemento Histórico", "Left", "left", "45%"},
                                  {"Valor Pago", "right", "right", "12%"},
                                  {"Valor Estornado", "right", "right", "15%"}},
                                 false,
                                 true,
                                 false};
  return p;
}

const MovementProfile& withholdings_profile() {
  // Has the same column positions as the payments profile, because both kinds share one branch of
  // movement_section; only the field names and the source of the liquidation number differ there.
  static const MovementProfile p{MovementProfile::Kind::Withholdings,
                                 "up_CP_EmpenhoRetencao",
                                 "Retenções",
                                 {{"Data da Retenção", "center", "center", "10%"},
                                  {"Número da Retenção", "Right", "right", "12%"},
                                  {"Número de liquidação", "Right", "right", "12%"},
                                  {"Complemento Histórico", "Left", "left", "45%"},
                                  {"Valor da Retenção", "right", "right", "12%"},
                                  {"Valor Estornado", "right", "right", "15%"}},
                                 false,
                                 true,
                                 false};
  return p;
}

void movement_section(ReportObject& report, const MovementProfile& profile, const MovementCall& call,
                      PageSection& section) {
  // The unit is read as a number (a text that is not one is error 13).
  double unit = to_double(Variant(call.UnGestora));
  // The unit is parsed even when the profile binds it as given, so a text that is not a number
  // fails before any connection is opened. With unit_floor, "12.7" is bound as "12"; without it,
  // the text goes through unchanged.
  std::string bound_unit = call.UnGestora;
  if (profile.unit_floor) bound_unit = std::to_string(static_cast<int64_t>(std::floor(unit)));
  db::RecordsetRef rs = section_rows(report, profile.fresh_connection, profile.procedure,
                                     {{"@Empenho", call.Empenho},
                                      {"@UnidadeGestora", bound_unit},
                                      {"@DataInicial", call.period_start},
                                      {"@DataFinal", call.period_end},
                                      {"@cdFornecedor", std::to_string(call.creditor)}});
  if (rs->eof()) return;
  section.begin(profile.title, header_cells(profile.columns));
  const auto& c = profile.columns;
  for (; !rs->eof(); rs->MoveNext()) {
    auto row = std::make_shared<item>();
    row->Dados.push_back(body_cell(escaped(rs->field("dt_Movimento")), c[0]));
    row->Dados.push_back(body_cell(escaped(rs->field("nr_Sequencia")), c[1]));
    // Liquidations carry one signed net amount that is split over two cells, while payments and
    // withholdings have separate fields for the amount and its reversal.
    if (profile.kind == MovementProfile::Kind::Liquidations) {
      row->Dados.push_back(body_cell(escaped(rs->field("ds_ComplHistorico")), c[2]));
      Variant v = rs->field("vl_LiquidadoMenosEstorno");
      std::string liquidated, reversed;
      // With the flag set, a Null amount is formatted into both cells. The liquidations profile
      // defined above leaves it off, so there a Null continues as a zero amount.
      if (v.is_null() && profile.null_amount_in_both) {
        liquidated = reversed = FormataMoeda(v, 2);
      } else {
        // The sign decides which cell gets the amount: 150 gives "R$ 150,00" and "-", while -20
        // gives "-" and "R$ 20,00", negated so that the reversal reads as positive. Zero falls on
        // the reversed side and gives "-" and "R$ 0,00".
        Currency amount = v.is_null() ? Currency{} : to_currency(v);
        liquidated = amount.scaled > 0 ? FormataMoeda(Variant(amount), 2) : "-";
        reversed = amount.scaled <= 0 ? FormataMoeda(Variant(Currency::from_scaled(-amount.scaled)), 2) : "-";
      }
      row->Dados.push_back(body_cell(liquidated, c[3]));
      row->Dados.push_back(body_cell(reversed, c[4]));
    } else {
      bool withholding = profile.kind == MovementProfile::Kind::Withholdings;
      // A payment row already holds its liquidation number, but a withholding row needs one or two
      // extra queries, so the cost of a withholdings section grows with its number of rows.
      row->Dados.push_back(body_cell(withholding ? liquidation_number(report, *rs)
                                                 : escaped(rs->field("nr_SequenciaSistema")),
                                     c[2]));
      row->Dados.push_back(body_cell(escaped(rs->field("ds_ComplHistorico")), c[3]));
      row->Dados.push_back(body_cell(money_or_dash(rs->field(withholding ? "vl_Retencao" : "vl_Pago")), c[4]));
      row->Dados.push_back(
          body_cell(money_or_dash(rs->field(withholding ? "vl_EstornoRetencao" : "vl_EstornoPago")), c[5]));
    }
    section.rows.push_back(std::move(row));
  }
}

const LocationProfile& location_profile() {
  static const LocationProfile p{"30%", "70%", true};
  return p;
}

void location_section(ReportObject& report, const LocationProfile& profile, const std::string& Empenho,
                      const std::string& UnGestora, const std::string& AnoEmissao, PageSection& section) {
  // The connection is opened before the three texts are converted, so a text that is not a number
  // fails with the connection already open; closing it is left to the caller.
  if (profile.fresh_connection) report.conexao().AbreBanco(report.strConn, report.strData);
  // Each condition compares a number.
  std::vector<Variant> values;
  // The order of this list must match the order of the question marks in the statement:
  // commitment, unit, year of issue.
  for (const std::string* v : {&Empenho, &UnGestora, &AnoEmissao}) values.emplace_back(to_double(Variant(*v)));
  report.strSQL =
      "SELECT * FROM CP_Dim_Empenhos_Localizacao_Gastos WHERE EMPENHO = ? AND UNIDADE_GESTORA = ? AND ANO_EMISSAO = ?";
  db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(report.strSQL, report.conexao(), values);
  if (rs->eof()) return;
  section.begin("Localização dos Gastos", {"Região||left", "Bairro||left"});
  // These two columns exist only to feed body_cell, which reads the body alignment and the width;
  // the header texts were already given to begin.
  const SectionColumn region{"", "", "left", profile.region_width};
  const SectionColumn place{"", "", "left", profile.neighbourhood_width};
  for (; !rs->eof(); rs->MoveNext()) {
    auto row = std::make_shared<item>();
    row->Dados = {body_cell(escaped(rs->field("REGIAO")), region), body_cell(escaped(rs->field("BAIRRO")), place)};
    section.rows.push_back(std::move(row));
  }
}

const DocumentsProfile& documents_profile() {
  // The order matters because documents_section picks alignments by index: 5 is the access key, 7
  // the amount and 8 the file link. The builder writes its cells without body_cell, so a width
  // entered here would have no effect.
  static const DocumentsProfile p{{{"Data Liquidação", "Center", "center", ""},
                                   {"Tipo do Documento", "center", "center", ""},
                                   {"Número do Documento", "center", "center", ""},
                                   {"Série/Modelo", "center", "center", ""},
                                   {"Descrição da Série", "center", "Center", ""},
                                   {"Chave de Acesso / Código de Verificação", "center", "Center", ""},
                                   {"Data de Emissão do Documento", "center", "Center", ""},
                                   {"Valor do Documento", "center", "right", ""},
                                   {"Arquivo", "Center", "center", ""}}};
  return p;
}

std::string document_month(const std::string& month, const std::string& first) {
  // The length of first decides for both months, so the two values take the same form. With first
  // "3" the month is returned untouched; with first "20230401" a month of "20230630" gives "06".
  if (first.size() <= 2) return month;
  return month.size() > 4 ? month.substr(4, 2) : "";
}

std::string web_folder(const std::string& path) {
  // For "C:\sites\portal\" the last separator is at 15 and the one before it at 8, so the six
  // characters from 9 on, "portal", are returned. Without the closing separator the same path
  // gives "sites", so the path is expected to end in one.
  if (path.empty()) return "";
  size_t last = path.find_last_of("\\/");
  if (last == std::string::npos) throw Error(kErrSubscript);
  // A separator at position 0 has nothing before it, and last - 1 would wrap round to the largest
  // size_t, so this case is set apart.
  size_t before = last == 0 ? std::string::npos : path.find_last_of("\\/", last - 1);
  return path.substr(before == std::string::npos ? 0 : before + 1, last - (before == std::string::npos ? 0 : before + 1));
}

void documents_section(ReportObject& report, const DocumentsProfile& profile, const DocumentsCall& call,
                       PageSection& section) {
  // The statement binds numbers (a text that is not one is error 13); an
  // empty month (a period value without one) binds Null.
  for (const std::string* v : {&call.UnGestora, &call.AnoEmissao, &call.mes_inicial, &call.mes_final,
                               &call.tipo_empenho}) {
    // Only the two months may be empty. An empty unit, year or commitment type still goes on to
    // the conversion below.
    if (v->empty() && v != &call.UnGestora && v != &call.AnoEmissao && v != &call.tipo_empenho) continue;
    // The converted number is dropped: the call is made only for its error, and the texts
    // themselves are bound below. Empenho is not among the values checked.
    to_double(Variant(*v));
  }
  auto month = [](const std::string& m) { return m.empty() ? Variant::null() : Variant(m); };
  db::RecordsetRef rs = run_procedure(report, "up_CP_Documentos_Comprobatorios_Empenho_Itens",
                                      std::vector<Parameter>{{"@UnGestora", Variant(call.UnGestora)},
                                                             {"@Empenho", Variant(call.Empenho)},
                                                             {"@AnoEmissao", Variant(call.AnoEmissao)},
                                                             {"@MesIni", month(call.mes_inicial)},
                                                             {"@MesFinal", month(call.mes_final)},
                                                             {"@TipoEmpenho", Variant(call.tipo_empenho)}});
  // Worked out before the test for rows, so an application path without any separator fails the
  // page even when the commitment has no documents.
  const std::string folder = web_folder(report.caminhoAplicacao);
  if (rs->eof()) return;
  std::vector<std::string> headers;
  for (const SectionColumn& c : profile.columns) headers.push_back(std::string(c.header) + "||" + c.header_align);
  section.begin(call.title, headers);
  const auto& c = profile.columns;
  // Adds no style part, unlike body_cell; the one cell that needs a style appends it itself. As
  // there, the text must already be escaped or be the component's own markup.
  auto cell = [](std::string text, const char* align) { return text + "||" + align; };
  // Summed as Currency rather than double, so adding many amounts brings in no binary rounding
  // error.
  Currency total;
  for (; !rs->eof(); rs->MoveNext()) {
    auto row = std::make_shared<item>();
    // A text that is empty or only spaces becomes a centred "-", whatever the column's alignment;
    // any other text keeps its outer spaces. Upper-casing comes before escaping so that it cannot
    // alter the entities the escaping writes.
    auto text_or_dash = [&](const char* field, size_t column, bool upper) {
      std::string t = TrataNulo(rs->field(field));
      if (trim(t).empty()) return cell("-", "center");
      return cell(cell_text_escape(upper ? ucase(t) : t), c[column].body_align);
    };
    row->Dados.push_back(cell(escaped(rs->field("dt_liquidacao")), c[0].body_align) +
                         "||style=\"white-space: normal;\"");
    row->Dados.push_back(text_or_dash("desc_tipo_documento", 1, false));
    row->Dados.push_back(text_or_dash("num_documento", 2, true));
    row->Dados.push_back(text_or_dash("serie_modelo_nota_fiscal", 3, false));
    row->Dados.push_back(text_or_dash("desc_serie", 4, false));
    // The trimmed key is used for the tests and for the NF-e link, while the notice link further
    // down shows the field as stored.
    std::string key = trim(TrataNulo(rs->field("chave_acesso")));
    if (key.empty()) {
      row->Dados.push_back(cell("-", "center"));
    } else if (VerificaSeEhNfe(key)) {
      row->Dados.push_back(cell(MontaLinkNFe(key), c[5].body_align));
    } else {
      // The names go into the script string; the key is the link's text.
      std::string names = "A nota fiscal pesquisada é de serviços e deve ser consultada no site do " +
                          ConsultaEstadoCP(report.funcoes(), report.strConn, report.strData) + " ou da prefeitura de " +
                          ConsultaPrefeituraCP(report.funcoes(), report.strConn, report.strData) +
                          " ou do município emissor da Nota Fiscal.";
      std::string notice = js_string_in_link(names);
      std::string link = "<a href=\"javascript:jAlert('";
      // The notice is part of a cell string, so a "|" in one of the looked-up names could split
      // the cell. The entity avoids that, and the browser turns it back into "|" when it reads the
      // attribute.
      for (char ch : notice) {
        if (ch == '|') {
          link += "&#124;";
        } else {
          link += ch;
        }
      }
      link += "', 'Atenção');\">";
      append_cell_text(link, TrataNulo(rs->field("chave_acesso")));
      link += "</a>";
      row->Dados.push_back(std::move(link));
    }
    row->Dados.push_back(text_or_dash("dt_emissao_documento", 6, false));
    Variant value = rs->field("valor_documento");
    // A Null value counts 0.
    if (!value.is_null()) total += to_currency(value);
    // The test is on the formatted text, so a Null and an amount that rounds to zero at two places
    // both show "-". Such an amount has still been added to the total above.
    std::string money = FormataMoeda(value, 2);
    row->Dados.push_back(money == "R$ 0,00" || money == "R$ -0,00" ? cell("-", "center")
                                                                   : cell(money, c[7].body_align));
    std::string file = TrataNulo(rs->field("ARQUIVO_COMPROBATORIO"));
    if (file.empty()) {
      row->Dados.push_back(cell("-", "center"));
    } else {
      // Only the last piece of the stored path goes into the link, so "D:\docs\nota.pdf" becomes
      // "nota.pdf"; a value without a separator is used whole. The download folder comes from the
      // fixed path below, not from the database.
      size_t last = file.find_last_of("\\/");
      std::string name = last == std::string::npos ? file : file.substr(last + 1);
      row->Dados.push_back(cell("<a href=\"/" + url_value(folder) + "/upload/Financeira/DocumentoLiquidacao/" +
                                    url_value(name) +
                                    "\" download><img  border='0' src='Imagens/download.png' width='18px' "
                                    "height='18px'></a>",
                                c[8].body_align));
    }
    section.rows.push_back(std::move(row));
  }
  // The closing row must have nine cells to match the header: the label, six blanks, the total at
  // index 7 under the document amounts, and one blank under the file column. It is added only when
  // at least one document was found.
  auto closing = std::make_shared<item>();
  closing->Dados.push_back("<b>Valor Total</b>||center");
  for (int i = 0; i < 6; ++i) closing->Dados.push_back("||center");
  closing->Dados.push_back("<b>" + FormataMoeda(Variant(total), 2) + "</b>||right");
  closing->Dados.push_back("||center");
  section.rows.push_back(std::move(closing));
}

}  // namespace lumetra
