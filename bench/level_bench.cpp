// The programme level page over generated warehouses of 10,000 and 100,000
// programme rows, against the same rows fetched with a bare sqlite3_step
// loop: what the whole page (screen look-ups, statement, cells, links, table
// HTML, note) costs over reading the data at all. Goals: the page at most 4x
// the fetch at both sizes, and the time per row at 100,000 rows within 1.2x
// of that at 10,000 (the counter ns_per_row).
// Beside them, in a database of their own: the last nature level's re-read
// (its own statement empty, the nature procedure's 100,000 rows read and
// filtered down to the one chosen) against a bare fetch of those rows, goal
// within 1.5x; and a creditor wrapper over 10,000 creditors against
// Empenho's creditor list called directly with the same values, goal 1.05x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <tuple>

#include "bench_warehouse.h"
#include "expense/cp_despesa_categoria.h"
#include "expense/cp_despesa_programa.h"
#include "expense/empenho.h"
#include "platform/hosting/registry.h"

namespace {

constexpr int kSizes[] = {10000, 100000};
constexpr int kNatureRows = 100000;
constexpr int kCreditors = 10000;
const char* const kViewsDatabase = "DW_NATUREZA";

const char* kNatureBody =
    "SELECT id_NaturezaDespesa, cd_NaturezaDespesa, cd_CategoriaNivel1, cd_CategoriaNivel2, cd_CategoriaNivel3, "
    "cd_CategoriaNivel4, ds_CatEconomica, dotacaoInicial, creditoAdicional, dotacaoAtualizada, vl_Empenhado, "
    "vl_EmLiquidacao, vl_Liquidado, vl_Pago FROM t_niveis WHERE ano = CAST(@Ano AS int) "
    "AND COALESCE(@UnidadeGestora, @MesInicial, @MesFinal, @iidNaturezaDespesa, @Nivel, 0) IS NOT NULL";
const char* kCreditorParams =
    "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Destino, @Projeto, @Orgao, @Unidade, @Departamento, @Esfera,"
    " @FonteRecurso, @Funcao, @SubFuncao, @Programa, @Categoria, @Ni1, @Ni2, @Ni3, @Ni4, @Detalhamento,"
    " @UsaDepartamento";
const char* kCreditorBody =
    "SELECT cd_Fornecedor, nm_Fornecedor, nr_CGCCPF, vl_Empenhado, vl_EmLiquidacao, vl_Liquidado, vl_Pago,"
    " vl_Anulado FROM t_credor WHERE ano = CAST(@Ano AS int) AND COALESCE(@MesInicial, @MesFinal, @UnidadeGestora,"
    " @Destino, @Projeto, @Orgao, @Unidade, @Departamento, @Esfera, @FonteRecurso, @Funcao, @SubFuncao, @Programa,"
    " @Categoria, @Ni1, @Ni2, @Ni3, @Ni4, @Detalhamento, @UsaDepartamento, 0) IS NOT NULL ORDER BY cd_Fornecedor";

// The database of the warehouse that holds `rows` programmes.
std::string database_of(int64_t rows) { return "DW_P" + std::to_string(rows); }

const char* kBody =
    "SELECT cd_Programa, ds_Programa, dotacaoInicial, creditoAdicional, dotacaoAtualizada, vl_Empenhado, "
    "vl_EmLiquidacao, vl_Liquidado, vl_Pago FROM t_programa WHERE ano = CAST(@Ano AS int) "
    "AND COALESCE(@MesInicial, @MesFinal, @UnidadeGestora, @UsaDepartamento, 0) IS NOT NULL";

// A temporary installation with one database per size, each holding that
// many programmes of 2013.
struct Warehouse : bench::Installation {
  std::string path_of(int64_t rows) const { return path(database_of(rows)); }
  Warehouse() {
    for (int rows : kSizes) create(rows);
    create_views();
  }
  void create(int rows) {
    bench::Database db(path_of(rows));
    bench::run(db,
        bench::warehouse_tables(50) +
            "CREATE TABLE t_programa(ano int, cd_Programa int, ds_Programa varchar(100), dotacaoInicial money,"
            " creditoAdicional money, dotacaoAtualizada money, vl_Empenhado money, vl_EmLiquidacao money,"
            " vl_Liquidado money, vl_Pago money);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) + ")"
            " INSERT INTO t_programa SELECT 2013, i, 'Programa de governo número ' || i, i * 1000.5, i * 10.25,"
            " i * 1010.75, i * 900.1, i * 20.2, i * 850.35, i * 800.99 FROM n;");
    bench::add_procedure(db, "up_CP_Despesa_Programa_Programa",
                         "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @UsaDepartamento", kBody);
  }
  // The database of the nature re-read and the creditor wrapper: 100,000
  // natures of 2012 and 10,000 creditors of 2012.
  void create_views() {
    bench::Database db(path(kViewsDatabase));
    bench::run(db,
        bench::warehouse_tables(50) +
            "CREATE TABLE t_niveis(ano int, id_NaturezaDespesa int, cd_NaturezaDespesa varchar(20), cd_CategoriaNivel1 int,"
            " cd_CategoriaNivel2 int, cd_CategoriaNivel3 int, cd_CategoriaNivel4 int, ds_CatEconomica varchar(100),"
            " dotacaoInicial money, creditoAdicional money, dotacaoAtualizada money, vl_Empenhado money,"
            " vl_EmLiquidacao money, vl_Liquidado money, vl_Pago money);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kNatureRows) + ")"
            " INSERT INTO t_niveis SELECT 2012, i, '3.3.90.' || (i % 100) || '.00', 3, 3, 90, i % 100,"
            " 'Natureza da despesa número ' || i, i * 10.5, i * 1.25, i * 11.75, i * 9.1, 0, i * 8.35, i * 8.99 FROM n;"
            "CREATE TABLE t_credor(ano int, cd_Fornecedor int, nm_Fornecedor varchar(100), nr_CGCCPF varchar(20),"
            " vl_Empenhado money, vl_EmLiquidacao money, vl_Liquidado money, vl_Pago money, vl_Anulado money);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kCreditors) + ")"
            " INSERT INTO t_credor SELECT 2012, i, 'Credor número ' || i, printf('%014d', i), i * 10.5, 0, i * 9.25,"
            " i * 8.75, 0 FROM n;");
    // The last level of the chain finds nothing; its re-read reads every nature.
    for (auto [name, params, body] :
         {std::tuple<const char*, const char*, const char*>{
              "up_CP_Despesa_Categoria_Nivel4", "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Ni1, @Ni2, @Ni3",
              "SELECT * FROM t_niveis WHERE 0 AND COALESCE(@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Ni1, @Ni2,"
              " @Ni3) IS NOT NULL"},
          {"up_CP_DespesaNaturezaNiveis", "@Ano, @UnidadeGestora, @MesInicial, @MesFinal, @iidNaturezaDespesa, @Nivel",
           kNatureBody},
          {"up_CP_Fornecedor_Fornecedor", kCreditorParams, kCreditorBody}}) {
      bench::add_procedure(db, name, params, body);
    }
  }
};

Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

// The screen document: this screen, the next one (shown or not) and the
// liquidation field.
std::string screens(bool next_shown) {
  return std::string("<Aplicacao><Comandos><Comando><Codigo>Campo_Em_Liquidacao</Codigo><Descricao>Em Liquidação"
                     "</Descricao><Exibir>true</Exibir></Comando><Tela><Codigo>Tela_DespesaProgramaPrograma</Codigo>"
                     "<Titulo>Despesas por Programa de Governo</Titulo><Destino/><Repeticoes>0</Repeticoes><Exibir>"
                     "true</Exibir></Tela><Tela><Codigo>Tela_DespesaProgramaDestino</Codigo><Titulo>Ações</Titulo>"
                     "<Destino/><Repeticoes>0</Repeticoes><Exibir>") +
         (next_shown ? "true" : "false") + "</Exibir></Tela></Comandos></Aplicacao>";
}

// Stores the screen document, so the page renders with or without links.
void store_screens(const std::string& db_path, bool next_shown) {
  bench::Database db(db_path);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "UPDATE Parametros SET ds_aplicacaoXML = ?", -1, &st, nullptr);
  std::string doc = screens(next_shown);
  sqlite3_bind_text(st, 1, doc.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_step(st);
  sqlite3_finalize(st);
}

// Seconds per row, as a counter.
benchmark::Counter per_row(int64_t rows) {
  return benchmark::Counter(static_cast<double>(rows),
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// range(0): the rows; range(1): 1 with the row links the next screen gives,
// 0 without.
void BM_MontaDespesaPrograma(benchmark::State& state) {
  const int64_t rows = state.range(0);
  store_screens(warehouse().path_of(rows), state.range(1) == 1);
  lumetra::CPDespesaPrograma page;
  page.URLLink = "DespesaPrograma.aspx?visao=2";
  page.strData = database_of(rows);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string html = page.MontaDespesaPrograma("2013", "1", "12", "-1", "N", 0);
    bytes = html.size();
    if (html.rfind("<table", 0) != 0) state.SkipWithError(html.substr(0, 200).c_str());
    benchmark::DoNotOptimize(html);
  }
  state.counters["html_bytes"] = static_cast<double>(bytes);
  state.counters["ns_per_row"] = per_row(rows);
}
BENCHMARK(BM_MontaDespesaPrograma)->ArgsProduct({{10000, 100000}, {1, 0}})->Unit(benchmark::kMillisecond);

// The same statement and rows, read column by column, nothing rendered.
void BM_BareFetch(benchmark::State& state) {
  const int64_t expected = state.range(0);
  bench::bare_fetch(state, warehouse().path_of(expected), kBody, "itddddddd", expected, [](sqlite3_stmt* st) {
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Ano"), "2013", -1, SQLITE_STATIC);
    for (const char* p : {"@MesInicial", "@MesFinal", "@UnidadeGestora", "@UsaDepartamento"}) {
      sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, p), "1", -1, SQLITE_STATIC);
    }
  });
  state.counters["ns_per_row"] = per_row(expected);
}
BENCHMARK(BM_BareFetch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Level 4 up to 2012 with nothing of its own: the re-read of 100,000
// natures keeps the one chosen and renders it.
void BM_NaturezaReread(benchmark::State& state) {
  warehouse();
  lumetra::CPDespesaCategoria page;
  page.URLLink = "DespesaCategoria.aspx?visao=4";
  page.strData = kViewsDatabase;
  for (auto _ : state) {
    std::string html = page.MontaDespesaCategoriaNiveis4("2012", "1", "12", "-1", "3", "3", "90", 4, "5000", 0, 0, 0, 0);
    if (html.find("Natureza da despesa número 5000<") == std::string::npos) state.SkipWithError(html.substr(0, 200).c_str());
    benchmark::DoNotOptimize(html);
  }
}
BENCHMARK(BM_NaturezaReread)->Unit(benchmark::kMillisecond);

// The re-read's rows, read column by column, nothing kept.
void BM_NaturezaBareFetch(benchmark::State& state) {
  auto bind = [](sqlite3_stmt* st) {
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Ano"), "2012", -1, SQLITE_STATIC);
    for (const char* p : {"@UnidadeGestora", "@MesInicial", "@MesFinal", "@iidNaturezaDespesa", "@Nivel"}) {
      sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, p), "1", -1, SQLITE_STATIC);
    }
  };
  bench::bare_fetch(state, warehouse().path(kViewsDatabase), kNatureBody, "dtddddtddddddd", kNatureRows, bind);
}
BENCHMARK(BM_NaturezaBareFetch)->Unit(benchmark::kMillisecond);

// The sphere view's creditor wrapper, page 50 of the 10,000 creditors.
void BM_CreditorWrapper(benchmark::State& state) {
  warehouse();
  lumetra::ObjectRef view = lumetra::hosting::create("Lumetra.CPDespesaEsfera");
  lumetra::hosting::set_property(*view, "URLLink", lumetra::Variant(std::string("DespesaEsfera.aspx?visao=4")));
  lumetra::hosting::set_property(*view, "strData", lumetra::Variant(std::string(kViewsDatabase)));
  for (auto _ : state) {
    std::vector<lumetra::Variant> args;
    for (const char* a : {"1", "0", "2012", "1", "12", "-1", "1", "-1", "N", "50", "", "-1", "0"}) {
      args.emplace_back(std::string(a));
    }
    std::string html = lumetra::to_text(lumetra::hosting::call(*view, "MontaFornecedorUGEsfera", args));
    if (html.find("Credor número 4950<") == std::string::npos) state.SkipWithError(html.substr(0, 200).c_str());
    benchmark::DoNotOptimize(html);
  }
}
BENCHMARK(BM_CreditorWrapper)->Unit(benchmark::kMillisecond);

// Empenho's creditor list called directly with the values the wrapper passes.
void BM_CreditorListDirect(benchmark::State& state) {
  warehouse();
  for (auto _ : state) {
    lumetra::Empenho e;
    e.URLLink = "DespesaEsfera.aspx?visao=4";
    e.strData = kViewsDatabase;
    std::string note = "\"Valor em Liquidação\", \"Valor Liquidado\" ou \"Valor Pago\"";
    std::string html = e.MontaFornecedorUG(1, 0, "Tela_DespesaEsferaCredores", "Tela_DespesaEsferaEmpenhos", "2012",
                                           "1", "12", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "1",
                                           "-1", "-1", "-1", "-1", "-1", "-1", "N", 50, "", "-1", note, 0);
    if (html.find("Credor número 4950<") == std::string::npos) state.SkipWithError(html.substr(0, 200).c_str());
    benchmark::DoNotOptimize(html);
  }
}
BENCHMARK(BM_CreditorListDirect)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
