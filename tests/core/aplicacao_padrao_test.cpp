// The default screen-configuration document: the fixed catalogue counted as
// the portal relies on it (entries, hidden entries, destinations by area,
// child orders, twins), the titles other screens' reports state, the
// generated parts for a warehouse with levels, personnel databases and
// units, and the default through the store, the look-ups and the merge.
#include <gtest/gtest.h>

#include <map>

#include "core/aplicacao_fixture.h"
#include "core/aplicacao_xml.h"
#include "platform/variant/error.h"
#include "services/screen_doors.h"

namespace lumetra::testing {
namespace {

// Reads the direct child called `name`, not a deeper descendant, so a Comando's Titulo is never
// confused with the Titulo of a Tela nested inside it.
std::string child_text(xml::Node n, const char* name) { return xml::text(xml::child(n, name)); }

// The child element names of an entry, joined by " ".
std::string child_names(xml::Node n) {
  // The order of the names is part of the result, so two entries with the same children in a
  // different order give different strings. The tests use this to pin child orders. Nodes that are
  // not elements are skipped and add nothing.
  std::string out;
  for (xml::Node c = xml::child_at(n, 0); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (!out.empty()) out += ' ';
    out += c.name();
  }
  return out;
}

// Builds a fresh default from whatever warehouse this thread's module settings name, so a fixture
// must be constructed before the call. The parse check is not fatal: a failed parse is reported
// and the document is still returned. Nodes are handles into the document, so callers keep it in a
// local variable for as long as they use its nodes.
xml::Document default_document() {
  xml::Document doc;
  xml::ParseStatus st = doc.parse(to_text(MontaAplicacaoPadrao()));
  EXPECT_TRUE(st.ok) << st.description << " at " << st.offset;
  return doc;
}

// Finds the first entry in document order whose Codigo equals `code` exactly. The callback returns
// true to go on and false to stop, so a later twin is never reached. Without a match the node
// stays empty and tests as false. The case must match here, unlike in tela_from, which finds
// VerbaDescontosDs2 under "verbadescontosds2".
xml::Node entry_of(const xml::Document& doc, const char* tag, std::string_view code) {
  xml::Node found;
  xml::for_each_element(doc.document(), tag, [&](xml::Node n) {
    if (child_text(n, "Codigo") != code) return true;
    found = n;
    return false;
  });
  return found;
}

// A warehouse whose look-ups return nothing: only the fixed entries.
struct EmptyLookups : DocumentWarehouse {
  // The catalogue tables must exist even when empty, because a failing database look-up raises
  // instead of giving an empty list. The procedures for revenue levels and managing units are not
  // registered here, and the tests expect the default to be built all the same, without those
  // parts.
  EmptyLookups() {
    make(50, std::nullopt);
    add_catalogue();
  }
};

TEST(MontaAplicacaoPadrao, FixedCatalogueCounts) {
  EmptyLookups d;
  xml::Document doc = default_document();
  xml::Node root = doc.root();
  ASSERT_EQ(xml::name(root), "Aplicacao");
  // The std::string on one side makes this a comparison of characters; two plain char pointers
  // would be compared by address.
  EXPECT_EQ(root.attribute("xmlns:xsd").value(), std::string("http://www.w3.org/2001/XMLSchema"));
  EXPECT_EQ(root.attribute("xmlns:xsi").value(), std::string("http://www.w3.org/2001/XMLSchema-instance"));
  EXPECT_EQ(child_text(root, "Nome"), "Quarvela");

  // These lists hold the entries of every depth, nested ones included, while the walk over
  // Comandos further down sees the top level alone.
  const auto comandos = xml::elements_by_tag_name(doc.document(), "Comando");
  const auto telas = xml::elements_by_tag_name(doc.document(), "Tela");
  EXPECT_EQ(comandos.size(), 89u);
  EXPECT_EQ(telas.size(), 215u);

  std::vector<std::string> top;
  // Walks siblings without filtering by type, so a stray text node between commands would show up
  // as an extra empty code and fail the comparison. The vector comparison also fixes the order of
  // the fifteen commands.
  for (xml::Node c = xml::child_at(xml::child(root, "Comandos"), 0); c; c = c.next_sibling()) top.push_back(child_text(c, "Codigo"));
  EXPECT_EQ(top, (std::vector<std::string>{
                     "Comando_Administracao", "Comando_Receitas", "Comando_Despesas", "Comando_TransferenciasFinanceiras",
                     "Comando_TransferenciasVoluntarias", "Comando_Credores", "Comando_GestaoPessoas",
                     "Comando_informacoesContabeis", "Comando_Publicacoes", "Comando_AcessoInformacao", "Comando_Pesquisa",
                     "Comando_DadosAbertos", "Comando_BotaoDinamico11", "Comando_BotaoDinamico12", "Comando_BotaoDinamico13"}));

  int hidden = 0, empty_code_screens = 0, without_subtelas = 0;
  std::map<std::string, int> by_area;
  for (const auto& list : {comandos, telas}) {
    // Adds 1 for an entry whose Exibir is exactly "false" in lower case; another spelling would
    // not be counted. Commands and screens share the one total.
    for (xml::Node n : list) hidden += child_text(n, "Exibir") == "false";
  }
  for (xml::Node t : telas) {
    // A search by rfind from position 0 can match only at the start, so this is a prefix test: the
    // five children come first and in this order, and SubTelas may follow. RetornaNiveisXML leaves
    // out a Tela with fewer than five children, so a missing one would cost a level.
    EXPECT_EQ(child_names(t).rfind("Codigo Titulo Destino Repeticoes Exibir", 0), 0u) << child_text(t, "Codigo");
    EXPECT_EQ(child_text(t, "Repeticoes"), "0");
    const std::string dest = child_text(t, "Destino");
    // The prefix "Quarvela.Web." is 13 characters long, so the two characters at index 13 are the
    // area: "Quarvela.Web.CP.DespesaDiaria.DespesaDiariaCredores" gives "CP". Screens without a
    // destination are gathered under the empty key, because substr would throw on an empty string.
    by_area[dest.empty() ? "" : dest.substr(13, 2)]++;  // "Quarvela.Web.XX."
    if (!dest.empty()) {
      EXPECT_EQ(dest.rfind("Quarvela.Web.", 0), 0u) << dest;
    }
    without_subtelas += !xml::child(t, "SubTelas");
    if (child_text(t, "Codigo").empty()) {
      ++empty_code_screens;
      EXPECT_EQ(child_names(t), "Codigo Titulo Destino Repeticoes Exibir SubTelas");
      EXPECT_EQ(child_text(t, "Exibir"), "false");
    }
  }
  EXPECT_EQ(hidden, 53);
  EXPECT_EQ(empty_code_screens, 10);
  EXPECT_EQ(without_subtelas, 25);  // 23 by the catalogue, 2 revenue hosts without levels
  // The groups add up to the 215 screens counted above: 80 + 88 + 18 + 17 + 9 + 3. A new screen
  // therefore changes both this map and the total.
  EXPECT_EQ(by_area, (std::map<std::string, int>{{"", 80}, {"CP", 88}, {"LC", 18}, {"GP", 17}, {"AR", 9}, {"AF", 3}}));

  // Child orders of the fixed commands.
  std::map<std::string, int> orders;
  // Groups the commands by their exact sequence of children. The expected counts below add up to
  // the 89 commands, so a command with a new or altered order cannot go unnoticed.
  for (xml::Node c : comandos) orders[child_names(c)]++;
  EXPECT_EQ(orders, (std::map<std::string, int>{
                        {"Codigo Descricao Exibir SubComandos Tela", 43},
                        {"Codigo Descricao Titulo Exibir Conteudo SubComandos", 11},
                        {"Codigo Titulo Descricao Exibir Conteudo SubComandos Tela", 9},
                        {"Codigo Titulo Descricao Exibir Conteudo SubComandos", 5},
                        {"Codigo Titulo Descricao Exibir Conteudo", 4},
                        {"Codigo Descricao Exibir Tela", 4},
                        {"Codigo Descricao Exibir", 4},
                        {"Codigo Descricao Titulo Exibir Conteudo SubComandos Tela", 4},
                        {"Codigo Descricao Titulo Exibir Conteudo LinkGenerico SubComandos Tela", 3},
                        {"Codigo Descricao Exibir SubComandos", 1},
                        {"Codigo Descricao Exibir SubComandos Comando Comando Tela", 1},
                    }));
  // The managing-units command exists only when the unit look-up returns rows, and the two hosts
  // gain SubTelas only when there are revenue levels. The GeneratedParts test checks the opposite
  // case for both.
  EXPECT_FALSE(entry_of(doc, "Comando", "Comando_Unidades_Gestoras"));
  for (const char* host : {"Tela_ReceitaCategoriaEconomicaFiltro", "Tela_ReceitaFonteRecursoFonteRecurso"}) {
    EXPECT_EQ(child_names(entry_of(doc, "Tela", host)), "Codigo Titulo Destino Repeticoes Exibir") << host;
  }
}

// The look-up rules the catalogue's twins and spellings rely on.
TEST(MontaAplicacaoPadrao, CatalogueLookUps) {
  EmptyLookups d;
  xml::Document doc = default_document();
  // The second argument chooses the tag that is searched: true for Tela, false for Comando. When a
  // code occurs twice, the first entry in document order answers, so the order of the twins
  // decides what a visitor sees.
  EXPECT_FALSE(tela_from(doc, false, "SubComando_informacoesContabeisTipo").Exibir);  // the first twin
  EXPECT_EQ(child_text(entry_of(doc, "Tela", "Tela_MovimentacaoDiariaCredores"), "Destino"),
            "Quarvela.Web.CP.DespesaDiaria.DespesaDiariaCredores");
  Tela docs = tela_from(doc, false, "Campo_Documentos_Comprobatorios");
  EXPECT_TRUE(docs.Existe);
  EXPECT_EQ(docs.Titulo, "Documentos Comprobatórios");
  EXPECT_EQ(tela_from(doc, false, "Campo_Em_Liquidacao").Titulo, "Em Liquidação");
  EXPECT_TRUE(tela_from(doc, false, "grupo_Infor_Liquidacoes").Exibir);
  EXPECT_FALSE(tela_from(doc, true, "Tela_ConsultaPlanoCargosSalarios").Existe);
  // The same code is looked for under both tags: it exists as a Comando and not as a Tela, so a
  // caller that passes the wrong flag gets the not-found defaults.
  EXPECT_FALSE(tela_from(doc, true, "SubComando_OrdemCronologicaPagamentos").Existe);
  EXPECT_TRUE(tela_from(doc, false, "SubComando_OrdemCronologicaPagamentos").Existe);
  for (const char* absent : {"Tela_Compras_Diretas", "grupo_Infor_Pagamentos", "grupo_Infor_Retencao", "Tela_Convenios",
                             "Tela_DespesaCategoriaEconomicaNivel5", "Tela_ContratosInstrumentoContratualOrdemServico"}) {
    EXPECT_FALSE(tela_from(doc, true, absent).Existe) << absent;
    EXPECT_FALSE(tela_from(doc, false, absent).Existe) << absent;
  }
  // The first empty-code screen closes Comando_Administracao.
  xml::Node first_empty;
  // CarregaTela with an empty code returns the first Tela whose Codigo is empty, so it matters
  // which command holds that screen. It is a direct child of its command, hence the single step to
  // the parent.
  xml::for_each_element(doc.document(), "Tela", [&](xml::Node t) {
    if (!child_text(t, "Codigo").empty()) return true;
    first_empty = t;
    return false;
  });
  EXPECT_EQ(child_text(xml::parent(first_empty), "Codigo"), "Comando_Administracao");
  for (const char* b : {"Comando_BotaoDinamico11", "Comando_BotaoDinamico12", "Comando_BotaoDinamico13"}) {
    xml::Node e = entry_of(doc, "Comando", b);
    // Positions count from 0. In the order Codigo, Descricao, Titulo, Exibir, Conteudo, position 1
    // is Descricao and position 4 is Conteudo.
    EXPECT_EQ(xml::name(xml::child_at(e, 1)), "Descricao");
    EXPECT_EQ(xml::name(xml::child_at(e, 4)), "Conteudo");
  }
  const std::string direct = "Detalhes de Compras Diretas";
  // This text, spaces included, is the Codigo of a screen and not its title, which is different.
  EXPECT_EQ(tela_from(doc, true, direct).Titulo, "Movimentações Diárias");
  EXPECT_EQ(tela_from(doc, true, "Tela_Teste").Titulo, "Credores Empenho");
  EXPECT_EQ(CarregaTelaGenerico(false, "SubComando_BotaoDinamico11"), "");  // hidden: no generic link
  EXPECT_EQ(generic_links_from(doc, false, "SubComando_BotaoDinamico12"), "");
}

// Titles that the reports of the other areas state for the default document.
TEST(MontaAplicacaoPadrao, TitlesTheReportsRelyOn) {
  EmptyLookups d;
  xml::Document doc = default_document();
  const std::pair<const char*, const char*> titles[] = {
      {"Tela_DespesaAcaoAtividade", "Despesas por Ação de Governo - Atividades"},
      {"Tela_DespesaCategoriaEconomicaNivel1", "Despesas por Natureza da Despesa"},
      {"Tela_DespesaCategoriaEconomicaNivel2", "Despesas por Grupo de Despesa"},
      {"Tela_DespesaCategoriaEconomicaNivel3", "Despesas por Modalidade da Aplicação"},
      {"Tela_DespesaCategoriaEconomicaNivel4", "Despesas por Elemento da Despesa"},
      {"Tela_EmpenhosPagarDetalhesEmpenho", "Empenhos a Pagar Detalhado"},
      {"Tela_ReceitaDiaria", "Receitas Diárias"},
      {"Tela_ReceitaLancadaMes", "Receita Mensal"},
      {"Tela_ReceitaLancadaTipoContabil", "Receita por Tipo"},
      {"Tela_ReceitaLancadaTipoTributo", "Receita por Tributo"},
      {"Tela_LotacaoPeriodo", "Gestão de Pessoas / Período"},
      {"Tela_LotacaoNiveis", "Gestão de Pessoas / Lotação"},
      {"Tela_LotacaoCargos", "Gestão de Pessoas / Cargo"},
      {"Tela_CargoCargo", "Gestão de Pessoas / Cargo"},
      {"Tela_CargoLotacaoNiveis", "Gestão de Pessoas / Lotação / Cargo"},
      {"Tela_LotacaoCargosLotacao", "Gestão de Pessoas / Lotação"},
      {"Tela_ServidoresAtivosFiltro", "Servidores/Empregados Ativos"},
      {"Tela_QuadroPessoalPeriodo", "Quadro de Pessoal"},
      {"Tela_ServidoresInativosFiltro", "Servidores Inativos"},
      {"Tela_Contratos", "Contratos"},
      {"Tela_ContratosItens", "Contratos"},
      {"Tela_ContratosProcessosObjeto", "Processo Licitatório (Objeto)"},
      {"Tela_ContratosProcessosItem", "Processo Licitatório (Itens)"},
      {"Tela_ContratosDespesasOrcamentarias", "Despesas Orçamentárias"},
      {"Tela_ContratosAditivosItem", "Aditivos do Contrato"},
      {"Tela_ContratosReajustesItem", "Reajustes do Contrato"},
      {"Tela_ContratosRescisoesItem", "Rescisão do Contrato"},
      {"Tela_ContratosSuspensoesItem", "Suspensão/Cancelamento do Contrato"},
      {"Tela_ContratosAnexos", "Documentos do Contrato"},
      {"Tela_ContratosAnexosAditivo", "Documentos do Aditivo"},
      {"Tela_SituacaoObra", "Situação Obra"},
      {"Tela_FornecedoresItensContratos", "Itens do Contrato"},
      {"Tela_FornecedoresItensContratosAutorizados", "Itens Autorizados"},
      {"Tela_ProdutosContratos", "Contratos"},
      {"Tela_EstoqueItens", "Itens do Estoque - Movimento"},
      {"Tela_TransferenciasFinanceirasFiltro", "Transferência Financeira"},
      {"Tela_DadosAbertos", "Dados Abertos"},
  };
  // Both checks are needed for a clear report: a look-up that finds nothing returns the code
  // itself as Titulo, so the title check alone would not tell a missing screen from a renamed one.
  // Neither check is fatal, so one run lists all the wrong titles.
  for (const auto& [code, title] : titles) {
    Tela t = tela_from(doc, true, code);
    EXPECT_TRUE(t.Existe) << code;
    EXPECT_EQ(t.Titulo, title) << code;
  }
  // Two codes lead to the same destination while their titles differ, so the destination alone
  // does not identify a screen.
  EXPECT_EQ(child_text(entry_of(doc, "Tela", "Tela_LotacaoCargosLotacao"), "Destino"),
            child_text(entry_of(doc, "Tela", "Tela_LotacaoCargos"), "Destino"));
  // Every screen with a code has a title a visitor can read.
  for (xml::Node t : xml::elements_by_tag_name(doc.document(), "Tela")) {
    // The ten screens with an empty code are passed over, which leaves 205 of the 215 to be
    // checked.
    if (!child_text(t, "Codigo").empty()) {
      EXPECT_FALSE(child_text(t, "Titulo").empty()) << child_text(t, "Codigo");
    }
  }
}

// Two revenue levels, three personnel databases, four managing units (one
// with "&" in its name).
struct GeneratedParts : DocumentWarehouse {
  // The rows are chosen to tell similar rules apart. Three databases have ID_AREA 1 and become
  // payroll commands; DW_CP has ID_AREA 4 and does not. The levels are numbered 1 and 3, so codes
  // made from the number would differ from codes made from the position. The fourth unit lies in
  // DW_CP2, whose name begins like DW_CP. The tables must be made before the rows are inserted.
  GeneratedParts() {
    make(50, std::nullopt);
    add_catalogue();
    w.exec(database,
           "INSERT INTO DBDESTINO VALUES (1, 'DW_GP_A', 'prefeitura a', 2015, 1, 1), (2, 'DW_GP_B', 'camara b', 2015, 1, 1),"
           " (3, 'DW_GP_C', 'Fundo C', 2014, 1, 1), (4, 'DW_CP', 'prefeitura a', 2015, 1, 4);"
           "INSERT INTO CONFIGDB VALUES (1, 1), (2, 2), (3, 3), (4, 4);"
           "INSERT INTO PARAMETRIZACOES_PORTAL VALUES ('prefeitura a');");
    w.add_procedure(database, "up_EstruturaNiveisReceita", "",
                    "SELECT 1 AS nr_nivel, 'Categoria Econômica' AS ds_Nivel UNION ALL SELECT 3, 'Espécie & Rubrica'");
    w.add_procedure(database, "up_BuscaTdasUgsFinanceira", "",
                    "SELECT '1' AS cd_unidadegestora, 'Prefeitura & Cia' AS ds_unidadegestora, 'DW_CP' AS nm_dbdestino "
                    "UNION ALL SELECT '2', 'Saúde', 'DW_CP' UNION ALL SELECT '3', 'Educação', 'DW_CP' "
                    "UNION ALL SELECT '4', 'Previdência', 'DW_CP2'");
  }
};

TEST(MontaAplicacaoPadrao, GeneratedParts) {
  GeneratedParts d;
  xml::Document doc = default_document();
  // Each personnel database adds its own command and five items, 6 × 3 = 18, and the managing
  // units add an outer and an inner command: 89 + 18 + 2 = 109.
  EXPECT_EQ(xml::elements_by_tag_name(doc.document(), "Comando").size(), 89u + 6 * 3 + 2);
  // Two levels under each of two hosts give 4, nine staff screens for each of three databases give
  // 27, the units give 4, and the outer units command has one screen of its own: 215 + 4 + 27 + 4
  // + 1 = 251.
  EXPECT_EQ(xml::elements_by_tag_name(doc.document(), "Tela").size(), 215u + 2 * 2 + 9 * 3 + 4 + 1);

  // Revenue levels: codes by position, nested, the last without SubTelas.
  for (const char* prefix : {"ReceitaCategoriaEconomicaNivel", "ReceitaFonteRecursoNivel"}) {
    SCOPED_TRACE(prefix);
    xml::Node one = entry_of(doc, "Tela", std::string("Tela_") + prefix + "1");
    xml::Node two = entry_of(doc, "Tela", std::string("Tela_") + prefix + "2");
    // This check is fatal, since the comparisons below mean nothing on empty nodes.
    ASSERT_TRUE(one && two);
    EXPECT_EQ(child_text(one, "Titulo"), "Receita por Categoria Econômica");
    EXPECT_EQ(child_text(two, "Titulo"), "Receita por Espécie & Rubrica");
    EXPECT_EQ(child_text(two, "Destino"), "Quarvela.Web.CP.ReceitaCategoria.ReceitaCategoriaNivel2");
    // The first parent is the SubTelas element and the second is the screen that owns it, so two
    // steps up from level 2 must reach level 1.
    EXPECT_EQ(xml::parent(xml::parent(two)), one);
    EXPECT_EQ(child_names(two), "Codigo Titulo Destino Repeticoes Exibir");
    // The second level carries nr_nivel 3 but gets the code ending in 2, because the suffix is the
    // place in the list. A code ending in 3 would mean that the number had been used.
    EXPECT_FALSE(entry_of(doc, "Tela", std::string("Tela_") + prefix + "3"));
  }
  EXPECT_EQ(child_text(xml::parent(xml::parent(entry_of(doc, "Tela", "Tela_ReceitaCategoriaEconomicaNivel1"))), "Codigo"),
            "Tela_ReceitaCategoriaEconomicaFiltro");

  // Payroll settings: one command per personnel database, in list order.
  xml::Node gp_subs = xml::child(entry_of(doc, "Comando", "Comando_GestaoPessoas"), "SubComandos");
  std::vector<std::string> after;
  bool seen = false;
  for (xml::Node c = xml::child_at(gp_subs, 0); c; c = c.next_sibling()) {
    if (seen) after.push_back(std::string(c.name()) + ":" + child_text(c, "Codigo"));
    // The flag is set after the push, so the marker entry is left out and collection starts with
    // its next sibling. The tag is kept with the code because the generated Tela entries sit
    // directly in SubComandos, after the generated commands.
    seen = seen || child_text(c, "Codigo") == "SubComando_DiariasPassagensGP";
  }
  EXPECT_EQ(after, (std::vector<std::string>{"Comando:DW_GP_A", "Comando:DW_GP_B", "Comando:DW_GP_C",
                                             "Tela:Tela_DW_GP_A_ServidoresEfetivos", "Tela:Tela_DW_GP_B_ServidoresEfetivos",
                                             "Tela:Tela_DW_GP_C_ServidoresEfetivos"}));
  xml::Node b = entry_of(doc, "Comando", "DW_GP_B");
  EXPECT_EQ(child_names(b), "Codigo Titulo Descricao Exibir Conteudo SubComandos");
  // The title joins "Tela_", the database name and the owner in capitals: 'camara b' becomes
  // "CAMARA B".
  EXPECT_EQ(child_text(b, "Titulo"), "Tela_DW_GP_B - CAMARA B");
  std::vector<std::string> items;
  for (xml::Node c = xml::child_at(xml::child(b, "SubComandos"), 0); c; c = c.next_sibling()) items.push_back(child_text(c, "Codigo"));
  // The digit at the end is the zero-based place of the database in the list, which keeps the
  // codes apart: DW_GP_A has 0, DW_GP_B has 1 and DW_GP_C has 2.
  EXPECT_EQ(items, (std::vector<std::string>{"VerbaDescontosCd1", "VerbaDescontos13Cd1", "VerbaDescontosDs1", "VerbaLiquidoDs1",
                                             "SubComando_GestaoPessoasPermiteDownloadBD"}));
  Tela ds = tela_from(doc, false, "verbadescontosds2");
  EXPECT_EQ(ds.Titulo, "Tela_VerbaDescontos - Descrição");
  EXPECT_EQ(ds.conteudo.rfind("É composto pela soma dos descontos de encargos (exemplo: Imposto de Renda Retido na Fonte e "
                              "Contribuição Previdenciária), os convênios de empréstimos, plano de saúde e outros.", 0), 0u);
  EXPECT_EQ(tela_from(doc, false, "VerbaDescontosCd0").conteudo, "1156");

  // Staff screens: nine nested per database.
  xml::Node chain = entry_of(doc, "Tela", "Tela_DW_GP_C_ServidoresEfetivos");
  std::vector<std::string> codes;
  // Follows the first Tela inside each SubTelas. The last screen has no SubTelas, so the next
  // look-up gives an empty node and the loop ends.
  for (xml::Node t = chain; t; t = xml::child(xml::child(t, "SubTelas"), "Tela")) {
    codes.push_back(child_text(t, "Codigo") + "/" + child_text(t, "Repeticoes"));
    EXPECT_EQ(child_text(t, "Titulo"), "0");
  }
  // The fifth code has nothing after the slash: its Repeticoes reads as empty text, where the
  // other eight read "0".
  EXPECT_EQ(codes, (std::vector<std::string>{
                       "Tela_DW_GP_C_ServidoresEfetivos/0", "Tela_DW_GP_C_ServidoresComissionados/0",
                       "Tela_DW_GP_C_ServidoresEstagiarios/0", "Tela_DW_GP_C_ServidoresTemporarios/0",
                       "Tela_DW_GP_C_TipoAtoAdimissao/", "Tela_DW_GP_C_TipoAtoNomeacao/0", "Tela_DW_GP_C_TipoAtoExoneracao/0",
                       "Tela_DW_GP_C_TipoAtoDetalhamentoCargo/0", "Tela_DW_GP_C_TipoAtoCessao/0"}));
  EXPECT_FALSE(xml::child(entry_of(doc, "Tela", "Tela_DW_GP_C_TipoAtoCessao"), "SubTelas"));

  // Managing units: the last top-level command, units nested in list order.
  xml::Node comandos = xml::child(doc.root(), "Comandos");
  xml::Node last = comandos.last_child();
  EXPECT_EQ(child_text(last, "Codigo"), "Comando_Unidades_Gestoras");
  EXPECT_EQ(child_names(last), "Codigo Descricao Exibir SubComandos Tela");
  xml::Node sub = xml::child(xml::child(last, "SubComandos"), "Comando");
  EXPECT_EQ(child_names(sub), "Codigo Descricao Exibir SubComandos Tela");
  std::vector<std::string> units;
  // The first unit's screen is the inner command's own Tela, and each further unit sits in the
  // SubTelas of the one before. The code is built from the unit's database and number, and Destino
  // is the unit number alone.
  for (xml::Node t = xml::child(sub, "Tela"); t; t = xml::child(xml::child(t, "SubTelas"), "Tela")) {
    units.push_back(child_text(t, "Codigo") + "|" + child_text(t, "Titulo") + "|" + child_text(t, "Destino"));
  }
  EXPECT_EQ(units, (std::vector<std::string>{"Tela_DW_CP_1|Prefeitura & Cia|1", "Tela_DW_CP_2|Saúde|2",
                                             "Tela_DW_CP_3|Educação|3", "Tela_DW_CP2_4|Previdência|4"}));
  EXPECT_EQ(child_text(xml::child(last, "Tela"), "Exibir"), "false");
  // The filter looks for its text inside the code. "Tela_DW_CP2_4" contains "DW_CP2_" but not
  // "DW_CP_", so unit 4 stays out; dropping the final underscore would let it in.
  EXPECT_EQ(destinations_from(doc, "DW_CP_"), "(1,2,3)");
  EXPECT_EQ(tela_from(doc, true, "Tela_DW_CP_1").Titulo, "Prefeitura & Cia");
  const std::string text = to_text(MontaAplicacaoPadrao());
  // The name is escaped once in the text and comes back as a plain "&" after parsing, as the title
  // check above shows. Escaping it twice would pass neither check.
  EXPECT_NE(text.find("<Titulo>Prefeitura &amp; Cia</Titulo>"), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos);  // one line
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?><Aplicacao ", 0), 0u);
}

// Unit positions are 8-bit: 256 units fit, the 257th is an overflow.
TEST(MontaAplicacaoPadrao, AtMost256Units) {
  // Positions run from 0 to 255, so unit 256 takes the last one. Each pass makes its own warehouse
  // and points the module settings at it.
  for (int units : {256, 257}) {
    SCOPED_TRACE(units);
    DocumentWarehouse d;
    d.make(50, std::nullopt);
    d.add_catalogue();
    d.w.add_procedure(d.database, "up_BuscaTdasUgsFinanceira", "",
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(units) +
                          ") SELECT i AS cd_unidadegestora, 'U' AS ds_unidadegestora, 'DW_CP' AS nm_dbdestino FROM n");
    if (units == 256) {
      xml::Document doc = default_document();
      // With no levels and no personnel databases, the units add 256 screens and their outer
      // command adds one: 215 + 256 + 1 = 472.
      EXPECT_EQ(xml::elements_by_tag_name(doc.document(), "Tela").size(), 215u + 256 + 1);
    } else {
      // The try block is used because the error number matters, not just the fact that something
      // is thrown; FAIL covers the case where the call returns normally.
      try {
        MontaAplicacaoPadrao();
        FAIL() << "no error";
      } catch (const Error& e) {
        EXPECT_EQ(e.number(), kErrOverflow);
      }
    }
  }
}

TEST(MontaAplicacaoPadrao, DatabaseLookUpFailureStopsTheDefault) {
  DocumentWarehouse d;
  d.make(50, std::string("antes"));  // no catalogue tables: the database look-up fails
  EXPECT_THROW(MontaAplicacaoPadrao(), Error);
  // Empty text asks for the default, which is built before anything is stored. The error therefore
  // leaves both places the loader reads, the column and the file, as they were.
  EXPECT_THROW(GravaAplicacaoXML(""), Error);  // and nothing at all is written
  EXPECT_EQ(d.stored(), "antes");
  EXPECT_FALSE(xml::file_exists(d.file_path()));
}

// The default through the store, the look-ups and the editor's merge.
TEST(MontaAplicacaoPadrao, StoredLookedUpAndMerged) {
  GeneratedParts d;
  // The fixture was made without a Parametros row, and stored() needs a first row to read.
  d.w.exec(d.database, "INSERT INTO Parametros(ds_aplicacaoXML, ckAtualiza) VALUES('', 1);");
  Funcoes f;
  f.strConn = "SRV";
  f.strData = d.database;
  GravaXML(f, "");
  // The default is built a second time for this comparison, so it must come out identical, byte
  // for byte, from the same warehouse.
  EXPECT_EQ(d.stored(), to_text(MontaAplicacaoPadrao()));
  std::shared_ptr<Tela> t = BuscaTela(f, true, "Tela_DespesaAcaoAtividade");
  EXPECT_TRUE(t->Existe);
  EXPECT_EQ(t->Titulo, "Despesas por Ação de Governo - Atividades");
  // The code asked for is a prefix: "Tela_ReceitaFonteRecursoNivel1" leaves "1" as the level,
  // followed by its title and its Exibir, with "|" between levels.
  EXPECT_EQ(RetornaNiveisXML(f, "Tela_ReceitaFonteRecursoNivel"),
            "1#Receita por Categoria Econômica#true|2#Receita por Espécie & Rubrica#true");

  // A stored document from before the newer entries, with a value changed.
  xml::Document old;
  ASSERT_TRUE(old.parse(d.stored()));
  xml::Node gone = entry_of(old, "Comando", "SubComando_EmpenhosPagar");
  // Removing the command takes its whole subtree with it, screens included, and the handle must
  // not be used afterwards.
  gone.parent().remove_child(gone);
  xml::set_text(xml::child(entry_of(old, "Tela", "Tela_Contratos"), "Titulo"), "Instrumentos Contratuais");
  GravaXML(f, old.xml());
  // GravaXML keeps the text it is given and does not fill gaps from the default; the merge happens
  // in SalvaTela below.
  EXPECT_FALSE(BuscaTela(f, true, "Tela_EmpenhosPagarFiltro")->Existe);

  // The stored document lacks this entry, so the edit can succeed only if the default's entries
  // are merged in first. The result must show three things: the edited values on this screen, the
  // default's values on the restored screens around it, and the changed title of Tela_Contratos
  // not overwritten by the default's "Contratos".
  SalvaTela(f, true, false, "Tela_EmpenhosPagarItens", "2", "A Pagar");
  Tela edited = CarregaTela(true, "Tela_EmpenhosPagarItens");
  EXPECT_TRUE(edited.Existe);
  EXPECT_EQ(edited.Titulo, "A Pagar");
  EXPECT_EQ(edited.Repeticoes, 2);
  EXPECT_FALSE(edited.Exibir);
  EXPECT_EQ(CarregaTela(true, "Tela_EmpenhosPagarFiltro").Titulo, "Empenhos a Pagar");  // the default's values
  EXPECT_EQ(CarregaTela(true, "Tela_Contratos").Titulo, "Instrumentos Contratuais");      // the stored value kept
}

}  // namespace
}  // namespace lumetra::testing
