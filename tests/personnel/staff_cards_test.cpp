// The staff cards run as the host runs them against a small warehouse: a
// golden page per card kind for all years and for January to February 2016,
// the statements each card sends with their values and types, the act,
// pay, period and CPF texts, the export file, and the failures (short
// strURLs, missing rows) with hostile texts that must come out inert.
//
// LUMETRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>

#include "core/mod_basico.h"
#include "personnel/gp_classe.h"
#include "personnel/personnel_fixture.h"
#include "personnel/salary_structure.h"
#include "personnel/staff_card.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"
#include "platform/text/codepage.h"

namespace lumetra {
namespace {

using testing::expect_golden;
using testing::typed;

// Every statement sent, in order: the call (the parameter row's look-up as
// "MASTER_DW") and each bound value with its type.
std::vector<std::string> sent(const db::TraceScope& trace) {
  // Turns the trace into lines that can be compared whole, so a missing, added or reordered
  // statement fails as surely as a wrong value.
  std::vector<std::string> out;
  for (const auto& e : trace.entries()) {
    // The long SELECTs are reduced to a short name, since their wording is checked elsewhere and
    // would hide the order here.
    std::string line = e.sql.find("PAR_FOL_PAG_GES_PES") != std::string::npos ? "MASTER_DW" : e.sql;
    const size_t exec = line.find("exec ");
    // Whatever comes before the procedure name is dropped; 5 is the length of "exec " with its
    // blank.
    if (exec != std::string::npos) line = line.substr(exec + 5);
    if (line.find("GP_Dim_PlanoCargosSalarios") != std::string::npos) line = "salary structure";
    for (const Variant& v : e.params) {
      // The values of the parameter row's look-up are left out, so such a line is the bare name.
      if (line == "MASTER_DW") break;
      // The type is written beside the value because "0" as a text and 0 as a Long would otherwise
      // read alike.
      line += " | " + typed(v);
    }
    out.push_back(line);
  }
  return out;
}

// The row link keys a person's rows carry; strURL as the portal keeps it.
constexpr const char* kUrl = "Servidores::10/2015|ANA D'ÁVILA <i>x</i>|00000010 / 0|AUXILIAR <b>|SECRETARIA|Em atividade|EFETIVOS|";
// The intern's text has no registration piece, so the later pieces sit one place earlier than in
// kUrl: the department is the fourth piece here and the fifth there.
constexpr const char* kInternUrl = "Estagiários::10/2015|JOÃO|ESTAGIÁRIO DE TI|DEPARTAMENTO <TI>|Em atividade";
// The part after the double colon, 12/2014, is the act number that the loan statement binds as its
// last value.
constexpr const char* kLoanUrl = "Cedidos::12/2014|CARLOS|00000030 / 0|ANALISTA|SECRETARIA|Cedência";

class StaffCardsTest : public testing::PersonnelTest {
 protected:
  // The rows are chosen by what they lack as much as by what they hold. Registration 14 has a data
  // row and no department, 99 has nothing, and 21 has a department and an act but no data row.
  // Adding a row for one of them can turn an expected failure into a page.
  void SetUp() override {
    auto& w = wh.warehouse();
    // Registrations and act types are stored as text because the cards bind them as text. The
    // salary tables use integers for the registration and contract, as the other salary test does.
    w.exec("DW_LC131",
           // The department path by registration.
           "CREATE TABLE t_lot(matricula text, Lotacao text);"
           "INSERT INTO t_lot VALUES ('10', 'PREFEITURA / SECRETARIA <b>DE</b> SAÚDE'), ('11', NULL),"
           " ('20', 'GABINETE'), ('21', 'GABINETE'), ('22', 'GABINETE'), ('30', 'SECRETARIA'), ('31', 'SECRETARIA'),"
           " ('70', 'OBRAS'), ('90', 'ESCOLA'), ('40', 'GABINETE'), ('32', 'SECRETARIA'), ('71', 'OBRAS'),"
           " ('12', 'ESCOLA');"
           // Acts by registration and act type code (the parameter row: admission 10, appointment Null
           // so "0", dismissal 12, loan 14, detailing " 13").
           "CREATE TABLE t_atos(matricula text, tipo text, nr_AnoFundamentoLegal int, nr_FundamentoLegal text,"
           " dt_nomeacao text, dt_FinalValidade text, ds_cargo text);"
           "INSERT INTO t_atos VALUES ('10', '10', 2015, '7', '20150302', NULL, NULL),"
           " ('20', '10', 2013, '45', '20130315', NULL, NULL), ('20', '0', 2014, '3', '20140110', NULL, NULL),"
           " ('20', '12', 2016, '9', NULL, '20160131', NULL), ('20', ' 13', 2012, '<8>', NULL, NULL, NULL),"
           " ('21', '10', 2013, '46', '20130401', NULL, NULL),"
           " ('22', '0', 2014, '4', '20140201', NULL, NULL), ('22', '12', 2016, '10', NULL, '20160301', NULL),"
           " ('40', '10', 2013, '47', NULL, NULL, NULL),"
           " ('30', ' 13', NULL, NULL, NULL, NULL, 'TÉCNICO & CIA'), ('30', '14', 2014, '12', NULL, NULL, NULL),"
           " ('90', '10', NULL, NULL, NULL, NULL, NULL);"
           // The data rows by person and registration ("0" for the intern).
           "CREATE TABLE t_nivel2(cd_pessoa text, chave text, CPF, dt_Admissao text, entrou_por_concurso text,"
           " ds_VinculoEmpregaticio text, cargaHoraria, dt_FimContrato text, Matricula, Nm_entidade text,"
           " NmCursoVinculadoAoEstagio text, NmEntidadeConcedenteCurso text, CargaHorariaTeorica,"
           " CargaHorariaPratica);"
           "INSERT INTO t_nivel2 VALUES"
           " ('100', '10', '12345678901', '20150302', 'Concurso <Público>', 'EFETIVOS', 40, NULL, 10, NULL, NULL, NULL,"
           "  NULL, NULL),"
           " ('101', '11', NULL, '', NULL, NULL, NULL, NULL, 11, NULL, NULL, NULL, NULL, NULL),"
           " ('102', '12', '1', NULL, NULL, NULL, NULL, NULL, 12, NULL, NULL, NULL, NULL, NULL),"
           " ('104', '14', '1', '20150101', NULL, NULL, NULL, NULL, 14, NULL, NULL, NULL, NULL, NULL),"
           " ('200', '20', '123456789', NULL, NULL, NULL, NULL, NULL, 20, NULL, NULL, NULL, NULL, NULL),"
           " ('220', '22', '98765432100', NULL, NULL, NULL, '30 horas', NULL, 22, NULL, NULL, NULL, NULL, NULL),"
           " ('600', '0', '1234567890', '20150801', NULL, NULL, 20, NULL, 60, NULL, NULL, NULL, NULL, NULL),"
           " ('601', '0', '123', '20150801', NULL, NULL, NULL, NULL, NULL, 'ENTIDADE <X>', NULL, NULL, NULL, NULL),"
           " ('700', '70', '111.222.333-44', '20150601', NULL, NULL, NULL, NULL, 70, NULL, NULL, NULL, NULL, NULL),"
           " ('701', '71', '55566677788', '20150601', NULL, NULL, NULL, '20161231', 71, NULL, NULL, NULL, NULL, NULL),"
           " ('900', '90', '44455566677', '20140203', 'Processo seletivo', 'MENOR APRENDIZ', 20, NULL, 90, NULL,"
           "  'Assistente <Administrativo>', 'SENAC', 80, 320);"
           "CREATE TABLE t_funcao(matricula text, existe_vinculo text);"
           "INSERT INTO t_funcao VALUES ('20', 'NÃO'), ('21', NULL), ('22', 'SIM'), ('40', 'SIM');"
           "CREATE TABLE t_cedidos(matricula text, Identif_Origem_decencia text, desc_vinculoempregaticio text,"
           " cargaHoraria, in_pagamento, onus_pagamento text, nm_Entidade text, prazo_cessao_inicio text,"
           " prazo_cessao text);"
           "INSERT INTO t_cedidos VALUES"
           " ('30', 'ESTADO <SP>', 'EFETIVOS', 40, 0, 'Cedente', 'GOVERNO', '2015-01-01', '2015-12-31'),"
           " ('31', 'UNIÃO', NULL, NULL, NULL, 'Cessionário', NULL, '2015-02-01', NULL),"
           " ('32', 'MUNICÍPIO', NULL, NULL, 1, 'Cessionário', 'PREFEITURA DE X', NULL, '2015-06-30');"
           "CREATE TABLE t_curso(cd_pessoa text, ds_nivel text);"
           "INSERT INTO t_curso VALUES ('600', 'Ensino <Superior>');"
           "CREATE TABLE t_horas(matricula text, hr_Entrada text, hr_InicioIntervalo text, hr_FimIntervalo text,"
           " hr_Saida text);"
           "INSERT INTO t_horas VALUES ('10', '08:00', '12:00', '13:00', '17:00'), ('60', '08:00', '', '', '14:00'),"
           " ('20', '09:00', '', '', '18:00'), ('90', '13:00', '', '', '17:00');"
           "CREATE TABLE GP_Dim_PlanoCargosSalarios(nr_Matricula int, sq_contrato int, cd_Cargo int, cd_Faixa text);"
           "INSERT INTO GP_Dim_PlanoCargosSalarios VALUES (10, 0, 1, '0305'), (10, 2, 1, '12'), (20, 0, 2, 'A1'),"
           " (90, 0, 1, '0305'), (60, 0, 1, '0305');"
           "CREATE TABLE GP_Dim_Tabela_Remuneracao_Cargos_Funcoes(CODIGO_CARGO int, CODIGO_FAIXA_SALARIAL text,"
           " CODIGO_ESTRUTURA_SALARIAL text, DESCRICAO_ESTRUTURA_SALARIAL text, DESCRICAO_MASCARA text,"
           " DESCRICAO_FAIXA_SALARIAL text, DESCRICAO_NIVEL_SALARIAL text, NIVEL_FAIXA_SALARIAL text);"
           "INSERT INTO GP_Dim_Tabela_Remuneracao_Cargos_Funcoes VALUES"
           " (1, '0305', 'PCCS', 'Plano <de> Carreira', 'XX.XX', 'Faixa <3>', 'Nível Médio', 'II'),"
           " (1, '12', NULL, NULL, NULL, 'Sem máscara', NULL, NULL),"
           " (2, 'A1', 'E', 'Estrutura', '', 'Faixa A', 'Nível A', 'A');");
    // Each procedure reads every parameter, so that each one is bound.
    w.add_procedure("DW_LC131", "up_BuscaLotacaoNivel", "@Matricula, @Lotacao",
                    "SELECT Lotacao FROM t_lot WHERE matricula = @Matricula AND @Lotacao IS NOT NULL");
    // The type is compared as text, so the code " 13" finds its acts only if its leading blank
    // arrives with it.
    w.add_procedure("DW_LC131", "up_BuscaMovimentacaoAtosLegais", "@Matricula, @Tipo",
                    "SELECT nr_AnoFundamentoLegal, nr_FundamentoLegal, dt_nomeacao, dt_FinalValidade, ds_cargo"
                    " FROM t_atos WHERE matricula = @Matricula AND tipo = @Tipo");
    // The person and the key must both match: an intern's key is "0", so the person alone tells
    // two interns apart.
    w.add_procedure("DW_LC131", "up_GP_LC131_Servidores_nivel2", "@CdPessoa, @Matricula, @A, @B, @Fim, @Seq",
                    "SELECT CPF, dt_Admissao, entrou_por_concurso, ds_VinculoEmpregaticio, cargaHoraria,"
                    " dt_FimContrato, Matricula, Nm_entidade, NmCursoVinculadoAoEstagio, NmEntidadeConcedenteCurso,"
                    " CargaHorariaTeorica, CargaHorariaPratica FROM t_nivel2 WHERE cd_pessoa = @CdPessoa"
                    " AND chave = @Matricula AND COALESCE(@A, @B, @Fim, @Seq) IS NOT NULL");
    w.add_procedure("DW_LC131", "up_BuscaMovimentacaoFuncao", "@Matricula, @Data",
                    "SELECT existe_vinculo FROM t_funcao WHERE matricula = @Matricula AND @Data IS NOT NULL");
    // The order differs from the staff procedure: registration, start, an empty text, end,
    // direction and act number. No person is passed, which is why the loan cases use 0 for it.
    w.add_procedure("DW_LC131", "up_GP_LC131_Servidores_cedidos_recebidos_nivel2",
                    "@Matricula, @Inicio, @Vazio, @Fim, @Direcao, @Ato",
                    "SELECT Identif_Origem_decencia, desc_vinculoempregaticio, cargaHoraria, in_pagamento,"
                    " onus_pagamento, nm_Entidade, prazo_cessao_inicio, prazo_cessao FROM t_cedidos"
                    " WHERE matricula = @Matricula AND COALESCE(@Inicio, @Vazio, @Fim, @Direcao, @Ato) IS NOT NULL");
    w.add_procedure("DW_LC131", "up_BuscaDescricaoCursoEstagiario", "@CdPessoa",
                    "SELECT ds_nivel FROM t_curso WHERE cd_pessoa = @CdPessoa");
    w.add_procedure("DW_LC131", "up_BuscaCargaHorariaPorMatricula", "@Matricula",
                    "SELECT hr_Entrada, hr_InicioIntervalo, hr_FimIntervalo, hr_Saida FROM t_horas"
                    " WHERE matricula = @Matricula");
  }

  // A card method by its name, for the period `ano`, `mi` to `mf`.
  std::string card(const std::string& method, double matricula, double pessoa, const std::string& url,
                   const char* ano = "0", const char* mi = "1", const char* mf = "12", int16_t seq = 0,
                   int16_t tipo = 0) {
    // Markup in an argument the caller supplies; the golden test checks that no script tag reaches
    // the page.
    const std::string orgao = "PREFEITURA <script>alert(1)</script>";
    // The argument after the 0 is tipo: with 0 the method returns the page and with 2 it returns
    // the path of an export file.
    if (method == "Efetivos") return g.GeraGestaoPessoas_Efetivos(matricula, pessoa, orgao, "x", url, 0, tipo, ano, mi, mf, seq);
    if (method == "Menor_Aprendiz")
      return g.GeraGestaoPessoas_Menor_Aprendiz(matricula, pessoa, orgao, "x", url, 0, tipo, ano, mi, mf, seq);
    if (method == "Comissionados")
      return g.GeraGestaoPessoas_Comissionados(matricula, pessoa, orgao, "x", url, 0, tipo, ano, mi, mf, seq);
    if (method == "CedidosRecebidos")
      return g.GeraGestaoPessoas_CedidosRecebidos(matricula, pessoa, orgao, "x", url, 0, tipo, ano, mi, mf, seq);
    // The intern's method takes neither a registration nor a contract, so matricula and seq are
    // dropped here.
    if (method == "Estagiarios") return g.GeraGestaoPessoas_Estagiarios(pessoa, orgao, "x", url, 0, tipo, ano, mi, mf);
    if (method == "Temporarios")
      return g.GeraGestaoPessoas_Temporarios(matricula, pessoa, orgao, "x", url, 0, tipo, ano, mi, mf, seq);
    // Reached by any name not listed above, so a misspelt method in a case table would run this
    // card and not fail as unknown.
    return g.GeraGestaoPessoas_Agentes_Politicos(matricula, pessoa, orgao, "x", url, 0, tipo, ano, mi, mf, seq);
  }
};

// Each card for all years (with a salary structure where the card shows
// one) and for January to February 2016 (without), to the character.
TEST_F(StaffCardsTest, CardsToTheCharacter) {
  struct Case {
    const char* golden;
    const char* method;
    double matricula, pessoa;
    const char* url;
    const char* ano;
    int16_t seq;  // the loaned card: VinculoCedidoRecebido
  };
  // Within a pair the first run has the fuller data and the second goes without some of it, which
  // puts the empty cells of a card into the golden files as well.
  const Case cases[] = {
      {"card_efetivo_todos", "Efetivos", 10, 100, kUrl, "0", 0},
      {"card_efetivo_2016", "Efetivos", 11, 101, kUrl, "2016", 0},  // no act, no salary row, "//" admission
      {"card_aprendiz_todos", "Menor_Aprendiz", 90, 900, kUrl, "0", 0},
      {"card_aprendiz_2016", "Menor_Aprendiz", 11, 101, kUrl, "2016", 0},  // Null course columns
      {"card_comissionado_todos", "Comissionados", 20, 200, kUrl, "0", 0},
      {"card_comissionado_2016", "Comissionados", 20, 200, kUrl, "2016", 5},  // no salary row for contract 5
      {"card_cedido_todos", "CedidosRecebidos", 30, 0, kLoanUrl, "0", 3},
      {"card_cedido_2016", "CedidosRecebidos", 31, 0, kLoanUrl, "2016", 5},  // no acts; Null pay flag and end
      {"card_estagiario_todos", "Estagiarios", 0, 600, kInternUrl, "0", 0},
      {"card_estagiario_2016", "Estagiarios", 0, 601, kInternUrl, "2016", 0},  // no course, no hours row
      {"card_temporario_todos", "Temporarios", 10, 100, kUrl, "0", 0},
      {"card_temporario_2016", "Temporarios", 71, 701, kUrl, "2016", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    // Year "0" stands for all years and is run over months 1 to 12; 2016 is run over months 1 and
    // 2.
    const bool all = std::string(c.ano) == "0";
    const std::string html = card(c.method, c.matricula, c.pessoa, c.url, c.ano, all ? "1" : "1", all ? "12" : "2", c.seq);
    expect_golden(c.golden, html);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    // The first bold tag must be the one of the title. Since kUrl and the department of
    // registration 10 carry a <b> of their own, one left unescaped ahead of the title would be
    // found first.
    EXPECT_EQ(html.find("<b>"), html.find("<b>Servidor") == std::string::npos ? html.find("<b>Menor") : html.find("<b>Servidor"));
  }
  // The political agents' card is the temporary staff's.
  EXPECT_EQ(card("Agentes_Politicos", 10, 100, kUrl), card("Temporarios", 10, 100, kUrl));
  // Compared with the other card and not with a golden file, so the two stay the same when the
  // golden files are rewritten.
  EXPECT_EQ(card("Agentes_Politicos", 71, 701, kUrl, "2016", "1", "2"), card("Temporarios", 71, 701, kUrl, "2016", "1", "2"));
}

// The statements of each card in order, with their values and types; the
// last is always the working-hours call, which strSQL keeps.
TEST_F(StaffCardsTest, StatementsInOrder) {
  struct Case {
    const char* method;
    double matricula, pessoa;
    const char* url;
    int16_t seq;
    std::vector<std::string> expected;
  };
  // Both pieces carry their own separator and type. February 2016 ends on the 29th, so a fixed 28
  // would show up here in the end date.
  const std::string start = " | String 20160101", end = " | String 20160229";
  // "String " followed directly by start is an empty text and then the start date; start followed
  // by " | String " and end has the empty text between the dates. The parameter row is read again
  // before each act look-up, so MASTER_DW stands once per act code. Registration 20 has no salary
  // row for contract 2, and the look-up is sent all the same.
  const Case cases[] = {
      {"Efetivos", 10, 100, kUrl, 0,
       {"up_BuscaLotacaoNivel ?, ? | String 10 | String SECRETARIA", "MASTER_DW",
        "up_BuscaMovimentacaoAtosLegais ?, ? | String 10 | String 10",
        "up_GP_LC131_Servidores_nivel2 ?, ?, ?, ?, ?, ? | String 100 | String 10 | String " + start + end +
            " | Long 0",
        "salary structure | String 10 | Integer 0", "up_BuscaCargaHorariaPorMatricula ? | String 10"}},
      // The start competence third, the empty text fourth; four act look-ups.
      {"Comissionados", 20, 200, kUrl, 2,
       {"up_BuscaLotacaoNivel ?, ? | String 20 | String SECRETARIA",
        "up_BuscaMovimentacaoFuncao ?, ? | String 20 | String 29-02-2016", "MASTER_DW",
        "up_BuscaMovimentacaoAtosLegais ?, ? | String 20 | String 10", "MASTER_DW",
        "up_BuscaMovimentacaoAtosLegais ?, ? | String 20 | String 0", "MASTER_DW",
        "up_BuscaMovimentacaoAtosLegais ?, ? | String 20 | String 12", "MASTER_DW",
        "up_BuscaMovimentacaoAtosLegais ?, ? | String 20 | String  13",
        "up_GP_LC131_Servidores_nivel2 ?, ?, ?, ?, ?, ? | String 200 | String 20" + start + " | String " + end +
            " | Long 2",
        "salary structure | String 20 | Integer 2", "up_BuscaCargaHorariaPorMatricula ? | String 20"}},
      {"CedidosRecebidos", 30, 0, kLoanUrl, 4,
       {"up_BuscaLotacaoNivel ?, ? | String 30 | String SECRETARIA", "MASTER_DW",
        "up_BuscaMovimentacaoAtosLegais ?, ? | String 30 | String  13", "MASTER_DW",
        "up_BuscaMovimentacaoAtosLegais ?, ? | String 30 | String 14",
        "up_GP_LC131_Servidores_cedidos_recebidos_nivel2 ?, ?, ?, ?, ?, ? | String 30" + start + " | String " + end +
            " | Long 0 | String 12/2014",
        "up_BuscaCargaHorariaPorMatricula ? | String 30"}},
      // "0" and 0 for the registration and the contract; the hours of the row's registration.
      {"Estagiarios", 0, 600, kInternUrl, 0,
       {"up_GP_LC131_Servidores_nivel2 ?, ?, ?, ?, ?, ? | String 600 | String 0 | String " + start + end +
            " | Long 0",
        "up_BuscaDescricaoCursoEstagiario ? | String 600", "up_BuscaCargaHorariaPorMatricula ? | String 60"}},
      // The department after the main statement; no act look-up.
      {"Temporarios", 70, 700, kUrl, 0,
       {"up_GP_LC131_Servidores_nivel2 ?, ?, ?, ?, ?, ? | String 700 | String 70 | String " + start + end +
            " | Long 0",
        "up_BuscaLotacaoNivel ?, ? | String 70 | String SECRETARIA", "salary structure | String 70 | Integer 0",
        "up_BuscaCargaHorariaPorMatricula ? | String 70"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    db::TraceScope trace;
    const std::string html = card(c.method, c.matricula, c.pessoa, c.url, "2016", "1", "2", c.seq);
    // The page opens with five blanks and the table, whereas an error text opens with its message,
    // so a failed card cannot pass as a short list of statements.
    EXPECT_EQ(html.rfind("     <table", 0), 0u) << html;
    EXPECT_EQ(sent(trace), c.expected);
    // strSQL keeps the last statement sent, which makes this a check that nothing was run after
    // the working hours.
    EXPECT_EQ(g.strSQL, "exec up_BuscaCargaHorariaPorMatricula ?");
    EXPECT_FALSE(g.conexao().connBanco);
  }
}

TEST_F(StaffCardsTest, CpfMask) {
  // Non-digits are dropped, the rest is filled with zeros to 11 digits or cut to the last 11, and
  // digits 4 to 9 are shown. So "1234567890" becomes 01234567890, which shows 345 and 678. Null
  // and a text without digits become eleven zeros and do not fail.
  const std::pair<Variant, const char*> cases[] = {
      {Variant("12345678901"), "***456.789-**"},
      {Variant("1234567890"), "***345.678-**"},  // a lost leading zero comes back
      {Variant("123"), "***000.001-**"},
      {Variant("111.222.333-44"), "***222.333-**"},  // only its digits count
      {Variant(int64_t{98765432100}), "***654.321-**"},
      {Variant("9912345678901"), "***456.789-**"},  // the last 11
      {Variant::null(), "***000.000-**"},
      {Variant("<b>"), "***000.000-**"},
  };
  for (const auto& [cpf, masked] : cases) EXPECT_EQ(masked_cpf(cpf), masked) << to_text(cpf);
}

TEST_F(StaffCardsTest, LoanDirectionAndActNumber) {
  // Codes 3, 4 and 5 become -1, 0 and 1, and another code passes through unchanged. Code 0 and
  // code 4 therefore both give 0.
  const std::pair<int16_t, int32_t> directions[] = {{3, -1}, {4, 0}, {5, 1}, {7, 7}, {0, 0}};
  for (const auto& [code, direction] : directions) EXPECT_EQ(loan_direction(code), direction) << code;
  // The number is the second of exactly two pieces cut at the double colon. With no colon, an
  // empty second piece or a third piece, the fallback 00/0000 is used; what stands before the
  // colon may be empty.
  const std::pair<const char*, const char*> numbers[] = {
      {"Cedidos::12/2014", "12/2014"}, {"Cedidos", "00/0000"}, {"Cedidos::", "00/0000"},
      {"a::b::c", "00/0000"},          {"", "00/0000"},        {"::5/2015", "5/2015"}};
  for (const auto& [item0, number] : numbers) EXPECT_EQ(loan_act_number(item0), number) << item0;
}

// The texts a card works out from its look-ups, each in its value cell.
TEST_F(StaffCardsTest, ActPayAndPeriodTexts) {
  // In these cases expected holds the label and the value with %s between them, where the opening
  // tag of the value cell goes. Keeping the label in the text ties the value to its own row.
  struct Case {
    const char* method;
    double matricula, pessoa;
    const char* url;
    int16_t seq;
    const char* expected;
  };
  const std::string v = "<td class=\"Class_Relatorio Class_DadosServidor\">";
  // The acts are checked against January to February 2016: a dismissal on 20160131 is shown, one
  // on 20160301 is not. A Null pay flag is not taken as 0: flag 0 gives the payer alone, while
  // Null and 1 add the entity in brackets, empty if there is none. A Null date in an act gives
  // "//", yet a Null admission in the data row gives an empty cell.
  const Case cases[] = {
      // The appointment act over the admission act; the dismissal that ended in January.
      {"Comissionados", 20, 200, kUrl, 0, "Data de Nomeação e Número do Ato:</td>        %s10/01/2014-2014/3</td>"},
      {"Comissionados", 20, 200, kUrl, 0, "Data de Exoneração e Número do Ato:</td>        %s31/01/2016-2016/9</td>"},
      {"Comissionados", 20, 200, kUrl, 0, "Ident. da Legislação Regulamentadora:</td>        %s2012/&lt;8&gt;</td>"},
      {"Comissionados", 20, 200, kUrl, 0, "Detalhamento das Atribuições:</td>        %s</td>"},
      // Only the admission act; no staff row: empty hours of work and CPF.
      {"Comissionados", 21, 210, kUrl, 0, "Data de Nomeação e Número do Ato:</td>        %s01/04/2013-2013/46</td>"},
      {"Comissionados", 21, 210, kUrl, 0, "Existência Vínculo Efetivo:</td>        %s</td>"},
      {"Comissionados", 21, 210, kUrl, 0, "CPF:</td>        %s</td>"},
      // A dismissal after the period: not shown; a workload text.
      {"Comissionados", 22, 220, kUrl, 0, "Data de Exoneração e Número do Ato:</td>        %s</td>"},
      {"Comissionados", 22, 220, kUrl, 0, "Carga horária:</td>        %s30 horas</td>"},
      // An admission act with a Null date.
      {"Comissionados", 40, 0, kUrl, 0, "Data de Nomeação e Número do Ato:</td>        %s//-2013/47</td>"},
      {"CedidosRecebidos", 30, 0, kLoanUrl, 3, "Ônus do pagamento:</td>        %sCedente</td>"},
      {"CedidosRecebidos", 30, 0, kLoanUrl, 3,
       "Cargo/Legislação Regulamentadora:</td>        %s00000030 / 0-TÉCNICO &amp; CIA</td>"},
      {"CedidosRecebidos", 31, 0, kLoanUrl, 4, "Ônus do pagamento:</td>        %sCessionário - (  )</td>"},
      {"CedidosRecebidos", 31, 0, kLoanUrl, 4, "Período de Cessão:</td>        %s2015-02-01 a </td>"},
      {"CedidosRecebidos", 32, 0, kLoanUrl, 5, "Ônus do pagamento:</td>        %sCessionário - ( PREFEITURA DE X )</td>"},
      {"CedidosRecebidos", 32, 0, kLoanUrl, 5, "Período de Cessão:</td>        %s a 2015-06-30</td>"},
      {"CedidosRecebidos", 32, 0, kLoanUrl, 5, "Numero ato de cessão:</td>        %s</td>"},
      {"Estagiarios", 0, 601, kInternUrl, 0, "Entidade:</td>        %sENTIDADE &lt;X&gt;</td>"},
      {"Estagiarios", 0, 601, kInternUrl, 0, "CPF:</td>        %s***000.001-**</td>"},
      {"Estagiarios", 0, 600, kInternUrl, 0, "Lotação:</td>        %sDEPARTAMENTO &lt;TI&gt;</td>"},
      {"Temporarios", 70, 700, kUrl, 0, "Data de término do contrato:</td>        %s</td>"},
      {"Temporarios", 70, 700, kUrl, 0, "CPF:</td>        %s***222.333-**</td>"},
      {"Temporarios", 71, 701, kUrl, 0, "Data de término do contrato:</td>        %s31/12/2016</td>"},
      {"Efetivos", 12, 102, kUrl, 0, "Data de Admissão/Ingresso:</td>        %s</td>"},  // Null admission
  };
  for (const Case& c : cases) {
    std::string expected = c.expected;
    // Replaces the two characters of the placeholder; each expected text holds exactly one.
    expected.replace(expected.find("%s"), 2, v);
    const std::string html = card(c.method, c.matricula, c.pessoa, c.url, "2016", "1", "2", c.seq);
    EXPECT_NE(html.find(expected), std::string::npos) << c.method << " " << c.matricula << ": " << expected << "\n" << html;
  }
}

TEST_F(StaffCardsTest, FailuresEndTheCardWithItsErrorText) {
  struct Case {
    const char* method;
    double matricula, pessoa;
    std::string url;
    std::string error;
  };
  // The apprentice card has a prefix of its own; the other cards in the table share this one.
  const std::string active = "Um Erro Ocorreu: Gestão de Pessoas / Servidores Ativos - ";
  const std::string apprentice = "Um Erro Ocorreu: Gestão de Pessoas / Menor Aprendiz - ";
  // Raised when strURL has fewer pieces than the card reads. Five pieces are too few for the
  // permanent staff card, four for the commissioned, loaned and temporary cards and three for the
  // intern's.
  const std::string short_url = "9 - Subscrito fora do intervalo";
  // Matched by its number alone; the message after it is left open.
  const std::string no_row = "3021 - ";
  // Not each missing row is a failure. The commissioned card shows empty cells without a data row
  // but fails without a permanent-bond row, and the other cards fail without their data row.
  const Case cases[] = {
      {"Efetivos", 10, 100, "a|b|c|d|e", active + short_url},
      {"Menor_Aprendiz", 10, 100, "", apprentice + short_url},
      {"Comissionados", 20, 200, "a|b|c|d", active + short_url},
      {"CedidosRecebidos", 30, 0, "a|b|c|d", active + short_url},
      {"Estagiarios", 0, 600, "a|b|c", active + short_url},
      {"Temporarios", 70, 700, "a|b|c|d", active + short_url},
      {"Efetivos", 99, 100, kUrl, active + no_row},          // no department row
      {"Efetivos", 10, 999, kUrl, active + no_row},          // no data row
      {"Menor_Aprendiz", 10, 999, kUrl, apprentice + no_row},
      {"Comissionados", 70, 700, kUrl, active + no_row},     // no permanent-bond row
      {"CedidosRecebidos", 10, 0, kLoanUrl, active + no_row},  // no staff row
      {"Estagiarios", 0, 999, kInternUrl, active + no_row},
      {"Temporarios", 70, 999, kUrl, active + no_row},
      {"Temporarios", 14, 104, kUrl, active + no_row},       // data row, no department row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.url);
    // Run for all years, since the year does not matter to these failures.
    const std::string text = card(c.method, c.matricula, c.pessoa, c.url);
    // The error must be at the very start: the part of the page built before the failure is thrown
    // away and not returned ahead of the message.
    EXPECT_EQ(text.rfind(c.error, 0), 0u) << text;
    EXPECT_FALSE(g.conexao().connBanco);
  }
}

// The working hours' own error text is the card's hours; the card's data
// row stays readable after that call closed the connection.
TEST_F(StaffCardsTest, WorkingHoursErrorIsShownInTheCard) {
  // Taking the procedure away makes the working-hours call fail while the rest of the card still
  // has its data.
  wh.warehouse().exec("DW_LC131", "DELETE FROM lumetra_procedures WHERE name = 'up_BuscaCargaHorariaPorMatricula';");
  // The working-hours method turns its failure into text, so the card sees an ordinary value, puts
  // it in the cell and goes on.
  const std::string html = card("Efetivos", 10, 100, kUrl);
  EXPECT_NE(html.find("Horário de Trabalho:</td>        <td class=\"Class_Relatorio Class_DadosServidor\">Um Erro "
                      "Ocorreu: Gestão de Pessoas / Servidores Ativos / Obtenção da Carga Horária - "),
            std::string::npos)
      << html;
  // The CPF and the bond come from the data row. If the rows depended on the open connection, they
  // would be lost once the working-hours call had closed it.
  EXPECT_NE(html.find(">***456.789-**</td>"), std::string::npos);
  EXPECT_NE(html.find(">EFETIVOS</td>"), std::string::npos);
  EXPECT_FALSE(g.conexao().connBanco);
}

TEST_F(StaffCardsTest, PeriodRows) {
  // Includes the eight blanks before the cell, so the expected rows below can be joined as label,
  // v and value.
  const std::string v = "        <td class=\"Class_Relatorio Class_DadosServidor\">";
  // All years: "Ano:" with "Todos" and month names; the statement runs from 1900 to 9999.
  db::TraceScope trace;
  std::string html = card("Estagiarios", 0, 600, kInternUrl, "0", "1", "12");
  EXPECT_NE(html.find("Ano:</td>" + v + "Todos</td>    </tr>    <tr>        <td class=\"Class_ServidoresGP\">Mês "
                      "Inicial:</td>" + v + "JANEIRO</td>        <td class=\"Class_ServidoresGP\">Mês Final:</td>" +
                      v + "DEZEMBRO</td>"),
            std::string::npos)
      << html;
  // Value 2 is the empty text, so the start and end dates are values 3 and 4. The first entry is
  // the intern's data statement, as that card looks up no department.
  EXPECT_EQ(trace.entries()[0].params[3], Variant("19000101"));
  EXPECT_EQ(trace.entries()[0].params[4], Variant("99991231"));
  // A year: month/year; the month 13 gives an end date without a day.
  html = card("Estagiarios", 0, 600, kInternUrl, "2015", "3", "13");
  EXPECT_NE(html.find("Competência Inicial:</td>" + v + "03/2015</td>"), std::string::npos) << html;
  EXPECT_NE(html.find("Competência Final:</td>" + v + "13/2015</td>"), std::string::npos) << html;
  // The trace still covers the first card. An intern's card sends three statements, data, course
  // and hours, so entry 3 is the data statement of the second card.
  EXPECT_EQ(trace.entries()[3].params[4], Variant("201513"));
  // The permanent-bond look-up's day-first end date, leap year and all years.
  db::TraceScope bond;
  card("Comissionados", 20, 200, kUrl, "0", "1", "12");
  card("Comissionados", 20, 200, kUrl, "2015", "3", "2");
  // Entry 0 is the department and entry 1 the permanent-bond look-up. For all years its date is
  // the last day of 9999, written day first with hyphens, unlike the other statements.
  EXPECT_EQ(bond.entries()[1].params[1], Variant("31-12-9999"));
  // Both cards send the same number of statements, so the second one starts at half of the total.
  // A change that made one card skip a look-up would shift this index.
  const size_t second = bond.entries().size() / 2;
  // 2015 is no leap year, so the day is 28 where the February 2016 card above sends 29. The final
  // month alone sets this date: the initial month 3 lies after it and has no effect.
  EXPECT_EQ(bond.entries()[second + 1].params[1], Variant("28-02-2015"));
}

TEST_F(StaffCardsTest, ExportWritesThePageInTheCodePage) {
  // The same card as a page first, to compare the file with.
  const std::string page = card("Efetivos", 10, 100, kUrl);
  // With tipo 2 the result is the path of the written file and not the page.
  const std::string path = card("Efetivos", 10, 100, kUrl, "0", "1", "12", 0, 2);
  // An assertion, because a result that is not a path below the warehouse's folder, such as an
  // error text, could not be read as a file.
  ASSERT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path;
  // The file holds the page's text in Windows-1252 followed by one line end, so accented letters
  // take one byte each there.
  EXPECT_EQ(testing::read_file(path), to_windows1252(page) + "\r\n");
  EXPECT_FALSE(g.conexao().connBanco);
}

// A name with an apostrophe reaches the procedure as a value.
TEST_F(StaffCardsTest, ApostrophesAreValues) {
  // The doubled apostrophe is SQL's way to write one, so the stored department is D'ÁVILA. The
  // empty admission date and Null CPF are enough for the card to complete.
  wh.warehouse().exec("DW_LC131", "INSERT INTO t_lot VALUES ('13', 'D''ÁVILA');"
                                  "INSERT INTO t_nivel2(cd_pessoa, chave, CPF, dt_Admissao) VALUES ('103', '13', NULL, '');");
  db::TraceScope trace;
  // Six pieces are enough for this card, one more than the text that fails in the error test. The
  // fifth, with its own apostrophe, is the department that gets bound.
  const std::string html = card("Efetivos", 13, 103, "x|O'BRIEN|1|C|SECRETARIA D'ÁGUA|S");
  // In the page the apostrophe is written as a character reference, while the value bound below
  // keeps it as it is.
  EXPECT_NE(html.find(">D&#39;ÁVILA</td>"), std::string::npos) << html;
  EXPECT_EQ(trace.entries()[0].params[1], Variant("SECRETARIA D'ÁGUA"));
}

// The cards at their interface rows, called by name as the portal calls
// them: the omitted contract sequence is 0 in the statements; the loaned
// card's bond code may not be omitted.
TEST_F(StaffCardsTest, HostCallsByName) {
  const hosting::ClassInfo* info = hosting::find_class("Lumetra.GPClasse");
  ASSERT_NE(info, nullptr);
  // Covers the cards and the two methods they call, which are open to the host as well.
  const std::pair<const char*, int> rows[] = {
      {"GeraGestaoPessoas_Efetivos", 15},          {"GeraGestaoPessoas_Comissionados", 16},
      {"GeraGestaoPessoas_CedidosRecebidos", 17},  {"GeraGestaoPessoas_Estagiarios", 18},
      {"GeraGestaoPessoas_Temporarios", 19},       {"GeraGestaoPessoas_Agentes_Politicos", 20},
      {"GeraGestaoPessoas_Menor_Aprendiz", 21},    {"RetornaInformacoesTabelaEstruturaSalarial", 42},
      {"ObterCargaHorariaPorMatricula", 43},
  };
  for (const auto& [name, position] : rows) {
    const hosting::MemberInfo* m = info->find(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->position, position) << name;
  }
  ObjectRef obj = hosting::create("Lumetra.GPClasse");
  // This object is made by the host's factory and not by the test fixture, so its connection
  // settings have to be given before a card is called.
  hosting::set_property(*obj, "strConn", Variant("SRV"));
  hosting::set_property(*obj, "strData", Variant("DW_LC131"));
  // Ten arguments, all texts: the registration, person, type and year reach the card as the host's
  // conversion leaves them. The contract sequence would be the eleventh.
  std::vector<Variant> args{Variant("10"), Variant("100"), Variant("ORGAO"), Variant(""), Variant(kUrl),
                            Variant("0"),  Variant("0"),   Variant("2016"),  Variant("1"), Variant("2")};
  db::TraceScope trace;
  const std::string html = to_text(hosting::call(*obj, "GeraGestaoPessoas_Efetivos", args));
  EXPECT_NE(html.find("<b>Servidor Efetivo</b>"), std::string::npos) << html;
  // Six statements as in the direct call: department, parameter row, act, data, salary structure
  // and hours.
  const std::vector<std::string> statements = sent(trace);
  ASSERT_EQ(statements.size(), 6u);
  // The last nine characters are exactly " | Long 0", so this looks at the last value of the data
  // statement, which is the contract sequence.
  EXPECT_EQ(statements[3].substr(statements[3].size() - 9), " | Long 0");
  EXPECT_EQ(statements[4], "salary structure | String 10 | Integer 0");
  // The same ten arguments raise here, because this card needs the eleventh to know the direction
  // of the loan and has no default for it.
  EXPECT_THROW(hosting::call(*obj, "GeraGestaoPessoas_CedidosRecebidos", args), Error);
}

}  // namespace
}  // namespace lumetra
