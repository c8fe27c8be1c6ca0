// The salary tables: the posts with a pay table valid at a reference date,
// paged, each linking to that post's salary structures, levels and bands
// (the latest start of validity and the greatest value of each band on or
// before the date), in one unpaged table. Plain statements on the pay table
// of posts and functions, the date and the post bound.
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
#include "platform/text/mask_formatter.h"

namespace lumetra {

namespace {

// Two pages work as a pair: the list finds the posts whose pay table is in force on a date, and
// each of its rows links to the detail page with the post's code and that same date. Both run
// inside a PersonnelFrame under one label, open it before their query, and return a titled empty
// table when nothing is found. Each hands its recordset and a row builder to a shared renderer,
// which makes the table.
constexpr const char* kTablesReport = "Monta Consulta Tabela Cargos e Salários";

}  // namespace

std::string GPClasse::GeraGestaoPessoas_TabelaCargosSalarios(const std::string& DataInicial, const std::string& Unidade,
                                                             int16_t numeroPaginaAtual, int32_t itensPorPagina,
                                                             int16_t tipoArquivo) {
  (void)Unidade;
  PersonnelFrame frame(*this, PersonnelFrame::OwnLabel{kTablesReport}, itensPorPagina);
  return frame.run([&](PersonnelFrame& f) -> std::string {
    f.open();
    // The date is parsed once and used for both the query and the links, so the detail page is
    // asked about the same day as the list.
    const Date reference = reference_date(DataInicial);
    // The one date is bound twice, for the start and for the end of validity, and both limits are
    // inclusive: a post deactivated on 2023-05-31 is still listed for that day and gone for
    // 2023-06-01. A Null deactivation date means no end. DISTINCT folds the many band rows of a
    // post into one, as long as code and description agree.
    db::RecordsetRef rs = run_statement(
        *this,
        "SELECT DISTINCT CODIGO_CARGO, DESCRICAO_CARGO FROM GP_Dim_Tabela_Remuneracao_Cargos_Funcoes"
        " WHERE DATA_INICIO_VALIDADE <= ? AND (DATA_DESATIVACAO IS NULL OR DATA_DESATIVACAO >= ?)"
        " ORDER BY DESCRICAO_CARGO",
        {Variant(reference), Variant(reference)});
    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = "Tabela de Remuneração dos Cargos e Funções";
    // Returned before the column headings are set, so the empty table has the title alone.
    if (rs->eof()) return MontaTabelaSemRegistros(header, "", "", 0);
    header->colunasNome = std::vector<std::string>{"Código||left", "Descrição do Cargo||left"};
    // The same for every row, so it is built once outside the row builder, which captures it by
    // reference.
    const std::string vigencia = "&Vigencia=" + url_value(slashed_date(reference));
    auto make_row = [&](const db::Recordset& r) {
      auto row = std::make_shared<item>();
      row->Dados.push_back(dash_cell(r.field("CODIGO_CARGO"), "left", " ;style=\"white-space: normal;width:5%\""));
      row->Dados.push_back(dash_cell(r.field("DESCRICAO_CARGO"), "left", " ;style=\"white-space: normal;width:35%\""));
      // The code is read again from the column for the link, because the cell text carries
      // alignment and style as well.
      row->URL = URLLink + "&Cargo=" + url_value(TrataNulo(r.field("CODIGO_CARGO"))) + vigencia;
      return row;
    };
    // itensPorPagina is not passed here; it was given to the frame when that was constructed.
    return render_career_list(*this, *rs, header, numeroPaginaAtual, tipoArquivo, make_row);
  });
}

// Cargo and Vigencia are the two values that the list puts into its links, so a change to a
// parameter there must be matched here.
std::string GPClasse::GeraGestaoPessoas_TabelaCargosSalarios_Detalhado(const std::string& Cargo,
                                                                      const std::string& Vigencia) {
  // The 100 only fills the frame's items-per-page argument; no page number is taken and the table
  // is rendered whole.
  PersonnelFrame frame(*this, PersonnelFrame::OwnLabel{kTablesReport}, 100);
  return frame.run([&](PersonnelFrame& f) -> std::string {
    f.open();
    // The list's links carry the date as YYYY/MM/DD; both forms are read.
    const Date reference = reference_date(Vigencia);
    // The date is bound first and the post second, in the order of the placeholders. The two
    // maxima are taken independently within a band: rows from 2022 with 1500.00 and from 2023 with
    // 1400.00 give the start in 2023 and the value 1500.00. The start date takes part in the order
    // but is not shown.
    db::RecordsetRef rs = run_statement(
        *this,
        "SELECT DISTINCT NIVEL_FAIXA_SALARIAL, CODIGO_ESTRUTURA_SALARIAL, DESCRICAO_ESTRUTURA_SALARIAL,"
        " DESCRICAO_NIVEL_SALARIAL, CODIGO_FAIXA_SALARIAL, DESCRICAO_MASCARA,"
        " MAX(DATA_INICIO_VALIDADE) AS DATA_INICIO_VALIDADE, MAX(VALOR_FAIXA_SALARIAL) AS VALOR_FAIXA_SALARIAL"
        " FROM GP_Dim_Tabela_Remuneracao_Cargos_Funcoes WHERE DATA_INICIO_VALIDADE <= ? AND CODIGO_CARGO = ?"
        " GROUP BY NIVEL_FAIXA_SALARIAL, CODIGO_ESTRUTURA_SALARIAL, DESCRICAO_ESTRUTURA_SALARIAL,"
        " DESCRICAO_NIVEL_SALARIAL, CODIGO_FAIXA_SALARIAL, DESCRICAO_MASCARA"
        " ORDER BY NIVEL_FAIXA_SALARIAL, DESCRICAO_NIVEL_SALARIAL, CODIGO_FAIXA_SALARIAL, DATA_INICIO_VALIDADE,"
        " VALOR_FAIXA_SALARIAL",
        {Variant(reference), Variant(Cargo)});
    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = "Detalhamento da Tabela de Remuneração dos Cargos e Funções";
    if (rs->eof()) return MontaTabelaSemRegistros(header, "", "", 0);
    header->colunasNome = std::vector<std::string>{
        "Código Estrutura Salarial||center", "Descrição Estrutura Salarial||left", "Nível||center",
        "Descrição do Nível||left",          "Faixa||center",                      "Valor da Faixa Salarial||right"};
    // The six cells follow the order of the six headings set above, and the widths in their styles
    // add up to 95%.
    auto make_row = [&](const db::Recordset& r) {
      auto row = std::make_shared<item>();
      row->Dados.push_back(
          dash_cell(r.field("CODIGO_ESTRUTURA_SALARIAL"), "center", "style=\"white-space: normal;width:16%\""));
      row->Dados.push_back(
          dash_cell(r.field("DESCRICAO_ESTRUTURA_SALARIAL"), "left", "style=\"white-space: normal;width:16%\""));
      row->Dados.push_back(dash_cell(r.field("NIVEL_FAIXA_SALARIAL"), "center", "style=\"white-space: normal;width:16%\""));
      row->Dados.push_back(
          dash_cell(r.field("DESCRICAO_NIVEL_SALARIAL"), "left", "style=\"white-space: normal;width:25%\""));
      const Variant code = r.field("CODIGO_FAIXA_SALARIAL");
      // A Null code stays Null and skips the mask, so that dash_cell itself sees that there is no
      // value instead of receiving a formatted text.
      const Variant shaped =
          code.is_null() ? Variant::null() : Variant(mask_formatter().format(code, r.field("DESCRICAO_MASCARA")));
      row->Dados.push_back(dash_cell(shaped, "center", "style=\"white-space: normal;width:16%\""));
      // The amount is already formatted text at this point, so it goes through built_cell and not
      // through dash_cell like the raw columns.
      row->Dados.push_back(built_cell(FormataMoeda(r.field("VALOR_FAIXA_SALARIAL"), 2), "right",
                                      "style=\"white-space: normal;width:15%\""));
      return row;
    };
    return render_career_table(*rs, header, false, make_row);
  });
}

LUMETRA_REGISTER(GPClasse, 61) {
  using hosting::arg;
  hosting::ClassBuilder<GPClasse> b(info);
  b.method("GeraGestaoPessoas_TabelaCargosSalarios", &GPClasse::GeraGestaoPessoas_TabelaCargosSalarios,
           {arg("DataInicial"), arg("Unidade"), arg("numeroPaginaAtual"), arg("itensPorPagina"), arg("tipoArquivo")})
      .at(34);
  // The names are listed in the order of the C++ parameters, and they are the same words the list
  // writes into its links.
  b.method("GeraGestaoPessoas_TabelaCargosSalarios_Detalhado",
           &GPClasse::GeraGestaoPessoas_TabelaCargosSalarios_Detalhado, {arg("Cargo"), arg("Vigencia")})
      .at(39);
}

}  // namespace lumetra
