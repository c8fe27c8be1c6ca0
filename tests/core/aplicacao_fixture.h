// A warehouse fixture for the screen-configuration tests: a database with
// the version table, Parametros holding (or not) a stored document, and the
// file aplicacao.xml in the component's folder.
#pragma once

#include <optional>
#include <string>

#include "core/module_connection.h"
#include "support/test_warehouse.h"

namespace lumetra::testing {

// `text` as an SQLite string literal.
inline std::string sql_literal(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

struct DocumentWarehouse {
  TestWarehouse w;
  std::string database = "DW_TESTE";

  // Makes the database: VERSAOBANCO at `version` (none when negative: the
  // gate's statement then fails), Parametros with one row holding `stored`
  // (no row when nullopt; Null when `stored_null`), and points this thread's
  // module connection settings at it.
  void make(int version, const std::optional<std::string>& stored, bool stored_null = false) {
    std::string sql;
    if (version >= 0) {
      sql += "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int);";
      sql += "INSERT INTO VERSAOBANCO VALUES('XX', 99);";
      sql += "INSERT INTO VERSAOBANCO VALUES('DW', " + std::to_string(version) + ");";
    }
    sql += "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int, tp_EmLiquidacao TEXT, cd_Versao TEXT, "
           "dt_Criacao datetime, dt_Modulo_AR datetime, dt_Modulo_GP datetime, dt_Modulo_LC datetime, "
           "dt_Modulo_CP datetime);";
    if (stored_null) {
      sql += "INSERT INTO Parametros(ds_aplicacaoXML, ckAtualiza) VALUES(NULL, 1);";
    } else if (stored) {
      sql += "INSERT INTO Parametros(ds_aplicacaoXML, ckAtualiza) VALUES(" + sql_literal(*stored) + ", 1);";
    }
    w.create(database, sql);
    module_connection() = ModuleConnection{"SRV", database};
  }

  // Adds the catalogue tables that the default document's database look-up
  // reads, empty: no personnel database.
  void add_catalogue() {
    w.exec(database,
           "CREATE TABLE DBDESTINO(ID_DBDESTINO int, NM_DBDESTINO TEXT, NM_PROPRIETARIO TEXT, DT_ANOEXERCICIO int, "
           "TP_TIPODW int, ID_AREA int);"
           "CREATE TABLE CONFIGDB(ID_CONFIGDB int, ID_DBDESTINO int);"
           "CREATE TABLE PARAMETRIZACOES_PORTAL(ENTIDADE_PADRAO TEXT);");
  }

  std::string file_path() const { return w.bin() + "/aplicacao.xml"; }
  void write_document_file(const std::string& text) { write_file(file_path(), text); }
  std::string stored() { return w.rows(database, "SELECT ds_aplicacaoXML FROM Parametros").at(0); }
};

// A small document with the entries the look-up rules are told on.
inline std::string rules_document(const std::string& contratos_title = "Contratos") {
  return "<?xml version=\"1.0\"?><Aplicacao><Nome>Quarvela</Nome><Comandos>"
         "<Comando><Codigo>Comando_A</Codigo><Titulo>Titulo proprio</Titulo><Descricao>Descricao A</Descricao>"
         "<Exibir>true</Exibir><Conteudo>texto A</Conteudo><SubComandos>"
         "<Comando><Codigo>SubComando_BotaoDinamico11-1</Codigo><Descricao>Sub Menu 1</Descricao>"
         "<Titulo>Sub Menu 1</Titulo><Exibir>False</Exibir><Conteudo>c1</Conteudo>"
         "<LinkGenerico>http://a</LinkGenerico><SubComandos/></Comando>"
         "<Comando><Codigo>SubComando_BotaoDinamico11-2</Codigo><Descricao>Sub Menu 2</Descricao>"
         "<Titulo>Sub Menu 2</Titulo><Exibir>false</Exibir><LinkGenerico>http://b</LinkGenerico></Comando>"
         "<Comando><Codigo>SubComando_BotaoDinamico12-1</Codigo><Descricao>Outro</Descricao>"
         "<Titulo>Outro</Titulo><Exibir>true</Exibir><LinkGenerico>http://c</LinkGenerico></Comando>"
         "<Comando><Codigo>Campo_Oculto</Codigo><Descricao>Oculto</Descricao><Exibir>FALSE</Exibir></Comando>"
         "</SubComandos>"
         "<Tela><Codigo></Codigo><Titulo></Titulo><Destino></Destino><Repeticoes>0</Repeticoes><Exibir>false</Exibir>"
         "<SubTelas/></Tela></Comando>"
         "<Comando><Codigo>SubComando_Contratos</Codigo><Descricao>Contratos</Descricao><Exibir>true</Exibir>"
         "<SubComandos/>"
         "<Tela><Codigo>Tela_Contratos</Codigo><Titulo>" + contratos_title + "</Titulo>"
         "<Destino>Quarvela.Web.LC.Contratos.Contratos</Destino><Repeticoes>7</Repeticoes><Exibir>FALSE</Exibir>"
         "<SubTelas>"
         "<Tela><Codigo>Tela_Rep</Codigo><Titulo>Rep</Titulo><Destino>12</Destino><Repeticoes>abc</Repeticoes>"
         "<Exibir>TRUE</Exibir><Conteudo>conteudo R</Conteudo></Tela>"
         "<Tela><Codigo>Tela_SemRep</Codigo><Titulo>Sem</Titulo><Destino> 15 </Destino><Exibir>true</Exibir></Tela>"
         "<Tela><Codigo>Tela_UG_yes</Codigo><Titulo>Y</Titulo><Destino>16</Destino><Repeticoes>0</Repeticoes>"
         "<Exibir>yes</Exibir></Tela>"
         "<Tela><Codigo>Tela_X</Codigo><Titulo>X0</Titulo><Destino></Destino><Repeticoes>0</Repeticoes>"
         "<Exibir>true</Exibir></Tela>"
         "<Tela><Codigo>Tela_X1</Codigo><Titulo>X1</Titulo><Destino></Destino><Repeticoes>0</Repeticoes>"
         "<Exibir>true</Exibir></Tela>"
         "<Tela><Codigo>Tela_X12</Codigo><Titulo>X12</Titulo><Destino></Destino><Repeticoes>0</Repeticoes>"
         "<Exibir>false</Exibir></Tela>"
         "<Tela><Codigo>Tela_X123</Codigo><Titulo>X123</Titulo><Destino></Destino><Repeticoes>0</Repeticoes>"
         "<Exibir>true</Exibir></Tela>"
         "</SubTelas></Tela></Comando>"
         "</Comandos></Aplicacao>";
}

}  // namespace lumetra::testing
