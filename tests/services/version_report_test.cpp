// The two Funcoes members that read Parametros for the portal's own pages:
// the "Valor Em Liquidação" setting and the version report.
#include <gtest/gtest.h>

#include <filesystem>

#include "services/screen_doors.h"
#include "support/test_warehouse.h"

namespace lumetra::testing {
namespace {

const char* kParametros =
    "CREATE TABLE Parametros(tp_EmLiquidacao TEXT, cd_Versao TEXT, dt_Criacao datetime, dt_Modulo_AR datetime, "
    "dt_Modulo_GP datetime, dt_Modulo_LC datetime, dt_Modulo_CP datetime);";

TEST(BuscaValorEmLiquidacaoConfig, TitleFromTheSettingOrNoObject) {
  TestWarehouse w;
  Funcoes f;
  f.strConn = "SRV";
  f.strData = "DW_V";
  EXPECT_EQ(BuscaValorEmLiquidacaoConfig(f), nullptr);  // no database: no object
  w.create("DW_V", kParametros);
  std::shared_ptr<Tela> t = BuscaValorEmLiquidacaoConfig(f);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Titulo, "");  // no row: initial values
  EXPECT_TRUE(t->Exibir);
  EXPECT_EQ(f.strSQL, "SELECT tp_EmLiquidacao FROM Parametros ");
  w.exec("DW_V", "INSERT INTO Parametros(tp_EmLiquidacao) VALUES('2');");
  EXPECT_EQ(BuscaValorEmLiquidacaoConfig(f)->Titulo, "2");
}

TEST(ConsultarVersao, DatesAndSortedFolderListings) {
  TestWarehouse w;
  w.create("DW_V", kParametros);
  for (const char* name : {"zeta.txt", "alfa.txt", "m<e>io.dll"}) write_file(w.bin() + "/" + name, "x");
  std::filesystem::create_directories(w.bin() + "/pasta");
  Funcoes f;
  f.strConn = "SRV";
  f.strData = "DW_V";
  const std::string head =
      "<div><table border=\"1\" style=\"font-family:Verdana;font-size:11px;\"><tr><td colspan=\"2\" "
      "align=\"center\">Ambiente DW</td></tr>";
  std::string empty = ConsultarVersao(f);
  EXPECT_EQ(empty.rfind(head + "<tr><td colspan=\"2\" align=\"center\">bin</td></tr><tr><td>alfa.txt</td>", 0), 0u) << empty;
  const size_t alfa = empty.find("alfa.txt"), meio = empty.find("m&lt;e&gt;io.dll"), zeta = empty.find("zeta.txt");
  EXPECT_TRUE(alfa < meio && meio < zeta) << empty;  // sorted by name, names escaped
  EXPECT_EQ(empty.find("pasta"), std::string::npos);  // folders are not listed
  // The parent folder holds only folders: its block is its name alone.
  const std::string tail = "<tr><td colspan=\"2\" align=\"center\">" +
                           std::filesystem::path(w.root()).filename().string() + "</td></tr></table></div>";
  EXPECT_EQ(empty.substr(empty.size() - tail.size()), tail);

  w.exec("DW_V", "INSERT INTO Parametros VALUES('1', NULL, '2020-12-31 23:59:30', NULL, '2021-01-02 07:05:00', NULL, NULL);");
  std::string full = ConsultarVersao(f);
  EXPECT_NE(full.find(head + "<tr><td rowspan=\"2\">VARELO DW Criação</td><td align=\"center\">31/12/2020 23:59</td></tr>"
                             "<tr><td align=\"center\"> - </td></tr><tr><td>Módulo AR</td><td align=\"center\"></td></tr>"
                             "<tr><td>Módulo GP</td><td align=\"center\">02/01/2021 07:05</td></tr>"),
            std::string::npos)
      << full;
}

}  // namespace
}  // namespace lumetra::testing
