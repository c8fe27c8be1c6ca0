// The three cards on one layout: the stock movement card, the asset card
// with the state's real-estate row and the composed address, the vehicle
// card with and without its expense box; exports; errors; and the vehicle
// expense list as JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "logistics/estoque.h"
#include "logistics/frotas.h"
#include "logistics/frotas_parse.h"
#include "logistics/patrimonio.h"
#include "platform/db/connection.h"
#include "platform/variant/error.h"
#include "support/test_warehouse.h"

namespace lumetra {
namespace {

using testing::TestWarehouse;

// Counts the places where `what` starts in `s`. The search resumes one character after a hit, not
// after its end, so overlapping hits count too: "aa" is found twice in "aaa". The markup pieces
// counted below cannot overlap themselves, so there a hit is one whole occurrence.
int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// Three movements, one per way of valuing. Entry 101 has an average cost and shares at two
// locations: 1234.5 in at location 7 and 2 out at location 8. Entry 102 has no costs but the item
// cost, no share and a time of day. Entry 103 has an average of 0 and an accounted average of 3.
// The unit name holds "<um>" so that escaping shows on the card.
const char* const kMovementTables =
    "CREATE TABLE CM_DIM_UNIDADE_GESTORA(cd_unidadeGestora int, ds_unidadeGestora varchar(50));"
    "INSERT INTO CM_DIM_UNIDADE_GESTORA VALUES (1, 'UG <um>');"
    "CREATE TABLE CM_DIM_ALMOXARIFADO(cd_Almoxarifado int, cd_UnidadeGestora int);"
    "INSERT INTO CM_DIM_ALMOXARIFADO VALUES (1, 1);"
    "CREATE TABLE CM_DIM_UNIDADEMEDIDA(cd_UnidadeMedida int, ds_UnidadeMedida varchar(10));"
    "INSERT INTO CM_DIM_UNIDADEMEDIDA VALUES (1, 'UN');"
    "CREATE TABLE CM_DIM_CLASSIFICACAO(cd_ClasseReduzido int, ds_Classificacao varchar(50));"
    "INSERT INTO CM_DIM_CLASSIFICACAO VALUES (1, 'EXPEDIENTE');"
    "CREATE TABLE CM_DIM_LOCAL_FISICO(cd_LocalFisicoReduzido int, ds_LocalFisico varchar(50));"
    "INSERT INTO CM_DIM_LOCAL_FISICO VALUES (7, 'PRATELEIRA'), (8, 'FUNDOS');"
    "CREATE TABLE CM_DIM_PRODUTO(cd_Material int, cd_UnidadeMedida int, cd_ClasseReduzido int);"
    "INSERT INTO CM_DIM_PRODUTO VALUES (10, 1, 1);"
    "CREATE TABLE CM_DIM_MOVIMENTO(id_movimento int, nr_Lancamento int, cd_Material int, cd_Almoxarifado int,"
    " dt_Movimento datetime, vl_CustoItem money, vl_CustoMedio money, vl_CustoMedioContabilizado money);"
    "INSERT INTO CM_DIM_MOVIMENTO VALUES (1, 101, 10, 1, '2014-02-03', 2, 12.3456, 1),"
    " (2, 102, 10, 1, '2014-02-04 10:30:00', 2, 0, 0), (3, 103, 10, 1, '2014-02-05', 2, 0, 3);"
    "CREATE TABLE CM_DIM_MOVIMENTOLOCALFISICO(nr_Lancamento int, dt_Movimento datetime, cd_Almoxarifado int,"
    " cd_Material int, cd_LocalFisicoReduzido int, qt_deEntrada float, qt_desaida float);"
    "INSERT INTO CM_DIM_MOVIMENTOLOCALFISICO VALUES (101, '2014-02-03', 1, 10, 7, 1234.5, 0),"
    " (101, '2014-02-03', 1, 10, 8, 0, 2), (103, '2014-02-05', 1, 10, 7, 0, 2);";

// Builds the movement tables in a fresh warehouse and points the card at them. `strData` must be
// the name given to `create`, and must be set before the first call.
struct MovementFixture {
  TestWarehouse w;
  Estoque e;
  MovementFixture() {
    w.create("DW_LC131", kMovementTables);
    e.strData = "DW_LC131";
  }
};

// The last argument 0 returns the card as markup; the export test passes 1 and 3 and gets a file
// path instead.
TEST(StockCard, LayoutValuesAndLocations) {
  MovementFixture f;
  db::TraceScope trace;
  std::string card = f.e.MontaEstoqueDetalhes("1", "7", 0);
  // A fatal check that prints the card: on a failure the method returns an error text, and the
  // finds below would then fail without saying why.
  ASSERT_EQ(card.rfind("<table id=\"tbEmpenho\" width=\"100%\" cellpadding=\"1px\" cellspacing=\"0px\" "
                       "class=\"Class_Relatorio\"  style=\"margin-bottom:20px;",
                       0),
            0u)
      << card;
  EXPECT_NE(card.find("<th colspan=\"18\" align=\"center\" style=\"border-bottom:black 1px solid;\">"
                      "<div style=\"text-align:center;\">Tela_EstoqueDetalhes</div>"),
            std::string::npos);
  // Stored without a time of day, the date prints without hours; movement 2 below shows the other
  // form.
  EXPECT_NE(card.find("<tr><td colspan=\"12\">&nbsp;</td></tr><tr><td></td><td align=\"right\" "
                      "style=\"width:120px;\">Data do movimento:&nbsp;</td><td colspan=\"1\" style=\"width:450px;\">"
                      "<b>03/02/2014</b></td><td></td></tr>"),
            std::string::npos);
  EXPECT_NE(card.find(">UG &lt;um&gt;</td>"), std::string::npos);
  // 1234.5 printed the Brazilian way, with a point for thousands, a comma for decimals and four
  // decimals.
  EXPECT_NE(card.find("Saldo (Quantidade):&nbsp;</td><td colspan=\"3\">1.234,5000</td>"), std::string::npos);
  EXPECT_NE(card.find("<td align=\"left\" style=\"width:70px;\">Custo Médio:&nbsp;</td><td colspan=\"3\">R$ 12,3456</td>"),
            std::string::npos);
  // The entry is valued at the item cost: 1234.5 x 2 = 2469.00. The average cost 12.3456 would
  // have given 15240.64, so this line tells the two costs apart.
  EXPECT_NE(card.find("Saldo (Valor):&nbsp;</td><td colspan=\"3\">R$ 2.469,00</td>"), std::string::npos);
  EXPECT_NE(card.find(">PRATELEIRA</td>"), std::string::npos);
  EXPECT_EQ(count(card, "<tr><td></td><td align=\"left\">&nbsp;</td><td colspan=\"3\">&nbsp;</td><td></td></tr>"), 3);
  // "</tr></table>" is 13 characters long, so a last hit 13 from the end means that nothing
  // follows it.
  EXPECT_EQ(card.size() - card.rfind("</tr></table>"), 13u);
  // The location must travel as a bound value, never inside the SQL text. The next line finds it
  // as the second parameter.
  EXPECT_EQ(f.e.strSQL.find("'7'"), std::string::npos);
  // Reads the last statement traced, so it has to stay ahead of the further card calls below,
  // which add their own entries to the trace.
  EXPECT_EQ(to_text(trace.entries().back().params[1]), "7");
  // The exit at location 8: 2 at the average cost 12.3456.
  EXPECT_NE(f.e.MontaEstoqueDetalhes("1", "8", 0).find("R$ 24,69"), std::string::npos);
  // Both costs 0 and no share: 0,0000, R$ 0,00, empty location; a time of day.
  card = f.e.MontaEstoqueDetalhes("2", "", 0);
  // The time is printed once it is not midnight.
  EXPECT_NE(card.find("<b>04/02/2014 10:30:00</b>"), std::string::npos) << card;
  EXPECT_NE(card.find(">0,0000</td>"), std::string::npos);
  EXPECT_NE(card.find("Saldo (Valor):&nbsp;</td><td colspan=\"3\">R$ 0,00</td>"), std::string::npos);
  // Movement 2 has no row in the location table, yet it still gets a card, with the location cell
  // left empty.
  EXPECT_NE(card.find("Localização:&nbsp;</td><td colspan=\"1\" style=\"width:450px;\"></td>"), std::string::npos);
  // The accounted average cost when the average is 0.
  EXPECT_NE(f.e.MontaEstoqueDetalhes("3", "7", 0).find("R$ 6,00"), std::string::npos);
  // A location the movement lacks, an unknown id, hostile ids: no card.
  for (const char* id : {"2", "99", "1 OR 1=1"}) EXPECT_EQ(f.e.MontaEstoqueDetalhes(id, "7", 0), "") << id;
}

TEST(StockCard, ExportsAndErrors) {
  MovementFixture f;
  std::string path = f.e.MontaEstoqueDetalhes("1", "7", 1);
  // An export returns the path of a file under the warehouse's own folder; an error text would
  // fail here before it is opened as a file.
  ASSERT_EQ(path.rfind(f.w.files(), 0), 0u) << path;
  std::string file = testing::read_file(path);
  EXPECT_EQ(file.rfind("<table id=\"tbEmpenho\"", 0), 0u);
  // The file ends in the table's closing tag (8 characters) and one line break (2), hence the last
  // 10.
  EXPECT_EQ(file.substr(file.size() - 10), "</table>\r\n");
  // The literal is split because "d" is a hex digit: written in one piece, the escape would run on
  // as \xE9d and no longer fit a char.
  EXPECT_NE(file.find("M\xE9" "dio"), std::string::npos);  // Windows-1252
  // No card still gives a file, holding just the line break, where the markup form returns an
  // empty string.
  EXPECT_EQ(testing::read_file(f.e.MontaEstoqueDetalhes("99", "", 3)), "\r\n");
  // Breaks the query on purpose. The failure must come back as text with the method's own prefix,
  // not as an exception.
  f.w.exec("DW_LC131", "DROP TABLE CM_DIM_LOCAL_FISICO;");
  EXPECT_EQ(f.e.MontaEstoqueDetalhes("1", "", 0).rfind("Um Erro Ocorreu: Monta Detalhes Estoque - ", 0), 0u);
}

// One asset, stored as the wide row the procedure returns. The write-off date, its reason, the
// tenant and the current value are NULL, to show what the card prints for them. The parameters
// table starts empty; the fixture fills it.
const char* const kAssetTables =
    "CREATE TABLE PP_Dim_Parametros(id_Parametros int, sg_UF char(2));"
    "CREATE TABLE item(cd_Item int, ds_UnidadeGestora text, dt_Aquisicao datetime, nr_Placa text, dt_Baixa datetime,"
    " ds_Situacao text, ds_MotivoBaixa text, ds_NomeLocatario text, ds_Localizacao text, ds_Classificacao text,"
    " DescSituacaoTabela text, ds_Item text, Vl_Aquisicao money, Ds_TpIngresso text, Vl_Atual money,"
    " dt_UltMovto datetime, Nr_NotaFiscal text, Nr_Serie text, Nm_ProcLict text, Numero_Area_Construida text,"
    " nmLogradouro text, numero_imovel text, ds_complemento text, nmbairro text, nmMunicipio text, codigo_cep text);"
    "INSERT INTO item VALUES (5, 'UG', '2014-03-02', 'P1', NULL, 'IMÓVEL', NULL, NULL, 'SEDE', 'TERRENOS', 'ATIVO',"
    " 'TERRENO <b>', 1234.5, 'COMPRA', NULL, '2014-12-31', 'NF1', 'S1', '001/2013', '350',"
    " 'RUA A', '12', 'LOTE 3', 'CENTRO', 'VALE', '29100000');";

// `state` is the value stored under id 1; nullptr leaves the parameters table empty. The row with
// id 0 is a decoy that says 'ES' whatever the case: a card that read it would show the extra row
// for 'MG' too.
struct AssetFixture {
  TestWarehouse w;
  Patrimonio p;
  explicit AssetFixture(const char* state) {
    w.create("DW_LC131", kAssetTables);
    if (state) w.exec("DW_LC131", std::string("INSERT INTO PP_Dim_Parametros VALUES (0, 'ES'), (1, '") + state + "');");
    w.add_procedure("DW_LC131", "up_PP_Item_Patrimonio", "@cd_item",
                    "SELECT * FROM item WHERE cd_Item = @cd_item AND typeof(@cd_item) = 'integer'");
    p.strData = "DW_LC131";
  }
};

// The state decides one row: 'ES' gives 11, the rest 10. The lower-case 'es' counts as another
// state, so the comparison is case-sensitive, and a missing parameter row is no error.
TEST(AssetCard, StateRowAndPairs) {
  struct Case {
    const char* state;
    int rows;
  };
  for (Case c : {Case{"ES", 11}, Case{"es", 10}, Case{"MG", 10}, Case{nullptr, 10}}) {
    AssetFixture f(c.state);
    std::string card = f.p.MontaPatrimonioItens(5, 0);
    ASSERT_EQ(card.rfind("<table id=\"tbEmpenho\"", 0), 0u) << card;
    EXPECT_EQ(count(card, "<tr><td></td>"), c.rows) << (c.state ? c.state : "none");
    // Two captions a row, except for one row that has a single caption: 11 rows give 21, 10 rows
    // give 19.
    EXPECT_EQ(count(card, ":&nbsp;</td>"), c.rows * 2 - 1);
    EXPECT_EQ(f.p.strSQL, "exec up_PP_Item_Patrimonio @cd_item = ?");
    EXPECT_NE(card.find("<th colspan=\"12\" align=\"center\""), std::string::npos);
    EXPECT_NE(card.find("<td align=\"right\">Data Aquisição:&nbsp;</td><td colspan=\"3\">02/03/2014</td>"),
              std::string::npos);
    // A NULL date prints as a dash, a NULL amount as R$ 0,00 and a NULL text as an empty cell; the
    // checks below cover the other two.
    EXPECT_NE(card.find("Data da Baixa:&nbsp;</td><td colspan=\"3\"> - </td>"), std::string::npos);
    EXPECT_NE(card.find("Valor Atualizado:&nbsp;</td><td colspan=\"3\">R$ 0,00</td>"), std::string::npos);
    EXPECT_NE(card.find("Valor de Ingresso:&nbsp;</td><td colspan=\"3\">R$ 1.234,50</td>"), std::string::npos);
    EXPECT_NE(card.find("TERRENO &lt;b&gt;"), std::string::npos);
    EXPECT_NE(card.find("Motivo da Baixa:&nbsp;</td><td colspan=\"3\"></td>"), std::string::npos);
    EXPECT_EQ(card.substr(card.size() - 13), "</tr></table>");
  }
}

// Each case edits the one asset and compares the whole address cell. A number or complement of '0'
// is left out like an empty one, while the comma after the street stays. A postal code of plain
// digits gets a hyphen before its last three, without a leading zero; one already punctuated is
// kept as typed, and '0' prints nothing. With no pieces at all the cell is empty.
TEST(AssetCard, AddressPieces) {
  struct Case {
    const char* set;  // SQL assignments
    const char* address;
  };
  for (Case c : {Case{"", "RUA A , 12 - LOTE 3 CENTRO VALE 29100-000"},
                 Case{"numero_imovel = '0', ds_complemento = '0'", "RUA A , CENTRO VALE 29100-000"},
                 Case{"codigo_cep = '01310100'", "RUA A , 12 - LOTE 3 CENTRO VALE 1310-100"},
                 Case{"codigo_cep = '29.100-000'", "RUA A , 12 - LOTE 3 CENTRO VALE 29.100-000"},
                 Case{"codigo_cep = '0', nmMunicipio = ''", "RUA A , 12 - LOTE 3 CENTRO "},
                 Case{"nmLogradouro = NULL, numero_imovel = NULL, ds_complemento = '', nmbairro = NULL,"
                      " nmMunicipio = NULL, codigo_cep = NULL",
                      ""}}) {
    AssetFixture f("ES");
    // The first case has no assignments, and an UPDATE with an empty SET would be a syntax error.
    if (*c.set) f.w.exec("DW_LC131", std::string("UPDATE item SET ") + c.set + ";");
    std::string card = f.p.MontaPatrimonioItens(5, 0);
    // The pattern runs from the caption to the closing tag, so a stray space or an extra piece in
    // the address fails it.
    EXPECT_NE(card.find(std::string("Endereço do bem imóvel:&nbsp;</td><td colspan=\"3\">") + c.address + "</td>"),
              std::string::npos)
        << c.set << "\n" << card;
  }
}

// Asset 6 does not exist: empty markup, and an export of just a line break.
TEST(AssetCard, EmptyExportAndErrors) {
  AssetFixture f("ES");
  EXPECT_EQ(f.p.MontaPatrimonioItens(6, 0), "");
  EXPECT_EQ(testing::read_file(f.p.MontaPatrimonioItens(6, 2)), "\r\n");
  std::string file = testing::read_file(f.p.MontaPatrimonioItens(5, 2));
  EXPECT_EQ(file.substr(file.size() - 10), "</table>\r\n");
  // A missing parameters table is an error, unlike the empty one in the state test, which still
  // gives a card.
  f.w.exec("DW_LC131", "DROP TABLE PP_Dim_Parametros;");
  EXPECT_EQ(f.p.MontaPatrimonioItens(5, 0).rfind("Um Erro Ocorreu: Patrimonio Itens - ", 0), 0u);
}


// Vehicle 1 has no make and no purchase date. Its expenses are generated: entry n falls n days
// after 1 January 2020 and has type 1 + n % 4, so n = 1 is 2 January with type 2 and n = 45 is 15
// February. That makes 12 entries of type 2 and 11 of each other type, the base of the row counts
// expected below.
const char* const kFleetTables =
    "CREATE TABLE veiculo(id_Veiculo int, ds_TipoVeiculo text, nr_Placa text, ds_Localizacao text, ds_Marca text,"
    " ds_Modelo text, nr_Renavam text, nr_Chassi text, dt_AnoModelo int, nr_Passageiros int, ds_Material text,"
    " ds_UnidadeMedida text, dt_Aquisicao datetime, ds_EstadoConservacao text, vl_Atual money,"
    " nr_MarcadorAtual int, nm_Fornecedor text, ds_CorPredominante text, dt_AnoFabricacao int);"
    "INSERT INTO veiculo VALUES (1, 'CARRO', 'PAT-1', 'GARAGEM', NULL, 'SEDÃ', 'R1', 'C1', 2010, 5, 'GASOLINA',"
    " 'KM', NULL, 'BOM', 1234.5, 100, 'LOJA', 'PRATA', 2009);"
    "CREATE TABLE AF_Fato_DespesasFrota(id_veiculo int, dt_Evento datetime, ds_Evento text, qt_Lancamento float,"
    " vl_Lancamento money, tp_Despesa int);"
    "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 45)"
    " INSERT INTO AF_Fato_DespesasFrota SELECT 1, date('2020-01-01', '+' || n || ' days'), 'GASTO ' || n, 3, 10,"
    " 1 + n % 4 FROM s;";

// The setting that shows the expense box lives in a second database, MASTER_DW, apart from the
// vehicle's data. It is spliced in as SQL so that a case can store NULL or a text in the int
// column.
struct FleetFixture {
  TestWarehouse w;
  Frotas fr;
  // `parameter`: the catalogue's value as SQL ("1", "NULL", "'abc'"), nullptr for no row.
  explicit FleetFixture(const char* parameter) {
    w.create("DW_LC131", kFleetTables);
    // As with the asset, the row comes back only for an id bound as an integer.
    w.add_procedure("DW_LC131", "up_AF_Item_FROTAS", "@id_veiculo",
                    "SELECT * FROM veiculo WHERE id_Veiculo = @id_veiculo AND typeof(@id_veiculo) = 'integer'");
    w.create("MASTER_DW", "CREATE TABLE PARAMETRIZACOES_PORTAL(I_FROTA_EXIBIR_DESPESAS int);");
    if (parameter) w.exec("MASTER_DW", std::string("INSERT INTO PARAMETRIZACOES_PORTAL VALUES (") + parameter + ");");
    fr.strData = "DW_LC131";
  }
};

// Exactly 1 turns the box on; 0, 2, NULL and a missing row leave the card alone.
TEST(VehicleCard, CardAndExpenseBox) {
  struct Case {
    const char* parameter;
    bool box;
  };
  for (Case c : {Case{"1", true}, Case{"0", false}, Case{"2", false}, Case{nullptr, false}, Case{"NULL", false}}) {
    FleetFixture f(c.parameter);
    db::TraceScope trace;
    std::string page = f.fr.MontaFrotasItens(1, 0);
    const char* name = c.parameter ? c.parameter : "no row";
    ASSERT_EQ(page.rfind("<table id=\"tbEmpenho\"", 0), 0u) << name << page;
    EXPECT_EQ(f.fr.strSQL, "exec up_AF_Item_FROTAS @id_veiculo = ?");
    EXPECT_EQ(page.find("tbHistoricoMov") != std::string::npos, c.box) << name;
    // The box stops at 30 of the 45 entries.
    EXPECT_EQ(count(page, "<tr class=\"histMovi\">"), c.box ? 30 : 0);
    // The expense table is read only to draw the box.
    int reads = 0;
    // Adds 1 for a statement that names the expense table, through the comparison's bool.
    for (const auto& t : trace.entries()) reads += t.sql.find("AF_Fato_DespesasFrota") != std::string::npos;
    EXPECT_EQ(reads, c.box ? 1 : 0) << name;
    EXPECT_NE(page.find("<td align=\"right\">Marca:&nbsp;</td><td colspan=\"3\"></td>"), std::string::npos);
    EXPECT_NE(page.find("Valor Atual:&nbsp;</td><td colspan=\"3\">R$ 1.234,50</td>"), std::string::npos);
    EXPECT_NE(page.find("Data de Aquisição:&nbsp;</td><td colspan=\"3\"> - </td>"), std::string::npos);
    // Cuts the page after the first closing table tag (8 characters), so that rows of the box are
    // not counted with the card's 9.
    EXPECT_EQ(count(page.substr(0, page.find("</table>") + 8), "<tr><td></td>"), 9);
    if (c.box) {
      // Newest first: 45 days after 1 January down to the 16th.
      EXPECT_LT(page.find(">15/02/2020<"), page.find(">14/02/2020<"));
      // The 30 newest are n = 45 down to n = 16, and n = 16 is 17 January; n = 15, the 16th, is
      // the first one left out.
      EXPECT_NE(page.find(">17/01/2020<"), std::string::npos);
      EXPECT_EQ(page.find(">16/01/2020<"), std::string::npos);
      EXPECT_NE(page.find("<td style=\"white-space: nowrap;\" align=\"right\">3</td>"
                          "<td style=\"white-space: nowrap;\" align=\"center\">R$ 10,00</td>"),
                std::string::npos);
      EXPECT_NE(page.find("onClick=\"retornaFiltroDespesas()\""), std::string::npos);
      EXPECT_EQ(page.substr(page.size() - 26), "</table></td></tr></table>");
    }
  }
  // No expenses: the card alone; no vehicle: the box alone; a parameter that
  // is no number: the error.
  FleetFixture f("1");
  // Moves the entries of 2 to 9 January, eight of them, to vehicle 2, which has expenses but no
  // vehicle row. The steps below depend on this order: the box alone needs these entries, and the
  // delete then empties both vehicles' lists.
  f.w.exec("DW_LC131", "UPDATE AF_Fato_DespesasFrota SET id_veiculo = 2 WHERE dt_Evento < '2020-01-10';");
  EXPECT_EQ(f.fr.MontaFrotasItens(2, 0).rfind("<table id=\"tbHistoricoMov\"", 0), 0u);
  f.w.exec("DW_LC131", "DELETE FROM AF_Fato_DespesasFrota;");
  EXPECT_EQ(f.fr.MontaFrotasItens(1, 0).find("tbHistoricoMov"), std::string::npos);
  EXPECT_EQ(f.fr.MontaFrotasItens(2, 0), "");
  EXPECT_EQ(testing::read_file(f.fr.MontaFrotasItens(2, 1)), "\r\n");
  // SQLite keeps 'abc' as text in an int column, so the value reaches the code and fails there as
  // a type mismatch, number 13.
  FleetFixture bad("'abc'");
  EXPECT_EQ(bad.fr.MontaFrotasItens(1, 0).rfind("Um Erro Ocorreu: Frotas Itens - 13 - ", 0), 0u);
}

// Card and box go into one file, with a single line break at its end.
TEST(VehicleCard, ExportHoldsCardAndBox) {
  FleetFixture f("1");
  std::string file = testing::read_file(f.fr.MontaFrotasItens(1, 2));
  EXPECT_EQ(file.rfind("<table id=\"tbEmpenho\"", 0), 0u);
  EXPECT_NE(file.find("tbHistoricoMov"), std::string::npos);
  EXPECT_EQ(file.substr(file.size() - 10), "</table>\r\n");
}

// Vehicle 1: 45 entries, one a day from 2 January 2020, types 2, 3, 4, 1 in
// turn; plus hostile descriptions on vehicle 3.
TEST(VehicleExpenses, SelectionsAsJson) {
  FleetFixture f("1");
  // Vehicle 3 has a description with control characters, quotes and a backslash, a NULL in each
  // printed column but the date, and entries just outside March: 29 February, and 10:00 on the
  // 31st.
  f.w.exec("DW_LC131",
           "INSERT INTO AF_Fato_DespesasFrota VALUES (3, '2020-03-01', 'a' || char(13) || char(10) || 'b' || char(9)"
           " || 'c' || char(10) || 'd \"q\" \\ e', NULL, NULL, 1), (3, '2020-03-31', NULL, 1.5, 2, 1),"
           " (3, '2020-03-31 10:00:00', 'late', 1, 1, 1), (3, '2020-02-29', 'before', 1, 1, 1);");
  struct Case {
    int32_t vehicle;
    // The most entries to return; 0 means the default of 30.
    int16_t n;
    // The period counts only if both ends are given.
    const char *from, *to;
    // The first three carry expense type numbers to select, 0 for none; `all` set to 1 selects
    // types 1 to 3. An `order` of 0 puts the oldest first, 1 the newest.
    int16_t fuel, other, tax, all, order;
    int rows;
    const char* first;  // the first entry's date
  };
  // The counts follow from the generated entries. Types 1 to 3 are 11 + 12 + 11 = 34; types 1 and
  // 3 are 22, starting with n = 2 on 3 January. The limit of 500 lets the full count show where 30
  // would hide it.
  const std::vector<Case> cases = {
      {1, 0, "", "", 0, 0, 0, 0, 0, 30, "02/01/2020"},
      {1, 0, "", "", 0, 0, 0, 0, 1, 30, "15/02/2020"},
      {1, 0, "", "", 0, 0, 0, 1, 0, 30, "02/01/2020"},         // types 1, 2, 3: the type 4 entries drop
      {1, 500, "", "", 0, 0, 0, 1, 0, 34, "02/01/2020"},
      {1, 500, "", "", 0, 0, 0, 0, 0, 45, "02/01/2020"},       // no type condition
      {1, 500, "", "", 1, 3, 0, 0, 0, 22, "03/01/2020"},       // fuel and other maintenance
      {1, 0, "05/01/2020", "", 0, 0, 0, 0, 0, 30, "02/01/2020"},  // one end only: no period
      {1, 0, "05/01/2020", "07012020", 0, 0, 0, 0, 0, 3, "05/01/2020"},
      {3, 0, "01/03/2020", "31/03/2020", 0, 0, 0, 0, 1, 2, "31/03/2020"},  // midnight ends; 10:00 falls out
      {9, 0, "", "", 0, 0, 0, 0, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    // A new trace for each case, so that its last entry belongs to this call.
    db::TraceScope trace;
    std::string json = f.fr.GridDespesas(c.vehicle, c.n, c.from, c.to, c.fuel, c.other, c.tax, c.all, c.order);
    nlohmann::json doc = nlohmann::json::parse(json);
    // Fatal, because the check below indexes the first entry.
    ASSERT_EQ(doc["Dados"].size(), static_cast<size_t>(c.rows)) << json.substr(0, 300);
    if (c.first) {
      EXPECT_EQ(doc["Dados"][0]["dtEvento"], c.first) << json.substr(0, 200);
    }
    // The dates of the period must be bound, not written into the SQL text; the limit and the
    // vehicle are the first two parameters.
    EXPECT_EQ(f.fr.strSQL.find("2020"), std::string::npos);
    const auto& params = trace.entries().back().params;
    EXPECT_EQ(to_int32(params[0]), c.n ? c.n : 30);
    EXPECT_EQ(to_int32(params[1]), c.vehicle);
  }
  EXPECT_EQ(f.fr.GridDespesas(9, 0, "", "", 0, 0, 0, 0, 0), "{ \"Dados\" : [] }");
  // With a limit of 1 and the oldest first, vehicle 3 gives its 29 February entry. The text is
  // compared whole, which pins the key order, the spacing and the empty total.
  std::string json = f.fr.GridDespesas(3, 1, "", "", 0, 0, 0, 0, 0);
  EXPECT_EQ(json, "{ \"Dados\" : [{ \"dsEvento\": \"before\",\"qtLancamento\": \"1\",\"vlLancamento\": \"R$ 1,00\","
                  "\"dtEvento\": \"29/02/2020\",\"vlTotalDespesa\": \"\"}] }");
  json = f.fr.GridDespesas(3, 2, "", "", 0, 0, 0, 0, 0);
  nlohmann::json doc = nlohmann::json::parse(json);
  // The CR LF pair and the tab are gone, so a, b and c run together, while the lone line feed
  // survives. It has to be escaped in the JSON, since the parser rejects a raw control character
  // inside a string.
  EXPECT_EQ(doc["Dados"][1]["dsEvento"], "abc\nd \"q\" \\ e");
  // A NULL quantity becomes an empty text, but a NULL amount becomes R$ 0,00.
  EXPECT_EQ(doc["Dados"][1]["qtLancamento"], "");
  EXPECT_EQ(doc["Dados"][1]["vlLancamento"], "R$ 0,00");
  // One bad input at a time: a negative limit with good dates, then two unreadable starts. The end
  // date is always given, because a start on its own would be ignored and never read.
  for (auto args : {std::make_pair(int16_t{-1}, "01/01/2020"), std::make_pair(int16_t{0}, "32/01/2020"),
                    std::make_pair(int16_t{0}, "abc")}) {
    EXPECT_EQ(f.fr.GridDespesas(1, args.first, args.second, "31/12/2020", 0, 0, 0, 0, 0)
                  .rfind("Um Erro Ocorreu: Frotas Itens - ", 0),
              0u)
        << args.second;
  }
}

// The period ends a visitor types: DD/MM/YYYY or DDMMYYYY of a day a Date
// holds, else error 13 (a year below 100 once raised the Date's overflow).
TEST(VehicleExpenses, PeriodEndsReadOrAreTypeMismatches) {
  // Year 0 can mark the failing cases because no readable day has it. The accepted years run from
  // 100 to 9999; the refused texts cover days missing from the calendar, a single-digit day, seven
  // digits, other separators and a trailing space.
  const struct {
    const char* text;
    int year, month, day;  // 0: error 13
  } cases[] = {
      {"05/01/2020", 2020, 1, 5}, {"07012020", 2020, 1, 7},   {"29/02/2020", 2020, 2, 29},
      {"01/01/0100", 100, 1, 1},  {"31/12/9999", 9999, 12, 31}, {"29/02/2021", 0, 0, 0},
      {"31/04/2020", 0, 0, 0},    {"01/01/0099", 0, 0, 0},   {"01010000", 0, 0, 0},
      {"00/01/2020", 0, 0, 0},    {"1/01/2020", 0, 0, 0},    {"0501202", 0, 0, 0},
      {"", 0, 0, 0},              {"05-01-2020", 0, 0, 0},   {"05/01/2020 ", 0, 0, 0},
  };
  for (const auto& c : cases) {
    if (c.year == 0) {
      try {
        expense_day(c.text);
        // Reached only if the text was read without an error, which is itself the failure.
        ADD_FAILURE() << c.text << " read";
      } catch (const Error& e) {
        EXPECT_EQ(e.number(), kErrTypeMismatch) << c.text;
      }
      continue;
    }
    // Compares the serial numbers, so a stray time of day would fail as well as a wrong day.
    EXPECT_EQ(expense_day(c.text).serial, Date::from_parts(c.year, c.month, c.day).serial) << c.text;
  }
}

// A warehouse without the lists' and cards' procedures: each call's own
// error text, the connection closed.
TEST(LogisticsErrors, MissingProcedures) {
  // Both parameter tables exist, though empty, so reading a setting does not fail for want of its
  // table.
  TestWarehouse w;
  w.create("DW_LC131", "CREATE TABLE PP_Dim_Parametros(id_Parametros int, sg_UF char(2));");
  w.create("MASTER_DW", "CREATE TABLE PARAMETRIZACOES_PORTAL(I_FROTA_EXIBIR_DESPESAS int);");
  Patrimonio p;
  p.strData = "DW_LC131";
  Frotas fr;
  fr.strData = "DW_LC131";
  EXPECT_EQ(p.MontaPatrimonio("", "", "", "", "", "", "", "", 1, 0, 0, "", "").rfind("Um Erro Ocorreu: Patrimonio - ", 0), 0u);
  EXPECT_EQ(p.MontaPatrimonioItens(1, 0).rfind("Um Erro Ocorreu: Patrimonio Itens - ", 0), 0u);
  EXPECT_EQ(fr.MontaFrotas("", "", "", "", "", "", "", "", "", 1, 0, 0).rfind("Um Erro Ocorreu: Frotas - ", 0), 0u);
  EXPECT_EQ(fr.MontaFrotasItens(1, 0).rfind("Um Erro Ocorreu: Frotas Itens - ", 0), 0u);
  // This call shares its prefix with the vehicle card, so the text alone does not tell which of
  // the two failed.
  EXPECT_EQ(fr.GridDespesas(1, 0, "", "", 0, 0, 0, 0, 0).rfind("Um Erro Ocorreu: Frotas Itens - ", 0), 0u);
  // Checked after the failing calls: the error path has to release the connection just as a normal
  // return does.
  EXPECT_FALSE(p.conexao().connBanco);
  EXPECT_FALSE(fr.conexao2().connBanco);
}

}  // namespace
}  // namespace lumetra
