// The supplier page of LCFornecedores (see lc_fornecedores.h) and its
// sections on the contract section frame: the supplier's contracts fold its
// further contracts of one process into the row above and fill the object's
// contract list; the amendments and the items walk that list, one procedure
// call per contract on one connection, their rows under one header.
#include <vector>

#include "core/item.h"
#include "core/mod_basico.h"
#include "procurement/contract_list.h"
#include "procurement/contract_merge.h"
#include "procurement/contract_section.h"
#include "procurement/contract_sections.h"
#include "procurement/lc_fornecedores.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

const char* const kItens = "Contrato Itens";
const char* const kWrap = "style=\"white-space: normal;\"";

// A date column: the field through FormataDataNula, centred.
ContractColumn date_column(const char* header, const char* field) {
  // The lambda keeps the field pointer, not a copy of the name, so callers must pass a string that
  // outlives the columns; the ones used here are literals.
  return {header, [field](const ContractRow& r) { return text_cell(FormataDataNula(r.rs.field(field)), "center"); }};
}

// A text column: the field through TrataNuloTraco.
ContractColumn text_column(const char* header, const char* field, const char* align = "center") {
  return {header, [=](const ContractRow& r) { return text_cell(TrataNuloTraco(r.rs.field(field)), align); }};
}

// The process link of a row, "-" without a process number.
std::string process_cell(const ContractRow& r, const char* title_gap) {
  const Variant& number = r.rs.field("nr_Processo");
  if (number.is_null()) return text_cell("-", "center");
  const std::string year = TrataNulo(r.rs.field("nr_AnoProcesso"));
  // Process 12 of 2020 links with "&nrproc=12&anoproc=2020" and reads "12/2020".
  return markup_cell(portal_link(r.folder, "acao=1&item=2&visao=2",
                                 {{"&nrproc=", TrataNulo(number)}, {"&anoproc=", year}},
                                 "Clique aqui, para ser direcionado(a) a tela de Licitações!",
                                 TrataNulo(number) + "/" + year, title_gap),
                     "center");
}

std::vector<ContractColumn> supplier_contract_columns() {
  std::vector<ContractColumn> c;
  c.reserve(8);
  c.push_back(text_column("Unidade Gestora||center", "ds_UnidadeGestora"));
  c.push_back(date_column("Data||center", "dt_InstrumentoContratual"));
  c.push_back(text_column("Instrumento Contratual||center", "desc_tpInstrumentoContratual"));
  // The link carries the process number and year beside the contract's number, year and supplier,
  // as the contract page has sections that ask by process.
  c.push_back({"Número||center", [](const ContractRow& r) {
                 const std::string number = TrataNulo(r.rs.field("nr_InstrumentoContratual"));
                 const std::string year = TrataNulo(r.rs.field("nr_AnoInstrumentoContratual"));
                 return markup_cell(portal_link(r.folder, "acao=1&item=1&visao=2",
                                                {{"&contrato=", number},
                                                 {"&cdforn=", TrataNuloTraco(r.rs.field("cd_Fornecedor"))},
                                                 {"&anocontrato=", year},
                                                 {"&nrproc=", TrataNulo(r.rs.field("nr_Processo"))},
                                                 {"&anoproc=", TrataNulo(r.rs.field("nr_AnoProcesso"))}},
                                                "Clique aqui, para ser direcionado(a) a tela de Contratos!",
                                                number + "/" + year),
                                    "center", "possuiComentario");
               }});
  c.push_back(date_column("Data do Término||center", "dt_TerminoContrato"));
  // On the supplier page the before hook has already turned 0 into 3, so this takes effect when
  // the section is called alone.
  c.push_back({"Processo Licitatório||center", [](const ContractRow& r) {
                 // The first row with a process marks the supplier's contracts.
                 if (!r.rs.field("nr_Processo").is_null() && lc_navigation_origin() == 0) set_lc_navigation_origin(1);
                 return process_cell(r, " ");
               }});
  c.push_back(text_column("Modalidade||center", "desc_Tipo"));
  c.push_back({"Valor||center",
               [](const ContractRow& r) { return text_cell(FormataMoeda(r.rs.field("VALORCONTRATO"), 2), "right"); }});
  return c;
}

}  // namespace

// Does two jobs in one pass: renders the contracts and appends to contratos_, which the amendment
// and item sections walk. It does not clear the list; MontaFornecedorItens does that before its
// sections run.
std::string LCFornecedores::MontaFornecedorContratos(S Titulo, S Fornecedor) {
  ContractSectionSpec spec(kItens, Titulo, supplier_contract_columns());
  spec.folder = WebFolder::Cleaned;
  spec.folder_path = caminhoAplicacao;
  spec.totals = false;
  // What the row before left: the supplier asked for (-1 before the first
  // row), its process number and year (none for Null).
  MergeKey supplier = -1, process = -1, year = -1;
  // Gets the current row and the item shown above it, null when there is none. True means the row
  // was folded into that item and gets no line of its own. Say rows 1 and 2 are both type 1 in
  // process 12/2020: row 1 is shown and listed, row 2 adds its number to row 1 and is not listed.
  spec.folded = [&](const ContractRow& r, item* shown) {
    // A supplier code that is no number is error 13, as the host's conversion.
    const double asked = to_double(Variant(Fornecedor));
    // Rows of other types are not folded and do not enter contratos_, so the later sections ask
    // nothing for them.
    const bool type_1 = same_merge_key(r.rs.field("tp_InstrumentoContratual"), 1);
    const bool fold = shown && type_1 && supplier && *supplier == asked &&
                      same_merge_key(r.rs.field("nr_Processo"), process) &&
                      same_merge_key(r.rs.field("nr_AnoProcesso"), year);
    if (fold) {
      add_additional_contract(*shown, TrataNulo(r.rs.field("nr_InstrumentoContratual")),
                              TrataNuloTraco(r.rs.field("dt_AnoEmissao")));
    } else if (type_1) {
      // These three values are the key that the items section sends to its procedure for each
      // listed contract.
      append_listed_contract(contratos_, r.rs.field("nr_InstrumentoContratual"), r.rs.field("dt_AnoEmissao"),
                             r.rs.field("cd_Fornecedor"));
    }
    // Updated after the test, and for a folded row too, so a third contract of the same process
    // also folds into the first. Updating before the test would compare the row with itself.
    supplier = merge_key(Variant(asked));
    process = merge_key(r.rs.field("nr_Processo"));
    year = merge_key(r.rs.field("nr_AnoProcesso"));
    return fold;
  };
  return render_section(*this, spec, [&] {
    return run_procedure(*this, "up_LC_Fornecedores_Contratos", std::vector<Pair>{{"@Fornecedor", Fornecedor}});
  });
}

// Works from contratos_ and not from the supplier parameter, so MontaFornecedorContratos has to
// run first on this object; with an empty list there is no contract to ask for.
std::string LCFornecedores::MontaFornecedorAditivos(S Titulo, S, S UF) {
  ContractProfile profile;
  profile.inspector = false;
  profile.pr_types_as_dates = true;
  profile.mg_types_as_dates = true;
  // Rows of several contracts share one table, so a contract column is put ahead of the amendment
  // columns to tell them apart.
  ContractSectionSpec spec(kItens, Titulo,
                           led_by(contract_entry_column(contratos_, "nr_AnoProcesso", true), amendment_columns(UF, profile)));
  spec.folder = WebFolder::Cleaned;
  spec.folder_path = caminhoAplicacao;
  return render_walk(*this, spec,
                     walk_contracts(contratos_, [this](const typContratos& e) { return listed_amendments(*this, e); }));
}

// Needs a filled contratos_, as the amendments do. A tipo of 1 gives seven columns; another value
// puts the delivery date in front and makes eight.
std::string LCFornecedores::MontaFornecedor_FornecedorItens(S Titulo, S, int16_t tipo, S UF) {
  std::vector<ContractColumn> columns;
  columns.reserve(8);
  if (tipo != 1) columns.push_back(date_column("Data de Fornecimento||center", "dt_Entrega"));
  columns.push_back({"Descrição||center", [](const ContractRow& r) {
                       // A Null description links the row's own code under " - ".
                       return markup_cell(portal_link(r.folder, "acao=1&item=4&visao=2",
                                                      {{"&produto=", TrataNuloTraco(r.rs.field("CD_PRODUTO"))}},
                                                      "Clique aqui, para ser direcionado(a) a tela de Produtos!",
                                                      TrataNuloTraco(r.rs.field("ds_Material"))),
                                          "left", kWrap);
                     }});
  columns.push_back(contract_entry_column(contratos_, "nr_AnoProcesso", true));
  columns.push_back({"Processo Licitatório||center", [](const ContractRow& r) { return process_cell(r, "  "); }});
  columns.push_back(text_column("Unidade de Medida||center", "sg_UnidadeMedida"));
  // Quantity and unit value come from the same helper, told apart by the last flag, so both cells
  // follow one rule for swapped rows. UF is captured as a copy, so the columns do not depend on
  // the caller's string.
  columns.push_back({"Quantidade||center", [UF](const ContractRow& r) { return item_quantity_cell(r, UF, true); }});
  columns.push_back({"Valor Unitário||center", [UF](const ContractRow& r) { return item_quantity_cell(r, UF, false); }});
  columns.push_back({"Valor Total||center",
                     [](const ContractRow& r) { return text_cell(FormataMoeda(r.rs.field("vl_Total"), 2), "right"); }});
  ContractSectionSpec spec(kItens, Titulo, std::move(columns));
  spec.folder = WebFolder::Cleaned;
  spec.folder_path = caminhoAplicacao;
  spec.colspan = 9;  // both kinds span nine, whatever their columns
  // Besides choosing the columns, tipo goes to the procedure as the instrument type. The supplier
  // code comes from the list entry, not from the unnamed parameter.
  return render_walk(*this, spec, walk_contracts(contratos_, [this, tipo](const typContratos& e) {
                       return run_procedure(*this, "up_LC_Fornecedores_ItensFornecedor",
                                            std::vector<Parameter>{{"@tpInstrumentoContratual", Variant(tipo)},
                                                                   {"@Fornecedor", Variant(e.cd_Fornecedor)},
                                                                   {"@NrContrato", Variant(e.nr_Contrato)},
                                                                   {"@AnoContrato", Variant(e.nr_AnoContrato)}});
                     }));
}

std::string LCFornecedores::MontaFornecedorItens(S, S Fornecedor, S BancoDados, int16_t tipoArquivo) {
  std::string uf;
  auto before = [&] {
    // Drops the contracts of an earlier call on this object, which would otherwise be walked again
    // for the new supplier.
    contratos_.reset();
    strData = BancoDados;  // kept for the sections and later calls
    uf = federation_unit(*this);
    // Keeps an origin already set, such as 1 from the contract page.
    if (lc_navigation_origin() == 0) set_lc_navigation_origin(3);
  };
  // Contracts must stay first, as that section fills the list the other three walk; if its screen
  // entry hides it, they find an empty list. The authorised items are given an empty UF, so the
  // "MG" swap does not apply to them.
  const DetailSection sections[] = {
      {"Tela_Contratos", true, [&](const std::string& t) { return MontaFornecedorContratos(t, Fornecedor); }},
      {"Tela_FornecedoresAditivosItem", true,
       [&](const std::string& t) { return MontaFornecedorAditivos(t, Fornecedor, uf); }},
      {"Tela_FornecedoresItensContratos", true,
       [&](const std::string& t) { return MontaFornecedor_FornecedorItens(t, Fornecedor, 1, uf); }},
      {"Tela_FornecedoresItensContratosAutorizados", true,
       [&](const std::string& t) { return MontaFornecedor_FornecedorItens(t, Fornecedor, 2, ""); }},
  };
  return render_detail_page(*this, kItens, "Tela_FornecedoresItens", tipoArquivo, before, sections);
}

}  // namespace lumetra
