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
  auto shown = [&](const char* code) { return hidden.count(code) ? "false" : "true"; };
  std::string xml = "<Aplicacao><Nome>Quarvela</Nome><Comandos><Comando><Codigo>Comando_Despesas</Codigo>"
                    "<Descricao>Despesas</Descricao><Exibir>true</Exibir><Comando><Codigo>Campo_Em_Liquidacao</Codigo>"
                    "<Descricao>Em Liquidação</Descricao><Exibir>";
  xml += shown("Campo_Em_Liquidacao");
  xml += "</Exibir></Comando><Tela><Codigo>Tela_Despesas</Codigo><Titulo>Despesas</Titulo><Destino/>"
         "<Repeticoes>0</Repeticoes><Exibir>true</Exibir><SubTelas>";
  for (const auto& s : screens) {
    xml += std::string("<Tela><Codigo>") + s[0] + "</Codigo><Titulo>" + s[1] + "</Titulo><Destino/>" +
           "<Repeticoes>0</Repeticoes><Exibir>" + shown(s[0]) + "</Exibir></Tela>";
  }
  xml += "</SubTelas></Tela></Comando></Comandos></Aplicacao>";
  return xml;
}

// The screen-configuration document of the tests: every expense screen and
// the liquidation field shown and titled, but the codes in `hidden`.
inline std::string expense_screens(const std::set<std::string>& hidden = {}) {
  static const char* const screens[][2] = {
      {"Tela_DespesaProgramaPrograma", "Despesas por Programa de Governo"},
      {"Tela_DespesaProgramaDestino", "Despesas por Programa de Governo - Ações"},
      {"Tela_DespesaProgramaCategoriaEconomica", "Despesas por Programa de Governo - Natureza da Despesa"},
      {"Tela_DespesaProgramaCredores", "Despesas por Programa de Governo - Credores"},
      {"Tela_DespesaAcaoDestino", "Despesas por Ação de Governo"},
      {"Tela_DespesaAcaoAtividade", "Despesas por Ação de Governo - Atividades"},
      {"Tela_DespesaAcaoCategoriaEconomica", "Despesas por Ação de Governo - Natureza da Despesa"},
      {"Tela_DespesaAcaoCredores", "Despesas por Ação de Governo - Credores"},
  };
  return screen_document(screens, hidden);
}

// The seven amounts of a level row, in the order the procedures return them.
inline const char* kAmountColumns =
    "dotacaoInicial money, creditoAdicional money, dotacaoAtualizada money, vl_Empenhado money, "
    "vl_EmLiquidacao money, vl_Liquidado money, vl_Pago money";
inline const char* kAmountNames =
    "dotacaoInicial, creditoAdicional, dotacaoAtualizada, vl_Empenhado, vl_EmLiquidacao, vl_Liquidado, vl_Pago";

class ExpenseWarehouse {
 public:
  ExpenseWarehouse() {
    std::string amounts = kAmountColumns;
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
    auto procedure = [&](const char* name, const char* params, const char* table, const char* keys,
                         const char* extra) {
      w_.add_procedure("DW_LC131", name, params,
                       std::string("SELECT ") + keys + ", " + kAmountNames + " FROM " + table +
                           " WHERE ano = CAST(@Ano AS int)" + reads + extra);
    };
    procedure("up_CP_Despesa_Programa_Programa", "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @UsaDepartamento",
              "t_programa", "cd_Programa, ds_Programa", "");
    procedure("up_CP_Despesa_Programa_Acao",
              "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Programa, @UsaDepartamento", "t_acao",
              "cd_ProjetoAtividade, cd_Destino, ds_ProjetoAtividade", " AND @Programa IS NOT NULL");
    const char* categoria =
        "id_CategoriaEconomica, cd_CategoriaNivel1, cd_CategoriaNivel2, cd_CategoriaNivel3, cd_CategoriaNivel4, "
        "ds_CatEconomica";
    const char* programa3 = "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Programa, @Projeto, @Destino, @UsaDepartamento";
    const char* reads3 = " AND COALESCE(@Programa, @Projeto, @Destino) IS NOT NULL";
    procedure("up_CP_Despesa_Programa_CatEconomica", programa3, "t_categoria",
              categoria, reads3);
    procedure("up_CP_Despesa_Programa_CatEconomica_NBCASP", programa3, "t_natureza",
              "id_NaturezaDespesa, cd_NaturezaDespesa, ds_CatEconomica", reads3);
    procedure("up_CP_Despesa_Acao_Destino", "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @UsaDepartamento",
              "t_destino", "cd_Destino, nm_Destino", "");
    procedure("up_CP_Despesa_Acao_Projetos", "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Destino, @UsaDepartamento",
              "t_acao", "cd_ProjetoAtividade, ds_ProjetoAtividade", " AND @Destino IS NOT NULL");
    const char* acao3 = "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Destino, @Projeto, @UsaDepartamento";
    const char* readsAcao3 = " AND COALESCE(@Destino, @Projeto) IS NOT NULL";
    procedure("up_CP_Despesa_Acao_CatEconomica", acao3, "t_categoria",
              categoria, readsAcao3);
    procedure("up_CP_Despesa_Acao_CatEconomica_NBCASP", acao3, "t_natureza",
              "id_NaturezaDespesa, cd_NaturezaDespesa, ds_CatEconomica", readsAcao3);
  }

  // Stores the document with the codes in `hidden` not shown.
  void hide(const std::set<std::string>& hidden) {
    w_.exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '" + expense_screens(hidden) + "';");
  }

  TestWarehouse& warehouse() { return w_; }

 private:
  TestWarehouse w_;
};

}  // namespace lumetra::testing
