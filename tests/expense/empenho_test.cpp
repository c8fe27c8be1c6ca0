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

const char* const kLink = "Despesa.aspx?visao=5";
const std::string kNote = "\"Valor em Liquidação\", \"Valor Liquidado\" ou \"Valor Pago\"";

// The header captions of a rendered table, in order.
std::vector<std::string> captions(const std::string& html) {
  std::vector<std::string> out;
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

  std::string run(Empenho& e) {
    return e.MontaFornecedorUGEmpenho(pTelaAtual, pTelaProxima, Ano, mesInicial, mesFinal, UnidadeGestora, Destino,
                                      Projeto, Ni1, Ni2, Ni3, Ni4, Orgao, Unidade, Departamento, Esfera,
                                      FonteRecurso, Detalhamento, Funcao, SubFuncao, Programa, Categoria,
                                      Fornecedor, EmpenhoFiltro, NrCGCCPF, NomeFornecedor, DataInicial, DataFinal,
                                      numeroPaginaAtual, codigoHistorico, idNatureza, NivelEmp,
                                      idNaturezaNivelEmp, strMensagemExplicativa, tipoArquivo);
  }
};

class EmpenhoTest : public ::testing::Test {
 protected:
  CommitmentWarehouse wh;
  std::shared_ptr<Empenho> report() {
    auto r = std::make_shared<Empenho>();
    r->URLLink = kLink;
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    r->caminhoAplicacao = "/srv/portal/Quarvela";
    return r;
  }
};

const std::string kCreditorFilters =
    "exec %P @Ano = ?, @MesInicial = ?, @MesFinal = ?, @UnidadeGestora = ?, @Destino = ?, @Projeto = ?, @Orgao = ?,"
    " @Unidade = ?, @Departamento = ?, @Esfera = ?, @FonteRecurso = ?, @Funcao = ?, @SubFuncao = ?, @Programa = ?, ";

TEST_F(EmpenhoTest, CreditorListBeforeAndAfterTheSwitch) {
  for (std::string year : {"2012", "2013"}) {
    SCOPED_TRACE(year);
    auto e = report();
    Credores a;
    a.Ano = year;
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
    if (nbcasp) {
      values.insert(values.end(), {"105", "-1"});
    } else {
      values.insert(values.end(), {"-1", "-1", "-1", "-1", "-1"});
    }
    values.insert(values.end(), {"-1", "N"});
    EXPECT_EQ(calls[0].values, values);
    std::string base = "Despesa.aspx?visao=5&ano=" + year + "&mesinicial=1&mesfinal=12&unidadegestora=3&forug=";
    std::string end = nbcasp ? "&numpaghist=1&idNatureza=105" : "&numpaghist=1";
    EXPECT_EQ(links(html), (nbcasp ? std::vector<std::string>{base + end, base + "501" + end}
                                   : std::vector<std::string>{base + "501" + end, base + "502" + end}));
  }
}

TEST_F(EmpenhoTest, CreditorListLiquidationColumnByEntryAndYear) {
  const std::vector<std::string> without = {"Nome", "CNPJ/CPF", "Valor Empenhado", "Valor Liquidado", "Valor Pago",
                                            "Valor Anulado"};
  std::vector<std::string> with = without;
  with.insert(with.begin() + 3, "Valor Em Liquidação");
  struct Case {
    const char* year;
    bool hidden;
    std::vector<std::string> captions;
  } cases[] = {{"2012", false, without}, {"2013", false, with}, {"2013", true, without}, {"2014", false, with}};
  wh.warehouse().exec("DW_LC131", "INSERT INTO t_credor SELECT 2014, ug, cd_Fornecedor, nm_Fornecedor, nr_CGCCPF,"
                                  " vl_Empenhado, vl_EmLiquidacao, vl_Liquidado, vl_Pago, vl_Anulado FROM t_credor"
                                  " WHERE ano = 2013;");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.year) + (c.hidden ? " hidden" : ""));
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
    EXPECT_EQ(sent_calls(trace).at(0).values.at(14), c.nature);
    EXPECT_EQ(links(html).at(0).substr(links(html).at(0).rfind('&')), std::string("&idNatureza=") + c.nature);
  }
}

TEST_F(EmpenhoTest, CreditorListPagingKeepsTheNatureInEveryYear) {
  wh.add_creditors(2012, 149);  // 151 creditors of unit 3
  Credores a;
  a.numeroPaginaAtual = 2;
  std::string html = a.run(*report());
  std::string base = "Despesa.aspx?visao=4&ano=2012&mesinicial=1&mesfinal=12&unidadegestora=3";
  EXPECT_EQ(html.rfind("<div id=\"txtPaginacao\" style=\"display:none;\">Página 2 de 2</div>", 0), 0u);
  EXPECT_NE(html.find("location.href='" + base + "&numpag=1&idNatureza=105';"), std::string::npos);
  EXPECT_NE(html.find("location.href='" + base + "&idNatureza=105&numpag=1';"), std::string::npos);
  EXPECT_NE(html.find("ExcluirHistorico('HC')"), std::string::npos);
  EXPECT_EQ(html.find("Próxima"), std::string::npos);
  std::vector<std::string> l = links(html);
  ASSERT_EQ(l.size(), 51u);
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
  EXPECT_EQ(html.rfind("<table id=\"tbTabela\"", 0), 0u);
  EXPECT_EQ(html.find("Nota Explicativa"), std::string::npos);
}

TEST_F(EmpenhoTest, CreditorListEmptyResultErrorsAndExport) {
  Credores a;
  a.Ano = "2011";
  for (int16_t kind : {int16_t{0}, int16_t{2}}) {
    a.tipoArquivo = kind;
    std::string html = a.run(*report());
    EXPECT_NE(html.find("Não há informações de empenho para o filtro selecionado."), std::string::npos) << kind;
    EXPECT_EQ(html.find("Nome"), std::string::npos);
  }
  for (int16_t kind = 1; kind <= 5; ++kind) {
    Credores x;
    x.tipoArquivo = kind;
    std::string path = x.run(*report());
    EXPECT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
    EXPECT_NE(testing::read_file(path).find("Construtora Alfa &amp; Filhos Ltda"), std::string::npos);
  }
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
    EXPECT_FALSE(e->conexao().connBanco) << "connection left open";
  }
  wh.warehouse().exec("DW_LC131", "DELETE FROM lumetra_procedures WHERE name = 'up_CP_Fornecedor_Fornecedor';");
  EXPECT_EQ(a.run(*report()).rfind("Um Erro Ocorreu: Credor - ", 0), 0u);
}

TEST_F(EmpenhoTest, CreditorListHostileValuesAreBoundAndEncoded) {
  Credores a;
  a.UnidadeGestora = "x' OR '1'='1";
  a.Programa = "12; DROP TABLE t_credor";
  db::TraceScope trace;
  std::string html = a.run(*report());
  EXPECT_EQ(sent_calls(trace).at(0).values.at(3), "x' OR '1'='1");
  EXPECT_NE(html.find("Não há informações"), std::string::npos);
  a.UnidadeGestora = "-1";
  a.mesFinal = "12&forug=999";
  html = a.run(*report());
  ASSERT_FALSE(links(html).empty());
  EXPECT_EQ(links(html)[0].find("&forug=999"), std::string::npos) << links(html)[0];
  EXPECT_EQ(wh.warehouse().rows("DW_LC131", "SELECT count(*) FROM t_credor"), std::vector<std::string>{"4"});
}

TEST_F(EmpenhoTest, HostCallsByNameWithOptionalArguments) {
  const hosting::ClassInfo* info = hosting::find_class("Lumetra.Empenho");
  ASSERT_NE(info, nullptr);
  const char* order[] = {"URLLink", "strConn", "strData", "strSQL", "caminhoAplicacao", "MontaFornecedorUG",
                         "MontaFornecedorUGEmpenho"};
  for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(info->find(order[i])->position, static_cast<int>(i + 1));
  EXPECT_EQ(info->find("MontaFornecedorUG")->params.size(), 30u);
  EXPECT_EQ(info->find("MontaFornecedorUGEmpenho")->params.size(), 35u);
  EXPECT_TRUE(info->find("MontaFornecedorUGEmpenho")->params[33].by_ref);

  ObjectRef obj = hosting::create("lumetra.empenho");
  hosting::set_property(*obj, "URLLink", Variant(std::string(kLink)));
  hosting::set_property(*obj, "strData", Variant(std::string("DW_LC131")));
  std::vector<Variant> args = {Variant("0"), Variant("0"), Variant("Tela_DespesaProgramaCredores"),
                               Variant("Tela_DespesaProgramaEmpenhos"), Variant("2012"), Variant("1"),
                               Variant("12"), Variant("3")};
  for (int i = 0; i < 16; ++i) args.emplace_back("-1");
  args.emplace_back("N");
  args.emplace_back("1");
  args.emplace_back("HC");
  args.emplace_back("-1");
  std::string html = to_text(hosting::call(*obj, "MontaFornecedorUG", args));
  EXPECT_NE(html.find("forug=501"), std::string::npos);
  EXPECT_EQ(html.find("Nota Explicativa"), std::string::npos);
}

TEST_F(EmpenhoTest, CommitmentListBeforeAndAfterTheSwitch) {
  for (std::string year : {"2012", "2013"}) {
    SCOPED_TRACE(year);
    Empenhos a;
    a.Ano = year;
    a.UnidadeGestora = year == "2013" ? "-1" : "3";
    auto e = report();
    db::TraceScope trace;
    std::string html = a.run(*e);
    expect_golden("empenho_empenhos_" + year, html);
    ASSERT_EQ(sent_calls(trace).size(), 1u);
  }
}

}  // namespace
}  // namespace lumetra
