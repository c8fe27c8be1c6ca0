// The public competitions: the competitions in progress or closed and the
// appointments and calls made from them, both paged on one competition frame
// (kind text, number-and-year text, the page, the error text), and the
// documents of one competition with their download links under the upload
// area of the web folder.
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela_sem_registros.h"
#include "personnel/career_pages.h"
#include "personnel/personnel_frame.h"
#include "services/upload_link.h"

namespace lumetra {

namespace {

// Builds three HTML tables from SQL statements whose conditions are bound as parameters. The two
// list methods fill a CompetitionList and pass it to competition_page, which parses the start
// date, lets the list complete its statement, runs it and renders the rows. The attachments method
// runs its own PersonnelFrame, because it takes neither a start date nor a page number. Queries
// and rendering happen inside the frame's run callback, so a failure there becomes the returned
// text. Cells are matched to headers by position alone, so a row builder and its header list must
// change together.
constexpr const char* kWide = " ;style=\"white-space: normal;width:35%\"";

// "Concurso" for kind 0, "Processo Seletivo" for any other value or Null.
std::string kind_text(const Variant& kind) {
  // The order of the tests matters: Null and non-numeric text are ruled out before to_double is
  // reached, so they fall to the second label without a conversion being tried.
  const bool competition = !kind.is_null() && is_numeric(kind) && to_double(kind) == 0;
  return competition ? "Concurso" : "Processo Seletivo";
}

// NUMERO_ANO as number/year: 12024 gives 1/2024, 152024 15/2024; shorter
// texts (" - " for Null) as they are; past the seventh character dropped.
std::string number_year_text(const Variant& v) {
  // The length alone decides where to cut, since the year is taken to be the last four digits.
  // "1234" has four characters and comes back whole, five characters mean a one-digit number, and
  // anything longer is cut after the second character.
  const std::string t = TrataNuloTraco(v);
  if (t.size() < 5) return t;
  if (t.size() == 5) return t.substr(0, 1) + "/" + t.substr(1, 4);
  // substr stops at the end of the text, so the six characters of "152024" yield "2024" although
  // five are asked for.
  return t.substr(0, 2) + "/" + t.substr(2, 5);
}

// Today, without its time.
Date today() {
  // The day is that of the server's local time zone. localtime_r writes into the caller's own tm,
  // so concurrent calls share no buffer.
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes January
  // 2024.
  return Date::from_parts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// One list of the competition frame: its report text, title, statement with
// the conditions on the start date (added once the date is read), header
// cells and row builder.
struct CompetitionList {
  const char* report;
  std::string title;
  std::string sql;
  // May append to sql, and must leave in values one entry for each "?" of the finished statement,
  // in the same order.
  std::function<void(Date start, std::string& sql, std::vector<Variant>& values)> on_start;
  std::vector<std::string> headers;
  std::function<std::shared_ptr<item>(const db::Recordset&)> row;
};

// The frame: page size, connection, procurement area, the statement, the
// empty table under the title, the page or its export; any failure (a start
// date that is no date among them) the list's error text.
std::string competition_page(GPClasse& gp, CompetitionList& list, const std::string& DataInicial,
                             int16_t numeroPaginaAtual, int32_t itensPorPagina, int16_t tipoArquivo) {
  // The list is taken by non-const reference and its sql can grow during the run, so a
  // CompetitionList serves one call only; a second run would append the conditions again.
  PersonnelFrame frame(gp, PersonnelFrame::OwnLabel{list.report}, itensPorPagina);
  return frame.run([&](PersonnelFrame& f) -> std::string {
    f.open();
    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = list.title;
    std::vector<Variant> values;
    // The date is parsed inside the callback, before any statement runs, so that bad text ends in
    // the frame's error handling instead of reaching the caller as an exception.
    list.on_start(reference_date(DataInicial), list.sql, values);
    db::RecordsetRef rs = run_statement(gp, list.sql, values);
    // The title is already set at this point but the column names are not, so an empty result
    // keeps its title and shows no header cells.
    if (rs->eof()) return MontaTabelaSemRegistros(header, "", "", 0);
    header->colunasNome = list.headers;
    return render_career_list(gp, *rs, header, numeroPaginaAtual, tipoArquivo, list.row);
  });
}

}  // namespace

std::string GPClasse::GeraGestaoPessoas_Concursos(const std::string& DataInicial, const std::string& Unidade,
                                                  int16_t TipoConcurso, int16_t numeroPaginaAtual,
                                                  int32_t itensPorPagina, int16_t tipoArquivo) {
  (void)Unidade;
  // 0 selects the competitions in progress; any other value selects the closed ones. The choice
  // drives both the title and the date condition. In either case rows whose homologation date is
  // Null or -1 are left out.
  const bool in_progress = TipoConcurso == 0;
  CompetitionList list{
      "Monta Consulta Concursos Publicos",
      in_progress ? "Concursos Públicos em Andamento" : "Concursos Públicos Encerrados",
      "SELECT * FROM GP_DIM_CONCURSOS_PUBLICOS WHERE DATA_HOMOLOGACAO IS NOT NULL AND DATA_HOMOLOGACAO <> -1"
      " AND ID_CONCURSOS_PUBLICOS <> -1",
      [in_progress](Date start, std::string& sql, std::vector<Variant>& values) {
        if (in_progress) {
          // Only the publication date is tested here, and the start day itself is included.
          sql += " AND DATA_PUBLICACAO >= ?";
          values = {Variant(start)};
        } else {
          // Closed means that the validity ended between the start date and today, both included.
          // With a start of 2024-01-01, run on 2024-06-30, a validity of 2024-03-15 is listed and
          // one of 2024-07-01 is not. A Null validity fails both comparisons, so that row is not
          // listed.
          sql += " AND DATA_VALIDADE >= ? AND DATA_VALIDADE <= ?";
          values = {Variant(start), Variant(today())};
        }
      },
      {"Tipo de Concurso||left", "Número/Ano||center", "Decreto Lei||center", "Data de Publicação||center",
       "Data de Homologação||center", "Data de Validade||center", "Data de Prorrogação||center",
       "Possui Anexos||center"},
      {}};
  // Assigned after the list is built. The lambda captures by reference and uses this object for a
  // second query, which is fine because competition_page finishes with it before this method
  // returns.
  list.row = [&](const db::Recordset& r) {
    auto row = std::make_shared<item>();
    row->Dados.push_back(built_cell(kind_text(r.field("TIPO_CONCURSO")), "left",
                                    " ;style=\"white-space: normal;width:5%\""));
    row->Dados.push_back(built_cell(cell_text_escape(number_year_text(r.field("NUMERO_ANO"))), "center", kWide));
    // These five columns fill header positions three to seven, so their order here is the order on
    // the page.
    for (const char* column :
         {"LEI_DECRETO", "DATA_PUBLICACAO", "DATA_HOMOLOGACAO", "DATA_VALIDADE", "DATA_PRORROGACAO"}) {
      row->Dados.push_back(dash_cell(r.field(column), "center", kWide));
    }
    std::string icon = " ";
    const Variant documents = r.field("ID_ARQUIVO");
    if (!documents.is_null()) {
      // One extra query runs for a row that has a file ID. The icon and the link appear only if a
      // document is really found under that ID; otherwise the cell keeps its single blank and the
      // row gets no URL.
      db::RecordsetRef found =
          run_statement(*this, "SELECT * FROM GP_DIM_CONCURSOS_PUBLICOS_DOCUMENTOANEXO WHERE ID = ?", {documents});
      if (!found->eof()) {
        icon = "<img  border='0' src='Imagens/anexo.png' width='18px' height='18px'>";
        row->URL = URLLink + "&idAnexoConcurso=" + url_value(TrataNulo(documents));
      }
    }
    row->Dados.push_back(built_cell(icon, "center"));
    return row;
  };
  return competition_page(*this, list, DataInicial, numeroPaginaAtual, itensPorPagina, tipoArquivo);
}

std::string GPClasse::GeraGestaoPessoas_Nomeacao_Convocacao(const std::string& DataInicial, const std::string& Unidade,
                                                            int16_t numeroPaginaAtual, int32_t itensPorPagina,
                                                            int16_t tipoArquivo) {
  (void)Unidade;
  // Grouping folds repeated entries of a person into one row with the earliest dates. The start
  // condition applies before the grouping: with appointments on 2023-05-10 and 2024-03-01 and a
  // start of 2024-01-01, the row shows 2024-03-01. The inner joins drop entries whose post or
  // contract is not found. The "?" sits ahead of GROUP BY, so on_start only binds the date and
  // leaves the statement untouched.
  CompetitionList list{
      "Monta Consulta Nomeações Convocações",
      "Nomeações e Convocações",
      "SELECT DISTINCT N.TIPO_CONCURSO, N.NUMERO_ANO, N.NOME, N.INSCRICAO, C.ds_Cargo AS DS_CARGO,"
      " MIN(N.dt_Nomeacao) AS NOMEACAO, MIN(N.dt_admissao) AS ADMISSAO, N.CLASSIFICACAO"
      " FROM GP_DIM_CONCURSOS_PUBLICOS_CONVOCACOES_NOMEACOES N"
      " INNER JOIN GP_Dim_CargoCAD C ON N.CARGO = C.cd_Cargo"
      " INNER JOIN GP_Dim_Pessoa P ON N.cdMatricula = P.cd_Matricula AND N.sqContrato = P.sq_Contrato"
      " WHERE N.ID_CONCURSOS_PUBLICOS_CONVOCACOES_NOMEACOES <> -1 AND N.dt_Nomeacao >= ? AND N.in_Concurso = 'S'"
      " GROUP BY N.TIPO_CONCURSO, N.NUMERO_ANO, N.NOME, N.INSCRICAO, C.ds_Cargo, N.CLASSIFICACAO"
      " ORDER BY N.CLASSIFICACAO, N.NOME",
      [](Date start, std::string&, std::vector<Variant>& values) { values = {Variant(start)}; },
      {"Tipo de Concurso||left", "Número/Ano||center", "Nome||left", "Inscrição||center", "Cargo||left",
       "Admissão||center", "Nomeação||center", "Classificação||center"},
      [](const db::Recordset& r) {
        auto row = std::make_shared<item>();
        row->Dados.push_back(built_cell(kind_text(r.field("TIPO_CONCURSO")), "left",
                                        " ;style=\"white-space: normal;width:5%\""));
        row->Dados.push_back(built_cell(cell_text_escape(number_year_text(r.field("NUMERO_ANO"))), "center", kWide));
        row->Dados.push_back(dash_cell(r.field("NOME"), "left", " ;style=\"white-space: normal;width:50%\""));
        row->Dados.push_back(dash_cell(r.field("INSCRICAO"), "center", " ;style=\"white-space: normal;width:15%\""));
        row->Dados.push_back(dash_cell(r.field("DS_CARGO"), "left", kWide));
        // Admission comes before appointment, as in the headers, although the statement selects
        // them the other way round; fields are read by name, so only the order of these calls
        // counts.
        row->Dados.push_back(dash_cell(r.field("ADMISSAO"), "center", kWide));
        row->Dados.push_back(dash_cell(r.field("NOMEACAO"), "center", kWide));
        row->Dados.push_back(dash_cell(r.field("CLASSIFICACAO"), "center", kWide));
        return row;
      }};
  return competition_page(*this, list, DataInicial, numeroPaginaAtual, itensPorPagina, tipoArquivo);
}

Variant GPClasse::GeraGestaoPessoas_Concursos_DocumentosAnexos(const std::string& idConcursoAnexo) {
  // No page size or procurement area here: only the connection and the trap.
  PersonnelFrame frame(*this, PersonnelFrame::OwnLabel{"Licitações Anexos"}, 0);
  return Variant(frame.run([&](PersonnelFrame&) -> std::string {
    conexao().AbreBanco(strConn, strData);
    db::RecordsetRef rs = run_statement(
        *this, "SELECT * FROM GP_DIM_CONCURSOS_PUBLICOS_DOCUMENTOANEXO WHERE ID = ?", {Variant(idConcursoAnexo)});
    auto header = std::make_shared<Cabecalho>();
    // Returned before the title is set, so a competition without documents gives an empty table
    // with no title, unlike the two lists.
    if (rs->eof()) return MontaTabelaSemRegistros(header, "", "", 0);
    header->colunasNome =
        std::vector<std::string>{"Download||center", "Nome||left", "Data do Arquivo||center", "Descrição||left"};
    header->tabelaTitulo = "Concursos Públicos - Documentos Anexos";
    // The colspan equals the number of columns above and has to follow any change to them.
    header->colunasAgrupadoNome = std::vector<std::string>{"||left||class=\"Class_TDSilver\" colspan=\"4\""};
    // Looked up once, ahead of the rows, and shared by the row builder through its reference
    // capture.
    const std::string folder = web_folder(caminhoAplicacao, false);
    return render_career_table(*rs, header, true, [&](const db::Recordset& r) {
      auto row = std::make_shared<item>();
      row->Dados.push_back(built_cell(download_link(folder, "/upload/AdmPessoal/Concursos/",
                                                    r.field("NM_DIRETORIO_ARQUIVO")),
                                      "center", "style=\"white-space: normal !important;\""));
      row->Dados.push_back(dash_cell(r.field("NM_ARQUIVO"), "left", " ;style=\"white-space: normal;width:10%\""));
      const Variant date = r.field("DT_ARQUIVO");
      // A Null date is passed on as Null for dash_cell to handle; otherwise the formatted text is
      // cut to ten characters, which drops a time that follows the date.
      row->Dados.push_back(dash_cell(date.is_null() ? date : Variant(FormataDataNula(date).substr(0, 10)), "center",
                                     " ;style=\"white-space: normal;width:15%\""));
      row->Dados.push_back(dash_cell(r.field("DS_ARQUIVO"), "left", " ;style=\"white-space: normal;width:60%\""));
      return row;
    });
  }));
}

LUMETRA_REGISTER(GPClasse, 62) {
  using hosting::arg;
  hosting::ClassBuilder<GPClasse> b(info);
  // The argument names follow the parameter order of the C++ method, and at() gives the member's
  // position in the public interface, so neither can be rearranged without affecting callers.
  b.method("GeraGestaoPessoas_Concursos", &GPClasse::GeraGestaoPessoas_Concursos,
           {arg("DataInicial"), arg("Unidade"), arg("TipoConcurso"), arg("numeroPaginaAtual"), arg("itensPorPagina"),
            arg("tipoArquivo")})
      .at(35);
  b.method("GeraGestaoPessoas_Nomeacao_Convocacao", &GPClasse::GeraGestaoPessoas_Nomeacao_Convocacao,
           {arg("DataInicial"), arg("Unidade"), arg("numeroPaginaAtual"), arg("itensPorPagina"), arg("tipoArquivo")})
      .at(36);
  b.method("GeraGestaoPessoas_Concursos_DocumentosAnexos", &GPClasse::GeraGestaoPessoas_Concursos_DocumentosAnexos,
           {arg("idConcursoAnexo")})
      .at(37);
}

}  // namespace lumetra
