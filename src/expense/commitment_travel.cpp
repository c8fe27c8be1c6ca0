// Travel and beneficiaries of the commitment page, and the travel-detail
// rows (see commitment_travel.h).
#include "expense/commitment_travel.h"

#include <cmath>

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "platform/variant/text_functions.h"
#include "services/query_runner.h"

namespace lumetra {

// The aliases must equal the field names of the procedure's result, because travel_section reads
// both sources with the same loop. Laws and acts are joined as year and number, so 2010 and 55
// give "2010-55", and date style 103 gives dd/mm/yyyy.
const char* const kTravelDocumentsSql =
    "SELECT DISTINCT d.ds_Objetivo AS ObjetivoViagem,"
    " CONVERT(varchar(10), d.dt_AnoLei) + '-' + CONVERT(varchar(20), d.nr_lei) AS LegislacaoAssociada,"
    " CONVERT(varchar(10), d.dt_AnoAto) + '-' + CONVERT(varchar(20), d.nr_Ato) AS AtoLegal, '' AS ds_Tipo,"
    " d.ds_Destino AS Destino, CONVERT(varchar(10), d.dt_Inicio, 103) AS DataInicialViagem,"
    " CONVERT(varchar(10), d.dt_Fim, 103) AS DataFinalViagem, '' AS MeioTransporte,"
    " d.nr_Diarias AS QuantidadeDiasDiarias, dbo.fn_ConverteMoedaReal(d.vl_Diaria) AS ValorDiaria,"
    " dbo.fn_ConverteMoedaReal(d.nr_Diarias * d.vl_Diaria) AS ValorTotal"
    " FROM CP_Dim_Empenho e INNER JOIN CP_Dim_PR_DocumentosDiarias d"
    " ON d.nr_Empenho = e.nr_Empenho AND d.dt_AnoEmissao = e.dt_AnoEmissao WHERE e.nr_Empenho = ?";

namespace {

double number(const std::string& text) { return to_double(Variant(text)); }

bool blank(const Variant& v) { return trim(TrataNulo(v)).empty(); }

// Zero: rounded to two places it is 0, or it is Null or not a number.
bool zero_amount(const Variant& v) {
  // Null and non-numeric values are sorted out before to_double, which raises an error for a text
  // that is not a number.
  if (v.is_null() || !is_numeric(v)) return true;
  // An amount of 0.004 becomes 0.4 and rounds to 0, so it counts as zero; 0.006 becomes 0.6,
  // rounds to 1 and does not.
  return std::round(to_double(v) * 100) == 0;
}

const char* const kDash = "-||center";

// The kind of travel from the commitment's expense element: 13 tickets,
// 14 daily allowances, any other (no details row, no number) advances.
int16_t derived_kind(ReportObject& report, const TravelCall& c) {
  // The year must split here exactly as in details_rows, because the two procedures return the
  // expense element in different fields: cd_CategoriaNivel4 up to 2012, cd_NaturezaDespesa from
  // 2013.
  const bool nbcasp = number(c.AnoEmissao) > 2012;
  CommitmentCall details;
  details.mesInicial = c.mesInicial;
  details.mesFinal = c.mesFinal;
  details.DataInicial = c.DataInicial;
  details.DataFinal = c.DataFinal;
  details.UnGestora = c.UnGestora;
  details.Empenho = c.Empenho;
  details.AnoEmissao = c.AnoEmissao;
  db::RecordsetRef rs = details_rows(report, details, c.pTelaDetalhes == "Tela_MovimentacaoDiariaDetalhesEmpenho");
  if (rs->eof()) return 3;
  Variant element;
  if (!nbcasp) {
    element = rs->field("cd_CategoriaNivel4");
  } else {
    std::string code = TrataNulo(rs->field("cd_NaturezaDespesa")).substr(0, 9);
    element = Variant(code.size() >= 2 ? code.substr(code.size() - 2) : code);
  }
  if (element.is_null() || !is_numeric(element)) return 3;
  double e = to_double(element);
  return e == 13 ? 2 : e == 14 ? 1 : 3;
}

const char* kind_text(int16_t kind) {
  // A kind given by the caller is not checked, so a value outside 1 to 3 gets no wording and the
  // title ends after "Informações ".
  switch (kind) {
    case 1: return "da(s) Diária(s)";
    case 2: return "da(s) Passagem(ns)";
    case 3: return "do(s) Adiantamento(s) de Viagem";
  }
  return "";
}

}  // namespace

// From 2016 on the sections run for every state, before that only for PR: 2015 with "PR" runs,
// 2015 with another state does not. Both section builders test this before any query.
bool travel_sections_run(const TravelCall& c) { return number(c.AnoEmissao) >= 2016 || c.state == "PR"; }

void travel_section(ReportObject& report, const TravelCall& c, PageSection& section) {
  if (!travel_sections_run(c)) return;
  db::RecordsetRef rs;
  if (number(c.AnoEmissao) < 2016 && c.state == "PR") {
    // section_rows opens the fresh connection on the other path; this branch runs its statement
    // directly and so has to open one itself.
    report.conexao().AbreBanco(report.strConn, report.strData);
    report.strSQL = kTravelDocumentsSql;
    rs = executeCommandWithIsolationLevelSNAPSHOT(report.strSQL, report.conexao(), {Variant(c.Empenho)});
  } else {
    rs = section_rows(report, true, "up_CP_Despesa_Detalhes_Empenho_Geral",
                      {{"@nrEmpenho", c.Empenho}, {"@unidadeGestora", c.UnGestora}});
  }
  if (rs->eof()) return;
  // Zero means the caller gave no kind. Deriving it costs another query, so it waits until a
  // travel row is known to exist, and the result affects only the title.
  int16_t kind = c.TipoDespesa == 0 ? derived_kind(report, c) : c.TipoDespesa;
  section.begin(std::string("Informações ") + kind_text(kind),
                {"Lei Autorizativa||Center", "Ato Concessão||Center", "Data inicial da viagem||Center",
                 "Data final da viagem||center", "Destino da Viagem||Center", "Meio de Transporte||center",
                 "Objetivo/Motivo da Viagem||center", "Quantidade||Center", "Valor Unitário||Center",
                 "Valor Total||Center"});
  for (; !rs->eof(); rs->MoveNext()) {
    auto row = std::make_shared<item>();
    // The rest argument brings the alignment and style of a filled cell; a blank field drops it
    // and takes the centred dash instead.
    auto text = [&](const char* field, const char* rest) {
      Variant v = rs->field(field);
      return blank(v) ? std::string(kDash) : cell_text_escape(TrataNulo(v)) + rest;
    };
    row->Dados.push_back(text("LegislacaoAssociada", "||center||style=\"white-space: normal;\""));
    Variant act = rs->field("AtoLegal");
    // Only AtoLegal decides between dash and text; ds_Tipo is put in front of it but cannot fill
    // the cell alone.
    row->Dados.push_back(blank(act) ? std::string(kDash)
                                    : cell_text_escape(TrataNulo(rs->field("ds_Tipo")) + " " + TrataNulo(act)) +
                                          "||Center");
    row->Dados.push_back(text("DataInicialViagem", "||Center"));
    row->Dados.push_back(text("DataFinalViagem", "||center"));
    row->Dados.push_back(text("Destino", "||Center"));
    row->Dados.push_back(text("MeioTransporte", "||Center"));
    row->Dados.push_back(text("ObjetivoViagem", "||Center||style=\"white-space: normal; text-align: justify;\""));
    Variant q = rs->field("QuantidadeDiasDiarias");
    // The quantity is shown with four places but tested for zero at two, so 0.0040 appears as a
    // dash.
    row->Dados.push_back(zero_amount(q) ? std::string(kDash) : FormataNumero(q, 4) + "||center");
    for (const char* f : {"ValorDiaria", "ValorTotal"}) {
      Variant v = rs->field(f);
      row->Dados.push_back(zero_amount(v) ? std::string(kDash) : FormataMoeda(v, 2) + "||right");
    }
    section.rows.push_back(std::move(row));
  }
  // A blank last row with one cell for each of the ten headers; it carries no sums.
  auto closing = std::make_shared<item>();
  closing->Dados.assign(10, "||center");
  section.rows.push_back(std::move(closing));
}

void beneficiaries_section(ReportObject& report, const TravelCall& c, const std::string& title,
                           PageSection& section) {
  if (!travel_sections_run(c)) return;
  db::RecordsetRef rs = section_rows(report, true, "up_CP_Despesa_Detalhes_Empenho_Geral",
                                     {{"@nrEmpenho", c.Empenho}, {"@unidadeGestora", c.UnGestora}});
  if (rs->eof()) return;
  section.begin(title, {"Matrícula||Left", "Nome||Left", "Cargo||Left"});
  const std::string style = "||style=\"white-space: normal;width:30%\"";
  auto value = [&](const std::string& v) { return cell_text_escape(v) + "||left" + style; };
  const std::string dash = "-||center" + style;
  auto row_of = [&](std::string a, std::string b, std::string d) {
    auto row = std::make_shared<item>();
    row->Dados = {std::move(a), std::move(b), std::move(d)};
    section.rows.push_back(std::move(row));
  };
  for (; !rs->eof(); rs->MoveNext()) {
    Variant list = rs->field("ListaBeneficiarios");
    if (!list.is_null()) {
      std::string text = TrataNulo(list);
      // An empty list adds no row at all, unlike a Null list, which gets a row further down. The
      // section is already marked built, so it can end up with a header and no rows.
      if (text.empty()) continue;
      // Entries are parted by "/" and their fields by "*", in the order name, post, registration.
      // "A*B*9/C" gives the rows 9, A, B and -, C, -. An entry without a name is skipped, and a
      // registration counts only with exactly three fields. The pieces are views into text, which
      // must outlive the loop.
      for (std::string_view entry : split(text, "/")) {
        std::vector<std::string_view> f = split(entry, "*");
        if (f.empty() || trim(f[0]).empty()) continue;
        bool registration = f.size() == 3 && !trim(f[2]).empty();
        bool post = f.size() >= 2 && !trim(f[1]).empty();
        row_of(registration ? value(std::string(f[2])) : dash, value(std::string(f[0])),
               post ? value(std::string(f[1])) : dash);
      }
      continue;
    }
    // Reached only for a Null list. After the gate at the top, what passes this test is a
    // commitment of PR from before 2016, and only that one looks up a creditor instead.
    if (number(c.AnoEmissao) >= 2016 || c.state != "PR") {
      row_of(dash, dash, dash);
      continue;
    }
    // TOP 1 with the descending order picks the alphabetically last creditor name when several
    // match. The commitment is bound as a number, so a text that is not one raises an error here.
    report.strSQL =
        "SELECT TOP 1 CP_Dim_Fornecedor.nm_Fornecedor FROM CP_Dim_Fornecedor INNER JOIN cp_Fato_EmpenhoDespesa"
        " ON cp_Fato_EmpenhoDespesa.id_Fornecedor = CP_Dim_Fornecedor.id_Fornecedor INNER JOIN CP_Dim_Empenho"
        " ON CP_Dim_Empenho.id_Empenho = cp_Fato_EmpenhoDespesa.id_Empenho WHERE CP_Dim_Empenho.nr_Empenho = ?"
        " ORDER BY CP_Dim_Fornecedor.nm_Fornecedor DESC";
    db::RecordsetRef creditor = executeCommandWithIsolationLevelSNAPSHOT(report.strSQL, report.conexao(),
                                                                         {Variant(number(c.Empenho))});
    row_of(dash, creditor->eof() ? dash : value(TrataNulo(creditor->field("nm_fornecedor"))), dash);
  }
}

std::string travel_detail_rows(ReportObject& report, double nrEmpenho) {
  report.conexao().AbreBanco(report.strConn, report.strData);
  report.strSQL = "exec up_CP_Despesa_Detalhes_Empenho_Geral @nrEmpenho = ?";
  db::RecordsetRef rs =
      executeCommandWithIsolationLevelSNAPSHOT(report.strSQL, report.conexao(), {Variant(nrEmpenho)});
  // Only the first row of the result is used; the code never moves on to a second.
  if (rs->eof()) return "";
  std::string out;
  // This is finished HTML and not a cell string, so values get HTML escaping rather than the cell
  // escaping used above. The label is written unescaped and must stay a fixed text.
  auto row = [&](const char* label, const std::string& v) {
    out += "<tr><td></td><td align=\"right\">";
    out += label;
    out += ":&nbsp;</td><td>";
    append_html_escaped(out, v);
    out += "</td><td>&nbsp;</td><td>&nbsp;</td><td></td></tr>";
  };
  Variant quantity = rs->field("QuantidadeDiasDiarias");
  Variant value = rs->field("ValorDiaria");
  row("Objetivo da Viagem", TrataNulo(rs->field("ObjetivoViagem")));
  row("Lei Autorizativa", TrataNulo(rs->field("LegislacaoAssociada")));
  row("Ato Concessão", TrataNulo(rs->field("AtoLegal")));
  row("Destino", TrataNulo(rs->field("Destino")));
  row("Data inicial da viagem", TrataNulo(rs->field("DataInicialViagem")));
  row("Data final da viagem", TrataNulo(rs->field("DataFinalViagem")));
  // The quantity as the server's locale writes a plain number.
  std::string q = TrataNulo(quantity);
  // A true number has its separator replaced by the server's, so 2.5 reads "2,5" where that is a
  // comma; a quantity that arrives as text is left alone.
  if (is_numeric(quantity) && !quantity.is_string()) {
    for (char& ch : q) {
      if (ch == '.' || ch == ',') ch = server_number_style().decimal;
    }
  }
  row("Quantidade de diárias", q);
  // A zero, Null or non-numeric quantity gives a daily value of 0.
  Currency total = value.is_null() || !is_numeric(value) ? Currency{} : to_currency(Variant(std::round(to_double(value) * 100) / 100));
  double days = quantity.is_null() || !is_numeric(quantity) ? 0 : to_double(quantity);
  // The field ValorDiaria is treated as the total here and divided by the quantity: 300 over 4
  // days shows 75 as the daily value and 300 as the total. The test for zero days prevents a
  // division by zero.
  Variant daily = days == 0 ? Variant(Currency{}) : Variant(static_cast<double>(total.scaled) / Currency::kScale / days);
  row("Valor da diária", FormataMoeda(daily, 2));
  row("Valor total", FormataMoeda(value, 2));
  return out;
}

}  // namespace lumetra
