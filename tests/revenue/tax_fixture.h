// The test warehouse of the tax revenue pages: a DW_LC131 with the version
// row, a screen-configuration document and the rows the eight procedures
// return; a MASTER_DW catalogue naming the revenue warehouse of 2020 and, for
// 2019, one whose name holds "]"; and those two warehouses with their units.
// Months 1 to 5 of 2020 hold 250, 200, 120, 100 and 150 accounting types for
// the paging cases; month 6 the ordinary rows (a Null part, a reversal, an
// empty name, a hostile code).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "revenue/revenue_test_support.h"
#include "support/test_warehouse.h"

namespace lumetra::testing {

// Every tax screen shown and titled, but the codes in `hidden`.
inline std::string tax_screens(const std::set<std::string>& hidden = {}) {
  // Pairs of screen code and title. The finished document is pasted between single quotes into SQL
  // by the constructor and by hide(), so an apostrophe in a title would end that literal early.
  static const char* const screens[][2] = {
      {"Tela_ReceitasMes", "Receitas Tributárias por Mês"},
      {"Tela_ReceitasTipoContabil", "Receitas por Tipo Contábil"},
      {"Tela_ReceitasSituacao", "Receitas por Situação"},
      {"Tela_ReceitasTipoTributo", "Receitas por Tributo"},
      {"Tela_ReceitaLancadaMes", "Receita Mensal"},
      {"Tela_ReceitaLancadaTipoContabil", "Receita por Tipo"},
      {"Tela_ReceitaLancadaTipoTributo", "Receita por Tributo"},
  };
  // The command and its Tela_Receitas screen are written with a fixed Exibir of true, so naming
  // Tela_Receitas in `hidden` changes nothing; the set acts on the seven sub-screens alone.
  // SubTelas stays open here for the loop to fill.
  std::string xml = "<Aplicacao><Nome>Quarvela</Nome><Comandos><Comando><Codigo>Comando_Receitas</Codigo>"
                    "<Descricao>Receitas</Descricao><Exibir>true</Exibir><Tela><Codigo>Tela_Receitas</Codigo>"
                    "<Titulo>Receitas</Titulo><Destino/><Repeticoes>0</Repeticoes><Exibir>true</Exibir><SubTelas>";
  for (const auto& s : screens) {
    // A hidden screen stays in the document with Exibir set to false instead of being left out. A
    // code in `hidden` that matches no entry of the table is ignored without notice.
    xml += std::string("<Tela><Codigo>") + s[0] + "</Codigo><Titulo>" + s[1] + "</Titulo><Destino/>" +
           "<Repeticoes>0</Repeticoes><Exibir>" + (hidden.count(s[0]) ? "false" : "true") + "</Exibir></Tela>";
  }
  xml += "</SubTelas></Tela></Comando></Comandos></Aplicacao>";
  return xml;
}

// Column declarations shared by t_mes, t_tipo, t_situacao and t_tributo: three stages (Lancado,
// Arrecadado, Deduzido), each as a plain amount, DividaAtiva and Ajuizado. The INSERTs give values
// by position, so a change of order here silently moves amounts to other columns.
inline const char* kNineAmounts =
    "vl_Lancado money, vl_DividaAtivaLancado money, vl_AjuizadoLancado money, vl_Arrecadado money, "
    "vl_DividaAtivaArrecadado money, vl_AjuizadoArrecadado money, vl_Deduzido money, vl_DividaAtivaDeduzido money, "
    "vl_AjuizadoDeduzido money";
// The same nine columns without their types, for the select lists of the procedures. Keep both
// lists in step: a name found only here makes the four up_AR_Receitas procedures select a column
// that their tables lack.
inline const char* kNineNames =
    "vl_Lancado, vl_DividaAtivaLancado, vl_AjuizadoLancado, vl_Arrecadado, vl_DividaAtivaArrecadado, "
    "vl_AjuizadoArrecadado, vl_Deduzido, vl_DividaAtivaDeduzido, vl_AjuizadoDeduzido";

// Owns the whole set of databases and fills it on construction, so every instance starts from the
// same rows. The procedures are plain SELECTs over the t_ and l_ tables, and their `ordem` column
// fixes the order of the rows returned; a new row needs an `ordem` that puts it where the test
// expects it.
class TaxWarehouse {
 public:
  TaxWarehouse() {
    std::string nine = kNineAmounts;
    // The paging rows come from a join: `m` gives a month and its row count, `s` counts from 1 to
    // 250, and s.i <= m.n cuts each month at its count. Row i has code i, vl_Lancado i and
    // vl_Arrecadado 2 * i, so month 3 ends at row 120 with 120 and 240. The limit of `s` must not
    // fall below the largest count. For type '10' in month 6 the tax rows add up to the situation
    // rows, for instance 3000 + 2000 = 5000 assessed and 2800 + 1700 = 4500 collected; change both
    // tables together.
    w_.create("DW_LC131",
              "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
              "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
              "INSERT INTO Parametros VALUES('" + tax_screens() + "', 0);"
              "CREATE TABLE t_mes(ano int, ordem int, nr_Mes int, " + nine + ");"
              "INSERT INTO t_mes VALUES"
              " (2020, 1, 1, 1000, 200.5, 0, 900, 150.25, 10, 50, 0, 0),"
              " (2020, 2, 3, 10, NULL, 5, 1234567.891, 0, 0.01, -20, 0, 0),"
              " (2020, 3, 13, 1, 1, 1, 2, 2, 2, 3, 3, 3);"
              "CREATE TABLE t_tipo(ano int, mes int, ordem int, cd_TipoContabil varchar(40),"
              " ds_TipoContabil varchar(100), " + nine + ");"
              "WITH RECURSIVE m(mes, n) AS (VALUES (1, 250), (2, 200), (3, 120), (4, 100), (5, 150)),"
              " s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 250)"
              " INSERT INTO t_tipo SELECT 2020, mes, i, CAST(i AS TEXT), 'Tipo ' || i, i, 0, 0, 2 * i, 0, 0, 0, 0, 0"
              " FROM m JOIN s ON s.i <= m.n;"
              "INSERT INTO t_tipo VALUES"
              " (2020, 6, 1, '10', 'IPTU', 5000, 100, 0, 4500, 80, 0, 0, 0, 0),"
              " (2020, 6, 2, '11', NULL, 10, 0, 0, 5, 0, 0, 0, 0, 0),"
              " (2020, 6, 3, 'A&B <c>''d', '', 1, 1, 1, 1, 1, NULL, -5, 0, 0);"
              "CREATE TABLE t_situacao(ano int, mes int, tipo varchar(40), ordem int, ds_TipoCarga varchar(60),"
              " id_TipoCarga int, " + nine + ");"
              "INSERT INTO t_situacao VALUES"
              " (2020, 6, '10', 1, 'Arrecadado', 1, 0, 0, 0, 4500, 80, 0, 0, 0, 0),"
              " (2020, 6, '10', 2, 'Lançado', 2, 5000, 100, 0, 0, 0, 0, 0, 0, 0),"
              " (2020, 6, '10', 3, 'Deduzido', 3, 0, 0, 0, 0, 0, 0, -12.5, 0, 3),"
              " (2020, 6, '10', 4, 'Cancelado', 4, 0, 0, 0, 0, 0, 0, 0, 0, 0),"
              " (2020, 6, '20', 1, 'Cancelado', 4, 0, 0, 0, 0, 0, 0, 0, 0, 0),"
              " (2020, 6, '30', 1, 'Arrecadado', 1, 0, 0, 0, 7, 0, 0, 0, 0, 0),"
              " (2020, 6, '30', 2, 'Sem tipo', NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0);"
              "CREATE TABLE t_tributo(ano int, mes int, tipo varchar(40), ordem int, ds_Tributo varchar(60), " + nine +
              ");"
              "INSERT INTO t_tributo VALUES"
              " (2020, 6, '10', 1, 'IPTU', 3000, 60, 0, 2800, 50, 0, 0, 0, 0),"
              " (2020, 6, '10', 2, 'ISS', 2000, 40, NULL, 1700, 30, 0, -12.5, 0, 3),"
              " (2020, 6, '10', 3, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0);"
              // The assessed revenue: month, accounting type, tax.
              "CREATE TABLE l_mes(ano int, ordem int, nr_Mes int, vl_Lancado money, vl_DividaAtiva money,"
              " vl_Judicial money);"
              "INSERT INTO l_mes VALUES (2020, 1, 3, 100, 20, 5), (2020, 2, 4, 10, NULL, 5), (2020, 3, 12, -30, 0, 0);"
              "CREATE TABLE l_tipo(ano int, mes int, ordem int, cd_TipoContabil varchar(40), ds_TipoContabil varchar(100),"
              " vl_Lancado money, vl_DividaAtiva money, vl_Judicial money);"
              "INSERT INTO l_tipo VALUES (2020, 3, 1, '7', 'Impostos', 80, 20, 5), (2020, 3, 2, '8', '', 20, 0, 0),"
              " (2020, 3, 3, '9', 'Taxas', 1, NULL, 1);"
              "CREATE TABLE l_tributo(ano int, mes int, tipo int, ordem int, ds_Tributo varchar(60), vl_Lancado money,"
              " vl_DividaAtiva money, vl_Judicial money);"
              "INSERT INTO l_tributo VALUES (2020, 3, 7, 1, 'IPTU', 50, 15, 5), (2020, 3, 7, 2, NULL, 30, NULL, 0);"
              // The assessed revenue by nature level.
              "CREATE TABLE l_natureza(ano int, ordem int, code int, DESCRICAO_RECEITA_NIVEL1 varchar(100),"
              " DESCRICAO_RECEITA_NIVEL2 varchar(100), DESCRICAO_RECEITA_NIVEL3 varchar(100),"
              " DESCRICAO_RECEITA_NIVEL4 varchar(100), DESCRICAO_RECEITA_NIVEL5 varchar(100),"
              " DESCRICAO_RECEITA_NIVEL6 varchar(100), DESCRICAO_RECEITA_NIVEL7 varchar(100), DATA_CONTABIL varchar(10),"
              " dt varchar(10), valor money, CODIGO_UNIDADE_GESTORA int);"
              "INSERT INTO l_natureza VALUES"
              " (2020, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, '1.0.0.0 - Receitas Correntes', NULL, '2020-02-10', 1500, 1),"
              " (2020, 2, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2020-03-10', 7, 1),"
              " (2020, 3, 2, NULL, NULL, NULL, NULL, NULL, '4.1.1.0 - Impostos', NULL, NULL, '2020-02-15', 900.5, 1),"
              " (2020, 4, 3, NULL, NULL, NULL, NULL, '1.1.1.0 - Impostos <sobre> & Taxas', NULL, NULL, NULL,"
              " '2020-02-20', -40, 1),"
              " (2020, 5, 7, '1.1.1.2.02.00 - IPTU', NULL, NULL, NULL, NULL, NULL, NULL, '10/02/2020', '2020-02-10', 300, 1),"
              " (2020, 6, 7, '1.1.1.2.02.00 - IPTU', NULL, NULL, NULL, NULL, NULL, NULL, '11/02/2020', '2020-02-11', 20, 77),"
              " (2019, 1, 7, '1.1.1.3.05.00 - ISS', NULL, NULL, NULL, NULL, NULL, NULL, '05/05/2019', '2019-05-05', 12, 2),"
              " (2018, 1, 7, '1.1.1.3.05.00 - ISS', NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2018-05-05', 3, 2);");
    // Registers a body under DW_LC131 with its parameter names. In the last one,
    // UP_AR_RECEITAS_LANCADAS, an empty @DataInicial turns the date filter off; otherwise `dt` is
    // compared as year-first text, which sorts like dates. @NumeNaturezaReceita gives rows just
    // for '' or '41', and @UnidadeGestora has to be non-Null but does not select by unit: level 7
    // of 2020 without dates returns 300 of unit 1 and 20 of unit 77.
    auto procedure = [&](const char* name, const char* params, const std::string& body) {
      w_.add_procedure("DW_LC131", name, params, body);
    };
    // A std::string because a literal and a const char* cannot be joined with +.
    const std::string nine_names = kNineNames;
    // The casts of @Ano let the year arrive as text or as a number. The rows exist for 2020 alone,
    // so another year gives an empty result. Month number 13 in the last row tests a value outside
    // the calendar.
    procedure("up_AR_Receitas_Periodo", "@Ano",
              "SELECT nr_Mes, " + nine_names + " FROM t_mes WHERE ano = CAST(@Ano AS int) ORDER BY ordem");
    // Here the name comes before the code, while up_AR_Lancado_TipoContabil returns the code
    // first; a reader that goes by position has to respect the difference.
    procedure("up_AR_Receitas_TipoContabil", "@Ano, @Mes",
              "SELECT ds_TipoContabil, cd_TipoContabil, " + nine_names +
                  " FROM t_tipo WHERE ano = CAST(@Ano AS int) AND mes = @Mes ORDER BY ordem");
    // The type code selects the case in month 6: '10' has four situations, '20' a single all-zero
    // row, '30' a row with a Null id_TipoCarga, and '11', though listed in t_tipo, gives no rows.
    procedure("up_AR_Receitas_Situacao", "@Ano, @Mes, @TipoContabil",
              "SELECT ds_TipoCarga, id_TipoCarga, " + nine_names +
                  " FROM t_situacao WHERE ano = CAST(@Ano AS int) AND mes = CAST(@Mes AS int) AND tipo = @TipoContabil"
                  " ORDER BY ordem");
    // @TipoCarga decides whether rows come back, not which ones: for type '10' in month 6 the
    // values 1, 2 and 3 all return the same three taxes, and 4 ('Cancelado') or Null returns none.
    procedure("up_AR_Receitas_TipoTributo", "@Ano, @Mes, @TipoContabil, @TipoCarga",
              "SELECT ds_Tributo, " + nine_names +
                  " FROM t_tributo WHERE ano = CAST(@Ano AS int) AND mes = CAST(@Mes AS int) AND tipo = @TipoContabil"
                  " AND @TipoCarga BETWEEN 1 AND 3 ORDER BY ordem");
    // The assessed procedures return three amounts instead of nine and compare the year without a
    // cast.
    procedure("up_AR_Lancado_Tributo_DetalhamentoMes", "@Exercicio",
              "SELECT nr_Mes, vl_Lancado, vl_DividaAtiva, vl_Judicial FROM l_mes WHERE ano = @Exercicio ORDER BY ordem");
    procedure("up_AR_Lancado_TipoContabil", "@Exercicio, @Mes",
              "SELECT cd_TipoContabil, ds_TipoContabil, vl_Lancado, vl_DividaAtiva, vl_Judicial FROM l_tipo"
              " WHERE ano = @Exercicio AND mes = @Mes ORDER BY ordem");
    // Type 7 of March 2020 is the one with taxes; types '8' and '9' from l_tipo lead to an empty
    // result. `tipo` is an int here, whereas l_tipo keeps the code as text.
    procedure("up_AR_Lancado_Tributo", "@Exercicio, @Mes, @TipoContabil",
              "SELECT ds_Tributo, vl_Lancado, vl_DividaAtiva, vl_Judicial FROM l_tributo"
              " WHERE ano = @Exercicio AND mes = @Mes AND tipo = @TipoContabil ORDER BY ordem");
    // Level 0 (the step back from level 1) answers with level 1's rows.
    procedure("UP_AR_RECEITAS_LANCADAS", "@Nivel, @Ano, @DataInicial, @DataFinal, @NumeNaturezaReceita, @UnidadeGestora",
              "SELECT code, DESCRICAO_RECEITA_NIVEL1, DESCRICAO_RECEITA_NIVEL2, DESCRICAO_RECEITA_NIVEL3,"
              " DESCRICAO_RECEITA_NIVEL4, DESCRICAO_RECEITA_NIVEL5, DESCRICAO_RECEITA_NIVEL6, DESCRICAO_RECEITA_NIVEL7,"
              " DATA_CONTABIL, valor, CODIGO_UNIDADE_GESTORA FROM l_natureza"
              " WHERE ano = @Ano AND code = max(@Nivel, 1)"
              " AND (@DataInicial = '' OR dt BETWEEN @DataInicial AND @DataFinal)"
              " AND (@NumeNaturezaReceita = '' OR @NumeNaturezaReceita = '41')"
              " AND @UnidadeGestora IS NOT NULL ORDER BY ordem");

    // The year alone does not identify the revenue warehouse: 2020 matches both DW_LC131 and
    // DW_LC131_FC_2020. 2018 has a row in l_natureza but no entry here, which gives the case of a
    // year without a warehouse.
    w_.create("MASTER_DW",
              "CREATE TABLE DBDESTINO(ID_DBDESTINO int, NM_DBDESTINO varchar(128), DT_ANOEXERCICIO int);"
              "INSERT INTO DBDESTINO VALUES (1, 'DW_LC131', 2020), (2, 'DW_LC131_FC_2020', 2020),"
              " (3, 'DW_LC131_FC]2019', 2019);");
    // The ids (10, 20, 30) differ from the codes (1, 2, 77), so a join on the wrong column finds
    // nothing. Unit 10 has two movements and would appear twice in a join that does not remove
    // duplicates; unit 30 has a movement row whose date is Null.
    const char* units =
        "CREATE TABLE CP_Dim_UnidadeGestora(id_UnidadeGestora int, cd_unidadeGestora int, ds_unidadeGestora varchar(120));"
        "CREATE TABLE CP_Fato_MovimentoReceita(id_UnidadeGestora int, dt_CriacaoBI datetime);"
        "INSERT INTO CP_Dim_UnidadeGestora VALUES (10, 1, 'PREFEITURA <MUNICIPAL>'), (20, 2, 'FUNDO DE SAÚDE'),"
        " (30, 77, 'SEM MOVIMENTO');"
        "INSERT INTO CP_Fato_MovimentoReceita VALUES (10, '2021-01-05'), (10, '2021-01-06'), (20, '2021-01-05'),"
        " (30, NULL);";
    w_.create("DW_LC131_FC_2020", units);
    // The name has to equal the DBDESTINO entry of 2019 character for character. Inside a
    // bracketed SQL identifier "]" must be doubled, so a statement that merely wraps this name in
    // brackets breaks.
    w_.create("DW_LC131_FC]2019", units);
  }

  // Rewrites the whole document, so calls do not add up: hiding one screen and then another leaves
  // the first shown again, and an empty set shows all seven.
  void hide(const std::set<std::string>& hidden) {
    // No WHERE is needed, as the constructor puts a single row in Parametros.
    w_.exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '" + tax_screens(hidden) + "';");
  }

  // The reference is valid as long as this object lives, and changes made through it alter the
  // fixture itself.
  TestWarehouse& warehouse() { return w_; }

 private:
  TestWarehouse w_;
};

// A statement a page sent (procedure call or look-up) with its bound values
// as bound; the screen look-ups (version row, stored document) left out.
struct TaxStatement {
  // The full text as traced, unlike SentCall, which cuts off what precedes "exec ".
  std::string sql;
  // Kept as Variants so that a test can tell a Null from the text "NULL" and a number from its
  // digits.
  std::vector<Variant> values;
};
// Keeps the trace order. Catalogue and unit look-ups stay in the list beside the procedure calls,
// so they count towards its size and positions.
inline std::vector<TaxStatement> tax_statements(const db::TraceScope& trace) {
  std::vector<TaxStatement> out;
  for (const auto& e : trace.entries()) {
    // A case-sensitive search of the whole text: any statement that mentions either table name is
    // dropped, whatever else it does.
    if (e.sql.find("VERSAOBANCO") != std::string::npos || e.sql.find("Parametros") != std::string::npos) continue;
    out.push_back({e.sql, e.params});
  }
  return out;
}

// The links of the rows that have one, in order.
inline std::vector<std::string> links_of(const std::string& html) {
  std::vector<std::string> out;
  // row_links gives one entry per body row, "" where there is no link. Dropping those shifts
  // positions: for "", "x", "y" the result is "x", "y", so an index here is not a row number.
  // Repeated links are kept.
  for (std::string& l : row_links(html)) {
    if (!l.empty()) out.push_back(std::move(l));
  }
  return out;
}

// Case-sensitive; an empty `what` is found in any text, so such a check passes without testing
// anything.
inline bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

}  // namespace lumetra::testing
