// The process page of LCProcessos (see lc_processos.h) and its contract
// sections on the contract section frame: the contracts section folds a
// supplier's further contracts into the row above and fills the object's
// contract list; the event sections walk that list, one procedure call per
// contract on one connection, their rows under one header.
#include <limits>
#include <optional>
#include <vector>

#include "core/item.h"
#include "core/mod_basico.h"
#include "procurement/contract_merge.h"
#include "procurement/contract_section.h"
#include "procurement/contract_sections.h"
#include "procurement/lc_processos.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

// Report name shared by the contract sections and the process page itself.
const char* const kItens = "Contrato Itens";

}  // namespace

// Shows the contracts of one process and, while the rows are being built, fills contratos_. The
// four event sections read that list, so this one has to run before them on the same object.
std::string LCProcessos::MontaProcessoContratosProcessos(S Titulo, S AnoProcesso, S NrProcesso, int16_t tipoArquivo) {
  ContractSectionSpec spec(kItens, Titulo, instrument_columns(AnoProcesso, NrProcesso, tipoArquivo == 1 || tipoArquivo == 3));
  spec.folder = WebFolder::Cleaned;
  spec.folder_path = caminhoAplicacao;
  spec.origin = 2;
  spec.totals = false;
  MergeKey previous;  // the first row folds into nothing
  // Decides for each record whether it joins the row above (true) or gets its own (false). It
  // captures previous by reference and updates contratos_, so it depends on the records arriving
  // in display order.
  spec.folded = [&](const ContractRow& r, item* shown) {
    const Variant& supplier = r.rs.field("cd_Fornecedor");
    const bool type_1 = same_merge_key(r.rs.field("tp_InstrumentoContratual"), 1);
    // All four conditions must hold: a row is already shown, the instrument is of type 1, its item
    // process is Null, and the supplier equals that of the record before. The test of shown comes
    // first and guards the use of *shown below.
    const bool fold = shown && type_1 && r.rs.field("nr_processo_contratoitem").is_null() &&
                      same_merge_key(supplier, previous);
    if (fold) {
      // With suppliers 10, 10, 20 on contracts 1, 2, 3, all of type 1 and without an item process,
      // contract 2 is added to the row of contract 1 and contract 3 gets its own row.
      add_additional_contract(*shown, TrataNulo(r.rs.field("nr_InstrumentoContratual")),
                              TrataNuloTraco(r.rs.field("dt_AnoEmissao")));
    } else if (type_1) {
      // Only a type 1 contract with a row of its own enters the list. In the example above the
      // list holds contracts 1 and 3, and the event sections make no call for contract 2.
      append_listed_contract(contratos_, r.rs.field("nr_InstrumentoContratual"), r.rs.field("dt_AnoEmissao"), supplier);
    }
    // Updated after the test and for every record, folded or not, so only neighbouring records can
    // fold. Suppliers 10, 20, 10 give three rows.
    previous = merge_key(supplier);
    return fold;
  };
  // The procedure call is passed as a function and made from within render_section. The
  // description and previous are locals that the callbacks use, and they stay alive until this
  // returns.
  return render_section(*this, spec, [&] {
    return run_procedure(*this, "up_LC_Processos_ContratosProcessos",
                         std::vector<Pair>{{"@AnoProcesso", AnoProcesso}, {"@NrProcesso", NrProcesso}});
  });
}

// Takes no process number: the contracts come from contratos_, as the contracts section left it.
// Called alone on a new object, it has an empty list to walk.
std::string LCProcessos::MontaProcessoAditivos(S Titulo, S UF) {
  // The profile has to be complete before amendment_columns is called, since the columns are made
  // from it at that point.
  ContractProfile profile;
  profile.inspector_first = true;
  profile.pr_types_as_dates = true;
  // The leading column is made from the contract list, and the amendment columns chosen by UF come
  // after it.
  ContractSectionSpec spec(kItens, Titulo,
                           led_by(contract_entry_column(contratos_, "nr_anoprocesso"), amendment_columns(UF, profile)));
  spec.folder = WebFolder::Cleaned;
  spec.folder_path = caminhoAplicacao;
  // The function is given one list entry at a time and returns the records of that contract.
  return render_walk(*this, spec,
                     walk_contracts(contratos_, [this](const typContratos& e) { return listed_amendments(*this, e); }));
}

// Follows the same walk as the amendments, but calls the procedure directly with the supplier,
// number and year of each list entry.
std::string LCProcessos::MontaProcessoReajustesContrato(S Titulo) {
  ContractProfile profile;
  profile.reason_align = "left";
  ContractSectionSpec spec(kItens, Titulo,
                           led_by(contract_entry_column(contratos_, "nr_anoprocesso"), adjustment_columns(profile)));
  spec.folder = WebFolder::Cleaned;
  spec.folder_path = caminhoAplicacao;
  // The attachments filter is fixed at 0 here and does not come from the caller.
  return render_walk(*this, spec, walk_contracts(contratos_, [this](const typContratos& e) {
                       return run_procedure(*this, "up_LC_Contratos_ReajusteContrato",
                                            std::vector<Parameter>{{"@Fornecedor", Variant(e.cd_Fornecedor)},
                                                                   {"@NrContrato", Variant(e.nr_Contrato)},
                                                                   {"@AnoContrato", Variant(e.nr_AnoContrato)},
                                                                   {"@SomenteComAnexos", Variant(int16_t(0))}});
                     }));
}

// The leading column uses the entry name "dt_anoprocesso", where the amendments and adjustments
// use "nr_anoprocesso". The columns come from ending_columns, shared with the suspensions, which
// pass true instead of false.
std::string LCProcessos::MontaProcessoRescisaoContrato(S Titulo) {
  ContractSectionSpec spec(kItens, Titulo,
                           led_by(contract_entry_column(contratos_, "dt_anoprocesso"), ending_columns(false)));
  spec.folder = WebFolder::Cleaned;
  spec.folder_path = caminhoAplicacao;
  return render_walk(*this, spec, walk_contracts(contratos_, [this](const typContratos& e) {
                       return run_procedure(*this, "up_LC_Contratos_Rescisao",
                                            std::vector<Parameter>{{"@Fornecedor", Variant(e.cd_Fornecedor)},
                                                                   {"@NrContrato", Variant(e.nr_Contrato)},
                                                                   {"@AnoContrato", Variant(e.nr_AnoContrato)}});
                     }));
}

// Differs from the other event sections in three ways: it sets no web folder, gives no entry name
// for the leading column, and looks contracts up by number and year without the supplier.
std::string LCProcessos::MontaProcessoSuspensaoContrato(S Titulo) {
  ContractProfile profile;
  // Replaces the heading of the date column, as the section covers cancellations as well as
  // suspensions.
  profile.suspension_date = "Data da Suspensão/Cancelamento||center";
  ContractSectionSpec spec(kItens, Titulo, led_by(contract_entry_column(contratos_, nullptr), ending_columns(true, profile)));
  return render_walk(*this, spec, walk_contracts(contratos_, [this](const typContratos& e) {
                       return run_procedure(*this, "up_LC_Contratos_Suspensao",
                                            std::vector<Parameter>{{"@NrContrato", Variant(e.nr_Contrato)},
                                                                   {"@AnoContrato", Variant(e.nr_AnoContrato)}});
                     }));
}

std::string LCProcessos::MontaProcessoDespesasOrcamentarias(S Titulo, S AnoProcesso, S NrProcesso) {
  return budget_section(*this, Titulo, AnoProcesso, NrProcesso);
}

// The folder is the caller's argument, not the object's own caminhoAplicacao that the contract
// sections use. The process page passes the object's path here.
std::string LCProcessos::MontaProcessoAnexos(S Titulo, S NrProcesso, S AnoProcesso, S caminho) {
  return documents_section(*this, "Licitações Anexos", Titulo, NrProcesso, AnoProcesso, Variant(int16_t(0)), 0, caminho);
}

// Builds the page from a table of sections, each calling a public method of this object. The
// contracts entry must stay ahead of the amendments, adjustments, rescissions and suspensions,
// because those walk the list it fills.
std::string LCProcessos::MontaProcessoItens(S AnoProcesso, S NrProcesso, S, S TipoLicitacao, int16_t tipoArquivo) {
  // Filled by the step below and read by the amendments entry through a reference, so the value
  // counts at the time the section runs, not when the table is built.
  std::string uf;
  // Has to run before any section. The reset drops the contracts of a process shown earlier by the
  // same object; without it the event sections would list them again under the new process.
  auto before = [&] {
    contratos_.reset();
    uf = federation_unit(*this);
  };
  // The sections in page order: the entry that shows each (and gives its
  // title) and its call; the year comes before the number in the budget and
  // the contracts, after it in the documents.
  // The bids share the participants' entry under a title of their own; the
  // classified suppliers show for every process.
  const DetailSection sections[] = {
      {"Tela_LicitacoesInformacoesEdital", true,
       [&](const std::string& t) { return MontaProcessoInformacoesEdital(t, AnoProcesso, NrProcesso); }},
      {TipoLicitacao == "1024" ? nullptr : "Tela_LicitacoesDespesasOrcamentarias", true,
       [&](const std::string& t) { return MontaProcessoDespesasOrcamentarias(t, AnoProcesso, NrProcesso); }},
      {"Tela_LicitacoesParticipantes", true,
       [&](const std::string& t) { return MontaProcessoParticipantes(t, NrProcesso, AnoProcesso); }},
      {"Tela_LicitacoesParticipantes", true,
       [&](const std::string&) { return MontaConsultaLances("Lances", NrProcesso, AnoProcesso); }},
      {"Tela_LicitacoesParticipantes", false,
       [&](const std::string& t) { return MontaProcessoFornecClassificados(t, NrProcesso, AnoProcesso); }},
      {"Tela_LicitacoesVencedores", true,
       [&](const std::string& t) { return MontaProcessoVencedores(t, NrProcesso, AnoProcesso); }},
      {"Tela_LicitacoesFornecedoresDesclassificados", true,
       [&](const std::string& t) { return MontaProcessoFornecDesclassificados(t, NrProcesso, AnoProcesso); }},
      {"Tela_LicitacoesContratosItem", true,
       [&](const std::string& t) { return MontaProcessoContratosProcessos(t, AnoProcesso, NrProcesso, tipoArquivo); }},
      {"Tela_LicitacoesAditivosItem", true, [&](const std::string& t) { return MontaProcessoAditivos(t, uf); }},
      {"Tela_LicitacoesReajustesItem", true, [&](const std::string& t) { return MontaProcessoReajustesContrato(t); }},
      {"Tela_LicitacoesRescisoesItem", true, [&](const std::string& t) { return MontaProcessoRescisaoContrato(t); }},
      {"Tela_LicitacoesSuspensoesItem", true, [&](const std::string& t) { return MontaProcessoSuspensaoContrato(t); }},
      {"Tela_LicitacoesAnexos", true,
       [&](const std::string& t) { return MontaProcessoAnexos(t, NrProcesso, AnoProcesso, caminhoAplicacao); }},
  };
  // The table and its functions refer to locals and parameters of this call, so the sections must
  // be run before it returns. If the contracts section does not run, the list stays as the reset
  // left it.
  return render_detail_page(*this, kItens, "Tela_LicitacoesItens", tipoArquivo, before, sections);
}

}  // namespace lumetra
