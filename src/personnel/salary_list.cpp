// The salary list: what each employee contract of the entity was paid in one
// competence month, one row per contract and payroll computation, filtered
// by name, post and department and paged by the paged-list walker, each row
// leading to its detailed payslip; the pay-term notes box under a page. The
// entity's release switches (MASTER_DW) go to the procedure, which decides
// what is published. The emergency-hiring view adds the situation column.
#include <memory>

#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "core/tabela_sem_registros.h"
#include "personnel/payroll_parameters.h"
#include "report/paged_list.h"
#include "services/query_runner.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

// Turns a year-and-month text, three text filters and a page number into one page of pay rows. The
// release switches are read first and go to the stored procedure together with the filters; the
// recordset that comes back is walked by render_paged_list, which calls the row builder defined
// here. The emergency flag is worked out once and decides title, headings and cells alike, so that
// both lists of columns stay the same length. The small helpers convert single values for the
// procedure's parameters and for the payroll type cell.
constexpr const char* kReport = "Monta Consulta Salários Colaboradores";
constexpr const char* kProcedure = "up_BuscaSalarioPorColaborador";

// A number read from text as the host converts it; an omitted or empty
// emergency switch is the ordinary view, 0.
Variant number_of(const std::string& text) { return Variant(to_int32(Variant(text))); }

// The procedure gets its switches as 16-bit numbers, 1 for on and 0 for off, not as booleans.
Variant switch_value(bool on) { return Variant(static_cast<int16_t>(on ? 1 : 0)); }

// The "Tipo da Folha" text; type 10 names its competence month ("(MM/YYYY)"
// of a DD/MM/YYYY text), an unnamed type is an empty cell.
std::string payroll_type_text(const Variant& tp_Calculo, const Variant& dt_Competencia) {
  const char* name = payroll_type_name(tp_Calculo);
  // The name can be a null pointer, from which a std::string must not be built, so this test has
  // to stay ahead of the assignment.
  if (!name) return "";
  std::string text = name;
  if (to_double(tp_Calculo) == 10) {
    const std::string date = TrataNulo(dt_Competencia);
    // Dropping three characters removes the day and its slash: 01/05/2023 leaves 05/2023, and the
    // cell ends in " (05/2023)". The length test is there because substr(3) throws on a text
    // shorter than three; such a text gives empty brackets.
    text += " (" + (date.size() > 3 ? first_characters(date.substr(3), 10) : std::string()) + ")";
  }
  return text;
}

}  // namespace

// The whole page is built in a lambda that trapped_page runs under the report's label. tipoArquivo
// 0 gets the notes box and, without rows, a headed empty table; any other value gets no notes and,
// without rows, the word fimarquivo.
std::string GPClasse::MontaConsultaSalariosColaboradores(const std::string& AnoVigencia, const std::string& Cargo,
                                                         const std::string& Lotacao,
                                                         const std::string& NomeColaborador,
                                                         int16_t numeroPaginaAtual, int32_t itensPorPagina,
                                                         int16_t tipoArquivo,
                                                         const std::string& IdSituacaoEmergencia) {
  return trapped_page(*this, kReport, [&]() -> std::string {
    // From here on the count that begin_paged_list returns is the one to use, not itensPorPagina;
    // it reaches the walker through the PagedCall.
    const int32_t per_page = begin_paged_list(itensPorPagina);
    Tela tela = CarregaTela(true, "Tela_ConsultaSalarioColaboradorFiltro", caminhoAplicacao);
    set_lc_navigation_origin(0);

    // Just the exact text "1" switches the title and the extra column. The procedure still
    // receives the number of any other text, so "2" is passed on as 2 while the page keeps its
    // ordinary columns.
    const bool emergency = IdSituacaoEmergencia == "1";
    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = emergency ? "Contratação de Pessoal" : tela.Titulo;
    std::vector<std::string> columns{"Matrícula||left", "Tipo da Folha||center", "Nome||center", "Cargo||center",
                                     "Vínculo Empregatício||center"};
    // The situation stands between the bond and the first amount. make_row adds its cell at the
    // same place under the same flag; if the two differed, every amount would sit one heading off.
    if (emergency) columns.emplace_back("Situação||center");
    for (const char* h : {"Salário Base", "Proventos", "Vantagens", "Vencimentos Totais", "Descontos", "Líquido"}) {
      columns.push_back(std::string(h) + "||center");
    }
    // Counted before the vector is moved into the header, since its size cannot be relied on
    // afterwards: 5 texts and 6 amounts make 11, or 12 with the situation.
    const auto column_count = static_cast<int16_t>(columns.size());
    header->colunasNome = std::move(columns);

    const PayrollRelease release = read_payroll_release(*this, ReleaseKind::List, kKeepKind);

    conexao().AbreBanco(strConn, strData);
    // The parameters carry empty names, so their order is what identifies them: year, month, name,
    // post, department, the four release switches, the emergency number. AnoVigencia is year and
    // month run together: "202305" gives 2023 and 5. With four characters or fewer the month is
    // converted from an empty text, because substr(4) would throw on a shorter one.
    db::RecordsetRef rs = run_procedure(
        *this, kProcedure,
        std::vector<Parameter>{{"", number_of(first_characters(AnoVigencia, 4))},
                               {"", number_of(AnoVigencia.size() > 4 ? first_characters(AnoVigencia.substr(4), 2)
                                                                      : std::string())},
                               {"", Variant(NomeColaborador)},
                               {"", Variant(Cargo)},
                               {"", Variant(Lotacao)},
                               {"", switch_value(release.mensal)},
                               {"", switch_value(release.complementar)},
                               {"", switch_value(release.rescisao)},
                               {"", switch_value(release.decimo_terceiro)},
                               {"", IdSituacaoEmergencia.empty() ? Variant(int32_t{0})
                                                                 : number_of(IdSituacaoEmergencia)}});
    if (rs->eof()) return tipoArquivo == 0 ? MontaTabelaSemRegistros(header, "", "", column_count) : "fimarquivo";

    // Builds the row for the record the walker stands on. It captures locals by reference, so it
    // can be used only while this lambda runs, and it must push its cells in the order of the
    // headings above.
    auto make_row = [&](const db::Recordset& r) {
      auto row = std::make_shared<item>();
      const Variant matricula = r.field("cd_Matricula"), contrato = r.field("sq_Contrato");
      const Variant tipo = r.field("tp_Calculo"), competencia = r.field("dt_Competencia");
      // The alignment is added after the escaping, so the bars that separate it from the text are
      // never escaped themselves.
      auto text = [&](const char* field) { return cell_text_escape(TrataNuloTraco(r.field(field))) + "||left"; };
      row->Dados.push_back(cell_text_escape(registration_text(matricula, contrato)) + "||left");
      row->Dados.push_back(cell_text_escape(payroll_type_text(tipo, competencia)) + "||left");
      row->Dados.push_back(text("nm_pessoa"));
      row->Dados.push_back(text("ds_cargo"));
      row->Dados.push_back(text("ds_VinculoEmpregaticio"));
      if (emergency) row->Dados.push_back(text("ds_situacaoEmergencia"));
      // These fields follow the order of the six amount headings; a change to one list needs the
      // same change to the other.
      for (const char* field : {"salario_base", "proventos", "vantagens", "vencimentos_totais", "descontos", "liquido"}) {
        row->Dados.push_back(FormataMoeda(r.field(field), 2) + "||right");
      }
      // The link takes the column values themselves, URL-encoded, and not the cell texts, which
      // hold a combined registration and a payroll label. Contract, type and competence are all
      // needed because one registration can fill several rows.
      row->URL = URLLink + "&CdMatricula=" + url_value(TrataNulo(matricula)) + "&sqContrato=" +
                 url_value(TrataNulo(contrato)) + "&tpCalculo=" + url_value(TrataNulo(tipo)) + "&dtCompetencia=" +
                 url_value(TrataNulo(competencia));
      return row;
    };

    const PagedList list{.short_result_page_one = false, .position_text = false, .totals = true};
    const std::string paging = URLLink + "&numpag=";
    PagedCall call{per_page, numeroPaginaAtual, tipoArquivo, "", paging, paging, "", "", ""};
    // For other values of tipoArquivo the note stays as the initialiser above leaves it, and its
    // texts are not built at all.
    if (tipoArquivo == 0) call.note = MontaTextosExplicativos();
    tabela table;
    table.CabecalhoTabela = header;
    return render_paged_list(*rs, table, list, call, make_row);
  });
}

LUMETRA_REGISTER(GPClasse, 43) {
  using hosting::arg;
  using hosting::opt;
  hosting::ClassBuilder<GPClasse> b(info);
  // The argument names stand in the order of the C++ parameters. Leaving out IdSituacaoEmergencia
  // gives the empty text, which means the ordinary columns and a 0 for the procedure.
  b.method("MontaConsultaSalariosColaboradores", &GPClasse::MontaConsultaSalariosColaboradores,
           {arg("AnoVigencia"), arg("Cargo"), arg("Lotacao"), arg("NomeColaborador"), arg("numeroPaginaAtual"),
            arg("itensPorPagina"), arg("tipoArquivo"), opt("IdSituacaoEmergencia", Variant(std::string()))})
      .at(32);
}

}  // namespace lumetra
