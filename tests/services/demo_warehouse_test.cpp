// The demo warehouse builds and answers the base look-ups.
#include <gtest/gtest.h>

#include "services/query_runner.h"
#include "services/version_gate.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

// Builds the demo warehouse, passes the version gate with an empty connection pointer, then reads
// the catalogue over a connection of its own to check the rows and their order.
TEST(DemoWarehouse, BuildsAndPassesTheVersionGateWithItsCatalogue) {
  testing::TestWarehouse w;
  w.build_demo();
  Funcoes f;
  f.strConn = "SRV";
  f.strData = "DW_LC131";
  std::shared_ptr<Conexao> none;
  EXPECT_TRUE(ValidaModules(f, none));
  Conexao c;
  c.AbreBanco("SRV", "DW_LC131");
  db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(
      "SELECT DISTINCT NM_DBDESTINO FROM [MASTER_DW].dbo.DBDESTINO WHERE ID_AREA = ? ORDER BY NM_DBDESTINO", c,
      {Variant(int32_t{4})});
  ASSERT_EQ(rs->RecordCount(), 2);  // the municipality's and the council's
  // ORDER BY sorts by name, so DW_CAMARA must come before DW_LC131; the row count is asserted
  // first so that these reads have rows to stand on.
  EXPECT_EQ(rs->field("NM_DBDESTINO"), Variant("DW_CAMARA"));
  rs->MoveNext();
  EXPECT_EQ(rs->field("NM_DBDESTINO"), Variant("DW_LC131"));
  rs = executeCommandWithIsolationLevelSNAPSHOT("SELECT ds_aplicacaoXML FROM Parametros", c);
  EXPECT_EQ(rs->RecordCount(), 1);
}

}  // namespace
}  // namespace lumetra
