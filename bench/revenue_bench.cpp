// The multi-level revenue page's detailed listing over a generated warehouse
// of 10,000 collection rows of one unit, against the same rows fetched with
// a bare sqlite3_step loop: what the page (screen look-up, statement, the
// revenue amount set of every row, unit and date cells, table HTML, the
// state look-up) costs over reading the data at all. Goal: within 5x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_warehouse.h"
#include "revenue/cp_receita_categoria.h"

namespace {

constexpr int kRows = 10000;

const char* kBody =
    "SELECT ds_Nivel, id_NaturezaReceita, haProximo, ds_UnidadeGestora, cd_NaturezaReceita, ds_CatEconomica, "
    "vl_ReceitaPrevista, vl_PrevDedFundeb, vl_PrevDedRenuncia, vl_PrevDedRestituicao, vl_PrevDedDescontoConcedido, "
    "vl_PrevDedCompensacao, vl_PrevDedOutrasDeducoes, vl_PrevDedRetificacao, vl_ReceitaArrecadada, vl_DedFundeb, "
    "vl_DedRenuncia, vl_DedRestituicao, vl_DedDescontoConcedido, vl_DedCompensacao, vl_DedOutrasDeducoes, "
    "vl_DedRetificacao, dt_Arrecadada, nrNivelSeguinte FROM t_det WHERE ano = CAST(@Ano AS int) "
    "AND COALESCE(@Nivel, @MesInicial, @MesFinal, @UnidadeGestora, @FonteRecurso, @idNatureza, 0) IS NOT NULL";

// A temporary installation whose DW_LC131 holds 10,000 collection rows of 2014.
struct Warehouse : bench::Installation {
  const std::string db_path = path("DW_LC131");
  Warehouse() {
    bench::Database db(db_path);
    bench::run(db, bench::warehouse_tables(50) +
                       "CREATE TABLE CP_Dim_Parametros(id_Parametros int, ds_UFPrefeitura varchar(2));"
                       "INSERT INTO CP_Dim_Parametros VALUES(1, 'SP');"
                       "CREATE TABLE t_det(ano int, ds_Nivel varchar(60), id_NaturezaReceita int, haProximo bit,"
                       " ds_UnidadeGestora varchar(100), cd_NaturezaReceita varchar(30), ds_CatEconomica varchar(200),"
                       " vl_ReceitaPrevista money, vl_PrevDedFundeb money, vl_PrevDedRenuncia money, vl_PrevDedRestituicao money,"
                       " vl_PrevDedDescontoConcedido money, vl_PrevDedCompensacao money, vl_PrevDedOutrasDeducoes money,"
                       " vl_PrevDedRetificacao money, vl_ReceitaArrecadada money, vl_DedFundeb money, vl_DedRenuncia money,"
                       " vl_DedRestituicao money, vl_DedDescontoConcedido money, vl_DedCompensacao money,"
                       " vl_DedOutrasDeducoes money, vl_DedRetificacao money, dt_Arrecadada varchar(8), nrNivelSeguinte int);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) + ")"
                       " INSERT INTO t_det SELECT 2014, 'Rubrica', 1000 + i % 500, 0, 'FUNDO MUNICIPAL DE SAÚDE',"
                       " '1.7.2.1.01.02.' || i, 'Cota-Parte do Fundo de Participação ' || i, i * 1000.5, i * 200.1, i * 1.25,"
                       " i * 2.5, 0, 0, i * 0.75, -i * 0.1, i * 900.35, i * 180.07, i * 1.1, -i * 3.3, 0, i * 0.2, 0, 0,"
                       " printf('2014%02d%02d', 1 + i % 12, 1 + i % 28), 5 FROM n;");
    bench::add_procedure(db, "up_CP_ReceitaNaturezaNiveis_NBCASP_Detalhada",
                         "@Nivel, @Ano, @MesInicial, @MesFinal, @UnidadeGestora, @FonteRecurso, @idNatureza", kBody);
  }
};

Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

// One unit chosen: no probe, the detailed listing with its date cells.
void BM_MontaReceitaCategoriaMultNiveis(benchmark::State& state) {
  warehouse();
  lumetra::CPReceitaCategoria page;
  page.URLLink = "ReceitaNiveis.aspx?visao=2";
  page.strData = "DW_LC131";
  bench::render_pages(
      state, [&] { return page.MontaReceitaCategoriaMultNiveis("4", "2014", "1", "12", "2", "-1", 57, false, 0); },
      [](const std::string& html) { return html.rfind("<table", 0) == 0; });
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_MontaReceitaCategoriaMultNiveis)->Unit(benchmark::kMillisecond);

// The same statement and rows, read column by column, nothing rendered.
void BM_BareFetch(benchmark::State& state) {
  bench::bare_fetch(state, warehouse().db_path, kBody, "tiitttddddddddddddddddti", kRows, [](sqlite3_stmt* st) {
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Ano"), "2014", -1, SQLITE_STATIC);
    for (const char* p : {"@Nivel", "@MesInicial", "@MesFinal", "@UnidadeGestora", "@FonteRecurso", "@idNatureza"}) {
      sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, p), "1", -1, SQLITE_STATIC);
    }
  });
}
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
