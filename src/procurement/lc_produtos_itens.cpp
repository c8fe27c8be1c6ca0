// The product page of LCProdutos (see lc_produtos.h): the instruments that
// bought the product, a supplier's further contracts of one process folded
// into the row before them, as a page or an export file.
#include <memory>
#include <vector>

#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "procurement/contract_merge.h"
#include "procurement/contract_section.h"
#include "procurement/lc_produtos.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

// Queries the contracts of one product and builds their table in a single pass over the result. A
// record is compared with the keys of the record just before it: a match is folded into the last
// table row, anything else opens a new row of eight cells. Folding therefore depends on matching
// records arriving next to each other. An empty result takes the same path and leaves a table with
// headings and no rows. Blank dates go to the procedure as "-1".
std::string blank_rule(const std::string& s) {
  return s.find_first_not_of(' ') == std::string::npos ? std::string("-1") : s;
}

}  // namespace

std::string LCProdutos::MontaProdutoItens(int16_t, int16_t layoutCPF, int16_t layoutCNPJ, S DataInicial,
                                          S DataFinal, S Produto, int16_t tipoArquivo) {
  return trapped_page(*this, "Contrato Itens", [&]() -> std::string {
    Tela tela = CarregaTela(true, "Tela_ProdutosContratos", caminhoAplicacao);
    conexao().AbreBanco(strConn, strData);
    // A product code that is no number is error 13 before anything runs.
    const Variant material(to_double(Variant(Produto)));
    db::RecordsetRef rs = run_procedure(*this, "up_LC_Itens_Contratos",
                                        std::vector<Parameter>{{"@DataInicial", Variant(blank_rule(DataInicial))},
                                                               {"@DataFinal", Variant(blank_rule(DataFinal))},
                                                               {"@Material", material}});

    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = tela.Titulo;
    header->colunasNome = std::vector<std::string>();
    // These eight headings must stay in the order in which the cells are pushed in the loop.
    for (const char* c : {"Fornecedor", "CNPJ/CPF", "Data do Contrato", "Unidade Gestora", "Instrumento Contratual",
                          "Número", "Quantidade", "Valor Total"}) {
      header->colunasNome->push_back(std::string(c) + "||center");
    }
    // Only an unset origin (0) becomes 4; an origin of 2 left by another page stays 2. The product
    // list, by contrast, sets 4 whenever it has rows.
    if (lc_navigation_origin() == 0) set_lc_navigation_origin(4);
    const std::string folder = web_folder(caminhoAplicacao, true);

    const size_t type = field_position(*rs, "tp_InstrumentoContratual");
    const size_t supplier = field_position(*rs, "cd_Fornecedor");
    const size_t name = field_position(*rs, "nm_Fornecedor");
    const size_t taxpayer = field_position(*rs, "nr_CGCCPF");
    const size_t number = field_position(*rs, "nr_InstrumentoContratual");
    const size_t year = field_position(*rs, "nr_AnoInstrumentoContratual");
    const size_t process = field_position(*rs, "nr_Processo");
    const size_t process_year = field_position(*rs, "nr_AnoProcesso");
    const size_t date = field_position(*rs, "dt_DiaMesAno");
    const size_t unit = field_position(*rs, "ds_UnidadeGestora");
    const size_t type_name = field_position(*rs, "desc_tpInstrumentoContratual");
    const size_t quantity = field_position(*rs, "qt_Item");
    const size_t total = field_position(*rs, "vl_Total");
    // Kinds 1 and 3 show number and year as a formula, such as ="3/2020", because a spreadsheet
    // may otherwise read 3/2020 as a date.
    const bool text_form = tipoArquivo == 1 || tipoArquivo == 3;

    auto table = std::make_shared<tabela>();
    table->CabecalhoTabela = header;
    // The starting -1 is never compared: current is null on the first record and ends the test
    // before the keys are read.
    MergeKey key_supplier = -1, key_process = -1, key_year = -1;
    item formatter;
    // Points at the item of the last table row, which table->Items owns. It stays valid as Items
    // grows, since growing moves the shared pointers and not the items.
    item* current = nullptr;
    for (; !rs->eof(); rs->MoveNext()) {
      const db::Recordset& r = *rs;
      // The type is tested against the constant 1 on the incoming record only; the other three
      // fields are tested against the record before. With supplier, process and year, the type 1
      // records 7/10/2020, 7/10/2020, 8/10/2020 give two table rows, the second record folded into
      // the first. In the order 7, 8, 7 the same suppliers would give three.
      if (current && same_merge_key(r.field(type), 1) && same_merge_key(r.field(supplier), key_supplier) &&
          same_merge_key(r.field(process), key_process) && same_merge_key(r.field(process_year), key_year)) {
        // Passes on only the number and year of the folded record; no new item is made and current
        // stays on the same row.
        add_additional_contract(*current, TrataNulo(r.field(number)), TrataNulo(r.field(year)));
      } else {
        auto it = std::make_shared<item>();
        auto& cells = it->Dados;
        cells.reserve(8);
        cells.push_back(markup_cell(portal_link(folder, "acao=1&item=3&visao=2",
                                                {{"&forn=", TrataNuloTraco(r.field(supplier))}},
                                                "Clique aqui, para ser direcionado(a) a tela de Fornecedores!",
                                                TrataNuloTraco(r.field(name))),
                                    "left"));
        // Fresh locals for every record, so nothing the formatter may write into them reaches the
        // next record or the caller's layouts.
        int16_t cpf = layoutCPF, cnpj = layoutCNPJ, kind = 0;
        cells.push_back(text_cell(formatter.FormataCPFCNPJ(TrataNulo(r.field(taxpayer)), cpf, cnpj, kind), "center"));
        cells.push_back(text_cell(FormataDataNula(r.field(date)), "center"));
        cells.push_back(text_cell(TrataNuloTraco(r.field(unit)), "center"));
        cells.push_back(text_cell(TrataNuloTraco(r.field(type_name)), "center"));
        // The spreadsheet text form keeps its own quotes unescaped.
        std::string shown = text_form ? "=\"" : "";
        append_cell_text(shown, TrataNuloTraco(r.field(number)) + "/" + TrataNuloTraco(r.field(year)));
        if (text_form) shown += '"';
        // The shown text has already been through append_cell_text, and the formula's outer quotes
        // were added raw, hence the markup variant of the link writer here.
        cells.push_back(markup_cell(portal_link_markup(folder, "acao=1&item=1&visao=2",
                                                       {{"&contrato=", TrataNulo(r.field(number))},
                                                        {"&cdforn=", TrataNuloTraco(r.field(supplier))},
                                                        {"&anocontrato=", TrataNulo(r.field(year))},
                                                        {"&nrproc=", TrataNulo(r.field(process))},
                                                        {"&anoproc=", TrataNulo(r.field(process_year))}},
                                                       "Clique aqui, para ser direcionado(a) a tela de Contratos!",
                                                       shown),
                                    "center", "possuiComentario"));
        cells.push_back(FormataNumero(r.field(quantity), 4) + "||right");
        cells.push_back(FormataMoeda(r.field(total), 2) + "||right");
        table->Items.push_back(it);
        current = it.get();
      }
      // Updated after folded and new records alike, so the comparison is with the immediately
      // preceding record, even one whose type is not 1.
      key_supplier = merge_key(r.field(supplier));
      key_process = merge_key(r.field(process));
      key_year = merge_key(r.field(process_year));
    }
    rs->Close();
    // The first argument asks for no totals row, in the position where render_paged_list passes
    // list.totals. Only a tipoArquivo above 0 makes an export.
    return table->MontaTabela(false, tipoArquivo > 0, true, false);
  });
}

}  // namespace lumetra
