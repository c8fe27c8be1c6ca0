// The catalogue of the default screen-configuration document: every fixed
// menu command, switch, setting and screen of the portal, in document order.
// A report family is a Comando whose Tela is its first screen; each screen's
// SubTelas holds the screen its rows lead to, one depth further in, so a
// family reads top to bottom as its drill-down chain. An area's Comando ends
// with an empty-code, hidden screen.
//
// Destinations name the portal page that shows a screen: "Quarvela.Web.",
// the area, the page folder and the page. The expense screens that every
// family shares (natures, creditors, commitments, commitment page) point to
// the shared pages.
#include "core/aplicacao_padrao_catalogo.h"

namespace lumetra {

namespace {

// The prefix is joined to the page by adjacent-literal concatenation, so the argument has to be a
// string literal; a const char* variable would not compile. The argument carries the folder and
// the page with a dot between them and must not start with one, because the prefix already ends in
// a dot. CP("Funcao.FuncaoSubFuncao") becomes "Quarvela.Web.CP.Funcao.FuncaoSubFuncao". These
// short macro names ignore namespaces, which is why they are undefined again right after the
// table.
#define CP(page) "Quarvela.Web.CP." page
// The prefix follows where the page lives, not which menu area lists it. Under
// Comando_Administracao the contract, bidding, supplier, product, stock and asset screens use this
// prefix, while the fleet screens beside them use AF. A screen moved to another menu area
// therefore keeps its macro unless its page moves too.
#define LC(page) "Quarvela.Web.LC." page
// Used by the three fleet screens only, for example AF("Frotas.FrotasItens"), which gives
// "Quarvela.Web.AF.Frotas.FrotasItens". A misspelt page still compiles, since the result is plain
// text that nothing here checks.
#define AF(page) "Quarvela.Web.AF." page
// The revenue area mixes two prefixes: the launched-revenue family and the "Receitas" family use
// this one, while the families by nature, by funding source and by day use CP. When adding a
// revenue screen, take the prefix from the page's own location and not from the neighbouring rows.
#define AR(page) "Quarvela.Web.AR." page
// Two screens may share one page: Tela_LotacaoCargos and Tela_LotacaoCargosLotacao both point to
// GP("Lotacao.LotacaoCargos"), one reached by allocation and the other by job. A destination
// therefore does not identify a single screen, and changing such a page means changing each row
// that names it.
#define GP(page) "Quarvela.Web.GP." page

// This page has no folder part: the value is "Quarvela.Web.CP.CategoriaEconomica", which differs
// from the pages of the expense-by-nature family, such as
// CP("CategoriaEconomica.CategoriaEconomicaNivel1"). That family does not use this constant; it
// lists its own four levels and then joins the shared chain at kCredores. The others enter here at
// whatever depth their own screens end, for example depth 6 for the institutional classification
// and depth 4 for the administrative sphere.
constexpr const char* kNatureza = CP("CategoriaEconomica");
// Second step of the shared expense chain, placed one depth below the nature screen, or below
// Nivel4 in the expense-by-nature family. The value "Quarvela.Web.CP.Fornecedores" is not
// interchangeable with two similar destinations in the table: LC("Fornecedores.Fornecedores")
// belongs to the procurement area, and CP("Credores.Credores") serves the creditors area and the
// financial transfers.
constexpr const char* kCredores = CP("Fornecedores");
// Eight rows share this destination, so an edit here moves them all at once, including both chains
// inside the function family, at depths 7 and 12. The daily-movement, direct-purchase and creditor
// families are unaffected, because they name their own commitment pages through CP.
constexpr const char* kEmpenhos = CP("Empenhos");
// Last screen of the shared chain that has a destination. The detail and item rows one depth below
// it carry an empty one, as in the sphere family, where this sits at depth 7 and its two sections
// at depth 8. In the function family the depth 8 row has a third child at depth 9, the
// government-programme screen, which starts a second chain that reaches kEmpenho again at depth 13
// and ends at depth 14.
constexpr const char* kEmpenho = CP("EmpenhoItens");

// Shared label of the download switches in the administration, revenue, expense and
// financial-transfer areas. Each of those rows passes nullptr as titulo, so this text also stands
// for the title, and sets conteudo to "1". Rewording it therefore changes both the description and
// the title of all four switches. Each switch is the last command of its area, just ahead of the
// closing screen.
constexpr const char* kDownload = "Permitir Download de banco de dados ?";
// The two literals join into one string, so the space at the end of the first keeps "58/2011,"
// apart from "70/2012". SubComando_informacoesContabeisMensagem passes this constant as both
// titulo and conteudo; with nullptr there, each would instead stand for a copy of its description,
// "Mensagem". The sentence ends in a colon because it leads up to an address, which is not part of
// the text.
constexpr const char* kMensagemContabil =
    "Nessa opção é possível consultar as informações contábeis que atendem às Instruções Normativas 58/2011, "
    "70/2012 e 89/2013. O acesso encontra-se disponível no endereço:";

// Hiding a row does not hide the rows under it in this table, because each helper stores just the
// flag it is given. A hidden area therefore repeats off on every command and screen, as both
// transfer areas do; leaving it out on one child would store that child as visible, since the
// default is on. The closing screens are off even inside visible areas.
constexpr bool off = false;
// Declared ahead of the helpers because cmd, tela and leaf use it as a default argument. Arguments
// are positional, so a row has to spell it out when it sets a later one: cmd(1, L::E, code,
// kDownload, on, nullptr, "1") writes on merely to reach titulo and conteudo. Rows without such
// arguments leave it out.
constexpr bool on = true;

// A Comando; nullptr for titulo or conteudo means a copy of the description.
constexpr CatalogueEntry cmd(uint8_t depth, Layout layout, const char* codigo, const char* descricao, bool exibir = on,
                             const char* titulo = nullptr, const char* conteudo = nullptr) {
  // The fields are filled by position, so the order here must match the declaration of
  // CatalogueEntry. A command has no destination and no revenue prefix, hence "" and nullptr. A
  // null titulo or conteudo is stored as null, not copied here, so whoever reads the entry has to
  // substitute the description. An empty string is a different value and stays empty, as in the
  // Comando_Pesquisa content. Do not skip exibir when giving a title: a string literal in that
  // position converts silently to true and the title is lost.
  return {depth, layout, codigo, descricao, exibir, "", titulo, conteudo, nullptr};
}
// A screen with SubTelas.
constexpr CatalogueEntry tela(uint8_t depth, const char* codigo, const char* titulo, const char* destino, bool exibir = on) {
  // The screen title goes into the slot that cmd uses for the description, and the title and
  // content slots stay null. An empty destino is normal for sections shown within a parent screen,
  // such as the depth 5 rows under Tela_ContratosItens. This layout does not imply that deeper
  // rows follow: Tela_ContratosAnexos uses it and has none. The layout is thus a choice made per
  // row and cannot be worked out from the depths.
  return {depth, Layout::Tela, codigo, titulo, exibir, destino, nullptr, nullptr, nullptr};
}
// A screen that ends with its Exibir.
constexpr CatalogueEntry leaf(uint8_t depth, const char* codigo, const char* titulo, const char* destino, bool exibir = on) {
  // Differs from tela only in the layout value. Tela_QuadroPessoalNiveis uses leaf and
  // Tela_LotacaoCargos uses tela, although neither has a deeper row after it, so swapping the
  // helpers changes the entry even when the tree stays the same. In the table no leaf is followed
  // by a deeper row; keep it so, because this layout has no place for SubTelas. To give such a
  // screen a child, change it to tela first.
  return {depth, Layout::TelaLeaf, codigo, titulo, exibir, destino, nullptr, nullptr, nullptr};
}
// A screen that hosts a generated revenue-level chain.
constexpr CatalogueEntry revenue(uint8_t depth, const char* codigo, const char* titulo, const char* destino,
                                 const char* prefix) {
  // The one helper that fills the last field; the others leave it null. The prefix is separate
  // from the screen's own code: Tela_ReceitaCategoriaEconomicaFiltro carries
  // "ReceitaCategoriaEconomicaNivel". No deeper rows are listed after either use, since the levels
  // below are generated and not written out here. The host may sit at different depths: 3 when it
  // is the family's first screen, 4 when a filter screen comes before it, as in the funding-source
  // family. There is no exibir parameter, so these screens are stored as visible.
  return {depth, Layout::TelaRevenue, codigo, titulo, on, destino, nullptr, nullptr, prefix};
}
// The hidden, empty-code screen that closes an area or a generic-link entry.
constexpr CatalogueEntry closing(uint8_t depth) { return tela(depth, "", "", "", off); }

using L = Layout;

// Nesting comes from order and depth alone: a row belongs to the nearest earlier row that is one
// depth shallower. The depths 2, 3, 4, 5, 5 after SubComando_Contratos make a chain whose last two
// screens are siblings. Depth may drop by several steps but rises by one at a time, so removing a
// middle screen means renumbering those below it. Codes are not unique keys:
// SubComando_habilitarCategoria and SubComando_informacoesContabeisTipo occur twice, and closing
// rows have an empty code. closing(1) belongs to an area, closing(2) to a menu button's
// subcommand.
constexpr CatalogueEntry kCatalogue[] = {
    // ---- Administração: procurement, contracts, stock, assets, fleet
    cmd(0, L::A, "Comando_Administracao", "Administração"),
    cmd(1, L::A, "SubComando_Contratos", "Contratos"),
    tela(2, "Tela_ContratosFiltro", "Contratos", LC("Contratos.ContratosFiltro")),
    tela(3, "Tela_Contratos", "Contratos", LC("Contratos.Contratos")),
    tela(4, "Tela_ContratosItens", "Contratos", LC("Contratos.ContratosItens")),
    tela(5, "Tela_ContratosProcessosObjeto", "Processo Licitatório (Objeto)", ""),
    tela(5, "Tela_ContratosProcessosItem", "Processo Licitatório (Itens)", ""),
    tela(5, "Tela_ContratosDespesasOrcamentarias", "Despesas Orçamentárias", ""),
    tela(5, "Tela_ContratosAditivosItem", "Aditivos do Contrato", ""),
    tela(5, "Tela_ContratosReajustesItem", "Reajustes do Contrato", ""),
    tela(5, "Tela_ContratosRescisoesItem", "Rescisão do Contrato", ""),
    tela(5, "Tela_ContratosSuspensoesItem", "Suspensão/Cancelamento do Contrato", ""),
    tela(5, "Tela_ContratosAnexos", "Documentos do Contrato", ""),
    tela(5, "Tela_ContratosAnexosAditivo", "Documentos do Aditivo", ""),
    tela(5, "Tela_SituacaoObra", "Situação Obra", ""),
    cmd(1, L::A, "SubComando_Licitacoes", "Licitações"),
    tela(2, "Tela_LicitacoesFiltro", "Licitações", LC("Licitacoes.LicitacoesFiltro")),
    tela(3, "Tela_Licitacoes", "Licitações", LC("Licitacoes.Licitacoes")),
    tela(4, "Tela_LicitacoesItens", "Processo Licitatório", LC("Licitacoes.LicitacoesItens")),
    tela(5, "Tela_LicitacoesInformacoesEdital", "Informações do Edital", ""),
    tela(5, "Tela_LicitacoesDespesasOrcamentarias", "Despesas Orçamentárias", ""),
    tela(5, "Tela_LicitacoesParticipantes", "Participantes", ""),
    tela(5, "Tela_LicitacoesVencedores", "Vencedores", ""),
    tela(5, "Tela_LicitacoesFornecedoresDesclassificados", "Fornecedores Desclassificados", ""),
    tela(5, "Tela_LicitacoesDesclassificados", "Classificados e Desclassificados", ""),
    tela(5, "Tela_LicitacoesContratosItem", "Contratos do Processo", ""),
    tela(5, "Tela_LicitacoesAditivosItem", "Aditivos dos Contratos", ""),
    tela(5, "Tela_LicitacoesReajustesItem", "Reajustes dos Contratos", ""),
    tela(5, "Tela_LicitacoesRescisoesItem", "Rescisões dos Contratos", ""),
    tela(5, "Tela_LicitacoesSuspensoesItem", "Suspensões/Cancelamentos dos Contratos", ""),
    tela(5, "Tela_LicitacoesAnexos", "Documentos do Processo", ""),
    cmd(1, L::A, "SubComando_Fornecedores", "Fornecedores"),
    tela(2, "Tela_FornecedoresFiltro", "Fornecedores", LC("Fornecedores.FornecedoresFiltro")),
    tela(3, "Tela_Fornecedores", "Fornecedores", LC("Fornecedores.Fornecedores")),
    tela(4, "Tela_FornecedoresItens", "Detalhes do Fornecedor", LC("Fornecedores.FornecedoresItens")),
    tela(5, "Tela_FornecedoresContratosItem", "Contratos do Fornecedor", ""),
    tela(5, "Tela_FornecedoresAditivosItem", "Aditivos dos Contratos", ""),
    tela(5, "Tela_FornecedoresItensContratos", "Itens do Contrato", ""),
    tela(5, "Tela_FornecedoresItensContratosAutorizados", "Itens Autorizados", ""),
    cmd(1, L::A, "SubComando_Produtos", "Produtos"),
    tela(2, "Tela_ProdutosFiltro", "Produtos", LC("Produtos.ProdutosFiltro")),
    tela(3, "Tela_ProdutosItens", "Produtos", LC("Produtos.ProdutosItens")),
    tela(4, "Tela_ProdutosContratos", "Contratos", LC("Produtos.ProdutosContratos")),
    cmd(1, L::A, "SubComando_Estoque", "Estoque"),
    tela(2, "Tela_EstoqueFiltro", "Estoque", LC("Estoque.EstoqueFiltro")),
    tela(3, "Tela_EstoqueItens", "Itens do Estoque - Movimento", LC("Estoque.EstoqueItens")),
    tela(4, "Tela_EstoqueDetalhes", "Movimentação do Item", LC("Estoque.EstoqueDetalhes")),
    cmd(1, L::A, "SubComando_Patrimonio", "Patrimônio"),
    tela(2, "Tela_PatrimonioFiltro", "Patrimônio", LC("Patrimonio.PatrimonioFiltro")),
    tela(3, "Tela_PatrimonioItens", "Bens Patrimoniais", LC("Patrimonio.PatrimonioItens")),
    tela(4, "Tela_PatrimonioDetalhes", "Ficha do Bem", LC("Patrimonio.PatrimonioDetalhes")),
    cmd(1, L::A, "SubComando_Frotas", "Frotas"),
    tela(2, "Tela_FrotasFiltro", "Frotas", AF("Frotas.FrotasFiltro")),
    tela(3, "Tela_FrotasItens", "Veículos", AF("Frotas.FrotasItens")),
    tela(4, "Tela_FrotasDetalhes", "Ficha do Veículo", AF("Frotas.FrotasDetalhes")),
    cmd(1, L::E, "SubComando_AdministracaoPermiteDownloadBD", kDownload, on, nullptr, "1"),
    closing(1),

    // ---- Receitas
    cmd(0, L::A, "Comando_Receitas", "Receitas"),
    cmd(1, L::A, "SubComando_LancReceitaInfConsol", "Receitas Lançadas por Natureza"),
    leaf(2, "Tela_LancReceitaInfConsol", "Receitas Lançadas por Natureza", ""),
    cmd(1, L::A, "SubComando_LancamentoReceita", "Lançamento das Receitas"),
    tela(2, "Tela_ReceitaLancadaFiltro", "Lançamento das Receitas", AR("ReceitaLancada.ReceitaLancadaFiltro")),
    tela(3, "Tela_ReceitaLancadaMes", "Receita Mensal", AR("ReceitaLancada.ReceitaLancadaMes")),
    tela(4, "Tela_ReceitaLancadaTipoContabil", "Receita por Tipo", AR("ReceitaLancada.ReceitaLancadaTipoContabil")),
    tela(5, "Tela_ReceitaLancadaTipoTributo", "Receita por Tributo", AR("ReceitaLancada.ReceitaLancadaTipoTributo")),
    cmd(1, L::J, "SubComando_ArrecadacaoReceita", "Arrecadação da Receita"),
    cmd(2, L::A, "SubComando_ReceitaCategoriaEconomica", "Por Natureza da Receita"),
    revenue(3, "Tela_ReceitaCategoriaEconomicaFiltro", "Receita por Natureza", CP("ReceitaCategoria.ReceitaCategoriaFiltro"),
            "ReceitaCategoriaEconomicaNivel"),
    cmd(2, L::A, "SubComando_ReceitaFonteRecurso", "Por Fonte de Recurso"),
    tela(3, "Tela_ReceitaFonteRecursoFiltro", "Receita por Fonte de Recurso", CP("ReceitaFonteRecurso.ReceitaFonteRecursoFiltro")),
    revenue(4, "Tela_ReceitaFonteRecursoFonteRecurso", "Receita por Fonte de Recurso",
            CP("ReceitaFonteRecurso.ReceitaFonteRecurso"), "ReceitaFonteRecursoNivel"),
    cmd(1, L::A, "SubComando_ReceitasDiarias", "Receitas Diárias"),
    tela(2, "Tela_ReceitaDiariaFiltro", "Receitas Diárias", CP("ReceitaDiaria.ReceitaDiariaFiltro")),
    tela(3, "Tela_ReceitaDiaria", "Receitas Diárias", CP("ReceitaDiaria.ReceitaDiaria")),
    cmd(1, L::A, "SubComando_Receitas", "Receitas"),
    tela(2, "Tela_ReceitasFiltro", "Receitas", AR("Receitas.ReceitasFiltro")),
    tela(3, "Tela_ReceitasMes", "Receitas por Mês", AR("Receitas.ReceitasMes")),
    tela(4, "Tela_ReceitasTipoContabil", "Receitas por Tipo Contábil", AR("Receitas.ReceitasTipoContabil")),
    tela(5, "Tela_ReceitasSituacao", "Receitas por Situação", AR("Receitas.ReceitasSituacao")),
    tela(6, "Tela_ReceitasTipoTributo", "Receitas por Tributo", AR("Receitas.ReceitasTipoTributo")),
    cmd(1, L::E, "SubComando_ReceitaPermiteDownloadBD", kDownload, on, nullptr, "1"),
    closing(1),

    // ---- Despesas
    cmd(0, L::A, "Comando_Despesas", "Despesas"),
    cmd(1, L::A, "SubComando_ClassificacaoInstitucional", "Classificação Institucional"),
    tela(2, "Tela_DespesaClassificacaoInstitucionalFiltro", "Despesas por Classificação Institucional",
         CP("ClassificacaoInstitucional.ClassificacaoInstitucionalFiltro")),
    tela(3, "Tela_DespesaClassificacaoInstitucionalOrgao", "Despesas por Órgão",
         CP("ClassificacaoInstitucional.ClassificacaoInstitucionalOrgao")),
    tela(4, "Tela_DespesaClassificacaoInstitucionalUnidade", "Despesas por Unidade Orçamentária",
         CP("ClassificacaoInstitucional.ClassificacaoInstitucionalUnidade")),
    tela(5, "Tela_DespesaClassificacaoInstitucionalDepartamento", "Despesas por Departamento",
         CP("ClassificacaoInstitucional.ClassificacaoInstitucionalDepartamento")),
    tela(6, "Tela_DespesaClassificacaoInstitucionalCategoriaEconomica", "Despesas por Natureza da Despesa", kNatureza),
    tela(7, "Tela_DespesaClassificacaoInstitucionalCredores", "Credores", kCredores),
    tela(8, "Tela_DespesaClassificacaoInstitucionalEmpenhos", "Empenhos", kEmpenhos),
    tela(9, "Tela_DespesaClassificacaoInstitucionalEmpenhoItens", "Empenho", kEmpenho),
    tela(10, "Tela_DespesaClassificacaoInstitucionalDetalhesEmpenho", "Detalhes do Empenho", ""),
    tela(10, "Tela_DespesaClassificacaoInstitucionalItensEmpenho", "Itens do Empenho", ""),
    cmd(1, L::A, "SubComando_Funcao", "Função"),
    tela(2, "Tela_DespesaFuncaoFiltro", "Despesas por Função", CP("Funcao.FuncaoFiltro")),
    tela(3, "Tela_DespesaFuncao", "Despesas por Função", CP("Funcao.Funcao")),
    tela(4, "Tela_DespesaFuncaoSubFuncao", "Despesas por Subfunção", CP("Funcao.FuncaoSubFuncao")),
    tela(5, "Tela_DespesaFuncaoCategoriaEconomica", "Despesas por Natureza da Despesa", kNatureza),
    tela(6, "Tela_DespesaFuncaoCredores", "Credores", kCredores),
    tela(7, "Tela_DespesaFuncaoEmpenhos", "Empenhos", kEmpenhos),
    tela(8, "Tela_DespesaFuncaoEmpenhoItens", "Empenho", kEmpenho),
    tela(9, "Tela_DespesaFuncaoDetalhesEmpenho", "Detalhes do Empenho", ""),
    tela(9, "Tela_DespesaFuncaoItensEmpenho", "Itens do Empenho", ""),
    tela(9, "Tela_DespesaFuncaoPrograma", "Despesas por Programa de Governo", CP("Funcao.FuncaoPrograma")),
    tela(10, "Tela_DespesaFuncaoProgramaCategoriaEconomica", "Despesas por Natureza da Despesa", kNatureza),
    tela(11, "Tela_DespesaFuncaoProgramaCredores", "Credores", kCredores),
    tela(12, "Tela_DespesaFuncaoProgramaEmpenhos", "Empenhos", kEmpenhos),
    tela(13, "Tela_DespesaFuncaoProgramaEmpenhoItens", "Empenho", kEmpenho),
    tela(14, "Tela_DespesaFuncaoProgramaDetalhesEmpenho", "Detalhes do Empenho", ""),
    tela(14, "Tela_DespesaFuncaoProgramaItensEmpenho", "Itens do Empenho", ""),
    cmd(1, L::A, "SubComando_Programa", "Programa de Governo"),
    tela(2, "Tela_DespesaProgramaFiltro", "Despesas por Programa de Governo", CP("Programa.ProgramaFiltro")),
    tela(3, "Tela_DespesaProgramaPrograma", "Despesas por Programa de Governo", CP("Programa.Programa")),
    tela(4, "Tela_DespesaProgramaDestino", "Despesas por Programa de Governo - Ações", CP("Programa.ProgramaDestino")),
    tela(5, "Tela_DespesaProgramaCategoriaEconomica", "Despesas por Natureza da Despesa", kNatureza),
    tela(6, "Tela_DespesaProgramaCredores", "Credores", kCredores),
    tela(7, "Tela_DespesaProgramaEmpenhos", "Empenhos", kEmpenhos),
    tela(8, "Tela_DespesaProgramaEmpenhoItens", "Empenho", kEmpenho),
    tela(9, "Tela_DespesaProgramaDetalhesEmpenho", "Detalhes do Empenho", ""),
    tela(9, "Tela_DespesaProgramaItensEmpenho", "Itens do Empenho", ""),
    cmd(1, L::A, "SubComando_AcaoGoverno", "Ação de Governo"),
    tela(2, "Tela_DespesaAcaoFiltro", "Despesas por Ação de Governo", CP("Acao.AcaoFiltro")),
    tela(3, "Tela_DespesaAcaoDestino", "Despesas por Ação de Governo", CP("Acao.AcaoDestino")),
    tela(4, "Tela_DespesaAcaoAtividade", "Despesas por Ação de Governo - Atividades", CP("Acao.AcaoAtividade")),
    tela(5, "Tela_DespesaAcaoCategoriaEconomica", "Despesas por Natureza da Despesa", kNatureza),
    tela(6, "Tela_DespesaAcaoCredores", "Credores", kCredores),
    tela(7, "Tela_DespesaAcaoEmpenhos", "Empenhos", kEmpenhos),
    tela(8, "Tela_DespesaAcaoEmpenhoItens", "Empenho", kEmpenho),
    tela(9, "Tela_DespesaAcaoDetalhesEmpenho", "Detalhes do Empenho", ""),
    tela(9, "Tela_DespesaAcaoItensEmpenho", "Itens do Empenho", ""),
    cmd(1, L::A, "SubComando_CategoriaEconomica", "Natureza da Despesa"),
    tela(2, "Tela_DespesaCategoriaEconomicaFiltro", "Despesas por Natureza da Despesa",
         CP("CategoriaEconomica.CategoriaEconomicaFiltro")),
    tela(3, "Tela_DespesaCategoriaEconomicaNivel1", "Despesas por Natureza da Despesa",
         CP("CategoriaEconomica.CategoriaEconomicaNivel1")),
    tela(4, "Tela_DespesaCategoriaEconomicaNivel2", "Despesas por Grupo de Despesa",
         CP("CategoriaEconomica.CategoriaEconomicaNivel2")),
    tela(5, "Tela_DespesaCategoriaEconomicaNivel3", "Despesas por Modalidade da Aplicação",
         CP("CategoriaEconomica.CategoriaEconomicaNivel3")),
    tela(6, "Tela_DespesaCategoriaEconomicaNivel4", "Despesas por Elemento da Despesa",
         CP("CategoriaEconomica.CategoriaEconomicaNivel4")),
    tela(7, "Tela_DespesaCategoriaEconomicaCredores", "Credores", kCredores),
    tela(8, "Tela_DespesaCategoriaEconomicaEmpenhos", "Empenhos", kEmpenhos),
    tela(9, "Tela_DespesaCategoriaEconomicaEmpenhoItens", "Empenho", kEmpenho),
    tela(10, "Tela_DespesaCategoriaEconomicaDetalhesEmpenho", "Detalhes do Empenho", ""),
    tela(10, "Tela_DespesaCategoriaEconomicaItensEmpenho", "Itens do Empenho", ""),
    cmd(1, L::A, "SubComando_FonteRecurso", "Fonte de Recursos"),
    tela(2, "Tela_DespesaFonteRecursoFiltro", "Despesas por Fonte de Recursos", CP("FonteRecurso.FonteRecursoFiltro")),
    tela(3, "Tela_DespesaFonteRecursoFonteRecurso", "Despesas por Fonte de Recursos", CP("FonteRecurso.FonteRecurso")),
    tela(4, "Tela_DespesaFonteRecursoDetalhamento", "Despesas por Detalhamento da Fonte de Recursos",
         CP("FonteRecurso.FonteRecursoDetalhamento")),
    tela(5, "Tela_DespesaFonteRecursoCategoriaEconomica", "Despesas por Natureza da Despesa", kNatureza),
    tela(6, "Tela_DespesaFonteRecursoCredores", "Credores", kCredores),
    tela(7, "Tela_DespesaFonteRecursoEmpenhos", "Empenhos", kEmpenhos),
    tela(8, "Tela_DespesaFonteRecursoEmpenhoItens", "Empenho", kEmpenho),
    tela(9, "Tela_DespesaFonteRecursoDetalhesEmpenho", "Detalhes do Empenho", ""),
    tela(9, "Tela_DespesaFonteRecursoItensEmpenho", "Itens do Empenho", ""),
    cmd(1, L::A, "SubComando_EsferaAdministrativa", "Esfera Administrativa"),
    tela(2, "Tela_DespesaEsferaFiltro", "Despesas por Esfera Administrativa", CP("Esfera.EsferaFiltro")),
    tela(3, "Tela_DespesaEsferaEsfera", "Despesas por Esfera Administrativa", CP("Esfera.Esfera")),
    tela(4, "Tela_DespesaEsferaCategoriaEconomica", "Despesas por Natureza da Despesa", kNatureza),
    tela(5, "Tela_DespesaEsferaCredores", "Credores", kCredores),
    tela(6, "Tela_DespesaEsferaEmpenhos", "Empenhos", kEmpenhos),
    tela(7, "Tela_DespesaEsferaEmpenhoItens", "Empenho", kEmpenho),
    tela(8, "Tela_DespesaEsferaDetalhesEmpenho", "Detalhes do Empenho", ""),
    tela(8, "Tela_DespesaEsferaItensEmpenho", "Itens do Empenho", ""),
    cmd(1, L::A, "SubComando_MovimentacaoDiaria", "Movimentação Diária"),
    cmd(2, L::D, "SubComando_habilitarCategoria", "Habilitar campo Categoria ?", on, nullptr, "1"),
    tela(2, "Tela_MovimentacaoDiariaFiltro", "Movimentação Diária", CP("DespesaDiaria.DespesaDiariaFiltro")),
    tela(3, "Tela_MovimentacaoDiariaCredores", "Movimentação Diária - Credores", CP("DespesaDiaria.DespesaDiariaCredores")),
    tela(4, "Tela_MovimentacaoDiariaEmpenhos", "Movimentação Diária - Empenhos", CP("DespesaDiaria.DespesaDiariaEmpenhos")),
    tela(5, "Tela_MovimentacaoDiariaEmpenhoItens", "Movimentação Diária - Empenho",
         CP("DespesaDiaria.DespesaDiariaEmpenhoItens")),
    tela(6, "Tela_MovimentacaoDiariaDetalhesEmpenho", "Detalhes do Empenho", ""),
    tela(6, "Tela_MovimentacaoDiariaItensEmpenho", "Itens do Empenho", ""),
    cmd(1, L::A, "SubComando_ComprasDiretas", "Compras Diretas"),
    cmd(2, L::D, "SubComando_habilitarCategoria", "Habilitar campo Categoria ?", on, nullptr, "1"),
    tela(2, "Detalhes de Compras Diretas", "Movimentações Diárias", CP("ComprasDiretas.ComprasDiretasFiltro")),
    tela(3, "Tela_MovimentacaoDiariaCredores", "Movimentação Diária - Credores", CP("ComprasDiretas.ComprasDiretasCredores")),
    tela(4, "Tela_Teste", "Credores Empenho", CP("ComprasDiretas.ComprasDiretasEmpenhos")),
    tela(5, "Tela_MovimentacaoDiariaEmpenhoItens", "Movimentação Diária - Empenho",
         CP("ComprasDiretas.ComprasDiretasEmpenhoItens")),
    tela(6, "Tela_MovimentacaoDiariaDetalhesEmpenho", "Detalhes do Empenho", ""),
    tela(6, "Tela_MovimentacaoDiariaItensEmpenho", "Itens do Empenho", ""),
    cmd(1, L::F, "grupo_Infor_Liquidacoes", "Liquidacões"),
    leaf(2, "Tela_Liquidacoes", "Liquidações", CP("Liquidacoes.Liquidacoes")),
    cmd(1, L::F, "SubComando_DiariasPassagensDespesas", "Diárias/Passagens/Adiantamento de Viagem"),
    leaf(2, "Tela_DiariasPassagensFiltroDespesas", "Diárias/Passagens/Adiantamento de Viagem",
         CP("DiariasPassagens.DiariasPassagensFiltro")),
    cmd(1, L::F, "SubComando_OrdemCronologicaPagamentos", "Ordem Cronológica de Pagamentos"),
    leaf(2, "Tela_OrdemCronologicaPagamentosFiltro", "Ordem Cronológica de Pagamentos", ""),
    cmd(1, L::G, "grupo_Infor_Beneficiarios", "Informações dos Beneficiários"),
    cmd(1, L::G, "grupo_Info_viagens", "Informações das Viagens"),
    cmd(1, L::A, "SubComando_EmpenhosPagar", "Empenhos a Pagar"),
    tela(2, "Tela_EmpenhosPagarFiltro", "Empenhos a Pagar", CP("EmpenhosPagar.EmpenhosPagarFiltro")),
    tela(3, "Tela_EmpenhosPagarItens", "Empenhos a Pagar", CP("EmpenhosPagar.EmpenhosPagarItens")),
    tela(4, "Tela_EmpenhosPagarDetalhesEmpenho", "Empenhos a Pagar Detalhado", ""),
    cmd(1, L::E, "SubComando_DespesaPermiteDownloadBD", kDownload, on, nullptr, "1"),
    closing(1),

    // ---- Transferências Financeiras
    cmd(0, L::A, "Comando_TransferenciasFinanceiras", "Transferências Financeiras", off),
    cmd(1, L::A, "SubComando_TransferenciasFinanceiras", "Transferências Financeiras", off),
    tela(2, "Tela_TransferenciasFinanceirasFiltro", "Transferência Financeira", CP("Credores.CredoresFiltro"), off),
    tela(3, "Tela_TransferenciasFinanceiras", "Transferências Financeiras", CP("Credores.Credores"), off),
    tela(4, "Tela_TransferenciasFinanceirasTransferencias", "Transferências Financeiras", CP("Credores.CredoresEmpenhos"), off),
    tela(5, "Tela_TransferenciasFinanceirasItens", "Transferência Financeira Itens", CP("Credores.CredoresEmpenhoItens"), off),
    tela(6, "Tela_TransferenciasFinanceirasDetalhes", "Detalhes da Transferência Financeira", "", off),
    cmd(1, L::E, "SubComando_TransferenciasFinanceirasPermiteDownloadBD", kDownload, off, nullptr, "1"),
    closing(1),

    // ---- Transferências Voluntárias
    cmd(0, L::A, "Comando_TransferenciasVoluntarias", "Transferências Voluntárias", off),
    cmd(1, L::A, "SubComando_Recebidos", "Transferências Recebidas", off),
    tela(2, "Tela_ConveniosRecebidosFiltros", "Transferências Recebidas",
         CP("ConveniosRecebidos.ConveniosRecebidosFiltros"), off),
    tela(3, "Tela_ConveniosRecebidosItens", "Recebidos Itens", CP("ConveniosRecebidos.ConveniosRecebidosItens"), off),
    tela(4, "Tela_ConveniosRecebidosDetalhes", "Recebidos Detalhes", "", off),
    cmd(1, L::A, "SubComando_Concedidos", "Transferências Concedidas", off),
    tela(2, "Tela_ConveniosConcedidosFiltros", "Transferências Concedidas",
         CP("ConveniosConcedidos.ConveniosConcedidosFiltros"), off),
    tela(3, "Tela_ConveniosConcedidosItens", "Concedidos Itens", CP("ConveniosConcedidos.ConveniosConcedidosItens"), off),
    tela(4, "Tela_ConveniosConcedidosDetalhes", "Concedidos Detalhes", "", off),
    cmd(1, L::A, "SubComando_ConveniosAditivosRecebidos", "Convênios Recebidos", off),
    tela(2, "Tela_ConveniosAditivosRecebidosFiltros", "Convênios Recebidos",
         CP("ConveniosRecebidosAditivos.ConveniosRecebidosAditivosFiltros"), off),
    tela(3, "Tela_ConveniosRecebidosAditivosItens", "Recebidos Itens",
         CP("ConveniosRecebidosAditivos.ConveniosRecebidosAditivosItens"), off),
    tela(4, "Tela_ConveniosRecebidosAditivosDetalhes", "Recebidos Detalhes", "", off),
    cmd(1, L::A, "SubComando_ConveniosAditivosConcedidos", "Convênios Concedidos", off),
    tela(2, "Tela_ConveniosAditivosConcedidosFiltros", "Convênios Concedidos",
         CP("ConveniosConcedidosAditivos.ConveniosConcedidosAditivosFiltros"), off),
    tela(3, "Tela_ConveniosConcedidosAditivosItens", "Concedidos Itens",
         CP("ConveniosConcedidosAditivos.ConveniosConcedidosAditivosItens"), off),
    tela(4, "Tela_ConveniosConcedidosAditivosDetalhes", "Concedidos Detalhes", "", off),
    closing(1),

    // ---- Credores
    cmd(0, L::A, "Comando_Credores", "Credores"),
    cmd(1, L::A, "SubComando_Credores", "Credores"),
    tela(2, "Tela_CredoresFiltro", "Credores", CP("Credores.CredoresFiltro")),
    tela(3, "Tela_CredoresCredores", "Credores", CP("Credores.Credores")),
    tela(4, "Tela_CredoresEmpenhos", "Empenhos do Credor", CP("Credores.CredoresEmpenhos")),
    tela(5, "Tela_CredoresEmpenhoItens", "Empenho", CP("Credores.CredoresEmpenhoItens")),
    tela(6, "Tela_CredoresDetalhesEmpenho", "Detalhes do Empenho", ""),
    tela(6, "Tela_CredoresItensEmpenho", "Itens do Empenho", ""),
    closing(1),

    // ---- Gestão de Pessoas (payroll settings and staff screens are generated
    // at the end of its SubComandos)
    cmd(0, L::K, "Comando_GestaoPessoas", "Gestão de Pessoas"),
    cmd(1, L::A, "SubComando_GestaoPessoas", "Salários por Lotação/Cargo"),
    tela(2, "Tela_LotacaoFiltro", "Salários por Lotação/Cargo", GP("Lotacao.LotacaoFiltro")),
    tela(3, "Tela_LotacaoPeriodo", "Gestão de Pessoas / Período", GP("Lotacao.LotacaoPeriodo")),
    tela(4, "Tela_LotacaoNiveis", "Gestão de Pessoas / Lotação", GP("Lotacao.LotacaoNiveis")),
    tela(5, "Tela_LotacaoCargos", "Gestão de Pessoas / Cargo", GP("Lotacao.LotacaoCargos")),
    cmd(1, L::A, "SubComando_Cargo", "Cargos"),
    tela(2, "Tela_CargoFiltro", "Cargos", GP("Cargo.CargoFiltro")),
    tela(3, "Tela_CargoCargo", "Gestão de Pessoas / Cargo", GP("Cargo.CargoCargo")),
    tela(4, "Tela_CargoLotacaoNiveis", "Gestão de Pessoas / Lotação / Cargo", GP("Cargo.CargoLotacaoNiveis")),
    tela(5, "Tela_LotacaoCargosLotacao", "Gestão de Pessoas / Lotação", GP("Lotacao.LotacaoCargos")),
    cmd(1, L::A, "SubComando_QuadroPessoal", "Quadro de Pessoal"),
    tela(2, "Tela_QuadroPessoalFiltro", "Quadro de Pessoal", GP("QuadroPessoal.QuadroPessoalFiltro")),
    tela(3, "Tela_QuadroPessoalPeriodo", "Quadro de Pessoal", GP("QuadroPessoal.QuadroPessoalPeriodo")),
    leaf(4, "Tela_QuadroPessoalNiveis", "Quadro de Pessoal por Lotação", GP("QuadroPessoal.QuadroPessoalNiveis")),
    cmd(1, L::A, "SubComando_SalarioPorColaborador", "Salários por Colaborador"),
    leaf(2, "Tela_ConsultaSalarioColaboradorFiltro", "Salários por Colaborador",
         GP("SalarioColaborador.ConsultaSalarioColaboradorFiltro")),
    cmd(1, L::A, "SubComando_PlanoCargosSalarios", "Plano de Cargos e Salários"),
    tela(2, "Tela_ConsultaPlanodeCargosSalarios", "Plano de Cargos e Salários",
         GP("PlanoCargosSalarios.ConsultaPlanodeCargosSalarios")),
    cmd(1, L::A, "SubComando_TabelaCargosSalarios", "Tabela de Remuneração dos Cargos e Funções"),
    leaf(2, "Tela_ConsultaTabeladeCargosSalarios", "Tabela de Remuneração dos Cargos e Funções",
         GP("TabelaCargosSalarios.ConsultaTabeladeCargosSalarios")),
    cmd(1, L::A, "SubComando_ServidoresAtivos", "Servidores/Empregados Ativos", off),
    leaf(2, "Tela_ServidoresAtivosFiltro", "Servidores/Empregados Ativos", GP("ServidoresAtivos.ServidoresAtivos"), off),
    cmd(1, L::A, "SubComando_ServidoresInativos", "Servidores Inativos", off),
    leaf(2, "Tela_ServidoresInativosFiltro", "Servidores Inativos", GP("ServidoresInativos.ServidoresInativos"), off),
    cmd(1, L::F, "SubComando_DiariasPassagensGP", "Diárias/Passagens/Adiantamento de Viagem"),
    leaf(2, "Tela_DiariasPassagensFiltroGP", "Diárias/Passagens/Adiantamento de Viagem",
         GP("DiariasPassagens.DiariasPassagensFiltro")),
    cmd(1, L::Field, "Campo_Em_Liquidacao", "Em Liquidação"),
    cmd(1, L::Field, "Campo_documentos_Comprobatorios", "Documentos Comprobatórios"),
    closing(1),

    // ---- Informações Contábeis
    cmd(0, L::B, "Comando_informacoesContabeis", "Informações Contábeis", off, nullptr, "Informações Contábeis"),
    cmd(1, L::D, "SubComando_informacoesContabeisExiste", "Possui Pellix ?", off, nullptr, "1"),
    cmd(1, L::D, "SubComando_informacoesContabeisEndereco", "Endereço", off, "Insira o link aqui", ""),
    cmd(1, L::B, "SubComando_informacoesContabeisMensagem", "Mensagem", off, kMensagemContabil, kMensagemContabil),
    cmd(1, L::B, "SubComando_informacoesContabeisTipo", "Tipo de Texto Legal", off, "", ""),

    // ---- Publicações
    cmd(0, L::B, "Comando_Publicacoes", "Publicações", on, nullptr, "Outras Publicações"),
    cmd(1, L::C, "SubComando_publicacoes", "Outras Publicações", on, nullptr, "Publicações"),
    tela(2, "Tela_publicacoesFiltro", "Outras Publicações", ""),
    leaf(3, "Tela_publicacoesConsulta", "Consulta de Publicações", ""),
    cmd(1, L::C, "SubComando_PrestacaoContas", "Prestação de Contas"),
    leaf(2, "Tela_PrestacaoContasFiltro", "Prestação de Contas", ""),
    cmd(1, L::C, "SubComando_ExecucaoOrcamentaria", "Execução Orçamentária (RREO)"),
    leaf(2, "Tela_ExecucaoOrcamentariaFiltro", "Execução Orçamentária (RREO)", ""),
    cmd(1, L::C, "SubComando_GestaoFiscal", "Gestão Fiscal(RGF)"),
    leaf(2, "Tela_GestaoFiscalFiltro", "Gestão Fiscal (RGF)", ""),
    cmd(1, L::C, "SubComando_PedidosInformacao", "Estatísticas dos Pedidos de Informação"),
    leaf(2, "Tela_PedidosInformacao", "Estatísticas dos Pedidos de Informação", ""),
    cmd(1, L::C, "SubComando_AuditoriasInspecao", "Auditorias e Inspeções do Controle Interno"),
    leaf(2, "Tela_AuditoriasInspecao", "Auditorias e Inspeções do Controle Interno", ""),

    // ---- Acesso à Informação
    cmd(0, L::B, "Comando_AcessoInformacao", "Acesso à Informação", on, "Acesso a Informação", "Acesso a Informação"),
    cmd(1, L::C, "SubComando_PerguntasFrequentes", "Perguntas Frequentes", on, nullptr, "1"),
    leaf(2, "Tela_PerguntasFrequentes", "Perguntas Frequentes", ""),
    cmd(1, L::C, "SubComando_EstruturaOrganizacional", "Estrutura Organizacional"),
    leaf(2, "Tela_EstruturaOrganizacional", "Estrutura Organizacional", ""),
    cmd(1, L::H, "SubComando_Acessibilidade", "Acessibilidade"),
    leaf(2, "Tela_Acessibilidade", "Acessibilidade", ""),
    cmd(1, L::B, "SubComando_TituloGuiaPortal", "Lumetra", on, "Lumetra", "Nome Complementar do Portal"),
    cmd(1, L::H, "SubComando_PedidoInformacao", "Pedido de Informação"),
    leaf(2, "Tela_PedidoInformacao", "Pedido de Informação", ""),
    cmd(1, L::H, "SubComando_SIC", "Serviço de Informação ao Cidadão"),
    leaf(2, "Tela_SIC", "Serviço de Informação ao Cidadão", ""),
    cmd(1, L::H, "SubComando_informacoesContabeisTipo", "Tipo de Texto Legal", on, "", ""),
    leaf(2, "Tela_informacoesContabeisTipo", "Tipo de Texto Legal", ""),

    // ---- Pesquisa
    cmd(0, L::B, "Comando_Pesquisa", "Pesquisa", on, nullptr, ""),
    cmd(1, L::D, "SubComando_Pesquisa", "Itens que correspondem a pesquisa", on, nullptr, "1"),

    // ---- Dados Abertos
    cmd(0, L::B, "Comando_DadosAbertos", "Dados Abertos", off, nullptr, "Dados Abertos"),
    cmd(1, L::C, "SubComando_DadosAbertos", "Dados Abertos", off, nullptr, ""),
    leaf(2, "Tela_DadosAbertos", "Dados Abertos", "", off),

    // ---- the three configurable menu buttons
    cmd(0, L::B, "Comando_BotaoDinamico11", "Menu 1 - Dinâmico", off, nullptr, "Informe o conteúdo"),
    cmd(1, L::I, "SubComando_BotaoDinamico11-1", "Sub Menu 1", off, nullptr, "Sub Menu 1"),
    closing(2),
    cmd(0, L::B, "Comando_BotaoDinamico12", "Menu 2 - Dinâmico", off, nullptr, "Informe o conteúdo"),
    cmd(1, L::I, "SubComando_BotaoDinamico12-2", "Sub Menu 2", off, nullptr, "Sub Menu 2"),
    closing(2),
    cmd(0, L::B, "Comando_BotaoDinamico13", "Menu 3 - Dinâmico", off, nullptr, "Informe o conteúdo"),
    cmd(1, L::I, "SubComando_BotaoDinamico13-3", "Sub Menu 3", off, nullptr, "Sub Menu 3"),
    closing(2),
};

#undef CP
#undef LC
#undef AF
#undef AR
#undef GP

}  // namespace

// The span takes its length from the array, so added or removed rows need no count updated. It
// refers to a constant with static storage whose text fields point to string literals or are null,
// so callers may keep the span or its pointers for the life of the program and must not free them.
// The array itself is private to this source file, which makes this function the way in. Entries
// arrive as a flat list in document order, and a reader has to walk them from the front to rebuild
// the nesting from the depths.
std::span<const CatalogueEntry> aplicacao_catalogue() { return kCatalogue; }

}  // namespace lumetra
