// The personnel totals pages as descriptions for the totals walkers: the
// company level, the department levels both ways, the posts of a
// department, every post; the staff of a department and post, which renders
// its own nine columns on the same tail; and their registration.
#include <memory>

#include "core/cabecalho.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "personnel/gp_classe.h"
#include "personnel/totals_table.h"
#include "platform/variant/text_functions.h"

namespace lumetra {

namespace {

// Rows link only while Tela_LotacaoNiveis is shown, though the title comes from
// Tela_LotacaoPeriodo. Exactly one row with headcount 0 gives the empty-result table; no rows at
// all, or one row with a Null headcount, still goes through the normal table. The one Value key
// takes the first link value, the date.
const TotalsPage kPeriodo{
    "Período", "Tela_LotacaoPeriodo", "Tela_LotacaoNiveis", LinkWhen::Shown, "up_GP_LC131_Periodo",
    /*keeps_statement=*/false, /*resets_area=*/true, EmptyTableWhen::OneZeroRow,
    {{"Lotação - Empresa", "nm_Lotacao"}},
    {{LinkKey::Value, "&dtini="}},
};

// The posts page leaves the procurement area as it is.
const TotalsPage kCargo{
    "Cargos", "Tela_LotacaoNiveis", "Tela_LotacaoNiveis", LinkWhen::NoRepetitions, "up_GP_LC131_Cargo",
    /*keeps_statement=*/false, /*resets_area=*/false, EmptyTableWhen::Never,
    {{"Lotação", "nm_Lotacao", "exibir=\"0\""}, {"Cargo", "ds_cargo"}},
    {{LinkKey::Value, "&dtini="}, {LinkKey::Value, "&cdlot="}, {LinkKey::Field, "&cdcargo=", "cd_cargo"}},
};

// Only the date is a Value key, so one link value is enough; the post code is read from the row
// and the Fixed keys add nothing after their own text. With date 20240131 and post 12 a link ends
// in &dtini=20240131&cdcargo=12&appor=1&nivel=1.
const TotalsPage kCargos{
    "Período", "Tela_CargoCargo", "Tela_CargoLotacaoNiveis", LinkWhen::Shown, "up_GP_LC131_GestaoPessoas_Cargos",
    /*keeps_statement=*/true, /*resets_area=*/true, EmptyTableWhen::NoRows,
    {{"Cargo", "ds_Cargo"}},
    {{LinkKey::Value, "&dtini="}, {LinkKey::Field, "&cdcargo=", "cd_Cargo"}, {LinkKey::Fixed, "&appor=1"},
     {LinkKey::Fixed, "&nivel=1"}},
};

// The Value keys take the call's link values in order while the Field key takes none, so
// GeraLotacao must list date, department and level in this order. &cdlot= is the row's own
// department, &cdlothist= the one the call came with.
const DepartmentLevel kLotacao{
    "Lotação", "Tela_LotacaoNiveis", "Tela_LotacaoCargos", "up_GP_LC131_Lotacao",
    /*by_post=*/false, /*skips_empty=*/true, /*keeps_statement=*/false, /*level_warning=*/true,
    {{LinkKey::Value, "&dtini="}, {LinkKey::Field, "&cdlot=", "cd_lotacao"}, {LinkKey::Value, "&cdlothist="},
     {LinkKey::Value, "&nivelhist="}},
};

// Four Value keys need four link values in this order: date, department, post, level. A key moved
// here must move in GeraGestaoPessoas_Lotacoes too, since position alone ties them. Departments
// with a headcount of 0 stay in the list, and a level without rows leaves aviso_nivel untouched.
const DepartmentLevel kLotacoesDoCargo{
    "Período", "Tela_CargoLotacaoNiveis", "Tela_LotacaoCargosLotacao", "up_GP_LC131_GestaoPessoas_Lotacoes",
    /*by_post=*/true, /*skips_empty=*/false, /*keeps_statement=*/true, /*level_warning=*/false,
    {{LinkKey::Value, "&dtini="}, {LinkKey::Field, "&cdlot=", "cd_lotacao"}, {LinkKey::Value, "&cdlothist="},
     {LinkKey::Fixed, "&appor=1"}, {LinkKey::Value, "&cdcargo="}, {LinkKey::Value, "&nivelhist="}},
};

// A date as "dd/mm/yyyy"; Null as "".
Variant admission_text(const Variant& v) { return v.is_null() ? Variant(std::string()) : Variant(FormataDataNula(v)); }

}  // namespace

// The date travels twice: bound as @in_Data for the procedure and as text for the &dtini= key.
std::string GPClasse::GeraPeriodo(const std::string& DataInicial, int32_t itensPorPagina, int16_t tipoArquivo) {
  return run_totals_page(*this, kPeriodo,
                         {{{"@in_Data", Variant(DataInicial)}}, {DataInicial}, itensPorPagina, tipoArquivo});
}

// The two link values fill &dtini= and &cdlot=, while &cdcargo= comes from the row. With one value
// missing, append_keys would throw at the first linked row.
std::string GPClasse::GeraCargo(const std::string& DataInicial, const std::string& cdLotacao, int32_t itensPorPagina,
                                int16_t tipoArquivo) {
  // The statement takes the department trimmed, the links as it was given.
  return run_totals_page(*this, kCargo,
                         {{{"@in_Data", Variant(DataInicial)}, {"@in_lotacao", Variant(trim(cdLotacao))}},
                          {DataInicial, cdLotacao},
                          itensPorPagina,
                          tipoArquivo});
}

std::string GPClasse::GeraGestaoPessoas_Cargos(const std::string& DataInicial, int32_t itensPorPagina,
                                               int16_t tipoArquivo) {
  return run_totals_page(*this, kCargos,
                         {{{"@in_Data", Variant(DataInicial)}}, {DataInicial}, itensPorPagina, tipoArquivo});
}

std::string GPClasse::GeraLotacao(const std::string& DataInicial, int16_t Nivel, int32_t itensPorPagina,
                                  int16_t tipoArquivo, const std::string& codLotacao) {
  // The empty Cargo is not read: kLotacao has by_post false, so the walker binds -1 as the post.
  DepartmentCall call{DataInicial, Nivel, codLotacao, "", itensPorPagina, tipoArquivo,
                      {DataInicial, codLotacao, std::to_string(Nivel)}};
  return run_department_level(*this, kLotacao, call);
}

std::string GPClasse::GeraGestaoPessoas_Lotacoes(const std::string& Cargo, const std::string& DataInicial,
                                                 int16_t Nivel, int32_t itensPorPagina, int16_t tipoArquivo,
                                                 const std::string& codLotacao) {
  // Department and post are both strings, so swapping them here would still compile. Cargo is used
  // in two forms: the walker turns the field into a number for the statements, while the link
  // value keeps the text as given.
  DepartmentCall call{DataInicial, Nivel, codLotacao, Cargo, itensPorPagina, tipoArquivo,
                      {DataInicial, codLotacao, Cargo, std::to_string(Nivel)}};
  return run_department_level(*this, kLotacoesDoCargo, call);
}

// Lists persons instead of totals, so it uses no walker: the title is fixed text, the rows carry
// no link, and a result without rows goes through the same table code.
std::string GPClasse::GeraServidor(const std::string& DataInicial, const std::string& cdLotacao,
                                   const std::string& cdCargo, int32_t itensPorPagina, int16_t tipoArquivo) {
  PersonnelFrame frame(*this, "Servidores", itensPorPagina);
  return frame.run([&](PersonnelFrame& f) -> std::string {
    f.open();
    db::RecordsetRef rs = f.call("up_GP_LC131_Servidor",
                                 {{"@in_Data", Variant(DataInicial)},
                                  {"@in_lotacao", Variant(cdLotacao)},
                                  {"@in_Cargo", Variant(cdCargo)}},
                                 true);
    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = "Gestão de Pessoas / Servidor";
    header->colunasNome = std::vector<std::string>{
        "Nome||left",        "Matrícula||left",          "Admissão||center",  "Salário Base||right", "Proventos||right",
        "Vantagens||right",  "Vencimentos Totais||right", "Descontos||right", "Líquido||right",
    };
    tabela table;
    table.CabecalhoTabela = header;
    for (; !rs->eof(); rs->MoveNext()) {
      auto row = std::make_shared<item>();
      Variant proventos = rs->field("vl_proventos");
      Variant vantagens = rs->field("vl_vantagens");
      // The cells must follow the order of colunasNome, nine for nine. Earnings of 1000 and 250.50
      // give a total of 1250.50; when either is Null the total is Null too, although the other
      // still shows its own amount.
      row->Dados = {
          text_cell(rs->field("nm_Pessoa"), "left"),
          text_cell(Variant(registration_text(rs->field("cd_Matricula"), rs->field("sq_Contrato"))), "left"),
          text_cell(admission_text(rs->field("dt_admissao")), "center"),
          money_cell(rs->field("vl_base")),
          money_cell(proventos),
          money_cell(vantagens),
          money_cell(add_amounts(proventos, vantagens)),
          money_cell(rs->field("vl_descontos")),
          money_cell(rs->field("vl_liquido")),
      };
      table.Items.push_back(std::move(row));
    }
    return render_totals(*this, table, tipoArquivo, false);
  });
}

LUMETRA_REGISTER(GPClasse, 20) {
  using hosting::arg;
  using hosting::opt;
  hosting::ClassBuilder<GPClasse> b(info);
  b.method("GeraCargo", &GPClasse::GeraCargo,
           {arg("DataInicial"), arg("cdLotacao"), arg("itensPorPagina"), arg("tipoArquivo")})
      .at(8);
  b.method("GeraGestaoPessoas_Cargos", &GPClasse::GeraGestaoPessoas_Cargos,
           {arg("DataInicial"), arg("itensPorPagina"), arg("tipoArquivo")})
      .at(9);
  // The argument names follow the order of the method's parameters. codLotacao may be left out and
  // is then the empty text.
  b.method("GeraGestaoPessoas_Lotacoes", &GPClasse::GeraGestaoPessoas_Lotacoes,
           {arg("Cargo"), arg("DataInicial"), arg("Nivel"), arg("itensPorPagina"), arg("tipoArquivo"),
            opt("codLotacao", Variant(std::string()))})
      .at(10);
  b.method("GeraLotacao", &GPClasse::GeraLotacao,
           {arg("DataInicial"), arg("Nivel"), arg("itensPorPagina"), arg("tipoArquivo"),
            opt("codLotacao", Variant(std::string()))})
      .at(23);
  b.method("GeraPeriodo", &GPClasse::GeraPeriodo, {arg("DataInicial"), arg("itensPorPagina"), arg("tipoArquivo")})
      .at(24);
  b.method("GeraServidor", &GPClasse::GeraServidor,
           {arg("DataInicial"), arg("cdLotacao"), arg("cdCargo"), arg("itensPorPagina"), arg("tipoArquivo")})
      .at(25);
  b.method("MontaTextosExplicativos", &GPClasse::MontaTextosExplicativos).at(26);
}

}  // namespace lumetra
