// The sections of a tender process's page against a small warehouse: golden
// tables with their edge rows, the tax-number mask, the notice's date and
// hour, the bid links and the bid history's values, both classification
// layouts, the bound values and strSQL, the error texts and hostile values.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contracts_fixture.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "procurement/lc_processos.h"

namespace lumetra {
namespace {

using namespace testing;

// Overlapping matches count, since the search resumes one character after each hit. The needle is
// plain text, so an open prefix such as "<tr" counts a row tag with or without attributes, and
// "<th" would count "<thead" as well as "<th>".
size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

bool has(const std::string& s, const std::string& what) { return s.find(what) != std::string::npos; }

// Turns bound parameters into text so that a list of them compares in one step. The comparison
// settles values and their order, not types: a year bound as the number 2021 and one bound as the
// text "2021" look the same here.
std::vector<std::string> texts(const std::vector<Variant>& values) {
  std::vector<std::string> out;
  for (const Variant& v : values) out.push_back(to_text(v));
  return out;
}

// GoogleTest builds a new fixture object for each test, so rows inserted, tables dropped, or a
// folder changed in one test never reach another. SetUp leaves the tables empty; each test inserts
// the rows it needs before it calls a section.
class ProcessSectionsTest : public ::testing::Test {
 protected:
  TestWarehouse wh;
  LCProcessos p;

  void SetUp() override {
    p.strConn = "SRV";
    p.strData = "DW_LC131";
    p.caminhoAplicacao = "D:\\sites\\portal\\";
    // The t_ tables hold the rows that the stub procedures below hand back, and k fixes their
    // order. hr_JulgamentoProposta and vl_Unitario are declared without a type on purpose: one
    // column must be able to hold 930, '14h30', 9.5 and Null, because the sections format each of
    // these differently.
    wh.create("DW_LC131",
              "CREATE TABLE LC_Dim_ProcessoLicitatorio(k int, nr_Processo int, nr_AnoProcesso smallint, id_Forma int,"
              " ds_Criterio TEXT, ds_justificativa TEXT, ds_PrazoExecucao TEXT, dt_JulgamentoProposta datetime,"
              " hr_JulgamentoProposta);"
              "CREATE TABLE t_win(k int, nr_CGCCPF TEXT, nm_Fantasia TEXT, ds_ValidadeProposta TEXT, nr_Lote int,"
              " nr_Item int, ds_Material TEXT, QT_ITEM float, sg_UnidadeMedida TEXT, VL_UNITARIO money,"
              " valor_proposta money);"
              "CREATE TABLE t_bids(k int, lote_descricao TEXT, nr_Item int, nr_Lote int, descricao_Item TEXT,"
              " situacao TEXT, vl_Proposta money);"
              "CREATE TABLE t_history(k int, nr_Lance int, nm_Fornecedor TEXT, vl_Unitario, id_Negociacao TEXT,"
              " porcentagem TEXT);"
              "CREATE TABLE t_part(k int, nr_CGCCPF TEXT, nm_Fantasia TEXT);"
              "CREATE TABLE t_out(k int, nr_CGCCPF TEXT, nm_Fantasia TEXT, cd_TipoDesclassificacao int, ds_Motivo TEXT);"
              "CREATE TABLE LC_Dim_Fornecedor(cd_Fornecedor int, nr_CGCCPF TEXT, nm_Fantasia TEXT);"
              "CREATE TABLE LC_Dim_Material(cd_Material int, da_Material TEXT);"
              "CREATE TABLE LC_DIM_CLASSIFICACAO_PROPOSTA(ANO_PROCESSO int, NUMERO_PROCESSO int, FORNECEDOR int,"
              " MATERIAL int, CLASSIFICACAO int, Lote int, ITEM int, valor_proposta money, QT_ITEM_PROPOSTA float);");
    // These stub procedures take the parameters but ignore them and return their whole table. A
    // wrong process number or year would therefore not change the rows, which is why the tests
    // also compare strSQL and the traced parameters.
    wh.add_procedure("DW_LC131", "up_LC_Processo_Vencedores", "@AnoProcesso, @NrProcesso",
                     "SELECT * FROM t_win ORDER BY k");
    wh.add_procedure("DW_LC131", "up_LC_PregaoLances", "@AnoProcesso, @NrProcesso", "SELECT * FROM t_bids ORDER BY k");
    wh.add_procedure("DW_LC131", "up_LC_PregaoLances_Item", "@AnoProcesso, @NrProcesso, @NrLote, @NrItem",
                     "SELECT * FROM t_history ORDER BY k");
    wh.add_procedure("DW_LC131", "up_LC_Processo_Participantes", "@AnoProcesso, @NrProcesso",
                     "SELECT * FROM t_part ORDER BY k");
    wh.add_procedure("DW_LC131", "up_LC_Processo_FornecDesclassificados", "@AnoProcesso, @NrProcesso",
                     "SELECT * FROM t_out ORDER BY k");
  }
  void exec(const std::string& sql) { wh.exec("DW_LC131", sql); }
};

TEST(ProcessTaxNumber, PatternsByLength) {
  // Up to 11 digits are padded with zeros to 11 and shown as 000.000.000-00; from 12 digits on
  // they are padded to 14 and take the company pattern. The marks are placed from the right, so
  // 123456789012345 keeps its surplus digit in the first group: 123.456.789/0123-45. Anything
  // holding a character that is not a digit, even a leading blank, comes back unchanged.
  struct Case {
    Variant value;
    const char* shown;
  };
  for (const Case& c : {Case{Variant("12345678000190"), "12.345.678/0001-90"},
                        Case{Variant("12345678901"), "123.456.789-01"},
                        Case{Variant("01234567890"), "012.345.678-90"},      // the leading zero stays
                        Case{Variant("1234567890"), "012.345.678-90"},       // 10 digits: one zero in front
                        Case{Variant("123456789012"), "00.123.456/7890-12"}, // 12: the company pattern
                        Case{Variant("1234567890123"), "01.234.567/8901-23"},
                        Case{Variant("123"), "000.000.001-23"},
                        Case{Variant("123456789012345"), "123.456.789/0123-45"},  // extra digits in front
                        Case{Variant::null(), " - "}, Case{Variant(""), ""},
                        Case{Variant("12.345.678/0001-90"), "12.345.678/0001-90"},  // punctuated: as it is
                        Case{Variant(" 12345678901"), " 12345678901"}, Case{Variant("1234567890a"), "1234567890a"},
                        Case{Variant(int32_t(12345678)), "000.123.456-78"}}) {
    // A Null value gets the word "Null" in the failure message, so that its case can be told from
    // the empty text.
    EXPECT_EQ(process_tax_number(c.value), c.shown) << to_text(c.value.is_null() ? Variant("Null") : c.value);
  }
}

// The notice: the hour laid into "00:00", the date as it converts to text,
// Null or empty dates and hours, and a justification quoting an amount
// bringing the totals row.
TEST_F(ProcessSectionsTest, NoticeDateHourAndTotals) {
  // Each row is one edge of the date and hour cell. A whole number is padded to four digits and
  // split, so 930 gives 09:30 and 5 gives 00:05; '000930' is read as 930 first. A value that does
  // not fit, such as '14h30', 9.5 or 1e300, is shown as its own text. In rows 3 and 4 the missing
  // date also drops the hour 1430, leaving just " - ". Row 7 belongs to process 11 and must not
  // appear.
  exec("INSERT INTO LC_Dim_ProcessoLicitatorio VALUES"
       " (1, 10, 2021, 1, 'Menor preço', 'Estimado em R$ 10,00 <b>', '12 meses', '2021-03-10', 930),"
       " (2, 10, 2021, 1, NULL, NULL, NULL, '2021-03-11', NULL),"
       " (3, 10, 2021, 1, 'A', 'B', 'C', NULL, 1430),"
       " (4, 10, 2021, 1, 'A', 'B', 'C', '', 1430),"
       " (5, 10, 2021, 1, 'A', 'B', 'C', '2021-03-12', '14h30'),"
       " (6, 10, 2021, 1, 'A', 'B', 'C', '2021-03-12', 5),"
       " (8, 10, 2021, 1, 'A', 'B', 'C', '2021-03-13', '000930'), (9, 10, 2021, 1, 'A', 'B', 'C', '2021-03-13', 9.5),"
       " (10, 10, 2021, 1, 'A', 'B', 'C', '2021-03-13', 1e300),"
       " (7, 11, 2021, 1, 'outro', 'outro', 'outro', NULL, NULL)");
  // Opened after the inserts, so the number of entries checked below concerns the section's own
  // work: one query for the whole notice.
  db::TraceScope trace;
  // This section takes the year before the process number, while the other sections take the
  // process number first. Both are strings, so swapped arguments would compile without a word.
  std::string html = p.MontaProcessoInformacoesEdital("Informações do Edital", "2021", "10");
  // The golden file pins the whole output, but it can be regenerated. The single checks after it
  // name the facts that must still hold when that is done.
  expect_contract_golden("secao_edital", html);
  EXPECT_TRUE(has(html, ">10/03/2021 - 09:30<")) << html;
  EXPECT_TRUE(has(html, ">11/03/2021 -  - <"));
  EXPECT_TRUE(has(html, ">12/03/2021 - 14h30<"));
  EXPECT_TRUE(has(html, ">12/03/2021 - 00:05<"));
  EXPECT_TRUE(has(html, ">13/03/2021 - 09:30<"));  // a text of digits read as a number
  EXPECT_TRUE(has(html, ">13/03/2021 - 9,5<"));
  EXPECT_TRUE(has(html, ">13/03/2021 - 1E+300<")) << html;
  // Row 2's two centred Null texts; the Null and the empty date.
  EXPECT_EQ(count(html, "align=\"center\"> - </td>"), 4u);
  EXPECT_TRUE(has(html, "Estimado em R$ 10,00 &lt;b&gt;"));
  // The totals row depends on row 1: its justification contains "R$ 10,00", and that text in the
  // first row is enough, although none of the columns is an amount.
  EXPECT_EQ(count(html, ">Totais<"), 1u);
  EXPECT_FALSE(has(html, "outro"));
  // An assertion that stops the test, because the next lines index the first entry.
  ASSERT_EQ(trace.entries().size(), 1u);
  EXPECT_EQ(p.strSQL,
            "SELECT ds_Criterio, ds_justificativa, ds_PrazoExecucao, dt_JulgamentoProposta, hr_JulgamentoProposta "
            "FROM dbo.LC_Dim_ProcessoLicitatorio WHERE nr_AnoProcesso = ? AND nr_Processo = ?");
  EXPECT_EQ(texts(trace.entries()[0].params), (std::vector<std::string>{"2021", "10"}));

  // No such process: the grouped row and the header only; an empty title
  // still spans the four columns.
  html = p.MontaProcessoInformacoesEdital("", "2021", "99");
  EXPECT_TRUE(has(html, "colspan=\"4\""));
  EXPECT_FALSE(has(html, "Totais"));
  EXPECT_EQ(count(html, "<tr"), 2u) << html;
  // A year that is no number fails before anything runs.
  EXPECT_EQ(p.MontaProcessoInformacoesEdital("T", "2021'--", "10").rfind("Um Erro Ocorreu: Contrato Itens - 13 - ", 0), 0u);
}

// Winners: the mask, Null texts and numbers, the money columns' totals.
TEST_F(ProcessSectionsTest, WinnersWithTotals) {
  // The totals follow from rows 1 and 2: 10 + 2.5 = 12.50 for the unit price and 100 + 25 = 125.00
  // for the proposal. Row 3 adds nothing with its Null amounts, and its Null quantity is printed
  // as 0,0000. Quantities carry four decimals, so 1234.5 reads 1.234,5000.
  exec("INSERT INTO t_win VALUES"
       " (1, '12345678000190', 'Papelaria <Central>', '60 dias', 1, 1, 'Caneta', 2.5, 'UN', 10, 100),"
       " (2, '01234567890', NULL, NULL, NULL, NULL, NULL, 1234.5, NULL, 2.5, 25),"
       " (3, NULL, 'Sem número', '30 dias', 2, 1, 'Papel', NULL, 'CX', NULL, NULL)");
  db::TraceScope trace;
  std::string html = p.MontaProcessoVencedores("Vencedores", "10", "2021");
  expect_contract_golden("secao_vencedores", html);
  for (const char* cell : {">12.345.678/0001-90<", ">012.345.678-90<", ">2,5000<", ">1.234,5000<", ">0,0000<",
                           ">R$ 12,50<", ">R$ 125,00<", "Papelaria &lt;Central&gt;", "colspan=\"10\""}) {
    EXPECT_TRUE(has(html, cell)) << cell;
  }
  EXPECT_EQ(count(html, ">Totais<"), 1u);
  EXPECT_EQ(p.strSQL, "exec up_LC_Processo_Vencedores @AnoProcesso = ?, @NrProcesso = ?");
  // The call passes "10" and then "2021", but the procedure is bound with the year first. The
  // order here has to follow the parameter names in strSQL, not the method's arguments.
  EXPECT_EQ(texts(trace.entries().back().params), (std::vector<std::string>{"2021", "10"}));
  // With no rows the table keeps its title row and header row, and no totals row is added, since
  // there is no first row to look for an amount in.
  exec("DELETE FROM t_win");
  html = p.MontaProcessoVencedores("Vencedores", "10", "2021");
  EXPECT_FALSE(has(html, "Totais"));
  EXPECT_EQ(count(html, "<tr"), 2u);
}

// Bids: both links of a row on one target, values encoded, Nulls, totals;
// the web folder's forms.
TEST_F(ProcessSectionsTest, BidsLinksAndWebFolder) {
  exec("INSERT INTO t_bids VALUES"
       " (1, 'Lote 2 - Material <escolar>', 5, 2, 'Caderno', 'Arrematado', 120.5),"
       " (2, NULL, NULL, NULL, NULL, NULL, NULL)");
  std::string html = p.MontaConsultaLances("Lances", "10", "2021");
  expect_contract_golden("secao_lances", html);
  // The target shared by both links of row 1; they differ only in title and caption. For row 2 the
  // Null item and lot enter the address as the encoded text " - ", that is %20-%20, while the
  // caption of its history link stays empty.
  const std::string target = "<a href=\"/portal/index.asp?acao=1&item=2&visao=3&anoprocesso=2021&nritem=5&nrlote=2"
                             "&nrprocesso=10&numpaghist=1\" title=\"";
  EXPECT_TRUE(has(html, target + "Detalhes dos Lances\"  > Visualizar</a>")) << html;
  EXPECT_TRUE(has(html, target + "Clique aqui para ser direcionado para o Histórico dos Lances.\"  > Caderno</a>"));
  EXPECT_TRUE(has(html, "&nritem=%20-%20&nrlote=%20-%20&nrprocesso=10"));
  EXPECT_TRUE(has(html, "Histórico dos Lances.\"  > </a>"));
  EXPECT_TRUE(has(html, "<div align=\"center\"> </div>"));
  EXPECT_TRUE(has(html, "Lote 2 - Material &lt;escolar&gt;"));
  EXPECT_EQ(count(html, ">Totais<"), 1u);
  EXPECT_TRUE(has(html, ">R$ 120,50<"));
  EXPECT_EQ(p.strSQL, "exec up_LC_PregaoLances @AnoProcesso = ?, @NrProcesso = ?");

  struct Case {
    const char* folder;
    const char* link;  // nullptr: the section's error text
  };
  // One row has to stay, because the link whose address is checked below is only written for a
  // row.
  exec("DELETE FROM t_bids WHERE k = 2");
  // The web folder is the part just before the last separator, with its blanks removed.
  // "D:\\sites\\Portal Web\\" ends in a separator, so that part is "Portal Web" and gives
  // /PortalWeb; without the final separator it becomes "sites". Forward slashes split in the same
  // way. A path without a separator has no such part, and the section answers with error 9.
  for (const Case& c : {Case{"D:\\sites\\Portal Web\\", "href=\"/PortalWeb/index.asp"},
                        Case{"D:\\sites\\Portal Web", "href=\"/sites/index.asp"},
                        Case{"/srv/portal/Quarvela", "href=\"/portal/index.asp"}, Case{"portal", nullptr},
                        Case{"", nullptr}}) {
    p.caminhoAplicacao = c.folder;
    html = p.MontaConsultaLances("Lances", "10", "2021");
    if (c.link) {
      EXPECT_TRUE(has(html, c.link)) << c.folder << html;
    } else {
      EXPECT_EQ(html.rfind("Um Erro Ocorreu: Consulta de lances - 9 - ", 0), 0u) << c.folder << html;
    }
  }
  // Without a separator the section fails also without rows.
  exec("DELETE FROM t_bids");
  // The folder is still the one of the loop's last case, which has no separator. The error without
  // rows shows that the folder is worked out before the rows are read, not when a link is built.
  EXPECT_EQ(p.MontaConsultaLances("Lances", "10", "2021").rfind("Um Erro Ocorreu: Consulta de lances - 9 - ", 0), 0u);
  // A usable folder again, so that the empty table itself can be checked: title and header rows
  // only.
  p.caminhoAplicacao = "D:\\sites\\portal\\";
  html = p.MontaConsultaLances("Lances", "10", "2021");
  EXPECT_FALSE(has(html, "Totais"));
  EXPECT_EQ(count(html, "<tr"), 2u);
}

// A hostile process number or year stays inside its link's value.
TEST_F(ProcessSectionsTest, HostileValuesStayInTheirLink) {
  exec("INSERT INTO t_bids VALUES (1, 'L', 1, 1, 'D', 'S', 1)");
  // The stub returns its row whatever the arguments are, so a link is built, and its process
  // number and year come from the caller's strings rather than from the row. The title has its own
  // path into the page and is checked with them.
  std::string html = p.MontaConsultaLances("<b>Lances</b>", "10\" onclick=\"alert(1)", "2021><script>x</script>");
  EXPECT_FALSE(has(html, "<script>"));
  EXPECT_FALSE(has(html, "\" onclick"));
  EXPECT_FALSE(has(html, "<b>Lances"));
  // The "&" at the end matters: it shows that the whole year, brackets included, is encoded up to
  // the point where the next parameter starts.
  EXPECT_TRUE(has(html, "anoprocesso=2021%3E%3Cscript%3Ex%3C%2Fscript%3E&"));
  EXPECT_TRUE(has(html, "nrprocesso=10%22%20onclick%3D%22alert%281%29&numpaghist=1"));
}

// The bid history: money from numbers and number texts, other texts as
// they are, a Null value as an empty cell, no totals; "Sem Lances".
TEST_F(ProcessSectionsTest, BidHistoryValues) {
  // vl_Unitario covers each branch of the value cell: the numbers 1234.5 and 0.5, the text '12.5'
  // read with a decimal point and shown as R$ 12,50, a text that is no number, and Null.
  exec("INSERT INTO t_history VALUES"
       " (1, 1, 'Papelaria <Central>', 1234.5, 'Não', '0'),"
       " (2, 2, 'Outra', 0.5, NULL, NULL),"
       " (3, 3, NULL, '12.5', 'Sim', '10%'),"
       " (4, NULL, 'Sem valor', NULL, 'Sim', '5'),"
       " (5, 5, 'Texto', 'a combinar', 'Sim', '5')");
  db::TraceScope trace;
  // The title argument is not used; the heading is the section's own "Histórico de Lances". After
  // the year come the lot and then the item, so "2" is bound to @NrLote and "5" to @NrItem.
  std::string html = p.MontaConsultaHistoricoLances("ignorado", "10", "2021", "2", "5");
  expect_contract_golden("secao_historico_lances", html);
  for (const char* cell : {">R$ 1.234,50<", ">R$ 0,50<", ">R$ 12,50<", "align=\"right\">a combinar<",
                           "Histórico de Lances", "colspan=\"5\"", "Papelaria &lt;Central&gt;"}) {
    EXPECT_TRUE(has(html, cell)) << cell;
  }
  EXPECT_TRUE(has(html, "align=\"right\"></td>")) << html;  // the Null value
  EXPECT_FALSE(has(html, "ignorado"));
  // The cells do hold amounts in R$, even in the first row, yet this section adds no totals row,
  // unlike the winners and the bids.
  EXPECT_FALSE(has(html, "Totais"));
  EXPECT_EQ(p.strSQL, "exec up_LC_PregaoLances_Item @AnoProcesso = ?, @NrProcesso = ?, @NrLote = ?, @NrItem = ?");
  EXPECT_EQ(texts(trace.entries().back().params), (std::vector<std::string>{"2021", "10", "2", "5"}));
  // Without rows this section returns a short message in place of the table, so here there are no
  // title or header rows to count.
  exec("DELETE FROM t_history");
  EXPECT_EQ(p.MontaConsultaHistoricoLances("", "10", "2021", "2", "5"),
            "<div style='text-align: center;'>Sem Lances</div></br>");
}

TEST_F(ProcessSectionsTest, ParticipantsAndDisqualified) {
  // An empty tax number and a Null one are different cases: the empty one leaves an empty cell,
  // and the Null one is shown as " - ".
  exec("INSERT INTO t_part VALUES (1, '12345678000190', 'Papelaria'), (2, '', NULL), (3, NULL, 'Sem número')");
  std::string html = p.MontaProcessoParticipantes("Participantes", "10", "2021");
  expect_contract_golden("secao_participantes", html);
  EXPECT_TRUE(has(html, "colspan=\"3\""));  // one more than its two columns
  EXPECT_TRUE(has(html, "align=\"left\"></td>"));
  EXPECT_EQ(count(html, ">12.345.678/0001-90<"), 1u);
  EXPECT_EQ(p.strSQL, "exec up_LC_Processo_Participantes @AnoProcesso = ?, @NrProcesso = ?");

  // The type selects the word in front of the reason: 1 gives "Habilitação", 2 gives "Proposta".
  // Row 3 has a Null type and also falls under "Proposta", which is why that text is expected
  // twice below. A Null reason is shown as " - " after the word.
  exec("INSERT INTO t_out VALUES (1, '12345678901', 'Papelaria', 1, 'Documento vencido'),"
       " (2, '12345678901', 'Outra', 2, 'Documento vencido'), (3, NULL, NULL, NULL, 'Documento vencido'),"
       " (4, '1', 'Quarta', 1, NULL), (5, '1', 'Quinta', 2, 'Acima de R$ 100,00')");
  html = p.MontaProcessoFornecDesclassificados("Desclassificados", "10", "2021");
  expect_contract_golden("secao_desclassificados", html);
  for (const char* cell : {">Habilitação - Documento vencido<", ">Proposta - Documento vencido<", ">Habilitação -  - <",
                           "colspan=\"3\"", ">000.000.000-01<"}) {
    EXPECT_TRUE(has(html, cell)) << cell;
  }
  EXPECT_EQ(count(html, ">Proposta - Documento vencido<"), 2u);
  EXPECT_FALSE(has(html, "Totais"));  // the amount is not in the first row
  EXPECT_EQ(p.strSQL, "exec up_LC_Processo_FornecDesclassificados @AnoProcesso = ?, @NrProcesso = ?");
}

// Classified suppliers: per lot (the process made in lots) with summed
// classifications 0 and 1, distinct amounts above 1; per item otherwise.
TEST_F(ProcessSectionsTest, ClassifiedPerLotAndPerItem) {
  // id_Forma selects the layout: process 10 has 1 and is ranked per lot, process 11 has 2 and is
  // ranked per item. In process 10, supplier 1 sums to 100 + 200 + 300 = 600, supplier 2 has 50
  // twice and 70, so two rows, and supplier 3 has a Null amount, shown as R$ 0,00. The rows with
  // classification -1 and with supplier 9, who is not in the supplier table, are covered by the
  // golden comparison alone.
  exec("INSERT INTO LC_Dim_ProcessoLicitatorio(k, nr_Processo, nr_AnoProcesso, id_Forma) VALUES (1, 10, 2021, 1),"
       " (2, 11, 2021, 2);"
       "INSERT INTO LC_Dim_Fornecedor VALUES (1, '12345678000190', 'Primeira <Ltda>'), (2, '12345678901', 'Segunda'),"
       " (3, NULL, 'Terceira');"
       "INSERT INTO LC_Dim_Material VALUES (1, 'Caneta'), (2, 'Lápis'), (3, 'Borracha');"
       "INSERT INTO LC_DIM_CLASSIFICACAO_PROPOSTA VALUES"
       " (2021, 10, 1, 1, 1, 1, 1, 100, 1), (2021, 10, 1, 2, 1, 1, 2, 200, 1), (2021, 10, 1, 3, 1, 1, 3, 300, 1),"
       " (2021, 10, 2, 1, 2, 1, 1, 50, 1), (2021, 10, 2, 2, 2, 1, 2, 50, 2), (2021, 10, 2, 3, 2, 1, 3, 70, 1),"
       " (2021, 10, 3, 1, 0, 1, 1, NULL, 1), (2021, 10, 3, 1, -1, 1, 1, 5, 1), (2021, 10, 9, 1, 1, 1, 1, 5, 1),"
       " (2021, 11, 1, 1, 2, 1, 1, 10, 1), (2021, 11, 2, 1, 1, 1, 1, 20, 1), (2021, 11, 2, 1, 1, 1, 1, 20, 3),"
       " (2021, 11, 1, 2, 1, 2, 1, 30, 1)");
  db::TraceScope trace;
  std::string lots = p.MontaProcessoFornecClassificados("ignorado", "10", "2021");
  expect_contract_golden("secao_classificados_lote", lots);
  EXPECT_TRUE(has(lots, "colspan=\"6\""));
  // Five column headers and one more match. The title cell spans six here, one more than the
  // columns, while in the layout per item it spans exactly the seven columns.
  EXPECT_EQ(count(lots, "<th"), 1u + 5u) << lots;
  EXPECT_TRUE(has(lots, ">R$ 600,00<"));
  EXPECT_EQ(count(lots, ">R$ 50,00<"), 1u);  // equal amounts fold into one row
  EXPECT_TRUE(has(lots, ">R$ 70,00<"));
  EXPECT_TRUE(has(lots, ">R$ 0,00<"));
  EXPECT_FALSE(has(lots, "ignorado"));
  EXPECT_FALSE(has(lots, "Totais"));
  // Classification 0 first, then 1, then 2.
  EXPECT_LT(lots.find("Terceira"), lots.find("Primeira &lt;Ltda&gt;"));
  // Each find gives a first occurrence, so the two comparisons together fix the order in which the
  // three suppliers first appear.
  EXPECT_LT(lots.find("Primeira &lt;Ltda&gt;"), lots.find("Segunda"));
  // Two statements run: the first settles the layout and the second fetches the ranking. The
  // ranking binds the year and process number three times over, so a change to its parts has to
  // keep the parameter list in step.
  ASSERT_EQ(trace.entries().size(), 2u);
  EXPECT_EQ(texts(trace.entries()[1].params), (std::vector<std::string>{"2021", "10", "2021", "10", "2021", "10"}));
  // strSQL holds the executed statement only from "SELECT CLASSIFICACAO" on, not any text before
  // it. It is compared before the next call, which sets strSQL again.
  EXPECT_EQ(p.strSQL, trace.entries()[1].sql.substr(trace.entries()[1].sql.find("SELECT CLASSIFICACAO")));

  std::string items = p.MontaProcessoFornecClassificados("", "11", "2021");
  expect_contract_golden("secao_classificados_item", items);
  EXPECT_TRUE(has(items, "colspan=\"7\""));
  EXPECT_EQ(count(items, "<th"), 1u + 7u);
  EXPECT_EQ(count(items, ">R$ 20,00<"), 2u);  // differing only in quantity: two rows
  // Lot 1 item 1 classifications 1, 1, 2; then lot 2.
  EXPECT_LT(items.find("R$ 20,00"), items.find("R$ 10,00"));
  // R$ 30,00 has classification 1 but comes after R$ 10,00 with classification 2, because the lot
  // is compared before the classification.
  EXPECT_LT(items.find("R$ 10,00"), items.find("R$ 30,00"));

  // An unknown process has no form to read, and the section then falls back to the layout per
  // item, with title and header rows only.
  std::string none = p.MontaProcessoFornecClassificados("", "99", "2021");
  EXPECT_TRUE(has(none, "colspan=\"7\""));
  EXPECT_EQ(count(none, "<tr"), 2u);
}

// Each section's error text names its report; the rows already built are
// dropped.
TEST_F(ProcessSectionsTest, ErrorTextsNameTheirReport) {
  // The procedures stay in place, but the tables they select from are gone, so each call fails
  // inside the database. The notice and the classified suppliers fail on the dropped warehouse
  // tables.
  exec("DROP TABLE t_win; DROP TABLE t_bids; DROP TABLE t_history; DROP TABLE t_part; DROP TABLE t_out;"
       "DROP TABLE LC_DIM_CLASSIFICACAO_PROPOSTA; DROP TABLE LC_Dim_ProcessoLicitatorio");
  struct Case {
    std::string result;
    const char* prefix;
  };
  // All seven sections run while this list is built, before the first check. The classified
  // suppliers use the same report name as the participants, so their two prefixes are equal.
  for (const Case& c : {Case{p.MontaProcessoInformacoesEdital("T", "2021", "10"), "Um Erro Ocorreu: Contrato Itens - "},
                        Case{p.MontaProcessoVencedores("T", "10", "2021"), "Um Erro Ocorreu: Licitações Vencedores - "},
                        Case{p.MontaConsultaLances("T", "10", "2021"), "Um Erro Ocorreu: Consulta de lances - "},
                        Case{p.MontaConsultaHistoricoLances("T", "10", "2021", "1", "1"),
                             "Um Erro Ocorreu: Consulta histórico de lances - "},
                        Case{p.MontaProcessoParticipantes("T", "10", "2021"),
                             "Um Erro Ocorreu: Licitações Participantes - "},
                        Case{p.MontaProcessoFornecClassificados("T", "10", "2021"),
                             "Um Erro Ocorreu: Licitações Participantes - "},
                        Case{p.MontaProcessoFornecDesclassificados("T", "10", "2021"),
                             "Um Erro Ocorreu: Licitações Desclassificados - "}}) {
    // Searching backwards from position 0 tests for a prefix: the error text must open the result,
    // with no part of a table in front of it.
    EXPECT_EQ(c.result.rfind(c.prefix, 0), 0u) << c.result;
  }
  // A field the section reads missing from the procedure's rows.
  wh.add_procedure("DW_LC131", "up_LC_Processo_Participantes", "@AnoProcesso, @NrProcesso", "SELECT 1 AS nr_CGCCPF");
  // The procedure registered again under the same name now returns nr_CGCCPF alone. The query
  // succeeds, and error 3265 arises only when the section asks the row for the supplier's name.
  EXPECT_EQ(p.MontaProcessoParticipantes("T", "10", "2021").rfind("Um Erro Ocorreu: Licitações Participantes - 3265 - ", 0),
            0u);
}

// The sections answer the host at their places in the class's interface.
TEST(ProcessSectionsClass, MembersAtTheirPositions) {
  // Name and position are compared as a pair, so a member that keeps its name but moves in the
  // interface fails here. Further members are allowed, and their order in the list does not
  // matter.
  std::vector<std::pair<std::string, int>> found;
  for (const auto& m : hosting::find_class("Lumetra.LCProcessos")->members) found.emplace_back(m.name, m.position);
  for (const auto& [name, position] : std::vector<std::pair<std::string, int>>{
           {"MontaProcessos", 6}, {"MontaProcessoInformacoesEdital", 8}, {"MontaProcessoVencedores", 16},
           {"MontaConsultaLances", 17}, {"MontaConsultaHistoricoLances", 18}, {"MontaProcessoParticipantes", 19},
           {"MontaProcessoFornecClassificados", 20}, {"MontaProcessoFornecDesclassificados", 21},
           {"RetornaDadosExportacaoBD", 22}}) {
    EXPECT_NE(std::find(found.begin(), found.end(), std::make_pair(name, position)), found.end()) << name;
  }
  // The new object has been given no connection settings, so the section cannot reach a warehouse.
  // The call through the host must still return the error text as an ordinary value, which shows
  // that the name was found and all five arguments were passed on.
  ObjectRef obj = hosting::create("Lumetra.LCProcessos");
  std::vector<Variant> args{Variant("T"), Variant("1"), Variant("2021"), Variant("1"), Variant("1")};
  EXPECT_EQ(to_text(hosting::call(*obj, "MontaConsultaHistoricoLances", args)).rfind("Um Erro Ocorreu: ", 0), 0u);
}

// The demo warehouse: every section of 1/2021 renders from its rows, the
// process made in lots (3/2021) ranks per lot, 2/2021 has no bids.
TEST(ProcessSectionsDemo, SectionsOfTheDemoProcesses) {
  TestWarehouse wh;
  wh.build_demo();
  LCProcessos p;
  p.strConn = "SRV";
  p.strData = "DW_LC131";
  p.caminhoAplicacao = "/srv/portal/Quarvela";
  struct Case {
    std::string html;
    size_t rows;
  };
  // The expected numbers count data rows. Winners and bids have one more because their totals row
  // carries the same class. For process 1 the classified suppliers give 6 * 3 = 18; for process 3
  // each of the two lots has one summed row and three amounts for each of two other suppliers, so
  // 2 * 7 = 14.
  for (const Case& c : {Case{p.MontaProcessoInformacoesEdital("Edital", "2021", "1"), 1},
                        Case{p.MontaProcessoVencedores("Vencedores", "1", "2021"), 5 + 1},  // and the totals
                        Case{p.MontaConsultaLances("Lances", "1", "2021"), 6 + 1},
                        Case{p.MontaConsultaHistoricoLances("", "1", "2021", "1", "1"), 9},
                        Case{p.MontaProcessoParticipantes("Participantes", "1", "2021"), 5},
                        // 6 items of 3 suppliers; the withdrawn proposal is not listed.
                        Case{p.MontaProcessoFornecClassificados("", "1", "2021"), 18},
                        // Per lot: the winner's sum, then each amount of the others.
                        Case{p.MontaProcessoFornecClassificados("", "3", "2021"), 2 * (1 + 3 + 3)},
                        Case{p.MontaProcessoFornecDesclassificados("Desclassificados", "1", "2021"), 2}}) {
    // Checked before the count, so that a section that failed shows the start of its error text
    // and not just a wrong number of rows.
    EXPECT_EQ(c.html.find("Um Erro"), std::string::npos) << c.html.substr(0, 300);
    EXPECT_EQ(count(c.html, "tbTabela_parLinha"), c.rows) << c.html;
  }
  EXPECT_EQ(p.MontaConsultaHistoricoLances("", "2", "2021", "1", "1"),
            "<div style='text-align: center;'>Sem Lances</div></br>");
}

}  // namespace
}  // namespace lumetra
