// The publications page over 5,000 published files of five themes (the
// statement with its report join, the year test, the theme blocks and the
// file lines) against a bare sqlite3 loop that steps the same statement's
// rows: what the page costs over the reads it cannot avoid. Goal: the page
// within 2x the loop.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "content/publicacoes.h"
#include "platform/settings/settings.h"

namespace {

constexpr int kFiles = 5000;

// The page's statement as the embedded engine runs it, for the bare loop.
const char* kBareStatement =
    "SELECT DISTINCT g.ID_ARQUIVOS_GERAIS, g.DT_INCLUSAOARQUIVO, g.ID_AREA, t.DS_NOME_TEMA AS Nome_tema,"
    " t.DS_DESCRICAO_TEMA AS Descricao_tema, CASE WHEN IFNULL(g.DS_NOME_REDUZIDO, '') = '' THEN r.DS_RELATORIO"
    " ELSE g.DS_NOME_REDUZIDO END AS Nome_arquivo, g.IMG_ARQUIVO, g.IN_RELATORIO_ESPECIFICO, g.DT_VIGENCIA,"
    " g.DT_VIGENCIA_INICIO, g.DT_VIGENCIA_FIM, CASE WHEN IFNULL(g.DS_DESCRICAO, '') = '' THEN r.DS_OBJETIVO"
    " ELSE g.DS_DESCRICAO END AS DS_DESCRICAO, r.DS_RELATORIO AS NOME_RELATORIO, g.DS_DESCRICAO, r.DS_RELATORIO,"
    " g.DT_VIGENCIA_INICIO, g.DT_VIGENCIA_FIM FROM ARQUIVOS_GERAIS g INNER JOIN ARQUIVOS_TEMAS t"
    " ON t.ID_TEMA = g.id_tema LEFT JOIN ARQUIVOS_RELATORIOS_ESPECIFICOS r ON r.ID_RELATORIO = g.ID_RELATORIOS_ESPECIFICOS"
    " AND r.ID_TEMA = g.ID_TEMA AND r.ID_AREA = g.ID_AREA AND t.IN_ATIVO = 1 AND (t.ID_TEMA <> 4 OR"
    " g.DT_VIGENCIA_INICIO BETWEEN r.DT_VIGENCIA_INICIO AND IFNULL(r.DT_VIGENCIA_FIM, '2999-12-31')) WHERE 1 = 1"
    " ORDER BY Nome_tema, g.DT_VIGENCIA_INICIO DESC";

void run(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(m);
  }
}

struct Warehouse {
  std::string root;
  Warehouse() {
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/lumetra-bench-XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    root = tmpl;
    std::filesystem::create_directories(root + "/warehouse");
    std::filesystem::create_directories(root + "/bin");
    sqlite3* db = nullptr;
    sqlite3_open((root + "/warehouse/MASTER_DW.db").c_str(), &db);
    const std::string n = std::to_string(kFiles);
    run(db,
        "CREATE TABLE lumetra_procedures(name TEXT PRIMARY KEY COLLATE NOCASE, params TEXT NOT NULL, body TEXT NOT NULL);"
        "CREATE TABLE lumetra_statements(tsql TEXT PRIMARY KEY, sqlite TEXT NOT NULL);"
        "CREATE TABLE ARQUIVOS_TEMAS(ID_TEMA int, DS_NOME_TEMA varchar(100), DS_DESCRICAO_TEMA varchar(200),"
        " IN_ATIVO int, ID_AREA int, CD_TEMA_PADRAO_MENU varchar(20));"
        "INSERT INTO ARQUIVOS_TEMAS VALUES (4, 'Relatórios Fiscais', 'Gestão fiscal', 1, 4, 'LRF'),"
        " (5, 'Prestação de Contas', 'Balanços', 1, 4, 'PC'), (12, 'Outras Publicações', NULL, 1, 0, NULL),"
        " (13, 'Legislação', 'Leis', 1, 0, 'LEG'), (8, 'Concursos', NULL, 1, 1, NULL);"
        "CREATE TABLE ARQUIVOS_RELATORIOS_ESPECIFICOS(ID_RELATORIO int, ID_RELATORIOS_ESPECIFICOS int, ID_TEMA int,"
        " ID_AREA int, DS_RELATORIO varchar(100), DS_OBJETIVO varchar(200), DT_VIGENCIA_INICIO datetime,"
        " DT_VIGENCIA_FIM datetime);"
        "INSERT INTO ARQUIVOS_RELATORIOS_ESPECIFICOS VALUES (1, 1, 4, 4, 'RGF', 'Limites', '2010-01-01', NULL);"
        "CREATE TABLE ARQUIVOS_GERAIS(ID_ARQUIVOS_GERAIS int, ID_TEMA int, ID_AREA int, DS_NOME_REDUZIDO varchar(100),"
        " IMG_ARQUIVO varchar(100), IN_RELATORIO_ESPECIFICO bit, ID_RELATORIOS_ESPECIFICOS int, DT_VIGENCIA int,"
        " DT_VIGENCIA_INICIO datetime, DT_VIGENCIA_FIM datetime, DS_DESCRICAO varchar(200), DT_INCLUSAOARQUIVO datetime,"
        " ID_UNIDADEGESTORA int, ID_ENTIDADE int);"
        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + n + ")"
        " INSERT INTO ARQUIVOS_GERAIS SELECT i, CASE i % 5 WHEN 0 THEN 4 WHEN 1 THEN 5 WHEN 2 THEN 12 WHEN 3 THEN 13"
        " ELSE 8 END, CASE i % 5 WHEN 0 THEN 4 WHEN 1 THEN 4 WHEN 4 THEN 1 ELSE 0 END,"
        " CASE WHEN i % 5 = 0 THEN '' ELSE 'Arquivo publicado ' || i END, 'arquivo_' || i || '.pdf',"
        " CASE WHEN i % 5 = 0 THEN 1 ELSE 0 END, CASE WHEN i % 5 = 0 THEN 1 END, 2010 + i % 6,"
        " date('2010-01-01', '+' || (i % 2000) || ' days'), CASE WHEN i % 3 = 0 THEN NULL ELSE"
        " date('2010-02-01', '+' || (i % 2000) || ' days') END, CASE WHEN i % 4 = 0 THEN NULL ELSE"
        " 'Descrição do arquivo ' || i END, datetime('2010-01-05 10:00:00', '+' || (i % 2000) || ' days'), 1, 1 FROM k;");
    sqlite3_close(db);
    lumetra::Settings s;
    s.set("warehouse", root + "/warehouse");
    s.set("component.folder", root + "/bin");
    lumetra::install_settings(s);
  }
  ~Warehouse() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

void BM_PublicationsPage(benchmark::State& state) {
  warehouse();
  lumetra::Publicacoes p;
  p.strData = "MASTER_DW";
  size_t bytes = 0;
  for (auto _ : state) {
    std::string html = p.RetornaArquivosPublicados("", "", "", "", "", "", "", "", "", "", "2", "2");
    bytes = html.size();
    if (html.find("Total de Publicações: " + std::to_string(kFiles)) == std::string::npos) {
      state.SkipWithError(html.substr(0, 300).c_str());
    }
    benchmark::DoNotOptimize(html);
  }
  state.counters["files"] = kFiles;
  state.counters["html_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PublicationsPage)->Unit(benchmark::kMillisecond);

// The same statement's rows stepped, every column read, on bare sqlite3.
void BM_BareFetch(benchmark::State& state) {
  Warehouse& w = warehouse();
  sqlite3* db = nullptr;
  sqlite3_open((w.root + "/warehouse/MASTER_DW.db").c_str(), &db);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, kBareStatement, -1, &st, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    return;
  }
  for (auto _ : state) {
    int64_t sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int f = 0; f < 17; ++f) sum += sqlite3_column_bytes(st, f);
    }
    sqlite3_reset(st);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
