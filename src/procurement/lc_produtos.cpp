// The product list on the paged-list walker (see lc_produtos.h), and the
// class's registration as Lumetra.LCProdutos (the product page is in
// lc_produtos_itens.cpp).
#include "procurement/lc_produtos.h"

#include <memory>
#include <string_view>
#include <vector>

#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "core/tabela_sem_registros.h"
#include "platform/hosting/registry.h"
#include "procurement/lc_list.h"
#include "report/paged_list.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

// Runs the product query, hands its rows to the paged list renderer and registers both LCProdutos
// methods by name. MontaProdutos fixes the page size, loads two screens, opens the connection and
// runs the procedure. An empty result leaves early; otherwise the recordset, still on its first
// row, goes to the renderer with a callback that turns one record into one item. Filters are
// tested with their outer spaces cut (spaces only, not tabs) but are sent on untrimmed.
std::string_view trimmed(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A filter of nothing but spaces becomes "-1"; other text comes back as given, so " 01" keeps its
// space.
std::string blank_rule(const std::string& s) { return trimmed(s).empty() ? std::string("-1") : s; }

// A cell is one string: the text, then "||" and the alignment, then optional attributes, as in
// "Papel||center". Only the text passes through append_cell_text; the tail is added raw, so it
// must be a fixed directive and not data.
void append_text_cell(std::vector<std::string>& cells, const std::string& text, std::string_view tail) {
  std::string& cell = cells.emplace_back();
  append_cell_text(cell, text);
  cell += tail;
}

}  // namespace

std::string LCProdutos::MontaProdutos(S DataInicial, S DataFinal, int16_t AnoVigencia, int16_t UnidadeGestora,
                                      S DescricaoProduto, S TipoMaterial, int16_t numeroPaginaAtual,
                                      S codigoHistorico, int32_t itensPorPagina, int16_t tipoArquivo) {
  return trapped_page(*this, "Produtos", [&]() -> std::string {
    const int32_t n = begin_paged_list(itensPorPagina);
    Tela tela = CarregaTela(true, "Tela_ProdutosItens", caminhoAplicacao);
    // Loaded only for its Exibir flag, which decides below whether the rows get a link.
    Tela contratos = CarregaTela(true, "Tela_ProdutosContratos", caminhoAplicacao);
    conexao().AbreBanco(strConn, strData);

    const std::string_view kind = trimmed(TipoMaterial);
    // The trimmed kind serves only the test: "", "  " and " 0 " all send "-1", while " 2" is sent
    // with its space.
    db::RecordsetRef rs = run_procedure(
        *this, "up_LC_Itens_Itens",
        std::vector<Parameter>{{"@AnoVigencia", Variant(AnoVigencia)},
                               {"@UnidadeGestora", Variant(UnidadeGestora)},
                               {"@DataInicial", Variant(blank_rule(DataInicial))},
                               {"@DataFinal", Variant(blank_rule(DataFinal))},
                               {"@DescricaoProduto", Variant(DescricaoProduto)},
                               {"@TipoMaterial", Variant(kind.empty() || kind == "0" ? std::string("-1")
                                                                                     : TipoMaterial)}});

    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = tela.Titulo;
    // Nothing has moved the cursor yet, so eof here means no rows at all. This path leaves the
    // navigation origin as it was.
    if (rs->eof()) return MontaTabelaSemRegistros(header, "", "", 0);
    set_lc_navigation_origin(4);
    header->colunasNome = std::vector<std::string>();
    // The order must match the five cells pushed in the row callback, which are placed by
    // position.
    for (const char* c : {"Descrição", "Unidade de Medida", "Classificação", "Quantidade Total", "Valor Total"}) {
      header->colunasNome->push_back(std::string(c) + "||center");
    }

    const size_t description = field_position(*rs, "ds_Material");
    const size_t unit = field_position(*rs, "sg_UnidadeMedida");
    const size_t type = field_position(*rs, "desc_TpMaterial");
    const size_t quantity = field_position(*rs, "qt_Item");
    const size_t value = field_position(*rs, "vl_Item");
    const size_t code = field_position(*rs, "cd_Material");
    const std::string link_end = "&numpaghist=" + std::to_string(numeroPaginaAtual);

    // Captures the locals by reference, the field positions and link text among them, so it must
    // not be kept beyond this call.
    auto row = [&](const db::Recordset& r) {
      auto it = std::make_shared<item>();
      it->Dados.reserve(5);
      append_text_cell(it->Dados, TrataNuloTraco(r.field(description)), "||left||style=\"white-space: normal;\"");
      append_text_cell(it->Dados, TrataNuloTraco(r.field(unit)), "||center");
      append_text_cell(it->Dados, TrataNuloTraco(r.field(type)), "||left");
      it->Dados.push_back(FormataNumero(r.field(quantity), 4) + "||right");
      std::string& money = it->Dados.emplace_back();
      append_formata_moeda(money, r.field(value), 2);
      money += "||right";
      // Without the flag the item's URL is left unset. The product code is encoded by url_value
      // because it comes from the database.
      if (contratos.Exibir) it->URL = URLLink + "&produto=" + url_value(TrataNulo(r.field(code))) + link_end;
      return it;
    };

    return render_lc_list(*this, *rs, header, n, numeroPaginaAtual, tipoArquivo, codigoHistorico, row);
  });
}

LUMETRA_REGISTER(LCProdutos, 0) {
  using hosting::arg;
  using C = LCProdutos;
  hosting::ClassBuilder<C> b(info);
  b.creatable();
  register_report_properties(b);
  // The names follow the order of the C++ parameters; a parameter added or moved in the method has
  // to be changed here too.
  b.method("MontaProdutos", &C::MontaProdutos,
           {arg("DataInicial"), arg("DataFinal"), arg("AnoVigencia"), arg("UnidadeGestora"), arg("DescricaoProduto"),
            arg("TipoMaterial"), arg("numeroPaginaAtual"), arg("codigoHistorico"), arg("itensPorPagina"),
            arg("tipoArquivo")})
      .at(6);
  b.method("MontaProdutoItens", &C::MontaProdutoItens,
           {arg("UnidadeGestoraLC"), arg("layoutCPF"), arg("layoutCNPJ"), arg("DataInicial"), arg("DataFinal"),
            arg("Produto"), arg("tipoArquivo")})
      .at(7);
}

}  // namespace lumetra
