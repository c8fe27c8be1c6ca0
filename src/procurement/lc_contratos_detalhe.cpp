// The contract detail page and its sections (see lc_contratos.h): each
// section is its statement and its description on the section frame; the
// page asks the shown ones in a fixed order and joins their texts in one
// cell.
#include <memory>
#include <vector>

#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "platform/variant/error.h"
#include "procurement/contract_section.h"
#include "procurement/contract_sections.h"
#include "procurement/lc_contratos.h"
#include "services/query_runner.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

const char* const kItens = "Contrato Itens";
const char* const kObjeto = "Contrato Objeto";
const char* const kAnexos = "Contrato Anexos";

// Nothing is trimmed from a value that has text: " 5 " comes back with its spaces. The default
// replaces an empty or all-space string, so "   " with "-1" gives "-1"; a tab counts as text.
std::string trimmed_or(const std::string& s, const char* blank) {
  return s.find_first_not_of(' ') == std::string::npos ? std::string(blank) : s;
}

// The process procedure the items and the object share, with its defaults.
db::RecordsetRef run_process(LCContratos& c, const std::string& DataInicial, const std::string& DataFinal,
                             const std::string& TipoCompra, const std::string& ValorContratoInicial,
                             const std::string& ValorContratoFinal, const std::string& Fornecedor,
                             const std::string& Contrato, const std::string& AnoContrato,
                             const std::string& NrProcesso) {
  // Blank dates become "-1" and a blank purchase type or value bound becomes "0"; supplier,
  // contract, year and process go through as received, blank or not. The items and the object each
  // make their own call, so a page that shows both runs the procedure twice.
  return run_procedure(c, "up_LC_Contratos_ProcessoLicitatorio",
                       std::vector<Pair>{{"@DataInicial", trimmed_or(DataInicial, "-1")},
                                         {"@DataFinal", trimmed_or(DataFinal, "-1")},
                                         {"@TipoCompra", trimmed_or(TipoCompra, "0")},
                                         {"@ValorInicial", trimmed_or(ValorContratoInicial, "0")},
                                         {"@ValorFinal", trimmed_or(ValorContratoFinal, "0")},
                                         {"@Fornecedor", Fornecedor},
                                         {"@NrContrato", Contrato},
                                         {"@AnoContrato", AnoContrato},
                                         {"@NrProcesso", NrProcesso}});
}

// The statement is stored in the object's strSQL before it runs, replacing whatever was there.
// Values bind to the question marks by position, so their count and order must follow the SQL
// text.
db::RecordsetRef run_query(LCContratos& c, const char* sql, const std::vector<Variant>& values) {
  c.strSQL = sql;
  return executeCommandWithIsolationLevelSNAPSHOT(c.strSQL, c.conexao(), values);
}

// Takes four values in this order: contract year, instrument kind, contract number, supplier code.
// DISTINCT folds joined rows that agree on kind, note and delivery date; the inner joins drop fact
// rows without a matching supplier or instrument.
const char* const kOrderQuery =
    "SELECT DISTINCT LC_Dim_InstrumentoContratual.tp_InstrumentoContratual, LC_Dim_InstrumentoContratual.ds_Observacao, "
    "LC_Dim_InstrumentoContratual.dt_Entrega FROM LC_Fato_ContratoProcessos "
    "INNER JOIN LC_Dim_Fornecedor ON LC_Dim_Fornecedor.id_Fornecedor = LC_Fato_ContratoProcessos.id_Fornecedor "
    "INNER JOIN LC_Dim_InstrumentoContratual ON LC_Dim_InstrumentoContratual.id_InstrumentoContratual = "
    "LC_Fato_ContratoProcessos.id_InstrumentoContratual "
    "WHERE LC_Dim_InstrumentoContratual.nr_AnoInstrumentoContratual = ? "
    "AND LC_Dim_InstrumentoContratual.tp_InstrumentoContratual = ? "
    "AND LC_Dim_InstrumentoContratual.nr_InstrumentoContratual = ? AND LC_Dim_Fornecedor.cd_Fornecedor = ?";
// Takes the number first and the year second, whereas kOrderQuery opens with the year.
const char* const kWorksQuery = "SELECT * FROM LC_Dim_Contrato WHERE nrContrato = ? AND anoContrato = ?";

}  // namespace

// The statement goes to render_section as a callable, so the frame chooses when to run it. UF
// shapes the columns and is not sent to the procedure; the unnamed parameter, where the page
// passes the process year, is ignored.
std::string LCContratos::MontaContratoProcessoLicitatorio(S Titulo, S DataInicial, S DataFinal, S TipoCompra,
                                                          S ValorContratoInicial, S ValorContratoFinal, S Fornecedor,
                                                          S Contrato, S AnoContrato, S NrProcesso, S, S UF) {
  ContractSectionSpec spec(kItens, Titulo, process_item_columns(UF));
  spec.folder = WebFolder::Cleaned;
  spec.folder_path = caminhoAplicacao;
  spec.origin = 1;
  return render_section(*this, spec, [&] {
    return run_process(*this, DataInicial, DataFinal, TipoCompra, ValorContratoInicial, ValorContratoFinal, Fornecedor,
                       Contrato, AnoContrato, NrProcesso);
  });
}

// Runs the same procedure with the same filters as the items section, but asks the frame for the
// first row alone. The process year reaches the columns and not the procedure, so it cannot narrow
// the rows.
std::string LCContratos::MontaContratoObjeto(S Titulo, S DataInicial, S DataFinal, S TipoCompra,
                                             S ValorContratoInicial, S ValorContratoFinal, S Fornecedor, S Contrato,
                                             S AnoContrato, S NrProcesso, S AnoProcesso) {
  ContractSectionSpec spec(kObjeto, Titulo, object_columns(AnoProcesso, NrProcesso));
  spec.title_align = "left";
  spec.first_row_only = true;
  spec.folder = WebFolder::Cleaned;
  spec.folder_path = caminhoAplicacao;
  spec.origin = 1;
  return render_section(*this, spec, [&] {
    return run_process(*this, DataInicial, DataFinal, TipoCompra, ValorContratoInicial, ValorContratoFinal, Fornecedor,
                       Contrato, AnoContrato, NrProcesso);
  });
}

// Reads the supplier, contract, contract year and kind; the title and the filters the page passes
// are ignored, as the heading follows from the kind. The kind is converted before render_section
// is reached, so the body has its own trapped_page around that conversion.
std::string LCContratos::MontaContratoInstrumentoOUOrdem(S, S, S, S, S, S, S Fornecedor, S Contrato, S AnoContrato, S,
                                                         S, S TpContrato) {
  return trapped_page(*this, kObjeto, [&]() -> std::string {
    // A kind that is no number fails as the host's conversion does (13).
    const double kind = to_double(Variant(TpContrato));
    // "3" and "4" each get their heading; another number, such as 5, still renders the section,
    // with an empty title and grouping off.
    const char* title = kind == 3 ? "Detalhes da Autorização de Compras"
                        : kind == 4 ? "Detalhes da Ordem de Execução de Serviço"
                                    : "";
    ContractSectionSpec spec(kObjeto, title, order_columns(kind));
    spec.title_align = "left";
    spec.grouped = kind == 3 || kind == 4;
    spec.first_row_only = true;
    spec.origin = 1;
    return render_section(*this, spec, [&] {
      // The kind is bound as the text received, not as the converted number.
      return run_query(*this, kOrderQuery, {Variant(AnoContrato), Variant(TpContrato), Variant(Contrato), Variant(Fornecedor)});
    });
  });
}

// Year comes before number here, while the attachment sections take number before year. All are
// strings, so a swapped call would compile.
std::string LCContratos::MontaContratoDespesasOrcamentarias(S Titulo, S AnoProcesso, S NrProcesso) {
  return budget_section(*this, Titulo, AnoProcesso, NrProcesso);
}

// UF picks the amendment columns and is not sent to the procedure. SomenteComAnexos travels as
// text, which is why the page converts its integer flag first.
std::string LCContratos::MontaContratoAditivosContrato(S Titulo, S Fornecedor, S Contrato, S AnoContrato, S UF,
                                                       S SomenteComAnexos) {
  ContractSectionSpec spec(kItens, Titulo, amendment_columns(UF));
  return render_section(*this, spec, [&] {
    return run_procedure(*this, "up_LC_Contratos_Aditivos",
                         std::vector<Pair>{{"@Fornecedor", Fornecedor}, {"@NrContrato", Contrato},
                                           {"@AnoContrato", AnoContrato}, {"@SomenteComAnexos", SomenteComAnexos}});
  });
}

std::string LCContratos::MontaContratoReajustesContrato(S Titulo, S Fornecedor, S Contrato, S AnoContrato,
                                                        S SomenteComAnexos) {
  ContractSectionSpec spec(kItens, Titulo, adjustment_columns());
  return render_section(*this, spec, [&] {
    return run_procedure(*this, "up_LC_Contratos_ReajusteContrato",
                         std::vector<Pair>{{"@Fornecedor", Fornecedor}, {"@NrContrato", Contrato},
                                           {"@AnoContrato", AnoContrato}, {"@SomenteComAnexos", SomenteComAnexos}});
  });
}

// Looks the contract up by number and year without the supplier, so contracts of different
// suppliers that share both match alike.
std::string LCContratos::MontaContratoSituacaoObra(S Titulo, S Contrato, S AnoContrato) {
  ContractSectionSpec spec(kItens, Titulo, works_status_columns());
  spec.empty_without_works_status = true;
  return render_section(*this, spec, [&] { return run_query(*this, kWorksQuery, {Variant(Contrato), Variant(AnoContrato)}); });
}

std::string LCContratos::MontaContratoRescisaoContrato(S Titulo, S Fornecedor, S Contrato, S AnoContrato) {
  ContractSectionSpec spec(kItens, Titulo, ending_columns(false));
  return render_section(*this, spec, [&] {
    return run_procedure(*this, "up_LC_Contratos_Rescisao",
                         std::vector<Pair>{{"@Fornecedor", Fornecedor}, {"@NrContrato", Contrato},
                                           {"@AnoContrato", AnoContrato}});
  });
}

// Unlike the termination, the suspension is looked up by number and year alone: the supplier keeps
// its place in the signature but is unnamed and unused.
std::string LCContratos::MontaContratoSuspensaoContrato(S Titulo, S, S Contrato, S AnoContrato) {
  ContractSectionSpec spec(kItens, Titulo, ending_columns(true));
  return render_section(*this, spec, [&] {
    return run_procedure(*this, "up_LC_Contratos_Suspensao",
                         std::vector<Pair>{{"@NrContrato", Contrato}, {"@AnoContrato", AnoContrato}});
  });
}

std::string LCContratos::MontaContratoAnexos(S Titulo, S NrProcesso, S AnoProcesso, S Contrato, S caminho) {
  return documents_section(*this, kAnexos, Titulo, NrProcesso, AnoProcesso, Variant(Contrato), 0, caminho);
}

// Differs from the contract's own attachments in the 1 passed where that section passes 0.
std::string LCContratos::MontaContratoAnexosAditivos(S Titulo, S NrProcesso, S AnoProcesso, S Contrato, S caminho) {
  return documents_section(*this, kAnexos, Titulo, NrProcesso, AnoProcesso, Variant(Contrato), 1, caminho);
}

// Nothing is rendered while the table is built: each entry pairs a screen name with a lambda, and
// render_detail_page gets the table together with the before hook. The lambdas hold locals and
// parameters by reference, so they are valid just for the length of this call.
std::string LCContratos::MontaContratoItens(S DataInicial, S DataFinal, S TipoCompra, S ValorContratoInicial,
                                            S ValorContratoFinal, S Fornecedor, S Contrato, S AnoContrato,
                                            S AnoProcesso, S NrProcesso, S dsTipoContrato, S, int16_t tipoArquivo,
                                            int16_t SomenteComAnexos) {
  // Empty until before fills it. The item and amendment lambdas read it when they are called, so
  // the hook has to run ahead of them or they would get an empty state.
  std::string uf;
  auto before = [&] {
    uf = federation_unit(*this);
    // An origin already set is kept: arriving with 3 from the supplier page leaves 3, while 0
    // becomes 1.
    if (lc_navigation_origin() == 0) set_lc_navigation_origin(1);
  };
  // Keeps the number before the slash: "123/2020" gives "123", and text without a slash stays
  // whole because substr with npos takes everything. The year comes from AnoContrato, not from the
  // part cut off.
  const std::string contrato = Contrato.substr(0, Contrato.find('/'));
  // The match is on the exact text, accents and case included; two wordings of the service order
  // both give "4". Other text, such as "Contrato", gives null and with it a null screen name in
  // the first entry below.
  const char* kind = dsTipoContrato == "Autorização de Compras"      ? "3"
                     : dsTipoContrato == "Ordem Execução de Serviço"    ? "4"
                     : dsTipoContrato == "Ordem de Execução de Serviço" ? "4"
                                                                        : nullptr;
  const std::string anexos = std::to_string(SomenteComAnexos);

  // The sections in page order: the screen entry that shows each, and its call.
  const DetailSection sections[] = {
      {kind ? "Tela_ContratosInstrumentoContratualOrdemServico" : nullptr, true,
       [&](const std::string& t) {
         // Needs a non-null kind, since a std::string cannot be built from a null pointer. The
         // entry's screen name is null in exactly that case, so an entry without a name must not
         // be called.
         return MontaContratoInstrumentoOUOrdem(t, DataInicial, DataFinal, TipoCompra, ValorContratoInicial,
                                                ValorContratoFinal, Fornecedor, contrato, AnoContrato, NrProcesso,
                                                AnoProcesso, kind);
       }},
      {"Tela_ContratosProcessosObjeto", true,
       [&](const std::string& t) {
         return MontaContratoObjeto(t, DataInicial, DataFinal, TipoCompra, ValorContratoInicial, ValorContratoFinal,
                                    Fornecedor, contrato, AnoContrato, NrProcesso, AnoProcesso);
       }},
      {"Tela_ContratosProcessosItem", true,
       [&](const std::string& t) {
         return MontaContratoProcessoLicitatorio(t, DataInicial, DataFinal, TipoCompra, ValorContratoInicial,
                                                 ValorContratoFinal, Fornecedor, contrato, AnoContrato, NrProcesso,
                                                 AnoProcesso, uf);
       }},
      {"Tela_ContratosDespesasOrcamentarias", true,
       [&](const std::string& t) { return MontaContratoDespesasOrcamentarias(t, AnoProcesso, NrProcesso); }},
      {"Tela_ContratosAditivosItem", true,
       [&](const std::string& t) { return MontaContratoAditivosContrato(t, Fornecedor, contrato, AnoContrato, uf, anexos); }},
      {"Tela_ContratosReajustesItem", true,
       [&](const std::string& t) { return MontaContratoReajustesContrato(t, Fornecedor, contrato, AnoContrato, anexos); }},
      {"Tela_ContratosRescisoesItem", true,
       [&](const std::string& t) { return MontaContratoRescisaoContrato(t, Fornecedor, contrato, AnoContrato); }},
      {"Tela_ContratosSuspensoesItem", true,
       [&](const std::string& t) { return MontaContratoSuspensaoContrato(t, Fornecedor, contrato, AnoContrato); }},
      {"Tela_ContratosAnexos", true,
       [&](const std::string& t) { return MontaContratoAnexos(t, NrProcesso, AnoProcesso, contrato, caminhoAplicacao); }},
      {"Tela_ContratosAnexosAditivo", true,
       [&](const std::string& t) {
         return MontaContratoAnexosAditivos(t, NrProcesso, AnoProcesso, contrato, caminhoAplicacao);
       }},
      {"Tela_SituacaoObra", true,
       [&](const std::string&) { return MontaContratoSituacaoObra("Situação da Obra", contrato, AnoContrato); }},
  };
  // The array order is the page order, so moving an entry moves its section.
  return render_detail_page(*this, kItens, "Tela_ContratosItens", tipoArquivo, before, sections);
}

}  // namespace lumetra
