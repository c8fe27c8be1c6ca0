// The page of one process with 250 contracts, each with two amendments and
// an adjustment, against the same statements (the notice, the budget, the
// bidders, bids, classified suppliers, winners and the disqualified, the
// contracts, then the four event procedures for each contract, and the
// documents) through the query runner in a bare loop that only reads the
// rows: what the page (the
// fold and the list, the section frame, the cells, the tables, the one-cell
// page) costs over the calls it cannot avoid. Goal: the page within 1.5x
// the loop.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench_warehouse.h"
#include "core/conexao.h"
#include "procurement/lc_processos.h"
#include "services/query_runner.h"

namespace {

// Sizes every contract-keyed table and the loop's work: 250 contracts give 500 amendments, 250
// adjustments and 1,000 event procedure calls an iteration. The total that BM_ProcessPage looks
// for in the HTML is worked out from this number, so the two change together.
constexpr int kContracts = 250;

// Name, parameters and body of each procedure the page calls.
const char* const kProcedures[][3] = {
    {"up_LC_Processos_ContratosProcessos", "@AnoProcesso, @NrProcesso",
     "SELECT nr_processo_contratoitem, tp_InstrumentoContratual, cd_Fornecedor, nm_Fornecedor,"
     " nr_InstrumentoContratual, dt_AnoEmissao, ds_UnidadeGestora, desc_tpInstrumentoContratual, nm_Fiscal, dt_Emissao,"
     " dt_Expiracao, desc_Tipo, VALORCONTRATO, nr_TermoAditivo FROM t_contracts ORDER BY nr_InstrumentoContratual"},
    {"up_LC_Contratos_Aditivos", "@NrContrato, @AnoContrato, @Fornecedor, @SomenteComAnexos",
     "SELECT * FROM t_amend WHERE c = @NrContrato AND a = @AnoContrato AND f = @Fornecedor ORDER BY nr_TermoAditivo"},
    {"up_LC_Contratos_ReajusteContrato", "@Fornecedor, @NrContrato, @AnoContrato, @SomenteComAnexos",
     "SELECT * FROM t_adjust WHERE c = @NrContrato AND a = @AnoContrato AND f = @Fornecedor"},
    {"up_LC_Contratos_Rescisao", "@Fornecedor, @NrContrato, @AnoContrato",
     "SELECT * FROM t_resc WHERE c = @NrContrato AND a = @AnoContrato AND f = @Fornecedor"},
    {"up_LC_Contratos_Suspensao", "@NrContrato, @AnoContrato",
     "SELECT * FROM t_susp WHERE c = @NrContrato AND a = @AnoContrato"},
    {"up_LC_Processos_DespesaOrcamentaria", "@AnoProcesso, @NrProcesso", "SELECT * FROM t_budget"},
    {"up_LC_Contratos_Anexos", "@AnoProcesso, @NrProcesso, @Contrato, @Aditivo", "SELECT * FROM t_docs"},
    {"up_LC_Processo_Participantes", "@AnoProcesso, @NrProcesso", "SELECT nr_CGCCPF, nm_Fantasia FROM t_bidders"},
    {"up_LC_PregaoLances", "@AnoProcesso, @NrProcesso", "SELECT * FROM t_bids"},
    {"up_LC_Processo_Vencedores", "@AnoProcesso, @NrProcesso",
     "SELECT nr_CGCCPF, nm_Fantasia, '60 dias' AS ds_ValidadeProposta, nr_Lote, nr_Item, ds_Material, 10 AS QT_ITEM,"
     " 'UN' AS sg_UnidadeMedida, vl_Proposta / 10 AS VL_UNITARIO, vl_Proposta AS valor_proposta"
     " FROM t_bids JOIN t_bidders ON nm_Fantasia = 'Fornecedor 1' WHERE situacao = 'Vencedor'"},
    {"up_LC_Processo_FornecDesclassificados", "@AnoProcesso, @NrProcesso",
     "SELECT nr_CGCCPF, nm_Fantasia, 1 AS cd_TipoDesclassificacao, 'Documentação' AS ds_Motivo FROM t_bidders"
     " WHERE nm_Fantasia = 'Fornecedor 3'"},
};

// The classified suppliers of a process whose notice is by lot, as the page
// asks for them.
#define CLASSIFIED_FROM                                                                                   \
  " FROM LC_DIM_CLASSIFICACAO_PROPOSTA"                                                                   \
  " INNER JOIN LC_Dim_Fornecedor ON LC_DIM_CLASSIFICACAO_PROPOSTA.FORNECEDOR = LC_Dim_Fornecedor.cd_Fornecedor" \
  " INNER JOIN LC_Dim_Material ON LC_DIM_CLASSIFICACAO_PROPOSTA.MATERIAL = LC_Dim_Material.cd_Material"    \
  " WHERE ANO_PROCESSO = ? AND NUMERO_PROCESSO = ? AND CLASSIFICACAO "
// The ranks are read in three branches. Ranks 0 and 1 are summed per lot and supplier, while
// higher ranks have the value itself in the GROUP BY, so different values stay separate rows. With
// the rows below, supplier 1 at rank 1 gives one row of 900 + 300 = 1200, and supplier 2 at rank 2
// gives its own row of 950. Each branch has two placeholders, year then number, so a caller binds
// that pair three times.
const char* const kClassifiedPerLot =
    "SELECT CLASSIFICACAO, nr_CGCCPF, cd_Fornecedor, nm_Fantasia, Lote, SUM(valor_proposta) AS valor_proposta"
    CLASSIFIED_FROM "= 0 GROUP BY LOTE, CLASSIFICACAO, nr_CGCCPF, cd_Fornecedor, nm_Fantasia"
    " UNION ALL SELECT CLASSIFICACAO, nr_CGCCPF, cd_Fornecedor, nm_Fantasia, Lote, SUM(valor_proposta) AS valor_proposta"
    CLASSIFIED_FROM "= 1 GROUP BY LOTE, CLASSIFICACAO, nr_CGCCPF, cd_Fornecedor, nm_Fantasia"
    " UNION ALL SELECT CLASSIFICACAO, nr_CGCCPF, cd_Fornecedor, nm_Fantasia, Lote, valor_proposta"
    CLASSIFIED_FROM "> 1 GROUP BY LOTE, CLASSIFICACAO, nr_CGCCPF, cd_Fornecedor, nm_Fantasia, valor_proposta";
#undef CLASSIFIED_FROM

// A temporary installation: one process of 250 contracts of 250 suppliers.
struct Warehouse : bench::Installation {
  // Fills one database with everything both benchmarks read, so that page and loop run over the
  // same rows. The base class is constructed first, which is why path() can be used here.
  Warehouse() {
    bench::Database db(path("DW_LC131"));
    const std::string n = std::to_string(kContracts);
    // This prefix numbers the contracts 1 to 250 and is put before three separate INSERTs. Since
    // contracts, amendments and adjustments all take their keys from the same i, contract 7 is
    // number 7, year 2020, supplier 1007 in each table, and the event procedures find their rows
    // by those three values.
    const std::string contracts = "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + n + ")";
    // The amendments cross k with t(j) for two rows a contract, worth 250 and 500. t_resc and
    // t_susp stay empty on purpose of the data set: their procedures are still called for each
    // contract but return no rows. The 20 bids use a k of their own that stops at 20. The indexes
    // on (c, a, f) let the amendment and adjustment look-ups go by key instead of scanning the
    // table on each of the 250 calls.
    bench::run(db,
        bench::warehouse_tables(50) +
            "CREATE TABLE LC_Dim_Parametros(id_Parametros int, sg_UF char(2)); INSERT INTO LC_Dim_Parametros VALUES (1, 'MG');"
            "CREATE TABLE t_contracts(nr_processo_contratoitem int, tp_InstrumentoContratual int, cd_Fornecedor int,"
            " nm_Fornecedor TEXT, nr_InstrumentoContratual int, dt_AnoEmissao int, ds_UnidadeGestora TEXT,"
            " desc_tpInstrumentoContratual TEXT, nm_Fiscal TEXT, dt_Emissao datetime, dt_Expiracao datetime,"
            " desc_Tipo TEXT, VALORCONTRATO money, nr_TermoAditivo int);" +
            contracts + " INSERT INTO t_contracts SELECT NULL, 1, 1000 + i, 'Fornecedor ' || i, i, 2020,"
            " 'Prefeitura Municipal de Vale Verde', 'Contrato', 'Carlos Menezes', '2020-03-02', '2021-03-01', '2',"
            " 1000 + i * 0.5, 1 FROM k;"
            "CREATE TABLE t_amend(c int, a int, f int, nr_processo int, nr_anoprocesso int, nr_TermoAditivo int,"
            " dt_TermoAditivo datetime, nm_Fiscal TEXT, dt_Expiracao datetime, ds_TipoDeTermoAditivoMG TEXT,"
            " ds_TipoDeAlteracaoDeValorMG TEXT, TipoDeAtivoPR TEXT, ds_TipoOperacaoAditivoContrato TEXT,"
            " ds_TermoAditivo TEXT, vl_TermoAditivo money, percentual_reajuste float);"
            "CREATE INDEX t_amend_k ON t_amend(c, a, f);" +
            contracts + ", t(j) AS (VALUES (1), (2)) INSERT INTO t_amend SELECT i, 2020, 1000 + i, 15, 2020, j,"
            " '2020-06-01', 'Carlos Menezes', '2021-09-01', 'Prazo e valor', 'Acréscimo', NULL, NULL,"
            " 'Acréscimo de serviços', 250 * j, 12.5 FROM k, t;"
            "CREATE TABLE t_adjust(c int, a int, f int, nr_processo int, nr_anoprocesso int, nr_Autorizacao int,"
            " dt_Expedicao datetime, qt_ContratoIndiceReajuste float, ds_Motivo TEXT, vl_Reajustado money);"
            "CREATE INDEX t_adjust_k ON t_adjust(c, a, f);" +
            contracts + " INSERT INTO t_adjust SELECT i, 2020, 1000 + i, 15, 2020, i, '2021-03-02', 4.31,"
            " 'Reajuste anual', 36.5 FROM k;"
            "CREATE TABLE t_resc(c int, a int, f int, nr_processo int, dt_anoprocesso int, dt_Rescisao datetime,"
            " ds_Motivo TEXT);"
            "CREATE TABLE t_susp(c int, a int, dt_Expedicao datetime, ds_Motivo TEXT);"
            "CREATE TABLE t_budget(cdCategoriaEconomica TEXT, ds_UnidadeGestora TEXT, dt_AnoExercicio int,"
            " ds_OrgaoAbreviado TEXT, ds_Unidade TEXT, ds_Departamento TEXT, ds_FonteRecurso TEXT, ds_Despesa TEXT);"
            "INSERT INTO t_budget VALUES ('339039790000', 'Prefeitura', 2020, 'Obras', 'Unidade', 'Depto', 'Fonte', 'X');"
            "CREATE TABLE t_docs(nmDirArquivo TEXT, nmArquivo TEXT, dtArquivo datetime, dsArquivo TEXT);"
            "INSERT INTO t_docs VALUES ('a\\edital.pdf', 'Edital', '2020-02-03', 'Aviso');"
            // The process's own sections: its notice, three bidders, a bid per
            // lot and item, their classification.
            "CREATE TABLE LC_Dim_ProcessoLicitatorio(nr_AnoProcesso int, nr_Processo int, id_Forma int, ds_Criterio TEXT,"
            " ds_justificativa TEXT, ds_PrazoExecucao TEXT, dt_JulgamentoProposta datetime, hr_JulgamentoProposta TEXT);"
            "INSERT INTO LC_Dim_ProcessoLicitatorio VALUES (2020, 15, 1, 'Menor preço', 'Obra', '12 meses',"
            " '2020-02-20', '1000');"
            "CREATE TABLE t_bidders(nr_CGCCPF TEXT, nm_Fantasia TEXT);"
            "INSERT INTO t_bidders VALUES ('12345678000190', 'Fornecedor 1'), ('98765432000110', 'Fornecedor 2'),"
            " ('12345678901', 'Fornecedor 3');"
            "CREATE TABLE t_bids(lote_descricao TEXT, nr_Lote int, nr_Item int, descricao_Item TEXT, situacao TEXT,"
            " ds_Material TEXT, vl_Proposta money);"
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 20)"
            " INSERT INTO t_bids SELECT '1 - Materiais', 1, i, 'Item ' || i, 'Vencedor', 'Material ' || i, 100 * i FROM k;"
            "CREATE TABLE LC_Dim_Fornecedor(cd_Fornecedor int, nr_CGCCPF TEXT, nm_Fantasia TEXT);"
            "INSERT INTO LC_Dim_Fornecedor VALUES (1, '12345678000190', 'Fornecedor 1'), (2, '98765432000110', 'Fornecedor 2');"
            "CREATE TABLE LC_Dim_Material(cd_Material int, da_Material TEXT);"
            "INSERT INTO LC_Dim_Material VALUES (1, 'Cimento'), (2, 'Areia');"
            "CREATE TABLE LC_DIM_CLASSIFICACAO_PROPOSTA(ANO_PROCESSO int, NUMERO_PROCESSO int, FORNECEDOR int,"
            " MATERIAL int, CLASSIFICACAO int, LOTE int, ITEM int, valor_proposta money);"
            "INSERT INTO LC_DIM_CLASSIFICACAO_PROPOSTA VALUES (2020, 15, 1, 1, 1, 1, 1, 900), (2020, 15, 1, 2, 1, 1, 2, 300),"
            " (2020, 15, 2, 1, 2, 1, 1, 950);");
    // Registers each entry as name, parameter list, body. BM_QueryRunnerLoop picks its procedures
    // by their position in this array, so inserting or reordering entries means changing the
    // indexes there too.
    for (const auto& p : kProcedures) bench::add_procedure(db, p[0], p[1], p[2]);
  }
};

Warehouse& warehouse() {
  // Built on the first call and shared by both benchmarks afterwards, whichever of them runs first
  // or alone; it is destroyed when the program ends.
  static Warehouse w;
  return w;
}

void BM_ProcessPage(benchmark::State& state) {
  // Called for its side effect: the database has to exist before the page opens it, and building
  // it here keeps that cost out of the rendering.
  warehouse();
  lumetra::LCProcessos p;
  // The same name the warehouse passed to path(), which is how the page reaches the generated
  // database.
  p.strData = "DW_LC131";
  p.caminhoAplicacao = "D:\\sites\\portal\\";
  bench::render_pages(
      state, [&] { return p.MontaProcessoItens("2020", "15", "", "1", 0); },
      [](const std::string& html) {
        // A page counts as good only if it lacks the error text and shows the adjustment total:
        // 250 contracts at 36.5 each make 9125, written in Brazilian style as 9.125,00. That sum
        // needs the contract list and the adjustment call of every contract to have worked, so a
        // page that is fast because it is incomplete does not pass.
        return html.find("Um Erro Ocorreu") == std::string::npos && html.find(">R$ 9.125,00<") != std::string::npos;
      },
      300);
  state.counters["contracts"] = kContracts;
}
BENCHMARK(BM_ProcessPage)->Unit(benchmark::kMillisecond);

// The federation-unit query and the procedure calls the page makes, in its order, with their values bound,
// through the query runner on one connection per section; every field of
// every row read.
void BM_QueryRunnerLoop(benchmark::State& state) {
  warehouse();
  // Gives only "exec" and the procedure name; each caller appends its own placeholders, one for
  // each value it binds.
  auto exec = [](const char* name) {
    std::string sql = "exec ";
    sql += name;
    return sql;
  };
  // Adds what the shared reader returns for a recordset to the running sum, which ties the reads
  // to a result used at the end of the iteration.
  auto read_all = [](const lumetra::db::RecordsetRef& rs, int64_t& sum) { sum += bench::read_all(*rs); };
  // One connection object serves all iterations, but it is opened and closed again around each
  // section, so those costs are part of the measured time.
  lumetra::Conexao c;
  for (auto _ : state) {
    int64_t sum = 0;
    // Filled from the contract rows and then used by the four event procedures. It is declared
    // inside the loop because a list kept across iterations would grow to 500 keys in the second
    // one and double the event calls.
    std::vector<std::vector<lumetra::Variant>> keys;
    c.AbreBanco("", "DW_LC131");
    read_all(lumetra::executeCommandWithIsolationLevelSNAPSHOT(
                 "SELECT sg_UF FROM LC_Dim_Parametros where id_Parametros > 0", c),
             sum);
    c.FechaBanco();
    // Year and number as text, shared by most of the calls below. The notice query that follows
    // binds the same pair as floating-point numbers instead.
    const std::vector<lumetra::Variant> process{lumetra::Variant("2020"), lumetra::Variant("15")};
    c.AbreBanco("", "DW_LC131");
    read_all(lumetra::executeCommandWithIsolationLevelSNAPSHOT(
                 "SELECT ds_Criterio, ds_justificativa, ds_PrazoExecucao, dt_JulgamentoProposta, hr_JulgamentoProposta "
                 "FROM dbo.LC_Dim_ProcessoLicitatorio WHERE nr_AnoProcesso = ? AND nr_Processo = ?",
                 c, {lumetra::Variant(2020.0), lumetra::Variant(15.0)}),
             sum);
    c.FechaBanco();
    c.AbreBanco("", "DW_LC131");
    // Entry 5 is the budget procedure, which returns a single row here.
    read_all(lumetra::executeCommandWithIsolationLevelSNAPSHOT(exec(kProcedures[5][0]) + " ?, ?", c, process), sum);
    c.FechaBanco();
    // Entries 7 and 8 are the bidders (three rows) and the bids (20 rows), each on a connection of
    // its own.
    for (int proc : {7, 8}) {
      c.AbreBanco("", "DW_LC131");
      read_all(lumetra::executeCommandWithIsolationLevelSNAPSHOT(exec(kProcedures[proc][0]) + " ?, ?", c, process), sum);
      c.FechaBanco();
    }
    c.AbreBanco("", "DW_LC131");
    // This query and the classified suppliers share one connection. The id_Forma = 1 condition
    // finds the one notice stored, which is the by-lot case that kClassifiedPerLot is written for.
    read_all(lumetra::executeCommandWithIsolationLevelSNAPSHOT(
                 "SELECT * FROM LC_Dim_ProcessoLicitatorio WHERE nr_AnoProcesso = ? AND nr_Processo = ? AND id_Forma = 1",
                 c, process),
             sum);
    // Six values for six placeholders: the year and number pair once for each branch of the UNION
    // ALL.
    read_all(lumetra::executeCommandWithIsolationLevelSNAPSHOT(kClassifiedPerLot, c,
                                                               {process[0], process[1], process[0], process[1],
                                                                process[0], process[1]}),
             sum);
    c.FechaBanco();
    // Entries 9 and 10 are the winners, 20 rows because all the bids are marked as won, and the
    // disqualified, one row.
    for (int proc : {9, 10}) {
      c.AbreBanco("", "DW_LC131");
      read_all(lumetra::executeCommandWithIsolationLevelSNAPSHOT(exec(kProcedures[proc][0]) + " ?, ?", c, process), sum);
      c.FechaBanco();
    }
    c.AbreBanco("", "DW_LC131");
    // The contracts are walked by hand rather than through read_all, because the keys for the
    // event calls have to be picked out of each row while it is current.
    auto rs = lumetra::executeCommandWithIsolationLevelSNAPSHOT(exec(kProcedures[0][0]) + " ?, ?", c,
                                                                {lumetra::Variant("2020"), lumetra::Variant("15")});
    for (; !rs->eof(); rs->MoveNext()) {
      // Counts the fields that hold a value, touching every one. Of the 14 columns the first is
      // NULL in all rows, so each contract adds 13.
      for (size_t f = 0; f < rs->field_count(); ++f) sum += rs->field(f).is_null() ? 0 : 1;
      // The order is number, year, supplier, and the argument lists below rely on it as k[0], k[1]
      // and k[2]. The values are stored in the vector, so they are at hand after the connection is
      // closed.
      keys.push_back({rs->field("nr_InstrumentoContratual"), rs->field("dt_AnoEmissao"), rs->field("cd_Fornecedor")});
    }
    c.FechaBanco();
    // Entries 1 to 4 are amendments, adjustments, rescissions and suspensions. The procedure is
    // the outer loop, so there is one connection for each procedure and 250 calls on it, not one
    // connection for each contract.
    for (int proc = 1; proc <= 4; ++proc) {
      c.AbreBanco("", "DW_LC131");
      for (const auto& k : keys) {
        // Values are bound by position, so each list follows the parameter order in kProcedures.
        // For contract 7 the amendments get 7, 2020, 1007, 0, but the adjustments get 1007, 7,
        // 2020, 0; with the orders mixed up the look-up would match nothing and the loop would
        // read fewer rows. Suspensions take no supplier.
        std::vector<lumetra::Variant> values =
            proc == 1 ? std::vector<lumetra::Variant>{k[0], k[1], k[2], lumetra::Variant(int16_t(0))}
            : proc == 2 ? std::vector<lumetra::Variant>{k[2], k[0], k[1], lumetra::Variant(int16_t(0))}
            : proc == 3 ? std::vector<lumetra::Variant>{k[2], k[0], k[1]}
                        : std::vector<lumetra::Variant>{k[0], k[1]};
        std::string marks;
        // One mark for each value, the first without a comma: four values give " ?, ?, ?, ?" and
        // two give " ?, ?".
        for (size_t i = 0; i < values.size(); ++i) marks += i ? ", ?" : " ?";
        read_all(lumetra::executeCommandWithIsolationLevelSNAPSHOT(exec(kProcedures[proc][0]) + marks, c, values), sum);
      }
      c.FechaBanco();
    }
    c.AbreBanco("", "DW_LC131");
    // The documents come last, with zero for both contract and amendment. The body ignores its
    // parameters and returns the one stored document.
    read_all(lumetra::executeCommandWithIsolationLevelSNAPSHOT(
                 exec(kProcedures[6][0]) + " ?, ?, ?, ?", c,
                 {lumetra::Variant("2020"), lumetra::Variant("15"), lumetra::Variant(int16_t(0)),
                  lumetra::Variant(int16_t(0))}),
             sum);
    c.FechaBanco();
    // Makes the sum count as used, so the compiler cannot drop the work that produces it.
    benchmark::DoNotOptimize(sum);
  }
}
// Reported in milliseconds like the page, so the two times can be divided directly.
BENCHMARK(BM_QueryRunnerLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
