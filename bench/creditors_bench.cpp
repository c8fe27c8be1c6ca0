// The last page of one commitment type in a creditor's commitments over a
// generated warehouse of 10,000 commitments of that type (a few a day, every
// month), with the day, month and period subtotals, against the same rows
// fetched with a bare sqlite3_step loop: what the type look-up, walking every
// row for the sums, the page's rows, links and subtotal rows and the table
// HTML cost over reading the data at all. Goal: the page within 2x the fetch.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "expense/cp_credores.h"
#include "platform/settings/settings.h"

namespace {

// Drives the generated rows, their spread over the year, the last page number and the row count
// the bare pass must reach.
constexpr int kRows = 10000;

// The names must match those used in kBody. All 14 appear there, three as filters and the others
// inside COALESCE.
const char* kParams =
    "@Ano, @MesInicial, @MesFinal, @UnidadeGestora, @Fornecedor, @TipoEmpenho, @DataInicial, @DataFinal, @Empenho,"
    " @NrCGCCPF, @NomeFornecedor, @UsaDepartamento, @id_fornecedor, @TipoDespesa";
// Only year, creditor and type select rows. The COALESCE ends in 0 and so can't be Null: its
// condition always holds and just gives the remaining parameters a place in the statement. The
// casts let year and creditor arrive as text. Ordering by date and then number keeps the rows of a
// day, and of a month, next to each other.
const char* kBody =
    "SELECT dt_EmissaoEmpenho, nr_Empenho, dt_AnoEmissao, ds_UnidadeGestora, nm_Fornecedor, cd_UnidadeGestora,"
    " cd_Fornecedor, cd_TipoEmpenho, vl_Empenhado, vl_EmLiquidacao, vl_Liquidado, vl_Pago, vl_Anulado FROM t_empenho"
    " WHERE ano = CAST(@Ano AS int) AND cd_Fornecedor = CAST(@Fornecedor AS int) AND cd_TipoEmpenho = @TipoEmpenho"
    " AND COALESCE(@MesInicial, @MesFinal, @UnidadeGestora, @DataInicial, @DataFinal, @Empenho, @NrCGCCPF,"
    " @NomeFornecedor, @UsaDepartamento, @id_fornecedor, @TipoDespesa, 0) IS NOT NULL"
    " ORDER BY dt_EmissaoEmpenho, nr_Empenho";

// SQLite allocates the message, so it is copied before being freed and then thrown. Execution
// stops at the first failing statement; those before it stay applied.
void run(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(m);
  }
}

// A temporary installation whose DW_LC131 holds the remains to pay of 2013.
struct Warehouse {
  // The folder this object owns; the destructor deletes it with everything in it.
  std::string root;
  std::string db_path;
  Warehouse() {
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/lumetra-bench-XXXXXX";
    // mkdtemp replaces the XXXXXX inside the string's own buffer, so `tmpl` holds the real folder
    // name only after this call succeeds.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    root = tmpl;
    std::filesystem::create_directories(root + "/warehouse");
    std::filesystem::create_directories(root + "/bin");
    db_path = root + "/warehouse/DW_LC131.db";
    sqlite3* db = nullptr;
    // Creates the file, which needs the warehouse folder made above.
    sqlite3_open(db_path.c_str(), &db);
    // Row i falls on day i * 365 / 10000 of 2013 in integer division: i = 0 gives 1 January and i
    // = 9999 gives 364, 31 December, with 27 or 28 rows a day. The last hundred rows start at i =
    // 9900, day 361, so the last page runs from 28 to 31 December. Every row has type 2 and
    // creditor 900; the listing year is 2013 while the issue year is 2012.
    run(db,
        "CREATE TABLE lumetra_procedures(name TEXT PRIMARY KEY COLLATE NOCASE, params TEXT NOT NULL, body TEXT NOT NULL);"
        "CREATE TABLE lumetra_statements(tsql TEXT PRIMARY KEY, sqlite TEXT NOT NULL);"
        "CREATE TABLE VERSAOBANCO(AREA TEXT, VERSIONBANK int); INSERT INTO VERSAOBANCO VALUES('DW', 50);"
        "CREATE TABLE Parametros(ds_aplicacaoXML TEXT, ckAtualiza int);"
        "INSERT INTO Parametros VALUES('<Aplicacao><Comandos><Comando><Codigo>Campo_Em_Liquidacao</Codigo>"
        "<Descricao>Em Liquidação</Descricao><Exibir>true</Exibir></Comando></Comandos></Aplicacao>', 0);"
        "CREATE TABLE CP_Dim_TipoEmpenho(cd_TipoEmpenho int, ds_TipoEmpenho varchar(60));"
        "INSERT INTO CP_Dim_TipoEmpenho VALUES (1, 'Empenho Orçamentário'), (2, 'Restos a Pagar'),"
        " (3, 'Despesa Extraorçamentária');"
        "CREATE TABLE t_empenho(ano int, cd_UnidadeGestora int, ds_UnidadeGestora varchar(100), cd_Fornecedor int,"
        " nm_Fornecedor varchar(100), cd_TipoEmpenho int, dt_EmissaoEmpenho datetime, dt_AnoEmissao int,"
        " nr_Empenho varchar(20), vl_Empenhado money, vl_EmLiquidacao money, vl_Liquidado money, vl_Pago money,"
        " vl_Anulado money);"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows - 1) + ")"
        " INSERT INTO t_empenho SELECT 2013, 1 + i % 3, 'Unidade gestora ' || (1 + i % 3), 900,"
        " 'Distribuidora de Alimentos Serra Azul Ltda', 2, date('2013-01-01', '+' || (i * 365 / " +
            std::to_string(kRows) + ") || ' days'), 2012, printf('2012NE%05d', i + 1), 1000 + i * 1.25,"
        " i * 0.05, 900 + i, 800 + i * 0.75, (i % 7) * 10.5 FROM n;");
    // Binding the texts avoids quoting them into SQL. SQLITE_STATIC is enough because they are
    // literals that outlive the statement.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO lumetra_procedures VALUES(?, ?, ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, "up_CP_Credores_Empenhos", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, kParams, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, kBody, -1, SQLITE_STATIC);
    sqlite3_step(st);
    sqlite3_finalize(st);
    // The building connection is closed before the settings are installed, so the component is
    // pointed only at a finished database.
    sqlite3_close(db);
    lumetra::Settings s;
    s.set("warehouse", root + "/warehouse");
    s.set("component.folder", root + "/bin");
    lumetra::install_settings(s);
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~Warehouse() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

// Built once, by whichever benchmark runs first, and kept until exit.
Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

// The last page (100 of 10,000 rows) of the remains to pay, every unit, all
// months: subtotals on.
void BM_CreditorCommitmentsLastPage(benchmark::State& state) {
  // Called for its effect: the settings must be installed before the component renders, and the
  // building must stay out of the timed loop.
  warehouse();
  lumetra::CPCredores c;
  c.URLLink = "Credores.aspx?visao=3";
  c.strData = "DW_LC131";
  size_t bytes = 0;
  const std::string m = "-1";
  // 10,000 / 100 = page 100. The page number is 16 bits wide, so it stops fitting once kRows
  // reaches 3,276,800.
  const int16_t last = kRows / 100;
  for (auto _ : state) {
    // "2013", "900" and "2" are the year, creditor and type given to every generated row, so the
    // list holds all 10,000.
    std::string html = c.MontaCredoresFornecedorUGEmpenho("2013", m, m, m, "900", m, m, "2", m, m, m, "N", last, 1,
                                                          1, "H", 0, 0, 0);
    bytes = html.size();
    // The period total serves as the sign of a complete last page; otherwise the start of the
    // returned text becomes the error message.
    if (html.find("Total do período") == std::string::npos) state.SkipWithError(html.substr(0, 200).c_str());
    benchmark::DoNotOptimize(html);
  }
  state.counters["rows"] = kRows;
  state.counters["html_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CreditorCommitmentsLastPage)->Unit(benchmark::kMillisecond);

// The same statement and rows, read column by column, nothing rendered.
void BM_BareFetch(benchmark::State& state) {
  // Makes sure the database file exists before it is opened read-only, which would not create it.
  warehouse();
  sqlite3* db = nullptr;
  sqlite3_open_v2(warehouse().db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    // Prepared and finalized in every iteration, so compiling the statement is part of the
    // measured time.
    sqlite3_prepare_v2(db, kBody, -1, &st, nullptr);
    int n = sqlite3_bind_parameter_count(st);
    // Parameters count from 1. Every one first gets "-1"; the three real filters are bound
    // afterwards and replace it, so this order matters.
    for (int i = 1; i <= n; ++i) sqlite3_bind_text(st, i, "-1", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Ano"), "2013", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, "@Fornecedor"), "900", -1, SQLITE_STATIC);
    sqlite3_bind_int(st, sqlite3_bind_parameter_index(st, "@TipoEmpenho"), 2);
    int64_t rows = 0;
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      // The column groups follow the order of kBody: 0, 1, 3 and 4 are date, number and names; 2,
      // 5, 6 and 7 are integers; 8 to 12 are the five amounts. Reordering the SELECT means
      // regrouping them here.
      for (int c : {0, 1, 3, 4}) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
      for (int c : {2, 5, 6, 7}) sum += sqlite3_column_int(st, c);
      for (int c = 8; c < 13; ++c) sum += sqlite3_column_double(st, c);
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    // A mistyped filter value would select fewer rows and make the fetch look fast, so any other
    // count is reported as an error.
    if (rows != kRows) state.SkipWithError("wrong row count");
  }
  sqlite3_close(db);
}
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
