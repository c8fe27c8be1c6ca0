// The test warehouse of the expense level pages: a small DW_LC131 with the
// version row and a screen-configuration document, and one table per level
// of the rows its procedures return for 2012 and 2013 (other years return
// nothing). Amounts include a Null, a reversal and sums past the thousands,
// and one description is Null, so the tables show every case of the money
// and text cells.
#pragma once

#include <set>
#include <string>

#include "support/test_warehouse.h"

namespace lumetra::testing {

// A screen-configuration document holding the liquidation field and the
// screens `screens` (code, title), each shown but the codes in `hidden`.
template <size_t N>
std::string screen_document(const char* const (&screens)[N][2], const std::set<std::string>& hidden) {
  // Gives the text of an Exibir element, "false" for a code in `hidden` and "true" otherwise. The
  // match is on the exact code, so an unknown or misspelled one in `hidden` changes nothing.
  auto shown = [&](const char* code) { return hidden.count(code) ? "false" : "true"; };
  // The outer command is written with a fixed Exibir of true, so `hidden` has no effect on
  // Comando_Despesas. The liquidation field is a command nested inside it, and its Exibir element
  // is left open here for the value added next.
  std::string xml = "<Aplicacao><Nome>Quarvela</Nome><Comandos><Comando><Codigo>Comando_Despesas</Codigo>"
                    "<Descricao>Despesas</Descricao><Exibir>true</Exibir><Comando><Codigo>Campo_Em_Liquidacao</Codigo>"
                    "<Descricao>Em Liquidação</Descricao><Exibir>";
  xml += shown("Campo_Em_Liquidacao");
  // Closes the field's command and opens the parent screen, whose SubTelas element receives the
  // screens of the loop. Tela_Despesas also has a fixed true, so hiding it by code does nothing,
  // while each subscreen can be hidden separately.
  xml += "</Exibir></Comando><Tela><Codigo>Tela_Despesas</Codigo><Titulo>Despesas</Titulo><Destino/>"
         "<Repeticoes>0</Repeticoes><Exibir>true</Exibir><SubTelas>";
  for (const auto& s : screens) {
    // The first literal is wrapped in std::string because two plain character pointers cannot be
    // added. Codes and titles go in without escaping, so they must hold no markup characters. They
    // must hold no single quote either, as the whole document is later placed between single
    // quotes in an SQL statement.
    xml += std::string("<Tela><Codigo>") + s[0] + "</Codigo><Titulo>" + s[1] + "</Titulo><Destino/>" +
           "<Repeticoes>0</Repeticoes><Exibir>" + shown(s[0]) + "</Exibir></Tela>";
  }
  // Closes the open elements from the inside out: the subscreen list, the parent screen, the
  // command, the command list and the root. An element opened above needs its closing tag here, or
  // the document is no longer well formed.
  xml += "</SubTelas></Tela></Comando></Comandos></Aplicacao>";
  return xml;
}

// The screen-configuration document of the tests: every expense screen and
// the liquidation field shown and titled, but the codes in `hidden`.
inline std::string expense_screens(const std::set<std::string>& hidden = {}) {
  // The array gets its length from its entries and screen_document deduces N from it, so a screen
  // is added with one more line and no count to update. The codes are what callers pass in
  // `hidden`, and the subscreens appear in the document in this order.
  static const char* const screens[][2] = {
      {"Tela_DespesaProgramaPrograma", "Despesas por Programa de Governo"},
      {"Tela_DespesaProgramaDestino", "Despesas por Programa de Governo - Ações"},
      {"Tela_DespesaProgramaCategoriaEconomica", "Despesas por Programa de Governo - Natureza da Despesa"},
      {"Tela_DespesaProgramaCredores", "Despesas por Programa de Governo - Credores"},
      {"Tela_DespesaAcaoDestino", "Despesas por Ação de Governo"},
      {"Tela_DespesaAcaoAtividade", "Despesas por Ação de Governo - Atividades"},
      {"Tela_DespesaAcaoCategoriaEconomica", "Despesas por Ação de Governo - Natureza da Despesa"},
      {"Tela_DespesaAcaoCredores", "Despesas por Ação de Governo - Credores"},
      {"Tela_DespesaCategoriaEconomicaNivel1", "Despesas por Natureza da Despesa"},
      {"Tela_DespesaCategoriaEconomicaNivel2", "Despesas por Grupo de Despesa"},
      {"Tela_DespesaCategoriaEconomicaNivel3", "Despesas por Modalidade da Aplicação"},
      {"Tela_DespesaCategoriaEconomicaNivel4", "Despesas por Elemento da Despesa"},
      {"Tela_DespesaEsferaEsfera", "Despesas por Esfera"},
      {"Tela_DespesaEsferaCategoriaEconomica", "Despesas por Esfera - Natureza da Despesa"},
      {"Tela_DespesaEsferaCredores", "Despesas por Esfera - Credores"},
      {"Tela_DespesaFonteRecursoFonteRecurso", "Despesas por Fonte de Recursos"},
      {"Tela_DespesaFonteRecursoDetalhamento", "Despesas por Fonte de Recursos - Detalhamento"},
      {"Tela_DespesaFonteRecursoCategoriaEconomica", "Despesas por Fonte de Recursos - Natureza da Despesa"},
      {"Tela_DespesaFonteRecursoCredores", "Despesas por Fonte de Recursos - Credores"},
      {"Tela_DespesaFuncao", "Despesas por Função"},
      {"Tela_DespesaFuncaoSubFuncao", "Despesas por Função - Subfunção"},
      {"Tela_DespesaFuncaoPrograma", "Despesas por Função - Programa"},
      {"Tela_DespesaFuncaoCategoriaEconomica", "Despesas por Função - Natureza da Despesa"},
      {"Tela_DespesaFuncaoCredores", "Despesas por Função - Credores"},
      {"Tela_DespesaFuncaoProgramaCredores", "Despesas por Função - Programa - Credores"},
      {"Tela_DespesaClassificacaoInstitucionalOrgao", "Despesas por Classificação Institucional"},
      {"Tela_DespesaClassificacaoInstitucionalUnidade", "Despesas por Classificação Institucional - Unidade"},
      {"Tela_DespesaClassificacaoInstitucionalDepartamento", "Despesas por Classificação Institucional - Departamento"},
      {"Tela_DespesaClassificacaoInstitucionalCategoriaEconomica",
       "Despesas por Classificação Institucional - Natureza da Despesa"},
      {"Tela_DespesaClassificacaoInstitucionalCredores", "Despesas por Classificação Institucional - Credores"},
  };
  return screen_document(screens, hidden);
}

// The seven amounts of a level row, in the order the procedures return them.
inline const char* kAmountColumns =
    "dotacaoInicial money, creditoAdicional money, dotacaoAtualizada money, vl_Empenhado money, "
    "vl_EmLiquidacao money, vl_Liquidado money, vl_Pago money";
// The same seven columns without their types, for the SELECT lists. Tables are created from
// kAmountColumns and read back by these names, so a column renamed, added or moved in one string
// needs the same change in the other, and a new column also needs a value in every inserted row.
inline const char* kAmountNames =
    "dotacaoInicial, creditoAdicional, dotacaoAtualizada, vl_Empenhado, vl_EmLiquidacao, vl_Liquidado, vl_Pago";

// Construction does all the setup: the main tables and rows, then the procedures of the program
// and action views, then those of the other views. After that only the stored screen document
// changes, through hide(), while tests reach the database through warehouse().
class ExpenseWarehouse {
 public:
  ExpenseWarehouse() {
    std::string amounts = kAmountColumns;
    // The INSERT statements name no columns, so values go by position: year, keys and description,
    // then the seven amounts. Program 99 of 2012 thus has a Null description, Null dotacaoInicial
    // and dotacaoAtualizada, and -1200.5 as vl_Empenhado, which brings that year's vl_Empenhado
    // total to 900000 - 1200.5 = 898799.5. t_categoria has rows for 2012 only and t_natureza for
    // 2013 only, so a nature procedure called for the wrong year returns an empty result.
    w_.create("DW_LC131",
              "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
              "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
              "INSERT INTO Parametros VALUES('" + expense_screens() + "', 0);"
              "CREATE TABLE t_programa(ano int, cd_Programa int, ds_Programa varchar(100), " + amounts + ");"
              "CREATE TABLE t_acao(ano int, cd_ProjetoAtividade int, cd_Destino int, ds_ProjetoAtividade varchar(100), " +
              amounts + ");"
              "CREATE TABLE t_destino(ano int, cd_Destino int, nm_Destino varchar(100), " + amounts + ");"
              "CREATE TABLE t_categoria(ano int, id_CategoriaEconomica int, cd_CategoriaNivel1 int, cd_CategoriaNivel2 int,"
              " cd_CategoriaNivel3 int, cd_CategoriaNivel4 int, ds_CatEconomica varchar(100), " + amounts + ");"
              "CREATE TABLE t_natureza(ano int, id_NaturezaDespesa int, cd_NaturezaDespesa varchar(20),"
              " ds_CatEconomica varchar(100), " + amounts + ");"
              "INSERT INTO t_programa VALUES"
              " (2012, 12, 'Educação Básica', 1500000, 250000.5, 1750000.5, 900000, 0, 850000.1, 800000),"
              " (2012, 99, NULL, NULL, 0, NULL, -1200.5, 0, -1200.5, -1200.5),"
              " (2013, 12, 'Educação Básica', 1600000, -20000, 1580000, 950000, 45000.25, 880000, 845000.99),"
              " (2013, 15, 'Saúde <para> Todos & Cia', 980000, 0, 980000, 500000, 1000, 400000, 390000);"
              "INSERT INTO t_acao VALUES"
              " (2012, 2010, 2, 'Manutenção do Ensino', 700000, 0, 700000, 650000, 0, 600000, 590000),"
              " (2012, 1010, 1, 'Construção de Escolas', 300000, 50000, 350000, 120000, 0, 100000, 95000),"
              " (2013, 2010, 2, 'Manutenção do Ensino', 720000, 0, 720000, 660000, 30000, 610000, 600000),"
              " (2013, 1, 0, 'Amortização da Dívida', 90000, 0, 90000, 90000, 0, 90000, 90000);"
              "INSERT INTO t_destino VALUES"
              " (2012, 0, 'Operações Especiais', 90000, 0, 90000, 88000, 0, 88000, 88000),"
              " (2012, 2, 'Atividades', 2000000, 150000, 2150000, 1900000, 0, 1800000, 1750000),"
              " (2013, 1, 'Projetos', 400000, 10000, 410000, 200000, 15000, 150000, 140000),"
              " (2013, 2, 'Atividades', 2100000, -5000, 2095000, 2000000, 80000, 1900000, 1850000);"
              "INSERT INTO t_categoria VALUES"
              " (2012, 7, 3, 3, 90, 30, 'Material de Consumo', 50000, 0, 50000, 42000, 0, 40000, 39000),"
              " (2012, 8, 3, 1, 90, 1, 'Aposentadorias', 250000, 0, 250000, 240000, 0, 240000, 240000);"
              "INSERT INTO t_natureza VALUES"
              " (2013, 105, '3.3.90.30.00', 'Material de Consumo', 52000, 0, 52000, 43000, 2000, 40000, 39500),"
              " (2013, 110, '4.4.90.51.99', 'Obras e Instalações', 800000, 100000, 900000, -3000, 0, -3000, -3000),"
              " (2013, 111, NULL, 'Sem código', 0, 0, 0, 0, 0, 0, 0);");
    // Each procedure returns its level's rows of the year asked; the other
    // parameters are read so that every one is bound.
    const std::string reads =
        " AND COALESCE(@MesInicial, @MesFinal, @UnidadeGestora, @UsaDepartamento, 0) IS NOT NULL";
    // Registers one procedure that selects `keys` and the seven amounts from `table`. Its
    // condition always includes `reads`, so `params` must declare the four parameters named there
    // as well as @Ano. The 0 that ends that COALESCE keeps the condition true even when all four
    // are Null. `extra` is appended to the WHERE clause and so must be empty or start with " AND".
    auto procedure = [&](const char* name, const char* params, const char* table, const char* keys,
                         const char* extra) {
      // The year is cast to an integer to compare with the int column, and a Null year matches no
      // row. The SELECT has no ORDER BY, so the procedure itself promises no row order.
      w_.add_procedure("DW_LC131", name, params,
                       std::string("SELECT ") + keys + ", " + kAmountNames + " FROM " + table +
                           " WHERE ano = CAST(@Ano AS int)" + reads + extra);
    };
    procedure("up_CP_Despesa_Programa_Programa", "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @UsaDepartamento",
              "t_programa", "cd_Programa, ds_Programa", "");
    // The program only has to be given; its value does not filter. For 2012, program 12 and
    // program 99 both return activities 2010 and 1010, while a Null program returns no rows.
    procedure("up_CP_Despesa_Programa_Acao",
              "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Programa, @UsaDepartamento", "t_acao",
              "cd_ProjetoAtividade, cd_Destino, ds_ProjetoAtividade", " AND @Programa IS NOT NULL");
    const char* categoria =
        "id_CategoriaEconomica, cd_CategoriaNivel1, cd_CategoriaNivel2, cd_CategoriaNivel3, cd_CategoriaNivel4, "
        "ds_CatEconomica";
    const char* programa3 = "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Programa, @Projeto, @Destino, @UsaDepartamento";
    // Unlike the common filters, this COALESCE has no closing 0, so at least one of the three
    // selections must be non-Null. With all three Null the procedure returns nothing, and with
    // only @Programa set it returns all rows of the year.
    const char* reads3 = " AND COALESCE(@Programa, @Projeto, @Destino) IS NOT NULL";
    procedure("up_CP_Despesa_Programa_CatEconomica", programa3, "t_categoria",
              categoria, reads3);
    // Takes the same parameter list as the procedure before it but returns different key columns:
    // a nature id and a dotted code in place of the category id and four level codes. Its rows
    // exist for 2013 only.
    procedure("up_CP_Despesa_Programa_CatEconomica_NBCASP", programa3, "t_natureza",
              "id_NaturezaDespesa, cd_NaturezaDespesa, ds_CatEconomica", reads3);
    procedure("up_CP_Despesa_Acao_Destino", "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @UsaDepartamento",
              "t_destino", "cd_Destino, nm_Destino", "");
    // Reads the same t_acao rows as the program view but leaves cd_Destino out of the result.
    // @Destino is not compared with that column: for 2013, asking for destination 2 also returns
    // activity 1, whose row has destination 0.
    procedure("up_CP_Despesa_Acao_Projetos", "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Destino, @UsaDepartamento",
              "t_acao", "cd_ProjetoAtividade, ds_ProjetoAtividade", " AND @Destino IS NOT NULL");
    const char* acao3 = "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Destino, @Projeto, @UsaDepartamento";
    // Same rule as for the program natures: one of the two selections must be non-Null or the
    // result is empty.
    const char* readsAcao3 = " AND COALESCE(@Destino, @Projeto) IS NOT NULL";
    procedure("up_CP_Despesa_Acao_CatEconomica", acao3, "t_categoria",
              categoria, readsAcao3);
    procedure("up_CP_Despesa_Acao_CatEconomica_NBCASP", acao3, "t_natureza",
              "id_NaturezaDespesa, cd_NaturezaDespesa, ds_CatEconomica", readsAcao3);
    // The views added here also read t_programa, t_categoria and t_natureza, which the script
    // above creates.
    add_other_views();
  }

  // Stores the document with the codes in `hidden` not shown.
  void hide(const std::set<std::string>& hidden) {
    // Parametros has a single row, so the UPDATE needs no WHERE. The document is rebuilt in full
    // each time, so calls do not add up: hiding one code and then another leaves the first shown
    // again, and an empty set shows everything.
    w_.exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '" + expense_screens(hidden) + "';");
  }

  // The reference is to a member, so it must not outlive the fixture.
  TestWarehouse& warehouse() { return w_; }

 private:
  // A procedure over `table` that returns `keys` and the amounts of the year
  // asked and reads every parameter of `params`, so each one is bound.
  void view_procedure(const char* name, const std::string& params, const char* table, const char* keys) {
    // Collects the parameter names from the declaration text, each followed by a comma and a
    // space. "@Ano, @Funcao, @FuncaoSelecionada = NULL" gives "@Funcao, @FuncaoSelecionada, ".
    std::string reads;
    size_t at = 0;
    while ((at = params.find('@', at)) != std::string::npos) {
      // A name ends at a space, comma or equals sign, which cuts off a default such as "= NULL";
      // the default has no @ and is skipped by the next search. The last name may run to the end
      // of the text, where no delimiter is found.
      size_t end = params.find_first_of(" ,=", at);
      std::string p = params.substr(at, end == std::string::npos ? std::string::npos : end - at);
      // @Ano is left out because the WHERE clause already reads it in the year comparison.
      if (p != "@Ano") reads += p + ", ";
      // Moves past the name just read. It holds at least the @, so the search always advances and
      // the loop ends.
      at += p.size();
    }
    // The 0 completes the list after its trailing comma and makes the condition true whatever the
    // parameters hold. A Null selection therefore still returns the year's rows here, unlike in
    // the program and action procedures that require one. Each list passed in has parameters
    // besides @Ano, so COALESCE gets at least two arguments.
    w_.add_procedure("DW_LC131", name, params,
                     std::string("SELECT ") + keys + ", " + kAmountNames + " FROM " + table +
                         " WHERE ano = CAST(@Ano AS int) AND COALESCE(" + reads + "0) IS NOT NULL");
  }

  // The other five views: spheres, sources and their details, functions,
  // subfunctions, organs, units and departments, and one table of natures
  // with both classifications for the nature procedure of every year.
  void add_other_views() {
    std::string amounts = kAmountColumns;
    // t_detalhe covers the edge cases of a code for 2013: zero, -1, Null, and codes of four, seven
    // and eight digits. In t_niveis the 2012 row with category id 9 has nature id 70, so using one
    // id for the other shows up. The 2013 rows have no category id, and the last one has only a
    // description and zero amounts. Rows with Null ids must stay, or those cases go untested.
    w_.exec("DW_LC131",
            "CREATE TABLE t_esfera(ano int, cd_Esfera int, ds_Esfera varchar(100), " + amounts + ");"
            "CREATE TABLE t_fonte(ano int, cd_FonteRecurso int, ds_FonteRecurso varchar(100), " + amounts + ");"
            "CREATE TABLE t_detalhe(ano int, cd_Aplicacao int, nm_Aplicacao varchar(100), " + amounts + ");"
            "CREATE TABLE t_funcao(ano int, cd_Funcao int, ds_Funcao varchar(100), " + amounts + ");"
            "CREATE TABLE t_subfuncao(ano int, cd_SubFuncao int, ds_SubFuncao varchar(100), " + amounts + ");"
            "CREATE TABLE t_orgao(ano int, cd_Orgao int, ds_UnidadeOrcamentaria varchar(100), " + amounts + ");"
            "CREATE TABLE t_unidade(ano int, cd_Unidade int, ds_UnidadeOrcamentaria varchar(100), " + amounts + ");"
            "CREATE TABLE t_departamento(ano int, cd_Departamento int, ds_UnidadeOrcamentaria varchar(100), " +
                amounts + ");"
            "CREATE TABLE t_niveis(ano int, id_CategoriaEconomica int, id_NaturezaDespesa int,"
            " cd_NaturezaDespesa varchar(20), cd_CategoriaNivel1 int, cd_CategoriaNivel2 int, cd_CategoriaNivel3 int,"
            " cd_CategoriaNivel4 int, ds_CatEconomica varchar(100), " + amounts + ");"
            "INSERT INTO t_esfera VALUES"
            " (2012, 1, 'Fiscal', 3000000, 0, 3000000, 2500000, 0, 2400000, 2300000),"
            " (2012, 2, 'Seguridade Social', 1000000, 20000, 1020000, 900000, 0, 850000, 800000),"
            " (2013, 1, 'Fiscal', 3100000, -10000, 3090000, 2600000, 50000, 2500000, 2450000),"
            " (2013, 2, 'Seguridade Social', 1100000, 0, 1100000, -500, 0, -500, -500);"
            "INSERT INTO t_fonte VALUES"
            " (2012, 1, 'Recursos Ordinários', 2000000, 0, 2000000, 1800000, 0, 1700000, 1650000),"
            " (2013, 1, 'Recursos Ordinários', 2100000, 0, 2100000, 1900000, 60000, 1800000, 1750000),"
            " (2013, 2, 'Transferências do SUS', 500000, 50000, 550000, 300000, 5000, 280000, 270000);"
            "INSERT INTO t_detalhe VALUES"
            " (2012, 0, 'Geral', 100, 0, 100, 90, 0, 80, 70),"
            " (2012, 1001, 'Convênio Estadual', 200, 0, 200, 190, 0, 180, 170),"
            " (2013, 0, 'Geral', 110, 0, 110, 100, 5, 90, 80),"
            " (2013, -1, 'Sem código', 1, 0, 1, 1, 0, 1, 1),"
            " (2013, NULL, 'Nulo', 2, 0, 2, 2, 0, 2, 2),"
            " (2013, 1001, 'Convênio Estadual', 210, 0, 210, 200, 10, 190, 180),"
            " (2013, 1234567, 'Operação de Crédito', 300, 0, 300, 250, 0, 240, 230),"
            " (2013, 12345678, 'Royalties', 400, 0, 400, 350, 0, 340, 330);"
            "INSERT INTO t_funcao VALUES"
            " (2012, 12, 'Educação', 1800000, 0, 1800000, 1700000, 0, 1600000, 1550000),"
            " (2012, 10, 'Saúde', 1200000, 30000, 1230000, 1100000, 0, 1050000, 1000000),"
            " (2013, 12, 'Educação', 1900000, 0, 1900000, 1750000, 40000, 1650000, 1600000),"
            " (2013, 10, 'Saúde', 1300000, 0, 1300000, 1150000, 20000, 1100000, 1050000);"
            "INSERT INTO t_subfuncao VALUES"
            " (2012, 361, 'Ensino Fundamental', 900000, 0, 900000, 850000, 0, 800000, 780000),"
            " (2013, 361, 'Ensino Fundamental', 950000, 0, 950000, 870000, 15000, 820000, 800000),"
            " (2013, 365, 'Educação Infantil', 400000, 0, 400000, 350000, 5000, 340000, 330000);"
            "INSERT INTO t_orgao VALUES"
            " (2012, 2, 'Secretaria de Educação', 1500000, 0, 1500000, 1400000, 0, 1300000, 1250000),"
            " (2013, 2, 'Secretaria de Educação', 1600000, 0, 1600000, 1450000, 30000, 1350000, 1300000),"
            " (2013, 3, 'Secretaria de Saúde', 1200000, 10000, 1210000, 1100000, 20000, 1000000, 950000);"
            "INSERT INTO t_unidade VALUES"
            " (2012, 201, 'Fundo de Educação', 700000, 0, 700000, 650000, 0, 600000, 580000),"
            " (2013, 201, 'Fundo de Educação', 720000, 0, 720000, 660000, 10000, 610000, 600000);"
            "INSERT INTO t_departamento VALUES"
            " (2012, 20101, 'Departamento de Ensino', 300000, 0, 300000, 280000, 0, 270000, 260000),"
            " (2013, 20101, 'Departamento de Ensino', 310000, 0, 310000, 290000, 5000, 280000, 270000);"
            "INSERT INTO t_niveis VALUES"
            " (2012, 7, 7, '3.3.90.30.00', 3, 3, 90, 30, 'Material de Consumo', 50000, 0, 50000, 42000, 0, 40000, 39000),"
            " (2012, 8, 8, '3.1.90.01.00', 3, 1, 90, 1, 'Aposentadorias', 250000, 0, 250000, 240000, 0, 240000, 240000),"
            " (2012, 9, 70, '3.3.90.39.00', 3, 3, 90, 39, 'Outros Serviços', 1000, 0, 1000, 900, 0, 800, 700),"
            " (2012, NULL, NULL, NULL, 3, 3, 90, 40, 'Sem identificador', 0, 0, 0, 0, 0, 0, 0),"
            " (2013, NULL, 105, '3.3.90.30.00', 3, 3, 90, 30, 'Material de Consumo', 52000, 0, 52000, 43000, 2000,"
            " 40000, 39500),"
            " (2013, NULL, 70, '3.3.90.39.00', 3, 3, 90, 39, 'Outros Serviços', 1000, 0, 1000, 900, 100, 800, 700),"
            " (2013, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Sem código', 0, 0, 0, 0, 0, 0, 0);");
    // @UsaDepartamento is not among the shared filters because the source, department and
    // economic-nature level procedures do not declare it; the others add it themselves.
    const std::string filters = "@Ano, @MesInicial, @MesFinal, @UnidadeGestora";
    const char* categoria =
        "id_CategoriaEconomica, cd_CategoriaNivel1, cd_CategoriaNivel2, cd_CategoriaNivel3, cd_CategoriaNivel4, "
        "ds_CatEconomica";
    const char* natureza = "id_NaturezaDespesa, cd_NaturezaDespesa, ds_CatEconomica";
    // A nature level in both years: the old categories, and the natures.
    auto natures = [&](const std::string& base, const std::string& params) {
      // Under the plain name the rows come from t_categoria, so only 2012 has any. The next call
      // registers the same parameters under the _NBCASP name over t_natureza, which has rows only
      // for 2013.
      view_procedure(base.c_str(), params, "t_categoria", categoria);
      view_procedure((base + "_NBCASP").c_str(), params, "t_natureza", natureza);
    };
    view_procedure("up_CP_Despesa_Esfera", filters + ", @UsaDepartamento", "t_esfera", "cd_Esfera, ds_Esfera");
    natures("up_CP_Despesa_Esfera_CatEconomica", filters + ", @Esfera, @UsaDepartamento");
    // This name and its _NBCASP counterpart read the same table, so either one returns the rows of
    // whichever year is asked.
    view_procedure("up_CP_Despesa_Fonte_Categoria_FoRecurso", filters, "t_fonte", "cd_FonteRecurso, ds_FonteRecurso");
    view_procedure("up_CP_Despesa_Fonte_Categoria_FoRecurso_NBCASP", filters, "t_fonte",
                   "cd_FonteRecurso, ds_FonteRecurso");
    view_procedure("up_CP_Despesa_Fonte_Categoria_Detalhamento", filters + ", @FonteRecurso", "t_detalhe",
                   "cd_Aplicacao, nm_Aplicacao");
    natures("up_CP_Despesa_Fonte_CatEconomica", filters + ", @FonteRecurso, @Detalhamento");
    // The only list in the function views with a default. Its text is passed on whole as the
    // declaration, while the scan in view_procedure keeps just the name.
    const std::string funcao = filters + ", @UsaDepartamento, @FuncaoSelecionada = NULL";
    view_procedure("up_CP_Despesa_Funcional_Funcao", funcao, "t_funcao", "cd_Funcao, ds_Funcao");
    view_procedure("up_CP_Despesa_Funcional_Funcao_NBCASP", funcao, "t_funcao", "cd_Funcao, ds_Funcao");
    view_procedure("up_CP_Despesa_Funcional_SubFuncao", filters + ", @Funcao, @UsaDepartamento", "t_subfuncao",
                   "cd_SubFuncao, ds_SubFuncao");
    view_procedure("up_CP_Despesa_Funcional_Programa", filters + ", @Funcao, @UsaDepartamento", "t_programa",
                   "cd_Programa, ds_Programa");
    // The _NBCASP procedure declares one parameter more than the plain one, @id_NaturezaDespesa,
    // so the two cannot share a parameter list.
    view_procedure("up_CP_Despesa_Funcional_Programa_NBCASP", filters + ", @Funcao, @UsaDepartamento, @id_NaturezaDespesa",
                   "t_programa", "cd_Programa, ds_Programa");
    natures("up_CP_Despesa_Funcional_CatEconomica", filters + ", @Funcao, @SubFuncao, @Programa, @UsaDepartamento");
    // The organ, unit and department tables all name their description ds_UnidadeOrcamentaria and
    // differ in the code column, so the key lists must pair the right code with that shared name.
    view_procedure("up_CP_Despesa_Classificacao_Institucional_Orgao", filters + ", @UsaDepartamento", "t_orgao",
                   "cd_Orgao, ds_UnidadeOrcamentaria");
    view_procedure("up_CP_Despesa_Classificacao_Institucional_Unidade", filters + ", @Orgao, @UsaDepartamento",
                   "t_unidade", "cd_Unidade, ds_UnidadeOrcamentaria");
    view_procedure("up_CP_Despesa_Classificacao_Institucional_Departamento", filters + ", @Orgao, @Unidade",
                   "t_departamento", "cd_Departamento, ds_UnidadeOrcamentaria");
    natures("up_CP_Despesa_Classificacao_Institucional_CatEconomica",
            filters + ", @Orgao, @Unidade, @Departamento, @UsaDepartamento");
    // The economic-nature hierarchy: a procedure per level up to 2012, one
    // from 2013; level 3's also serves the single level (its own list).
    view_procedure("up_CP_Despesa_Categoria_Nivel1", filters, "t_categoria", categoria);
    view_procedure("up_CP_Despesa_Categoria_Nivel2", filters + ", @Ni1", "t_categoria", categoria);
    view_procedure("up_CP_Despesa_Categoria_Nivel4", filters + ", @Ni1, @Ni2, @Ni3", "t_categoria", categoria);
    const std::string niveis = "id_CategoriaEconomica, id_NaturezaDespesa, cd_NaturezaDespesa, cd_CategoriaNivel1, "
                               "cd_CategoriaNivel2, cd_CategoriaNivel3, cd_CategoriaNivel4, ds_CatEconomica";
    // Here @UnidadeGestora comes before the months, unlike in `filters`, so the list is written
    // out. @Nivel is read but selects nothing: every level returns the same three rows for 2013.
    view_procedure("up_CP_DespesaNaturezaNiveis", "@Ano, @UnidadeGestora, @MesInicial, @MesFinal, @iidNaturezaDespesa, @Nivel",
                   "t_niveis", niveis.c_str());
    // Reads t_niveis, so it has rows in both years: four for 2012 and three for 2013. The last
    // four parameters default to Null, which allows calls with the parent levels, with the nature
    // id and level, or with the shared filters alone.
    view_procedure("up_CP_Despesa_Categoria_NiveL3",
                   filters + ", @Ni1 = NULL, @Ni2 = NULL, @iidNaturezaDespesa = NULL, @Nivel = NULL", "t_niveis",
                   niveis.c_str());
  }

  TestWarehouse w_;
};

}  // namespace lumetra::testing
