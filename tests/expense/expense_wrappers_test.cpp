// The 21 wrappers that hand each expense view's creditor, commitment-list and
// commitment-page screens to Empenho, called by name as the host calls them:
// the Empenho method each one calls with every argument (screens, the sixteen
// filter slots, nature values, note list, tipoArquivo, TipoDespesa), the
// economic-nature commitment list's own steps and errors, what a wrapper
// leaves of its object, and that the result is Empenho's.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>

#include "expense/commitment_page_fixture.h"
#include "expense/empenho.h"
#include "expense/empenho_fixture.h"
#include "expense/expense_wrappers.h"
#include "expense/page_checks.h"
#include "platform/hosting/registry.h"

namespace lumetra {
namespace {

using testing::CommitmentWarehouse;
using testing::links;
using testing::sent_calls;

// Set as URLLink on both the wrapper's object and the Empenho it is compared with. A different
// value on either side could make the HTML differ for a reason that has nothing to do with the
// wrapper.
const char* const kLink = "Despesa.aspx?visao=5";
// No wrapper takes this text as an argument, so it must come from the wrapper itself. It is
// compared character by character, the quotation marks and accents included.
const char* const kNote = "\"Valor em Liquidação\", \"Valor Liquidado\" ou \"Valor Pago\"";

// The value the tests pass for each wrapper argument, by its name.
const std::map<std::string, std::string> kValues = {
    {"layoutCPF", "1"},      {"layoutCNPJ", "2"},       {"Ano", "2013"},         {"mesInicial", "1"},
    {"mesFinal", "12"},      {"UnidadeGestora", "3"},   {"UnGestora", "3"},      {"Destino", "d"},
    {"Projeto", "pj"},       {"Ni1", "n1"},             {"Ni2", "n2"},           {"Ni3", "n3"},
    {"Ni4", "n4"},           {"Orgao", "o"},            {"Unidade", "u"},        {"Departamento", "dp"},
    {"Esfera", "e"},         {"FonteRecurso", "f"},     {"Detalhamento", "dt"},  {"Funcao", "fn"},
    {"SubFuncao", "sf"},     {"Programa", "pg"},        {"Categoria", "15"},     {"UsaDepartamento", "S"},
    {"numeroPaginaAtual", "2"}, {"codigoHistorico", "h"}, {"codigoNatureza", "57"}, {"idNatureza", "57"},
    {"Fornecedor", "501"},   {"NivelEmp", "2"},         {"idNaturezaNivelEmp", "31"}, {"Empenho", "2013NE00101"},
    {"AnoEmissao", "2013"},  {"DataInicial", "-1"},     {"DataFinal", "-1"},     {"tipoArquivo", "0"},
};
// The order here is the order in which Empenho takes its filters, not the order in which a wrapper
// declares them. expected_call fills the slots by walking this array, so moving an entry shifts
// the expected arguments of each creditor and commitment list. Categoria must stay last, because
// the economic-nature case overwrites it through slots.back().
const char* const kSlots[] = {"Destino", "Projeto", "Ni1", "Ni2", "Ni3", "Ni4", "Orgao", "Unidade",
                              "Departamento", "Esfera", "FonteRecurso", "Detalhamento", "Funcao", "SubFuncao",
                              "Programa", "Categoria"};

// Decides which Empenho method a wrapper must reach and the shape of its argument list: Creditors
// goes to MontaFornecedorUG, Commitments to MontaFornecedorUGEmpenho and Page to
// MontaFornecedorUGItemEmpenho.
enum class Form { Creditors, Commitments, Page };

// One wrapper as its interface declares it: class, name, position, arguments in
// order, its own filters (the slots of the same name).
struct WrapperCase {
  // Must be the registered class name, since objects are created and members looked up by it.
  const char* progid;
  // The middle of the view's screen codes, put after "Tela_Despesa". It cannot be derived from the
  // class name: Lumetra.CPDespesaCategoria uses CategoriaEconomica, and Lumetra.CPDespesaClassInst
  // uses ClassificacaoInstitucional.
  const char* word;
  const char* name;
  // The member's position as the registry reports it, compared as a plain number. Inserting a
  // member ahead of a wrapper in its class changes the value expected here.
  int position;
  Form form;
  // Only membership counts here, so the order is free. A slot that is not listed is expected to
  // reach Empenho as "-1".
  std::vector<std::string> own;
  // Order matters: the names are compared one by one with the registered parameters, and the call
  // passes its values in this sequence. Each name needs an entry in kValues, or the at() lookup
  // throws.
  std::vector<std::string> arguments;
};

// Puts the view's own filters between the unit and the paging arguments, in the interface's order,
// which may differ from the slot order: the programme view declares Programa, Projeto, Categoria,
// Destino. The nature's name is a parameter because the economic-nature view calls it idNatureza;
// both names carry 57 in kValues, so the expected call is the same.
std::vector<std::string> creditor_args(std::vector<std::string> own, const char* nature = "codigoNatureza") {
  std::vector<std::string> a = {"layoutCPF", "layoutCNPJ", "Ano", "mesInicial", "mesFinal", "UnidadeGestora"};
  a.insert(a.end(), own.begin(), own.end());
  a.insert(a.end(), {"UsaDepartamento", "numeroPaginaAtual", "codigoHistorico", nature, "tipoArquivo"});
  return a;
}
// Unlike the creditor form, this one has no layoutCPF or layoutCNPJ and adds the creditor and the
// two level arguments. `usa` inserts UsaDepartamento after Fornecedor, which only the action
// view's list declares; expected_call has no place for its value, so a wrapper that passed it on
// would fail.
std::vector<std::string> commitment_args(std::vector<std::string> own, bool usa = false) {
  std::vector<std::string> a = {"Ano", "mesInicial", "mesFinal", "UnidadeGestora"};
  a.insert(a.end(), own.begin(), own.end());
  a.push_back("Fornecedor");
  if (usa) a.push_back("UsaDepartamento");
  a.insert(a.end(), {"numeroPaginaAtual", "codigoHistorico", "idNatureza", "NivelEmp", "idNaturezaNivelEmp",
                     "tipoArquivo"});
  return a;
}
const std::vector<std::string> kPageArgs = {"layoutCPF", "layoutCNPJ", "Ano",         "mesInicial",
                                            "mesFinal",  "UnGestora",  "Empenho",     "AnoEmissao",
                                            "DataInicial", "DataFinal", "tipoArquivo"};

// Other tests pick cases by index: 3 is the action commitment list, 5 the economic-nature one, 6
// the sphere creditors, and 0, 1, 12 and 13 the export cases. Creditor and commitment entries
// alternate by view and the pages follow from 14, so a new entry put in the middle means updating
// those indexes.
std::vector<WrapperCase> wrapper_cases() {
  using F = Form;
  std::vector<WrapperCase> c = {
      {"Lumetra.CPDespesaPrograma", "Programa", "MontaFornecedorUGPrograma", 9, F::Creditors,
       {"Destino", "Projeto", "Programa", "Categoria"}, creditor_args({"Programa", "Projeto", "Categoria", "Destino"})},
      {"Lumetra.CPDespesaPrograma", "Programa", "MontaFornecedorUGEmpenhoPrograma", 10, F::Commitments,
       {"Projeto", "Programa", "Categoria"}, commitment_args({"Programa", "Projeto", "Categoria"})},
      {"Lumetra.CPDespesaAcao", "Acao", "MontaFornecedorUGAcao", 10, F::Creditors, {"Destino", "Projeto", "Categoria"},
       creditor_args({"Destino", "Projeto", "Categoria"})},
      {"Lumetra.CPDespesaAcao", "Acao", "MontaFornecedorUGEmpenhoAcao", 11, F::Commitments,
       {"Destino", "Projeto", "Categoria"}, commitment_args({"Destino", "Projeto", "Categoria"}, true)},
      {"Lumetra.CPDespesaCategoria", "CategoriaEconomica", "MontaFornecedorUGCategoria", 13, F::Creditors,
       {"Ni1", "Ni2", "Ni3", "Ni4"}, creditor_args({"Ni1", "Ni2", "Ni3", "Ni4"}, "idNatureza")},
      {"Lumetra.CPDespesaCategoria", "CategoriaEconomica", "MontaFornecedorUGEmpenhoCategoria", 14, F::Commitments,
       {"Ni1", "Ni2", "Ni3", "Ni4"}, commitment_args({"Ni1", "Ni2", "Ni3", "Ni4"})},
      {"Lumetra.CPDespesaEsfera", "Esfera", "MontaFornecedorUGEsfera", 8, F::Creditors, {"Esfera", "Categoria"},
       creditor_args({"Esfera", "Categoria"})},
      {"Lumetra.CPDespesaEsfera", "Esfera", "MontaFornecedorUGEmpenhoEsfera", 9, F::Commitments,
       {"Esfera", "Categoria"}, commitment_args({"Esfera", "Categoria"})},
      {"Lumetra.CPDespesaFonteCategoria", "FonteRecurso", "MontaFornecedorUGFonteCategoria", 9, F::Creditors,
       {"FonteRecurso", "Detalhamento", "Categoria"}, creditor_args({"FonteRecurso", "Detalhamento", "Categoria"})},
      {"Lumetra.CPDespesaFonteCategoria", "FonteRecurso", "MontaFornecedorUGEmpenhoFonteCategoria", 10,
       F::Commitments, {"FonteRecurso", "Detalhamento", "Categoria"},
       commitment_args({"FonteRecurso", "Detalhamento", "Categoria"})},
      {"Lumetra.CPDespesaFuncional", "Funcao", "MontaFornecedorUGFuncional", 11, F::Creditors,
       {"Funcao", "SubFuncao", "Programa", "Categoria"}, creditor_args({"Funcao", "SubFuncao", "Programa", "Categoria"})},
      {"Lumetra.CPDespesaFuncional", "Funcao", "MontaFornecedorUGEmpenhoFuncional", 12, F::Commitments,
       {"Funcao", "SubFuncao", "Programa", "Categoria"},
       commitment_args({"Funcao", "SubFuncao", "Programa", "Categoria"})},
      {"Lumetra.CPDespesaClassInst", "ClassificacaoInstitucional", "MontaFornecedorUGClassInstitucional", 10,
       F::Creditors, {"Orgao", "Unidade", "Departamento", "Categoria"},
       creditor_args({"Orgao", "Unidade", "Departamento", "Categoria"})},
      {"Lumetra.CPDespesaClassInst", "ClassificacaoInstitucional", "MontaFornecedorUGEmpenhoClassInstitucional", 11,
       F::Commitments, {"Orgao", "Unidade", "Departamento", "Categoria"},
       commitment_args({"Orgao", "Unidade", "Departamento", "Categoria"})},
  };
  // Paired by index with progids below: the word and position at i belong to the class at i. Both
  // arrays must be extended together and in the same order. The member name is the same in all
  // seven classes, so only the class, word and position vary.
  const std::pair<const char*, int> pages[] = {
      {"Programa", 11}, {"Acao", 12}, {"CategoriaEconomica", 15}, {"Esfera", 10},
      {"FonteRecurso", 11}, {"Funcao", 13}, {"ClassificacaoInstitucional", 12}};
  const char* progids[] = {"Lumetra.CPDespesaPrograma", "Lumetra.CPDespesaAcao", "Lumetra.CPDespesaCategoria",
                           "Lumetra.CPDespesaEsfera", "Lumetra.CPDespesaFonteCategoria", "Lumetra.CPDespesaFuncional",
                           "Lumetra.CPDespesaClassInst"};
  // Page cases have an empty `own` list because the page takes no filter slots; expected_call
  // returns for them before it uses the slots.
  for (size_t i = 0; i < std::size(pages); ++i) {
    c.push_back({progids[i], pages[i].first, "MontaFornecedorUGItemEmpenho", pages[i].second, Form::Page, {}, kPageArgs});
  }
  return c;
}

// What Empenho must receive from wrapper `w`, as texts.
std::pair<std::string, std::vector<std::string>> expected_call(const WrapperCase& w) {
  // Each form passes two screens, its own and the one its rows lead to. For Esfera, the creditor
  // list sends Tela_DespesaEsferaCredores and Tela_DespesaEsferaEmpenhos, and the commitment list
  // starts from the latter stem with Tela_DespesaEsferaEmpenhos and
  // Tela_DespesaEsferaEmpenhoItens.
  const std::string screen = std::string("Tela_Despesa") + w.word;
  auto v = [](const char* name) { return kValues.at(name); };
  std::vector<std::string> slots;
  // Expands the view's few filters to all sixteen slots. The programme commitment list owns
  // Projeto, Programa and Categoria, so it gives "-1", "pj", twelve times "-1", "pg" and "15".
  for (const char* s : kSlots) {
    bool own = std::find(w.own.begin(), w.own.end(), s) != w.own.end();
    slots.push_back(own ? v(s) : "-1");
  }
  std::vector<std::string> a;
  if (w.form == Form::Page) {
    return {"MontaFornecedorUGItemEmpenho",
            {"1", "2", screen + "ItensEmpenho", screen + "DetalhesEmpenho", "2013", "1", "12", "3", "2013NE00101",
             "2013", "-1", "-1", kNote, "0", "0"}};
  }
  if (w.form == Form::Creditors) {
    a = {"1", "2", screen + "Credores", screen + "Empenhos", "2013", "1", "12", "3"};
    a.insert(a.end(), slots.begin(), slots.end());
    a.insert(a.end(), {"S", "2", "h", "57", kNote, "0"});
    return {"MontaFornecedorUG", a};
  }
  // Empenho takes the nature as one argument and the level with its remembered id as two more. The
  // other commitment lists send idNatureza, 57, unchanged even though NivelEmp is 2; only the
  // economic-nature list replaces it.
  std::string id = "57";
  if (std::string(w.name) == "MontaFornecedorUGEmpenhoCategoria") {
    // NivelEmp 2: the nature is the remembered id, and from 2013 the category.
    slots.back() = "31";
    id = "31";
  }
  a = {screen + "Empenhos", screen + "EmpenhoItens", "2013", "1", "12", "3"};
  a.insert(a.end(), slots.begin(), slots.end());
  // After 6 leading arguments and 16 slots, the creditor falls at index 22, the nature at 30, the
  // level at 31 and the remembered id at 32. The economic-nature test reads its values by these
  // indexes, so a change to this layout must be carried over there.
  a.insert(a.end(), {"501", "-1", "-1", "-1", "-1", "-1", "2", "h", id, "2", "31", kNote, "0"});
  return {"MontaFornecedorUGEmpenho", a};
}

// One call as Empenho received it. `args` holds texts for comparison, so a number 2 and the text
// "2" count as equal; `raw` keeps the original Variants so that direct() can repeat the call with
// the same types.
struct Observed {
  std::string method;
  std::vector<std::string> args;
  std::vector<Variant> raw;
};

class ExpenseWrappersTest : public ::testing::Test {
 protected:
  CommitmentWarehouse wh;
  // Filled by the observer for as long as the fixture lives, across several wrapper calls. A test
  // must clear it before the call it wants to count.
  std::vector<Observed> seen;

  void SetUp() override {
    // The callback captures the fixture and appends to `seen`, which lets a test check what
    // crossed from wrapper to Empenho and not just the HTML that came back.
    observe_empenho_calls([this](const std::string& method, const std::vector<Variant>& args) {
      Observed o{method, {}, args};
      for (const Variant& a : args) o.args.push_back(to_text(a));
      seen.push_back(std::move(o));
    });
  }
  // Replaces the observer with an empty one, since the callback holds a pointer to this fixture
  // and must not be run after the fixture is destroyed.
  void TearDown() override { observe_empenho_calls({}); }

  // Gives a new object the four settings the host would set. Each case gets its own object, so
  // nothing one wrapper leaves behind can reach the next.
  ObjectRef view(const char* progid) {
    ObjectRef obj = hosting::create(progid);
    hosting::set_property(*obj, "URLLink", Variant(std::string(kLink)));
    hosting::set_property(*obj, "strConn", Variant(std::string("SRV")));
    hosting::set_property(*obj, "strData", Variant(std::string("DW_LC131")));
    hosting::set_property(*obj, "caminhoAplicacao", Variant(std::string("/srv/portal/Quarvela")));
    return obj;
  }
  // Calls wrapper `w` by name with the test values, `changes` applied.
  std::string call(Object& obj, const WrapperCase& w, const std::map<std::string, std::string>& changes = {}) {
    std::vector<Variant> args;
    for (const std::string& a : w.arguments) {
      // Only names among the wrapper's own arguments are looked up, so a change the wrapper does
      // not declare is silently ignored. That lets the export test pass NivelEmp to creditor lists
      // too, but a misspelt name leaves the default value in force.
      auto it = changes.find(a);
      // All values go in as text, numbers included, so any conversion a wrapper or Empenho needs
      // happens on the far side of this call.
      args.emplace_back(it != changes.end() ? it->second : kValues.at(a));
    }
    return to_text(hosting::call(obj, w.name, args));
  }
  // Empenho's own answer to `o`, asked directly with the view's settings.
  std::string direct(const Observed& o, bool page) {
    // A separate Empenho, configured by hand, repeats the recorded call. Comparing its answer with
    // the wrapper's shows that the wrapper returns the text without adding to it or cutting it.
    // `page` decides whether the application folder is set as well.
    ObjectRef e = hosting::create("Lumetra.Empenho");
    hosting::set_property(*e, "URLLink", Variant(std::string(kLink)));
    hosting::set_property(*e, "strConn", Variant(std::string("SRV")));
    hosting::set_property(*e, "strData", Variant(std::string("DW_LC131")));
    if (page) hosting::set_property(*e, "caminhoAplicacao", Variant(std::string("/srv/portal/Quarvela")));
    std::vector<Variant> args = o.raw;
    return to_text(hosting::call(*e, o.method, args));
  }
};

TEST_F(ExpenseWrappersTest, EveryWrapperHandsItsViewToEmpenho) {
  for (const WrapperCase& w : wrapper_cases()) {
    SCOPED_TRACE(std::string(w.progid) + "." + w.name);
    // The registry entry is checked before the call because arguments are passed by position: a
    // swapped pair of parameters would otherwise surface only as a confusing difference in the
    // values Empenho receives.
    const hosting::MemberInfo* m = hosting::find_class(w.progid)->find(w.name);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->position, w.position);
    ASSERT_EQ(m->params.size(), w.arguments.size());
    for (size_t i = 0; i < w.arguments.size(); ++i) EXPECT_EQ(m->params[i].name, w.arguments[i]) << i;
    ObjectRef obj = view(w.progid);
    seen.clear();
    std::string result = call(*obj, w);
    // Exactly one call is required, so a wrapper that reached Empenho twice, or answered without
    // it, stops the test here, before seen[0] is read.
    ASSERT_EQ(seen.size(), 1u);
    auto [method, args] = expected_call(w);
    EXPECT_EQ(seen[0].method, method);
    EXPECT_EQ(seen[0].args, args);
    // The lists' result is Empenho's own (the page's: its own test).
    if (w.form != Form::Page) {
      EXPECT_EQ(result, direct(seen[0], false));
      // Equality alone would also hold if both sides returned the same error text, so the list
      // must be free of the error message and contain a table.
      EXPECT_EQ(result.find("Um Erro Ocorreu"), std::string::npos) << result.substr(0, 200);
      EXPECT_NE(result.find("<table"), std::string::npos);
    }
  }
}

// The page wrappers over a warehouse with a whole commitment page: each
// view's page is Empenho's own page of the same commitment with that view's
// screens, its document links under the view's web folder.
class PageWrappersTest : public ::testing::Test {
 protected:
  // Replaces the warehouse of the other fixture, since the page needs a complete commitment to
  // show. No observer is installed here; these tests compare the HTML only.
  testing::PageWarehouse wh;
};

// Blanks the time of generation, which is printed to the minute. Two pages built one after the
// other could show 09:59 and 10:00 and differ for that alone. Only the date and time are replaced;
// text that does not match the pattern passes through unchanged.
std::string masked(const std::string& html) {
  return std::regex_replace(html, std::regex("Atualizado em:&nbsp;</td><td width=\"25%\">[0-9/]{10} [0-9:]{5}"),
                            "Atualizado em:&nbsp;</td><td width=\"25%\">DD/MM/YYYY HH:mm");
}

TEST_F(PageWrappersTest, PageWrapperIsEmpenhosPage) {
  for (const WrapperCase& w : wrapper_cases()) {
    if (w.form != Form::Page) continue;
    SCOPED_TRACE(w.progid);
    ObjectRef obj = hosting::create(w.progid);
    hosting::set_property(*obj, "URLLink", Variant(std::string(kLink)));
    hosting::set_property(*obj, "strData", Variant(std::string("DW_LC131")));
    hosting::set_property(*obj, "caminhoAplicacao", Variant(std::string("/srv/Quarvela/")));
    std::vector<Variant> args;
    // Values in the order of kPageArgs: both layouts, year, months, unit, commitment, its year,
    // the two dates and tipoArquivo. The commitment number is text, so its leading zeros are kept.
    for (const char* a : {"0", "0", "2012", "-1", "-1", "3", "000123", "2012", "-1", "-1", "0"}) {
      args.emplace_back(std::string(a));
    }
    std::string via_wrapper = to_text(hosting::call(*obj, w.name, args));
    Empenho e;
    e.URLLink = kLink;
    e.strData = "DW_LC131";
    e.caminhoAplicacao = "/srv/Quarvela/";
    std::string note = kNote;
    const std::string screen = std::string("Tela_Despesa") + w.word;
    // Calls the C++ method itself, not through the host, with the two screens and the note that
    // the wrapper is expected to supply on its own.
    std::string direct = e.MontaFornecedorUGItemEmpenho(0, 0, screen + "ItensEmpenho", screen + "DetalhesEmpenho",
                                                        "2012", "-1", "-1", "3", "000123", "2012", "-1", "-1", note,
                                                        0, 0);
    EXPECT_EQ(masked(via_wrapper), masked(direct));
    EXPECT_EQ(via_wrapper.find("Um Erro Ocorreu"), std::string::npos) << via_wrapper.substr(0, 200);
    // The view's item screen (but the programme's, an entry without one: its
    // code as the title) and its web folder.
    const std::string items = w.word == std::string("Programa") ? "Itens do Empenho" : screen + "ItensEmpenho";
    // The angle brackets make the match cover a whole element text, so a longer title that merely
    // contains this one does not count.
    EXPECT_NE(via_wrapper.find(">" + items + "<"), std::string::npos);
    // The link carries only the last folder of caminhoAplicacao: "/srv/Quarvela/" gives
    // "/Quarvela/".
    EXPECT_NE(via_wrapper.find("/Quarvela/upload/Financeira/DocumentoLiquidacao/"), std::string::npos);
  }
}

TEST_F(ExpenseWrappersTest, EconomicNatureCommitmentListSettlesItsNature) {
  // Taken by index; the name check on the next line stops the test if the case table has been
  // reordered.
  const WrapperCase w = wrapper_cases()[5];
  ASSERT_STREQ(w.name, "MontaFornecedorUGEmpenhoCategoria");
  struct Case {
    const char* ano;
    const char* nivel;
    const char* id_nivel;
    const char* id;
    const char* categoria;  // what Empenho receives
    const char* id_sent;
    const char* nivel_sent;
    const char* id_nivel_sent;
  };
  // With NivelEmp 0 the list starts from idNatureza: 57 is sent as the nature and as the
  // remembered id, and the level becomes 1. With any other level in the table, the remembered id
  // replaces the nature and the level is kept. The category slot is "-1" for 2012 and the chosen
  // nature for 2013. In the last row "abc" does no harm, because idNatureza is not converted when
  // the level is not 0.
  const Case cases[] = {
      {"2012", "0", "0", "57", "-1", "57", "1", "57"},
      {"2013", "0", "0", "57", "57", "57", "1", "57"},
      {"2012", "2", "31", "57", "-1", "31", "2", "31"},
      {"2013", "2", "31", "57", "31", "31", "2", "31"},
      {"2013", "-4", "-7", "abc", "-7", "-7", "-4", "-7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ano) + " NivelEmp " + c.nivel);
    ObjectRef obj = view("Lumetra.CPDespesaCategoria");
    seen.clear();
    call(*obj, w, {{"Ano", c.ano}, {"NivelEmp", c.nivel}, {"idNaturezaNivelEmp", c.id_nivel}, {"idNatureza", c.id}});
    ASSERT_EQ(seen.size(), 1u);
    const std::vector<std::string>& a = seen[0].args;
    EXPECT_EQ(a[21], c.categoria);  // the Categoria slot
    EXPECT_EQ(a[30], c.id_sent);
    EXPECT_EQ(a[31], c.nivel_sent);
    EXPECT_EQ(a[32], c.id_nivel_sent);
  }
  // Its own conversions reach the host; no Empenho method runs.
  struct Bad {
    const char* ano;
    const char* id;
    int error;
  };
  // Both the year and, at level 0, the nature must convert to numbers. Text that is empty or not
  // wholly numeric gives error 13; 40000 is numeric but out of range and gives 6. Neither is
  // turned into an HTML error message: the exception reaches the caller.
  const Bad bad[] = {{"2013", "", 13}, {"2013", "40000", 6}, {"SELECIONE", "57", 13}, {"", "57", 13},
                     {"2012", "7 OR 1=1", 13}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(std::string(b.ano) + " '" + b.id + "'");
    ObjectRef obj = view("Lumetra.CPDespesaCategoria");
    seen.clear();
    // Records database traffic from here to the end of the iteration, so the check below can show
    // that the conversion failed before anything was sent.
    db::TraceScope trace;
    try {
      call(*obj, w, {{"Ano", b.ano}, {"NivelEmp", "0"}, {"idNatureza", b.id}});
      // Reached only if the call returns normally; without it a wrapper that accepted the bad
      // value would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), b.error);
    }
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(sent_calls(trace).empty());
  }
}

TEST_F(ExpenseWrappersTest, WrappersLeaveTheirObjectAsItWas) {
  for (const WrapperCase& w : wrapper_cases()) {
    SCOPED_TRACE(std::string(w.progid) + "." + w.name);
    ObjectRef obj = view(w.progid);
    // A marker that Empenho's work would overwrite if the wrapper let it build its query in the
    // view's own strSQL. The text is only stored and read back here, never run by the test.
    hosting::set_property(*obj, "strSQL", Variant(std::string("exec up_Ultimo_Nivel @Ano = ?")));
    call(*obj, w);
    for (auto [property, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"strSQL", "exec up_Ultimo_Nivel @Ano = ?"}, {"URLLink", kLink}, {"strConn", "SRV"},
             {"strData", "DW_LC131"}, {"caminhoAplicacao", "/srv/portal/Quarvela"}}) {
      EXPECT_EQ(to_text(hosting::get_property(*obj, property)), value) << property;
    }
  }
}

TEST_F(ExpenseWrappersTest, ExportScreensAndIgnoredSwitch) {
  // Indexes 0 and 1 are the programme lists, 12 and 13 the institutional ones, each pair being
  // creditors then commitments.
  const std::vector<WrapperCase> all = wrapper_cases();
  // tipoArquivo 1: the file Empenho wrote, through the institutional view too.
  for (size_t i : {0u, 1u, 12u, 13u}) {
    SCOPED_TRACE(all[i].name);
    ObjectRef obj = view(all[i].progid);
    std::string path = call(*obj, all[i], {{"tipoArquivo", "1"}, {"Ano", "2012"}, {"NivelEmp", "0"}});
    // rfind with start position 0 can match only at the beginning, so this tests that the result
    // is a path under the warehouse's file folder and not HTML.
    EXPECT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path.substr(0, 200);
  }
  // A hidden next screen: Empenho's rows without links.
  ObjectRef esfera = view("Lumetra.CPDespesaEsfera");
  const std::map<std::string, std::string> first_page = {{"Ano", "2012"}, {"numeroPaginaAtual", "1"}};
  // Shows that this list does have links while its next screen is visible; without this, the empty
  // result further down would prove nothing.
  EXPECT_FALSE(links(call(*esfera, all[6], first_page)).empty());
  static const char* const screens[][2] = {{"Tela_DespesaEsferaEmpenhos", "Despesas por Esfera - Empenhos"}};
  // Tela_DespesaEsferaEmpenhos is the second screen the sphere creditor list hands over, the
  // target of its row links. The changed setting stays in this fixture's warehouse for the rest of
  // the test, and the action view below uses other screens.
  wh.warehouse().exec("DW_LC131", "UPDATE Parametros SET ds_aplicacaoXML = '" +
                                      testing::screen_document(screens, {"Tela_DespesaEsferaEmpenhos"}) + "';");
  std::string hidden = call(*esfera, all[6], first_page);
  EXPECT_NE(hidden.find("Construtora Alfa"), std::string::npos);
  EXPECT_TRUE(links(hidden).empty());
  // The action view's commitment list drops its department switch.
  ObjectRef acao = view("Lumetra.CPDespesaAcao");
  seen.clear();
  // Sends the default switch, "S". The second call repeats the year and page and alters only the
  // switch, so equal HTML and equal recorded arguments mean the value went nowhere.
  std::string plain = call(*acao, all[3], first_page);
  std::string hostile = call(*acao, all[3], {{"Ano", "2012"}, {"numeroPaginaAtual", "1"},
                                             {"UsaDepartamento", "S'; DROP TABLE t_empenho; --"}});
  EXPECT_NE(plain.find("2012NE00011"), std::string::npos);
  EXPECT_EQ(plain, hostile);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].args, seen[1].args);
}

// Reads only the registry, so it needs no warehouse or object.
TEST(ExpenseWrappersHosting, MembersInInterfaceOrder) {
  const std::vector<std::pair<const char*, std::vector<std::string>>> classes = {
      {"Lumetra.CPDespesaPrograma",
       {"MontaDespesaProgramaCatEconomica", "MontaFornecedorUGPrograma", "MontaFornecedorUGEmpenhoPrograma",
        "MontaFornecedorUGItemEmpenho"}},
      {"Lumetra.CPDespesaAcao",
       {"MontaDespesaAcaoCatEconomica", "MontaFornecedorUGAcao", "MontaFornecedorUGEmpenhoAcao",
        "MontaFornecedorUGItemEmpenho"}},
      {"Lumetra.CPDespesaCategoria",
       {"MontaDespesaCategoriaNiveis4", "MontaFornecedorUGCategoria", "MontaFornecedorUGEmpenhoCategoria",
        "MontaFornecedorUGItemEmpenho", "MontaDespesaCategoriaNivel"}},
      {"Lumetra.CPDespesaEsfera",
       {"MontaDespesaEsferaCatEconomica", "MontaFornecedorUGEsfera", "MontaFornecedorUGEmpenhoEsfera",
        "MontaFornecedorUGItemEmpenho"}},
      {"Lumetra.CPDespesaFonteCategoria",
       {"MontaDespesaFonteCategoria", "MontaFornecedorUGFonteCategoria", "MontaFornecedorUGEmpenhoFonteCategoria",
        "MontaFornecedorUGItemEmpenho"}},
      {"Lumetra.CPDespesaFuncional",
       {"MontaDespesaFuncionalCatEconomica", "MontaFornecedorUGFuncional", "MontaFornecedorUGEmpenhoFuncional",
        "MontaFornecedorUGItemEmpenho"}},
      {"Lumetra.CPDespesaClassInst",
       {"MontaDespesaClassInstCatEconomica", "MontaFornecedorUGClassInstitucional",
        "MontaFornecedorUGEmpenhoClassInstitucional", "MontaFornecedorUGItemEmpenho"}},
  };
  for (const auto& [progid, names] : classes) {
    SCOPED_TRACE(progid);
    const hosting::ClassInfo* info = hosting::find_class(progid);
    ASSERT_NE(info, nullptr);
    std::vector<std::string> got;
    // Walks the members in registered order and keeps the listed ones, so the comparison catches a
    // missing member, a repeated one or a changed order. Members not listed may stand between
    // them; exact positions are checked for the wrappers in the case table.
    for (const auto& m : info->members) {
      if (std::find(names.begin(), names.end(), m.name) != names.end()) got.push_back(m.name);
    }
    EXPECT_EQ(got, names);
  }
}

}  // namespace
}  // namespace lumetra
