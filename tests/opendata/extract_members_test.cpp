// The extract members of the tender-process, stock, asset, fleet, daily
// revenue and transfer classes, run on the report-object state they share:
// statements and bound values, names, bodies, cuts of strData.
#include "opendata/extract_members.h"

#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "support/exported_files.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

using testing::TestWarehouse;

constexpr char kDecl[] = "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n";

struct Fixture {
  TestWarehouse w;
  std::string folder = testing::make_temp_folder();
  ReportObject self;
  Fixture() {
    w.create("DW_LC131",
             "CREATE TABLE GeraXML_Administracao(DS_XML TEXT, Uuid TEXT);"
             "INSERT INTO GeraXML_Administracao VALUES ('<Processo><N>1</N></Processo>', '2014-02-01'),"
             " ('<Processo><N>2</N></Processo>', '2015-02-01');"
             "CREATE TABLE GeraXML_Administracao_Patrimonio(DS_XML TEXT, dt_Aquisicao datetime, cdUnidadeGestora int);"
             "INSERT INTO GeraXML_Administracao_Patrimonio VALUES ('<Bem>Mesa</Bem>', '2014-03-10', 1),"
             " ('<Bem>Cadeira</Bem>', '2014-12-31', 2);"
             "CREATE TABLE GeraXML_Administracao_Frotas(DS_XML TEXT, DataAquisicao datetime, CodigoUnidadeGestora int);"
             "INSERT INTO GeraXML_Administracao_Frotas VALUES ('<Veiculo>Ônibus</Veiculo>', '2014-01-01', 1),"
             " ('<Veiculo>Caminhão</Veiculo>', '2014-06-01', 1);"
             "CREATE TABLE estoque(x TEXT); INSERT INTO estoque VALUES ('<Estoque>'), ('<Item>Papel</Item></Estoque>');"
             "CREATE TABLE receita(u int, x TEXT);"
             "INSERT INTO receita VALUES (0, '<Exercicio>2014</Exercicio><ValorArrecadadoLiquido>1</ValorArrecadadoLiquido>'),"
             " (5, '');"
             "CREATE TABLE transf(t int, x TEXT);"
             "INSERT INTO transf VALUES (1, '<Identificacao>7</Identificacao><ValorMovimento>9</ValorMovimento>');");
    w.add_procedure("DW_LC131", "GeraXML_Administracao_Estoque", "@Ano, @Ini, @Fim, @UG",
                    "SELECT x FROM estoque WHERE @Ano = 2014 AND @Ini = 20140101 AND @Fim = 20141231 AND @UG IN (0, -1)");
    w.add_procedure("DW_LC131", "up_CP_ReceitaArrecadacao", "@UG, @Ini, @Fim", "SELECT x FROM receita WHERE u = @UG");
    w.add_procedure("DW_LC131", "up_CP_GeraXML_TransfVoluntariaRecebida", "@UG, @Ini, @Fim",
                    "SELECT x FROM receita WHERE u = @UG");
    w.add_procedure("DW_LC131", "up_CP_LC131_GeraXML_Transferencias_Financeiras", "@Tipo, @Ini, @Fim",
                    "SELECT x FROM transf WHERE t = @Tipo");
    self.strData = "DW_LC131";
  }
  std::string entry(const std::string& zip, const std::string& name) { return testing::zip_entry(folder + "/" + zip, name); }
};

TEST(ExtractMembers, TenderProcessesAndTheirDataKinds) {
  Fixture f;
  EXPECT_EQ(extract_tender_processes(f.self, "2014-01-01", "2014-12-31", f.folder), "administracao.zip");
  EXPECT_EQ(f.self.strSQL, "SELECT DS_XML FROM GeraXML_Administracao WHERE Uuid BETWEEN ? AND ?");
  EXPECT_EQ(f.entry("administracao.zip", "administracao.xml"),
            std::string(kDecl) +
                "<ProcessosLicitatorios>\n\t<ProcessoLicitatorio>\n\t\t<Processo>\n\t\t\t<N>1</N>\n\t\t</Processo>\n"
                "\t</ProcessoLicitatorio>\n</ProcessosLicitatorios>\n");
  for (const char* kind : {"", "1"})
    EXPECT_EQ(extract_tender_processes_kind(f.self, "2015-01-01", "2015-12-31", f.folder, kind), "administracao.zip");
  db::TraceScope trace;
  EXPECT_EQ(extract_tender_processes_kind(f.self, "2015-01-01", "2015-12-31", f.folder, "2"),
            "ERRO#Tipo de exportação não disponível.");
  EXPECT_TRUE(trace.entries().empty());
}

TEST(ExtractMembers, StockPassesFourNumbersAndKeepsTheBodyAsItCame) {
  Fixture f;
  db::TraceScope trace;
  EXPECT_EQ(extract_stock(f.self, "2014", "20140101", "20141231", "9999", f.folder), "administracaoEstoque.zip");
  ASSERT_EQ(trace.entries().size(), 1u);
  EXPECT_EQ(trace.entries()[0].params,
            (std::vector<Variant>{Variant(int32_t{2014}), Variant(int32_t{20140101}), Variant(int32_t{20141231}),
                                  Variant(int32_t{0})}));
  EXPECT_EQ(f.entry("administracaoEstoque.zip", "administracaoEstoque.xml"),
            std::string(kDecl) + "<Estoque><Item>Papel</Item></Estoque>");
  EXPECT_EQ(extract_stock(f.self, "2014", "20140101", "20141231", "-1", f.folder), "administracaoEstoque.zip");
  EXPECT_EQ(extract_stock(f.self, "2014", "20140101", "20141231", "3", f.folder), "");
  EXPECT_EQ(extract_stock(f.self, "2014", "20140101", "20141231", "", f.folder), "ERRO#Tipos incompatíveis");
}

TEST(ExtractMembers, AssetsAndFleetReadTheirBoundsAsDates) {
  Fixture f;
  db::TraceScope trace;
  EXPECT_EQ(extract_assets(f.self, "20140101", "20141231", "-1", f.folder), "administracao.zip");
  EXPECT_EQ(f.self.strSQL,
            "SELECT DS_XML FROM GeraXML_Administracao_Patrimonio WHERE dt_Aquisicao BETWEEN ? AND ?");
  EXPECT_EQ(trace.entries().at(0).params.at(0), Variant(to_date(Variant(std::string("2014-01-01")))));
  EXPECT_EQ(f.entry("administracao.zip", "administracao.xml"),
            std::string(kDecl) + "<Patrimonios>\n\t<Bem>Mesa</Bem>\n\t<Bem>Cadeira</Bem>\n</Patrimonios>\n");
  EXPECT_EQ(extract_fleet(f.self, "20140101", "20141231", "1", f.folder), "administracaoFrotas.zip");
  EXPECT_EQ(f.self.strSQL, "SELECT DS_XML FROM GeraXML_Administracao_Frotas WHERE DataAquisicao BETWEEN ? AND ? "
                           "AND CodigoUnidadeGestora = ?");
  EXPECT_EQ(f.entry("administracaoFrotas.zip", "administracaoFrotas.xml"),
            std::string(kDecl) +
                "<Frotas>\n\t<Frotas>\n\t\t<Veiculo>\xD4nibus</Veiculo>\n\t</Frotas>\n\t<Frotas>\n"
                "\t\t<Veiculo>Caminh\xE3o</Veiculo>\n\t</Frotas>\n</Frotas>\n");
  EXPECT_EQ(extract_assets(f.self, "2014-01-01", "20141231", "-1", f.folder), "ERRO#Tipos incompatíveis");
}

TEST(ExtractMembers, DailyRevenueAndTransfers) {
  Fixture f;
  f.self.strSQL = "antes";
  // An omitted unit is the classes' default, 0; a blank body writes nothing.
  EXPECT_EQ(extract_daily_revenue(f.self, "2014-01-01", "2014-12-31", "", f.folder), "Arrecadacao.zip");
  EXPECT_EQ(f.entry("Arrecadacao.zip", "Arrecadacao.xml"),
            std::string(kDecl) +
                "<Arrecadacoes>\n\t<Arrecadacao>\n\t\t<Exercicio>2014</Exercicio>\n"
                "\t\t<ValorArrecadadoLiquido>1</ValorArrecadadoLiquido>\n\t</Arrecadacao>\n</Arrecadacoes>\n");
  EXPECT_EQ(extract_daily_revenue(f.self, "2014-01-01", "2014-12-31", "5", f.folder), "");
  EXPECT_EQ(f.self.strSQL, "antes");

  // Financial transfers: kind 0 passes 0, any other 1; "|name|rest" opens name.
  f.self.strData = "|DW_LC131|outra";
  EXPECT_EQ(extract_financial_transfers(f.self, 7, "2014-01-01", "2014-12-31", f.folder), "TransferenciaFinanceira.zip");
  EXPECT_EQ(f.self.strData, "DW_LC131");
  EXPECT_EQ(f.entry("TransferenciaFinanceira.zip", "TransferenciaFinanceira.xml"),
            std::string(kDecl) +
                "<TransferenciasFinanceiras>\n\t<TransferenciaFinanceira>\n\t\t<Identificacao>7</Identificacao>\n"
                "\t\t<ValorMovimento>9</ValorMovimento>\n\t</TransferenciaFinanceira>\n</TransferenciasFinanceiras>\n");
  EXPECT_EQ(extract_financial_transfers(f.self, 0, "2014-01-01", "2014-12-31", f.folder), "");

  // Voluntary transfers received: up to 20 characters after "|", the root named as its records.
  f.self.strData = "|DW_LC131";
  EXPECT_EQ(extract_voluntary_transfers(f.self, "2014-01-01", "2014-12-31", "0", f.folder),
            "TransferenciaVoluntariaRecebida.zip");
  EXPECT_EQ(f.self.strData, "DW_LC131");
  EXPECT_NE(f.entry("TransferenciaVoluntariaRecebida.zip", "TransferenciaVoluntariaRecebida.xml")
                .find("<TransferenciaVoluntariaRecebida>\n\t<TransferenciaVoluntariaRecebida>\n"),
            std::string::npos);
  EXPECT_EQ(extract_voluntary_transfers(f.self, "2014-01-01", "2014-12-31", "x", f.folder), "ERRO#Tipos incompatíveis");
}

}  // namespace
}  // namespace lumetra
