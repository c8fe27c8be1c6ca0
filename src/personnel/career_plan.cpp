// The career and salary plan: for a competence period, one row per month,
// post, salary band and bond, with the band's head count from a statement
// run for each row shown, paged, each row linking to the staff of that post
// and band; and that staff page: the employees of one post, bond and band
// salary in the period, their CPF masked, in one unpaged table. Both are
// plain statements on the plan table, every value bound.
#include <memory>
#include <string>
#include <vector>

#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela_sem_registros.h"
#include "personnel/career_pages.h"
#include "personnel/cpf_mask.h"
#include "personnel/personnel_frame.h"
#include "personnel/staff_lists.h"
#include "platform/amount/amount_text.h"
#include "platform/text/mask_formatter.h"
#include "platform/variant/error.h"
#include "platform/variant/number_text.h"
#include "platform/variant/text_functions.h"
#include "services/text_services.h"

namespace lumetra {

namespace {

// Builds two linked pages by growing a SQL text and a list of bound values together, then running
// both through run_statement. Values bind by position, so each condition must append its values in
// the order of its question marks. On the plan page the row maker runs a count statement and
// writes a link whose post, bond and band value come back as conditions of the staff page. Both
// pages take their dates from competence_period and return early with a table of its own kind when
// nothing is found.
constexpr const char* kPlanReport = "Monta Consulta Plano Cargos e Salários";

// The competence period of a year and two months as dates (error 13 for a
// year or month that gives none).
struct Period {
  Date start, end;
};
Period competence_period(GPClasse& gp, const std::string& AnoGP, const std::string& MesInicialGP,
                         const std::string& MesFinalGP) {
  CompetenceRange range = competence_range(gp, AnoGP, MesInicialGP, MesFinalGP);
  // Both ends become dates here, so a month that doesn't exist fails before any SQL is built.
  return {reference_date(range.start), reference_date(range.end)};
}

// The band salary as a plain number text: no grouping, no trailing zeros,
// "." before the decimals (1234,50 gives 1234.5).
std::string band_value_text(const Variant& v) {
  std::string text = TrataNulo(v);
  // The result is bound in the count statement and also put in the link as ValorFaixa, which the
  // staff page parses with "." as the decimal sign; a comma would not be read as one.
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  return text;
}

// The codes of a bond list, one bound value each (a number where it reads
// as one); the empty list is "0".
std::vector<Variant> bond_codes(const std::string& list) {
  std::vector<Variant> out;
  for (std::string_view piece : split(list, ",")) {
    std::string code = trim(piece);
    // Blank pieces are dropped, so "1, ,5" gives two values and not three.
    if (code.empty()) continue;
    // Both tests are needed. Number parsing alone would accept 1.5, which is no whole number, and
    // the character test alone would let "1-2" through. A piece that fails either one is bound as
    // text.
    if (parse_number(code, NumberStyle::english()) && code.find_first_not_of("0123456789-") == std::string::npos) {
      out.emplace_back(to_int32(Variant(code)));
    } else {
      out.emplace_back(code);
    }
  }
  // SQL does not accept an empty IN list, so there must be at least one value to bind.
  if (out.empty()) out.emplace_back(int32_t{0});
  return out;
}

// Indexed by cell position, counted from 0. The month cell takes no attributes, so entry 0 only
// keeps the other indexes in step with their cells.
const char* const kPlanAttributes[] = {
    nullptr,
    " ;style=\"white-space: normal;width:5%\"",
    " ;style=\"white-space: normal;width:35%\"",
    " ;style=\"white-space: normal;width:10%\"",
    " ;style=\"white-space: normal;width:7%\"",
    " ;style=\"white-space: normal;width:10%\"",
    " ;style=\"white-space: normal;width:20%\"",
    " ;style=\"white-space: normal;width:20%\"",
};

}  // namespace

std::string GPClasse::GeraGestaoPessoas_PlanoCargosSalarios(
    const std::string& DataInicial, const std::string& Unidade, int16_t numeroPaginaAtual, const std::string& Cargo,
    const std::string& cdVinculo, const std::string& nmVinculo, const std::string& FaixaSalarialDE,
    const std::string& FaixaSalarialATE, int32_t itensPorPagina, int16_t tipoArquivo, const std::string& AnoGP,
    const std::string& MesInicialGP, const std::string& MesFinalGP) {
  (void)DataInicial;  // the period comes from AnoGP and the months
  (void)Unidade;
  (void)nmVinculo;
  PersonnelFrame frame(*this, PersonnelFrame::OwnLabel{kPlanReport}, itensPorPagina);
  return frame.run([&](PersonnelFrame& f) -> std::string {
    f.open();
    // The kind is compared as a number; "" and "0" take no condition.
    int32_t kind = cdVinculo.empty() ? 0 : to_int32(Variant(cdVinculo));
    // Kinds fall into three groups: 0 adds no bond condition, 3 to 5 go through the cession table,
    // and the rest filter by a list of bond codes. A kind with no list of its own, such as 9,
    // keeps the "0" set below and so asks for bond code 0.
    const bool list_kind = kind != 0 && kind != 3 && kind != 4 && kind != 5;
    std::string list = "0";
    if (kind == 1 || kind == 2 || kind == 6 || kind == 7 || kind == 8) {
      BondLists lists = read_bond_lists(*this);
      list = kind == 1   ? lists.efetivos
             : kind == 2 ? lists.comissionados
             : kind == 6 ? lists.estagiarios
             : kind == 7 ? lists.temporarios
                         : lists.agentes_politicos;
    }
    const Period period = competence_period(*this, AnoGP, MesInicialGP, MesFinalGP);
    const bool cession = kind >= 3 && kind <= 5;

    // The plan table can hold several people for one band, as the count further down shows, and
    // DISTINCT folds them into one row. The post code is padded for display, so 37 is read as
    // 0037.
    std::string sql =
        "SELECT DISTINCT RIGHT(CONCAT('0000', P.cd_Cargo), 4) AS cd_Cargo, C.ds_Cargo, P.nr_LeiCargo, P.cd_Faixa,"
        " P.vl_SalarioFaixa, P.cd_VinculoEmpregaticio, V.ds_VinculoEmpregaticio, P.ds_MascaraSalarial,"
        " P.dt_Competencia FROM GP_Dim_PlanoCargosSalarios P"
        " INNER JOIN GP_Dim_CargoCAD C ON C.cd_Cargo = P.cd_Cargo"
        " INNER JOIN GP_Dim_VinculoEmpregaticio V ON V.cd_VinculoEmpregaticio = P.cd_VinculoEmpregaticio";
    // The join must be added before the WHERE text. Being an inner join, it keeps only
    // registrations that have a cession record.
    if (cession) sql += " INNER JOIN GP_Dim_Cedencia CE ON CE.cd_Matricula = P.nr_Matricula";
    sql += " WHERE P.id_PlanoCargosSalarios <> -1 AND P.dt_Competencia BETWEEN ? AND ?";
    // The two dates answer the first two question marks. Each block below adds its text and its
    // values together, which keeps the two in step.
    std::vector<Variant> values{Variant(period.start), Variant(period.end)};
    if (list_kind) {
      std::vector<Variant> codes = bond_codes(list);
      sql += " AND P.cd_VinculoEmpregaticio IN (";
      // One question mark for each code: three codes give "?, ?, ?". The codes themselves are
      // never written into the text.
      for (size_t i = 0; i < codes.size(); ++i) sql += i ? ", ?" : "?";
      sql += ")";
      values.insert(values.end(), codes.begin(), codes.end());
    }
    if (!Cargo.empty()) {
      // The collation ignores case and accents, so "medico" finds "MÉDICO", and the percent signs
      // let the text match anywhere in the post's name.
      sql += " AND UPPER(C.ds_Cargo) COLLATE Latin1_General_CI_AI LIKE ?";
      values.emplace_back("%" + ucase(Cargo) + "%");
    }
    // The two limits are independent and inclusive; with only one given, the range stays open at
    // the other end.
    if (!FaixaSalarialDE.empty()) {
      sql += " AND P.vl_SalarioFaixa >= ?";
      values.push_back(Variant(read_amount_text(FaixaSalarialDE)));
    }
    if (!FaixaSalarialATE.empty()) {
      sql += " AND P.vl_SalarioFaixa <= ?";
      values.push_back(Variant(read_amount_text(FaixaSalarialATE)));
    }
    // Kind 3 has the join but no condition here, so it takes both values of the flag; 4 asks for 0
    // and 5 for 1. The CE alias exists only because these kinds added the join.
    if (kind == 4 || kind == 5) {
      sql += " AND CE.in_cedido = ?";
      values.emplace_back(int32_t{kind == 4 ? 0 : 1});
    }
    // Every year: no year condition, so the all-years plan lists them all.
    if (AnoGP != "0") {
      sql += " AND P.nr_Ano = ?";
      values.emplace_back(AnoGP);
    }
    // The months are tested apart from the dates because a range over several years also covers
    // the months between: for January to March of all years, the dates alone would let in June of
    // a middle year.
    sql += " AND P.nr_Mes BETWEEN ? AND ? ORDER BY C.ds_Cargo, P.vl_SalarioFaixa";
    values.emplace_back(MesInicialGP);
    values.emplace_back(MesFinalGP);
    db::RecordsetRef rs = run_statement(*this, sql, values);

    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = "Plano de Cargos e Salários";
    if (rs->eof()) return MontaTabelaSemRegistros(header, "", "", 0);
    header->colunasNome = std::vector<std::string>{
        "Competência||center", "Código||left", "Descrição do Cargo||left", "Lei de Criação||left", "Faixa||left",
        "Valor Salarial Faixa||right", "Vínculo||left", "Quantidade Funcionários Faixa||right"};

    const bool all_years = AnoGP == "0";
    std::string period_keys;
    if (all_years) {
      // With all years the link carries month names and no dates, since no single pair of dates
      // describes the choice.
      period_keys = "&Ano=Todos&Mês Inicial=" + url_value(RetornaDescricaoMes(Variant(MesInicialGP))) +
                    "&Mês Final=" + url_value(RetornaDescricaoMes(Variant(MesFinalGP)));
    } else {
      period_keys = "&Vigencia Inicial=" + url_value(slashed_date(period.start)) +
                    "&Vigencia Final=" + url_value(slashed_date(period.end));
    }
    // The conditions are the keys that set one listed row apart, so the count belongs to that
    // month, post, bond and band alone.
    const std::string count_sql =
        "SELECT COUNT(cd_Pessoa) AS TotalPessoas FROM GP_Dim_PlanoCargosSalarios WHERE dt_Competencia = ?"
        " AND vl_SalarioFaixa = ? AND cd_Cargo = ? AND cd_VinculoEmpregaticio = ? AND cd_Faixa = ?";
    auto make_row = [&](const db::Recordset& r) {
      const Variant code = r.field("cd_Cargo"), faixa = r.field("cd_Faixa"), bond = r.field("cd_VinculoEmpregaticio");
      const Variant competencia = r.field("dt_Competencia");
      const std::string value_text = band_value_text(r.field("vl_SalarioFaixa"));
      // The values follow the question marks: month, band value, post, bond, band. The padded post
      // code is turned back into a number, 0037 into 37. These calls go through run_statement too,
      // so strSQL ends up with the count's text after a row is made.
      db::RecordsetRef count = run_statement(
          *this, count_sql, {competencia, Variant(value_text), Variant(to_int32(code)), bond, Variant(TrataNulo(faixa))});

      auto row = std::make_shared<item>();
      std::string month = " - ";
      // The date's text has the day first, so 01/03/2024 gives 03/2024 from positions 3 and 6. A
      // null must skip this, because substr throws when it starts past the end of the text.
      if (!competencia.is_null()) {
        const std::string text = TrataNulo(competencia);
        month = text.substr(3, 2) + "/" + text.substr(6, 4);
      }
      row->Dados.push_back(built_cell(month, "center"));
      row->Dados.push_back(dash_cell(code, "left", kPlanAttributes[1]));
      row->Dados.push_back(dash_cell(r.field("ds_Cargo"), "left", kPlanAttributes[2]));
      row->Dados.push_back(dash_cell(r.field("nr_LeiCargo"), "left", kPlanAttributes[3]));
      // The mask is applied only to a band that has a value; a null is passed on as null so that
      // dash_cell decides how it looks.
      const Variant shaped =
          faixa.is_null() ? Variant::null() : Variant(mask_formatter().format(faixa, r.field("ds_MascaraSalarial")));
      row->Dados.push_back(dash_cell(shaped, "left", kPlanAttributes[4]));
      row->Dados.push_back(built_cell(FormataMoeda(r.field("vl_SalarioFaixa"), 2), "right", kPlanAttributes[5]));
      row->Dados.push_back(dash_cell(r.field("ds_VinculoEmpregaticio"), "left", kPlanAttributes[6]));
      row->Dados.push_back(dash_cell(count->field("TotalPessoas"), "right", kPlanAttributes[7]));

      // The link takes the plain value and not the formatted amount in the cell, because the staff
      // page has to parse it and compare it with the column.
      row->URL = URLLink + "&Cargo=" + url_value(TrataNulo(code)) + period_keys + "&ValorFaixa=" +
                 url_value(value_text) + "&Vinculo=" + url_value(TrataNulo(bond));
      // The band code is left out for all years, and the staff page then adds no band condition.
      if (!all_years) row->URL += "&CdFaixa=" + url_value(TrataNulo(faixa));
      return row;
    };
    return render_career_list(*this, *rs, header, numeroPaginaAtual, tipoArquivo, make_row);
  });
}

// Lists the people behind one row of the plan. It filters by the same post, bond and band value as
// the plan's count, but over the whole period and not one month, so the number of rows can differ
// from the count shown there.
std::string GPClasse::GeraGestaoPessoas_PlanoCargosSalarios_Detalhado(
    const std::string& Cargo, const std::string& Vigencia, const std::string& ValorFaixa, const std::string& Vinculo,
    const std::string& AnoGP, const std::string& MesInicialGP, const std::string& MesFinalGP,
    int16_t VinculoCedidoRecebido, const std::string& CdFaixa) {
  (void)Vigencia;  // the period comes from AnoGP and the months
  PersonnelFrame frame(*this, PersonnelFrame::OwnLabel{kPlanReport}, 100);
  return frame.run([&](PersonnelFrame& f) -> std::string {
    f.open();
    const Period period = competence_period(*this, AnoGP, MesInicialGP, MesFinalGP);
    // The band value is a number with "." before its decimals; one that is
    // none fails here as the server would fail to read it.
    if (!parse_number(ValorFaixa, NumberStyle::english())) throw Error(kErrTypeMismatch);
    const bool cession = VinculoCedidoRecebido == 4 || VinculoCedidoRecebido == 5;
    std::string sql =
        "SELECT DISTINCT P.nr_Matricula, P.sq_contrato, PE.nm_Pessoa, PE.nr_CPF, L.nm_Lotacao,"
        " V.ds_VinculoEmpregaticio, P.dt_Admissao, P.dt_InicioCargo, P.vl_SalarioFaixa"
        " FROM GP_Dim_PlanoCargosSalarios P"
        " INNER JOIN GP_Dim_Pessoa PE ON PE.cd_Pessoa = P.cd_Pessoa"
        " INNER JOIN GP_Dim_Lotacao L ON L.cd_Lotacao = P.cd_Lotacao"
        " INNER JOIN GP_Dim_VinculoEmpregaticio V ON V.cd_VinculoEmpregaticio = P.cd_VinculoEmpregaticio";
    // A left join, unlike the plan's inner one, because kind 4 also accepts people with no cession
    // record, whose in_Cedido is null. For kind 5 the test for 1 drops those nulls again.
    if (cession) sql += " LEFT JOIN GP_Dim_Cedencia CE ON CE.cd_Matricula = P.nr_Matricula";
    sql +=
        " WHERE P.id_PlanoCargosSalarios <> -1 AND P.dt_Competencia BETWEEN ? AND ? AND P.cd_Cargo = ?"
        " AND P.cd_VinculoEmpregaticio = ? AND P.vl_SalarioFaixa = ?";
    // Post and bond are bound as numbers, so the padded 0037 from the link matches 37. The band
    // value stays the text that was just checked.
    std::vector<Variant> values{Variant(period.start), Variant(period.end), Variant(to_int32(Variant(Cargo))),
                                Variant(to_int32(Variant(Vinculo))), Variant(ValorFaixa)};
    if (VinculoCedidoRecebido == 4) sql += " AND (CE.in_Cedido = 0 OR CE.in_Cedido IS NULL)";
    if (VinculoCedidoRecebido == 5) sql += " AND CE.in_Cedido = 1";
    // Without a band code, the staff of every band with this salary are listed together.
    if (!CdFaixa.empty()) {
      sql += " AND P.cd_Faixa = ?";
      // The band code as the plan's link carries it (the table's own text),
      // so a code with leading zeros matches on either engine.
      if (!is_numeric(Variant(CdFaixa))) throw Error(kErrTypeMismatch);
      values.emplace_back(CdFaixa);
    }
    sql += " ORDER BY PE.nm_Pessoa";
    db::RecordsetRef rs = run_statement(*this, sql, values);

    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = "Detalhamento do Plano de Cargos e Salários";
    if (rs->eof()) return MontaTabelaSemRegistros(header, "", "", 0);
    header->colunasNome = std::vector<std::string>{
        "Matrícula||left", "Nome||left",   "CPF||left",      "Lotação||left", "Vínculo||left",
        "Admissão||center", "Início no Cargo||center", "Valor Salarial Faixa||right"};
    auto make_row = [&](const db::Recordset& r) {
      auto row = std::make_shared<item>();
      // Number and contract are escaped one by one and joined with "/", so 120 and 1 give 120/1.
      // The joined text then goes to built_cell, as dash_cell would escape it again.
      row->Dados.push_back(built_cell(cell_text_escape(TrataNuloTraco(r.field("nr_Matricula"))) + "/" +
                                          cell_text_escape(TrataNuloTraco(r.field("sq_contrato"))),
                                      "left", "style=\"white-space: normal;width:5%\""));
      row->Dados.push_back(dash_cell(r.field("nm_Pessoa"), "left", "style=\"white-space: normal;width:25%\""));
      // Masking happens before the cell is built, so the number as stored is not put in the row.
      row->Dados.push_back(built_cell(masked_payroll_cpf(*this, r.field("nr_CPF")), "left",
                                      "style=\"white-space: normal;width:8%\""));
      row->Dados.push_back(dash_cell(r.field("nm_Lotacao"), "left", "style=\"white-space: normal;width:16%\""));
      row->Dados.push_back(
          dash_cell(r.field("ds_VinculoEmpregaticio"), "left", "style=\"white-space: normal;width:10%\""));
      row->Dados.push_back(dash_cell(r.field("dt_Admissao"), "center", "style=\"white-space: normal;width:8%\""));
      const Variant inicio = r.field("dt_InicioCargo");
      const std::string inicio_text = TrataNulo(inicio);
      // Dropping the first three characters removes the day: 15/03/2024 becomes 03/2024. A null is
      // kept as null for dash_cell, and the length test keeps substr within the text.
      row->Dados.push_back(dash_cell(inicio.is_null() ? inicio : Variant(inicio_text.size() > 3 ? inicio_text.substr(3) : ""),
                                     "center", "style=\"white-space: normal;width:8%\""));
      row->Dados.push_back(built_cell(FormataMoeda(r.field("vl_SalarioFaixa"), 2), "right",
                                      "style=\"white-space: normal;width:15%\""));
      return row;
    };
    return render_career_table(*rs, header, false, make_row);
  });
}

LUMETRA_REGISTER(GPClasse, 60) {
  using hosting::arg;
  using hosting::opt;
  hosting::ClassBuilder<GPClasse> b(info);
  b.method("GeraGestaoPessoas_PlanoCargosSalarios", &GPClasse::GeraGestaoPessoas_PlanoCargosSalarios,
           {arg("DataInicial"), arg("Unidade"), arg("numeroPaginaAtual"), arg("Cargo"), arg("cdVinculo"),
            arg("nmVinculo"), arg("FaixaSalarialDE"), arg("FaixaSalarialATE"), arg("itensPorPagina"),
            arg("tipoArquivo"), arg("AnoGP"), arg("MesInicialGP"), arg("MesFinalGP")})
      .at(33);
  // Only CdFaixa may be omitted, which suits the links of the plan for all years, where it is
  // absent.
  b.method("GeraGestaoPessoas_PlanoCargosSalarios_Detalhado", &GPClasse::GeraGestaoPessoas_PlanoCargosSalarios_Detalhado,
           {arg("Cargo"), arg("Vigencia"), arg("ValorFaixa"), arg("Vinculo"), arg("AnoGP"), arg("MesInicialGP"),
            arg("MesFinalGP"), arg("VinculoCedidoRecebido"), opt("CdFaixa", Variant(""))})
      .at(38);
}

}  // namespace lumetra
