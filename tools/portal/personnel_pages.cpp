// The stand-in's personnel pages: the salaries by post, the active, loaned
// and retired staff with their cards, the staff table, the payroll and its
// payslips, the career and salary plan, the pay table, the competitions and
// the appointments.
//
// Each entry is a page: its path, the class, the screen entry and heading,
// and its levels (see Report in pages.h).
#include <vector>

#include "core/mod_basico.h"
#include "personnel/active_staff.h"
#include "personnel/gp_classe.h"
#include "personnel/staff_lists.h"
#include "services/query_runner.h"
#include "services/report_frame.h"
#include "tools/portal/catalogue.h"
#include "tools/portal/request.h"

namespace portal {

namespace {

// The staff list's row that a card's link names, for a card opened without
// the history (a shared link, a bookmark, a new tab): the list of the
// link's bond and period is run as the list runs it, and its first row of
// the link's registration, person and contract gives the cells a click on
// it would have recorded: the competence, the name,
// the registration (not for interns), the post, the department, the
// situation, the bond (in the list of all bonds) and the salary box, whose
// text no card reads. "" when the list has no such row.
std::string staff_row(const Site& site, const std::string& database, const Query& query) {
  const bool all_bonds = query.count("Vinculo") > 0;  // only that list's links name the row's bond
  const std::string bond = all_bonds ? "0" : value_of(query, "vinculo", "0");
  lumetra::GPClasse gp;
  gp.strConn = site.server;
  gp.strData = database;
  const lumetra::CompetenceRange range = lumetra::competence_range(
      gp, value_of(query, "ano", "2015"), value_of(query, "mesinicial", "10"), value_of(query, "mesfinal", "12"));
  const lumetra::ActiveListCall call =
      lumetra::active_list_call(bond, value_of(query, "nmvinculo", "TODOS"), database, range, "",
                                lumetra::read_bond_lists(gp), "", "0");
  std::vector<lumetra::Variant> values;
  for (const lumetra::Parameter& p : call.parameters) values.push_back(p.value);
  lumetra::Conexao& conexao = gp.conexao();
  conexao.AbreBanco(site.server, database);
  lumetra::db::RecordsetRef rs;
  try {
    rs = lumetra::executeCommandWithIsolationLevelSNAPSHOT(lumetra::statement_text(call.procedure, call.parameters),
                                                           conexao, values);
  } catch (...) {
    conexao.FechaBanco();
    throw;
  }
  conexao.FechaBanco();
  const std::string matricula = value_of(query, "Matricula", ""), pessoa = value_of(query, "cdPessoa", "");
  const std::string contrato = value_of(query, "SeqContrato", "");
  for (; !rs->eof(); rs->MoveNext()) {
    auto text = [&](const char* field) { return lumetra::TrataNulo(rs->field(field)); };
    if (text("Matricula") != matricula || text("cd_pessoa") != pessoa) continue;
    if (!contrato.empty() && text("Contrato") != contrato) continue;
    const std::string competencia = text("dt_Competencia"), rescisao = text("dt_Rescisao");
    // The list's table has no legend: the first cell is "::" and the competence.
    std::string row = "::" + (competencia.size() > 4 ? competencia.substr(4, 2) : "") + "/" + competencia.substr(0, 4);
    row += "|" + text("Nome");
    if (call.codigo != 6) row += "|" + lumetra::registration_text(rs->field("Matricula"), rs->field("Contrato"));
    row += "|" + text("Cargo") + "|" + text("Lotacao") + "|";
    row += !rescisao.empty() && rescisao.substr(0, 6) <= competencia.substr(0, 6)
               ? "Exonerado(a)"
               : lumetra::situation_label(rs->field("in_SituacaoFuncional"));
    if (all_bonds) row += "|" + text("Vinculo");
    return row + "|";
  }
  return "";
}

// The active staff list writes its own exports, in the kinds 1 to 3 only
// (XLSX, PDF, CSV).
Level own_exports(Level level) {
  level.export_kinds = 0x7;
  return level;
}

// The arguments of a staff card from a row of the active staff list: its
// registration, person and contract keys, the entity, the row the visitor
// clicked, the list's period and, last, `last` (the contract sequence, or
// the bond code of a loaned-staff card).
std::vector<Arg> card_args(const char* last) {
  return {{"Matricula", "0"},      {"cdPessoa", "0"},
          {nullptr, "", false, 0, false, false, true},  // OrgaoAdmin
          {nullptr, ""},                                // MesCompetencia
          {nullptr, "", false, 0, false, true},         // strURL
          {"itensporpagina", "20"}, kTipoArquivo,  {"ano", "2015"}, {"mesinicial", "10"},
          {"mesfinal", "12"},       {last, "0"}};
}

}  // namespace

std::vector<Report> personnel_reports() {
  return {
      {"/pessoal", "Lumetra.GPClasse", "Tela_LotacaoFiltro", "Salários por Lotação/Cargo",
       {
           {1, "GeraPeriodo", {kCompetencia, kItensPorPagina, kTipoArquivo}},
           {2, "GeraLotacao", {kCompetencia, {"nivel", "1"}, kItensPorPagina, kTipoArquivo, {"cdlot", ""}}},
           {3, "GeraCargo", {kCompetencia, {"cdlot", ""}, kItensPorPagina, kTipoArquivo}},
           {4, "GeraServidor", {kCompetencia, {"cdlot", ""}, {"cdcargo", ""}, kItensPorPagina, kTipoArquivo}},
       },
       4, 0, 4, 0},
      // The staff lists take the site's database as the unit. A row opens
      // the card of its bond ("Vinculo" in an all-bonds list, else the list's
      // own "vinculo", which the base link carries).
      {"/pessoal-servidores", "Lumetra.GPClasse", "Tela_ServidoresAtivosFiltro", "Servidores/Empregados Ativos",
       {
           own_exports({1, "GeraGestaoPessoas_ServidoresAtivos",
            {{"dtini", ""}, {"banco", "DW_LC131"}, {"numpag", "1"}, {"nome", ""}, {"vinculo", "0"},
             {"nmvinculo", "TODOS"}, {"ilotacaocargo", "0"}, {"nmlotacaocargo", ""}, {"itensporpagina", "20"},
             kTipoArquivo, {"ano", "2015"}, {"mesinicial", "10"}, {"mesfinal", "12"}},
            {"ano", "mesinicial", "mesfinal", "vinculo", "nmvinculo"}}),
           {2, nullptr, card_args("SeqContrato"), {}, nullptr, "Vinculo|vinculo",
            {{"1", "GeraGestaoPessoas_Efetivos"},
             {"2", "GeraGestaoPessoas_Comissionados"},
             {"7", "GeraGestaoPessoas_Temporarios"},
             {"8", "GeraGestaoPessoas_Agentes_Politicos"}},
            "GeraGestaoPessoas_Menor_Aprendiz", staff_row},
           {2, nullptr, card_args("Vinculo|vinculo"), {}, nullptr, "Vinculo|vinculo",
            {{"3", "GeraGestaoPessoas_CedidosRecebidos"},
             {"4", "GeraGestaoPessoas_CedidosRecebidos"},
             {"5", "GeraGestaoPessoas_CedidosRecebidos"}},
            nullptr, staff_row},
           {2, nullptr,
            {{"cdPessoa", "0"}, {nullptr, "", false, 0, false, false, true}, {nullptr, ""},
             {nullptr, "", false, 0, false, true},
             {"itensporpagina", "20"}, kTipoArquivo, {"ano", "2015"}, {"mesinicial", "10"}, {"mesfinal", "12"}},
            {}, nullptr, "Vinculo|vinculo", {{"6", "GeraGestaoPessoas_Estagiarios"}}, nullptr, staff_row},
       },
       4, 0, 4, 3},
      {"/pessoal-quadro", "Lumetra.GPClasse", "Tela_QuadroPessoalPeriodo", "Quadro de Pessoal",
       {{1, "GeraGestaoPessoasQuadroPessoal", {kCompetencia, {"banco", "DW_LC131"}, kItensPorPagina, kTipoArquivo}}},
       4, 0, 4, 0},
      {"/pessoal-inativos", "Lumetra.GPClasse", "Tela_ServidoresInativosFiltro", "Servidores Inativos",
       {{1, "GeraGestaoPessoas_ServidoresInativos",
         {kCompetencia, {"banco", "DW_LC131"}, {"nome", ""}, kItensPorPagina, kTipoArquivo}}},
       4, 0, 4, 3},
      // The payroll: the salary list of a month (or its emergency hires);
      // a row opens its payslip, the month carried in the link.
      {"/folha", "Lumetra.GPClasse", "Tela_ConsultaSalarioColaboradorFiltro", "Folha de Pagamento",
       {
           {1, "MontaConsultaSalariosColaboradores",
            {from_choice("vigencia", "201512", Chosen::last_month), {"cargo", ""}, {"lotacao", ""}, {"nome", ""},
             {"numpag", "1"}, {"itensporpagina", "20"}, kTipoArquivo, {"emergencia", "0"}},
            {"vigencia", "cargo", "lotacao", "nome", "itensporpagina", "emergencia"}},
           {2, "MontaConsultaSalariosColaboradores_Detalhado",
            {{"CdMatricula", "0"}, {"sqContrato", "0"}, {"tpCalculo", "0"}, {"dtCompetencia", ""},
             {"vigencia", "201512"}, kTipoArquivo}},
       },
       4, 0, 4, 5},
      // The careers: the plan, then the staff of a band from the row's keys
      // (blanks and accents in them, the period as the link writes it).
      {"/plano-cargos", "Lumetra.GPClasse", "Tela_ConsultaPlanodeCargosSalarios", "Plano de Cargos e Salários",
       {
           {1, "GeraGestaoPessoas_PlanoCargosSalarios",
            {{"dtini", ""}, {"banco", "DW_LC131"}, {"numpag", "1"}, {"cargo", ""}, {"vinculo", "0"},
             {"nmvinculo", ""}, {"faixade", ""}, {"faixaate", ""}, {"itensporpagina", "20"}, kTipoArquivo,
             {"ano", "2015"}, {"mesinicial", "10"}, {"mesfinal", "12"}},
            {"ano", "mesinicial", "mesfinal", "cargo", "vinculo", "faixade", "faixaate", "itensporpagina"}},
           {2, "GeraGestaoPessoas_PlanoCargosSalarios_Detalhado",
            {{"Cargo", ""}, {"Vigencia Inicial", ""}, {"ValorFaixa", ""}, {"Vinculo", ""},
             {.key = "Ano|Vigencia Inicial", .fallback = "2015", .period = 1},
             {.key = "Mês Inicial|Vigencia Inicial", .fallback = "10", .period = 2},
             {.key = "Mês Final|Vigencia Final", .fallback = "12", .period = 2}, {"vinculo", "0"}, {"CdFaixa", ""}}},
       },
       4, 0, 4, 7},
      {"/tabela-cargos", "Lumetra.GPClasse", "Tela_ConsultaTabeladeCargosSalarios",
       "Tabela de Remuneração dos Cargos e Funções",
       {
           {1, "GeraGestaoPessoas_TabelaCargosSalarios",
            {from_choice("dtini", "20151201", Chosen::last_digits), {"banco", "DW_LC131"}, {"numpag", "1"},
             {"itensporpagina", "20"}, kTipoArquivo},
            {"dtini", "itensporpagina"}},
           {2, "GeraGestaoPessoas_TabelaCargosSalarios_Detalhado", {{"Cargo", ""}, {"Vigencia", "20151201"}}},
       },
       4, 0, 4, 8},
      // The competitions by kind, then a competition's documents.
      {"/concursos", "Lumetra.GPClasse", "Tela_ConcursosFiltro", "Concursos Públicos",
       {
           {1, "GeraGestaoPessoas_Concursos",
            {from_choice("dtini", "20130101", Chosen::first_digits), {"banco", "DW_LC131"}, {"tipoconcurso", "0"},
             {"numpag", "1"}, {"itensporpagina", "20"}, kTipoArquivo},
            {"dtini", "tipoconcurso", "itensporpagina"}},
           {2, "GeraGestaoPessoas_Concursos_DocumentosAnexos", {{"idAnexoConcurso", ""}}},
       },
       4, 0, 4, 9},
      {"/nomeacoes", "Lumetra.GPClasse", "Tela_NomeacoesFiltro", "Nomeações e Convocações",
       {{1, "GeraGestaoPessoas_Nomeacao_Convocacao",
         {from_choice("dtini", "20150101", Chosen::first_digits), {"banco", "DW_LC131"}, {"numpag", "1"},
          {"itensporpagina", "20"}, kTipoArquivo},
         {"dtini", "itensporpagina"}}},
       4, 0, 4, 9},
  };
}

}  // namespace portal
