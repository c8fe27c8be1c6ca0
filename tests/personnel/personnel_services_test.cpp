// The small members of GPClasse: the pay-term notes box and its replaceable
// texts, the competence list, the month end, the left fill, the bond code,
// the parameter row and its act codes, and the class as the host sees it.
#include <gtest/gtest.h>

#include <functional>

#include "core/mod_basico.h"
#include "personnel/gp_classe.h"
#include "personnel/personnel_fixture.h"
#include "platform/db/connection.h"
#include "platform/hosting/registry.h"

namespace lumetra {
namespace {

using testing::PersonnelWarehouse;

// Expected for the Descontos row when no Comando replaces it. The wording is spelled out here
// instead of being taken from the class, so a change to a default on the other side fails the box
// test.
const std::string kDescontos =
    "É composto pela soma dos descontos de encargos (exemplo: Imposto de Renda Retido na Fonte e Contribuição "
    "Previdenciária), os convênios de empréstimos, plano de saúde e outros.";
const std::string kLiquido = "É o resultado da subtração dos vencimentos totais com os descontos totais.";

// The box with `descontos` and `liquido` as its replaceable texts.
std::string box(const std::string& descontos, const std::string& liquido) {
  // The opening cells shared by the six text rows. The blanks between the tags belong to the
  // expected text.
  const std::string row = "  <tr>    <td width=\"01%\"></td>    <td colspan=\"1\" align=\"left\" width=\"34%\" >";
  // Compared to the character, so uneven spacing counts: a blank stands after the closing tag of
  // the Descontos label and none after that of Líquido.
  return "<table id=\"tbEmpenho\" width=\"100%\" cellpadding=\"1px\" cellspacing=\"0px\" class=\"Class_Relatorio\" "
         "style=\"margin-bottom:20px;border-top:black 1px solid;border-bottom:black 1px solid;border-left:black 1px "
         "solid;border-right:black 1px solid;background-color:#FFFFFF;\"><tr class=\"Class_TituloCorFundo\" "
         "style=\"height:20px;\">  <th colspan=\"10\" align=\"left\" width=\"34%\"  style=\"border-bottom:black 1px "
         "solid;\">    <tr class=\"Class_TituloCorFundo\" style=\"height:10px;\">      <tr>        <td "
         "width=\"01%\"></td>        <td colspan=\"1\" align=\"left\" width=\"34%\"  style=\"white-space: "
         "nowrap;\"><b>Detalhes de Servidor Efetivo.</b></td>      </tr>    </tr>  </th></tr><th colspan=\"10\" "
         "align=\"center\" style=\"border-bottom:black 1px solid;\">" +
         row +
         "<b>Salário Base:</b> Corresponde ao salário contratual, cargo Efetivo, função gratificada ou cargo "
         "comissionado.</td>  </tr>" +
         row +
         "<b>Proventos:</b> É composto pela soma dos valores de cargo Efetivo, função gratificada, cargo "
         "comissionado, horas extras, benefícios, férias, 13º salário, indenizações e outros ganhos.</td>  </tr>" +
         row +
         "<b>Vantagens:</b> É composto pela soma dos valores de salário família e outros ganhos de pagamento "
         "obrigatório, ou seja, não pode sofrer descontos.</td>  </tr>" +
         row + "<b>Vencimentos Totais:</b> É o resultado da soma dos proventos com as vantagens.</td>  </tr>" + row +
         "<b>Descontos: </b> " + descontos + "</td>  </tr>" + row + "<b>Líquido: </b>" + liquido +
         "</td>  </tr>  <tr class=\"Class_TituloCorFundo\" style=\"height:10px;\"></tr></th></table>";
}

// A null conteudo leaves the element out, while "" writes an empty one; the box keeps its default
// for the first and shows an empty text for the second. The content goes in as given, so markup
// must arrive already escaped, as in &lt;i&gt;.
std::string comando(const std::string& codigo, const char* conteudo) {
  std::string c = "<Comando><Codigo>" + codigo + "</Codigo><Descricao>d</Descricao><Exibir>true</Exibir>";
  if (conteudo) c += std::string("<Conteudo>") + conteudo + "</Conteudo>";
  return c + "</Comando>";
}

// The code looked for is the label plus the fourth piece of strData cut at the underscores:
// DW_PM_GP_2 gives DW, PM, GP and 2, so VerbaDescontosDs2 matches and VerbaDescontosDs3 does not.
// A fifth piece changes nothing. With fewer than four pieces the defaults stay, even where the
// bare code VerbaDescontosDs is present.
TEST(PayTermsBox, TextsByDatabaseAndDocument) {
  struct Case {
    const char* what;
    std::string strData;
    std::string comandos;
    std::string descontos, liquido;
  };
  const Case cases[] = {
      {"defaults, one-piece name", "DWLC131", comando("VerbaDescontosDs", "x"), kDescontos, kLiquido},
      {"the fourth piece matches", "DW_PM_GP_2", comando("VerbaDescontosDs2", "Nosso &lt;i&gt;texto&lt;/i&gt;"),
       "Nosso <i>texto</i>", kLiquido},
      {"the code without regard to case", "DW_PM_GP_2", comando("verbadescontosds2", "minúsculas"), "minúsculas",
       kLiquido},
      {"another number does not match", "DW_PM_GP_2", comando("VerbaDescontosDs3", "x"), kDescontos, kLiquido},
      {"the last match wins", "DW_PM_GP_2_X",
       comando("VerbaLiquidoDs2", "primeiro") + comando("VerbaLiquidoDs2", "segundo"), kDescontos, "segundo"},
      {"an empty Conteudo", "DW_PM_GP_2", comando("VerbaLiquidoDs2", ""), kDescontos, ""},
      {"no Conteudo keeps the default", "DW_PM_GP_2", comando("VerbaLiquidoDs2", nullptr), kDescontos, kLiquido},
      {"two pieces", "DW_2", comando("VerbaDescontosDs2", "x"), kDescontos, kLiquido},
      {"three pieces", "DW_PM_2", comando("VerbaDescontosDs", "x") + comando("VerbaDescontosDs2", "x"), kDescontos,
       kLiquido},
      {"a Comando without Codigo is passed over", "DW_PM_GP_2",
       "<Comando><Descricao>d</Descricao><Conteudo>x</Conteudo></Comando>" + comando("VerbaDescontosDs2", "y"), "y",
       kLiquido},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new warehouse per case, so that a replaced text cannot carry over from the case before.
    PersonnelWarehouse wh;
    wh.screens({}, c.comandos);
    GPClasse g;
    g.strData = c.strData;
    // The whole box is compared, so a text that landed in the wrong row would fail too. Escaped
    // markup in Conteudo comes out as real tags.
    EXPECT_EQ(g.MontaTextosExplicativos(), box(c.descontos, c.liquido));
  }
  // No document at all: the defaults.
  testing::TestWarehouse empty;
  GPClasse g;
  // Four pieces, so the name itself could match a code; the defaults below therefore come from the
  // absent document and not from the form of the name.
  g.strData = "DW_PM_GP_2";
  EXPECT_EQ(g.MontaTextosExplicativos(), box(kDescontos, kLiquido));
}

// The method takes a month and no year, so February gives 28 whatever the year.
TEST(PersonnelServices, RetornaDiaFinal) {
  // Numbers and numeric texts are accepted, with or without a leading zero. Whatever is not a
  // month from 1 to 12 gives the empty text instead of an error: 0, 13, -2, a month's name, an
  // empty text, Null and an unset value.
  const std::pair<Variant, const char*> cases[] = {
      {Variant(int16_t{1}), "31"}, {Variant("2"), "28"},  {Variant("02"), "28"},   {Variant(int32_t{2}), "28"},
      {Variant(4.0), "30"},        {Variant("11"), "30"}, {Variant(int16_t{12}), "31"}, {Variant("07"), "31"},
      {Variant(int16_t{0}), ""},   {Variant("13"), ""},   {Variant(""), ""},       {Variant("março"), ""},
      {Variant::null(), ""},       {Variant(), ""},       {Variant("-2"), ""},
  };
  GPClasse g;
  for (const auto& [mes, dia] : cases) {
    // The table entries are const, so the call gets a copy it may modify.
    Variant v = mes;
    // A Null is named in the failure message instead of being converted to text.
    EXPECT_EQ(g.RetornaDiaFinal(v), dia) << to_text(mes.is_null() ? Variant("Null") : mes);
  }
}

TEST(PersonnelServices, PadLeft) {
  struct Case {
    Variant text;
    int16_t length;
    std::string pad;
    const char* expected;  // nullptr: error 5
  };
  // Length counts characters, not bytes: "ação" has four characters, so a length of 6 adds two
  // asterisks. The fill takes the first character of pad, so "xyz" gives "xx7". A text longer than
  // the length is not cut: 12 characters against 11 would need a fill of -1, which raises error 5,
  // as do a negative length and an empty pad with something to fill.
  const Case cases[] = {
      {Variant(int32_t{123}), 11, "0", "00000000123"},
      {Variant("12345678901"), 11, "0", "12345678901"},
      {Variant("123456789012"), 11, "0", nullptr},
      {Variant("7"), 3, "xyz", "xx7"},
      {Variant("ação"), 6, "*", "**ação"},
      {Variant("ab"), 2, "é", "ab"},
      {Variant(""), 2, "é", "éé"},
      {Variant("1"), 3, "", nullptr},
      {Variant("1"), -1, "0", nullptr},
  };
  GPClasse g;
  for (const Case& c : cases) {
    Variant text = c.text;
    int16_t length = c.length;
    std::string pad = c.pad;
    SCOPED_TRACE(to_text(c.text) + " " + std::to_string(c.length) + " '" + c.pad + "'");
    if (c.expected) {
      EXPECT_EQ(g.PadLeft(text, length, pad), c.expected);
    } else {
      // Written out instead of using EXPECT_THROW because the error number has to be read as well
      // as the type.
      try {
        g.PadLeft(text, length, pad);
        ADD_FAILURE() << "no error";
      } catch (const Error& e) {
        EXPECT_EQ(e.number(), 5);
      }
    }
  }
}

// The registration is filled with zeros to eight digits and longer ones keep their last eight, so
// "123456789" becomes "23456789". A Null registration counts as zeros, whereas a Null contract
// leaves nothing after the slash.
TEST(PersonnelServices, RegistrationText) {
  const std::tuple<Variant, Variant, const char*> cases[] = {
      {Variant(int32_t{1234}), Variant(int32_t{1}), "00001234 / 1"},
      {Variant::null(), Variant(int32_t{1}), "00000000 / 1"},
      {Variant(int32_t{1234}), Variant::null(), "00001234 / "},
      {Variant("123456789"), Variant(int16_t{2}), "23456789 / 2"},
      {Variant("0012345678"), Variant(int16_t{1}), "12345678 / 1"},
  };
  for (const auto& [matricula, contrato, expected] : cases) EXPECT_EQ(registration_text(matricula, contrato), expected);
}

TEST(PersonnelServices, MontaCdVinculo) {
  const std::pair<const char*, int16_t> cases[] = {
      {"EFETIVOS", 1},     {"COMISSIONADOS", 2},   {"CEDIDOS/RECEBIDOS", 3}, {"CEDIDOS", 4},
      {"RECEBIDOS", 5},    {"ESTAGIARIOS", 6},     {"TEMPORARIOS", 7},       {"AGENTE POLITICO", 8},
      {"TODOS", 1},        {"efetivos", 0},        {" EFETIVOS", 0},         {"EFETIVOS ", 0},
      {"ESTAGIÁRIOS", 0},  {"MENOR APRENDIZ", 0},  {"", 0},
  };
  GPClasse g;
  for (const auto& [name, code] : cases) EXPECT_EQ(g.MontaCdVinculo(name), code) << "'" << name << "'";
}

class ParametersTest : public testing::PersonnelTest {};

TEST_F(ParametersTest, CarregaCdAtosLegais) {
  // Kinds 1 to 5 each select a code and other kinds give the empty text without a look-up. The
  // blank in " 13" is part of the stored code and must survive, because the act look-up compares
  // it as text.
  const std::pair<int16_t, const char*> kinds[] = {
      {-1, ""}, {0, ""}, {1, "10"}, {2, "0"}, {3, "12"}, {4, " 13"}, {5, "14"}, {6, ""},
  };
  for (const auto& [kind, code] : kinds) {
    SCOPED_TRACE(kind);
    // A marker that shows whether the call wrote strSQL: it must remain for the kinds that read
    // nothing.
    g.strSQL = "kept";
    db::TraceScope trace;
    EXPECT_EQ(g.CarregaCdAtosLegais("DW_OUTRO", kind), code);  // `base` is not read
    bool reads = kind >= 1 && kind <= 5;
    EXPECT_EQ(trace.entries().size(), reads ? 1u : 0u);
    if (reads) {
      // The bound name is the object's strData, although another name was passed as the first
      // argument.
      EXPECT_EQ(trace.entries()[0].params, std::vector<Variant>{Variant("DW_LC131")});
      EXPECT_EQ(g.strSQL.rfind("SELECT ID_PAR_FOL_PAG_GES_PES, ", 0), 0u);
      EXPECT_NE(g.strSQL.find("FROM PAR_FOL_PAG_GES_PES WHERE DSC_NOM_BAN = ?"), std::string::npos);
    } else {
      EXPECT_EQ(g.strSQL, "kept");
    }
  }
  // With no parameter row kind 2 gives the empty text too, so its "0" above depends on the row
  // being there. The argument now names a database that has a row, which again must make no
  // difference.
  g.strData = "DW_SEM_LINHA";
  for (int16_t kind = 1; kind <= 5; ++kind) EXPECT_EQ(g.CarregaCdAtosLegais("DW_LC131", kind), "");
}

TEST_F(ParametersTest, ParameterRowOnItsOwnConnection) {
  // The name is a bound value: an apostrophe selects its row.
  db::RecordsetRef rs = g.buscaVinculo_AtosLegais("DW_O'BRIEN");
  ASSERT_FALSE(rs->eof());
  EXPECT_EQ(rs->field_count(), 18u);
  // Field positions count from 0, so this is the fifteenth of the 18 columns.
  EXPECT_EQ(rs->field_name(14), "COD_ATO_CESSAO");
  EXPECT_EQ(to_text(rs->field("COD_ATO_ADMISSAO")), "20");
  EXPECT_TRUE(g.buscaVinculo_AtosLegais("'; DROP TABLE PAR_FOL_PAG_GES_PES; --")->eof());
  // Both rows are still there, so the text above was compared as a name and not run as SQL.
  EXPECT_EQ(wh.warehouse().rows("MASTER_DW", "SELECT COUNT(*) FROM PAR_FOL_PAG_GES_PES"), std::vector<std::string>{"2"});
  EXPECT_FALSE(g.conexao_consulta().connBanco) << "the row is read, the look-up connection closed";
  // The warehouse connection of a page in progress is left as it was.
  g.conexao().AbreBanco(g.strConn, g.strData);
  // The parameter row is read while conexao() is open. It must go through conexao_consulta(), or
  // the page in progress would find its connection closed or pointing at the catalogue.
  EXPECT_EQ(g.CarregaCdAtosLegais("", 1), "10");
  ASSERT_TRUE(g.conexao().connBanco);
  EXPECT_NE(g.conexao().connection_text_masked().find("DW_LC131"), std::string::npos);
  g.conexao().FechaBanco();
  // An unreachable catalogue raises.
  wh.warehouse().exec("MASTER_DW", "DROP TABLE PAR_FOL_PAG_GES_PES;");
  EXPECT_THROW(g.buscaVinculo_AtosLegais("DW_LC131"), Error);
  // The look-up connection is closed on the failing path as well.
  EXPECT_FALSE(g.conexao_consulta().connBanco);
}

TEST_F(ParametersTest, PesData) {
  EXPECT_EQ(g.PesData(), "");
  wh.warehouse().exec("DW_LC131", "INSERT INTO GP_Fato_LC131 VALUES (20150131), (20150228), (20150131), (NULL);");
  // Distinct values, newest first, separated by bars: 20150131 is stored twice and appears once.
  EXPECT_EQ(g.PesData(), "20150228|20150131||");
  EXPECT_FALSE(g.conexao().connBanco);
  g.strSQL = "kept";
  wh.warehouse().exec("DW_LC131", "DROP TABLE GP_Fato_LC131;");
  // A failing query is answered with the empty text, the same as an empty table, so a caller
  // cannot tell the two apart. A database that does not exist ends the same way.
  EXPECT_EQ(g.PesData(), "");
  EXPECT_EQ(g.strSQL, "kept");
  g.strData = "DW_INEXISTENTE";
  EXPECT_EQ(g.PesData(), "");
}

TEST(PersonnelHosting, MembersAtTheirRows) {
  const hosting::ClassInfo* info = hosting::find_class("Lumetra.GPClasse");
  ASSERT_NE(info, nullptr);
  // The position is part of what the host sees, so moving a member in the class breaks this table
  // even when the name still resolves.
  const std::pair<const char*, int> rows[] = {
      {"URLLink", 1},        {"qtNivel", 2},           {"strConn", 3},
      {"strData", 4},        {"strSQL", 5},            {"AnoPeriodo", 6},
      {"caminhoAplicacao", 7}, {"GeraCargo", 8},       {"GeraGestaoPessoas_Cargos", 9},
      {"GeraGestaoPessoas_Lotacoes", 10}, {"RetornaDiaFinal", 13}, {"MontaCdVinculo", 14},
      {"GeraLotacao", 23},   {"GeraPeriodo", 24},      {"GeraServidor", 25},
      {"MontaTextosExplicativos", 26}, {"PesData", 28}, {"RetornaDadosExportacaoBD", 29},
      {"buscaVinculo_AtosLegais", 30}, {"CarregaCdAtosLegais", 31}, {"PadLeft", 44},
  };
  for (const auto& [name, position] : rows) {
    const hosting::MemberInfo* m = info->find(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->position, position) << name;
  }
  // Strictly rising positions mean that no two members share one; gaps are allowed.
  for (size_t i = 1; i < info->members.size(); ++i) EXPECT_LT(info->members[i - 1].position, info->members[i].position);
}

TEST(PersonnelHosting, HostCallsByName) {
  PersonnelWarehouse wh;
  // Created in lower case although registered as Lumetra.GPClasse: the lookup ignores case.
  ObjectRef obj = hosting::create("lumetra.gpclasse");
  hosting::set_property(*obj, "URLLink", Variant("P.aspx?visao=2"));
  hosting::set_property(*obj, "strData", Variant("DW_LC131"));
  // The optional department is the empty text; texts convert to numbers.
  std::vector<Variant> args{Variant("1"), Variant("1"), Variant("0"), Variant("-1")};
  std::string html = to_text(hosting::call(*obj, "GeraLotacao", args));
  // The empty cdlothist is the omitted fifth argument, and the level moves from 1 to 2 in the
  // link.
  EXPECT_NE(html.find("cdlothist=&nivelhist=1&nivel=2"), std::string::npos) << html.substr(0, 2000);
  args = {Variant("1"), Variant("dois"), Variant("0"), Variant("0")};
  // A text that is not a number raises at the call and is not taken as 0.
  EXPECT_THROW(hosting::call(*obj, "GeraLotacao", args), Error);
  // By reference: the caller's variables come back as they went in.
  std::vector<Variant> pad{Variant(int32_t{42}), Variant("5"), Variant("0")};
  EXPECT_EQ(to_text(hosting::call(*obj, "PadLeft", pad)), "00042");
  // The slot went in as the text "5" and is compared after the call with the 16-bit number the
  // parameter takes.
  EXPECT_EQ(pad[1], Variant(int16_t{5}));
  // The extract at its row: a kind it does not know writes nothing.
  std::vector<Variant> extract{Variant(int16_t{11}), Variant("20150101"), Variant("20151231")};
  EXPECT_EQ(to_text(hosting::call(*obj, "RetornaDadosExportacaoBD", extract)), "");
  hosting::set_property(*obj, "qtNivel", Variant("3"));
  EXPECT_EQ(hosting::get_property(*obj, "qtNivel"), Variant(int16_t{3}));
}

}  // namespace
}  // namespace lumetra
