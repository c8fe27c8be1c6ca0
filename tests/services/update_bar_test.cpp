// The last-update bar, read from a test warehouse's Parametros.
#include "services/update_bar.h"

#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

// Checks the bar that shows the date of the last update above a fixed set of buttons. Product and
// item choose a column of Parametros, the date is read over a connection opened from strConn and
// strData, and bar rebuilds the expected HTML around it. When no column fits or the database
// fails, an error text comes back instead of an exception. The tests also check that the
// connection is closed again afterwards.
const std::string kButtons =
    "<input type=\"Button\" value=\"Voltar\" href=\"#\" onclick=\"location.href = document.referrer; return false;\">"
    "<input id=\"btImprimir\" style=\"margin-left:5px;\" type=\"button\" onclick=\"javascript:ImprimirResultado(); "
    "return false;\" value=\"Imprimir\" />"
    "<input id=\"btExportarPDF\" style=\"margin-left:5px;\" type=\"button\"  onclick=\"javascript:exportarPDF(); "
    "return false;\" value=\"Exportar PDF\" />"
    "<input id=\"btExportarXLS\" style=\"margin-left:5px;\" type=\"button\"  onclick=\"javascript:exportarXLS(); "
    "return false;\" value=\"Exportar Excel\" />"
    "<input id=\"btExportarCSV\" style=\"margin-left:5px;\" type=\"button\"  onclick=\"javascript:exportarCSV(); "
    "return false;\" value=\"Exportar CSV\" />"
    "<input id=\"btExportarODT\" style=\"margin-left:5px;\" type=\"button\"  onclick=\"javascript:exportarODT(); "
    "return false;\" value=\"Exportar ODT\" />"
    "<input id=\"btExportarODS\" style=\"margin-left:5px;\" type=\"button\"  onclick=\"javascript:exportarODS(); "
    "return false;\" value=\"Exportar ODS\" />";

std::string bar(const std::string& date) {
  return "<table id=\"tbAtualizacao\"><tr><td class=\"Class_RelatorioUltimaAtual\"><font color=\"black\">"
         "Última Atualização em: " +
         date + "</font></td></tr><tr><td>" + kButtons + "</td></tr></table>";
}

class UpdateBar : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each filled column has a date of its own, so reading the wrong one shows up in the text. The
    // GP column is NULL to cover a date that was never set.
    w.create("DW_TESTE",
             "CREATE TABLE Parametros(dt_Atualizacao_LC datetime, dt_Atualizacao_CM datetime, dt_Atualizacao_PP "
             "datetime, dt_Atualizacao_AF datetime, dt_Atualizacao_AR datetime, dt_Atualizacao_CP datetime, "
             "dt_Atualizacao_GP datetime);"
             "INSERT INTO Parametros VALUES('2023-01-05 10:00:00', '2023-02-06', '2023-03-07', '2023-04-08', "
             "'2023-05-09', '2023-06-10', NULL);");
    f.strConn = "SRV";
    f.strData = "DW_TESTE";
  }
  testing::TestWarehouse w;
  Funcoes f;
};

TEST_F(UpdateBar, AreaColumnsAndTheStatementSent) {
  struct Case {
    // Within product 1 the item picks the column: 1, 3 and 4 share LC, and 5, 6 and 7 have their
    // own. A NULL date, as for product 4, still gives the whole bar, with nothing after the label.
    int16_t produto, item;
    std::string column, date;
  };
  const Case cases[] = {{1, 1, "LC", "05/01/2023"}, {1, 3, "LC", "05/01/2023"}, {1, 4, "LC", "05/01/2023"},
                        {1, 5, "CM", "06/02/2023"}, {1, 6, "PP", "07/03/2023"}, {1, 7, "AF", "08/04/2023"},
                        {2, 9, "AR", "09/05/2023"}, {3, 0, "CP", "10/06/2023"}, {4, 1, "GP", ""}};
  for (const Case& c : cases) {
    // Created inside the loop, so each case starts with an empty record and must send exactly one
    // statement.
    db::TraceScope trace;
    EXPECT_EQ(MontaInfoAtualizacao(f, c.produto, true, 0, c.item), bar(c.date)) << c.produto << "/" << c.item;
    std::string col = "dt_Atualizacao_" + c.column;
    // Style 103 of Convert is dd/mm/yyyy, ten characters long: 2023-01-05 becomes 05/01/2023 and
    // the time is cut off.
    EXPECT_EQ(f.strSQL, "SELECT Convert(varchar(10)," + col + ",103) AS " + col + " FROM Parametros");
    ASSERT_EQ(trace.entries().size(), 1u);
    EXPECT_TRUE(trace.entries()[0].params.empty());
    EXPECT_FALSE(f.conexao().connBanco) << "connection left open";
  }
  // exibirImprimir and visao change nothing.
  EXPECT_EQ(MontaInfoAtualizacao(f, 1, false, 7, 1), bar("05/01/2023"));
}

TEST_F(UpdateBar, EmptyTableAndErrors) {
  // No row at all gives an empty string, unlike a row whose date is NULL.
  w.exec("DW_TESTE", "DELETE FROM Parametros;");
  EXPECT_EQ(MontaInfoAtualizacao(f, 3, true, 0, 0), "");
  const std::string erro = "Erro na busca de registros atualizados";
  // Product 1 has no column for items 9 and 0, and product 5 has none at all.
  EXPECT_EQ(MontaInfoAtualizacao(f, 1, true, 0, 9), erro);
  EXPECT_EQ(MontaInfoAtualizacao(f, 1, true, 0, 0), erro);
  EXPECT_EQ(MontaInfoAtualizacao(f, 5, true, 0, 1), erro);
  // Product 3 is a valid choice, so here the error text comes from the failing statement, and
  // below from the failed connection.
  w.exec("DW_TESTE", "DROP TABLE Parametros;");
  EXPECT_EQ(MontaInfoAtualizacao(f, 3, true, 0, 0), erro);
  f.strData = "DW_NAO_EXISTE";
  EXPECT_EQ(MontaInfoAtualizacao(f, 3, true, 0, 0), erro);
  EXPECT_FALSE(f.conexao().connBanco);
}

TEST_F(UpdateBar, CalledByNameAsTheHostDoes) {
  ObjectRef o = hosting::create("Lumetra.Funcoes");
  hosting::set_property(*o, "strConn", Variant("SRV"));
  hosting::set_property(*o, "strData", Variant("DW_TESTE"));
  // The host may send the numbers as text. Product 2 reads the AR column here with item 1, as it
  // did above with item 9.
  std::vector<Variant> args{Variant("2"), Variant(true), Variant("0"), Variant("1")};
  EXPECT_EQ(to_text(hosting::call(*o, "MontaInfoAtualizacao", args)), bar("09/05/2023"));
}

}  // namespace
}  // namespace lumetra
