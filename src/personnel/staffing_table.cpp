// The staffing table: for one competence, the posts created and filled, by
// regime (the summary form, a procedure) or by post and regime with the law
// that created the post and the free posts (the detailed form, a grouped
// query). A portal parameter of MASTER_DW picks the form; it is read on the
// parameter connection, which closes before anything else runs.
#include <memory>

#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "core/tabela_sem_registros.h"
#include "personnel/personnel_frame.h"
#include "personnel/staff_lists.h"
#include "personnel/totals_table.h"
#include "services/query_runner.h"

namespace lumetra {

namespace {

constexpr const char* kSwitch = "SELECT B_QUADRO_VAGAS_DETALHES FROM PARAMETRIZACOES_PORTAL";

constexpr const char* kDetailed =
    "SELECT c.cd_Cargo, C.ds_Cargo, Q.ds_TipoCargo AS Regime, C.nr_LeiCargo, C.dt_LeiCargo, "
    "SUM(Q.nr_vagasCriadas) AS vagasCriadas, SUM(Q.nr_vagasPreenchidas) AS vagasPreenchidas, "
    "SUM(Q.nr_vagasCriadas - Q.nr_vagasPreenchidas) AS VagasLivres "
    "FROM GP_Dim_QuadroVagas AS Q INNER JOIN GP_Dim_CargoCAD AS C ON Q.cd_cargo = C.cd_Cargo "
    "WHERE dt_competencia = ? "
    "GROUP BY c.cd_Cargo, C.ds_Cargo, Q.ds_TipoCargo, C.nr_LeiCargo, C.dt_LeiCargo, Q.dt_competencia";

// The style of the detailed form's cells, after the row colour.
constexpr const char* kWidths[] = {
    "white-space: normal;width:30%", "white-space: normal;width:10%", "white-space: normal;width:4%",
    "white-space: normal;width:4%",  "white-space: normal;width:4%",  "white-space: normal;width:10%",
    "white-space: normal;width:2%",  "white-space: normal;width:2%",
};

// The form switch: B_QUADRO_VAGAS_DETALHES of MASTER_DW, 0 without a row or
// for Null. The parameter connection is closed on every exit.
int16_t read_form_switch(GPClasse& gp) {
  Conexao& parametros = gp.conexao_parametros();
  parametros.AbreBanco(gp.strConn, "MASTER_DW");
  try {
    gp.strSQL = kSwitch;
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(kSwitch, parametros);
    int16_t form = 0;
    if (!rs->eof()) {
      Variant v = rs->field("B_QUADRO_VAGAS_DETALHES");
      if (!v.is_null()) form = to_int16(v);
    }
    rs->Close();
    parametros.FechaBanco();
    return form;
  } catch (...) {
    parametros.FechaBanco();
    throw;
  }
}

// Adds a count to its total; a Null adds nothing.
void add_count(int32_t& total, const Variant& v) {
  if (v.is_null()) return;
  if (__builtin_add_overflow(total, to_int32(v), &total)) throw Error(kErrOverflow);
}

// A cell's text: Null as `null_text`, anything else escaped.
std::string value_text(const Variant& v, const char* null_text = "") {
  return v.is_null() ? std::string(null_text) : html_escape(TrataNulo(v));
}

std::string cell(const std::string& text, const char* align, const std::string& attributes = "") {
  return attributes.empty() ? text + "||" + align : text + "||" + align + "||" + attributes;
}

// The bold totals row: "Total" over `span` columns, then each counter.
std::shared_ptr<item> totals_row(int span, std::initializer_list<int32_t> counters) {
  auto row = std::make_shared<item>();
  row->Dados.push_back("Total||left||colspan=\"" + std::to_string(span) + "\" style=\"font-weight:bold;\"");
  for (int32_t c : counters) {
    row->Dados.push_back(std::to_string(c) + "||right||style=\"font-weight:bold;white-space: nowrap;\"");
  }
  return row;
}

}  // namespace

std::string GPClasse::GeraGestaoPessoasQuadroPessoal(const std::string& DataInicial, const std::string& Unidade,
                                                     int32_t itensPorPagina, int16_t tipoArquivo) {
  (void)Unidade;  // part of the signature only
  PersonnelFrame frame(*this, "Quadro de Pessoal", itensPorPagina);
  return frame.run([&](PersonnelFrame& f) -> std::string {
    Tela tela = f.tela("Tela_QuadroPessoalPeriodo");
    f.open();
    const bool detailed = read_form_switch(*this) != 0;

    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = tela.Titulo;
    db::RecordsetRef rs;
    if (detailed) {
      strSQL = kDetailed;
      rs = executeCommandWithIsolationLevelSNAPSHOT(strSQL, conexao(), {Variant(DataInicial)});
    } else {
      rs = f.call("up_GP_LC131_QuadroVagas", {{"", Variant(DataInicial)}}, true);
    }
    if (rs->RecordCount() == 0) return MontaTabelaSemRegistros(header, "", "", 0);

    tabela table;
    table.CabecalhoTabela = header;
    int32_t criadas = 0, preenchidas = 0, livres = 0;
    if (!detailed) {
      header->colunasNome = std::vector<std::string>{"Regime||left", "Vagas Criadas||center", "Vagas Preenchidas||center"};
      for (; !rs->eof(); rs->MoveNext()) {
        Variant vc = rs->field("VagasCriadas"), vp = rs->field("VagasPreenchidas");
        auto row = std::make_shared<item>();
        row->Dados = {cell(value_text(rs->field("Regime"), "Outros"), "left"), cell(value_text(vc, "0"), "right"),
                      cell(value_text(vp), "right")};
        add_count(criadas, vc);
        add_count(preenchidas, vp);
        table.Items.push_back(std::move(row));
      }
      table.Items.push_back(totals_row(1, {criadas, preenchidas}));
    } else {
      header->colunasNome = std::vector<std::string>{
          "Código||center",       "Cargo||left",          "Regime||left",          "Número da Lei||left",
          "Data da Lei||center",  "Vagas Criadas||right", "Vagas Preenchidas||right", "Vagas Livres||right"};
      RowColours colours;
      for (; !rs->eof(); rs->MoveNext()) {
        Variant vc = rs->field("VagasCriadas"), vp = rs->field("VagasPreenchidas"), vl = rs->field("VagasLivres");
        const std::string texts[] = {value_text(rs->field("cd_Cargo")),    value_text(rs->field("ds_Cargo")),
                                     value_text(rs->field("Regime"), "Outros"), value_text(rs->field("nr_LeiCargo")),
                                     value_text(rs->field("dt_LeiCargo")), value_text(vc, "0"),
                                     value_text(vp),                       value_text(vl)};
        const char* aligns[] = {"center", "left", "left", "left", "center", "right", "right", "right"};
        auto row = std::make_shared<item>();
        for (size_t i = 0; i < 8; ++i) row->Dados.push_back(cell(texts[i], aligns[i], colours.attributes(kWidths[i])));
        add_count(criadas, vc);
        add_count(preenchidas, vp);
        add_count(livres, vl);
        colours.next();
        table.Items.push_back(std::move(row));
      }
      table.Items.push_back(totals_row(5, {criadas, preenchidas, livres}));
    }
    return table.MontaTabela(true, tipoArquivo > 0, true, false);
  });
}

LUMETRA_REGISTER(GPClasse, 40) {
  using hosting::arg;
  hosting::ClassBuilder<GPClasse> b(info);
  b.method("GeraGestaoPessoasQuadroPessoal", &GPClasse::GeraGestaoPessoasQuadroPessoal,
           {arg("DataInicial"), arg("Unidade"), arg("itensPorPagina"), arg("tipoArquivo")})
      .at(11);
}

}  // namespace lumetra
