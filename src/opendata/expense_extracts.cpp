// The four open-data extracts of the action view (Lumetra.CPDespesaAcao,
// positions 13 to 16): remains to pay, extra-budgetary documents,
// commitments (or voluntary transfers granted) and budget planning. Each
// reads one GeraXML_ view over a range of its Uuid column, with the filters
// the visitor set; every value is bound, and only the nature groups, fixed
// numbers, are part of the statement.
#include "expense/cp_despesa_acao.h"
#include "opendata/extract.h"
#include "platform/hosting/bind.h"
#include "services/text_services.h"

namespace lumetra {

namespace {

const ExtractSpec kRestosPagar{{{.rule = RowRule::Record, .record = "Principal"}}, "RestosPagar"};
const ExtractSpec kDocumentosExtras{{{.rule = RowRule::Record, .record = "Principal"}}, "DocumentosExtras"};
const ExtractSpec kEmpenhos{{{.rule = RowRule::Record, .record = "Principal"}}, "Empenhos"};
const ExtractSpec kPlanejamento{{{.rule = RowRule::Record, .record = "Principal"}}, "Planejamento"};

// A view's statement: its fragments over the Uuid range, then the filters in
// the order added.
class ViewQuery {
 public:
  ViewQuery(const std::string& view, const std::string& dtInicial, const std::string& dtFinal)
      : sql_("SELECT DS_XML FROM " + view + " WHERE Uuid BETWEEN ? AND ?"), values_{dtInicial, dtFinal} {}
  void where(const char* condition, const std::string& value) {
    sql_ += " AND ";
    sql_ += condition;
    values_.emplace_back(value);
  }
  void where(const char* fixed_condition) {
    sql_ += " AND ";
    sql_ += fixed_condition;
  }
  ExtractStatement statement() const { return {sql_, values_}; }

 private:
  std::string sql_;
  std::vector<Variant> values_;
};

// The nature group a TipoDespesa selects: 5 or more the transfer natures, 1
// nature 14, anything else nature 33. Not a number: error 13.
double nature_group(const std::string& TipoDespesa) { return to_double(Variant(TipoDespesa)); }

const char* nature_condition(double group) {
  if (group >= 5) return "CD_NATUREZADespesa IN (41, 42, 43, 45)";
  if (group == 1) return "CD_NATUREZADespesa = 14";
  return "CD_NATUREZADespesa = 33";
}

void unit_and_year(ViewQuery& q, const std::string& exercicio, const std::string& UnidadeGestora) {
  if (UnidadeGestora != "-1") q.where("CodigoUnidadeGestora = ?", UnidadeGestora);
  if (exercicio != "SELECIONE") q.where("Exercicio = ?", exercicio);
}

// The commitments and planning views of a year: from 2013 the view itself,
// before it the one suffixed "_Atual". Without a year there is no view.
std::string view_of_year(const char* view, const std::string& exercicio) {
  if (exercicio == "SELECIONE") throw Error(kErrInvalidCall, "Exercício não informado.");
  return to_int32(Variant(exercicio)) >= 2013 ? std::string(view) : std::string(view) + "_Atual";
}

// Runs a prepared extract on the view object, keeping its statement in strSQL.
std::string run(CPDespesaAcao& self, const ExtractSpec& spec, const ExtractStatement& st, const char* base,
                const std::string& stCaminhoArquivo) {
  self.strSQL = st.sql;
  ExtractCall call{{st}, std::string(base) + ".xml", std::string(base) + ".zip", extract_folder(stCaminhoArquivo)};
  return run_extract(self.conexao(), self.strConn, self.strData, spec, call);
}

std::string RetornaDadosExportacaoBDRestosAPagar(CPDespesaAcao& self, std::string exercicio, std::string dtInicial,
                                                 std::string dtFinal, std::string UnidadeGestora,
                                                 std::string nmFornecedor, std::string CPFCNPJFornecedor,
                                                 std::string TipoDespesa, std::string stCaminhoArquivo) {
  try {
    ViewQuery q("GeraXML_Despesas_Restos_A_Pagar", dtInicial, dtFinal);
    unit_and_year(q, exercicio, UnidadeGestora);
    if (!nmFornecedor.empty()) q.where("Credor = ?", nmFornecedor);
    if (!CPFCNPJFornecedor.empty()) q.where("CPFCNPJ = ?", CPFCNPJFornecedor);
    if (!TipoDespesa.empty()) q.where(nature_condition(nature_group(TipoDespesa)));
    return run(self, kRestosPagar, q.statement(), "RestosPagar", stCaminhoArquivo);
  } catch (...) {
    return extract_error_text();
  }
}

std::string RetornaDadosExportacaoBDDocumentosExtras(CPDespesaAcao& self, std::string exercicio,
                                                     std::string dtInicial, std::string dtFinal,
                                                     std::string UnidadeGestora, std::string stCaminhoArquivo) {
  try {
    ViewQuery q("GeraXML_Despesas_Extra_Orcamentario", dtInicial, dtFinal);
    unit_and_year(q, exercicio, UnidadeGestora);
    return run(self, kDocumentosExtras, q.statement(), "DocumentosExtras", stCaminhoArquivo);
  } catch (...) {
    return extract_error_text();
  }
}

std::string RetornaDadosExportacaoBDEmpenhos(CPDespesaAcao& self, std::string exercicio, std::string dtInicial,
                                             std::string dtFinal, std::string UnidadeGestora,
                                             std::string nmFornecedor, std::string CPFCNPJFornecedor,
                                             std::string TipoDespesa, std::string stCaminhoArquivo) {
  try {
    // A database handed over as "|name" names the warehouse to read; the
    // object keeps the bare name.
    cut_database(self.strData, DatabaseCut::After20);
    ViewQuery q(view_of_year("GeraXML_Despesas_Empenhos", exercicio), dtInicial, dtFinal);
    unit_and_year(q, exercicio, UnidadeGestora);
    if (!nmFornecedor.empty()) q.where("Credor = ?", nmFornecedor);
    if (!CPFCNPJFornecedor.empty()) q.where("CPFCNPJ = ?", RemoverCaracter(CPFCNPJFornecedor));
    const char* base = "empenhos";
    if (!TipoDespesa.empty()) {
      double group = nature_group(TipoDespesa);
      q.where(nature_condition(group));
      if (group >= 5) base = "TransferenciaVoluntariaCedida";
    }
    return run(self, kEmpenhos, q.statement(), base, stCaminhoArquivo);
  } catch (...) {
    return extract_error_text();
  }
}

std::string RetornaDadosExportacaoBDPlanejamentoExecucao(CPDespesaAcao& self, std::string exercicio,
                                                         std::string dtInicial, std::string dtFinal,
                                                         std::string UnidadeGestora, std::string stCaminhoArquivo) {
  try {
    ViewQuery q(view_of_year("GeraXML_Planejamento_Execucao", exercicio), dtInicial, dtFinal);
    unit_and_year(q, exercicio, UnidadeGestora);
    return run(self, kPlanejamento, q.statement(), "Planejamento", stCaminhoArquivo);
  } catch (...) {
    return extract_error_text();
  }
}

}  // namespace

LUMETRA_REGISTER(CPDespesaAcao, 16) {
  using hosting::arg;
  using hosting::opt;
  hosting::ClassBuilder<CPDespesaAcao> b(info);
  b.method("RetornaDadosExportacaoBDRestosAPagar", &RetornaDadosExportacaoBDRestosAPagar,
           {arg("exercicio"), arg("dtInicial"), arg("dtFinal"), arg("UnidadeGestora"), arg("nmFornecedor"),
            arg("CPFCNPJFornecedor"), arg("TipoDespesa"), opt("stCaminhoArquivo", Variant(std::string()))})
      .at(13);
  b.method("RetornaDadosExportacaoBDDocumentosExtras", &RetornaDadosExportacaoBDDocumentosExtras,
           {arg("exercicio"), arg("dtInicial"), arg("dtFinal"), arg("UnidadeGestora"),
            opt("stCaminhoArquivo", Variant(std::string()))})
      .at(14);
  b.method("RetornaDadosExportacaoBDEmpenhos", &RetornaDadosExportacaoBDEmpenhos,
           {arg("exercicio"), arg("dtInicial"), arg("dtFinal"), arg("UnidadeGestora"), arg("nmFornecedor"),
            arg("CPFCNPJFornecedor"), arg("TipoDespesa"), opt("stCaminhoArquivo", Variant(std::string()))})
      .at(15);
  b.method("RetornaDadosExportacaoBDPlanejamentoExecucao", &RetornaDadosExportacaoBDPlanejamentoExecucao,
           {arg("exercicio"), arg("dtInicial"), arg("dtFinal"), arg("UnidadeGestora"),
            opt("stCaminhoArquivo", Variant(std::string()))})
      .at(16);
}

}  // namespace lumetra
