// The salary structure and the working hours of a registration: the texts
// a row gives (Null codes, masks), the times joined or not, the statements
// and their values, and the failures.
#include <gtest/gtest.h>

#include "core/mod_basico.h"
#include "personnel/gp_classe.h"
#include "personnel/personnel_fixture.h"
#include "personnel/salary_structure.h"
#include "platform/db/connection.h"

namespace lumetra {
namespace {

class SalaryStructureTest : public testing::PersonnelTest {
 protected:
  // Registration 10 has contracts 0 and 2 that lead to different salary bands, so a query that
  // ignored the contract would show the wrong one. Rows 1 to 6 of t_horas each hold a different
  // mix of present, empty and Null times.
  void SetUp() override {
    wh.warehouse().exec(
        "DW_LC131",
        "CREATE TABLE GP_Dim_PlanoCargosSalarios(nr_Matricula int, sq_contrato int, cd_Cargo int, cd_Faixa text);"
        "INSERT INTO GP_Dim_PlanoCargosSalarios VALUES (10, 0, 1, '0305'), (10, 2, 1, '12'), (20, 0, 2, 'A1');"
        "CREATE TABLE GP_Dim_Tabela_Remuneracao_Cargos_Funcoes(CODIGO_CARGO int, CODIGO_FAIXA_SALARIAL text,"
        " CODIGO_ESTRUTURA_SALARIAL text, DESCRICAO_ESTRUTURA_SALARIAL text, DESCRICAO_MASCARA text,"
        " DESCRICAO_FAIXA_SALARIAL text, DESCRICAO_NIVEL_SALARIAL text, NIVEL_FAIXA_SALARIAL text);"
        "INSERT INTO GP_Dim_Tabela_Remuneracao_Cargos_Funcoes VALUES"
        " (1, '0305', 'PCCS', 'Plano de Carreira', 'XX.XX', 'Faixa <3>', 'Nível Médio', 'II'),"
        " (1, '12', NULL, NULL, NULL, 'Sem máscara', NULL, NULL),"
        " (2, 'A1', 'E', 'Estrutura', '', 'Faixa A', 'Nível A', 'A');"
        "CREATE TABLE t_horas(matricula text, hr_Entrada text, hr_InicioIntervalo text, hr_FimIntervalo text,"
        " hr_Saida text);"
        "INSERT INTO t_horas VALUES ('1', '08:00', '12:00', '13:00', '17:00'), ('2', '08:00', '', '', '17:00'),"
        " ('3', '08:00', NULL, NULL, '17:00'), ('4', '08:00', '12:00', '', '17:00'), ('5', NULL, '', '', '17:00'),"
        " ('6', '<b>8h</b>', '', '', '17:00');");
    // Registered under the name the class calls; the columns selected are the four times the text
    // is built from.
    wh.warehouse().add_procedure("DW_LC131", "up_BuscaCargaHorariaPorMatricula", "@Matricula",
                                 "SELECT hr_Entrada, hr_InicioIntervalo, hr_FimIntervalo, hr_Saida FROM t_horas"
                                 " WHERE matricula = @Matricula");
  }
};

TEST_F(SalaryStructureTest, TextsOfTheRegistrationAndContract) {
  struct Case {
    const char* matricula;
    int16_t contrato;
    const char *estrutura, *nivel, *faixa;
  };
  // The mask places the code's characters: "0305" under XX.XX becomes "03.05", and with a Null or
  // empty mask the code stays as stored. Null codes and descriptions still leave the separator,
  // giving " - ", while a missing row gives empty texts.
  const Case cases[] = {
      {"10", 0, "PCCS - Plano de Carreira", "II - Nível Médio", "03.05 - Faixa <3>"},
      {"10", 2, " - ", " - ", "12 - Sem máscara"},  // Null codes; no mask
      {"20", 0, "E - Estrutura", "A - Nível A", "A1 - Faixa A"},
      {"30", 0, "", "", ""},  // no row
  };
  g.conexao().AbreBanco(g.strConn, g.strData);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.matricula) + "/" + std::to_string(c.contrato));
    // The three texts live outside the object and outlast a call. The old values prove that the
    // method clears them first; without that, registration 30 would show the texts of the person
    // before.
    salary_structure_texts() = {"velho", "velho", "velho"};
    db::TraceScope trace;
    // True even when no row is found, so the result does not tell a caller whether there is a
    // salary structure; the texts do.
    EXPECT_TRUE(g.RetornaInformacoesTabelaEstruturaSalarial(c.matricula, c.contrato));
    EXPECT_EQ(salary_structure_texts().estrutura, c.estrutura);
    EXPECT_EQ(salary_structure_texts().nivel, c.nivel);
    EXPECT_EQ(salary_structure_texts().faixa, c.faixa);
    ASSERT_EQ(trace.entries().size(), 1u);
    EXPECT_EQ(trace.entries()[0].params, (std::vector<Variant>{Variant(c.matricula), Variant(c.contrato)}));
    EXPECT_NE(g.strSQL.find("WHERE nr_Matricula = ? AND sq_contrato = ?"), std::string::npos);
  }
  g.conexao().FechaBanco();
  // Without an open connection the query raises, and the texts stay empty.
  salary_structure_texts() = {"velho", "velho", "velho"};
  // This method works on the connection its caller has opened and does not open one itself, unlike
  // the working-hours method below.
  EXPECT_THROW(g.RetornaInformacoesTabelaEstruturaSalarial("10", 0), Error);
  EXPECT_EQ(salary_structure_texts().estrutura + salary_structure_texts().faixa, "");
}

TEST_F(SalaryStructureTest, WorkingHours) {
  // Four times give two ranges and two empty interval times give one. A Null is not the same as an
  // empty time: registration 3 differs from 2 in that alone and gives nothing. The times are
  // escaped for HTML here, so the caller must not escape them again.
  const std::pair<const char*, const char*> cases[] = {
      {"1", "08:00 a 12:00 - 13:00 a 17:00"},
      {"2", "08:00 a 17:00"},
      {"3", ""},  // Null interval times
      {"4", ""},  // one interval time empty
      {"5", ""},  // a Null entry
      {"6", "&lt;b&gt;8h&lt;/b&gt; a 17:00"},
      {"7", ""},  // no row
  };
  for (const auto& [matricula, expected] : cases) {
    SCOPED_TRACE(matricula);
    // Set to a value other than 0 so that the reset by the call can be seen.
    set_lc_navigation_origin(3);
    db::TraceScope trace;
    EXPECT_EQ(g.ObterCargaHorariaPorMatricula(matricula), expected);
    EXPECT_EQ(g.strSQL, "exec up_BuscaCargaHorariaPorMatricula ?");
    EXPECT_EQ(trace.entries().back().params, std::vector<Variant>{Variant(matricula)});
    EXPECT_EQ(lc_navigation_origin(), 0);
    EXPECT_FALSE(g.conexao().connBanco);
  }
  wh.warehouse().exec("DW_LC131", "DROP TABLE t_horas;");
  // Here the failure comes back as text instead of being raised, and the connection is closed as
  // after a normal call.
  std::string text = g.ObterCargaHorariaPorMatricula("1");
  EXPECT_EQ(text.rfind("Um Erro Ocorreu: Gestão de Pessoas / Servidores Ativos / Obtenção da Carga Horária - ", 0), 0u)
      << text;
  EXPECT_FALSE(g.conexao().connBanco);
}

}  // namespace
}  // namespace lumetra
