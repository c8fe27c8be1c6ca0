// The "Filtros Utilizados" boxes, called by name as the host calls them.
// One exact text shows the frame; the case tables compare the pairs and how
// they pair up into rows, written compactly as "Label=Value; Label=Value /
// next row".
#include <gtest/gtest.h>

#include <regex>

#include "platform/hosting/registry.h"
#include "platform/variant/variant.h"

namespace lumetra {
namespace {

// Calls the filter summary members by name and compares the boxes they return, mostly in a short
// text form. A table case starts with a positional argument list, often padded with blanks by a
// builder, goes through a call on a fresh object, and has its HTML reduced to label and value
// pairs before the comparison. A change in cell markup therefore shows up as missing pairs. The
// call helper takes its arguments by value, so tests that look at an argument the member has
// written to, or at an error it raises, go to the host layer directly.
std::string call(const std::string& member, std::vector<Variant> args) {
  ObjectRef f = hosting::create("Lumetra.Funcoes");
  return to_text(hosting::call(*f, member, args));
}

// "Label=Value; Label=Value / Label=Value; &nbsp;=&nbsp;" for the body rows,
// after checking that the box opens with its frame and ends with "</table>".
std::string pairs(const std::string& html) {
  // Anchored at the start, so the match length is the frame's length. The title is skipped up to
  // the first closing header cell, and a colspan other than 8 or 12 counts as no frame.
  static const std::regex frame(
      "^<table id=\"tbFiltros\" style=\"margin-top:10px;margin-bottom:15px;\"><tr class=\"Class_TituloCorFundo\">"
      "<th colspan=\"(8|12)\" align=\"center\">.*?</th></tr>");
  std::smatch m;
  if (!std::regex_search(html, m, frame)) return "no frame: " + html;
  // 8 is the length of the closing tag. The size is tested first because size() - 8 is unsigned
  // and would wrap to a huge value on a shorter text.
  if (html.size() < 8 || html.substr(html.size() - 8) != "</table>") return "no end: " + html;
  std::string body = html.substr(m.length(), html.size() - m.length() - 8);
  static const std::regex row("<tr class=\"Class_Relatorio\">(.*?)</tr>");
  // A label cell and the value cell after it are matched as one unit. Cells that differ from this
  // shape are passed over without an error, so they are simply absent from the result.
  static const std::regex cell(
      "<td width=\"25%\" style=\"white-space: nowrap;font-weight:bold; \" align=\"right\" valign=\"top\">(.*?)</td>"
      "<td width=\"25%\" style=\"white-space: nowrap; \" align=\"left\" valign=\"top\">(.*?)</td>");
  std::string out, rest = body;
  for (std::sregex_iterator r(body.begin(), body.end(), row), end; r != end; ++r) {
    if (!out.empty()) out += " / ";
    // A named copy is needed: the cell iterator keeps positions inside the string it searches, and
    // a temporary would be gone by the first step.
    std::string inner = (*r)[1];
    bool first = true;
    for (std::sregex_iterator c(inner.begin(), inner.end(), cell); c != end; ++c) {
      out += (first ? "" : "; ") + (*c)[1].str() + "=" + (*c)[2].str();
      first = false;
    }
  }
  return out;
}

std::vector<Variant> texts(std::initializer_list<const char*> values) {
  std::vector<Variant> out;
  for (const char* v : values) out.emplace_back(v);
  return out;
}

TEST(FilterSummary, FrameAndRowsExactly) {
  std::vector<Variant> args = texts({"1", "2023", "", "", "", "", "-1", "", "", "", "", "", ""});
  EXPECT_EQ(call("MontaFiltroUtilizado", args),
            "<table id=\"tbFiltros\" style=\"margin-top:10px;margin-bottom:15px;\"><tr class=\"Class_TituloCorFundo\">"
            "<th colspan=\"8\" align=\"center\"><div style=\"text-align:center;\">Filtros Utilizados</div>"
            "<div style=\"float:right;margin-top:-16px;\"><a href=\"javascript:MinMax('MinMaxFiltros', 'tbFiltros');\">"
            "<img id=\"MinMaxFiltros\" src=\"min.png\" alt=\"Minimizar\" /></a></div></th></tr>"
            "<tr class=\"Class_Relatorio\"><td width=\"25%\" style=\"white-space: nowrap;font-weight:bold; \" "
            "align=\"right\" valign=\"top\">Exercício</td><td width=\"25%\" style=\"white-space: nowrap; \" "
            "align=\"left\" valign=\"top\">2023</td><td width=\"25%\" style=\"white-space: nowrap;font-weight:bold; \" "
            "align=\"right\" valign=\"top\">Unidade Gestora</td><td width=\"25%\" style=\"white-space: nowrap; \" "
            "align=\"left\" valign=\"top\">Todas</td></tr></table>");
  // With no filter set the box is still drawn. The empty result proves it, since a missing frame
  // or end would come back as a "no frame" or "no end" text.
  std::vector<Variant> none = texts({"", "", "", "", "", "", "", "", "", "", "", "", ""});
  EXPECT_EQ(pairs(call("MontaFiltroUtilizado", none)), "");
}

struct Case {
  std::vector<Variant> args;
  std::string expected;
};

// EXPECT lets the cases after a wrong one still run, and the index in the message counts from 0 in
// table order. The arguments are copied for the call, which leaves the table as written.
void run(const char* member, const std::vector<Case>& cases) {
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(pairs(call(member, cases[i].args)), cases[i].expected) << member << " case " << i;
  }
}

// MontaFiltroUtilizado's 13 fixed arguments, then the optional ones by name.
std::vector<Variant> geral(std::initializer_list<const char*> fixed, std::vector<std::pair<int, const char*>> opt = {}) {
  std::vector<Variant> a = texts(fixed);
  // Cases may list fewer than the 13 fixed arguments; the rest become blank texts, which read as
  // filters not set.
  a.resize(13, Variant(""));
  for (auto& [pos, v] : opt) {
    // The list grows just far enough for the position asked for. OrigemDespesa is 22, so setting
    // it alone sends 23 arguments with blanks at 13 to 21, and the two positions after it are left
    // out.
    if (a.size() <= static_cast<size_t>(pos)) a.resize(pos + 1, Variant(""));
    a[pos] = Variant(v);
  }
  return a;
}
// Positions of the optional arguments of MontaFiltroUtilizado.
enum { TipoMovimento = 13, TipoServidorGP, UnidadeGP, NomeServidor, TipoDespesa, NMCargo, NMLotacao, nmLotacaoCargo,
       iTipoLotacaoCargo, OrigemDespesa, FaixaSalarialDE, CargoBeneficiario };

// Pairs come out in the member's own order, two to a row, with a filler when the count is odd. No
// pair comes from a blank, from SELECIONE, or from a start date of just ", " even when an end date
// follows. A start date alone is labelled Data; with an end date the label is Período.
TEST(FilterSummary, MontaFiltroUtilizado) {
  run("MontaFiltroUtilizado",
      {
          {geral({"1", "-1", "1", "12"}), "Exercício=Todos; Período=1 a 12"},
          {geral({"1", "2023", "03"}), "Exercício=2023; Mês=03"},
          // Three pairs: the filler closes the second row.
          {geral({"1", "2023", "1", "", "", "", "7"}), "Exercício=2023; Mês=1 / Unidade Gestora=7; &nbsp;=&nbsp;"},
          // "4" hides the unit, "04" does not.
          {geral({"4", "", "", "", "", "", "7"}), ""},
          {geral({"04", "", "", "", "", "", "7"}), "Unidade Gestora=7; &nbsp;=&nbsp;"},
          {geral({"1", "", "", "", ", ", "x"}), ""},
          {geral({"1", "", "", "", "01/01/2023", ""}), "Data=01/01/2023; &nbsp;=&nbsp;"},
          {geral({"1", "", "", "", "01/01/2023", "31/01/2023"}), "Período=01/01/2023 a 31/01/2023; &nbsp;=&nbsp;"},
          {geral({"1", "", "", "", "", "", "", "Credor", "Ordinário", "12/2023", "123", "acme ltda ção",
                  "Despesa Corrente"}),
           "Apresentar Por=Credor; Tipos de Empenho=Ordinário / Empenho=12/2023; Categoria=Despesa Corrente / "
           "CPF/CNPJ=123; Nome do Fornecedor=ACME LTDA ÇÃO"},
          // iTipoLotacaoCargo 2 shows nothing, and the next pairs pair up as without it.
          {geral({"1", "2023"}, {{nmLotacaoCargo, "Escola"}, {iTipoLotacaoCargo, "2"}, {UnidadeGP, "Sede"}}),
           "Exercício=2023; Unidade=Sede"},
          {geral({"1"}, {{nmLotacaoCargo, "Escola"}, {iTipoLotacaoCargo, "0"}}), "Lotação do Servidor=Escola; &nbsp;=&nbsp;"},
          {geral({"1"}, {{nmLotacaoCargo, "Professor"}, {iTipoLotacaoCargo, "1"}}), "Cargo do Servidor=Professor; &nbsp;=&nbsp;"},
          {geral({"1"}, {{TipoServidorGP, "SELECIONE"}, {TipoDespesa, "SELECIONE"}}), ""},
          {geral({"1"}, {{TipoServidorGP, "Efetivo"}, {TipoDespesa, "DIÁRIAS"}}), "Vínculo=Efetivo; Tipo de Despesa=DIÁRIAS"},
          {geral({"1"}, {{TipoDespesa, "Saúde"}}), "Tipo da Transferência=Saúde; &nbsp;=&nbsp;"},
          {geral({"1"}, {{OrigemDespesa, "2"}}), "Origem=Estado; &nbsp;=&nbsp;"},
          {geral({"1"}, {{OrigemDespesa, "01"}}), "Origem=União; &nbsp;=&nbsp;"},
          {geral({"1"}, {{OrigemDespesa, "4"}}), ""},
          {geral({"1"}, {{OrigemDespesa, "-1"}}), ""},
          {geral({"1"}, {{FaixaSalarialDE, "1000"}, {CargoBeneficiario, "prefeito"}, {TipoMovimento, "Entrada"}}),
           "Tipo Movimento=Entrada; Cargo do Beneficiário=PREFEITO"},
          {geral({"1"}, {{NomeServidor, "Ana"}, {NMCargo, "Médica"}, {NMLotacao, "Posto"}}),
           "Nome do Servidor=Ana; Cargo do Servidor=Médica / Lotação do Servidor=Posto; &nbsp;=&nbsp;"},
      });
  // A source that is not a number must raise, unlike "4" or "-1" in the table above, which are
  // numbers that just give no pair.
  std::vector<Variant> bad = geral({"1"}, {{OrigemDespesa, "x"}});
  ObjectRef f = hosting::create("Lumetra.Funcoes");
  try {
    hosting::call(*f, "MontaFiltroUtilizado", bad);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 13);
  }
}

TEST(FilterSummary, HostileValuesAreEscaped) {
  // The first value would open a tag and the second would close an attribute. Both must arrive as
  // entities, and the box must still split into two pairs.
  std::string html = call("MontaFiltroUtilizado", geral({"1", "<script>alert(1)</script>", "", "", "", "", "\"><b>"}));
  EXPECT_EQ(pairs(html), "Exercício=&lt;script&gt;alert(1)&lt;/script&gt;; Unidade Gestora=&quot;&gt;&lt;b&gt;");
  // Capitals first, then escaping: "&amp;" stays an entity.
  EXPECT_EQ(pairs(call("MontaFiltroUtilizado", geral({"1", "", "", "", "", "", "", "", "", "", "", "a&b"}))),
            "Nome do Fornecedor=A&amp;B; &nbsp;=&nbsp;");
}

// Sends at least the four leading arguments, with item "1" unless a case sets position 0 itself. A
// later position extends the list with blanks: gAnoGP is 15, so setting it alone sends 16
// arguments.
std::vector<Variant> gp(std::vector<std::pair<int, const char*>> values) {
  std::vector<Variant> a(4, Variant(""));
  a[0] = Variant("1");
  for (auto& [pos, v] : values) {
    if (a.size() <= static_cast<size_t>(pos)) a.resize(pos + 1, Variant(""));
    a[pos] = Variant(v);
  }
  return a;
}
enum { gItem = 0, gMes, gUG, gApresentar, gTipoServidor, gUnidadeGP, gNome, gTipoDespesa, gCargo, gLotacao,
       gLotacaoCargo, gTipoLotacaoCargo, gFaixaDE, gFaixaATE, gCargoBenef, gAnoGP, gMesIniGP, gMesFimGP };

TEST(FilterSummary, MontaFiltroUtilizadoGP) {
  run("MontaFiltroUtilizadoGP",
      {
          {gp({{gAnoGP, "0"}}), "Ano=TODOS; &nbsp;=&nbsp;"},
          {gp({{gNome, "Ana"}, {gAnoGP, "2023"}}), "Nome do Servidor=Ana; Ano=2023 / &nbsp;=&nbsp;; &nbsp;=&nbsp;"},
          {gp({{gFaixaDE, "1000"}, {gFaixaATE, "2000"}}), "Faixa Salarial de=1000; Faixa Salarial de=2000"},
          {gp({{gMesIniGP, "03"}, {gMesFimGP, "12"}}), "Mês Inicial=MARÇO; Mês Final=DEZEMBRO"},
          {gp({{gMesIniGP, "13"}}), "Mês Inicial=; &nbsp;=&nbsp;"},
          {gp({{gUG, "-1"}, {gApresentar, "SELECIONE"}, {gTipoServidor, "SELECIONE"}}), "Unidade Gestora=Todas; &nbsp;=&nbsp;"},
          {gp({{gItem, "4"}, {gUG, "-1"}, {gMes, "5"}, {gApresentar, "Cargo"}}), "Mês=5; Apresentar Por=Cargo"},
          {gp({{gTipoDespesa, "PASSAGENS"}, {gCargoBenef, "vereador"}}),
           "Tipo de Despesa=PASSAGENS; Cargo do Beneficiário=VEREADOR"},
      });
}

TEST(FilterSummary, OrdemCronologicaChangesItsSituationArgument) {
  ObjectRef f = hosting::create("Lumetra.Funcoes");
  std::vector<Variant> args = texts({"1", "-1", "3", "01/01/2023", "", "100", "200", "APagar", "Livre", "110"});
  // The list is passed as it stands, not through call(), because the member writes to it: position
  // 7 goes in as "APagar" and must hold the display text "A Pagar" afterwards.
  std::string html = to_text(hosting::call(*f, "MontaFiltroUtilizadoCP_OrdemCronologica", args));
  EXPECT_EQ(pairs(html),
            "Exercício=Todos; Fonte de Recurso=Livre / Código de Aplicação=110; Situação=A Pagar / "
            "Data=01/01/2023; Valor de=100 a 200 / Unidade Gestora=3; &nbsp;=&nbsp;");
  EXPECT_EQ(args[7], Variant("A Pagar"));
  run("MontaFiltroUtilizadoCP_OrdemCronologica",
      {{texts({"4", "", "3", "", "", "100"}), "Valor a partir de=100; &nbsp;=&nbsp;"}});
}

TEST(FilterSummary, ConveniosCmPpAf) {
  // Unlike MontaFiltroUtilizado, this box keeps the unit for item "4". A start date without an end
  // becomes Data.
  run("MontaFiltroUtilizadoConvenios",
      {{texts({"4", "-1", "-1", "01/2023", "12/2023"}), "Exercício=Todos; Período=01/2023 a 12/2023 / Unidade Gestora=Todas; &nbsp;=&nbsp;"},
       {texts({"1", "", "", "01/2023", ""}), "Data=01/2023; &nbsp;=&nbsp;"}});
  // Item "5" shows the dates and item "3" does not, although both get them. SELECIONE in both
  // dates stands for Janeiro a Dezembro, while a start of "-1" drops the period even with an end
  // of "x". The unit is printed as given, so "-1" stays "-1".
  run("MontaFiltroUtilizadoCM",
      {{texts({"5", "", "SELECIONE", "SELECIONE", "-1", "", "", "", "", ""}),
        "Ano da Vigência=; Unidade Gestora=-1 / Período=Janeiro a Dezembro; &nbsp;=&nbsp;"},
       {texts({"05", "2023", "-1", "x", "1", "Central", "", "", "SELECIONE", ""}),
        "Ano da Vigência=2023; Unidade Gestora=1 / Almoxarifado=Central; &nbsp;=&nbsp;"},
       {texts({"3", "2023", "01/01", "31/01", "1", "SELECIONE", "Sala", "Papel", "Saída", "Consumo"}),
        "Ano da Vigência=2023; Unidade Gestora=1 / Localização=Sala; Material=Papel / Movimento=Saída; "
        "Classificação=Consumo"},
       {texts({"5", "2023", "01/01", "", "1", "", "", "", "", ""}), "Ano da Vigência=2023; Unidade Gestora=1 / Data=01/01; &nbsp;=&nbsp;"}});
  // Here item "6" shows the acquisition dates and item "5" leaves them out. SELECIONE hides the
  // last three filters, but a blank type still prints its label, as in "Tipo do Bem=" with nothing
  // after it.
  run("MontaFiltroUtilizadoPP",
      {{texts({"6", "-1", "", "-1", "", "", "", "SELECIONE", "SELECIONE", "SELECIONE"}), "Unidade Gestora=-1; &nbsp;=&nbsp;"},
       {texts({"6", "2", "Mesa", "01/01", "31/12", "Móveis", "Sala", "", "Ativo", "Compra"}),
        "Unidade Gestora=2; Aquisição=01/01 a 31/12 / Descrição do Bem=Mesa; Classificação=Móveis / "
        "Localização=Sala; Tipo do Bem= / Situação=Ativo; Tipo Ingresso=Compra"},
       {texts({"5", "2", "", "01/01", "", "", "", "SELECIONE", "SELECIONE", "SELECIONE"}), "Unidade Gestora=2; &nbsp;=&nbsp;"}});
  run("MontaFiltroUtilizadoAF",
      {{texts({"7", "1", "", "Ônibus", "01/2020", "", "Garagem", "ABC1D23", "2019", "SELECIONE"}),
        "Unidade Gestora=1; Data=01/2020 / Tipo do Veiculo=; Descrição=Ônibus / Localização=Garagem; Placa=ABC1D23 / "
        "Ano de Fabricação=2019; &nbsp;=&nbsp;"},
       {texts({"7", "1", "SELECIONE", "", "-1", "", "", "", "", "SELECIONE"}), "Unidade Gestora=1; &nbsp;=&nbsp;"}});
  // Both members need a number as the item, so "x" raises error 13. ADD_FAILURE records a missing
  // error and lets the loop go on to the next member, where FAIL would leave the test.
  for (const char* member : {"MontaFiltroUtilizadoCM", "MontaFiltroUtilizadoPP"}) {
    ObjectRef f = hosting::create("Lumetra.Funcoes");
    std::vector<Variant> args = texts({"x", "", "", "", "", "", "", "", "", ""});
    try {
      hosting::call(*f, member, args);
      ADD_FAILURE() << member;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 13) << member;
    }
  }
}

// MontaFiltroUtilizadoLC's arguments, by position.
enum { lItem = 0, lDataIni, lDataFim, lNomeForn, lCPF, lValorIni, lValorFim, lTipoContrato, lSomenteContratos,
       lDataFiltro, lObjeto, lNumContrato, lAnoContrato, lNumProc, lAnoProc, lComAnexos, lModalidade, lLicitacao,
       lEstado, lMunicipio, lPorte, lClassificacao, lDescProduto, lUG, lAnoVig, lSituacao, lInstrumento,
       lSomenteComAnexos, lOrgao };
// Starts from 28 arguments; lOrgao, at position 28, is a 29th that exists when a case sets it.
// lSomenteComAnexos defaults to "0" because a blank there counts as yes for contracts and would
// add "Somente com Anexos=Sim".
std::vector<Variant> lc(const char* item, std::vector<std::pair<int, const char*>> values) {
  std::vector<Variant> a(28, Variant(""));
  a[lItem] = Variant(item);
  a[lUG] = Variant("-1");
  a[lAnoVig] = Variant("2023");
  a[lSomenteComAnexos] = Variant("0");
  for (auto& [pos, v] : values) {
    if (a.size() <= static_cast<size_t>(pos)) a.resize(pos + 1, Variant(""));
    a[pos] = Variant(v);
  }
  return a;
}
// The two pairs that lc()'s defaults give. They fill the first row, so expectations add further
// pairs after " / ".
const std::string kStart = "Ano da Vigência=2023; Unidade Gestora=-1";

TEST(FilterSummary, MontaFiltroUtilizadoLC) {
  // The item decides which filters show: 1 those of contracts, 2 of processes, 3 of companies, 4
  // of products. Several arguments behave as sums of powers of two: modality 5 is 1 + 4 and gives
  // two names, contract type 12 is 4 + 8 and gives two, and 2048 gives one. Modality 0 and 511
  // both read Todas. A lower value alone reads Acima De, an upper one alone Abaixo De.
  run("MontaFiltroUtilizadoLC",
      {
          {lc("4", {}), kStart},
          {lc("4", {{lOrgao, "Câmara"}}), kStart + " / Órgão=Câmara; &nbsp;=&nbsp;"},
          {lc("2", {{lDataIni, "-1"}, {lDataFim, "x"}, {lDataFiltro, ""}, {lSituacao, "Aberto"}}),
           kStart + " / Período=Todos; Data para Filtro= / Situação do Processo=Aberto; &nbsp;=&nbsp;"},
          {lc("3", {{lDataIni, "01/01"}, {lDataFiltro, "x"}, {lEstado, "-1"}, {lPorte, "0"}}),
           kStart + " / Estado=Todos; Municipio= / Porte da Empresa=Todas; &nbsp;=&nbsp;"},
          {lc("2", {{lDataIni, "01/01"}, {lDataFiltro, "-1"}, {lModalidade, "5"}, {lLicitacao, "12"}}),
           kStart + " / Data=01/01; Situação do Processo=Todas / Tipo de Modalidade=Concorrência, Convite; "
                    "Finalidade da Licitação=Concurso, Obra"},
          {lc("2", {{lModalidade, "511"}, {lLicitacao, "5115"}, {lComAnexos, "0"}}),
           kStart + " / Situação do Processo=Todas; Tipo de Modalidade=Todas / Finalidade da Licitação=Compra, "
                    "Concessão, Obra, Serviço, Serviço de Engenharia, Concurso - Trabalho Técnico, Concurso - Trabalho "
                    "Científico, Concurso - Trabalho Artístico, Alienação de Bens; &nbsp;=&nbsp;"},
          {lc("2", {{lModalidade, "0"}, {lLicitacao, "0"}, {lComAnexos, "1"}, {lNumProc, "12"}, {lAnoProc, "2019"},
                    {lObjeto, "Obra"}}),
           kStart + " / Situação do Processo=Todas; Número/Ano Processo=12/2019 / Somente com Anexos=Sim; Objeto=Obra / "
                    "Tipo de Modalidade=Todas; Finalidade da Licitação=Todas"},
          {lc("1", {{lTipoContrato, "12"}, {lSomenteContratos, "31"}, {lInstrumento, "6"}, {lSomenteComAnexos, ""},
                    {lValorIni, "500"}, {lNumContrato, "7"}, {lAnoContrato, "2022"}, {lNomeForn, "acme"}}),
           kStart + " / Número/Ano Contrato=7/2022; Valor do Contrato Acima De=R$ 500 / Tipo do Contrato=Obra, Serviço; "
                    "Contratos Com=Todos / Instrumento Contratual=Carta Contrato, Autorização de Compras; Somente com "
                    "Anexos=Sim / Nome do Fornecedor=ACME; &nbsp;=&nbsp;"},
          {lc("1", {{lValorIni, "1"}, {lValorFim, "2"}, {lTipoContrato, "2048"}}),
           kStart + " / Valor do Contrato=Entre R$ 1 e R$ 2; Tipo do Contrato=Permissão"},
          {lc("1", {{lValorFim, "2"}, {lInstrumento, "16"}}),
           kStart + " / Valor do Contrato Abaixo De=R$ 2; Instrumento Contratual="},
          {lc("4", {{lDescProduto, "Papel"}, {lClassificacao, "3"}}),
           kStart + " / Descrição do Produto=Papel; Classificação=Material de Consumo, Bens Patrimoniais"},
      });
  ObjectRef f = hosting::create("Lumetra.Funcoes");
  std::vector<Variant> bad = lc("2", {{lModalidade, "muitas"}});
  EXPECT_THROW(hosting::call(*f, "MontaFiltroUtilizadoLC", bad), Error);
  std::vector<Variant> ignored = lc("4", {{lModalidade, "muitas"}});  // not read for products
  EXPECT_NO_THROW(hosting::call(*f, "MontaFiltroUtilizadoLC", ignored));
}

// MontaFiltroUtilizadoLC_Licitacoes' arguments, by position.
enum { tItem = 0, tDataIni, tDataFim, tSomenteContratos, tDataFiltro, tObjeto, tNumProc, tNumModalidade, tAnoProc,
       tComAnexos, tModalidade, tLicitacao, tClassificacao, tUG, tAnoVig, tSituacao, tInstrumento, tCredenciamento,
       tCarona, tChamamento, tSomenteComAnexos, tOrgao };
// The list has its full 22 places from the start and is not extended, so a position must stay
// below 22. Item "2" is the default, which a case may replace.
std::vector<Variant> lic(std::vector<std::pair<int, const char*>> values) {
  std::vector<Variant> a(22, Variant(""));
  a[tItem] = Variant("2");
  a[tUG] = Variant("-1");
  a[tAnoVig] = Variant("2020");
  for (auto& [pos, v] : values) a[pos] = Variant(v);
  return a;
}

TEST(FilterSummary, MontaFiltroUtilizadoLC_Licitacoes) {
  const std::string start = "Ano da Vigência=2020; Unidade Gestora=-1";
  // Modality 0 leaves the value blank here, where MontaFiltroUtilizadoLC shows Todas. The flags
  // for carona, credenciamento and chamamento add their names after the modality's, so 128 with
  // carona gives Pregão, Carona, but 511 stays Todas even with that flag. Purpose 5115 reads
  // Todas, where the other member lists names. Item "1" shows no modality.
  run("MontaFiltroUtilizadoLC_Licitacoes",
      {
          {lic({{tModalidade, "128"}, {tCarona, "1"}}), start + " / Situação do Processo=Todas; Tipo de Modalidade=Pregão, Carona"},
          {lic({{tModalidade, "0"}}), start + " / Situação do Processo=Todas; Tipo de Modalidade="},
          {lic({{tModalidade, "0"}, {tCredenciamento, "1"}, {tChamamento, "1"}}),
           start + " / Situação do Processo=Todas; Tipo de Modalidade=Credenciamento, Chamamento"},
          {lic({{tModalidade, "511"}, {tCarona, "1"}, {tLicitacao, "5115"}}),
           start + " / Situação do Processo=Todas; Tipo de Modalidade=Todas / Finalidade da Licitação=Todas; &nbsp;=&nbsp;"},
          {lic({{tNumProc, "12"}, {tAnoProc, "2019"}, {tNumModalidade, "3"}, {tComAnexos, ""}}),
           start + " / Situação do Processo=Todas; Número/Ano Processo=12/2020 / Número/Ano Modalidade=3/2020; "
                   "&nbsp;=&nbsp;"},
          {lic({{tItem, "1"}, {tModalidade, "5"}, {tOrgao, "Câmara"}}), start + " / Órgão=Câmara; &nbsp;=&nbsp;"},
      });
}

}  // namespace
}  // namespace lumetra
