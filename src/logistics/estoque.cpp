// The stock balances and movements on the logistics list frame, the pending-
// requisition flag, the federation-unit look-up, and the registration of
// Lumetra.Estoque. The statements are plain queries: every value the visitor
// gives is bound to a "?" marker, a LIKE pattern is made here and bound whole.
#include "logistics/estoque.h"

#include <memory>
#include <vector>

#include "core/aplicacao_xml.h"
#include "core/encoders.h"
#include "core/error_text.h"
#include "core/mod_basico.h"
#include "logistics/card_layout.h"
#include "logistics/logistics_list.h"
#include "platform/hosting/bind.h"
#include "platform/variant/text_functions.h"
#include "services/query_runner.h"

namespace lumetra {

namespace {

// The ten headings stand in the order in which the cells callback of MontaEstoque adds its cells:
// material, unit, then four pairs of quantity and value. A column added or moved here has to
// change there too.
const LogisticsList kStock{
    "Tela_EstoqueFiltro",
    "Tela_EstoqueItens",
    true,
    true,
    true,
    {"Material||center", "UM||center", "Saldo ant. (Qtd)||center", "Saldo ant. (Vlr)||center",
     "Entrada (Qtd)||center", "Entrada (Vlr)||center", "Saídas (Qtd)||center", "Saídas (Vlr)||center",
     "Saldo Atual (Qtd)||center", "Saldo Atual (Vlr)||center"}};

// Eight headings for the eight cells that MontaEstoqueItens adds per row, in the same order.
const LogisticsList kMovements{"Tela_EstoqueItens",
                               "Tela_EstoqueDetalhes",
                               false,
                               true,
                               true,
                               {"Data||center", "Tipo de Movimento||center", "Almoxarifado||center",
                                "Material||center", "Unidade||center", "Quantidade||center",
                                "Valor Unitário||center", "Valor Total||center"}};

// The operation names by code; codes without one show nothing.
const char* const kOperationNames[] = {"Implantação de Saldo",
                                       "Requisição",
                                       "Aplicação Imediata",
                                       "Devolução de Requisição",
                                       "Devolução de Nota Fiscal",
                                       "Transferência de Almoxarifado - Saída",
                                       "Transferência de Almoxarifado - Entrada",
                                       "Nota Fiscal de Compra",
                                       "Acerto de Inventário - Entrada",
                                       "Acerto de Inventário - Saída",
                                       "Nota Fiscal de Doação",
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       "Solicitação de Transferência de Almoxarifado",
                                       "Baixa de Inservível"};

// "" or "0" give the month `fallback`.
std::string month_or(const std::string& m, const char* fallback) { return m.empty() || m == "0" ? fallback : m; }

// The first day of month `m` of year `y` (months past 12 run into the next year).
Date first_day(int32_t y, int32_t m) {
  // Counts the month from 0 and carries whole years out of it. C++ division rounds towards zero,
  // so a negative k is shifted by 11 first to round down. Year 2024 with month 13 gives k = 12,
  // one year carried and January 2025; month 0 gives k = -1, a carry of -1 and December 2023.
  int32_t k = m - 1;
  y += k >= 0 ? k / 12 : (k - 11) / 12;
  // Takes out the same number of years that was just added to y, leaving k in 0 to 11. It has to
  // follow the change of y, which still needs the unreduced k.
  k -= (k >= 0 ? k / 12 : (k - 11) / 12) * 12;
  return Date::from_parts(y, k + 1, 1);
}

// Matches the text anywhere in the column. MontaEstoque leaves the whole condition out for an
// empty text instead of binding "%%", which would drop rows whose column is null.
std::string like_pattern(const std::string& s) { return "%" + s + "%"; }

// The stock statement: balances per material of the movements that pass the
// filters, the opening balance from the material's previous movement in its
// largest warehouse, else the stored opening balance of the year.
std::string stock_statement(bool unit, bool warehouse, bool material, bool operation, bool classification) {
  // Innermost level: one row per material with its sums for the period. The markers are
  // positional: first the key of the stored opening balance, then the two dates, then the filters
  // in the order of the ifs below. The "largest" warehouse is the highest warehouse code among the
  // material's movements, not the one with the most stock. The stored balance comes through a LEFT
  // JOIN, so a material without one stays in the list with a null opening.
  std::string inner =
      "SELECT MOVIMENTO.cd_Material, MAX(PRODUTO.da_Material) AS da_Material, "
      "MAX(UNIDADEMEDIDA.ds_UnidadeMedida) AS ds_UnidadeMedida, MAX(PRODUTO.cd_UnidadeMedida) AS cd_UnidadeMedida, "
      "MAX(MOVIMENTO.cd_Almoxarifado) AS cd_AlmoxarifadoMaior, MIN(MOVIMENTO.dt_Movimento) AS dt_Primeiro, "
      "MAX(CMR00002.Quantidade_Anterior) AS Quantidade_Carga, MAX(CMR00002.Valor_Anterior) AS Valor_Carga, "
      "SUM(MOVIMENTO.qt_deEntrada) AS Quantidade_Entrada, "
      "SUM(MOVIMENTO.qt_deEntrada * MOVIMENTO.vl_CustoItem) AS Valor_Entrada, "
      "SUM(MOVIMENTO.qt_deFornecida) AS Quantidade_Fornecida, "
      "SUM(MOVIMENTO.qt_deFornecida * MOVIMENTO.vl_CustoItem) AS Valor_Fornecido, "
      "SUM(MOVIMENTO.qt_deSaida) AS Quantidade_Saida, "
      "SUM(MOVIMENTO.qt_deSaida * CASE WHEN MOVIMENTO.cd_Operacao IN (2, 4, 15) THEN MOVIMENTO.vl_CustoItem "
      "ELSE MOVIMENTO.vl_CustoMedio END) AS Valor_Saida "
      "FROM CM_DIM_MOVIMENTO MOVIMENTO "
      "INNER JOIN CM_DIM_PRODUTO PRODUTO ON PRODUTO.cd_Material = MOVIMENTO.cd_Material "
      "INNER JOIN CM_DIM_ALMOXARIFADO ALMOXARIFADO ON ALMOXARIFADO.cd_Almoxarifado = MOVIMENTO.cd_Almoxarifado "
      "LEFT JOIN CM_DIM_UNIDADEMEDIDA UNIDADEMEDIDA ON UNIDADEMEDIDA.cd_UnidadeMedida = PRODUTO.cd_UnidadeMedida "
      "LEFT JOIN CM_DIM_CLASSIFICACAO CLASSIFICACAO ON CLASSIFICACAO.cd_ClasseReduzido = PRODUTO.cd_ClasseReduzido "
      "LEFT JOIN CM_DIM_CMR00002 CMR00002 ON CMR00002.cd_Material = MOVIMENTO.cd_Material "
      "AND CMR00002.cd_Almoxarifado = MOVIMENTO.cd_Almoxarifado AND CMR00002.MesAnoMovimento = ? "
      "WHERE MOVIMENTO.dt_Movimento BETWEEN ? AND ?";
  // These conditions have to keep the order in which MontaEstoque adds its values. A swap here
  // alone would bind, say, a material pattern to the warehouse marker.
  if (unit) inner += " AND ALMOXARIFADO.cd_UnidadeGestora = ?";
  if (warehouse) inner += " AND ALMOXARIFADO.cd_Almoxarifado = ?";
  if (material) inner += " AND PRODUTO.da_Material LIKE ?";
  if (operation) inner += " AND MOVIMENTO.cd_Operacao = ?";
  // The classification is joined with a LEFT JOIN, but this condition also drops materials that
  // have none, since a null does not match LIKE.
  if (classification) inner += " AND CLASSIFICACAO.ds_Classificacao LIKE ?";
  // The movement's month must also lie in the range held by the two flg_ columns. They carry no
  // table alias, so their names have to stay unique among the joined tables. The text must come
  // after the optional filters, because GROUP BY ends the WHERE clause.
  inner += " AND MONTH(MOVIMENTO.dt_Movimento) >= flg_MesInicioCarga AND MONTH(MOVIMENTO.dt_Movimento) <= "
           "flg_MesFimCarga GROUP BY MOVIMENTO.cd_Material";
  // Second level: finds the last movement before the material's first one in the period. On equal
  // dates the higher id_movimento wins. The search looks at material, warehouse and date alone, so
  // the visitor's operation filter does not narrow it. Without an earlier movement id_Anterior is
  // null.
  const std::string previous =
      "SELECT GRUPO.*, (SELECT TOP 1 ANTERIOR.id_movimento FROM CM_DIM_MOVIMENTO ANTERIOR "
      "WHERE ANTERIOR.cd_Material = GRUPO.cd_Material AND ANTERIOR.cd_Almoxarifado = GRUPO.cd_AlmoxarifadoMaior "
      "AND ANTERIOR.dt_Movimento < GRUPO.dt_Primeiro ORDER BY ANTERIOR.dt_Movimento DESC, ANTERIOR.id_movimento DESC) "
      "AS id_Anterior FROM (" + inner + ") GRUPO";
  // Third level: turns id_Anterior into the opening balance. With a previous movement, the
  // quantity is the balance that movement left and the value is its average cost times that
  // balance, so 10 left at 2.50 opens with 25.00. With a null id_Anterior the stored figures from
  // the innermost level are taken.
  const std::string opening =
      "SELECT A.cd_Material, A.da_Material, A.ds_UnidadeMedida, A.cd_UnidadeMedida, "
      "CASE WHEN A.id_Anterior IS NULL THEN A.Quantidade_Carga ELSE (SELECT P.sld_Quantidade FROM CM_DIM_MOVIMENTO P "
      "WHERE P.id_movimento = A.id_Anterior) END AS Quantidade_Anterior, "
      "CASE WHEN A.id_Anterior IS NULL THEN A.Valor_Carga ELSE (SELECT P.vl_CustoMedio * P.sld_Quantidade "
      "FROM CM_DIM_MOVIMENTO P WHERE P.id_movimento = A.id_Anterior) END AS Valor_Anterior, "
      "A.Quantidade_Fornecida, A.Valor_Fornecido, A.Quantidade_Entrada, A.Valor_Entrada, A.Quantidade_Saida, "
      "A.Valor_Saida FROM (" + previous + ") A";
  // Closing is opening plus entries minus issues: 10 + 5 - 3 gives 12. A null in one of the three
  // makes the closing null as well, which the row code has to expect. The sort stands at the
  // outermost level because SQL Server refuses ORDER BY in a derived table without TOP.
  return "SELECT S.*, S.Quantidade_Anterior + S.Quantidade_Entrada - S.Quantidade_Saida AS Quantidade_Atual, "
         "S.Valor_Anterior + S.Valor_Entrada - S.Valor_Saida AS Valor_Atual FROM (" + opening +
         ") S ORDER BY S.da_Material";
}

// Whether a comparison holds, a Null operand counting as not met.
bool below_zero(const Variant& v) { return !v.is_null() && to_double(v) < 0; }
// Zero does not count as above: a material with nothing supplied keeps its closing figure in
// MontaEstoque.
bool above_zero(const Variant& v) { return !v.is_null() && to_double(v) > 0; }

// Null in gives Null out, as in the SQL arithmetic, so an unknown figure is not shown as if it
// were zero.
Variant difference(const Variant& a, const Variant& b) {
  if (a.is_null() || b.is_null()) return Variant::null();
  return Variant(to_double(a) - to_double(b));
}

// The movement rows of one material. "{operacao}" is a placeholder that MontaEstoqueItens replaces
// before the statement runs; the four markers are material, first month, last month and year. The
// location join can split a movement into several rows, and quantidade falls back to the
// movement's own figure when there is no location. For issues a zero average cost gives way to the
// booked cost, then the item cost. Codes 1, 2, 5, 6 and 9 turn an issue's total negative: 4 pieces
// at 2.50 under code 2 give -10.00.
const char* const kMovementStatement =
    "SELECT DISTINCT MOVIMENTOLOCALFISICO.cd_LocalFisicoReduzido, MOVIMENTO.id_movimento, MOVIMENTO.dt_Movimento, "
    "{operacao} AS ds_TipoOperacao, MOVIMENTO.cd_Almoxarifado, ALMOXARIFADO.ds_Almoxarifado, MOVIMENTO.cd_Material, "
    "PRODUTO.da_Material, PRODUTO.cd_UnidadeMedida, UNIDADEMEDIDA.ds_UnidadeMedida, "
    "MOVIMENTO.sld_Valor AS saldo_atual_vl, MOVIMENTOLOCALFISICO.sld_Quantidade AS saldo_atual_qt, "
    "MOVIMENTO.vl_CustoMedio, ALMOXARIFADO.cd_UnidadeGestora, UNIDADE_GESTORA.ds_unidadeGestora, "
    "LOCAL_FISICO.ds_LocalFisico AS LOCALIZACAO, PRODUTO.cd_ClasseReduzido, CLASSIFICACAO.ds_Classificacao, "
    "MOVIMENTO.qt_deEntrada, "
    "CASE WHEN MOVIMENTO.qt_deEntrada > 0 THEN CASE WHEN MOVIMENTOLOCALFISICO.cd_LocalFisicoReduzido IS NULL "
    "THEN MOVIMENTO.qt_deEntrada ELSE MOVIMENTOLOCALFISICO.qt_deEntrada END "
    "WHEN MOVIMENTO.qt_deSaida > 0 THEN CASE WHEN MOVIMENTOLOCALFISICO.cd_LocalFisicoReduzido IS NULL "
    "THEN MOVIMENTO.qt_deSaida ELSE MOVIMENTOLOCALFISICO.qt_desaida END END AS quantidade, "
    "CASE WHEN MOVIMENTO.qt_deEntrada > 0 THEN MOVIMENTO.vl_CustoItem WHEN MOVIMENTO.qt_deSaida > 0 THEN "
    "CASE WHEN MOVIMENTO.vl_CustoMedio <> 0 THEN MOVIMENTO.vl_CustoMedio "
    "WHEN MOVIMENTO.vl_CustoMedioContabilizado <> 0 THEN MOVIMENTO.vl_CustoMedioContabilizado "
    "ELSE MOVIMENTO.vl_CustoItem END END AS valor, "
    "CASE WHEN MOVIMENTOLOCALFISICO.qt_deEntrada > 0 THEN MOVIMENTOLOCALFISICO.qt_deEntrada * MOVIMENTO.vl_CustoItem "
    "WHEN MOVIMENTOLOCALFISICO.qt_desaida > 0 THEN MOVIMENTOLOCALFISICO.qt_desaida * "
    "CASE WHEN MOVIMENTO.vl_CustoMedio <> 0 THEN MOVIMENTO.vl_CustoMedio "
    "WHEN MOVIMENTO.vl_CustoMedioContabilizado <> 0 THEN MOVIMENTO.vl_CustoMedioContabilizado "
    "ELSE MOVIMENTO.vl_CustoItem END * CASE WHEN MOVIMENTO.cd_Operacao IN (1, 2, 5, 6, 9) THEN -1 ELSE 1 END "
    "END AS valor_total "
    "FROM CM_DIM_MOVIMENTO MOVIMENTO "
    "LEFT JOIN CM_DIM_MOVIMENTOLOCALFISICO MOVIMENTOLOCALFISICO "
    "ON MOVIMENTOLOCALFISICO.nr_Lancamento = MOVIMENTO.nr_Lancamento "
    "AND MOVIMENTOLOCALFISICO.dt_Movimento = MOVIMENTO.dt_Movimento "
    "AND MOVIMENTOLOCALFISICO.cd_Almoxarifado = MOVIMENTO.cd_Almoxarifado "
    "AND MOVIMENTOLOCALFISICO.cd_Material = MOVIMENTO.cd_Material "
    "INNER JOIN CM_DIM_PRODUTO PRODUTO ON PRODUTO.cd_Material = MOVIMENTO.cd_Material "
    "INNER JOIN CM_DIM_UNIDADEMEDIDA UNIDADEMEDIDA ON UNIDADEMEDIDA.cd_UnidadeMedida = PRODUTO.cd_UnidadeMedida "
    "INNER JOIN CM_DIM_ALMOXARIFADO ALMOXARIFADO ON ALMOXARIFADO.cd_Almoxarifado = MOVIMENTO.cd_Almoxarifado "
    "INNER JOIN CM_DIM_UNIDADE_GESTORA UNIDADE_GESTORA "
    "ON UNIDADE_GESTORA.cd_unidadeGestora = ALMOXARIFADO.cd_UnidadeGestora "
    "INNER JOIN CM_DIM_CLASSIFICACAO CLASSIFICACAO ON CLASSIFICACAO.cd_ClasseReduzido = PRODUTO.cd_ClasseReduzido "
    "LEFT JOIN CM_DIM_NOTAFISCAL NOTAFISCAL ON NOTAFISCAL.cd_Almoxarifado = MOVIMENTO.cd_Almoxarifado "
    "AND NOTAFISCAL.cd_Fornecedor = MOVIMENTO.cd_Fornecedor AND NOTAFISCAL.nr_Nota = MOVIMENTO.Nr_Nota "
    "AND NOTAFISCAL.nr_Serie = MOVIMENTO.nr_Serie "
    "LEFT JOIN CM_DIM_LOCAL_FISICO LOCAL_FISICO ON LOCAL_FISICO.cd_LocalFisicoReduzido = PRODUTO.cd_LocalFisico "
    "WHERE MOVIMENTO.cd_Material = ? AND MONTH(MOVIMENTO.dt_Movimento) BETWEEN ? AND ? "
    "AND YEAR(MOVIMENTO.dt_Movimento) = ?";

// The movement of the card, at the location of the row followed (any of its
// locations when none was).
const char* const kMovementCardStatement =
    "SELECT DISTINCT MOVIMENTO.dt_Movimento, UNIDADE_GESTORA.ds_unidadeGestora, "
    "CASE WHEN MOVIMENTOLOCALFISICO.qt_deEntrada > 0 THEN MOVIMENTOLOCALFISICO.qt_deEntrada "
    "WHEN MOVIMENTOLOCALFISICO.qt_desaida > 0 THEN MOVIMENTOLOCALFISICO.qt_desaida END AS quantidade, "
    "CASE WHEN MOVIMENTO.vl_CustoMedio = 0 THEN MOVIMENTO.vl_CustoMedioContabilizado ELSE MOVIMENTO.vl_CustoMedio "
    "END AS vl_CustoMedio, LOCAL_FISICO.ds_LocalFisico AS LOCALIZACAO, "
    "CASE WHEN MOVIMENTOLOCALFISICO.qt_deEntrada > 0 THEN MOVIMENTOLOCALFISICO.qt_deEntrada * MOVIMENTO.vl_CustoItem "
    "WHEN MOVIMENTOLOCALFISICO.qt_desaida > 0 AND MOVIMENTO.vl_CustoMedio <> 0 "
    "THEN MOVIMENTOLOCALFISICO.qt_desaida * MOVIMENTO.vl_CustoMedio "
    "WHEN MOVIMENTOLOCALFISICO.qt_desaida > 0 AND MOVIMENTO.vl_CustoMedioContabilizado <> 0 "
    "THEN MOVIMENTOLOCALFISICO.qt_desaida * MOVIMENTO.vl_CustoMedioContabilizado END AS valor, "
    "CLASSIFICACAO.ds_Classificacao "
    "FROM CM_DIM_MOVIMENTO MOVIMENTO "
    "LEFT JOIN CM_DIM_MOVIMENTOLOCALFISICO MOVIMENTOLOCALFISICO "
    "ON MOVIMENTOLOCALFISICO.nr_Lancamento = MOVIMENTO.nr_Lancamento "
    "AND MOVIMENTOLOCALFISICO.dt_Movimento = MOVIMENTO.dt_Movimento "
    "AND MOVIMENTOLOCALFISICO.cd_Almoxarifado = MOVIMENTO.cd_Almoxarifado "
    "AND MOVIMENTOLOCALFISICO.cd_Material = MOVIMENTO.cd_Material "
    "INNER JOIN CM_DIM_PRODUTO PRODUTO ON PRODUTO.cd_Material = MOVIMENTO.cd_Material "
    "INNER JOIN CM_DIM_UNIDADEMEDIDA UNIDADEMEDIDA ON UNIDADEMEDIDA.cd_UnidadeMedida = PRODUTO.cd_UnidadeMedida "
    "INNER JOIN CM_DIM_ALMOXARIFADO ALMOXARIFADO ON ALMOXARIFADO.cd_Almoxarifado = MOVIMENTO.cd_Almoxarifado "
    "INNER JOIN CM_DIM_UNIDADE_GESTORA UNIDADE_GESTORA "
    "ON UNIDADE_GESTORA.cd_unidadeGestora = ALMOXARIFADO.cd_UnidadeGestora "
    "INNER JOIN CM_DIM_CLASSIFICACAO CLASSIFICACAO ON CLASSIFICACAO.cd_ClasseReduzido = PRODUTO.cd_ClasseReduzido "
    "LEFT JOIN CM_DIM_LOCAL_FISICO LOCAL_FISICO "
    "ON LOCAL_FISICO.cd_LocalFisicoReduzido = MOVIMENTOLOCALFISICO.cd_LocalFisicoReduzido "
    "WHERE MOVIMENTO.id_movimento = ?";

// The per-row name of an operation.
std::string operation_case() {
  // Builds one WHEN for each named code, so a row with another code gets a null name. The names go
  // into the text as N'...' literals because they are constants of this file; a name with an
  // apostrophe would have to be doubled.
  std::string out = "CASE MOVIMENTO.cd_Operacao";
  // 16 is the length of kOperationNames; a longer or shorter array needs this bound changed here
  // and in fixed_operation.
  for (int code = 0; code < 16; ++code) {
    // Codes 11 to 13 hold nullptr, which must not reach the string concatenation below.
    if (!kOperationNames[code]) continue;
    out += " WHEN " + std::to_string(code) + " THEN N'" + kOperationNames[code] + "'";
  }
  return out + " END";
}

// The code "0" to "10", "14" or "15" whose name every row shows; -1 for none.
int fixed_operation(const std::string& s) {
  // Compares text, not numbers: "5" gives 5, while "05", "12" and the empty text give -1.
  for (int code = 0; code < 16; ++code) {
    if (kOperationNames[code] && s == std::to_string(code)) return code;
  }
  return -1;
}

}  // namespace

// Looks for the parameter inRequisicaoPendente among the general parameters. It opens and closes
// the object's connection and overwrites strSQL, so it must not be called while another query on
// this object is being read.
bool Estoque::RequisicaoPendente() {
  bool result = false;
  try {
    conexao().AbreBanco(strConn, strData);
    strSQL = "select * from CM_DIM_PARAMETROSGERAIS";
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(strSQL, conexao());
    // Positions are looked up once, ahead of the loop, since they are the same for all the rows of
    // one result.
    const size_t key = field_position(*rs, "dsChave");
    const size_t value = field_position(*rs, "dsValor");
    for (; !rs->eof(); rs->MoveNext()) {
      Variant k = rs->field(key);
      // The null test comes before the conversion to text. The first matching key decides, and if
      // there is none the answer stays false.
      if (!k.is_null() && to_text(k) == "inRequisicaoPendente") {
        result = to_bool(rs->field(value));
        break;
      }
    }
  } catch (...) {
    // A failed opening, query or conversion counts as "not pending", so the stock list falls back
    // to the plain closing balance.
    result = false;
  }
  // Stands after the try block so that the connection is closed on success and on failure alike.
  conexao().FechaBanco();
  return result;
}

// Works out the period, the filters and the bound values first, then hands render_logistics_list
// three callbacks: one that runs the statement, one that turns a row into cells and one that gives
// the row's link keys. The callbacks capture local variables by reference, so they must not be
// kept beyond this call.
std::string Estoque::MontaEstoque(S AnoVigencia, S UnidadeGestora, S MesMovimentoInicial, S MesMovimentoFinal,
                                  S Almoxarifado, S Localizacao, S Material, S TipoMovimento, S Classificacao,
                                  int16_t numeroPaginaAtual, int32_t itensPorPagina, int16_t tipoArquivo) {
  (void)Localizacao;  // accepted, not used
  return trapped_page(*this, "Monta Estoque", [&]() -> std::string {
    // Missing months widen the period to the whole year, January to December.
    const std::string inicial = month_or(MesMovimentoInicial, "1");
    const std::string final_ = month_or(MesMovimentoFinal, "12");
    // Read before the list's own query, because RequisicaoPendente closes the shared connection
    // when it ends. Asked from within the cells callback, it would close the connection under the
    // rows being read.
    const bool pending = RequisicaoPendente();
    const int32_t year = to_int32(Variant(AnoVigencia));
    const Date first = first_day(year, to_int32(Variant(inicial)));
    // The day before the first day of the following month, which spares a table of month lengths.
    // For 2024 and final month 2 this is 1 March less one day, 29 February; for month 12 first_day
    // gets 13 and rolls over to 1 January 2025, giving 31 December 2024.
    const Date last{first_day(year, to_int32(Variant(final_)) + 1).serial - 1};

    // The unit code "9999" means no unit filter, the same as an empty one.
    const bool unit = !UnidadeGestora.empty() && UnidadeGestora != "9999";
    // Empty is tested first so that it is not converted to a number. -1 means every operation,
    // while "0" is a real code (Implantação de Saldo) and does filter.
    const bool operation = !TipoMovimento.empty() && to_double(Variant(TipoMovimento)) != -1;
    // The year goes first because the marker for the stored opening balance stands in the join,
    // ahead of the dates in the WHERE clause.
    std::vector<Variant> values{Variant(AnoVigencia), Variant(first), Variant(last)};
    // From here to the classification the tests must agree with the flags passed to
    // stock_statement, in the same order; otherwise the number or the order of values no longer
    // fits the markers.
    if (unit) values.emplace_back(UnidadeGestora);
    if (!Almoxarifado.empty()) values.emplace_back(Almoxarifado);
    if (!Material.empty()) values.emplace_back(like_pattern(Material));
    if (operation) values.emplace_back(TipoMovimento);
    if (!Classificacao.empty()) values.emplace_back(like_pattern(Classificacao));

    auto statement = [&] {
      strSQL = stock_statement(unit, !Almoxarifado.empty(), !Material.empty(), operation, !Classificacao.empty());
      return executeCommandWithIsolationLevelSNAPSHOT(strSQL, conexao(), values);
    };
    // Column positions, filled at the first row and shared by the cells and keys callbacks.
    std::vector<size_t> at;
    auto cells = [&](const db::Recordset& r, std::vector<std::string>& out) {
      // Looks the names up once and keeps their positions for the following rows. The numbers used
      // below are places in this list: 0 to 9 are the displayed columns, 10 and 11 the supplied
      // quantity and value, 12 the material code for the link.
      if (at.empty()) {
        for (const char* f : {"da_Material", "ds_UnidadeMedida", "Quantidade_Anterior", "Valor_Anterior",
                              "Quantidade_Entrada", "Valor_Entrada", "Quantidade_Saida", "Valor_Saida",
                              "Quantidade_Atual", "Valor_Atual", "Quantidade_Fornecida", "Valor_Fornecido",
                              "cd_Material"}) {
          at.push_back(field_position(r, f));
        }
      }
      // Copies, not references, because both may be replaced just below.
      Variant quantity = r.field(at[8]), value = r.field(at[9]);
      const Variant supplied = r.field(at[10]);
      // With pending requisitions in use, a negative closing balance is replaced by supplied minus
      // issued, for quantity and value alike. With opening 2, no entries, 10 issued and 10
      // supplied, the closing -8 becomes 10 - 10 = 0. With 7 supplied it becomes -3, so the result
      // may still be negative. The test looks at the quantity alone, and the value follows it.
      if (pending && below_zero(quantity) && above_zero(supplied)) {
        quantity = difference(supplied, r.field(at[6]));
        value = difference(r.field(at[11]), r.field(at[7]));
      }
      add_cell(out, TrataNuloTraco(r.field(at[0])), "left");
      add_cell(out, TrataNuloTraco(r.field(at[1])), "center");
      // Quantities sit at even places and values at odd ones, in the order of the headings of
      // kStock.
      const Variant figures[] = {r.field(at[2]), r.field(at[3]), r.field(at[4]), r.field(at[5]),
                                 r.field(at[6]), r.field(at[7]), quantity,       value};
      // Steps by two: k is a quantity and k + 1 its value, which need different formats and
      // alignment.
      for (int k = 0; k < 8; k += 2) {
        out.push_back(FormataNumero(figures[k], 4) + "||center");
        out.push_back(FormataMoeda(figures[k + 1], 2) + "||right");
      }
    };
    // Reads a position that the cells callback fills in, so cells has to have run for a row before
    // keys is called. The code leads on to the movements of that material.
    auto keys = [&](const db::Recordset& r) {
      return std::vector<Pair>{{"&cdmaterial=", TrataNulo(r.field(at[12]))}};
    };
    // The two empty strings stand where MontaEstoqueItens passes its link piece and its
    // explanatory note; this list has neither.
    return render_logistics_list(*this, kStock, {numeroPaginaAtual, itensPorPagina, tipoArquivo, "", ""}, statement,
                                 cells, keys);
  });
}

// The movements behind one line of the stock list. It completes kMovementStatement with the
// operation name and the optional filters, then renders through the same three kinds of callback
// as MontaEstoque. The material is bound in any case, so an empty cd_material is not read as "all
// materials".
std::string Estoque::MontaEstoqueItens(S cd_material, int16_t numeroPaginaAtual, S MesMovimentoInicial,
                                       S MesMovimentoFinal, S Almoxarifado, int16_t tipoArquivo, S cdTipoOperacao,
                                       S anoExercicio) {
  return trapped_page(*this, "Monta Estoque Itens", [&]() -> std::string {
    // Months and year meet MONTH() and YEAR(): bound as numbers.
    std::vector<Variant> values{Variant(cd_material), Variant(to_int32(Variant(month_or(MesMovimentoInicial, "1")))),
                                Variant(to_int32(Variant(month_or(MesMovimentoFinal, "12")))),
                                Variant(to_int32(Variant(anoExercicio)))};
    // When the filter names a known operation, that name is written for the whole list and no CASE
    // is needed. This matters for "10", which selects by the invoice and not by the movement's
    // code: the rows show "Nota Fiscal de Doação" whatever code they hold.
    const int fixed = fixed_operation(cdTipoOperacao);
    std::string sql = kMovementStatement;
    // 10 is the length of "{operacao}", braces included. The first occurrence alone is replaced,
    // so the placeholder must stand exactly once in the statement.
    sql.replace(sql.find("{operacao}"), 10,
                fixed >= 0 ? "N'" + std::string(kOperationNames[fixed]) + "'" : operation_case());
    // Text and value are added together, here and below, which keeps markers and values in step.
    if (!Almoxarifado.empty()) {
      sql += " AND MOVIMENTO.cd_Almoxarifado = ?";
      values.emplace_back(Almoxarifado);
    }
    // Empty and "-1" both mean every operation. The comparison is on the text, unlike the numeric
    // one in MontaEstoque.
    if (!cdTipoOperacao.empty() && cdTipoOperacao != "-1") {
      // Donations are recognised by the flag on the joined invoice, so movements without a
      // matching invoice drop out. No value is bound here because the condition has no marker.
      if (cdTipoOperacao == "10") {
        sql += " AND NOTAFISCAL.in_doacao = -1";
      } else {
        sql += " AND MOVIMENTO.cd_Operacao = ?";
        values.emplace_back(cdTipoOperacao);
      }
    }
    // Has to come after the optional conditions, which still belong to the WHERE clause. Movements
    // of the same date have no fixed order among themselves.
    sql += " ORDER BY MOVIMENTO.dt_Movimento";

    auto statement = [&] {
      strSQL = sql;
      return executeCommandWithIsolationLevelSNAPSHOT(strSQL, conexao(), values);
    };
    // Filled by cells at the first row and read by keys, as in MontaEstoque: places 0 to 7 are the
    // displayed columns, 8 to 10 the link keys.
    std::vector<size_t> at;
    auto cells = [&](const db::Recordset& r, std::vector<std::string>& out) {
      if (at.empty()) {
        for (const char* f : {"dt_Movimento", "ds_TipoOperacao", "ds_Almoxarifado", "da_Material", "ds_UnidadeMedida",
                              "quantidade", "valor", "valor_total", "id_movimento", "cd_LocalFisicoReduzido",
                              "cd_Material"}) {
          at.push_back(field_position(r, f));
        }
      }
      add_cell(out, TrataNulo(r.field(at[0])), "left", "exibir=\"0\"");
      add_cell(out, TrataNulo(r.field(at[1])), "center", "exibir=\"0\"");
      add_cell(out, TrataNulo(r.field(at[2])), "center", "exibir=\"0\"");
      add_cell(out, TrataNulo(r.field(at[3])), "center");
      add_cell(out, TrataNulo(r.field(at[4])), "center");
      const Variant q = r.field(at[5]);
      // The quantity is null when the movement has neither a positive entry nor a positive issue,
      // and then a dash is shown. Cells pushed directly are written as text, alignment and
      // attribute, parted by "||".
      out.push_back((q.is_null() ? std::string("-") : FormataNumero(q, 4)) + "||center||exibir=\"8\"");
      out.push_back(FormataMoeda(r.field(at[6]), 4) + "||right||exibir=\"0\"");
      out.push_back(FormataMoeda(r.field(at[7]), 2) + "||right||exibir=\"0\"");
    };
    // One movement may appear on several rows, one per location, so its id alone does not identify
    // the row. The location code goes along and lets MontaEstoqueDetalhes show the same row.
    auto keys = [&](const db::Recordset& r) {
      return std::vector<Pair>{{"&idMovimento=", TrataNulo(r.field(at[8]))},
                               {"&idLocalFisico=", TrataNulo(r.field(at[9]))},
                               {"&cdMaterial=", TrataNulo(r.field(at[10]))}};
    };
    // The page size is 0 because this method takes none from its caller. The material code is
    // encoded for use in a URL, since it comes from the visitor and becomes part of a link.
    LogisticsCall call{numeroPaginaAtual, 0, tipoArquivo, "&cdmaterial=" + url_value(cd_material),
                       MontaTextoExplicativoEstoque()};
    return render_logistics_list(*this, kMovements, call, statement, cells, keys);
  });
}

// Fixed text that reads no data. MontaEstoqueItens passes it along with its list, and it is also
// registered as a method that can be called by itself.
std::string Estoque::MontaTextoExplicativoEstoque() {
  return "<table id=\"tbEstoque\" width=\"100%\" cellpadding=\"1px\" cellspacing=\"0px\" class=\"Class_Relatorio\" "
         "style=\"margin-bottom:20px;border-top:black 1px solid;border-bottom:black 1px solid;border-left:black 1px "
         "solid;border-right:black 1px solid;background-color:#FFFFFF;\">"
         "<tr class=\"Class_TituloCorFundo\" style=\"height:20px;\">"
         "  <th colspan=\"8\" align=\"left\" style=\"border-bottom:black 1px solid;\">"
         "    <tr class=\"Class_TituloCorFundo\" style=\"height:10px;\">"
         "      <tr>"
         "        <td width=\"01%\"></td>"
         "        <td colspan=\"1\" align=\"left\" style=\"white-space: nowrap;\"><b>Nota Explicativa:</b></td>"
         "      </tr>"
         "    </tr>"
         "  </th>"
         "</tr>"
         "<th colspan=\"8\" align=\"center\" style=\"border-bottom:black 1px solid;\">"
         "  <tr class=\"Class_TituloCorFundo\" style=\"height:10px;\"></tr><tr>"
         "    <td width=\"01%\"></td>"
         "   <tr><td colspan=\"1\" align=\"left\">ATENÇÃO:</td></tr>"
         "    <td colspan=\"12\" align=\"left\">  Valores negativos demonstrados na coluna 'Valor Total' decorrem "
         "de operações de "
         "     movimento de saída realizadas no período informado. </td>"
         "    <tr><td colspan=\"12\" align=\"left\">  Estes movimentos são: Requisição, Aplicação Imediata, "
         "Devolução de Nota Fiscal, Transferência de Almoxarifado - Saída, "
         "     Transferência de Almoxarifado - Entrada, Acerto de Inventário - Saída e Baixa de Inservível. "
         "</td></tr>"
         "  </tr>"
         "  <tr class=\"Class_TituloCorFundo\" style=\"height:10px;\"></tr>"
         "</th>"
         "</table>";
}

// Shows one movement as a card. Unlike the two list methods it opens the connection itself, and it
// reads just the first row of the result.
std::string Estoque::MontaEstoqueDetalhes(S idMovimento, S idLocalFisico, int16_t tipoArquivo) {
  return trapped_page(*this, "Monta Detalhes Estoque", [&]() -> std::string {
    Tela tela = CarregaTela(true, "Tela_EstoqueDetalhes", caminhoAplicacao);
    conexao().AbreBanco(strConn, strData);
    std::vector<Variant> values{Variant(idMovimento)};
    strSQL = kMovementCardStatement;
    // Without a location the statement may return a row for each of the movement's locations. With
    // one, the added condition narrows it to the row that was followed; its value comes second,
    // after the movement's id.
    if (!idLocalFisico.empty()) {
      strSQL += " AND MOVIMENTOLOCALFISICO.cd_LocalFisicoReduzido = ?";
      values.emplace_back(idLocalFisico);
    }
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(strSQL, conexao(), values);
    std::string card;
    // When nothing is found, card stays empty and is still passed to card_result, so an export
    // then gets a file without a card.
    if (!rs->eof()) {
      // Looks the position up at each use, which is enough for a single row. It must be called
      // before rs moves on.
      auto f = [&](const char* name) { return rs->field(field_position(*rs, name)); };
      const char* const right120 = "<td align=\"right\" style=\"width:120px;\">";
      const char* const right140 = "<td align=\"right\" style=\"width:140px;\">";
      Card c(tela.Titulo, 18);
      c.row({{right120, "Data do movimento", CardValue::WideBold, TrataNulo(f("dt_Movimento"))}});
      c.row({{right120, "Unidade Gestora", CardValue::Wide, TrataNulo(f("ds_unidadeGestora"))},
             {right140, "Saldo (Quantidade)", CardValue::Span3, FormataNumero(f("quantidade"), 4)},
             {"<td align=\"left\" style=\"width:70px;\">", "Custo Médio", CardValue::Span3,
              FormataMoeda(f("vl_CustoMedio"), 4)}});
      c.row({{right120, "Localização", CardValue::Wide, TrataNulo(f("LOCALIZACAO"))},
             {right140, "Saldo (Valor)", CardValue::Span3, FormataMoeda(f("valor"), 2)}});
      c.row({{right120, "Classificação", CardValue::Wide, TrataNulo(f("ds_Classificacao"))}});
      c.blank_rows(3);
      card = c.close();
    }
    return card_result(card, tipoArquivo);
  });
}

// Despite its name it lists federation units, namely those that occur in supplier contract items,
// as JSON with an id and a text for each. It reads the database given by the caller, not strData,
// and leaves strSQL as it was.
std::string Estoque::ConsultaAlmoxarifado(S database) {
  std::string result;
  try {
    conexao().AbreBanco(strConn, database);
    // DISTINCT is needed because the join repeats a unit for each of its contract items.
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(
        "SELECT DISTINCT UF.id_UnidadeFederacao, UF.sg_UF, UF.nm_UF FROM LC_Dim_UnidadeFederacao UF "
        "INNER JOIN LC_Fato_ContratoFornecedorItens ITENS ON ITENS.id_UnidadeFederacao = UF.id_UnidadeFederacao "
        "ORDER BY UF.sg_UF",
        conexao());
    const size_t id = field_position(*rs, "id_UnidadeFederacao");
    const size_t sg = field_position(*rs, "sg_UF");
    const size_t nm = field_position(*rs, "nm_UF");
    std::string entries;
    for (; !rs->eof(); rs->MoveNext()) {
      // A unit without a name is left out. The test comes before the comma is added, so a skipped
      // row leaves no stray comma in the array.
      if (rs->field(nm).is_null()) continue;
      if (!entries.empty()) entries += ",";
      // A unit with code 19, RJ and Rio de Janeiro becomes { "id": "19", "text": "RJ - RIO DE
      // JANEIRO" }. Both texts pass through json_string so that quotes in the data cannot end the
      // JSON string early.
      entries += "{ \"id\": \"" + json_string(TrataNulo(rs->field(id))) + "\", \"text\": \"" +
                 json_string(ucase(TrataNulo(rs->field(sg))) + " - " + ucase(TrataNulo(rs->field(nm)))) + "\" }";
    }
    // Without rows the array is empty but the text is still valid JSON.
    result = "{ \"Dados\" : [" + entries + "] }";
  } catch (...) {
    // On failure the caller gets an error text in place of the JSON. It is built inside the
    // handler, while the exception is still current.
    result = error_text("Estado", current_error());
  }
  conexao().FechaBanco();
  return result;
}

// Publishes the class with a fixed position for each member. Callers may bind by position, so
// existing numbers should stay as they are and new members take free ones.
LUMETRA_REGISTER(Estoque, 0) {
  using hosting::arg;
  using hosting::opt;
  using C = Estoque;
  using Field = std::string C::*;
  hosting::ClassBuilder<C> b(info);
  b.creatable();
  // The field is declared in the base ReportObject; the cast turns its pointer into one to a
  // member of Estoque, the type the builder is given for its own class.
  b.property("strConn", static_cast<Field>(&ReportObject::strConn)).at(1);
  b.property("strData", static_cast<Field>(&ReportObject::strData)).at(2);
  b.property("strSQL", static_cast<Field>(&ReportObject::strSQL)).at(3);
  b.property("caminhoAplicacao", static_cast<Field>(&ReportObject::caminhoAplicacao)).at(4);
  b.property("URLLink", static_cast<Field>(&ReportObject::URLLink)).at(5);
  b.method("executeCommandWithIsolationLevelSNAPSHOT", &host_runner_member<C>, host_runner_params()).at(6);
  // The argument names follow the order of the C++ parameters, and Localizacao stays in the list
  // although the method ignores it, because the arguments after it would otherwise shift.
  b.method("MontaEstoque", &C::MontaEstoque,
           {arg("AnoVigencia"), arg("UnidadeGestora"), arg("MesMovimentoInicial"), arg("MesMovimentoFinal"),
            arg("Almoxarifado"), arg("Localizacao"), arg("Material"), arg("TipoMovimento"), arg("Classificacao"),
            arg("numeroPaginaAtual"), arg("itensPorPagina"), arg("tipoArquivo")})
      .at(7);
  b.method("ConsultaAlmoxarifado", &C::ConsultaAlmoxarifado, {arg("database")}).at(8);
  // Positions 9 to 13 are the published-file members.
  b.method("MontaEstoqueItens", &C::MontaEstoqueItens,
           {arg("cd_material"), arg("numeroPaginaAtual"), arg("MesMovimentoInicial"), arg("MesMovimentoFinal"),
            arg("Almoxarifado"), arg("tipoArquivo"), arg("cdTipoOperacao"), arg("anoExercicio")})
      .at(14);
  b.method("MontaTextoExplicativoEstoque", &C::MontaTextoExplicativoEstoque).at(15);
  b.method("MontaEstoqueDetalhes", &C::MontaEstoqueDetalhes, {arg("idMovimento"), arg("idLocalFisico"), arg("tipoArquivo")})
      .at(16);
  // Position 17 is not assigned in this block, so the jump from 16 to 18 has to be kept.
  b.method("RequisicaoPendente", &C::RequisicaoPendente).at(18);
}

}  // namespace lumetra
