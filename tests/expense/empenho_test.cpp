// The commitment drill-down's lists, run as the expense views run them
// against a small warehouse: whole pages of each list before and after the
// 2013 switch (golden files), the statement and values sent, the columns by
// screen entry and year, the links with every key, paging, the note, the
// empty result, the export, the error texts and hostile values.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include "expense/empenho.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "expense/empenho_fixture.h"
#include "expense/page_checks.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"

namespace lumetra {
namespace {

using testing::CommitmentWarehouse;
using testing::count;
using testing::expect_golden;
using testing::links;
using testing::sent_calls;

// Row links are expected to keep this visao=5, while the paging links carry visao=4.
const char* const kLink = "Despesa.aspx?visao=5";
// The quotation marks are part of the text, which lets the note test see that they come through
// unescaped.
const std::string kNote = "\"Valor em Liquidação\", \"Valor Liquidado\" ou \"Valor Pago\"";

// The header captions of a rendered table, in order.
std::vector<std::string> captions(const std::string& html) {
  std::vector<std::string> out;
  // Matches the rendered markup to the letter, including the two spaces after "th". A caption
  // holding a nested tag would not match and would be missing from the result.
  std::regex th("<th  align=\"center\"[^>]*>([^<]*)</th>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), th); it != std::sregex_iterator(); ++it) {
    out.push_back((*it)[1]);
  }
  return out;
}

// The creditor list's arguments as the programme view passes them.
struct Credores {
  int16_t layoutCPF = 0, layoutCNPJ = 0;
  std::string pTelaAtual = "Tela_DespesaProgramaCredores", pTelaProxima = "Tela_DespesaProgramaEmpenhos";
  std::string Ano = "2012", mesInicial = "1", mesFinal = "12", UnidadeGestora = "3";
  std::string Destino = "2", Projeto = "2010", Ni1 = "-1", Ni2 = "-1", Ni3 = "-1", Ni4 = "-1", Orgao = "-1",
              Unidade = "-1", Departamento = "-1", Esfera = "-1", FonteRecurso = "-1", Detalhamento = "-1",
              Funcao = "-1", SubFuncao = "-1", Programa = "12", Categoria = "-1", UsaDepartamento = "N";
  int16_t numeroPaginaAtual = 1;
  std::string codigoHistorico = "HC", codigoNatureza = "105";
  std::string strMensagemExplicativa = kNote;
  int16_t tipoArquivo = 0;

  // The arguments go by position and most are strings, so two swapped ones would still compile.
  // The order is that of the method and not of the procedure: the levels come before Orgao here
  // and after the category in the statement.
  std::string run(Empenho& e) {
    return e.MontaFornecedorUG(layoutCPF, layoutCNPJ, pTelaAtual, pTelaProxima, Ano, mesInicial, mesFinal,
                               UnidadeGestora, Destino, Projeto, Ni1, Ni2, Ni3, Ni4, Orgao, Unidade, Departamento,
                               Esfera, FonteRecurso, Detalhamento, Funcao, SubFuncao, Programa, Categoria,
                               UsaDepartamento, numeroPaginaAtual, codigoHistorico, codigoNatureza,
                               strMensagemExplicativa, tipoArquivo);
  }
};


// The commitment list's arguments as the programme view passes them.
struct Empenhos {
  std::string pTelaAtual = "Tela_DespesaProgramaEmpenhos", pTelaProxima = "Tela_DespesaProgramaEmpenhoItens";
  std::string Ano = "2012", mesInicial = "-1", mesFinal = "-1", UnidadeGestora = "3";
  std::string Destino = "2", Projeto = "2010", Ni1 = "-1", Ni2 = "-1", Ni3 = "-1", Ni4 = "-1", Orgao = "-1",
              Unidade = "-1", Departamento = "-1", Esfera = "-1", FonteRecurso = "-1", Detalhamento = "-1",
              Funcao = "-1", SubFuncao = "-1", Programa = "12", Categoria = "", Fornecedor = "501",
              EmpenhoFiltro = "-1", NrCGCCPF = "-1", NomeFornecedor = "-1", DataInicial = "-1", DataFinal = "-1";
  int16_t numeroPaginaAtual = 1;
  std::string codigoHistorico = "HE", idNatureza = "105";
  int16_t NivelEmp = 0, idNaturezaNivelEmp = 0;
  std::string strMensagemExplicativa = kNote;
  int16_t tipoArquivo = 0;

  // Passes NivelEmp and idNaturezaNivelEmp after idNatureza; from 2013 on a NivelEmp above 0 makes
  // that pair win over both idNatureza and Categoria.
  std::string run(Empenho& e) {
    return e.MontaFornecedorUGEmpenho(pTelaAtual, pTelaProxima, Ano, mesInicial, mesFinal, UnidadeGestora, Destino,
                                      Projeto, Ni1, Ni2, Ni3, Ni4, Orgao, Unidade, Departamento, Esfera,
                                      FonteRecurso, Detalhamento, Funcao, SubFuncao, Programa, Categoria,
                                      Fornecedor, EmpenhoFiltro, NrCGCCPF, NomeFornecedor, DataInicial, DataFinal,
                                      numeroPaginaAtual, codigoHistorico, idNatureza, NivelEmp,
                                      idNaturezaNivelEmp, strMensagemExplicativa, tipoArquivo);
  }
};

// GoogleTest builds a new fixture object for each test, so hidden screens, added rows and deleted
// procedures do not carry over to the next one.
class EmpenhoTest : public ::testing::Test {
 protected:
  CommitmentWarehouse wh;
  // Makes a fresh report for each run, so no state of an earlier run is left in it. strData must
  // be the name the warehouse was created with. In `a.run(*report())` the temporary pointer keeps
  // the object alive until the call has returned.
  std::shared_ptr<Empenho> report() {
    auto r = std::make_shared<Empenho>();
    r->URLLink = kLink;
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    r->caminhoAplicacao = "/srv/portal/Quarvela";
    return r;
  }
};

// The 14 parameters both creditor procedures start with; %P is replaced by the procedure's name.
// What follows depends on the year, so value 14, counted from 0, is the first that differs.
const std::string kCreditorFilters =
    "exec %P @Ano = ?, @MesInicial = ?, @MesFinal = ?, @UnidadeGestora = ?, @Destino = ?, @Projeto = ?, @Orgao = ?,"
    " @Unidade = ?, @Departamento = ?, @Esfera = ?, @FonteRecurso = ?, @Funcao = ?, @SubFuncao = ?, @Programa = ?, ";

// Checks one run per year from three sides: the page against its golden file, the statement with
// its values in order, and the row links.
TEST_F(EmpenhoTest, CreditorListBeforeAndAfterTheSwitch) {
  for (std::string year : {"2012", "2013"}) {
    SCOPED_TRACE(year);
    auto e = report();
    Credores a;
    a.Ano = year;
    // The trace has to be open before the run, since the statement is read from it afterwards.
    db::TraceScope trace;
    std::string html = a.run(*e);
    expect_golden("empenho_credores_" + year, html);
    auto calls = sent_calls(trace);
    ASSERT_EQ(calls.size(), 1u);
    bool nbcasp = year == "2013";
    std::string sql = kCreditorFilters;
    sql.replace(sql.find("%P"), 2, nbcasp ? "up_CP_Fornecedor_Fornecedor_NBCASP" : "up_CP_Fornecedor_Fornecedor");
    sql += nbcasp ? "@NaturezaDespesa = ?, @Nivel = ?, " : "@Categoria = ?, @Ni1 = ?, @Ni2 = ?, @Ni3 = ?, @Ni4 = ?, ";
    sql += "@Detalhamento = ?, @UsaDepartamento = ?";
    EXPECT_EQ(calls[0].sql, sql);
    EXPECT_EQ(e->strSQL, sql);
    std::vector<std::string> values = {year, "1", "12", "3", "2", "2010", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "12"};
    // The 2013 call sends the nature 105, taken from codigoNatureza because Categoria is "-1", and
    // the level "-1". The 2012 call sends Categoria and the four levels as they were given, five
    // times "-1".
    if (nbcasp) {
      values.insert(values.end(), {"105", "-1"});
    } else {
      values.insert(values.end(), {"-1", "-1", "-1", "-1", "-1"});
    }
    values.insert(values.end(), {"-1", "N"});
    EXPECT_EQ(calls[0].values, values);
    std::string base = "Despesa.aspx?visao=5&ano=" + year + "&mesinicial=1&mesfinal=12&unidadegestora=3&forug=";
    std::string end = nbcasp ? "&numpaghist=1&idNatureza=105" : "&numpaghist=1";
    // The blank creditor of 2013 sorts first and still gets a link, with nothing after forug=. In
    // 2012 the links are those of 501 and 502, and they end at numpaghist because the nature is
    // added only from 2013.
    EXPECT_EQ(links(html), (nbcasp ? std::vector<std::string>{base + end, base + "501" + end}
                                   : std::vector<std::string>{base + "501" + end, base + "502" + end}));
  }
}

// The column needs both a year from 2013 on and an entry that is not hidden. The 2014 case shows
// that the year is a lower limit and not a match on 2013 alone.
TEST_F(EmpenhoTest, CreditorListLiquidationColumnByEntryAndYear) {
  const std::vector<std::string> without = {"Nome", "CNPJ/CPF", "Valor Empenhado", "Valor Liquidado", "Valor Pago",
                                            "Valor Anulado"};
  std::vector<std::string> with = without;
  // Position 3 puts the column between "Valor Empenhado" and "Valor Liquidado".
  with.insert(with.begin() + 3, "Valor Em Liquidação");
  struct Case {
    const char* year;
    bool hidden;
    std::vector<std::string> captions;
  } cases[] = {{"2012", false, without}, {"2013", false, with}, {"2013", true, without}, {"2014", false, with}};
  // The seed has no creditors for 2014, and an empty result has no header to read, so the rows of
  // 2013 are copied.
  wh.warehouse().exec("DW_LC131", "INSERT INTO t_credor SELECT 2014, ug, cd_Fornecedor, nm_Fornecedor, nr_CGCCPF,"
                                  " vl_Empenhado, vl_EmLiquidacao, vl_Liquidado, vl_Pago, vl_Anulado FROM t_credor"
                                  " WHERE ano = 2013;");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.year) + (c.hidden ? " hidden" : ""));
    // Set in each round, because the document stays as the previous case left it.
    wh.hide(c.hidden ? std::set<std::string>{"Campo_Em_Liquidacao"} : std::set<std::string>{});
    Credores a;
    a.Ano = c.year;
    EXPECT_EQ(captions(a.run(*report())), c.captions);
  }
}

TEST_F(EmpenhoTest, CreditorListNatureCode) {
  // Categoria "-1" or empty keeps codigoNatureza; a number replaces it in the
  // statement and the links.
  struct Case {
    const char* categoria;
    const char* nature;
  } cases[] = {{"-1", "105"}, {"", "105"}, {"12", "12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.categoria);
    Credores a;
    a.Ano = "2013";
    a.Categoria = c.categoria;
    db::TraceScope trace;
    std::string html = a.run(*report());
    // Value 14 is @NaturezaDespesa, the first after the 14 shared parameters.
    EXPECT_EQ(sent_calls(trace).at(0).values.at(14), c.nature);
    // From 2013 the nature is the last pair of a row link, so the text from the last "&" on is
    // that pair.
    EXPECT_EQ(links(html).at(0).substr(links(html).at(0).rfind('&')), std::string("&idNatureza=") + c.nature);
  }
}

// The 151 creditors fill a page of 100 and one of 51. Page 1 ends at code 1098, after 501, 502 and
// 96 more from 1003 on, so page 2 runs from 1099 to 1149.
TEST_F(EmpenhoTest, CreditorListPagingKeepsTheNatureInEveryYear) {
  wh.add_creditors(2012, 149);  // 151 creditors of unit 3
  Credores a;
  a.numeroPaginaAtual = 2;
  std::string html = a.run(*report());
  std::string base = "Despesa.aspx?visao=4&ano=2012&mesinicial=1&mesfinal=12&unidadegestora=3";
  // A result of 0 from rfind with start 0 means that the page begins with this text.
  EXPECT_EQ(html.rfind("<div id=\"txtPaginacao\" style=\"display:none;\">Página 2 de 2</div>", 0), 0u);
  // The way back to page 1 appears with its last two keys in either order, and both are checked.
  // The nature is in them although the year is 2012.
  EXPECT_NE(html.find("location.href='" + base + "&numpag=1&idNatureza=105';"), std::string::npos);
  EXPECT_NE(html.find("location.href='" + base + "&idNatureza=105&numpag=1';"), std::string::npos);
  EXPECT_NE(html.find("ExcluirHistorico('HC')"), std::string::npos);
  // Page 2 is the last, so nothing may lead further.
  EXPECT_EQ(html.find("Próxima"), std::string::npos);
  std::vector<std::string> l = links(html);
  ASSERT_EQ(l.size(), 51u);
  // The row link carries the page it was opened from as numpaghist=2 and, for 2012, no nature.
  EXPECT_EQ(l[0], "Despesa.aspx?visao=5&ano=2012&mesinicial=1&mesfinal=12&unidadegestora=3&forug=1099&numpaghist=2");
  // The totals row sums this page's rows alone.
  EXPECT_NE(html.find("Totais</td><td  style=\"white-space: nowrap;\" align=\"\"></td><td  style=\"white-space: nowrap;\" align=\"right\">R$ 6.324,00"), std::string::npos)
      << html.substr(html.find("Totais"), 200);
}

TEST_F(EmpenhoTest, CreditorListScreensNoteAndOutput) {
  // The next screen hidden: no links; this screen hidden: listed all the same.
  wh.hide({"Tela_DespesaProgramaEmpenhos", "Tela_DespesaProgramaCredores"});
  Credores a;
  std::string html = a.run(*report());
  EXPECT_TRUE(links(html).empty());
  EXPECT_NE(html.find("Despesas por Programa - Credores"), std::string::npos);
  // A code the document lacks: titled with the code, rows link.
  wh.hide({});
  // A code missing from the document is not the same as a hidden one: the two creditors of 2012
  // keep their links.
  a.pTelaAtual = "Tela_Inexistente";
  a.pTelaProxima = "Tela_Outra";
  html = a.run(*report());
  EXPECT_NE(html.find(">Tela_Inexistente<"), std::string::npos);
  EXPECT_EQ(links(html).size(), 2u);

  // The note: escaped host text; none for an empty text or a negative kind.
  a.strMensagemExplicativa = "\"Valor\" & <b>";
  html = a.run(*report());
  EXPECT_NE(html.find("coluna(s) \"Valor\" &amp; &lt;b&gt; decorrem"), std::string::npos);
  a.strMensagemExplicativa = "";
  EXPECT_EQ(a.run(*report()).find("Nota Explicativa"), std::string::npos);
  a.strMensagemExplicativa = kNote;
  a.tipoArquivo = -1;
  html = a.run(*report());
  // With a negative kind the output begins with the table itself.
  EXPECT_EQ(html.rfind("<table id=\"tbTabela\"", 0), 0u);
  EXPECT_EQ(html.find("Nota Explicativa"), std::string::npos);
}

TEST_F(EmpenhoTest, CreditorListEmptyResultErrorsAndExport) {
  Credores a;
  a.Ano = "2011";
  // Kind 2 would otherwise return the path of a file; without rows it returns the same message as
  // the page. The casts give the list a single type.
  for (int16_t kind : {int16_t{0}, int16_t{2}}) {
    a.tipoArquivo = kind;
    std::string html = a.run(*report());
    EXPECT_NE(html.find("Não há informações de empenho para o filtro selecionado."), std::string::npos) << kind;
    EXPECT_EQ(html.find("Nome"), std::string::npos);
  }
  // Kinds 1 to 5 return a path below the warehouse's folder instead of a page, and the file holds
  // the name with its ampersand escaped.
  for (int16_t kind = 1; kind <= 5; ++kind) {
    Credores x;
    x.tipoArquivo = kind;
    std::string path = x.run(*report());
    EXPECT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
    EXPECT_NE(testing::read_file(path).find("Construtora Alfa &amp; Filhos Ltda"), std::string::npos);
  }
  // Categoria has to be a number even in 2012, where it is sent as it stands and the nature is
  // not. Both cases give the same number, 13, and the error comes back as text and not as an
  // exception.
  struct Bad {
    const char* ano;
    const char* categoria;
    const char* text;
  } bad[] = {{"SELECIONE", "-1", "Um Erro Ocorreu: Credor - 13 - "},
             {"2012", "abc", "Um Erro Ocorreu: Credor - 13 - "}};
  for (const Bad& b : bad) {
    Credores x;
    x.Ano = b.ano;
    x.Categoria = b.categoria;
    auto e = report();
    std::string text = x.run(*e);
    EXPECT_EQ(text.rfind(b.text, 0), 0u) << text;
    // The report must let go of its connection on the error path too, not just after a complete
    // list.
    EXPECT_FALSE(e->conexao().connBanco) << "connection left open";
  }
  // Without its entry in lumetra_procedures the procedure cannot be called. The year is still 2011
  // here, so the error text must come in place of the empty message. This is the last step because
  // later 2012 lists would fail as well.
  wh.warehouse().exec("DW_LC131", "DELETE FROM lumetra_procedures WHERE name = 'up_CP_Fornecedor_Fornecedor';");
  EXPECT_EQ(a.run(*report()).rfind("Um Erro Ocorreu: Credor - ", 0), 0u);
}

TEST_F(EmpenhoTest, CreditorListHostileValuesAreBoundAndEncoded) {
  Credores a;
  // The quote must reach the procedure inside value 3, @UnidadeGestora. There it casts to unit 0,
  // so the list is empty; joined into the statement, the condition would have matched rows.
  a.UnidadeGestora = "x' OR '1'='1";
  a.Programa = "12; DROP TABLE t_credor";
  db::TraceScope trace;
  std::string html = a.run(*report());
  EXPECT_EQ(sent_calls(trace).at(0).values.at(3), "x' OR '1'='1");
  EXPECT_NE(html.find("Não há informações"), std::string::npos);
  // '-1' brings the rows back, since the next check needs a link to look at.
  a.UnidadeGestora = "-1";
  // The month goes into the row link, where its "&" has to be encoded. Left as it is, it would add
  // a second forug before the real one.
  a.mesFinal = "12&forug=999";
  html = a.run(*report());
  ASSERT_FALSE(links(html).empty());
  EXPECT_EQ(links(html)[0].find("&forug=999"), std::string::npos) << links(html)[0];
  // The four seeded creditors are still there, so the DROP in Programa was not run.
  EXPECT_EQ(wh.warehouse().rows("DW_LC131", "SELECT count(*) FROM t_credor"), std::vector<std::string>{"4"});
}

// Goes through the host's registry with text arguments instead of calling the class directly. The
// name is found in mixed case and the object is created in lower case, so both spellings must
// work.
TEST_F(EmpenhoTest, HostCallsByNameWithOptionalArguments) {
  const hosting::ClassInfo* info = hosting::find_class("Lumetra.Empenho");
  ASSERT_NE(info, nullptr);
  const char* order[] = {"URLLink", "strConn", "strData", "strSQL", "caminhoAplicacao", "MontaFornecedorUG",
                         "MontaFornecedorUGEmpenho"};
  // Positions count from 1 in the order of this array, properties before methods. A member added
  // in between moves those after it.
  for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(info->find(order[i])->position, static_cast<int>(i + 1));
  EXPECT_EQ(info->find("MontaFornecedorUG")->params.size(), 30u);
  EXPECT_EQ(info->find("MontaFornecedorUGEmpenho")->params.size(), 35u);
  // Index 33 is strMensagemExplicativa, the last but one of the 35.
  EXPECT_TRUE(info->find("MontaFornecedorUGEmpenho")->params[33].by_ref);

  ObjectRef obj = hosting::create("lumetra.empenho");
  hosting::set_property(*obj, "URLLink", Variant(std::string(kLink)));
  hosting::set_property(*obj, "strData", Variant(std::string("DW_LC131")));
  // Numbers such as the two layouts and the page are given as text, so the call has to convert
  // them.
  std::vector<Variant> args = {Variant("0"), Variant("0"), Variant("Tela_DespesaProgramaCredores"),
                               Variant("Tela_DespesaProgramaEmpenhos"), Variant("2012"), Variant("1"),
                               Variant("12"), Variant("3")};
  // These sixteen fill Destino to Categoria, which makes 24 arguments. Four more follow, so the
  // call passes 28 of 30 and leaves out the note text and the file kind.
  for (int i = 0; i < 16; ++i) args.emplace_back("-1");
  args.emplace_back("N");
  args.emplace_back("1");
  args.emplace_back("HC");
  args.emplace_back("-1");
  std::string html = to_text(hosting::call(*obj, "MontaFornecedorUG", args));
  EXPECT_NE(html.find("forug=501"), std::string::npos);
  // An omitted note text gives no note, just as an empty one does.
  EXPECT_EQ(html.find("Nota Explicativa"), std::string::npos);
}

TEST_F(EmpenhoTest, CommitmentListBeforeAndAfterTheSwitch) {
  for (std::string year : {"2012", "2013"}) {
    SCOPED_TRACE(year);
    Empenhos a;
    a.Ano = year;
    // For 2013 '-1' takes in unit 4 as well, so the golden file also covers a unit and a creditor
    // name with markup characters and a bar.
    a.UnidadeGestora = year == "2013" ? "-1" : "3";
    auto e = report();
    db::TraceScope trace;
    std::string html = a.run(*e);
    expect_golden("empenho_empenhos_" + year, html);
    ASSERT_EQ(sent_calls(trace).size(), 1u);
  }
}

TEST_F(EmpenhoTest, CommitmentListStatementAndRowLinks) {
  // Nine parameters both commitment procedures share, between the levels and the nature or
  // category.
  const std::string tail =
      "@Orgao = ?, @Unidade = ?, @Departamento = ?, @Esfera = ?, @FonteRecurso = ?, @Detalhamento = ?, @Funcao = ?,"
      " @SubFuncao = ?, @Programa = ?, ";
  for (std::string year : {"2012", "2013"}) {
    SCOPED_TRACE(year);
    bool nbcasp = year == "2013";
    Empenhos a;
    a.Ano = year;
    // The spaces around the name are dropped before use: both the bound value and the link's
    // fornome must be "Alfa".
    a.NomeFornecedor = "  Alfa  ";
    auto e = report();
    db::TraceScope trace;
    std::string html = a.run(*e);
    auto calls = sent_calls(trace);
    ASSERT_EQ(calls.size(), 1u);
    std::string sql = std::string("exec ") +
                      (nbcasp ? "up_CP_FornecedorUG_Empenho_NBCASP" : "up_CP_FornecedorUG_Empenho") +
                      " @Ano = ?, @MesInicial = ?, @MesFinal = ?, @Fornecedor = ?, @UnGestora = ?, @Destino = ?,"
                      " @Projeto = ?, " +
                      (nbcasp ? "@Nivel = ?, " : "@Ni1 = ?, @Ni2 = ?, @Ni3 = ?, @Ni4 = ?, ") + tail +
                      (nbcasp ? "@NaturezaDespesa = ?, " : "@Categoria = ?, ") +
                      "@Empenho = ?, @NrCGCCPF = ?, @NomeFornecedor = ?, @DataInicial = ?, @DataFinal = ?";
    EXPECT_EQ(calls[0].sql, sql);
    EXPECT_EQ(e->strSQL, sql);
    std::vector<std::string> values = {year, "-1", "-1", "501", "3", "2", "2010"};
    if (nbcasp) {
      values.push_back("-1");
    } else {
      values.insert(values.end(), {"-1", "-1", "-1", "-1"});
    }
    values.insert(values.end(), {"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "12"});
    // With an empty Categoria, 2013 binds idNatureza in its place, while 2012 binds the empty text
    // itself.
    values.push_back(nbcasp ? "105" : "");
    values.insert(values.end(), {"-1", "-1", "Alfa", "-1", "-1"});
    EXPECT_EQ(calls[0].values, values);

    auto l = links(html);
    ASSERT_FALSE(l.empty());
    // Filters left at "-1", such as Orgao or the levels, stay out of the link, but the months stay
    // in at "-1" and an empty Categoria is kept as "categoria=". The pairs from unidadegestora on
    // come from the row.
    std::string base = "Despesa.aspx?visao=5&ano=" + year +
                       "&mesinicial=-1&mesfinal=-1&fornecedor=501&destino=2&projeto=2010&programa=12&categoria=&fornome=Alfa" +
                       "&idNatureza=105&unidadegestora=3&forug=501&anoemissao=" + year + "&empenho=";
    // The 2013 link leads one level down, to level 1 with the nature just used; the 2012 link
    // passes the two zeros on.
    std::string end = nbcasp ? "&numpaghist=1&NivelEmp=1&idNaturezaNivelEmp=105" : "&numpaghist=1&NivelEmp=0&idNaturezaNivelEmp=0";
    EXPECT_EQ(l[0], base + year + "NE00" + (nbcasp ? "101" : "011") + end);
  }
}

TEST_F(EmpenhoTest, CommitmentListNatureStep) {
  // What the nature arguments become: @Nivel, @NaturezaDespesa (2013) or
  // @Categoria (2012), the base link's nivel1 and idNatureza, and the row
  // link's last two keys.
  struct Case {
    const char* year;
    const char* categoria;
    int16_t nivel, id_nivel;
    const char* bound_nivel;   // @Nivel or @Ni1
    const char* bound_nature;  // @NaturezaDespesa or @Categoria
    const char* pairs;         // the link's pairs after projeto, up to the row's own
    const char* end;
  } cases[] = {
      {"2013", "", 0, 0, "-1", "105", "&programa=12&categoria=&idNatureza=105", "&NivelEmp=1&idNaturezaNivelEmp=105"},
      {"2013", "-1", 0, 0, "-1", "-1", "&programa=12", "&NivelEmp=1&idNaturezaNivelEmp=-1"},
      {"2013", "33", 0, 0, "-1", "33", "&programa=12&categoria=33&idNatureza=33", "&NivelEmp=1&idNaturezaNivelEmp=33"},
      {"2013", "", 3, 42, "3", "42", "&nivel1=3&programa=12&categoria=&idNatureza=42", "&NivelEmp=3&idNaturezaNivelEmp=42"},
      {"2013", "33", 3, 42, "3", "42", "&nivel1=3&programa=12&categoria=33&idNatureza=42", "&NivelEmp=3&idNaturezaNivelEmp=42"},
      {"2012", "", 3, 42, "-1", "", "&programa=12&categoria=&idNatureza=105", "&NivelEmp=3&idNaturezaNivelEmp=42"},
      {"2012", "-1", 0, 0, "-1", "-1", "&programa=12", "&NivelEmp=0&idNaturezaNivelEmp=0"},
      {"2012", "33", 0, 0, "-1", "33", "&programa=12&categoria=33&idNatureza=33", "&NivelEmp=0&idNaturezaNivelEmp=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.year) + " categoria '" + c.categoria + "' nivel " + std::to_string(c.nivel));
    Empenhos a;
    a.Ano = c.year;
    a.Categoria = c.categoria;
    a.NivelEmp = c.nivel;
    a.idNaturezaNivelEmp = c.id_nivel;
    db::TraceScope trace;
    std::string html = a.run(*report());
    auto calls = sent_calls(trace);
    ASSERT_EQ(calls.size(), 1u);
    const auto& v = calls[0].values;
    bool nbcasp = std::string(c.year) == "2013";
    // Seven values precede the levels, so 7 is @Nivel or @Ni1.
    EXPECT_EQ(v.at(7), c.bound_nivel);
    // Nine shared values lie between: after one level the nature is 7 + 1 + 9 = 17, after four
    // levels the category is 7 + 4 + 9 = 20.
    EXPECT_EQ(v.at(nbcasp ? 17 : 20), c.bound_nature);
    auto l = links(html);
    ASSERT_FALSE(l.empty());
    // Bounded by projeto and unidadegestora, so an additional or missing pair between them fails
    // the check.
    std::string expected_pairs = std::string("&projeto=2010") + c.pairs + "&unidadegestora=";
    EXPECT_NE(l[0].find(expected_pairs), std::string::npos) << l[0];
    EXPECT_EQ(l[0].substr(l[0].find("&NivelEmp=")), c.end);
  }
  // From 2013 with NivelEmp 0, idNatureza must be a 16-bit number.
  struct Bad {
    const char* categoria;
    const char* natureza;
    int number;
  } bad[] = {{"", "abc", 13}, {"x1", "105", 13}, {"", "40000", 6}};
  for (const Bad& b : bad) {
    Empenhos a;
    a.Ano = "2013";
    a.Categoria = b.categoria;
    a.idNatureza = b.natureza;
    EXPECT_EQ(a.run(*report()).rfind("Um Erro Ocorreu: Credor - " + std::to_string(b.number) + " - ", 0), 0u)
        << b.natureza;
  }
}

TEST_F(EmpenhoTest, CommitmentListPaging) {
  // Creditor 900: 150 commitments of one day, then 40 over later days.
  wh.add_commitments(2014, 150, 150);
  // The fixture puts the 150 commitments on one day, 2 January, so that day runs over from page 1
  // to page 2. With 100 rows a page there are two pages, and page 3 lies past the end.
  struct Case {
    int16_t asked;
    const char* fornecedor;
    int rows;           // commitment rows shown
    const char* first;  // first row's first cell, or "" when none
    bool closing;       // the closing triple
  } cases[] = {
      {1, "900", 100, "02/01/2014", false},
      {2, "900", 50, "02/01/2014", true},
      {3, "900", 0, "Total do dia", true},
      {3, "501", 0, "", false},  // no rows of 2014 for 501: the empty table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.asked) + " " + c.fornecedor);
    Empenhos a;
    a.Ano = "2014";
    a.Fornecedor = c.fornecedor;
    a.EmpenhoFiltro = "2014NE";
    a.numeroPaginaAtual = c.asked;
    std::string html = a.run(*report());
    // An empty `first` marks the case without rows, which has no paging or totals to check.
    if (!*c.first) {
      EXPECT_NE(html.find("Não há informações de empenho"), std::string::npos);
      continue;
    }
    // The call stands once in each cell of a commitment row, and the list has seven columns in
    // 2014, so the count is divided by 7.
    EXPECT_EQ(testing::count(html, "montaURLDetalhamentoItem('") / 7, c.rows);
    // The subtotals wait for the end of the rows: page 1 stops in the middle of the day and shows
    // neither, page 2 closes both, and page 3 consists of them.
    EXPECT_EQ(html.find("Total do período") != std::string::npos, c.closing);
    EXPECT_EQ(html.find("Total do dia") != std::string::npos, c.closing);
    std::string paging = "Despesa.aspx?visao=4&ano=2014&mesinicial=-1&mesfinal=-1&fornecedor=900&destino=2"
                         "&projeto=2010&programa=12&categoria=&idNatureza=105&unidadegestora=3&empftr=2014NE&numpag=";
    // Page 1 must link to 2, page 2 back to 1, and page 3 back to 2.
    EXPECT_NE(html.find("location.href='" + paging + std::to_string(c.asked > 1 ? c.asked - 1 : 2) + "';"),
              std::string::npos);
    // The page asked for is shown as it is, so page 3 reads "Página 3 de 2".
    EXPECT_NE(html.find("Página " + std::to_string(c.asked) + " de 2</div>"), std::string::npos);
    // The commitment filter goes only into the paging links.
    for (const std::string& l : links(html)) EXPECT_EQ(l.find("empftr"), std::string::npos) << l;
    // The "Totais" row counts the commitment rows alone; none without them.
    if (c.rows) {
      EXPECT_NE(html.find("Totais</td><td  style=\"white-space: nowrap;\" align=\"\"></td><td  style=\"white-space: "
                          "nowrap;\" align=\"right\">R$ " + std::to_string(c.rows) + ",00</td>"),
                std::string::npos);
    } else {
      EXPECT_EQ(html.find("Totais"), std::string::npos);
    }
  }
  // Fewer rows than a page: page 1 whatever was asked, no paging bar.
  Empenhos a;
  // The default list has four rows. Unlike page 3 of the long list, the request is brought back to
  // 1, as numpaghist=1 shows.
  a.numeroPaginaAtual = 3;
  std::string html = a.run(*report());
  EXPECT_EQ(html.find("txtPaginacao"), std::string::npos);
  EXPECT_EQ(html.find("ExcluirHistorico"), std::string::npos);
  EXPECT_NE(links(html).at(0).find("&numpaghist=1&"), std::string::npos);
}

// One month given is enough to drop the day and period subtotals; the row of page totals stays.
TEST_F(EmpenhoTest, CommitmentListMonthsGivenHaveNoSubtotals) {
  Empenhos a;
  a.mesInicial = "1";
  a.mesFinal = "-1";
  std::string html = a.run(*report());
  EXPECT_EQ(html.find("Total do"), std::string::npos);
  EXPECT_NE(html.find(">Totais<"), std::string::npos);
}

TEST_F(EmpenhoTest, CommitmentListNullsDoNotEndThePage) {
  // The first row has neither date nor number but an amount of 5; the second has a date and a NULL
  // amount. Both must be listed without an error.
  wh.warehouse().exec("DW_LC131",
                      "INSERT INTO t_empenho VALUES (2012, 3, NULL, 501, NULL, NULL, NULL, NULL, 5, 0, NULL, 0, 0),"
                      " (2012, 3, NULL, 501, NULL, '2012-04-02', 2012, '2012NE00032', NULL, 0, 1, 0, 0);");
  // With the next screen hidden the cells have no link, so the blank date can be matched as a
  // plain empty cell.
  wh.hide({"Tela_DespesaProgramaEmpenhoItens"});
  Empenhos a;
  std::string html = a.run(*report());
  ASSERT_EQ(html.find("Um Erro"), std::string::npos) << html;
  // The Null-dated row sorts first and opens no group; the Null amount shows
  // R$ 0,00 and counts 0.
  EXPECT_NE(html.find("<td exibir=\"0\" style=\"white-space: nowrap;\" align=\"center\"></td>"), std::string::npos);
  // The seeded 1825.75 plus 5 from the row without a date and 0 for the NULL amount make 1830.75.
  EXPECT_NE(html.find("Total do período</td><td style=\"font-weight:bold;white-space: nowrap;\" style=\"white-space: "
                      "nowrap;\" align=\"right\">R$ 1.830,75</td>"),
            std::string::npos);
}

TEST_F(EmpenhoTest, CommitmentListScreensEmptyExportAndErrors) {
  wh.hide({"Tela_DespesaProgramaEmpenhoItens"});
  Empenhos a;
  EXPECT_TRUE(links(a.run(*report())).empty());
  wh.hide({});
  a.Ano = "2011";
  // A list without rows gives the message for the page and for an export alike.
  for (int16_t kind : {int16_t{0}, int16_t{1}}) {
    a.tipoArquivo = kind;
    EXPECT_NE(a.run(*report()).find("Não há informações de empenho"), std::string::npos);
  }
  a.Ano = "2012";
  a.tipoArquivo = 1;
  std::string path = a.run(*report());
  EXPECT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
  // The text searched for stops before the accented letter, so the check does not depend on how
  // the file encodes it.
  EXPECT_NE(testing::read_file(path).find("Total do per"), std::string::npos);
  // Back to the page, so that the error cases below are not mixed with the export.
  a.tipoArquivo = 0;
  a.Ano = "SELECIONE";
  auto e = report();
  EXPECT_EQ(a.run(*e).rfind("Um Erro Ocorreu: Credor - 13 - ", 0), 0u);
  EXPECT_FALSE(e->conexao().connBanco);
  a.Ano = "2012";
  // Only the procedure used before 2013 is removed, which is the one the year 2012 calls.
  wh.warehouse().exec("DW_LC131", "DELETE FROM lumetra_procedures WHERE name = 'up_CP_FornecedorUG_Empenho';");
  EXPECT_EQ(a.run(*report()).rfind("Um Erro Ocorreu: Credor - ", 0), 0u);
}

TEST_F(EmpenhoTest, CommitmentListHostileNameStaysOneValue) {
  Empenhos a;
  a.NomeFornecedor = " O'Neil & <Cia> =x ";
  a.Programa = "12') OR 1=1 --";
  db::TraceScope trace;
  std::string html = a.run(*report());
  auto v = sent_calls(trace).at(0).values;
  // Value 23 is @NomeFornecedor for 2012. The outer spaces are gone, while the quote and the inner
  // spaces are unchanged.
  EXPECT_EQ(v.at(23), "O'Neil & <Cia> =x");
  // Value 19 is @Programa. It is bound whole, so its quote and dashes stay data, and the rows
  // still come back for the link checks below.
  EXPECT_EQ(v.at(19), "12') OR 1=1 --");
  // The rendered link escapes "%" once more for the script string.
  auto l = links(html);
  ASSERT_FALSE(l.empty());
  // Undoes that second escaping, so that "%2527" reads "%27" and can be compared with the plain
  // URL form.
  l[0] = std::regex_replace(l[0], std::regex("%25"), "%");
  EXPECT_NE(l[0].find("&fornome=O%27Neil%20%26%20%3CCia%3E%20%3Dx&idNatureza="), std::string::npos) << l[0];
  EXPECT_NE(l[0].find("&programa=12%27%29%20OR%201%3D1%20--&"), std::string::npos) << l[0];
}

// The same rule as for the creditor list, with a check that the subtotal row gains a cell together
// with the header. A column added to one alone would shift the amounts under the wrong captions.
TEST_F(EmpenhoTest, CommitmentListLiquidationColumnByEntryAndYear) {
  const std::vector<std::string> without = {"Data Emissão Empenho", "Número do Empenho", "Valor Empenhado",
                                            "Valor Liquidado", "Valor Pago", "Valor Anulado"};
  std::vector<std::string> with = without;
  with.insert(with.begin() + 3, "Valor Em Liquidação");
  // The subtotal's label stands for both the date and the number column, so six captions go with
  // five cells and seven with six.
  struct Case {
    const char* year;
    bool hidden;
    std::vector<std::string> captions;
    size_t subtotal_cells;  // label and amounts
  } cases[] = {{"2012", false, without, 5}, {"2013", false, with, 6}, {"2013", true, without, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.year) + (c.hidden ? " hidden" : ""));
    // Set again in each round, since the last case hides an entry the one before it needs.
    wh.hide(c.hidden ? std::set<std::string>{"Campo_Em_Liquidacao"} : std::set<std::string>{});
    Empenhos a;
    a.Ano = c.year;
    std::string html = a.run(*report());
    EXPECT_EQ(captions(html), c.captions);
    size_t at = html.find("Total do período");
    ASSERT_NE(at, std::string::npos);
    std::string row = html.substr(at, html.find("</tr>", at) - at);
    // The cut-out row starts at the label's text, after the opening of its own cell, so that cell
    // is added to the count.
    EXPECT_EQ(static_cast<size_t>(testing::count(row, "<td")) + 1, c.subtotal_cells);
  }
}

}  // namespace
}  // namespace lumetra
