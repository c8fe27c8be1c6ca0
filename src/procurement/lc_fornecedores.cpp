// The supplier list on the paged-list walker (see lc_fornecedores.h), and
// the class's registration as Lumetra.LCFornecedores (the supplier page and
// its sections are in lc_fornecedores_itens.cpp).
#include "procurement/lc_fornecedores.h"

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

// True for an empty string as well as for one made of spaces; a tab counts as text.
bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Builds the cell in place at the end of the list. The tail is added after append_cell_text has
// run, so that call sees the value without its "||" alignment mark: "SP" with "||center" becomes
// "SP||center".
void append_text_cell(std::vector<std::string>& cells, const std::string& text, std::string_view tail) {
  std::string& cell = cells.emplace_back();
  append_cell_text(cell, text);
  cell += tail;
}

}  // namespace

std::string LCFornecedores::MontaFornecedores(int16_t layoutCPF, int16_t layoutCNPJ, int16_t AnoVigencia,
                                              int16_t UnidadeGestora, S Estado, S Municipio, S NomeFornecedor,
                                              S NrCGCCPF, S TipoEmpresa, int16_t numeroPaginaAtual,
                                              S codigoHistorico, int32_t itensPorPagina, int16_t tipoArquivo) {
  return trapped_page(*this, "Fornecedores", [&]() -> std::string {
    const int32_t n = begin_paged_list(itensPorPagina);
    // Two screens are read: the list's own for its title, and the supplier page's for whether rows
    // link to it.
    Tela tela = CarregaTela(true, "Tela_Fornecedores", caminhoAplicacao);
    Tela itens = CarregaTela(true, "Tela_FornecedoresItens", caminhoAplicacao);
    // The supplier and contract pages set their own origin just when they find 0, so the list puts
    // it back to 0; otherwise the origin of an earlier visit would stay.
    set_lc_navigation_origin(0);
    conexao().AbreBanco(strConn, strData);

    // A blank name or taxpayer number is sent as "-1"; state, city and company type go as
    // received, blank or not.
    db::RecordsetRef rs = run_procedure(
        *this, "up_LC_Fornecedores_Fornecedores",
        std::vector<Parameter>{{"@AnoVigencia", Variant(AnoVigencia)},
                               {"@UnidadeGestora", Variant(UnidadeGestora)},
                               {"@Estado", Variant(Estado)},
                               {"@Municipio", Variant(Municipio)},
                               {"@NomeFornecedor", Variant(blank(NomeFornecedor) ? std::string("-1") : NomeFornecedor)},
                               {"@NrCGCCPF", Variant(blank(NrCGCCPF) ? std::string("-1") : NrCGCCPF)},
                               {"@TipoEmpresa", Variant(TipoEmpresa)}});

    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = tela.Titulo;
    // Leaves before the column names are set, so the empty table's header carries the title alone.
    if (rs->eof()) return MontaTabelaSemRegistros(header, "", "", 0);
    header->colunasNome = std::vector<std::string>();
    // Six names, in the order in which the row lambda adds its six cells; change both together.
    for (const char* c : {"Nome Fantasia", "Razão Social", "CNPJ/CPF", "UF", "Município", "Porte"}) {
      header->colunasNome->push_back(std::string(c) + "||center");
    }

    // Positions are looked up once, so the row lambda reads fields by index instead of searching
    // by name in each row.
    const size_t fantasy = field_position(*rs, "nm_Fantasia");
    const size_t name = field_position(*rs, "nm_Fornecedor");
    const size_t taxpayer = field_position(*rs, "nr_CGCCPF");
    const size_t state = field_position(*rs, "sg_UF");
    const size_t city = field_position(*rs, "nm_Municipio");
    const size_t size = field_position(*rs, "ds_PorteEmpresa");
    const size_t code = field_position(*rs, "cd_Fornecedor");
    const std::string link_end = "&numpaghist=" + std::to_string(numeroPaginaAtual);
    item formatter;

    auto row = [&](const db::Recordset& r) {
      auto it = std::make_shared<item>();
      it->Dados.reserve(6);
      append_text_cell(it->Dados, TrataNuloTraco(r.field(fantasy)), "||left");
      append_text_cell(it->Dados, TrataNuloTraco(r.field(name)), "||left");
      // Fresh copies for each row, so nothing the formatter does to its arguments carries over to
      // the next row.
      int16_t cpf = layoutCPF, cnpj = layoutCNPJ, kind = 0;
      append_text_cell(it->Dados, formatter.FormataCPFCNPJ(TrataNulo(r.field(taxpayer)), cpf, cnpj, kind), "||center");
      append_text_cell(it->Dados, TrataNuloTraco(r.field(state)), "||center");
      append_text_cell(it->Dados, TrataNuloTraco(r.field(city)), "||left");
      append_text_cell(it->Dados, TrataNuloTraco(r.field(size)), "||left");
      // The row gets a link just when the supplier page is on display. Code 15 on page 3 then ends
      // in "&forn=15&numpaghist=3".
      if (itens.Exibir) it->URL = URLLink + "&forn=" + url_value(TrataNulo(r.field(code))) + link_end;
      return it;
    };

    return render_lc_list(*this, *rs, header, n, numeroPaginaAtual, tipoArquivo, codigoHistorico, row);
  });
}

LUMETRA_REGISTER(LCFornecedores, 0) {
  using hosting::arg;
  using hosting::opt;
  using C = LCFornecedores;
  hosting::ClassBuilder<C> b(info);
  b.creatable();
  register_report_properties(b);
  // The names must follow the C++ parameter order, as they are paired with the member function's
  // parameters by position.
  b.method("MontaFornecedores", &C::MontaFornecedores,
           {arg("layoutCPF"), arg("layoutCNPJ"), arg("AnoVigencia"), arg("UnidadeGestora"), arg("Estado"),
            arg("Municipio"), arg("NomeFornecedor"), arg("NrCGCCPF"), arg("TipoEmpresa"), arg("numeroPaginaAtual"),
            arg("codigoHistorico"), arg("itensPorPagina"), arg("tipoArquivo")})
      .at(6);
  b.method("MontaFornecedorItens", &C::MontaFornecedorItens,
           {arg("UnidadeGestoraLC"), arg("Fornecedor"), arg("BancoDados"), arg("tipoArquivo")})
      .at(7);
  b.method("MontaFornecedorContratos", &C::MontaFornecedorContratos, {arg("Titulo"), arg("Fornecedor")}).at(8);
  b.method("MontaFornecedorAditivos", &C::MontaFornecedorAditivos, {arg("Titulo"), arg("Fornecedor"), arg("UF")})
      .at(9);
  // The host may leave UF out and an empty string is used; that default is given here alone, as
  // the C++ declaration has none.
  b.method("MontaFornecedor_FornecedorItens", &C::MontaFornecedor_FornecedorItens,
           {arg("Titulo"), arg("Fornecedor"), arg("tipo"), opt("UF", Variant(std::string()))})
      .at(10);
}

}  // namespace lumetra
