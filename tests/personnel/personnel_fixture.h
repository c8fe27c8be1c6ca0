// The test warehouse of the personnel pages: a DW_LC131 with the version row,
// a screen-configuration document of the personnel screens (shown, hidden or
// limited per test) and one table per procedure whose rows the procedure
// returns for the competence asked; and a MASTER_DW with the personnel
// parameter rows. Names hold markup and apostrophes, amounts a Null, and a
// department has no totals row, so the pages show every case of their cells.
// Beside it, what every personnel test reads back: golden pages, counts,
// row links, the statements sent with their typed values, and a GPClasse
// pointed at the warehouse.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "personnel/gp_classe.h"
#include "platform/db/connection.h"
#include "support/golden.h"
#include "support/page_text.h"
#include "support/test_warehouse.h"

namespace lumetra::testing {

// Compares `html` with the golden file tests/personnel/golden/NAME.html, or
// rewrites it when LUMETRA_UPDATE_GOLDEN is set.
inline void expect_golden(const std::string& name, const std::string& html) {
  expect_golden_in("personnel", name, html);
}

// The row links of a page, in order; the cells of one row that repeat a link
// give it once. (distinct_links gives each link once over the whole page.)
inline std::vector<std::string> links(const std::string& html) {
  std::vector<std::string> out = link_targets(html);
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// A bound value as its type's name and its text.
inline std::string typed(const Variant& v) { return std::string(var_type_name(v.type())) + " " + to_text(v); }

// The statements sent that contain `containing`, each from there on, with
// " | " and each bound value typed after it.
inline std::vector<std::string> sent(const db::TraceScope& trace, const std::string& containing) {
  std::vector<std::string> out;
  for (const auto& e : trace.entries()) {
    if (e.sql.find(containing) == std::string::npos) continue;
    std::string line = e.sql.substr(e.sql.find(containing));
    for (const Variant& v : e.params) line += " | " + typed(v);
    out.push_back(line);
  }
  return out;
}

// The bound values of the statements sent that contain `containing`, typed
// and joined by " | ".
inline std::vector<std::string> sent_values(const db::TraceScope& trace, const std::string& containing) {
  std::vector<std::string> out;
  for (const auto& e : trace.entries()) {
    if (e.sql.find(containing) == std::string::npos) continue;
    std::string line;
    for (const Variant& v : e.params) line += (line.empty() ? "" : " | ") + typed(v);
    out.push_back(line);
  }
  return out;
}

// How a screen entry deviates from shown with no repetition limit.
struct ScreenSetting {
  bool shown = true;
  int repeticoes = 0;
};

// The document: the personnel screens titled, then `comandos` (extra
// Comando elements) as they are.
inline std::string personnel_screens(const std::map<std::string, ScreenSetting>& settings = {},
                                     const std::string& comandos = "") {
  static const char* const screens[][2] = {
      {"Tela_LotacaoPeriodo", "Pessoal por Período"},        {"Tela_LotacaoNiveis", "Pessoal por Lotação"},
      {"Tela_LotacaoCargos", "Pessoal por Cargo"},           {"Tela_CargoCargo", "Cargos"},
      {"Tela_CargoLotacaoNiveis", "Lotações do Cargo"},       {"Tela_LotacaoCargosLotacao", "Cargos da Lotação"},
  };
  std::string xml = "<Aplicacao><Nome>Quarvela</Nome><Comandos><Comando><Codigo>Comando_Pessoal</Codigo>"
                    "<Descricao>Pessoal</Descricao><Exibir>true</Exibir>" + comandos +
                    "<Tela><Codigo>Tela_Pessoal</Codigo><Titulo>Pessoal</Titulo><Destino/><Repeticoes>0</Repeticoes>"
                    "<Exibir>true</Exibir><SubTelas>";
  for (const auto& s : screens) {
    ScreenSetting set;
    if (auto it = settings.find(s[0]); it != settings.end()) set = it->second;
    xml += std::string("<Tela><Codigo>") + s[0] + "</Codigo><Titulo>" + s[1] + "</Titulo><Destino/><Repeticoes>" +
           std::to_string(set.repeticoes) + "</Repeticoes><Exibir>" + (set.shown ? "true" : "false") +
           "</Exibir></Tela>";
  }
  xml += "</SubTelas></Tela></Comando></Comandos></Aplicacao>";
  return xml;
}

inline const char* kPay = "vl_base money, vl_vantagens money, vl_proventos money, vl_descontos money, vl_liquido money";
inline const char* kPayNames = "vl_base, vl_vantagens, vl_proventos, vl_descontos, vl_liquido";

class PersonnelWarehouse {
 public:
  PersonnelWarehouse() {
    std::string pay = kPay;
    w_.create("DW_LC131",
              "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 52);"
              "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
              "INSERT INTO Parametros VALUES('" + personnel_screens() + "', 0);"
              "CREATE TABLE GP_Fato_LC131(dt_Competencia int);"
              // The company level: '1' a full page, '2' one row without staff.
              "CREATE TABLE t_periodo(dt text, nm_Lotacao varchar(100), qt_servidores int, " + pay + ");"
              "INSERT INTO t_periodo VALUES"
              " ('1', 'PREFEITURA <b>MUNICIPAL</b>', 5, 10000, 150.5, 12000, 1320.25, 10830.25),"
              " ('1', 'CÂMARA MUNICIPAL', 0, NULL, NULL, 800, 0, 800),"
              " ('2', 'PREFEITURA', 0, 0, 0, 0, 0, 0);"
              "CREATE TABLE t_maior(lotacao text, MaiorNivel int);"
              "INSERT INTO t_maior VALUES ('', 3), ('01', 3), ('0101', 3), ('NULO', NULL);"
              // Departments by parent and level (the department-first way).
              "CREATE TABLE t_lotacao(dt text, pai text, nivel int, DESC_NIVEL text, cd_lotacao text,"
              " nm_Lotacao varchar(100), qt_servidores int);"
              "INSERT INTO t_lotacao VALUES"
              " ('1', '', 1, 'Secretaria', '01', 'SECRETARIA DE ADMINISTRAÇÃO', 12),"
              " ('1', '', 1, 'Secretaria', '02', 'SECRETARIA D''ÁGUA & <i>ESGOTO</i>', 3),"
              " ('1', '01', 2, 'Departamento', '0101 ', 'DEPARTAMENTO DE PESSOAL', 7),"
              " ('1', '01', 2, 'Departamento', '0102', 'DEPARTAMENTO VAZIO', 0),"
              " ('1', '01', 2, 'Departamento', '0103', 'DEPARTAMENTO SEM INFORMAÇÃO', NULL),"
              " ('1', '01', 2, 'Departamento', '0104', 'DEPARTAMENTO SEM FOLHA', 2),"
              " ('1', '01', 2, 'Departamento', '0105', 'DEPARTAMENTO DE COMPRAS', 3),"
              " ('1', '0101', 3, 'Divisão', '010101', 'DIVISÃO DE FOLHA', 4),"
              " ('1', '0101', 3, 'Divisão', '010102', 'DIVISÃO DE CADASTRO', 3);"
              // Totals of a department and post (-1: every post).
              "CREATE TABLE t_lotacao_nivel(dt text, cd text, cargo int, " + pay + ");"
              "INSERT INTO t_lotacao_nivel VALUES"
              " ('1', '01', -1, 20000, 100, 24000, 2640, 21460),"
              " ('1', '02', -1, 6000, 0, 6500, 715, 5785),"
              " ('1', '0101', -1, 9000, 50, 11000, 1210, 9840),"
              " ('1', '0105', -1, 4000, NULL, 4500, 495, 4005),"
              " ('1', '010101', -1, 5000, 0, 6000, 660, 5340),"
              " ('1', '010102', -1, 4000, 50, 5000, 550, 4500),"
              " ('1', '01', 15, 7000, 0, 7500, 825, 6675),"
              " ('1', '0101', 15, 3500, 0, 3750, 412.5, 3337.5),"
              " ('1', '010101', 15, 3500, 0, 3750, 412.5, 3337.5);"
              // The posts of a department.
              "CREATE TABLE t_cargo(dt text, lotacao text, nm_Lotacao varchar(100), ds_cargo varchar(100),"
              " cd_cargo int, qt_servidores int, " + pay + ");"
              "INSERT INTO t_cargo VALUES"
              " ('1', '0101', 'DEPARTAMENTO DE PESSOAL', 'AUXILIAR <ADMINISTRATIVO>', 15, 4, 8000, 0, 8800, 968, 7832),"
              " ('1', '0101', 'DEPARTAMENTO DE PESSOAL', 'CONTADOR', 22, 0, NULL, NULL, NULL, NULL, NULL);"
              // The staff of a department and post.
              "CREATE TABLE t_servidor(dt text, lotacao text, cargo text, nm_Pessoa varchar(100), cd_Matricula,"
              " sq_Contrato int, dt_admissao datetime, vl_base money, vl_proventos money, vl_vantagens money,"
              " vl_descontos money, vl_liquido money);"
              "INSERT INTO t_servidor VALUES"
              " ('1', '0101', '15', 'ANA <script>x</script>', 1234, 1, '2010-03-15', 1400, 1500, 200, 165, 1535),"
              " ('1', '0101', '15', 'BRUNO D''ÁVILA', NULL, 1, NULL, 1400, 1500, NULL, 165, 1335),"
              " ('1', '0101', '15', 'CARLA', 1234, NULL, '1999-12-01', 1400, 1500, 0, 165, 1335),"
              " ('1', '0101', '15', 'DANIEL', '123456789', 2, '2021-07-30', 1000.555, 1000, 0, 110, 890);"
              // Every post, and the departments of a post (the post-first way).
              "CREATE TABLE t_cargos(dt text, ds_Cargo varchar(100), cd_Cargo int, qt_servidores int, " + pay + ");"
              "INSERT INTO t_cargos VALUES"
              " ('1', 'AUXILIAR ADMINISTRATIVO', 15, 4, 8000, 0, 8800, 968, 7832),"
              " ('1', 'CONTADOR', 22, 0, 0, 0, 0, 0, 0),"
              " ('1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
              "CREATE TABLE t_lotacoes(dt text, cargo int, pai text, nivel int, DESC_NIVEL text, cd_lotacao text,"
              " nm_Lotacao varchar(100), qt_servidores int);"
              "INSERT INTO t_lotacoes VALUES"
              " ('1', 15, '', 1, 'Secretaria', '01', 'SECRETARIA DE ADMINISTRAÇÃO', 4),"
              " ('1', 15, '', 1, 'Secretaria', '03', 'SECRETARIA SEM FOLHA', 0),"
              " ('1', 15, '01', 2, 'Departamento', '0101  ', 'DEPARTAMENTO DE PESSOAL', 4),"
              " ('1', 15, '0101', 3, 'Divisão', '010101', 'DIVISÃO DE FOLHA', 4);");
    const std::string reads = " AND @in_Data IS NOT NULL";
    w_.add_procedure("DW_LC131", "up_GP_LC131_Periodo", "@in_Data",
                     std::string("SELECT nm_Lotacao, qt_servidores, ") + kPayNames +
                         " FROM t_periodo WHERE dt = @in_Data ORDER BY rowid");
    w_.add_procedure("DW_LC131", "up_GP_LC131_MaiorNivelLotacao", "@Lotacao",
                     "SELECT MaiorNivel FROM t_maior WHERE lotacao = @Lotacao");
    w_.add_procedure("DW_LC131", "up_GP_LC131_Lotacao", "@in_Data, @Nivel, @Lotacao",
                     "SELECT DESC_NIVEL, cd_lotacao, nm_Lotacao, qt_servidores FROM t_lotacao"
                     " WHERE dt = @in_Data AND nivel = @Nivel AND pai = @Lotacao ORDER BY rowid");
    w_.add_procedure("DW_LC131", "up_GP_LC131_Lotacao_Nivel", "@in_Data, @Lotacao, @Cargo",
                     std::string("SELECT ") + kPayNames +
                         " FROM t_lotacao_nivel WHERE dt = @in_Data AND cd = @Lotacao AND cargo = @Cargo");
    w_.add_procedure("DW_LC131", "up_GP_LC131_Cargo", "@in_Data, @in_lotacao",
                     std::string("SELECT nm_Lotacao, ds_cargo, cd_cargo, qt_servidores, ") + kPayNames +
                         " FROM t_cargo WHERE dt = @in_Data AND lotacao = @in_lotacao ORDER BY rowid");
    w_.add_procedure("DW_LC131", "up_GP_LC131_Servidor", "@in_Data, @in_lotacao, @in_Cargo",
                     "SELECT nm_Pessoa, cd_Matricula, sq_Contrato, dt_admissao, vl_base, vl_proventos, vl_vantagens,"
                     " vl_descontos, vl_liquido FROM t_servidor"
                     " WHERE dt = @in_Data AND lotacao = @in_lotacao AND cargo = @in_Cargo ORDER BY rowid");
    w_.add_procedure("DW_LC131", "up_GP_LC131_GestaoPessoas_Cargos", "@in_Data",
                     std::string("SELECT ds_Cargo, cd_Cargo, qt_servidores, ") + kPayNames +
                         " FROM t_cargos WHERE dt = @in_Data ORDER BY rowid");
    w_.add_procedure("DW_LC131", "up_GP_LC131_GestaoPessoas_Lotacoes", "@cargo, @in_Data, @Nivel, @Lotacao",
                     "SELECT DESC_NIVEL, cd_lotacao, nm_Lotacao, qt_servidores FROM t_lotacoes"
                     " WHERE cargo = @cargo AND dt = @in_Data AND nivel = @Nivel AND pai = @Lotacao ORDER BY rowid");
    w_.create("MASTER_DW",
              "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 52);"
              "CREATE TABLE PAR_FOL_PAG_GES_PES(ID_PAR_FOL_PAG_GES_PES int, ID_PAR_FOL_PAG_GES_PES_BAN int,"
              " DSC_NOM_BAN varchar(128), COD_VER_DSC_FOL_MEN text, COD_VER_DSC_FOL_DEC_TER_SAL text,"
              " DSC_VER_DESCONT text, DSC_VER_SAL_LIQ text, COD_VIN_EFETIVOS text, COD_VIN_COMISSIONADOS text,"
              " COD_VIN_ESTAGIARIOS text, COD_VIN_TEMPORARIOS text, COD_ATO_ADMISSAO text, COD_ATO_NOMEACAO text,"
              " COD_ATO_EXONERACAO int, COD_ATO_CESSAO text, COD_ATO_DETAL_CARGOS text, COD_VIN_AG_POLITICOS text,"
              " COD_VIN_MENOR_APRENDIZ text);"
              "INSERT INTO PAR_FOL_PAG_GES_PES VALUES"
              " (1, 2, 'DW_LC131', '1156', '1156', 'd', 'l', '1,3', '2', '6', '7', '10', NULL, 12, '14', ' 13',"
              "  '8', '9'),"
              " (2, 3, 'DW_O''BRIEN', '1', '1', 'd', 'l', '1', '2', '6', '7', '20', '21', 22, '24', '23', '8', '9');");
  }

  // Stores the document built from `settings` and `comandos`.
  void screens(const std::map<std::string, ScreenSetting>& settings, const std::string& comandos = "") {
    std::string xml = personnel_screens(settings, comandos);
    std::string quoted;
    for (char c : xml) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    w_.exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '" + quoted + "';");
  }

  TestWarehouse& warehouse() { return w_; }

 private:
  TestWarehouse w_;
};

// Points `g` at the test warehouse's DW_LC131.
inline void on_test_warehouse(GPClasse& g) {
  g.strConn = "SRV";
  g.strData = "DW_LC131";
}

// A GPClasse on the test warehouse, with the link base of its pages and the
// application folder as the host sets them.
inline std::shared_ptr<GPClasse> personnel_gp(const std::string& url_link = "", const std::string& caminho = "") {
  auto g = std::make_shared<GPClasse>();
  g->URLLink = url_link;
  on_test_warehouse(*g);
  g->caminhoAplicacao = caminho;
  return g;
}

// A test on the personnel warehouse with one GPClasse pointed at it.
class PersonnelTest : public ::testing::Test {
 protected:
  PersonnelTest() { on_test_warehouse(g); }

  PersonnelWarehouse wh;
  GPClasse g;
};

}  // namespace lumetra::testing
