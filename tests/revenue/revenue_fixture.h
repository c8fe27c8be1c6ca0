// The test warehouse of the revenue pages: a small DW_LC131 with the version
// row, a screen-configuration document, the entity's state, and one table of
// result rows that every revenue procedure selects from by its own name, the
// year and the level asked (tests add the rows a case needs), and one table
// of daily revenue rows. Amounts default to 0, every other column to Null.
#pragma once

#include <map>
#include <set>
#include <string>

#include "support/test_warehouse.h"

namespace lumetra::testing {

// The screen-configuration document: every revenue screen shown but the
// codes in `hidden`; a code missing from the document counts as shown.
inline std::string revenue_screens(const std::set<std::string>& hidden = {}) {
  std::string xml = "<Aplicacao><Nome>Quarvela</Nome><Comandos><Comando><Codigo>Comando_Receitas</Codigo>"
                    "<Descricao>Receitas</Descricao><Exibir>true</Exibir><Tela><Codigo>Tela_Receitas</Codigo>"
                    "<Titulo>Receitas</Titulo><Destino/><Repeticoes>0</Repeticoes><Exibir>true</Exibir><SubTelas>";
  for (const std::string& code : hidden) {
    xml += "<Tela><Codigo>" + code + "</Codigo><Titulo>" + code + "</Titulo><Destino/><Repeticoes>0</Repeticoes>"
           "<Exibir>false</Exibir></Tela>";
  }
  xml += "<Tela><Codigo>Tela_ReceitaDiaria</Codigo><Titulo>Receitas Diárias</Titulo><Destino/>"
         "<Repeticoes>0</Repeticoes><Exibir>true</Exibir></Tela>";
  xml += "</SubTelas></Tela></Comando></Comandos></Aplicacao>";
  return xml;
}

inline const char* const kRevenueAmountNames =
    "vl_ReceitaPrevista, vl_PrevDedFundeb, vl_PrevDedRenuncia, vl_PrevDedRestituicao, vl_PrevDedDescontoConcedido, "
    "vl_PrevDedCompensacao, vl_PrevDedOutrasDeducoes, vl_PrevDedRetificacao, vl_ReceitaArrecadada, vl_DedFundeb, "
    "vl_DedRenuncia, vl_DedRestituicao, vl_DedDescontoConcedido, vl_DedCompensacao, vl_DedOutrasDeducoes, "
    "vl_DedRetificacao";

class RevenueWarehouse {
 public:
  RevenueWarehouse() {
    std::string amounts;
    std::string names = kRevenueAmountNames;
    for (size_t at = 0; at < names.size();) {
      size_t end = names.find(", ", at);
      std::string n = names.substr(at, end == std::string::npos ? std::string::npos : end - at);
      amounts += ", " + n + " money DEFAULT 0";
      at = end == std::string::npos ? names.size() : end + 2;
    }
    w_.create("DW_LC131",
              "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
              "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
              "INSERT INTO Parametros VALUES('" + revenue_screens() + "', 0);"
              "CREATE TABLE CP_Dim_Parametros(id_Parametros int, ds_UFPrefeitura varchar(2));"
              "INSERT INTO CP_Dim_Parametros VALUES(1, 'SP');"
              "CREATE TABLE t_rows(proc TEXT, ano int, nivel int, ord INTEGER PRIMARY KEY,"
              " cd_CategoriaNivel1 int, cd_CategoriaNivel2 int, cd_CategoriaNivel3 int, cd_CategoriaNivel4 int,"
              " cd_CategoriaNivel5 int, cd_CategoriaNivel6 int, cd_CategoriaNivel7 int, cd_CategoriaNivel8 int,"
              " ds_CatEconomica varchar(100), ds_Nivel varchar(100), id_NaturezaReceita int,"
              " cd_NaturezaReceita varchar(30), haProximo bit, ds_UnidadeGestora varchar(100),"
              " dt_Arrecadada varchar(8), nrNivelSeguinte int, id_NaturezaReceitaPai int,"
              " cd_FonteRecurso varchar(10), ds_FonteRecurso varchar(100), cd_Aplicacao int,"
              " nm_Aplicacao varchar(100), nr_nivel int" + amounts + ");");
    const std::string level = "@Ano, @Nivel, @MesInicial, @MesFinal, @UnidadeGestora, @FonteRecurso";
    const std::string reads = " AND COALESCE(@MesInicial, @MesFinal, @UnidadeGestora, @FonteRecurso, 0) IS NOT NULL";
    procedure("up_CP_ReceitaCategoriaNiveis",
              level + ", @N1 = NULL, @N2 = NULL, @N3 = NULL, @N4 = NULL, @N5 = NULL, @N6 = NULL, @N7 = NULL",
              "nivel = CAST(@Nivel AS int)" + reads);
    procedure("up_CP_ReceitaNaturezaNiveis",
              "@Nivel, @Ano, @MesInicial, @MesFinal, @UnidadeGestora, @FonteRecurso, @iidNaturezaReceita",
              "nivel = CAST(@Nivel AS int) AND @iidNaturezaReceita IS NOT NULL" + reads);
    const std::string multi = "@Nivel, @Ano, @MesInicial, @MesFinal, @UnidadeGestora, @FonteRecurso, @idNatureza";
    // The multi-level listings answer for the node asked: nivel holds it.
    for (const char* p : {"up_CP_ReceitaNaturezaNiveis_NBCASP", "up_CP_ReceitaNaturezaNiveis_NBCASP_Historico",
                          "up_CP_ReceitaNaturezaNiveis_NBCASP_Detalhada"}) {
      procedure(p, multi, "nivel = CAST(@idNatureza AS int) AND @Nivel IS NOT NULL" + reads);
    }
    const std::string source = "@Ano, @MesInicial, @MesFinal, @UnidadeGestora";
    const std::string source_reads = " AND COALESCE(@MesInicial, @MesFinal, @UnidadeGestora, 0) IS NOT NULL";
    procedure("up_CP_ReceitaCategoriaFoRecurso", source, "1 = 1" + source_reads);
    procedure("up_CP_ReceitaCategoriaFoRecurso_NBCASP", source, "1 = 1" + source_reads);
    procedure("up_CP_ReceitaCategoriaFoRecurso_NBCASP_Detalhamento", source + ", @cdFonteRecurso",
              "@cdFonteRecurso IS NOT NULL" + source_reads);
    // The daily revenue procedures return the rows of t_daily of their name.
    w_.exec("DW_LC131",
            "CREATE TABLE t_daily(proc TEXT, ord INTEGER PRIMARY KEY, dt_DiaMesAno datetime,"
            " cd_CategoriaNivel1 int, cd_CategoriaNivel2 int, cd_CategoriaNivel3 int, cd_CategoriaNivel4 int,"
            " cd_CategoriaNivel5 int, cd_CategoriaNivel6 int, cd_CategoriaNivel7 int, cd_CategoriaNivel8 int,"
            " cd_NaturezaReceita varchar(30), ds_CatEconomica varchar(100), ds_UnidadeGestora varchar(100),"
            " ds_FonteRecurso varchar(100), vaiMostrarColuna int, nm_Aplicacao varchar(100),"
            " vlReceitaArrecadadaBruta money, vlDedTotal money, vlReceitaArrecadadaLiquida money);");
    for (const char* p : {"up_CP_ReceitaDiaria", "up_CP_ReceitaDiaria_NBCASP"}) {
      w_.add_procedure("DW_LC131", p, "@DataInicial, @DataFinal, @UnidadeGestora, @IdSituacaoEmergencia",
                       std::string("SELECT * FROM t_daily WHERE proc = '") + p +
                           "' AND COALESCE(@DataInicial, @DataFinal, @UnidadeGestora, @IdSituacaoEmergencia, 0)"
                           " IS NOT NULL ORDER BY ord");
    }
  }

  // Adds one result row of procedure `proc` for year `ano` and level (or
  // node) `nivel`; `fields` maps column names to SQL literals.
  void row(const std::string& proc, int ano, int nivel, const std::map<std::string, std::string>& fields) {
    std::string cols = "proc, ano, nivel";
    std::string vals = "'" + proc + "', " + std::to_string(ano) + ", " + std::to_string(nivel);
    for (const auto& [k, v] : fields) {
      cols += ", " + k;
      vals += ", " + v;
    }
    w_.exec("DW_LC131", "INSERT INTO t_rows(" + cols + ") VALUES(" + vals + ");");
  }

  // Stores the document with the codes in `hidden` not shown.
  void hide(const std::set<std::string>& hidden) {
    w_.exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '" + revenue_screens(hidden) + "';");
  }
  void state(const std::string& uf) {
    w_.exec("DW_LC131", "UPDATE CP_Dim_Parametros SET ds_UFPrefeitura = '" + uf + "';");
  }
  void drop(const std::string& procedure) {
    w_.exec("DW_LC131", "DELETE FROM lumetra_procedures WHERE name = '" + procedure + "';");
  }

  TestWarehouse& warehouse() { return w_; }

 private:
  void procedure(const std::string& name, const std::string& params, const std::string& where) {
    w_.add_procedure("DW_LC131", name, params,
                     "SELECT * FROM t_rows WHERE proc = '" + name + "' AND ano = CAST(@Ano AS int) AND " + where +
                         " ORDER BY ord");
  }

  TestWarehouse w_;
};

}  // namespace lumetra::testing
