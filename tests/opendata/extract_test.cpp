// The open-data extracts, called as the host calls them against a small
// warehouse: the archive read back with unzip (one entry, the declaration,
// CR LF, the body indented as FormataXML lays it out, ISO-8859-1 bytes and
// character references), the statement and bound values sent, the empty
// result that leaves the folder untouched, and the error texts.
#include <dirent.h>
#include <gtest/gtest.h>

#include <set>

#include "opendata/extract.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "support/date_forms.h"
#include "support/exported_files.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

using testing::TestWarehouse;

// Drives the extract components by name through the hosting registry and checks what reaches the
// disk and the warehouse. Every test builds its own Fixture, which pairs a temporary warehouse
// with an empty folder, so no rows or files pass from one test to the next. A test then creates an
// object, sets its connection properties, calls a method with text arguments and compares the
// returned text, which is an archive name, an empty string or a text starting with ERRO#. Archives
// are reopened to compare the entry byte for byte, and a db::TraceScope opened before a call
// records the statements and bound values it sent.
constexpr char kDecl[] = "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n";

// Every view the action view's extracts read, with the columns they filter on.
std::string views_sql() {
  std::string sql;
  // The six tables share one column layout, so the INSERTs below can give their values by
  // position. Changing the column order here means changing those INSERTs too. Uuid is text in
  // yyyymmdd form, in which text order is also date order.
  for (const char* v : {"GeraXML_Despesas_Restos_A_Pagar", "GeraXML_Despesas_Extra_Orcamentario",
                        "GeraXML_Despesas_Empenhos", "GeraXML_Despesas_Empenhos_Atual",
                        "GeraXML_Planejamento_Execucao", "GeraXML_Planejamento_Execucao_Atual"}) {
    sql += std::string("CREATE TABLE ") + v +
           "(DS_XML TEXT, Uuid TEXT, CodigoUnidadeGestora TEXT, Exercicio int, Credor TEXT, CPFCNPJ TEXT,"
           " CD_NATUREZADespesa int);";
  }
  return sql;
}

// Holds the warehouse, the output folder and the rows the tests count on. A test that needs other
// rows or another column type changes the warehouse after construction, before it calls the
// extract.
struct Fixture {
  TestWarehouse w;
  std::string folder = testing::make_temp_folder();
  Fixture() {
    // The rows are chosen to tell filters apart. Two remains-to-pay rows belong to 2013 and differ
    // in unit, creditor and nature, while the third, of 2014, must stay out of a 2013 extract. The
    // two commitment views hold different years, so the fragment found in an archive shows which
    // view was read.
    w.create("DW_LC131", views_sql() +
                             "INSERT INTO GeraXML_Despesas_Restos_A_Pagar VALUES"
                             "('<Empenho><Numero>1</Numero><Credor>Conceição &amp; Filhos 中</Credor></Empenho>',"
                             " '20130105', '1', 2013, 'Conceição & Filhos', '123', 33),"
                             "('<Empenho><Numero>2</Numero></Empenho>', '20130210', '2', 2013, 'Outro', '456', 14),"
                             "('<Empenho><Numero>3</Numero></Empenho>', '20140101', '1', 2014, 'Fora', '789', 41);"
                             "INSERT INTO GeraXML_Despesas_Empenhos VALUES"
                             "('<E>2013</E>', '20130301', '1', 2013, 'A', '12345678901', 42);"
                             "INSERT INTO GeraXML_Despesas_Empenhos_Atual VALUES"
                             "('<E>2012</E>', '20120301', '1', 2012, 'A', '12345678901', 33);");
  }
  // Gives a fresh object on each call, so properties that an earlier extract changed, such as
  // strSQL or strData, do not carry over. Tests that want to see what an object keeps reuse the
  // same one instead.
  ObjectRef acao(const std::string& data = "DW_LC131") {
    ObjectRef o = hosting::create("Lumetra.CPDespesaAcao");
    hosting::set_property(*o, "strConn", Variant(std::string("SRV")));
    hosting::set_property(*o, "strData", Variant(data));
    return o;
  }
  // Returns a set because readdir promises no order. Comparing the whole set also catches
  // leftovers, such as a working file beside the archive, that a check for one name would miss.
  std::set<std::string> files() const {
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
      while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
      closedir(d);
    }
    return names;
  }
};

std::string call(Object& o, const char* method, std::vector<Variant> args) {
  return to_text(hosting::call(o, method, args));
}

// Copies each text into a std::string, so the pointers need to live only until the call returns.
// That is what lets callers pass c_str() of a temporary such as f.folder + "/".
std::vector<Variant> texts(std::initializer_list<const char*> values) {
  std::vector<Variant> v;
  for (const char* s : values) v.emplace_back(std::string(s));
  return v;
}

TEST(Extract, RemainsToPayArchiveHoldsTheIndentedLatin1Document) {
  Fixture f;
  ObjectRef o = f.acao();
  // The arguments are year, first day, last day, unit, creditor, CPF/CNPJ, kind of expense and
  // folder. Unit -1 and the empty texts add no filter, so both 2013 rows come out, each wrapped in
  // its own Principal.
  std::string name = call(*o, "RetornaDadosExportacaoBDRestosAPagar",
                          texts({"2013", "20130101", "20131231", "-1", "", "", "", f.folder.c_str()}));
  EXPECT_EQ(name, "RestosPagar.zip");
  EXPECT_EQ(f.files(), std::set<std::string>{"RestosPagar.zip"});
  std::string zip = f.folder + "/RestosPagar.zip";
  EXPECT_EQ(testing::zip_entries(zip), std::vector<std::string>{"RestosPagar.xml"});
  // The letters ç and ã exist in ISO-8859-1 and become the single bytes E7 and E3. The character 中
  // does not, so it is written as a decimal reference: U+4E2D is 20013. The ampersand stays
  // escaped, since a bare one would break the document.
  EXPECT_EQ(testing::zip_entry(zip, "RestosPagar.xml"),
            std::string(kDecl) +
                "<RestosPagar>\n"
                "\t<Principal>\n"
                "\t\t<Empenho>\n"
                "\t\t\t<Numero>1</Numero>\n"
                "\t\t\t<Credor>Concei\xE7\xE3o &amp; Filhos &#20013;</Credor>\n"
                "\t\t</Empenho>\n"
                "\t</Principal>\n"
                "\t<Principal>\n"
                "\t\t<Empenho>\n"
                "\t\t\t<Numero>2</Numero>\n"
                "\t\t</Empenho>\n"
                "\t</Principal>\n"
                "</RestosPagar>\n");
}

// A planning extract over a view whose Uuid is a datetime column gives the
// same fragments whatever form the warehouse stores the days in: both ends
// of the range are days of rows, read as dates.
TEST(Extract, PlanningOverADatetimeColumnWhateverFormTheDaysAreStoredIn) {
  Fixture f;
  // The table is dropped and made again because the fixture declares Uuid as TEXT. The range used
  // below runs from February to March, so January and April must stay out, and a bound that
  // excluded its own day would lose one of the two expected fragments.
  f.w.exec("DW_LC131",
           "DROP TABLE GeraXML_Planejamento_Execucao;"
           "CREATE TABLE GeraXML_Planejamento_Execucao(DS_XML TEXT, Uuid datetime, CodigoUnidadeGestora TEXT,"
           " Exercicio int);"
           "INSERT INTO GeraXML_Planejamento_Execucao VALUES ('<P>jan</P>', '2015-01-01', '1', 2015),"
           " ('<P>fev</P>', '2015-02-01', '1', 2015), ('<P>mar</P>', '2015-03-01', '1', 2015),"
           " ('<P>abr</P>', '2015-04-01', '1', 2015);");
  const std::string expected = std::string(kDecl) +
                               "<Planejamento>\n\t<Principal>\n\t\t<P>fev</P>\n\t</Principal>\n\t<Principal>\n"
                               "\t\t<P>mar</P>\n\t</Principal>\n</Planejamento>\n";
  for (const testing::DateForm& form : testing::kDateForms) {
    SCOPED_TRACE(form.name);
    testing::store_dates_as(f.w, "DW_LC131", form);
    // The first day is given in both spellings, the last in the compact one. Comparing as text
    // would go wrong: '-' sorts before '0', so a stored "2015-04-01" comes before "20150301" and
    // April would slip in, while a first day of "20150201" would shut out February.
    for (const char* first : {"20150201", "2015-02-01"}) {
      ObjectRef o = f.acao();
      EXPECT_EQ(call(*o, "RetornaDadosExportacaoBDPlanejamentoExecucao",
                     texts({"2015", first, "20150301", "-1", f.folder.c_str()})),
                "Planejamento.zip");
      EXPECT_EQ(testing::zip_entry(f.folder + "/Planejamento.zip", "Planejamento.xml"), expected);
    }
  }
}

// Once its last row is read the extract lets go of the warehouse's read
// lock: a writer that waits for no one gets in while the document is
// indented and zipped, and the archive is whole.
TEST(Extract, AWriterGetsInWhileTheDocumentIsIndentedAndZipped) {
  Fixture f;
  ObjectRef o = f.acao();
  int file_work = 0;
  std::string writer;
  // The callback runs inside the extract, at the point where its file work happens. The UPDATE
  // sets a column to itself, so it needs the write lock yet leaves the data as it was. A refusal
  // is caught here, so it does not travel up through the extract, and its text is kept for the
  // comparison below.
  observe_extract_file_work([&] {
    ++file_work;
    try {
      f.w.exec("DW_LC131", "UPDATE GeraXML_Despesas_Restos_A_Pagar SET Exercicio = Exercicio;");
      writer = "in";
    } catch (const std::runtime_error& e) {
      writer = e.what();
    }
  });
  EXPECT_EQ(call(*o, "RetornaDadosExportacaoBDRestosAPagar",
                 texts({"2013", "20130101", "20131231", "-1", "", "", "", f.folder.c_str()})),
            "RestosPagar.zip");
  // The callback holds references to locals of this test, so it must be removed before they go out
  // of scope, or a later extract would call into dead variables. The EXPECT above does not leave
  // the test when it fails, so this line is still reached.
  observe_extract_file_work(nullptr);
  // Without this count, a callback that did not run would show up only as an empty writer text,
  // with nothing to say why.
  EXPECT_EQ(file_work, 1);
  EXPECT_EQ(writer, "in");
  EXPECT_EQ(testing::zip_entries(f.folder + "/RestosPagar.zip"), std::vector<std::string>{"RestosPagar.xml"});
}

TEST(Extract, FiltersAreBoundAndNatureGroupsAreFixed) {
  // One call and the statement it must give. The year "SELECIONE" and unit -1 add no condition.
  // Kind 1 selects nature 14, kinds 2 and 0 select 33, and 5 and 9 the group of four. These
  // natures stand in the statement as literals, so they add nothing to bound. The creditor text
  // with quotes must arrive unchanged as a value, and the punctuation in "1.2/3" is kept.
  struct Case {
    std::vector<const char*> args;  // exercicio, UG, nmFornecedor, CPFCNPJ, TipoDespesa
    const char* where;              // after the Uuid range
    std::vector<std::string> bound; // after the two dates
  } cases[] = {
      {{"SELECIONE", "-1", "", "", ""}, "", {}},
      {{"2013", "1", "", "", ""}, " AND CodigoUnidadeGestora = ? AND Exercicio = ?", {"1", "2013"}},
      {{"2013", "-1", "x' OR '1'='1", "1.2/3", "1"}, " AND Exercicio = ? AND Credor = ? AND CPFCNPJ = ? AND CD_NATUREZADespesa = 14",
       {"2013", "x' OR '1'='1", "1.2/3"}},
      {{"SELECIONE", "-1", "", "", "2"}, " AND CD_NATUREZADespesa = 33", {}},
      {{"SELECIONE", "-1", "", "", "0"}, " AND CD_NATUREZADespesa = 33", {}},
      {{"SELECIONE", "-1", "", "", "5"}, " AND CD_NATUREZADespesa IN (41, 42, 43, 45)", {}},
      {{"SELECIONE", "-1", "", "", "9"}, " AND CD_NATUREZADespesa IN (41, 42, 43, 45)", {}},
  };
  Fixture f;
  for (const Case& c : cases) {
    ObjectRef o = f.acao();
    // Opened anew for each case, so the trace holds just the statements of this one call and the
    // count below can be exactly one.
    db::TraceScope trace;
    call(*o, "RetornaDadosExportacaoBDRestosAPagar",
         texts({c.args[0], "20130101", "20131231", c.args[1], c.args[2], c.args[3], c.args[4], f.folder.c_str()}));
    std::string sql = std::string("SELECT DS_XML FROM GeraXML_Despesas_Restos_A_Pagar WHERE Uuid BETWEEN ? AND ?") + c.where;
    EXPECT_EQ(to_text(hosting::get_property(*o, "strSQL")), sql);
    // An ASSERT, because the next lines index the first entry, which must exist.
    ASSERT_EQ(trace.entries().size(), 1u);
    // The isolation level goes out in the same batch, ahead of the query and separated by CR LF,
    // but strSQL keeps the query alone.
    EXPECT_EQ(trace.entries()[0].sql, "SET TRANSACTION ISOLATION LEVEL SNAPSHOT\r\n" + sql);
    // The dates come first because the Uuid range opens the WHERE clause. The other values follow
    // in the order of their question marks, for example "1" then "2013" for unit and year.
    std::vector<std::string> bound{"20130101", "20131231"};
    bound.insert(bound.end(), c.bound.begin(), c.bound.end());
    std::vector<std::string> sent;
    for (const Variant& v : trace.entries()[0].params) sent.push_back(to_text(v));
    EXPECT_EQ(sent, bound) << c.where;
  }
}

TEST(Extract, CommitmentsChooseTheirViewNamesAndDatabase) {
  Fixture f;
  // Twenty characters after the "|", blanks at the ends removed; that name
  // does not open, and the object keeps it.
  ObjectRef o = f.acao("|  DW_LC131  |resto que passa de vinte");
  // rfind with position 0 can match only at the start of the text, so a result of 0 means the text
  // begins with ERRO#.
  EXPECT_EQ(call(*o, "RetornaDadosExportacaoBDEmpenhos",
                 texts({"2012", "20120101", "20121231", "-1", "", "123.456.789-01", "", f.folder.c_str()}))
                .rfind("ERRO#", 0),
            0u);
  // The twenty characters are two blanks, the eight of DW_LC131, two blanks, the second bar and
  // "resto q". Trimming takes off the two leading blanks, while those in the middle stay.
  EXPECT_EQ(to_text(hosting::get_property(*o, "strData")), "DW_LC131  |resto q");
  // The object still holds the name that did not open, so it needs a new one before it can be used
  // again. With a bar in front and nothing to trim, the name comes out as DW_LC131, which the 2013
  // call further down then uses as it stands.
  hosting::set_property(*o, "strData", Variant(std::string("|DW_LC131")));
  db::TraceScope trace;
  EXPECT_EQ(call(*o, "RetornaDadosExportacaoBDEmpenhos",
                 texts({"2012", "20120101", "20121231", "-1", "", "123.456.789-01", "", f.folder.c_str()})),
            "empenhos.zip");
  EXPECT_EQ(to_text(hosting::get_property(*o, "strData")), "DW_LC131");
  EXPECT_NE(trace.entries().at(0).sql.find("GeraXML_Despesas_Empenhos_Atual"), std::string::npos);
  // Here the punctuation is removed, unlike in the remains-to-pay extract: "123.456.789-01" is
  // bound as "12345678901", the form the row stores. It is the last value because the empty kind
  // of expense adds none.
  EXPECT_EQ(to_text(trace.entries().at(0).params.back()), "12345678901");
  EXPECT_NE(testing::zip_entry(f.folder + "/empenhos.zip", "empenhos.xml").find("<E>2012</E>"), std::string::npos);

  // From 2013 the view without suffix; a transfer nature group renames the
  // entry and the archive, not the root.
  std::string name = call(*o, "RetornaDadosExportacaoBDEmpenhos",
                          texts({"2013", "20130101", "20131231", "-1", "", "", "5", f.folder.c_str()}));
  EXPECT_EQ(name, "TransferenciaVoluntariaCedida.zip");
  // Kind 5 takes in the row because its nature is 42. Only the file names change; readers of the
  // XML still find Empenhos as the root.
  EXPECT_EQ(testing::zip_entry(f.folder + "/" + name, "TransferenciaVoluntariaCedida.xml"),
            std::string(kDecl) + "<Empenhos>\n\t<Principal>\n\t\t<E>2013</E>\n\t</Principal>\n</Empenhos>\n");
}

TEST(Extract, NothingToWriteLeavesTheFolderUntouched) {
  Fixture f;
  ObjectRef o = f.acao();
  // Two ways to find nothing: this view has no rows at all, while the remains-to-pay view below
  // has rows but none in 2020. Both return an empty text and not an error.
  EXPECT_EQ(call(*o, "RetornaDadosExportacaoBDDocumentosExtras",
                 texts({"2013", "20130101", "20131231", "-1", f.folder.c_str()})),
            "");
  EXPECT_EQ(call(*o, "RetornaDadosExportacaoBDRestosAPagar",
                 texts({"2013", "20200101", "20201231", "-1", "", "", "", f.folder.c_str()})),
            "");
  EXPECT_TRUE(f.files().empty());
}

TEST(Extract, FragmentsThatDoNotParseGoInAsTheyCame) {
  Fixture f;
  // The first fragment leaves Doc open, and the second closes it and opens another. Since each is
  // wrapped in its own Principal, the tags cross and the joined body does not parse.
  f.w.exec("DW_LC131",
           "INSERT INTO GeraXML_Despesas_Extra_Orcamentario VALUES"
           "('<Doc><N>1</N>', '20130101', '1', 2013, '', '', 0), ('<N>2</N></Doc><Doc>', '20130102', '1', 2013, '', '', 0);");
  ObjectRef o = f.acao();
  EXPECT_EQ(call(*o, "RetornaDadosExportacaoBDDocumentosExtras",
                 texts({"SELECIONE", "20130101", "20131231", "-1", f.folder.c_str()})),
            "DocumentosExtras.zip");
  // A body that cannot be parsed is written without line breaks or tabs, and without the line end
  // that closes an indented document.
  EXPECT_EQ(testing::zip_entry(f.folder + "/DocumentosExtras.zip", "DocumentosExtras.xml"),
            std::string(kDecl) +
                "<DocumentosExtras><Principal><Doc><N>1</N></Principal><Principal><N>2</N></Doc><Doc></Principal>"
                "</DocumentosExtras>");
  EXPECT_EQ(f.files(), std::set<std::string>{"DocumentosExtras.zip"});
}

// A long extract whose last fragment the quick indenting pass leaves to the
// reader, after much of the entry is written: the entry starts again after
// the declaration and holds the reader's layout, or the spooled text when
// the body does not parse.
TEST(Extract, AnEntryStartedAgainHalfWayHoldsOneWholeDocument) {
  // Each row takes 51 bytes plus its digits once indented, so 4000 rows come to more than 200,000
  // bytes ahead of the last fragment.
  constexpr int kRows = 4000;
  // The field parses picks the expected layout. The first two endings are well formed, with
  // character references and with a comment; the third closes E with F, which spoils the whole
  // body.
  struct Case {
    const char* last;
    bool parses;
  } cases[] = {{"<E>&#233; &#20013;</E>", true}, {"<E><!-- fim --></E>", true}, {"<E>x</F>", false}};
  for (const Case& c : cases) {
    Fixture f;
    // The recursive query numbers the rows from 1 to 4000, all on one day. The special fragment is
    // inserted afterwards with the following day, so it is expected at the end.
    f.w.exec("DW_LC131", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                             std::to_string(kRows) +
                             ") INSERT INTO GeraXML_Despesas_Extra_Orcamentario"
                             " SELECT '<E><N>' || i || '</N></E>', '20130101', '1', 2013, '', '', 0 FROM n;"
                             "INSERT INTO GeraXML_Despesas_Extra_Orcamentario VALUES ('" +
                             std::string(c.last) + "', '20130102', '1', 2013, '', '', 0);");
    ObjectRef o = f.acao();
    ASSERT_EQ(call(*o, "RetornaDadosExportacaoBDDocumentosExtras",
                   texts({"SELECIONE", "20130101", "20131231", "-1", f.folder.c_str()})),
              "DocumentosExtras.zip")
        << c.last;
    std::string expected = kDecl;
    if (c.parses) {
      expected += "<DocumentosExtras>\n";
      for (int i = 1; i <= kRows; ++i)
        expected += "\t<Principal>\n\t\t<E>\n\t\t\t<N>" + std::to_string(i) + "</N>\n\t\t</E>\n\t</Principal>\n";
      // Text stays on the line of its tags, whereas a comment gets a line of its own. The
      // reference &#233; turns into the byte E9, which ISO-8859-1 has, and &#20013; remains a
      // reference. The string_view makes this a comparison of characters and not of pointers.
      expected += std::string_view(c.last) == "<E><!-- fim --></E>"
                      ? "\t<Principal>\n\t\t<E>\n\t\t\t<!-- fim -->\n\t\t</E>\n\t</Principal>\n"
                      : "\t<Principal>\n\t\t<E>\xE9 &#20013;</E>\n\t</Principal>\n";
      expected += "</DocumentosExtras>\n";
    } else {
      // One bad fragment at the end costs the indentation of all 4000 good rows before it: nothing
      // of the layout already written may remain in the entry.
      expected += "<DocumentosExtras>";
      for (int i = 1; i <= kRows; ++i) expected += "<Principal><E><N>" + std::to_string(i) + "</N></E></Principal>";
      expected += "<Principal>" + std::string(c.last) + "</Principal></DocumentosExtras>";
    }
    EXPECT_EQ(testing::zip_entry(f.folder + "/DocumentosExtras.zip", "DocumentosExtras.xml"), expected) << c.last;
    // The archive must be alone in the folder, even after an entry was started again.
    EXPECT_EQ(f.files(), std::set<std::string>{"DocumentosExtras.zip"}) << c.last;
  }
}

TEST(Extract, TheComponentFolderByDefaultAndTheFolderAsGiven) {
  Fixture f;
  ObjectRef o = f.acao();
  // The folder argument is left out, so the archive goes to the warehouse's bin folder. Unit 2
  // still matches one row of 2013, so there is something to write.
  EXPECT_EQ(call(*o, "RetornaDadosExportacaoBDRestosAPagar", texts({"2013", "20130101", "20131231", "2", "", "", ""})),
            "RestosPagar.zip");
  EXPECT_FALSE(testing::read_file(f.w.bin() + "/RestosPagar.zip").empty());
  // A trailing separator is kept: the path has two before the name.
  EXPECT_EQ(call(*o, "RetornaDadosExportacaoBDRestosAPagar",
                 texts({"2013", "20130101", "20131231", "2", "", "", "", (f.folder + "/").c_str()})),
            "RestosPagar.zip");
  // The temporary folder holds the archive from the second call alone, which shows that the
  // doubled separator still led to it.
  EXPECT_EQ(f.files(), std::set<std::string>{"RestosPagar.zip"});
}

TEST(Extract, FailuresAreErrorTextsAndLeaveNoFile) {
  Fixture f;
  // With this view gone, the planning extract for 2013 fails in the database itself, so the
  // engine's message is seen behind the ERRO# prefix.
  f.w.exec("DW_LC131", "DROP TABLE GeraXML_Planejamento_Execucao;");
  ObjectRef o = f.acao();
  // The cases fail at different stages: a year not chosen, a year or kind that is not a number, a
  // missing table, and a folder that does not exist, met after the rows were found. For the last,
  // just the prefix is compared.
  struct Case {
    const char* method;
    std::vector<Variant> args;
    const char* starts;
  } cases[] = {
      {"RetornaDadosExportacaoBDEmpenhos", texts({"SELECIONE", "1", "2", "-1", "", "", "", f.folder.c_str()}),
       "ERRO#Exercício não informado."},
      {"RetornaDadosExportacaoBDPlanejamentoExecucao", texts({"SELECIONE", "1", "2", "-1", f.folder.c_str()}),
       "ERRO#Exercício não informado."},
      {"RetornaDadosExportacaoBDEmpenhos", texts({"dois mil", "1", "2", "-1", "", "", "", f.folder.c_str()}),
       "ERRO#Tipos incompatíveis"},
      {"RetornaDadosExportacaoBDRestosAPagar", texts({"2013", "1", "2", "-1", "", "", "cinco", f.folder.c_str()}),
       "ERRO#Tipos incompatíveis"},
      {"RetornaDadosExportacaoBDPlanejamentoExecucao", texts({"2013", "1", "2", "-1", f.folder.c_str()}),
       "ERRO#no such table: GeraXML_Planejamento_Execucao"},
      {"RetornaDadosExportacaoBDRestosAPagar",
       texts({"2013", "20130101", "20131231", "-1", "", "", "", (f.folder + "/nao-existe").c_str()}), "ERRO#"},
  };
  for (const Case& c : cases) {
    std::vector<Variant> args = c.args;
    db::TraceScope trace;
    std::string got = call(*o, c.method, args);
    EXPECT_EQ(got.rfind(c.starts, 0), 0u) << c.method << ": " << got;
    // A missing year is refused before anything is sent. The planning case shows it: its table no
    // longer exists, yet the message is about the year and the trace is empty.
    if (std::string(c.starts) == "ERRO#Exercício não informado.") {
      EXPECT_EQ(got, c.starts);
      EXPECT_TRUE(trace.entries().empty());
    }
  }
  EXPECT_TRUE(f.files().empty());
}

TEST(Extract, PortalContentJoinsTheRowsIntoTheModuleFolder) {
  Fixture f;
  // The document is split so that neither row is well formed alone. Only joining them in order,
  // with nothing between, gives the whole, hence the ORDER BY in the procedure.
  f.w.exec("DW_LC131", "CREATE TABLE org(n int, xml TEXT);"
                       "INSERT INTO org VALUES (1, '<Estrutura><Orgao>Secretaria de Educação</Orgao>'), (2, '</Estrutura>');");
  f.w.add_procedure("DW_LC131", "up_ESTRUTURA_ORGANIZACIONAL", "@PossuiESIC",
                    "SELECT xml FROM org WHERE @PossuiESIC IN (0, 1) ORDER BY n");
  f.w.add_procedure("DW_LC131", "up_PERGUNTAS_FREQUENTES", "", "SELECT '   ' AS x");
  ObjectRef fn = hosting::create("Lumetra.Funcoes");
  hosting::set_property(*fn, "strData", Variant(std::string("DW_LC131")));
  db::TraceScope trace;
  EXPECT_EQ(call(*fn, "RetornaDadosExportacaoEstruturaOrganizacional", {Variant(int16_t{1})}),
            "Estrutura Organizacional.zip");
  EXPECT_EQ(to_text(hosting::get_property(*fn, "strSQL")), "exec up_ESTRUTURA_ORGANIZACIONAL @PossuiESIC = ?");
  EXPECT_EQ(trace.entries().at(0).params.at(0), Variant(int16_t{1}));
  std::string zip = f.w.bin() + "/Estrutura Organizacional.zip";
  EXPECT_EQ(testing::zip_entries(zip), std::vector<std::string>{"EstruturaOrganizacional.xml"});
  // This body parses, yet it is written on one line as the rows gave it, with the accented letters
  // turned into Latin-1 bytes.
  EXPECT_EQ(testing::zip_entry(zip, "EstruturaOrganizacional.xml"),
            std::string(kDecl) + "<Estrutura><Orgao>Secretaria de Educa\xE7\xE3o</Orgao></Estrutura>");
  // A body of blanks is nothing to write.
  EXPECT_EQ(call(*fn, "RetornaDadosExportacaoPerguntasFrequentes", {}), "");
  // The procedure takes no parameter, so the statement ends at its name. It is set even though the
  // call wrote nothing.
  EXPECT_EQ(to_text(hosting::get_property(*fn, "strSQL")), "exec up_PERGUNTAS_FREQUENTES");
  EXPECT_TRUE(testing::read_file(f.w.bin() + "/Perguntas Frequentes.zip").empty());
}

TEST(Extract, TaxAssessmentsAreRetaggedAndCollectionsDecide) {
  Fixture f;
  // The dates pick the situation under test. Assessments fall in February to April 2013, the last
  // one Null. Collections have a whole record in 2013, one whose last element is left open in
  // 2014, and blanks in 2015.
  f.w.exec("DW_LC131",
           "CREATE TABLE lanc(d TEXT, x TEXT); CREATE TABLE arrec(d TEXT, x TEXT);"
           "INSERT INTO lanc VALUES ('2013-02-01', '<Exercicio>2013</Exercicio><Valor>1</Valor>"
           "<ValorLancadoCobracaJudicial>0</ValorLancadoCobracaJudicial>'),"
           " ('2013-03-01', '<Exercicio>2013</Exercicio><ValorLancadoCobracaJudicial>5</ValorLancadoCobracaJudicial>"
           "<Exercicio>2013</Exercicio><ValorLancadoCobracaJudicial>6</ValorLancadoCobracaJudicial>'),"
           " ('2013-04-01', NULL);"
           "INSERT INTO arrec VALUES ('2013-05-01', '<Mes>5</Mes><ValorDeducoesCobracaJudicial>2</ValorDeducoesCobracaJudicial>'),"
           " ('2014-05-01', '<Mes>5</Mes><ValorDeducoesCobracaJudicial>9'), ('2015-01-01', '   ');");
  f.w.add_procedure("DW_LC131", "up_AR_Lancamentos", "@Ini, @Fim", "SELECT x FROM lanc WHERE d BETWEEN @Ini AND @Fim ORDER BY d");
  f.w.add_procedure("DW_LC131", "up_AR_Lancamento_Arrecadacao", "@Ini, @Fim",
                    "SELECT x FROM arrec WHERE d BETWEEN @Ini AND @Fim ORDER BY d");
  ObjectRef o = hosting::create("Lumetra.ARReceitas");
  hosting::set_property(*o, "strData", Variant(std::string("DW_LC131")));
  // A marker value: this extract must leave strSQL alone, unlike the others, and the check after
  // the first call looks for the same text.
  hosting::set_property(*o, "strSQL", Variant(std::string("antes")));
  auto extract = [&](int32_t tipo, const char* ini, const char* fim) {
    std::vector<Variant> args{Variant(tipo), Variant(std::string(ini)), Variant(std::string(fim)), Variant(std::string("1")),
                              Variant(f.folder)};
    return to_text(hosting::call(*o, "RetornaDadosExportacaoBD", args));
  };
  // Simples: every occurrence re-tagged (two records from one row); a Null row adds nothing.
  EXPECT_EQ(extract(1, "2013-01-01", "2013-12-31"), "Lancamento.zip");
  // A record starts at Exercicio and ends after ValorLancadoCobracaJudicial, and the Lancamento
  // tags go around that stretch. The second row holds the pair twice and so gives two elements,
  // making three from two rows.
  EXPECT_EQ(testing::zip_entry(f.folder + "/Lancamento.zip", "Lancamento.xml"),
            std::string(kDecl) +
                "<Lancamentos>\n"
                "\t<Lancamento>\n\t\t<Exercicio>2013</Exercicio>\n\t\t<Valor>1</Valor>\n"
                "\t\t<ValorLancadoCobracaJudicial>0</ValorLancadoCobracaJudicial>\n\t</Lancamento>\n"
                "\t<Lancamento>\n\t\t<Exercicio>2013</Exercicio>\n\t\t<ValorLancadoCobracaJudicial>5</ValorLancadoCobracaJudicial>\n\t</Lancamento>\n"
                "\t<Lancamento>\n\t\t<Exercicio>2013</Exercicio>\n\t\t<ValorLancadoCobracaJudicial>6</ValorLancadoCobracaJudicial>\n\t</Lancamento>\n"
                "</Lancamentos>\n");
  EXPECT_EQ(to_text(hosting::get_property(*o, "strSQL")), "antes");
  // Composto: collections without assessments still hold an empty assessments element.
  EXPECT_EQ(extract(2, "2013-05-01", "2013-05-31"), "Arrecadacao.zip");
  EXPECT_EQ(testing::zip_entry(f.folder + "/Arrecadacao.zip", "Arrecadacao.xml"),
            std::string(kDecl) +
                "<Principal>\n\t<Lancamentos />\n\t<Arrecadacoes>\n\t\t<Arrecadacao>\n\t\t\t<Mes>5</Mes>\n"
                "\t\t\t<ValorDeducoesCobracaJudicial>2</ValorDeducoesCobracaJudicial>\n\t\t</Arrecadacao>\n"
                "\t</Arrecadacoes>\n</Principal>\n");
  // Assessments without collections, or collections of blanks: nothing written.
  std::remove((f.folder + "/Arrecadacao.zip").c_str());
  // The same kind of rows that gave an archive under kind 1 give nothing here, because no
  // collection falls between January and April. The archive removed just above would reappear if
  // this call wrote one.
  EXPECT_EQ(extract(2, "2013-01-01", "2013-04-30"), "");
  EXPECT_EQ(extract(3, "2015-01-01", "2015-01-31"), "");
  EXPECT_EQ(f.files(), std::set<std::string>{"Lancamento.zip"});
  // Any kind but 1 is Composto; a record left open keeps the body as it came.
  EXPECT_EQ(extract(3, "2014-01-01", "2014-12-31"), "Arrecadacao.zip");
  // The opening tag goes in before Mes, but the closing one depends on the end of
  // ValorDeducoesCobracaJudicial, which this row lacks, so Arrecadacao stays open. The body then
  // does not parse, and the empty assessments element keeps its two tags instead of the short
  // form.
  EXPECT_EQ(testing::zip_entry(f.folder + "/Arrecadacao.zip", "Arrecadacao.xml"),
            std::string(kDecl) +
                "<Principal><Lancamentos></Lancamentos><Arrecadacoes><Arrecadacao><Mes>5</Mes>"
                "<ValorDeducoesCobracaJudicial>9</Arrecadacoes></Principal>");
}

}  // namespace
}  // namespace lumetra
