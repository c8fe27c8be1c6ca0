// The extract members of the tender-process, stock, asset, fleet, daily
// revenue and transfer classes, run on the report-object state they share:
// statements and bound values, names, bodies, cuts of strData.
#include "opendata/extract_members.h"

#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "support/exported_files.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

using testing::TestWarehouse;

// The declaration ends in a carriage return and line feed, while the bodies expected below use a
// line feed alone. The encoding it names is why accented letters are compared as single bytes.
constexpr char kDecl[] = "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n";

// Holds the warehouse, an output folder and the report object the extract functions work on. They
// read the database name from strData, and some of them change strData or strSQL, so a test that
// makes several calls also sees what the earlier ones left behind.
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
    // Answers only when the four values arrive in the order year, start, end, unit and the unit is
    // 0 or -1. Any mix-up gives no rows and so an empty result.
    w.add_procedure("DW_LC131", "GeraXML_Administracao_Estoque", "@Ano, @Ini, @Fim, @UG",
                    "SELECT x FROM estoque WHERE @Ano = 2014 AND @Ini = 20140101 AND @Fim = 20141231 AND @UG IN (0, -1)");
    // Unit 0 has a complete record and unit 5 an empty text, which gives one call that writes an
    // archive and one that has nothing to write.
    w.add_procedure("DW_LC131", "up_CP_ReceitaArrecadacao", "@UG, @Ini, @Fim", "SELECT x FROM receita WHERE u = @UG");
    // Reads the same table as the daily revenue, so the two extracts differ here in nothing but
    // the names around the records.
    w.add_procedure("DW_LC131", "up_CP_GeraXML_TransfVoluntariaRecebida", "@UG, @Ini, @Fim",
                    "SELECT x FROM receita WHERE u = @UG");
    // Only type 1 has a row, so a call that passes 0 comes back empty.
    w.add_procedure("DW_LC131", "up_CP_LC131_GeraXML_Transferencias_Financeiras", "@Tipo, @Ini, @Fim",
                    "SELECT x FROM transf WHERE t = @Tipo");
    self.strData = "DW_LC131";
  }
  // Reads one file out of an archive in the output folder. The tests compare the unpacked text,
  // not the archive's own bytes.
  std::string entry(const std::string& zip, const std::string& name) { return testing::zip_entry(folder + "/" + zip, name); }
};

TEST(ExtractMembers, TenderProcessesAndTheirDataKinds) {
  Fixture f;
  // Uuid holds a date as text, and the bounds are compared with it. Only the first record falls
  // within 2014.
  EXPECT_EQ(extract_tender_processes(f.self, "2014-01-01", "2014-12-31", f.folder), "administracao.zip");
  EXPECT_EQ(f.self.strSQL, "SELECT DS_XML FROM GeraXML_Administracao WHERE Uuid BETWEEN ? AND ?");
  // Each fragment is wrapped in a record element under one root, and the result is indented with
  // tabs.
  EXPECT_EQ(f.entry("administracao.zip", "administracao.xml"),
            std::string(kDecl) +
                "<ProcessosLicitatorios>\n\t<ProcessoLicitatorio>\n\t\t<Processo>\n\t\t\t<N>1</N>\n\t\t</Processo>\n"
                "\t</ProcessoLicitatorio>\n</ProcessosLicitatorios>\n");
  // A blank kind and "1" both lead to the same extract as the function without a kind.
  for (const char* kind : {"", "1"})
    EXPECT_EQ(extract_tender_processes_kind(f.self, "2015-01-01", "2015-12-31", f.folder, kind), "administracao.zip");
  // Opened after the successful calls, so an empty trace shows that kind "2" is turned down before
  // any statement runs.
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
  // All four texts are passed as whole numbers, the dates in their yyyymmdd form. Unit "9999" is
  // replaced by 0.
  EXPECT_EQ(trace.entries()[0].params,
            (std::vector<Variant>{Variant(int32_t{2014}), Variant(int32_t{20140101}), Variant(int32_t{20141231}),
                                  Variant(int32_t{0})}));
  // The two rows are joined as they came, without an added root or indentation. Neither row is
  // well-formed by itself, since one opens the element and the other closes it, so they cannot be
  // handled one at a time.
  EXPECT_EQ(f.entry("administracaoEstoque.zip", "administracaoEstoque.xml"),
            std::string(kDecl) + "<Estoque><Item>Papel</Item></Estoque>");
  // Unit "-1" is not replaced by 0 as "9999" is, but the procedure accepts both.
  EXPECT_EQ(extract_stock(f.self, "2014", "20140101", "20141231", "-1", f.folder), "administracaoEstoque.zip");
  // No rows for unit 3 means an empty string, which is different from the ERRO# answer below for a
  // unit that is not a number.
  EXPECT_EQ(extract_stock(f.self, "2014", "20140101", "20141231", "3", f.folder), "");
  EXPECT_EQ(extract_stock(f.self, "2014", "20140101", "20141231", "", f.folder), "ERRO#Tipos incompatíveis");
}

TEST(ExtractMembers, AssetsAndFleetReadTheirBoundsAsDates) {
  Fixture f;
  db::TraceScope trace;
  // The archive has the same name as that of the tender processes, so extracts that share a folder
  // need care. Unit "-1" adds no condition, and both assets are listed.
  EXPECT_EQ(extract_assets(f.self, "20140101", "20141231", "-1", f.folder), "administracao.zip");
  EXPECT_EQ(f.self.strSQL,
            "SELECT DS_XML FROM GeraXML_Administracao_Patrimonio WHERE dt_Aquisicao BETWEEN ? AND ?");
  // The compact text 20140101 must be bound as the date 2014-01-01, not as text or as a number.
  EXPECT_EQ(trace.entries().at(0).params.at(0), Variant(to_date(Variant(std::string("2014-01-01")))));
  // Asset fragments go straight under the root, without a record element around each one. The
  // fleet below does wrap its fragments, and uses the root's own name for it.
  EXPECT_EQ(f.entry("administracao.zip", "administracao.xml"),
            std::string(kDecl) + "<Patrimonios>\n\t<Bem>Mesa</Bem>\n\t<Bem>Cadeira</Bem>\n</Patrimonios>\n");
  EXPECT_EQ(extract_fleet(f.self, "20140101", "20141231", "1", f.folder), "administracaoFrotas.zip");
  EXPECT_EQ(f.self.strSQL, "SELECT DS_XML FROM GeraXML_Administracao_Frotas WHERE DataAquisicao BETWEEN ? AND ? "
                           "AND CodigoUnidadeGestora = ?");
  // The accented letters are stored as UTF-8 and written as one byte each: Ô as D4 and ã as E3, as
  // the declaration promises.
  EXPECT_EQ(f.entry("administracaoFrotas.zip", "administracaoFrotas.xml"),
            std::string(kDecl) +
                "<Frotas>\n\t<Frotas>\n\t\t<Veiculo>\xD4nibus</Veiculo>\n\t</Frotas>\n\t<Frotas>\n"
                "\t\t<Veiculo>Caminh\xE3o</Veiculo>\n\t</Frotas>\n</Frotas>\n");
  // The bounds must be yyyymmdd here. The dashed form that the tender processes take is answered
  // with the type error.
  EXPECT_EQ(extract_assets(f.self, "2014-01-01", "20141231", "-1", f.folder), "ERRO#Tipos incompatíveis");
}

TEST(ExtractMembers, DailyRevenueAndTransfers) {
  Fixture f;
  // A marker text: the revenue extract runs a procedure and must leave strSQL alone, which is
  // checked after both calls.
  f.self.strSQL = "antes";
  // An omitted unit is the classes' default, 0; a blank body writes nothing.
  EXPECT_EQ(extract_daily_revenue(f.self, "2014-01-01", "2014-12-31", "", f.folder), "Arrecadacao.zip");
  EXPECT_EQ(f.entry("Arrecadacao.zip", "Arrecadacao.xml"),
            std::string(kDecl) +
                "<Arrecadacoes>\n\t<Arrecadacao>\n\t\t<Exercicio>2014</Exercicio>\n"
                "\t\t<ValorArrecadadoLiquido>1</ValorArrecadadoLiquido>\n\t</Arrecadacao>\n</Arrecadacoes>\n");
  // Unit 5 returns a row whose text is empty, so the answer is an empty string and not an archive
  // name.
  EXPECT_EQ(extract_daily_revenue(f.self, "2014-01-01", "2014-12-31", "5", f.folder), "");
  EXPECT_EQ(f.self.strSQL, "antes");

  // Financial transfers: kind 0 passes 0, any other 1; "|name|rest" opens name.
  f.self.strData = "|DW_LC131|outra";
  // Kind 7 is passed as 1, the one type that has a row. The database is found only if the name
  // between the bars was cut out first.
  EXPECT_EQ(extract_financial_transfers(f.self, 7, "2014-01-01", "2014-12-31", f.folder), "TransferenciaFinanceira.zip");
  // The cut name is written back to the object, so later calls start from the plain name.
  EXPECT_EQ(f.self.strData, "DW_LC131");
  EXPECT_EQ(f.entry("TransferenciaFinanceira.zip", "TransferenciaFinanceira.xml"),
            std::string(kDecl) +
                "<TransferenciasFinanceiras>\n\t<TransferenciaFinanceira>\n\t\t<Identificacao>7</Identificacao>\n"
                "\t\t<ValorMovimento>9</ValorMovimento>\n\t</TransferenciaFinanceira>\n</TransferenciasFinanceiras>\n");
  // Runs on the plain name left by the call before, so a strData without bars is accepted too.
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

TEST(ExtractMembers, TransfersAnswerAtTheirPositions) {
  Fixture f;
  ObjectRef o = hosting::create("Lumetra.CPTransferencias");
  // The closing bar with nothing after it is a third form of strData, and it must give the same
  // plain name.
  hosting::set_property(*o, "strData", Variant(std::string("|DW_LC131|")));
  std::vector<Variant> financial{Variant(int32_t{1}), Variant(std::string("2014-01-01")),
                                 Variant(std::string("2014-12-31")), Variant(f.folder)};
  EXPECT_EQ(to_text(hosting::call(*o, "RetornaDadosExportacaoBD", financial)), "TransferenciaFinanceira.zip");
  EXPECT_EQ(to_text(hosting::get_property(*o, "strData")), "DW_LC131");
  // Passes just the two dates, so both the unit and the folder have to come from the member's
  // defaults.
  std::vector<Variant> voluntary{Variant(std::string("2014-01-01")), Variant(std::string("2014-12-31"))};
  hosting::set_property(*o, "strData", Variant(std::string("DW_LC131")));
  // The unit defaults to "0"; the archive goes to the component's folder.
  EXPECT_EQ(to_text(hosting::call(*o, "RetornaDadosExportacaoBDTransfVolRecebida", voluntary)),
            "TransferenciaVoluntariaRecebida.zip");
  const hosting::ClassInfo* info = hosting::find_class("Lumetra.CPTransferencias");
  EXPECT_EQ(info->find("RetornaDadosExportacaoBD")->position, 16);
  EXPECT_EQ(info->find("RetornaDadosExportacaoBDTransfVolRecebida")->position, 17);
}

TEST(ExtractMembers, PersonnelByKind) {
  Fixture f;
  // The look-up lives in a database of its own, and its row names the database it applies to. The
  // insert fills five columns and leaves the others null; the null list of COD_VIN_COMISSIONADOS
  // is the one that has to arrive as "0".
  f.w.create("MASTER_DW",
             "CREATE TABLE PAR_FOL_PAG_GES_PES(ID_PAR_FOL_PAG_GES_PES int, ID_PAR_FOL_PAG_GES_PES_BAN int,"
             " DSC_NOM_BAN TEXT, COD_VER_DSC_FOL_MEN TEXT, COD_VER_DSC_FOL_DEC_TER_SAL TEXT, DSC_VER_DESCONT TEXT,"
             " DSC_VER_SAL_LIQ TEXT, COD_VIN_EFETIVOS TEXT, COD_VIN_COMISSIONADOS TEXT, COD_VIN_ESTAGIARIOS TEXT,"
             " COD_VIN_TEMPORARIOS TEXT, COD_ATO_ADMISSAO TEXT, COD_ATO_NOMEACAO TEXT, COD_ATO_EXONERACAO TEXT,"
             " COD_ATO_CESSAO TEXT, COD_ATO_DETAL_CARGOS TEXT, COD_VIN_AG_POLITICOS TEXT, COD_VIN_MENOR_APRENDIZ TEXT);"
             "INSERT INTO PAR_FOL_PAG_GES_PES(DSC_NOM_BAN, COD_VIN_EFETIVOS, COD_VIN_COMISSIONADOS, COD_VIN_ESTAGIARIOS,"
             " COD_VIN_TEMPORARIOS) VALUES ('DW_LC131', '1,2', NULL, '6', '7');");
  f.w.exec("DW_LC131", "CREATE TABLE servidor(x TEXT); INSERT INTO servidor VALUES ('<Nome>Ana</Nome>'), (NULL);"
                       "CREATE TABLE folha(n int, x TEXT);"
                       "INSERT INTO folha VALUES (1, '<Competencia>01/2015</Competencia><Liquido>10</Liquido>');");
  // The procedure takes the temporary staff before the trainees, while the table has them the
  // other way round. The codes '7' and '6' differ so that a swap gives no rows.
  f.w.add_procedure("DW_LC131", "up_GP_LC131_GestaoPessoas_RelacaoServidores", "@Ini, @Fim, @Ef, @Co, @Te, @Es",
                    "SELECT x FROM servidor WHERE @Ef = '1,2' AND @Co = '0' AND @Te = '7' AND @Es = '6'");
  // Returns one row with an empty text, which is not the same as no rows but must end the same
  // way, without an archive.
  f.w.add_procedure("DW_LC131", "up_GP_LC131_GestaoPessoas_QuadroPessoal", "@Ini, @Fim", "SELECT '' AS x");
  f.w.add_procedure("DW_LC131", "up_GP_LC131_GestaoPessoas_FolhaPagamento", "@Nivel, @Ini, @Fim",
                    "SELECT x FROM folha WHERE n = @Nivel");
  ObjectRef o = hosting::create("Lumetra.GPClasse");
  hosting::set_property(*o, "strData", Variant(std::string("DW_LC131")));
  // Builds the arguments anew for each call and changes only the kind. The object is shared, so
  // strSQL keeps what the latest call left in it.
  auto extract = [&](int32_t tipo) {
    std::vector<Variant> args{Variant(tipo), Variant(std::string("20150101")), Variant(std::string("20151231")),
                              Variant(f.folder)};
    return to_text(hosting::call(*o, "RetornaDadosExportacaoBD", args));
  };
  // The staff list: the bond codes of the parameter row (Null as "0"), a
  // Null fragment kept as an empty record; strSQL is the look-up's.
  EXPECT_EQ(extract(9), "RelacaoServidores.zip");
  EXPECT_EQ(f.entry("RelacaoServidores.zip", "RelacaoServidores.xml"),
            std::string(kDecl) + "<Servidores>\n\t<Servidor>\n\t\t<Nome>Ana</Nome>\n\t</Servidor>\n\t<Servidor />\n</Servidores>\n");
  // The text is that of the parameter look-up, so the procedure call that follows it does not
  // overwrite strSQL.
  EXPECT_NE(to_text(hosting::get_property(*o, "strSQL")).find("FROM PAR_FOL_PAG_GES_PES"), std::string::npos);
  // A blank staffing table writes nothing; the payroll level is 1 without the screen entry.
  EXPECT_EQ(extract(10), "");
  EXPECT_EQ(extract(81), "FolhaPagamento.zip");
  EXPECT_NE(f.entry("FolhaPagamento.zip", "FolhaPagamento.xml").find("<FolhasPagamento>\n\t<FolhaPagamento>\n\t\t<Competencia>"),
            std::string::npos);
  EXPECT_EQ(extract(11), "");
  // No parameter row: every list is "0", and this fixture then has no rows.
  f.w.exec("MASTER_DW", "DELETE FROM PAR_FOL_PAG_GES_PES;");
  // Opened after the delete, so it records the statements of this one extract.
  db::TraceScope trace;
  EXPECT_EQ(extract(9), "");
  // The first two values are the dates, so index 2 is the first list of codes. The procedure call
  // has to be the last statement for this to hold.
  EXPECT_EQ(to_text(trace.entries().back().params.at(2)), "0");
}

}  // namespace
}  // namespace lumetra
