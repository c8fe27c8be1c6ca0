// The test warehouse of the commitment lists: a small DW_LC131 with the
// screens of the programme view's creditor and commitment screens, a table
// of creditors and one of commitments per year, and the four list
// procedures. Every procedure reads each of its parameters (so each one is
// bound) and filters by year, unit and creditor; `rows` rows more can be
// generated for the paging cases.
#pragma once

#include <set>
#include <string>

#include "expense/expense_fixture.h"
#include "support/test_warehouse.h"

namespace lumetra::testing {

// Builds the screen document kept in Parametros from pairs of code and title, with the entries
// named in `hidden` switched off. The set may name an entry outside this list, as the tests do
// with Campo_Em_Liquidacao. Callers splice the result between single quotes of an SQL statement,
// so no title may hold an apostrophe.
inline std::string commitment_screens(const std::set<std::string>& hidden = {}) {
  static const char* const screens[][2] = {
      {"Tela_DespesaProgramaCredores", "Despesas por Programa - Credores"},
      {"Tela_DespesaProgramaEmpenhos", "Despesas por Programa - Empenhos"},
      {"Tela_DespesaProgramaEmpenhoItens", "Despesas por Programa - Empenho"},
  };
  return screen_document(screens, hidden);
}

// Holds the database of one test. The constructor creates the tables and their rows, then
// registers the four procedures as query text over them. The two tables are independent: a
// creditor's amounts are not the sums of its commitments, so a changed row in one table leaves the
// other list's expected figures alone.
class CommitmentWarehouse {
 public:
  CommitmentWarehouse() {
    const char* amounts =
        "vl_Empenhado money, vl_EmLiquidacao money, vl_Liquidado money, vl_Pago money, vl_Anulado money";
    // The tests count on these rows. The four commitments of 2012 come to 1000 + 500.5 + 250 +
    // 75.25 = 1825.75, two of them on 5 March so that one day holds more than one row. One
    // creditor row of 2013 is NULL but for year and unit, and the commitment of unit 4 has markup
    // characters and a bar in its names. A changed row also changes the golden files.
    w_.create("DW_LC131",
              "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
              "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
              "INSERT INTO Parametros VALUES('" + commitment_screens() + "', 0);"
              "CREATE TABLE t_credor(ano int, ug int, cd_Fornecedor int, nm_Fornecedor varchar(100),"
              " nr_CGCCPF varchar(20), " + amounts + ");"
              "CREATE TABLE t_empenho(ano int, cd_UnidadeGestora int, ds_UnidadeGestora varchar(100),"
              " cd_Fornecedor int, nm_Fornecedor varchar(100), dt_EmissaoEmpenho datetime, dt_AnoEmissao int,"
              " nr_Empenho varchar(20), " + amounts + ");"
              "INSERT INTO t_credor VALUES"
              " (2012, 3, 501, 'Construtora Alfa & Filhos Ltda', '12345678000195', 150000.5, 0, 120000, 100000.25, 0),"
              " (2012, 3, 502, 'Maria <da> Silva', '12345678909', 800, 0, 800, 800, -20),"
              " (2013, 3, 501, 'Construtora Alfa & Filhos Ltda', '12345678000195', 90000, 15000.75, 60000, 55000, 0),"
              " (2013, 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
              "INSERT INTO t_empenho VALUES"
              " (2012, 3, 'Secretaria de Obras', 501, 'Construtora Alfa', '2012-03-05', 2012, '2012NE00011', 1000, 0, 900, 800, 0),"
              " (2012, 3, 'Secretaria de Obras', 501, 'Construtora Alfa', '2012-03-05', 2012, '2012NE00012', 500.5, 0, 500.5, 0, 0),"
              " (2012, 3, 'Secretaria de Obras', 501, 'Construtora Alfa', '2012-03-20', 2012, '2012NE00020', 250, 0, 0, 0, -10),"
              " (2012, 3, 'Secretaria de Obras', 501, 'Construtora Alfa', '2012-04-02', 2012, '2012NE00031', 75.25, 0, 75.25, 75.25, 0),"
              " (2013, 3, 'Secretaria de Obras', 501, 'Construtora Alfa', '2013-07-01', 2013, '2013NE00101', 2000, 300, 1500, 1500, 0),"
              " (2013, 4, 'Secretaria <Saúde>', 501, 'Construtora | Alfa', '2013-07-01', 2013, '2013NE00102', 100, 50, 50, 0, 0),"
              " (2013, 3, 'Secretaria de Obras', 501, 'Construtora Alfa', '2013-08-15', 2013, '2013NE00150', 40, 0, 40, 40, 0);");
    // The trailing 0 keeps this COALESCE from being NULL, so the condition reads the parameters
    // without dropping a row: @Programa = '12' reaches the query and narrows nothing.
    const std::string reads_credor =
        " AND COALESCE(@MesInicial, @MesFinal, @Destino, @Projeto, @Orgao, @Unidade, @Departamento, @Esfera,"
        " @FonteRecurso, @Funcao, @SubFuncao, @Programa, @Detalhamento, @UsaDepartamento, 0) IS NOT NULL";
    // '-1' lifts the unit filter. SQLite casts text without a leading number to 0, a unit no row
    // has, so such a value gives an empty list and not an error.
    const std::string credor_where =
        " FROM t_credor WHERE ano = CAST(@Ano AS int) AND (@UnidadeGestora = '-1' OR ug = CAST(@UnidadeGestora AS int))";
    const std::string credor_fields =
        "SELECT cd_Fornecedor, nm_Fornecedor, nr_CGCCPF, vl_Empenhado, vl_EmLiquidacao, vl_Liquidado, vl_Pago, vl_Anulado";
    // This last COALESCE has no 0, so rows come back as long as one of the category and the four
    // levels is not NULL. An empty string counts as a value.
    w_.add_procedure("DW_LC131", "up_CP_Fornecedor_Fornecedor",
                     "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Destino, @Projeto, @Orgao, @Unidade,"
                     " @Departamento, @Esfera, @FonteRecurso, @Funcao, @SubFuncao, @Programa, @Categoria, @Ni1, @Ni2,"
                     " @Ni3, @Ni4, @Detalhamento, @UsaDepartamento",
                     credor_fields + credor_where + reads_credor +
                         " AND COALESCE(@Categoria, @Ni1, @Ni2, @Ni3, @Ni4) IS NOT NULL ORDER BY cd_Fornecedor");
    // One nature and one level take the place of the category and four levels. SQLite sorts NULL
    // first, so the blank creditor of 2013 heads this list.
    w_.add_procedure("DW_LC131", "up_CP_Fornecedor_Fornecedor_NBCASP",
                     "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Destino, @Projeto, @Orgao, @Unidade,"
                     " @Departamento, @Esfera, @FonteRecurso, @Funcao, @SubFuncao, @Programa, @NaturezaDespesa, @Nivel,"
                     " @Detalhamento, @UsaDepartamento",
                     credor_fields + credor_where + reads_credor +
                         " AND COALESCE(@NaturezaDespesa, @Nivel) IS NOT NULL ORDER BY cd_Fornecedor");
    // @Empenho, @NrCGCCPF, @NomeFornecedor and the two dates are read here but filter nothing, so
    // a test can set them to look at values and links and still get the year's rows.
    const std::string empenho_reads =
        " AND COALESCE(@MesInicial, @MesFinal, @Destino, @Projeto, @Orgao, @Unidade, @Departamento, @Esfera,"
        " @FonteRecurso, @Detalhamento, @Funcao, @SubFuncao, @Programa, @Empenho, @NrCGCCPF, @NomeFornecedor,"
        " @DataInicial, @DataFinal, 0) IS NOT NULL";
    const std::string empenho_body =
        "SELECT dt_EmissaoEmpenho, nr_Empenho, dt_AnoEmissao, ds_UnidadeGestora, nm_Fornecedor, cd_UnidadeGestora,"
        " cd_Fornecedor, vl_Empenhado, vl_EmLiquidacao, vl_Liquidado, vl_Pago, vl_Anulado FROM t_empenho"
        " WHERE ano = CAST(@Ano AS int) AND (@UnGestora = '-1' OR cd_UnidadeGestora = CAST(@UnGestora AS int))"
        " AND (@Fornecedor = '-1' OR cd_Fornecedor = CAST(@Fornecedor AS int))" + empenho_reads;
    // The order by date and then number keeps the commitments of a day together, as a subtotal per
    // day needs. Rows with a NULL date come first.
    w_.add_procedure("DW_LC131", "up_CP_FornecedorUG_Empenho",
                     "@Ano, @MesInicial, @MesFinal, @Fornecedor, @UnGestora, @Destino, @Projeto, @Ni1, @Ni2, @Ni3,"
                     " @Ni4, @Orgao, @Unidade, @Departamento, @Esfera, @FonteRecurso, @Detalhamento, @Funcao,"
                     " @SubFuncao, @Programa, @Categoria, @Empenho, @NrCGCCPF, @NomeFornecedor, @DataInicial,"
                     " @DataFinal",
                     empenho_body + " AND COALESCE(@Ni1, @Ni2, @Ni3, @Ni4, @Categoria) IS NOT NULL"
                                    " ORDER BY dt_EmissaoEmpenho, nr_Empenho");
    // @Nivel stands where @Ni1 to @Ni4 do above, so later values move up by three: counted from 0,
    // @Programa is value 19 there and 16 here.
    w_.add_procedure("DW_LC131", "up_CP_FornecedorUG_Empenho_NBCASP",
                     "@Ano, @MesInicial, @MesFinal, @Fornecedor, @UnGestora, @Destino, @Projeto, @Nivel, @Orgao,"
                     " @Unidade, @Departamento, @Esfera, @FonteRecurso, @Detalhamento, @Funcao, @SubFuncao,"
                     " @Programa, @NaturezaDespesa, @Empenho, @NrCGCCPF, @NomeFornecedor, @DataInicial, @DataFinal",
                     empenho_body + " AND COALESCE(@Nivel, @NaturezaDespesa) IS NOT NULL"
                                    " ORDER BY dt_EmissaoEmpenho, nr_Empenho");
  }

  // Adds `count` creditors of year `ano`, unit 3, codes from 1001.
  void add_creditors(int ano, int count) {
    // The query counts i from 1 to `count` and uses it as the committed, liquidated and paid
    // amount, so a page's total follows from its codes: creditor 1099 has 99. The first row is
    // made before the limit is tested, so `count` must be at least 1.
    w_.exec("DW_LC131", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(count) + ") INSERT INTO t_credor SELECT " + std::to_string(ano) +
                            ", 3, 1000 + i, 'Credor ' || i, '00000000000', i, 0, i, i, 0 FROM n;");
  }
  // Adds `count` commitments of year `ano`, unit 3, creditor 900, `per_day`
  // to a day from 2 January on.
  void add_commitments(int ano, int count, int per_day) {
    // i runs from 0, and the integer division i / per_day gives the days after 2 January: at 40 a
    // day, i = 39 is still the 2nd and i = 40 the 3rd. Both arguments must be at least 1. The
    // amounts of 1 make a total equal to the number of rows.
    w_.exec("DW_LC131",
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count - 1) +
                ") INSERT INTO t_empenho SELECT " + std::to_string(ano) +
                ", 3, 'Secretaria de Obras', 900, 'Papelaria Beta', date('" + std::to_string(ano) +
                "-01-02', '+' || (i / " + std::to_string(per_day) + ") || ' days'), " + std::to_string(ano) +
                ", printf('%dNE%05d', " + std::to_string(ano) + ", i + 1), 1, 0, 1, 1, 0 FROM n;");
  }

  // Rewrites the whole document, so the set given replaces the one before it, and an empty set
  // shows everything again.
  void hide(const std::set<std::string>& hidden) {
    w_.exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '" + commitment_screens(hidden) + "';");
  }

  TestWarehouse& warehouse() { return w_; }

 private:
  TestWarehouse w_;
};

}  // namespace lumetra::testing
