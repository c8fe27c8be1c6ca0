// Portal content: the organisation structure's renumbering and document, the
// questions and requests, the responsible person, the site search and the
// favourites, over a small catalogue.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "content/content_fixture.h"
#include "content/organisation_structure.h"
#include "content/portal_questions.h"
#include "content/site_search.h"
#include "platform/db/connection.h"
#include "platform/variant/error.h"
#include "services/screen_doors.h"

namespace lumetra {
namespace {

using testing::TestWarehouse;

// Columns other than the keys and the name may stay null, which entity() relies on. The int
// columns aren't enforced by the test engine: one test stores 'x' as an id on purpose.
const char* const kStructureTable =
    "CREATE TABLE ESTRUTURA_ORGANIZACIONAL(ID_ESTRUTURA_ORGANIZACIONAL int, ID_ENTIDADE_PAI int,"
    " DS_ENTIDADE_NOME varchar(100), IN_ENTIDADE_PRINCIPAL int, NR_ORDENACAO int, NR_SIC varchar(2),"
    " ANO_UNIDADEGESTORA int, CODIGO_UNIDADEGESTORA int, DS_ENTIDADE_SITE varchar(100),"
    " DS_ENTIDADE_ESTRUTURAORGANIZACIONAL_CAMINHO_ARQUIVO varchar(100), DS_ENTIDADE_COMPETENCIA varchar(500),"
    " DS_ENTIDADE_LOGRADOURO varchar(100), DS_ENTIDADE_COMPLEMENTO varchar(100), DS_ENTIDADE_BAIRRO varchar(100),"
    " DS_ENTIDADE_CEP varchar(9), NR_ENTIDADE_TELEFONE varchar(20), NR_ENTIDADE_CELULAR varchar(20),"
    " NR_ENTIDADE_FAX varchar(20), DS_ENTIDADE_EMAIL_PRINCIPAL varchar(100), DS_ENTIDADE_HORARIO_ATENDIMENTO varchar(100),"
    " DS_ENTIDADE_CONTATO_ELETRONICO varchar(100), DS_RESPONSAVEL_NOME varchar(100), NR_RESPONSAVEL_TELEFONE varchar(20),"
    " NR_RESPONSAVEL_CELULAR varchar(20), DS_RESPONSAVEL_EMAIL varchar(100));";

// A private warehouse and a Funcoes pointed at it. Every test or block builds its own, so numbers
// written by one renumbering can't leak into the next case.
struct Portal {
  TestWarehouse w;
  Funcoes f;
  // The structure table goes into MASTER_DW, so the catalogue has to be built before it. strData
  // names the database the calls under test open.
  Portal() {
    testing::build_publications(w);
    w.exec("MASTER_DW", kStructureTable);
    f.strData = "MASTER_DW";
  }
  // An entity with only its keys and name.
  void entity(int id, int parent, const std::string& name, int principal = 0, const char* sic = "NULL") {
    // NR_ORDENACAO is left out and starts as null, so a number seen later was written by the walk
    // or by the test. sic is pasted as SQL, so a value brings its own quotes ("'1'") while the
    // default is the NULL keyword; name gets its quotes here and must not contain one.
    w.exec("MASTER_DW", "INSERT INTO ESTRUTURA_ORGANIZACIONAL(ID_ESTRUTURA_ORGANIZACIONAL, ID_ENTIDADE_PAI,"
                        " DS_ENTIDADE_NOME, IN_ENTIDADE_PRINCIPAL, NR_SIC) VALUES (" +
                            std::to_string(id) + ", " + std::to_string(parent) + ", '" + name + "', " +
                            std::to_string(principal) + ", " + sic + ")");
  }
  // Rows come back as "name|number" sorted by id, not by the new number, so an expected list
  // follows the order of creation and shows the numbering in the second part.
  std::vector<std::string> order() {
    return w.rows("MASTER_DW",
                  "SELECT DS_ENTIDADE_NOME, NR_ORDENACAO FROM ESTRUTURA_ORGANIZACIONAL ORDER BY ID_ESTRUTURA_ORGANIZACIONAL");
  }
};

// RetornaEstruturaOrganizacional both rewrites NR_ORDENACAO and returns the document; the blocks
// check the stored numbers through order() and, where it matters, the returned text.
TEST(OrganisationStructure, RenumberingCases) {
  {
    // Siblings are numbered by name, not by id: Prefeitura gets 1, A (id 3) gets 2, B (id 2) gets
    // 3, and C under B gets 4. The document follows those numbers, so doc[1] is A, and C at doc[3]
    // names its parent B.
    Portal p;  // A and B under the principal, C under B
    p.entity(1, 0, "Prefeitura", 1);
    p.entity(2, 1, "B");
    p.entity(3, 1, "A");
    p.entity(4, 2, "C");
    nlohmann::json doc = nlohmann::json::parse(RetornaEstruturaOrganizacional(p.f, "0"));
    EXPECT_EQ(p.order(), (std::vector<std::string>{"Prefeitura|1", "B|3", "A|2", "C|4"}));
    ASSERT_EQ(doc.size(), 4u);
    EXPECT_EQ(doc[1]["nomeEntidade"], "A");
    EXPECT_EQ(doc[3]["nmEntidadePrincipal"], "B");
  }
  {
    // With one child per level the number equals the id, which holds only if the walk goes eleven
    // levels below the root.
    Portal p;  // a chain of twelve
    p.entity(1, 0, "E1", 1);
    for (int i = 2; i <= 12; ++i) p.entity(i, i - 1, "E" + std::to_string(i));
    RetornaEstruturaOrganizacional(p.f, "0");
    std::vector<std::string> want;
    for (int i = 1; i <= 12; ++i) want.push_back("E" + std::to_string(i) + "|" + std::to_string(i));
    EXPECT_EQ(p.order(), want);
  }
  {
    // The walk finishes the principal's branch before the next root: Prefeitura 1, Saúde 2, then
    // Câmara 3 and Gabinete 4. Sozinha has neither parent nor children and isn't renumbered.
    Portal p;  // a second root with children, a childless root keeping its number
    p.entity(1, 0, "Prefeitura", 1);
    p.entity(2, 1, "Saúde");
    p.entity(3, 0, "Câmara");
    p.entity(4, 3, "Gabinete");
    p.entity(5, 0, "Sozinha");
    // 77 can't come out of a walk over five entities, so finding it afterwards proves the row was
    // left alone.
    p.w.exec("MASTER_DW", "UPDATE ESTRUTURA_ORGANIZACIONAL SET NR_ORDENACAO = 77 WHERE ID_ESTRUTURA_ORGANIZACIONAL = 5");
    RetornaEstruturaOrganizacional(p.f, "0");
    EXPECT_EQ(p.order(), (std::vector<std::string>{"Prefeitura|1", "Saúde|2", "Câmara|3", "Gabinete|4", "Sozinha|77"}));
  }
  {
    // The filter narrows the document but not the renumbering: Almoxarifado has no service and is
    // missing from the document, yet it still takes number 2 and pushes Ouvidoria to 3.
    Portal p;  // a selection of the entities that offer the service
    p.entity(1, 0, "Prefeitura", 1, "'1'");
    p.entity(2, 1, "Ouvidoria", 0, "'1'");
    p.entity(3, 1, "Almoxarifado");
    std::string doc = RetornaEstruturaOrganizacional(p.f, "1");
    EXPECT_EQ(nlohmann::json::parse(doc).size(), 2u);
    EXPECT_EQ(p.order(), (std::vector<std::string>{"Prefeitura|1", "Ouvidoria|3", "Almoxarifado|2"}));
    // Only "0" asks for everything; an empty text is compared like any other value and matches no
    // entity here.
    EXPECT_EQ(RetornaEstruturaOrganizacional(p.f, ""), "[]");  // the empty text is a value
  }
}

// The walk must store all its numbers or none. The test accepts either way of getting there,
// writing only at the end or undoing what was written.
TEST(OrganisationStructure, AFailingWalkKeepsTheOldNumbers) {
  Portal p;
  p.entity(1, 0, "Prefeitura", 1);
  p.entity(2, 1, "B");
  // 50 differs from the 1 and 2 that the walk would give these rows, so a partial write would
  // show.
  p.w.exec("MASTER_DW", "UPDATE ESTRUTURA_ORGANIZACIONAL SET NR_ORDENACAO = 50");
  // A child row whose id is not a number fails the walk after the reads began.
  p.w.exec("MASTER_DW", "INSERT INTO ESTRUTURA_ORGANIZACIONAL(ID_ESTRUTURA_ORGANIZACIONAL, ID_ENTIDADE_PAI,"
                        " DS_ENTIDADE_NOME, NR_ORDENACAO) VALUES ('x', 2, 'Quebrada', 50)");
  EXPECT_THROW(RetornaEstruturaOrganizacional(p.f, "0"), Error);
  EXPECT_EQ(p.order()[0], "Prefeitura|50");
  EXPECT_EQ(p.order()[1], "B|50");
}

// Covers the document with and without a budget unit, the texts' clean-up, the exact spacing of
// the output, and then the loader and the small queries on the same two entities.
TEST(OrganisationStructure, DocumentWithItsUnitLists) {
  Portal p;
  p.entity(1, 0, "Prefeitura", 1, "'1'");
  // The line break in the competence and the tab after the street are there to be cleaned. Year
  // 2024 with unit 1 is what gives this entity its programme and project lists from DW_FC_2024.
  p.w.exec("MASTER_DW",
           "UPDATE ESTRUTURA_ORGANIZACIONAL SET DS_ENTIDADE_COMPETENCIA = 'Governar' || char(13) || char(10) || 'bem',"
           " DS_ENTIDADE_LOGRADOURO = 'Rua \"A\"' || char(9), ANO_UNIDADEGESTORA = 2024, CODIGO_UNIDADEGESTORA = 1");
  // No year, unit or texts: this entity takes the paths for nulls and gets no lists.
  p.entity(2, 1, "Sem unidade");
  // Columns added later are null in the fixture's own facts, so only the three new facts belong to
  // unit 1. They name programme 1 twice and programme 2, whose code is '-1', once; the single
  // entry expected in Programas shows that repeats are folded and that code is left out.
  p.w.exec("DW_FC_2024",
           "CREATE TABLE CP_Dim_Programa(id_Programa int, cd_Programa varchar(8), ds_Programa varchar(80));"
           "INSERT INTO CP_Dim_Programa VALUES (1, '12', 'Educação  Básica \"já\"'), (2, '-1', 'nenhum');"
           "CREATE TABLE CP_Dim_ProjetoAtividade(id_ProjetoAtividade int, cd_ProjetoAtividade varchar(8),"
           " ds_ProjetoAtividade varchar(80));"
           "INSERT INTO CP_Dim_ProjetoAtividade VALUES (1, '2001', 'Manter escolas'), (2, '105', 'Obras');"
           "ALTER TABLE cp_Fato_EmpenhoDespesa ADD COLUMN ID_UnidadeGestora int;"
           "ALTER TABLE cp_Fato_EmpenhoDespesa ADD COLUMN id_Programa int;"
           "ALTER TABLE cp_Fato_EmpenhoDespesa ADD COLUMN id_ProjetoAtividade int;"
           "ALTER TABLE CP_Dim_UnidadeGestora ADD COLUMN id_UnidadeGestora int;"
           "UPDATE CP_Dim_UnidadeGestora SET id_UnidadeGestora = cd_UnidadeGestora;"
           "INSERT INTO cp_Fato_EmpenhoDespesa VALUES (NULL, 1, 1, 1), (NULL, 1, 1, 2), (NULL, 1, 2, 1);");
  p.w.exec("MASTER_DW", "CREATE TABLE DBDESTINO_FIX(x int)");
  std::string doc = RetornaEstruturaOrganizacional(p.f, "0");
  nlohmann::json j = nlohmann::json::parse(doc);
  ASSERT_EQ(j.size(), 2u);
  // The carriage return and line feed together become one blank.
  EXPECT_EQ(j[0]["CompetenciasEntidade"], "Governar bem");
  EXPECT_EQ(j[0]["Logradouro"], "Rua \"A\"");
  EXPECT_EQ(j[0]["SIC"], "1");
  // Quotes and double blanks cleaned; the mask lays a short code as it is.
  EXPECT_EQ(j[0]["Programas"], (nlohmann::json{"12-EducaçãoBásica já"}));
  EXPECT_EQ(j[0]["Projetos"], (nlohmann::json{"2.001 - Manter escolas", "1.005-Obras"}));
  // Parsing would hide the blanks around commas and colons, so these checks search the raw text
  // for the exact layout.
  EXPECT_NE(doc.find("\"SIC\": \"1\" ,\"Programas\": [\"12-"), std::string::npos) << doc;
  EXPECT_NE(doc.find(",\"Projetos\": [\"2.001 - Manter escolas\" ,\"1.005-Obras\"]},"), std::string::npos) << doc;
  EXPECT_NE(doc.find("\"CompetenciasEntidade\":\"\",\"Logradouro\": \"\""), std::string::npos);  // Null competence
  // The second entity closes right after SIC: without a unit the two lists are absent, not empty,
  // and its null SIC is written as "0".
  EXPECT_TRUE(doc.ends_with("\"SIC\": \"0\"}]")) << doc;
  // strSQL still holds the document's own query. Entities without a number sort as 9999, behind
  // numbered ones, and ties fall back to the id.
  EXPECT_NE(p.f.strSQL.find("ORDER BY ISNULL(e.NR_ORDENACAO, 9999), e.ID_ESTRUTURA_ORGANIZACIONAL"), std::string::npos);

  // 0 loads both entities, 1 just one. Positions 0 and 21 are pinned as well as names, so a column
  // inserted between them breaks the test.
  db::RecordsetRef rs = CarregaEntidadeOrganizacional(p.f, 0);
  ASSERT_EQ(rs->RecordCount(), 2);
  EXPECT_EQ(rs->field("Entidade_principal"), Variant("Entidade Principal"));
  EXPECT_EQ(rs->field_name(0), "Entidade_principal");
  EXPECT_EQ(rs->field_name(21), "NR_ORDENACAO");
  EXPECT_EQ(CarregaEntidadeOrganizacional(p.f, 1)->RecordCount(), 1);
  EXPECT_TRUE(existe_Esic(p.f));
  // With '2' in every row the answer turns false, so it depends on the value '1' and not merely on
  // a filled column.
  p.w.exec("MASTER_DW", "UPDATE ESTRUTURA_ORGANIZACIONAL SET NR_SIC = '2'");
  EXPECT_FALSE(existe_Esic(p.f));
  // The parent id travels as a bound value, not in the text. The order by name in this query
  // matches the sibling order seen in the renumbering cases.
  Verifica_Filhos_Estrutura_Organizacional(p.f, 1);
  EXPECT_EQ(p.f.strSQL_values, (std::vector<Variant>{Variant(int32_t{1})}));
  EXPECT_NE(p.f.strSQL.find("WHERE ID_ENTIDADE_PAI = ? ORDER BY DS_ENTIDADE_NOME"), std::string::npos);
}

// An empty table still has to produce a valid empty document.
TEST(OrganisationStructure, EmptyTable) {
  Portal p;
  db::TraceScope trace;
  EXPECT_EQ(RetornaEstruturaOrganizacional(p.f, "0"), "[]");
  bool first_update = false;
  // The update that gives number 1 is sent even when there is no row to receive it. The blank
  // after the 1 in the search text keeps statements that set 10 or 12 from matching.
  for (const db::TraceEntry& e : trace.entries()) first_update |= e.sql.find("SET NR_ORDENACAO = 1 ") != std::string::npos;
  EXPECT_TRUE(first_update);
}

// The display order runs against the ids, so sorting by id would show. Visibility takes 1, 0 and 2
// to tell the public list from the loader's. The ALTER statements need the fixture's
// PARAMETRIZACOES_PORTAL, and the responsible person's table starts empty because its first check
// wants no row.
const char* const kQuestions =
    "CREATE TABLE PERGUNTAS_FREQUENTES(ID_PERGUNTAS_FREQUENTES int, DS_PERGUNTA varchar(200), DS_RESPOSTA varchar(500),"
    " IN_PERGUNTA_PADRAO varchar(1), IN_VISIVEL_PORTAL int, IN_ORDEM_EXIBICAO int);"
    "INSERT INTO PERGUNTAS_FREQUENTES VALUES"
    " (1, 'O que é a saúde?', 'Linha 1' || char(13) || char(10) || 'Linha \"2\" e \\\"3\\\"', 'S', 1, 2),"
    " (2, 'Oculta?', 'Não', 'N', 0, 1),"
    " (3, 'Meio visível', 'Só no resultado', NULL, 2, 3),"
    " (4, 'Como pedir?', 'Pelo <b>SIC</b>', 'S', 1, 1);"
    "ALTER TABLE PARAMETRIZACOES_PORTAL ADD COLUMN DS_PEDIDO_INFORMACAO varchar(200);"
    "ALTER TABLE PARAMETRIZACOES_PORTAL ADD COLUMN DS_ENDERECO_ELETRONICO_PEDIDO_INFORMACAO varchar(200);"
    "UPDATE PARAMETRIZACOES_PORTAL SET DS_PEDIDO_INFORMACAO = 'Peça' || char(13) || char(10) || 'aqui',"
    " DS_ENDERECO_ELETRONICO_PEDIDO_INFORMACAO = '  https://sic.exemplo  ';"
    "CREATE TABLE INFORMACOES_RESPONSAVEL_PORTAL(DS_NOME_RESPONSAVEL varchar(50), DS_LOGRADOURO varchar(50),"
    " DS_COMPLEMENTO varchar(50), DS_BAIRRO varchar(50), DS_CEP varchar(9), NR_TELEFONE varchar(20),"
    " DS_HORARIO_ATENDIMENTO varchar(50), DS_CONTATO_ELETRONICO varchar(50));";

// The steps build on each other: the responsible person is read with no row, then with a full one,
// then as more of its columns turn null.
TEST(PortalQuestions, QuestionsRequestsAndTheResponsiblePerson) {
  Portal p;
  p.w.exec("MASTER_DW", kQuestions);
  std::string questions = RetornaPerguntasFrequentes(p.f);
  // Only the questions with visibility 1 appear, number 4 ahead of number 1 by display order. The
  // line feed turns into " <br> " while the carriage return stays as an escape, and a quote stored
  // with a backslash comes out the same as a bare one instead of being escaped twice.
  EXPECT_EQ(questions,
            "[{ \"Pergunta\": \"Como pedir?\",\"Resposta\": \"Pelo <b>SIC</b>\"},{ \"Pergunta\": \"O que é a saúde?\","
            "\"Resposta\": \"Linha 1\\r <br> Linha \\\"2\\\" e \\\"3\\\"\"}]");
  EXPECT_EQ(nlohmann::json::parse(questions)[1]["Resposta"], "Linha 1\r <br> Linha \"2\" e \"3\"");
  // Here the whole line break becomes " <br> ", with no carriage return left, and the blanks
  // around the address are trimmed.
  EXPECT_EQ(RetornaPedidosInformacao(p.f), "[{ \"texto\": \"Peça <br> aqui\", \"linkPedidos\": \"https://sic.exemplo\"}]");
  db::RecordsetRef rs = CarregaEntidadePerguntasFrequentes(p.f);
  // Three of the four questions are loaded; the last one has visibility 2 and a null default flag,
  // and both are shown as "NÃO".
  ASSERT_EQ(rs->RecordCount(), 3);
  rs->MoveLast();
  EXPECT_EQ(rs->field("IN_VISIVEL_PORTAL"), Variant("NÃO"));
  EXPECT_EQ(rs->field("IN_PERGUNTA_PADRAO"), Variant("NÃO"));
  rs->MoveFirst();
  EXPECT_EQ(rs->field("IN_PERGUNTA_PADRAO"), Variant("SIM"));

  EXPECT_EQ(BuscaDadosResponsavel(p.f), "");
  p.w.exec("MASTER_DW", "INSERT INTO INFORMACOES_RESPONSAVEL_PORTAL VALUES ('Ana', 'Rua 1', 'Sala 2', 'Centro', "
                        "'01000-000', '3333', '8h às 17h', 'sic@exemplo')");
  // Four parts split by "#": name, address with telephone, opening hours, contact. The address
  // itself joins street, complement, district, postcode and telephone.
  EXPECT_EQ(BuscaDadosResponsavel(p.f),
            "Ana#Rua 1 - Sala 2 - Centro -  CEP:01000-000  - Telefone:3333#8h às 17h#sic@exemplo");
  p.w.exec("MASTER_DW", "UPDATE INFORMACOES_RESPONSAVEL_PORTAL SET DS_COMPLEMENTO = NULL, DS_CONTATO_ELETRONICO = '  '");
  // The dashes around the complement belong to it and disappear with it, and a contact of blanks
  // only counts as empty while its "#" remains.
  EXPECT_EQ(BuscaDadosResponsavel(p.f), "Ana#Rua 1Centro -  CEP:01000-000  - Telefone:3333#8h às 17h#");
  p.w.exec("MASTER_DW", "UPDATE INFORMACOES_RESPONSAVEL_PORTAL SET DS_LOGRADOURO = NULL, DS_BAIRRO = NULL, DS_CEP = NULL,"
                        " NR_TELEFONE = NULL, DS_HORARIO_ATENDIMENTO = NULL");
  // The three separators survive even when only the name is filled, so a reader that splits on "#"
  // still gets four parts.
  EXPECT_EQ(BuscaDadosResponsavel(p.f), "Ana###");
  EXPECT_EQ(p.f.strSQL.rfind("SELECT DS_NOME_RESPONSAVEL", 0), 0u);
}

// The menu document of the search: a shown command with sub-commands, one
// with a favourite, one with a free entry, one without a link; a command
// shown as "True" (skipped).
const char* const kMenuDocument =
    "<Aplicacao><Comandos>"
    "<Comando><Codigo>Comando_Despesas</Codigo><Descricao>Despesas</Descricao><Exibir>true</Exibir><SubComandos>"
    "<Comando><Codigo>sub_saude</Codigo><Descricao>Saúde Pública</Descricao><Exibir>true</Exibir></Comando>"
    "<Comando><Codigo>sub_obras</Codigo><Descricao>Obras da saude</Descricao><Exibir>true</Exibir></Comando>"
    "<Comando><Codigo>sub_nada</Codigo><Descricao>Saudação</Descricao><Exibir>true</Exibir></Comando>"
    "</SubComandos></Comando>"
    "<Comando><Codigo>Comando_X</Codigo><Descricao>Outros</Descricao><Exibir>True</Exibir><SubComandos>"
    "<Comando><Codigo>sub_x</Codigo><Descricao>Saúde</Descricao><Exibir>true</Exibir></Comando>"
    "</SubComandos></Comando>"
    "<Comando><Codigo>Comando_BotaoDinamico11</Codigo><Descricao>Obras da saude</Descricao><Exibir>true</Exibir>"
    "<LinkGenerico> https://obras.exemplo </LinkGenerico></Comando>"
    "</Comandos>"
    "<Telas><Tela><Codigo>Tela_Saude</Codigo><Titulo>Gastos com saúde</Titulo><Exibir>true</Exibir></Tela>"
    "<Tela><Codigo>Tela_Oculta</Codigo><Titulo>Oculta</Titulo><Exibir>False</Exibir></Tela></Telas></Aplicacao>";

// Adds what the search and the favourites read on top of Portal: questions, the menu document, two
// favourites tables and one entity that mentions health.
struct Search : Portal {
  Search() {
    w.exec("MASTER_DW", kQuestions);
    // The menu document is pasted between single quotes, so it must not contain one. Tela_Saude
    // appears twice in MENU_FAVORITOS_XML to test repeats, Tela_Oculta is hidden in the document,
    // and Tela_Nenhuma has no screen there. The blanks around ' /saude ' are there to be trimmed.
    w.exec("MASTER_DW", std::string("UPDATE Parametros SET ds_aplicacaoXML = '") + kMenuDocument + "';"
                        "CREATE TABLE MENU_FAVORITOS(cd_codigo varchar(50), ds_descricao varchar(100), ds_link varchar(200));"
                        "INSERT INTO MENU_FAVORITOS VALUES ('Tela_Saude', 'Saúde Pública', ' /saude '),"
                        " ('Tela_Oculta', 'Oculta', '/oculta'), ('Tela_Nenhuma', 'Sem tela', '/nada');"
                        "CREATE TABLE MENU_FAVORITOS_XML(cd_codigo varchar(50));"
                        "INSERT INTO MENU_FAVORITOS_XML VALUES ('Tela_Saude'), ('Tela_Saude'), ('Tela_Oculta');");
    entity(1, 0, "Secretaria de Saúde", 1);
    w.exec("MASTER_DW", "UPDATE ESTRUTURA_ORGANIZACIONAL SET DS_ENTIDADE_COMPETENCIA = 'Cuida' || char(13) || 'da saúde'");
    // The screen look-ups read the catalogue's document.
    BuscaTela(f, true, "Tela_Saude");
  }
};

// Runs one search per kind of hit: menu entries, questions and entities, then files. The hits
// share one array and are told apart by their keys.
TEST(SiteSearch, HitsOfEveryKind) {
  Search s;
  std::string result = ResultadoPesquisa(s.f, "saude");
  nlohmann::json j = nlohmann::json::parse(result);
  ASSERT_GE(j.size(), 1u);
  EXPECT_EQ(j[0]["Pai"], "Despesas");
  // Saudação doesn't contain the text, and the matching entry under Comando_X is left out with its
  // command. Filho and URL are parallel lists split by "|": "/saude" comes from the favourite
  // described as "Saúde Pública", the other address from the free entry with the same description
  // as sub_obras.
  EXPECT_EQ(j[0]["Filho"], "Saúde Pública|Obras da saude");
  EXPECT_EQ(j[0]["URL"], "/saude|https://obras.exemplo");
  // Accents folded for the menu only: "saude" finds no question with "saúde"; files and entities neither.
  EXPECT_EQ(j.size(), 1u) << result;
  nlohmann::json accented = nlohmann::json::parse(ResultadoPesquisa(s.f, "saúde"));
  bool question = false, entity = false;
  // Hits of different kinds have different keys, so contains() is asked first; the loop doesn't
  // depend on their order.
  for (const auto& hit : accented) {
    question |= hit.contains("Pergunta") && hit["Pergunta"] == "O que é a saúde?";
    entity |= hit.contains("nomeEntidade") && hit["CompetenciasEntidade"] == "Cuida<BR>da saúde";
  }
  EXPECT_TRUE(question && entity) << accented.dump();
  // The entities are searched last, so theirs is the statement left in strSQL, with a placeholder
  // where the text goes.
  EXPECT_NE(s.f.strSQL.find("FROM ESTRUTURA_ORGANIZACIONAL e WHERE UPPER(e.DS_ENTIDADE_NOME) LIKE ?"), std::string::npos);

  nlohmann::json files = nlohmann::json::parse(ResultadoPesquisa(s.f, "balan"));
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0]["Nome_tema"], "CONTAS PÚBLICAS");
  // Theme texts are written in capitals. The carriage return becomes "<BR>", the line feed a
  // blank, and the tab stays; the file's name two lines down keeps its own case.
  EXPECT_EQ(files[0]["Descricao_tema"], "PRESTAÇÃO<BR> \tDE CONTAS");
  EXPECT_EQ(files[0]["Nome_arquivo"], "Balancete");
  EXPECT_EQ(files[0]["DT_VIGENCIA_INICIO"], "01/03/2024");
  EXPECT_EQ(files[1]["DS_DESCRICAO"], "BALANÇO ANUAL");

  EXPECT_EQ(ResultadoPesquisa(s.f, "zzzz"), "[]");
  // The empty text matches everything that is not null.
  EXPECT_GT(nlohmann::json::parse(ResultadoPesquisa(s.f, "")).size(), 8u);
}

// Every clean-up of the search, byte for byte: line breaks of each kind in
// each kind of value, quotes and backslashes, accents in capitals, dates with
// and without a time, nulls, bytes that are not whole characters (a line
// feed removed between them joins them), a lone tab.
TEST(SiteSearch, ValuesWrittenByteForByte) {
  Search s;
  // The seeds aim at one rule each. The bytes E2 80 and A8 are parted by a line feed, and removing
  // it joins them into U+2028. File 21 has an empty description and is tied to report 3, whose
  // objective is shown instead. A time of 13:45 is printed while midnight leaves the date alone,
  // and '31/12/2023' is text that passes through as written. Entity 8 has a parent, 99, that
  // doesn't exist.
  s.w.exec("MASTER_DW",
           "INSERT INTO ARQUIVOS_TEMAS VALUES (20, 'Tema zeta ç', 'Desc' || char(10) || 'zeta \"q\" \\ é' || char(13) ||"
           " 'fim', 1, 4, NULL), (21, 'tema ômega', NULL, 1, 0, 'M21');"
           "INSERT INTO ARQUIVOS_RELATORIOS_ESPECIFICOS VALUES (3, 3, 21, 0, 'relatório zeta', 'objetivo' ||"
           " char(13) || char(10) || 'zeta', '2000-01-01', NULL);"
           "INSERT INTO ARQUIVOS_GERAIS VALUES"
           " (20, 20, 4, NULL, NULL, 0, NULL, 2024, '2024-05-10 13:45:00', '2024-05-10 00:00:00',"
           "  'zeta ' || X'E280' || char(10) || X'A8' || ' a' || char(13) || char(10) || 'b' || char(9) || '\"c\\',"
           "  NULL, 1, 10),"
           " (21, 21, 0, 'Curto' || char(13), 'z' || X'E280A9' || '.pdf', 0, 3, 2023, '31/12/2023', NULL, '', NULL, 1, 10);"
           "INSERT INTO PERGUNTAS_FREQUENTES VALUES (9, 'Zeta' || char(13) || '?', 'a' || char(10) || 'b' ||"
           " char(13) || char(10) || '\"c\" \\ ' || char(9), 'S', 1, 9);"
           "INSERT INTO ESTRUTURA_ORGANIZACIONAL(ID_ESTRUTURA_ORGANIZACIONAL, ID_ENTIDADE_PAI, DS_ENTIDADE_NOME,"
           " NR_ORDENACAO, DS_ENTIDADE_COMPETENCIA, DS_ENTIDADE_LOGRADOURO, DS_ENTIDADE_BAIRRO, NR_ENTIDADE_FAX,"
           " DS_RESPONSAVEL_NOME) VALUES (7, 1, 'Zeta' || char(13) || char(10) || 'um', 3, 'a' || char(13) || char(10) ||"
           " 'b' || char(13) || 'c' || char(10) || 'd', ' \"x\" ', 'tab' || char(9), NULL, 'Zé'),"
           " (8, 99, 'zeta sem competência', NULL, NULL, NULL, NULL, NULL, NULL)");
  // Line breaks are treated field by field: a question turns a line feed into " <br> ", a theme's
  // description into a blank, a file's description drops it, and an entity's name keeps it
  // escaped. In a competence the pair becomes a blank, a lone carriage return "<BR>", a lone line
  // feed "\n". The "linha" case keeps the stored backslash before the quote, which
  // RetornaPerguntasFrequentes doesn't.
  const struct {
    const char* text;
    const char* json;
  } cases[] = {
      {"zeta",
       R"([{"Pergunta" : "Zeta<BR>?", "Resposta": "a <br> b<BR> <br> \"c\" \\ \t"},{ "ID_AREA": "4",)"
       R"( "CD_TEMAPADRAOMENU": "", "Nome_tema": "TEMA ZETA Ç",)"
       R"( "Descricao_tema": "DESC ZETA \"Q\" \\ É<BR>FIM", "Nome_arquivo": "", "IMG_ARQUIVO": "",)"
       R"( "DT_VIGENCIA_INICIO": "10/05/2024 13:45:00", "DT_VIGENCIA_FIM": "10/05/2024",)"
       R"( "DS_DESCRICAO": "ZETA \u2028 A<BR>B\t\"C\\", "NOME_RELATORIO": "" },{ "ID_AREA": "0",)"
       R"( "CD_TEMAPADRAOMENU": "M21", "Nome_tema": "TEMA ÔMEGA", "Descricao_tema": "",)"
       R"( "Nome_arquivo": "Curto<BR>", "IMG_ARQUIVO": "z\u2029.pdf", "DT_VIGENCIA_INICIO": "31/12/2023",)"
       R"( "DT_VIGENCIA_FIM": "", "DS_DESCRICAO": "OBJETIVO<BR>ZETA", "NOME_RELATORIO": "RELATÓRIO ZETA" },)"
       R"({"idEntidade": "7","nomeEntidade": "Zeta<BR>\num","nmEntidadePrincipal": "Secretaria de Saúde",)"
       R"("arqEstruturaOrganizacional": "","CompetenciasEntidade": "a b<BR>c\nd","Logradouro": " \"x\" ",)"
       R"("Bairro": "tab\t","CEP": "","Complemento": "","TelefoneFixo": "","Celular": "","Fax": "",)"
       R"("EnderecoEletronico": "","hroAtendimento": "","cntEletronicoEntidade": "","nmResponsavel": "Zé",)"
       R"("cntEletronicoResponsavel": "","respTelefone": "","respCelular": ""},{"idEntidade": "8",)"
       R"("nomeEntidade": "zeta sem competência","nmEntidadePrincipal": "","arqEstruturaOrganizacional": "",)"
       R"("CompetenciasEntidade":"","Logradouro": "","Bairro": "","CEP": "","Complemento": "",)"
       R"("TelefoneFixo": "","Celular": "","Fax": "","EnderecoEletronico": "","hroAtendimento": "",)"
       R"("cntEletronicoEntidade": "","nmResponsavel": "","cntEletronicoResponsavel": "","respTelefone": "",)"
       R"("respCelular": ""}])"},
      {"saude",
       R"([{"Pai" : "Despesas","Filho" : "Saúde Pública|Obras da saude",)"
       R"("URL" : "/saude|https://obras.exemplo"}])"},
      {"linha",
       R"([{"Pergunta" : "O que é a saúde?", "Resposta": "Linha 1<BR> <br> Linha \"2\" e \\\"3\\\""}])"},
  };
  // The whole text is compared, so the order of hits counts too: questions, then files, then
  // entities.
  for (const auto& c : cases) EXPECT_EQ(ResultadoPesquisa(s.f, c.text), c.json) << c.text;
}

// The search for "x" sets the reference: whatever is typed, the last statement must read the same,
// because the text may travel only as a value.
TEST(SiteSearch, HostileTextChangesNoStatement) {
  Search s;
  ResultadoPesquisa(s.f, "x");
  const std::string plain = s.f.strSQL;
  for (const char* hostile : {"'", "--", "%", "]", "<script>", "a' OR '1'='1"}) {
    db::TraceScope trace;
    std::string result = ResultadoPesquisa(s.f, hostile);
    EXPECT_EQ(s.f.strSQL, plain);
    EXPECT_NO_THROW(nlohmann::json::parse(result)) << hostile << ": " << result;
    // Quotes, "--" and "%" can occur in an ordinary statement, so only the longer texts are looked
    // for in the traced SQL.
    if (std::string(hostile).size() > 2) {
      for (const db::TraceEntry& e : trace.entries()) EXPECT_EQ(e.sql.find(hostile), std::string::npos) << e.sql;
    }
  }
  // With a table gone the search answers with its error text instead of raising; only the prefix
  // is compared, as the rest depends on the failure.
  s.w.exec("MASTER_DW", "DROP TABLE PERGUNTAS_FREQUENTES");
  EXPECT_EQ(ResultadoPesquisa(s.f, "x").rfind("Um Erro Ocorreu: ", 0), 0u);
}

// The label is the screen's title from the menu document, not the favourite's own "Saúde Pública",
// and the link is trimmed. Tela_Saude is listed twice but shown once, and the hidden screen is
// dropped.
TEST(Favourites, ShownScreensWithTheirTitles) {
  Search s;
  EXPECT_EQ(ResultadoBuscaFavoritos(s.f),
            "{ \"Dados\" : [{ \"descricao\": \"Gastos com saúde\", \"value\": \"/saude\" }] }");
  // No chosen favourites is a normal result, an empty "Dados" list, whereas the missing table
  // below gives an error text.
  s.w.exec("MASTER_DW", "DELETE FROM MENU_FAVORITOS_XML");
  EXPECT_EQ(ResultadoBuscaFavoritos(s.f), "{ \"Dados\" : [] }");
  s.w.exec("MASTER_DW", "DROP TABLE MENU_FAVORITOS_XML");
  EXPECT_EQ(ResultadoBuscaFavoritos(s.f).rfind("Um Erro Ocorreu: Busca Favoritos - ", 0), 0u);
}

// Missing tables and a database that does not answer: the members that trap
// nothing raise; the search and the favourites return their error texts.
TEST(PortalContent, Errors) {
  // Portal is used rather than Search because the tables of questions and favourites have to be
  // missing.
  Portal p;
  // The first group fails on a database that doesn't exist; resetting strData further down lets
  // the later calls reach MASTER_DW and fail on tables or columns instead.
  p.f.strData = "NAO_EXISTE";
  EXPECT_THROW(RetornaEstruturaOrganizacional(p.f, "0"), Error);
  EXPECT_THROW(CarregaEntidadeOrganizacional(p.f, 0), Error);
  EXPECT_THROW(existe_Esic(p.f), Error);
  EXPECT_THROW(BuscaDadosResponsavel(p.f), Error);
  p.f.strData = "MASTER_DW";
  EXPECT_THROW(BuscaDadosResponsavel(p.f), Error);  // no INFORMACOES_RESPONSAVEL_PORTAL
  EXPECT_THROW(RetornaPerguntasFrequentes(p.f), Error);
  EXPECT_THROW(RetornaPedidosInformacao(p.f), Error);  // the request columns are missing
  // The same missing tables that make the question calls raise are turned into text here, so a
  // caller of these two has to look at the prefix.
  EXPECT_EQ(ResultadoPesquisa(p.f, "x").rfind("Um Erro Ocorreu: ", 0), 0u);
  EXPECT_EQ(ResultadoBuscaFavoritos(p.f).rfind("Um Erro Ocorreu: Busca Favoritos - ", 0), 0u);
  // Pointing the warehouse at an empty folder takes away every database, MASTER_DW included. It
  // stays last because nothing in this test could be read afterwards.
  std::filesystem::create_directories(p.w.root() + "/vazio");
  p.w.set("warehouse", p.w.root() + "/vazio");
  EXPECT_EQ(ResultadoPesquisa(p.f, "x").rfind("Um Erro Ocorreu: ", 0), 0u);
  EXPECT_EQ(ResultadoBuscaFavoritos(p.f).rfind("Um Erro Ocorreu: Busca Favoritos - ", 0), 0u);
}

}  // namespace
}  // namespace lumetra
