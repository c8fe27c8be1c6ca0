// The commitment page's sections after its items, against the page's test
// warehouse: the movement, location and document tables to the character
// (golden), a page with every section in the assembly order, the statements
// and values sent (the unit's floor for the liquidations alone, the creditor
// code, the period texts), the gates of travel and beneficiaries, hidden
// entries, the travel-detail rows, the error texts and hostile values.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <regex>

#include "expense/commitment_page_fixture.h"
#include "expense/empenho.h"
#include "expense/page_checks.h"

namespace lumetra {
namespace {

using testing::PageWarehouse;
using testing::sent_calls;

// Arguments of one page call with usable defaults, so a test sets just the fields it is about. The
// defaults ask for commitment 000123 of unit 3, issued in 2012, with "-1" for the months and
// dates, meaning no period was given.
struct Args {
  std::string pTelaItem = "Tela_DespesaProgramaItensEmpenho", pTelaDetalhes = "Tela_DespesaProgramaDetalhesEmpenho";
  std::string Ano = "2012", mesInicial = "-1", mesFinal = "-1", UnGestora = "3", Empenho = "000123",
              AnoEmissao = "2012", DataInicial = "-1", DataFinal = "-1";
  int16_t tipoArquivo = 0, TipoDespesa = 0;
  // Passes the fields on in the order the method takes them. The text in note is dropped, so tests
  // see only the returned page.
  std::string run(lumetra::Empenho& e) {
    std::string note;
    return e.MontaFornecedorUGItemEmpenho(0, 0, pTelaItem, pTelaDetalhes, Ano, mesInicial, mesFinal, UnGestora,
                                          Empenho, AnoEmissao, DataInicial, DataFinal, note, tipoArquivo,
                                          TipoDespesa);
  }
  // The 2016 commitment, number 900 of unit 4, which the travel and beneficiary tests start from.
  // Cases that need another commitment or year of issue change a copy.
  static Args of2016() {
    Args a;
    a.Ano = "2016";
    a.UnGestora = "4";
    a.Empenho = "900";
    a.AnoEmissao = "2016";
    return a;
  }
};

// Replaces the time of rendering, which differs on each run. The pattern wants a date, a blank, a
// time and the closing cell tag: "05/03/2016 14:07</td>" is masked, while a plain
// "01/02/2016</td>" stays and is still compared.
std::string masked(const std::string& html) {
  return std::regex_replace(html, std::regex("[0-9/]{10} [0-9:]{5}</td>"), "DD/MM/YYYY HH:mm</td>");
}

// The rendered section tables titled `title`, one after the other.
std::string table_titled(const std::string& html, const std::string& title) {
  // The ">" and "</div>" around the title make it match as a whole heading, not as a word inside
  // other text. The first match is used, and a title that is not on the page gives "".
  size_t at = html.find(">" + title + "</div>");
  if (at == std::string::npos) return "";
  // Searches backwards from the title to the nearest opening tag, because the section tables share
  // one id and the title is what tells them apart. The cut then runs to the first closing tag
  // after the title, plus 8 for the length of "</table>".
  size_t start = html.rfind("<table id=\"tbTabela\"", at);
  return html.substr(start, html.find("</table>", at) + 8 - start);
}

// The titles of the section tables in page order.
std::vector<std::string> titles(const std::string& html) {
  std::vector<std::string> out;
  // Group 1 is the title. The regex needs a name of its own because the iterator keeps a pointer
  // to it through the whole loop.
  std::regex t("<table id=\"tbTabela\" legenda=\"\"><tr><th[^>]*><div style=\"text-align:center;\">([^<]*)</div>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), t); it != std::sregex_iterator(); ++it) {
    out.push_back((*it)[1]);
  }
  return out;
}

// gtest builds a new fixture object for each test, so each one starts with its own wh before it
// changes rows or hides entries.
class CommitmentSectionsTest : public ::testing::Test {
 protected:
  PageWarehouse wh;
  // A new report per call, so no state of an earlier page is carried over. The last folder of
  // caminhoAplicacao, Quarvela, comes back as the first part of the download links.
  std::shared_ptr<lumetra::Empenho> report() {
    auto r = std::make_shared<lumetra::Empenho>();
    r->strConn = "SRV";
    r->strData = "DW_LC131";
    r->caminhoAplicacao = "C:\\inetpub\\wwwroot\\Quarvela\\";
    return r;
  }
  std::vector<testing::Sent> calls(Args a, std::string* html = nullptr) {
    // The trace has to be open before the page runs and still open when sent_calls reads it.
    db::TraceScope trace;
    std::string out = a.run(*report());
    if (html) *html = out;
    return sent_calls(trace);
  }
};

TEST_F(CommitmentSectionsTest, SectionTablesToTheCharacter) {
  std::string html = Args().run(*report());
  // Stops here on an error page, so that its text never reaches the golden files, not even when
  // they are being rewritten.
  ASSERT_EQ(html.find("Um Erro"), std::string::npos) << html.substr(0, 300);
  EXPECT_EQ(titles(html), (std::vector<std::string>{"Itens do Empenho", "Documentos Comprobatórios", "Liquidações",
                                                    "Localização dos Gastos", "Pagamentos", "Retenções"}));
  for (const char* t : {"Liquidações", "Pagamentos", "Retenções", "Localização dos Gastos",
                        "Documentos Comprobatórios"}) {
    // The first letter picks the file name; Liquidações and Localização share theirs, so the
    // second letter decides between them.
    testing::expect_golden(std::string("empenho_secao_") + (t[0] == 'L' && t[1] == 'i' ? "liquidacoes"
                                                            : t[0] == 'L'                ? "localizacao"
                                                            : t[0] == 'P'                ? "pagamentos"
                                                            : t[0] == 'R'                ? "retencoes"
                                                                                         : "documentos"),
                           table_titled(html, t));
  }
}

TEST_F(CommitmentSectionsTest, MovementStatementsAndLookUps) {
  Args a;
  // A list of two units, so that a floored unit ("3") can be told from one passed on unchanged
  // ("3,5").
  a.UnGestora = "3,5";
  std::string html;
  auto sent = calls(a, &html);
  std::vector<std::string> procedures;
  // Takes the name between "exec ", 5 characters long, and the next blank: "exec
  // up_CP_EmpenhoRetencao @Empenho = ?" gives "up_CP_EmpenhoRetencao".
  for (const auto& s : sent) procedures.push_back(s.sql.substr(5, s.sql.find(' ', 5) - 5));
  // The order of sending is not the order on the page: the documents are asked for last but shown
  // right after the items. The details go before the movements because those bind the creditor
  // code, here 501, that the details row supplies.
  EXPECT_EQ(procedures, (std::vector<std::string>{"up_CP_FornecedorUG_Item_Empenho", "up_CP_Despesa_Detalhes_Empenho",
                                                  "up_CP_EmpenhoLiquidacoes", "up_CP_EmpenhoPagamentos",
                                                  "up_CP_EmpenhoRetencao",
                                                  "up_CP_Documentos_Comprobatorios_Empenho_Itens"}));
  const std::string movement = " @Empenho = ?, @UnidadeGestora = ?, @DataInicial = ?, @DataFinal = ?, @cdFornecedor = ?";
  EXPECT_EQ(sent[2].sql, "exec up_CP_EmpenhoLiquidacoes" + movement);
  // The floor of the unit for the liquidations only; "//" period texts.
  EXPECT_EQ(sent[2].values, (std::vector<std::string>{"000123", "3", "-1//", "-1//", "501"}));
  EXPECT_EQ(sent[3].values, (std::vector<std::string>{"000123", "3,5", "-1//", "-1//", "501"}));
  // The months were given as "-1", yet the documents statement binds 1 and 12, the whole year.
  EXPECT_EQ(sent[5].values, (std::vector<std::string>{"3,5", "000123", "2012", "1", "12", "1"}));

  // Without a details row the creditor code is 0; a direct purchase binds "-1".
  wh.warehouse().exec("DW_LC131", "DELETE FROM t_detalhe WHERE nr = '000123';");
  a.UnGestora = "3";
  a.pTelaItem = "Tela_Compras_Diretas";
  // Empty dates leave just the separators, "//", where "-1" gave "-1//".
  a.DataInicial = "";
  a.DataFinal = "";
  sent = calls(a);
  EXPECT_EQ(sent.at(2).values, (std::vector<std::string>{"000123", "3", "//", "//", "0"}));
}

TEST_F(CommitmentSectionsTest, TravelAndBeneficiariesGates) {
  // A commitment issued in 2016 uses the procedure in either state. One issued in 2015 gets its
  // sections from the documents table, and only when the state is exactly "PR"; "pr" and "SP" get
  // none.
  struct Case {
    const char* state;
    Args args;
    const char* source;  // "" none, "proc", "docs"
  } cases[] = {{"SP", [] { Args a = Args::of2016(); a.Empenho = "901"; a.AnoEmissao = "2015"; return a; }(), ""},
               {"pr", [] { Args a = Args::of2016(); a.Empenho = "901"; a.AnoEmissao = "2015"; return a; }(), ""},
               {"PR", [] { Args a = Args::of2016(); a.Empenho = "901"; a.AnoEmissao = "2015"; return a; }(), "docs"},
               {"SP", Args::of2016(), "proc"},
               {"PR", Args::of2016(), "proc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " " + c.args.AnoEmissao);
    wh.warehouse().exec("DW_LC131", std::string("UPDATE CP_Dim_Parametros SET ds_UFPrefeitura = '") + c.state + "';");
    db::TraceScope trace;
    // Runs on a copy, since run is not const and the case is.
    std::string html = Args(c.args).run(*report());
    int general = 0, docs = 0;
    for (const auto& e : trace.entries()) {
      if (e.sql.find("up_CP_Despesa_Detalhes_Empenho_Geral") != std::string::npos) ++general;
      if (e.sql.find("CP_Dim_PR_DocumentosDiarias") != std::string::npos) ++docs;
    }
    EXPECT_EQ(general, std::string(c.source) == "proc" ? 2 : std::string(c.source) == "docs" ? 1 : 0);
    EXPECT_EQ(docs, std::string(c.source) == "docs" ? 1 : 0);
    // The trailing blank is part of the prefix shared by the travel headings, so one search covers
    // every kind.
    EXPECT_EQ(html.find("Informações ") != std::string::npos, *c.source != 0);
  }
}

TEST_F(CommitmentSectionsTest, TravelAndBeneficiaryTables) {
  std::string html = Args::of2016().run(*report());
  ASSERT_EQ(html.find("Um Erro"), std::string::npos) << html.substr(0, 300);
  EXPECT_EQ(titles(html).back(), "Beneficiários");
  testing::expect_golden("empenho_pagina_2016", masked(html));
  // Kinds: derived from the element (14 daily allowances), given, unknown.
  struct Kind {
    int16_t tipo;
    const char* title;
  } kinds[] = {{0, "Informações da(s) Diária(s)"}, {2, "Informações da(s) Passagem(ns)"}, {7, "Informações "}};
  for (const Kind& k : kinds) {
    Args a = Args::of2016();
    a.TipoDespesa = k.tipo;
    // Closing the search with "</div>" makes kind 7 prove that nothing follows "Informações ".
    EXPECT_NE(a.run(*report()).find(std::string(">") + k.title + "</div>"), std::string::npos) << k.tipo;
  }
  // The kind to derive without a details row is an advance.
  wh.warehouse().exec("DW_LC131", "DELETE FROM t_detalhe WHERE nr = '900';");
  EXPECT_NE(Args::of2016().run(*report()).find(">Informações do(s) Adiantamento(s) de Viagem</div>"),
            std::string::npos);
}

TEST_F(CommitmentSectionsTest, HiddenEntriesStillRunTheirStatements) {
  wh.hide({"grupo_Infor_Liquidacoes", "grupo_Infor_Pagamentos", "grupo_Infor_Retencao",
           "Campo_Documentos_Comprobatorios", "grupo_Info_viagens", "grupo_Infor_Beneficiarios"});
  std::string html;
  auto sent = calls(Args::of2016(), &html);
  EXPECT_EQ(titles(html), std::vector<std::string>{"Itens do Empenho"});
  int documents = 0, movements = 0;
  for (const auto& s : sent) {
    if (s.sql.find("Documentos_Comprobatorios") != std::string::npos) ++documents;
    // This prefix fits the liquidations, payments and withholdings procedures but not those of the
    // items, details or documents. Hiding a movement section drops its table and still sends its
    // statement, whereas hidden documents are not queried at all.
    if (s.sql.find("up_CP_Empenho") != std::string::npos) ++movements;
  }
  EXPECT_EQ(documents, 0);
  EXPECT_EQ(movements, 3);
}

TEST_F(CommitmentSectionsTest, TravelDetailRows) {
  auto e = report();
  std::string rows = e->DespesaDetalhesEmpenhoGeral(900);
  // The daily value is the total divided by the quantity: 1.234,50 / 2,5 = 493,80. Markup in the
  // destination arrives escaped.
  EXPECT_EQ(rows,
            "<tr><td></td><td align=\"right\">Objetivo da Viagem:&nbsp;</td><td>Curso | capacitação</td><td>&nbsp;"
            "</td><td>&nbsp;</td><td></td></tr><tr><td></td><td align=\"right\">Lei Autorizativa:&nbsp;</td><td>"
            "2015-12</td><td>&nbsp;</td><td>&nbsp;</td><td></td></tr><tr><td></td><td align=\"right\">Ato Concessão:"
            "&nbsp;</td><td>2016-4</td><td>&nbsp;</td><td>&nbsp;</td><td></td></tr><tr><td></td><td align=\"right\">"
            "Destino:&nbsp;</td><td>Curitiba &lt;PR&gt;</td><td>&nbsp;</td><td>&nbsp;</td><td></td></tr><tr><td></td>"
            "<td align=\"right\">Data inicial da viagem:&nbsp;</td><td>01/02/2016</td><td>&nbsp;</td><td>&nbsp;</td>"
            "<td></td></tr><tr><td></td><td align=\"right\">Data final da viagem:&nbsp;</td><td>03/02/2016</td><td>"
            "&nbsp;</td><td>&nbsp;</td><td></td></tr><tr><td></td><td align=\"right\">Quantidade de diárias:&nbsp;"
            "</td><td>2,5</td><td>&nbsp;</td><td>&nbsp;</td><td></td></tr><tr><td></td><td align=\"right\">Valor da "
            "diária:&nbsp;</td><td>R$ 493,80</td><td>&nbsp;</td><td>&nbsp;</td><td></td></tr><tr><td></td><td "
            "align=\"right\">Valor total:&nbsp;</td><td>R$ 1.234,50</td><td>&nbsp;</td><td>&nbsp;</td><td></td></tr>");
  EXPECT_EQ(e->strSQL, "exec up_CP_Despesa_Detalhes_Empenho_Geral @nrEmpenho = ?");
  // A number without travel data gives an empty string, not rows with blank cells.
  EXPECT_EQ(e->DespesaDetalhesEmpenhoGeral(4242), "");
  // A zero, Null or non-numeric quantity gives a daily value of R$ 0,00.
  for (const char* q : {"0", "NULL", "'abc'"}) {
    // The value goes in unquoted, so NULL becomes a database Null and 'abc' a text.
    wh.warehouse().exec("DW_LC131", std::string("UPDATE t_viagem SET QuantidadeDiasDiarias = ") + q +
                                        " WHERE ListaBeneficiarios LIKE 'Ana%';");
    EXPECT_NE(report()->DespesaDetalhesEmpenhoGeral(900).find("diária:&nbsp;</td><td>R$ 0,00</td>"),
              std::string::npos)
        << q;
  }
}

TEST_F(CommitmentSectionsTest, ErrorsAndHostileValues) {
  // A web folder without a separator ends the page.
  auto e = report();
  e->caminhoAplicacao = "Quarvela";
  // rfind with position 0 can match only at the very start, so this checks that the page begins
  // with the error text.
  EXPECT_EQ(Args().run(*e).rfind("Um Erro Ocorreu: Credor - 9 - ", 0), 0u);
  // Names with quotes and a script end, a file name with blanks, quotes and
  // "<", a key with markup: all inert.
  wh.warehouse().exec("DW_LC131",
                      "UPDATE CP_Dim_Parametros SET ds_EstadoPrefeitura = 'São ''Paulo\"</script>',"
                      " ds_CidadePrefeitura = 'A|B';"
                      "UPDATE t_doc SET ARQUIVO_COMPROBATORIO = 'C:\\x\\a b\"c<d>.pdf' WHERE num_documento = 'nf-12';");
  std::string html = Args().run(*report());
  std::string docs = table_titled(html, "Documentos Comprobatórios");
  // Without this check an empty table would pass the searches below that expect to find nothing.
  ASSERT_FALSE(docs.empty()) << html.substr(0, 300);
  EXPECT_EQ(docs.find("</script>"), std::string::npos);
  EXPECT_EQ(docs.find("São 'Paulo"), std::string::npos);
  EXPECT_NE(docs.find("ABC&lt;x&gt;</a>"), std::string::npos);
  // The link keeps the part after the last backslash, a b"c<d>.pdf, and percent-encodes it: blank
  // to %20, quote to %22, "<" to %3C and ">" to %3E.
  EXPECT_NE(docs.find("/Quarvela/upload/Financeira/DocumentoLiquidacao/a%20b%22c%3Cd%3E.pdf\" download>"),
            std::string::npos);
  EXPECT_EQ(docs.find("A|B"), std::string::npos);
  // A missing procedure.
  wh.warehouse().exec("DW_LC131", "DELETE FROM lumetra_procedures WHERE name = 'up_CP_EmpenhoRetencao';");
  auto f = report();
  // The items and two movements have been read by the time this procedure fails, yet the error
  // text stands first, with no partial page before it.
  EXPECT_EQ(Args().run(*f).rfind("Um Erro Ocorreu: Credor - ", 0), 0u);
  // After an error the report must no longer hold its database connection.
  EXPECT_FALSE(f->conexao().connBanco);
}

}  // namespace
}  // namespace lumetra
