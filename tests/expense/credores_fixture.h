// The test warehouse of the creditors view: a small DW_LC131 with the
// creditors, daily-movement and transfers screens, the commitment-type
// table, a table of creditors and one of commitments, and the four list
// procedures. Every procedure reads each of its parameters (so each one is
// bound) and filters by year, unit, creditor and commitment type; rows can
// be added for the paging cases.
#pragma once

#include <set>
#include <string>

#include "expense/expense_fixture.h"
#include "support/test_warehouse.h"

namespace lumetra::testing {

// Passes the fixed list of screens to screen_document with the codes to hide. The constructor uses
// it with the empty set and hide() with the test's own, so both write the same screens in the same
// order.
inline std::string creditor_screens(const std::set<std::string>& hidden = {}) {
  static const char* const screens[][2] = {
      {"Tela_CredoresCredores", "Credores"},
      {"Tela_CredoresEmpenhos", "Credores - Empenhos"},
      {"Tela_CredoresEmpenhoItens", "Credores - Empenho"},
      {"Tela_MovimentacaoDiariaCredores", "Movimentação Diária - Credores"},
      {"Tela_MovimentacaoDiariaEmpenhos", "Movimentação Diária - Empenhos"},
      {"Tela_ConveniosConcedidosFiltros", "Transferências Concedidas"},
      {"Tela_ConveniosConcedidosItens", "Transferências Concedidas - Empenhos"},
      {"Tela_ConveniosConcedidosDetalhes", "Transferências Concedidas - Empenho"},
  };
  return screen_document(screens, hidden);
}

// The constructor creates the tables and their first rows, then the procedures over them. The add_
// methods insert into the same tables, so rows added at any later moment are seen by the next
// procedure call.
class CreditorWarehouse {
 public:
  CreditorWarehouse() {
    // Both tables end with these columns, in this order. The INSERT statements, here and in the
    // add_ methods, are positional, so a column added or moved must be followed in each of them.
    const char* amounts =
        "vl_Empenhado money, vl_EmLiquidacao money, vl_Liquidado money, vl_Pago money, vl_Anulado money";
    // Creditor 501 appears in both years, 502 has no id_fornecedor, and 503 has null amounts and a
    // name full of separators. Among the commitments two share 5 March 2012, with a third on 20
    // March, and one of 2013 has no issue date. The listing year may differ from the year of
    // issue: 2011NE00102 is listed in 2013, under unit 4.
    w_.create("DW_LC131",
              "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
              "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
              "INSERT INTO Parametros VALUES('" + creditor_screens() + "', 0);"
              "CREATE TABLE CP_Dim_TipoEmpenho(cd_TipoEmpenho int, ds_TipoEmpenho varchar(50));"
              "INSERT INTO CP_Dim_TipoEmpenho VALUES (3, 'Despesa Extraorçamentária'), (1, 'Empenho Orçamentário'),"
              " (2, 'Restos a Pagar');"
              "CREATE TABLE t_credor(ano int, ug int, cd_Fornecedor int, id_fornecedor int, nm_Fornecedor varchar(100),"
              " nr_CGCCPF varchar(20), cd_TipoFornecedor int, cd_NaturezaDespesa int, " + amounts + ");"
              "CREATE TABLE t_empenho(ano int, cd_UnidadeGestora int, ds_UnidadeGestora varchar(100),"
              " cd_Fornecedor int, nm_Fornecedor varchar(100), cd_TipoEmpenho int, dt_EmissaoEmpenho datetime,"
              " dt_AnoEmissao int, nr_Empenho varchar(20), " + amounts + ");"
              "INSERT INTO t_credor VALUES"
              " (2012, 3, 501, 71, 'Construtora Alfa & Filhos Ltda', '12345678000195', 2, 41, 150000.5, 0, 120000, 100000.25, 0),"
              " (2012, 3, 502, NULL, 'Maria <da> Silva', '12345678909', 1, 44, 800, 0, 800, 800, -20),"
              " (2013, 3, 501, 71, 'Construtora Alfa & Filhos Ltda', '12345678000195', 2, 45, 90000, 15000.75, 60000, 55000, 0),"
              " (2013, 3, 503, 73, 'x||right||onclick=alert(1)', '1234567890', NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
              "INSERT INTO t_empenho VALUES"
              " (2012, 3, 'Secretaria de Obras', 501, 'Construtora Alfa', 1, '2012-03-05', 2012, '2012NE00011', 1000, 0, 900, 800, 0),"
              " (2012, 3, 'Secretaria de Obras', 501, 'Construtora Alfa', 1, '2012-03-05', 2012, '2012NE00012', 500.5, 0, 500.5, 0, 0),"
              " (2012, 3, 'Secretaria de Obras', 501, 'Construtora Alfa', 1, '2012-03-20', 2012, '2012NE00020', 250, 0, 0, 0, -10),"
              " (2012, 3, 'Secretaria de Obras', 501, 'Construtora Alfa', 3, '2012-04-02', 2012, '2012NE00031', 75.25, 0, 75.25, 75.25, 0),"
              " (2013, 3, 'Secretaria de Obras', 501, 'Construtora Alfa', 1, '2013-07-01', 2013, '2013NE00101', 2000, 300, 1500, 1500, 0),"
              " (2013, 4, 'Secretaria <Saúde>', 501, 'Construtora | Alfa', 2, '2013-07-01', 2011, '2011NE00102', 100, 50, 50, 0, 0),"
              " (2013, 3, 'Secretaria de Obras', 501, 'Construtora Alfa', 2, NULL, 2012, '2012NE00150', NULL, 0, 40, 40, 0);");
    // Stops before the ORDER BY so that each procedure can still add a condition for its own extra
    // parameters. The unit "-1" stands for all units. The final 0 makes COALESCE never null, so
    // months, names, dates and the rest are mentioned but filter nothing.
    const std::string credores =
        "SELECT cd_Fornecedor, id_fornecedor, nm_Fornecedor, nr_CGCCPF, cd_TipoFornecedor, cd_NaturezaDespesa,"
        " vl_Empenhado, vl_EmLiquidacao, vl_Liquidado, vl_Pago, vl_Anulado FROM t_credor"
        " WHERE ano = CAST(@Ano AS int) AND (@UnidadeGestora = '-1' OR ug = CAST(@UnidadeGestora AS int))"
        " AND COALESCE(@MesInicial, @MesFinal, @Empenho, @NrCGCCPF, @NomeFornecedor, @DataInicial, @DataFinal,"
        " @TipoEmpenho, @UsaDepartamento, @TelaChamante, 0) IS NOT NULL";
    // TipoDespesa has a default, so a call may leave it out and still get the same rows.
    w_.add_procedure("DW_LC131", "up_CP_Credores_Fornecedores",
                     "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Empenho, @NrCGCCPF, @NomeFornecedor,"
                     " @DataInicial, @DataFinal, @TipoEmpenho, @UsaDepartamento, @TipoDespesa = '', @TelaChamante",
                     credores + " AND COALESCE(@TipoDespesa, 0) IS NOT NULL ORDER BY cd_Fornecedor");
    // Same rows as the procedure above, but with CargoBeneficiario added and no default for
    // TipoDespesa, so a call made for one signature does not fit the other.
    w_.add_procedure("DW_LC131", "up_CP_Credores_Fornecedores_NBCASP",
                     "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Empenho, @NrCGCCPF, @NomeFornecedor,"
                     " @DataInicial, @DataFinal, @TipoEmpenho, @UsaDepartamento, @TipoDespesa, @CargoBeneficiario,"
                     " @TelaChamante",
                     credores + " AND COALESCE(@TipoDespesa, @CargoBeneficiario, 0) IS NOT NULL ORDER BY cd_Fornecedor");
    // Unit and creditor accept "-1" for all, but the type does not: one call lists one type. For
    // 2012 with both at "-1", type 1 gives numbers 11, 12 and 20, and type 3 only number 31. Rows
    // come in insertion order, not by date, so seeded rows have to be inserted in the order a list
    // should show them.
    const std::string empenhos =
        "SELECT dt_EmissaoEmpenho, nr_Empenho, dt_AnoEmissao, ds_UnidadeGestora, nm_Fornecedor, cd_UnidadeGestora,"
        " cd_Fornecedor, cd_TipoEmpenho, vl_Empenhado, vl_EmLiquidacao, vl_Liquidado, vl_Pago, vl_Anulado"
        " FROM t_empenho WHERE ano = CAST(@Ano AS int) AND cd_TipoEmpenho = @TipoEmpenho"
        " AND (@UnidadeGestora = '-1' OR cd_UnidadeGestora = CAST(@UnidadeGestora AS int))"
        " AND (@Fornecedor = '-1' OR cd_Fornecedor = CAST(@Fornecedor AS int))"
        " AND COALESCE(@MesInicial, @MesFinal, @DataInicial, @DataFinal, @Empenho, @NrCGCCPF, @NomeFornecedor,"
        " @UsaDepartamento, @id_fornecedor, @TipoDespesa, 0) IS NOT NULL ORDER BY rowid";
    const char* params =
        "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Fornecedor, @TipoEmpenho, @DataInicial, @DataFinal,"
        " @Empenho, @NrCGCCPF, @NomeFornecedor, @UsaDepartamento, @id_fornecedor, @TipoDespesa";
    // The two procedures share parameters and body, so a test can tell them apart only by the name
    // that was called.
    w_.add_procedure("DW_LC131", "up_CP_Credores_Empenhos", params, empenhos);
    w_.add_procedure("DW_LC131", "up_CP_Credores_Empenhos_DiariasPassagens", params, empenhos);
  }

  // Adds `count` creditors of year `ano`, unit 3, codes from 1001.
  void add_creditors(int ano, int count) {
    // Counts i from 1 to `count`; the first row is produced before the limit is tested, so `count`
    // must be at least 1. The amounts are i, 0, i, i, 0: three creditors get codes 1001 to 1003
    // and commit 1 + 2 + 3 = 6. A second call for the same year repeats the codes.
    w_.exec("DW_LC131", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(count) + ") INSERT INTO t_credor SELECT " + std::to_string(ano) +
                            ", 3, 1000 + i, i, 'Credor ' || i, '00000000000', 1, 0, i, 0, i, i, 0 FROM n;");
  }
  // Adds `count` commitments of type `type`, year `ano`, unit 3, creditor
  // 900, `per_day` to a day from 2 January on.
  void add_commitments(int ano, int type, int count, int per_day) {
    // Here i starts at 0 and i / per_day is an integer division: five commitments at two a day
    // fall on 2, 2, 3, 3 and 4 January. `per_day` must not be 0, or the division gives null and
    // the date with it. The amounts 1, 0, 1, 1, 0 make a total equal to the number of rows.
    // Numbers restart at 00001 in each call.
    w_.exec("DW_LC131",
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count - 1) +
                ") INSERT INTO t_empenho SELECT " + std::to_string(ano) + ", 3, 'Secretaria de Obras', 900,"
                " 'Papelaria Beta', " + std::to_string(type) + ", date('" + std::to_string(ano) +
                "-01-02', '+' || (i / " + std::to_string(per_day) + ") || ' days'), " + std::to_string(ano) +
                ", printf('%dNE%05d', " + std::to_string(ano) + ", i + 1), 1, 0, 1, 1, 0 FROM n;");
  }

  // Writes the complete list again, so the set given here replaces the one of an earlier call.
  void hide(const std::set<std::string>& hidden) {
    w_.exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '" + creditor_screens(hidden) + "';");
  }

  // Lets a test run its own SQL on the same database; the reference lasts as long as this object.
  TestWarehouse& warehouse() { return w_; }

 private:
  TestWarehouse w_;
};

}  // namespace lumetra::testing
