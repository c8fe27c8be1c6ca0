// The site search over a catalogue where the text matches 2,000 published
// files and 500 organisation entities (the statements with their bound
// patterns, the JSON objects with their clean-ups) against a bare sqlite3
// loop that steps the same statements' rows: what the search costs over the
// reads it cannot avoid. Goal: the search within 2x the loop, the two timed
// in turn in each iteration.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "bench_warehouse.h"
#include "content/site_search.h"

namespace {

constexpr int kFiles = 2000;
constexpr int kEntities = 500;

// The search's statements as the embedded engine runs them, for the loop.
const char* kBareFiles =
    "SELECT g.ID_AREA, t.DS_NOME_TEMA, CD_TEMA_PADRAO_MENU, t.DS_DESCRICAO_TEMA, g.DS_NOME_REDUZIDO, g.IMG_ARQUIVO,"
    " g.DT_VIGENCIA_INICIO, g.DT_VIGENCIA_FIM, CASE WHEN g.DS_DESCRICAO = '' THEN r.DS_OBJETIVO ELSE g.DS_DESCRICAO END,"
    " r.DS_RELATORIO FROM ARQUIVOS_GERAIS g INNER JOIN ARQUIVOS_TEMAS t ON t.ID_TEMA = g.id_tema"
    " LEFT JOIN ARQUIVOS_RELATORIOS_ESPECIFICOS r ON r.ID_RELATORIO = g.ID_RELATORIOS_ESPECIFICOS AND r.ID_TEMA = g.ID_TEMA"
    " AND r.ID_AREA = g.ID_AREA AND t.IN_ATIVO = 1 AND (t.ID_TEMA <> 4 OR g.DT_VIGENCIA_INICIO BETWEEN"
    " r.DT_VIGENCIA_INICIO AND IFNULL(r.DT_VIGENCIA_FIM, '2999-12-31')) WHERE UPPER(t.DS_NOME_TEMA) LIKE ?1 OR"
    " UPPER(t.DS_DESCRICAO_TEMA) LIKE ?1 OR UPPER(g.DS_NOME_REDUZIDO) LIKE ?1 OR UPPER(g.DS_DESCRICAO) LIKE ?1 OR"
    " UPPER(r.DS_RELATORIO) LIKE ?1 OR UPPER(g.IMG_ARQUIVO) LIKE ?1"
    " ORDER BY t.DS_NOME_TEMA, g.DT_VIGENCIA DESC, g.DS_DESCRICAO DESC, g.IMG_ARQUIVO";
const char* kBareEntities =
    "SELECT e.ID_ESTRUTURA_ORGANIZACIONAL, e.DS_ENTIDADE_NOME, (SELECT p.DS_ENTIDADE_NOME FROM ESTRUTURA_ORGANIZACIONAL p"
    " WHERE p.ID_ESTRUTURA_ORGANIZACIONAL = e.ID_ENTIDADE_PAI), e.DS_ENTIDADE_ESTRUTURAORGANIZACIONAL_CAMINHO_ARQUIVO,"
    " e.DS_ENTIDADE_COMPETENCIA, e.DS_ENTIDADE_LOGRADOURO, e.DS_ENTIDADE_BAIRRO, e.DS_ENTIDADE_CEP,"
    " e.DS_ENTIDADE_COMPLEMENTO, e.NR_ENTIDADE_TELEFONE, e.NR_ENTIDADE_CELULAR, e.NR_ENTIDADE_FAX, e.DS_ENTIDADE_SITE,"
    " e.DS_ENTIDADE_HORARIO_ATENDIMENTO, e.DS_ENTIDADE_CONTATO_ELETRONICO, e.DS_RESPONSAVEL_NOME, e.DS_RESPONSAVEL_EMAIL,"
    " e.NR_RESPONSAVEL_TELEFONE, e.NR_RESPONSAVEL_CELULAR, IFNULL(e.NR_ORDENACAO, 9999) FROM ESTRUTURA_ORGANIZACIONAL e"
    " WHERE UPPER(e.DS_ENTIDADE_NOME) LIKE ?1 OR UPPER(e.DS_ENTIDADE_COMPETENCIA) LIKE ?1"
    " ORDER BY IFNULL(e.NR_ORDENACAO, 9999), e.ID_ESTRUTURA_ORGANIZACIONAL";
const char* kBareQuestions =
    "SELECT DS_PERGUNTA, DS_RESPOSTA FROM PERGUNTAS_FREQUENTES WHERE IN_VISIVEL_PORTAL = 1 AND"
    " (UPPER(DS_PERGUNTA) LIKE ?1 OR UPPER(DS_RESPOSTA) LIKE ?1)";

// A temporary installation whose MASTER_DW holds the published files and
// the organisation entities the search finds, and one frequent question.
struct Warehouse : bench::Installation {
  Warehouse() {
    const std::string files = std::to_string(kFiles), entities = std::to_string(kEntities);
    bench::run(bench::Database(path("MASTER_DW")),
               bench::warehouse_tables(50) +
                   "CREATE TABLE PERGUNTAS_FREQUENTES(DS_PERGUNTA varchar(200), DS_RESPOSTA varchar(500), IN_VISIVEL_PORTAL int);"
                   "INSERT INTO PERGUNTAS_FREQUENTES VALUES ('Onde está o arquivo?', 'Na página' || char(10) || 'de arquivos', 1);"
                   "CREATE TABLE ARQUIVOS_TEMAS(ID_TEMA int, DS_NOME_TEMA varchar(100), DS_DESCRICAO_TEMA varchar(200),"
                   " IN_ATIVO int, ID_AREA int, CD_TEMA_PADRAO_MENU varchar(20));"
                   "INSERT INTO ARQUIVOS_TEMAS VALUES (4, 'Relatórios Fiscais', 'Gestão fiscal', 1, 4, 'LRF'),"
                   " (5, 'Prestação de Contas', 'Balanços', 1, 4, 'PC'), (12, 'Outras Publicações', NULL, 1, 0, NULL);"
                   "CREATE TABLE ARQUIVOS_RELATORIOS_ESPECIFICOS(ID_RELATORIO int, ID_TEMA int, ID_AREA int,"
                   " DS_RELATORIO varchar(100), DS_OBJETIVO varchar(200), DT_VIGENCIA_INICIO datetime, DT_VIGENCIA_FIM datetime);"
                   "INSERT INTO ARQUIVOS_RELATORIOS_ESPECIFICOS VALUES (1, 4, 4, 'RGF', 'Limites', '2010-01-01', NULL);"
                   "CREATE TABLE ARQUIVOS_GERAIS(ID_TEMA int, ID_AREA int, DS_NOME_REDUZIDO varchar(100), IMG_ARQUIVO varchar(100),"
                   " ID_RELATORIOS_ESPECIFICOS int, DT_VIGENCIA int, DT_VIGENCIA_INICIO datetime, DT_VIGENCIA_FIM datetime,"
                   " DS_DESCRICAO varchar(200));"
                   "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + files + ")"
                   " INSERT INTO ARQUIVOS_GERAIS SELECT CASE i % 3 WHEN 0 THEN 4 WHEN 1 THEN 5 ELSE 12 END,"
                   " CASE i % 3 WHEN 2 THEN 0 ELSE 4 END, 'Arquivo publicado ' || i, 'arquivo_' || i || '.pdf',"
                   " CASE WHEN i % 3 = 0 THEN 1 END, 2010 + i % 6, date('2010-01-01', '+' || (i % 2000) || ' days'),"
                   " NULL, 'Descrição ' || char(13) || char(10) || 'do arquivo ' || i FROM k;"
                   "CREATE TABLE ESTRUTURA_ORGANIZACIONAL(ID_ESTRUTURA_ORGANIZACIONAL int, ID_ENTIDADE_PAI int,"
                   " DS_ENTIDADE_NOME varchar(100), NR_ORDENACAO int, DS_ENTIDADE_ESTRUTURAORGANIZACIONAL_CAMINHO_ARQUIVO varchar(100),"
                   " DS_ENTIDADE_COMPETENCIA varchar(500), DS_ENTIDADE_LOGRADOURO varchar(100), DS_ENTIDADE_BAIRRO varchar(100),"
                   " DS_ENTIDADE_CEP varchar(9), DS_ENTIDADE_COMPLEMENTO varchar(100), NR_ENTIDADE_TELEFONE varchar(20),"
                   " NR_ENTIDADE_CELULAR varchar(20), NR_ENTIDADE_FAX varchar(20), DS_ENTIDADE_SITE varchar(100),"
                   " DS_ENTIDADE_HORARIO_ATENDIMENTO varchar(100), DS_ENTIDADE_CONTATO_ELETRONICO varchar(100),"
                   " DS_RESPONSAVEL_NOME varchar(100), DS_RESPONSAVEL_EMAIL varchar(100), NR_RESPONSAVEL_TELEFONE varchar(20),"
                   " NR_RESPONSAVEL_CELULAR varchar(20));"
                   "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + entities + ")"
                   " INSERT INTO ESTRUTURA_ORGANIZACIONAL SELECT i, i / 10, 'Departamento de arquivo ' || i, i,"
                   " '/org/' || i || '.pdf', 'Guardar o arquivo' || char(13) || char(10) || 'municipal', 'Rua ' || i, 'Centro',"
                   " '37000-000', NULL, '3333-' || i, NULL, NULL, 'https://exemplo/' || i, '8h às 17h', 'contato@exemplo',"
                   " 'Responsável ' || i, 'resp@exemplo', '3333', NULL FROM k;");
  }
};

Warehouse& warehouse() {
  static Warehouse w;
  return w;
}

void BM_SiteSearch(benchmark::State& state) {
  warehouse();
  lumetra::Funcoes f;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string json = lumetra::ResultadoPesquisa(f, "arquivo");
    bytes = json.size();
    if (json.rfind("[", 0) != 0) state.SkipWithError(json.substr(0, 200).c_str());
    benchmark::DoNotOptimize(json);
  }
  state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SiteSearch)->Unit(benchmark::kMillisecond);

// The search's three statements on bare sqlite3, prepared once as the
// engine keeps them, each stepped to its end with every column read.
class BareStatements {
 public:
  explicit BareStatements(sqlite3* db) {
    const char* sql[3] = {kBareQuestions, kBareFiles, kBareEntities};
    for (int i = 0; i < 3; ++i) {
      if (sqlite3_prepare_v2(db, sql[i], -1, &st_[i], nullptr) != SQLITE_OK) error_ = sqlite3_errmsg(db);
    }
  }
  ~BareStatements() {
    for (sqlite3_stmt* s : st_) sqlite3_finalize(s);
  }
  BareStatements(const BareStatements&) = delete;
  BareStatements& operator=(const BareStatements&) = delete;
  // Why a statement did not prepare; "" when all did.
  const std::string& error() const { return error_; }
  // One pass; returns the rows read.
  int64_t read() {
    int64_t sum = 0, rows = 0;
    for (sqlite3_stmt* s : st_) {
      sqlite3_bind_text(s, 1, "%ARQUIVO%", -1, SQLITE_STATIC);
      while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        sum += bench::field_bytes(s, sqlite3_column_count(s));
      }
      sqlite3_reset(s);
    }
    benchmark::DoNotOptimize(sum);
    return rows;
  }

 private:
  sqlite3_stmt* st_[3] = {};
  std::string error_;
};

// The same three statements' rows stepped, every column read.
void BM_BareFetch(benchmark::State& state) {
  bench::Database db(warehouse().path("MASTER_DW"), bench::kBareOpen);
  BareStatements bare(db);
  if (!bare.error().empty()) {
    state.SkipWithError(bare.error().c_str());
    return;
  }
  int64_t rows = 0;
  for (auto _ : state) rows = bare.read();
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond);

// The search and the bare pass in turn in each iteration, so a change of
// the machine's load falls on both alike: their time_ratio is the goal's
// figure, steadier than two medians taken apart.
void BM_SiteSearchBesideBareFetch(benchmark::State& state) {
  warehouse();
  lumetra::Funcoes f;
  std::unique_ptr<BareStatements> bare;
  const size_t bytes = bench::page_beside_bare(
      state, warehouse().path("MASTER_DW"), kFiles + kEntities + 1,
      [&] {
        std::string json = lumetra::ResultadoPesquisa(f, "arquivo");
        if (json.rfind("[", 0) != 0) state.SkipWithError(json.substr(0, 200).c_str());
        return json;
      },
      [&](sqlite3* db) {
        if (!bare) bare = std::make_unique<BareStatements>(db);
        return bare->read();
      });
  state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SiteSearchBesideBareFetch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
