// The expense level pages of the nature, sphere, source, functional and
// institutional views, run as the host runs them against a small warehouse:
// each level's whole page before and after the 2013 switch (golden files)
// with the statement and bound values sent, the state step of the nature
// levels, the hand-over and skip chains, the re-read, the choices of next
// screen, and what hostile input can and cannot do.
#include <gtest/gtest.h>

#include <functional>

#include "core/mod_basico.h"
#include "expense/cp_despesa_categoria.h"
#include "expense/cp_despesa_class_inst.h"
#include "expense/cp_despesa_esfera.h"
#include "expense/cp_despesa_fonte_categoria.h"
#include "expense/cp_despesa_funcional.h"
#include "expense/expense_fixture.h"
#include "expense/page_checks.h"
#include "platform/hosting/registry.h"

namespace lumetra {
namespace {

using testing::ExpenseWarehouse;
using testing::Sent;
using testing::captions;
using testing::count;
using testing::expect_golden;
using testing::links;
using testing::sent_call;
using testing::sent_calls;

// The link carries a query string already, so the levels add their own pairs with "&". Its
// "visao=2" is the starting point for the shift tests: one hand-over makes it 3, three make it 5.
const char* const kLink = "Despesa.aspx?visao=2";

// One object of each of the five classes, set as the host sets them.
struct Views {
  std::shared_ptr<CPDespesaCategoria> cat = std::make_shared<CPDespesaCategoria>();
  std::shared_ptr<CPDespesaEsfera> esfera = std::make_shared<CPDespesaEsfera>();
  std::shared_ptr<CPDespesaFonteCategoria> fonte = std::make_shared<CPDespesaFonteCategoria>();
  std::shared_ptr<CPDespesaFuncional> func = std::make_shared<CPDespesaFuncional>();
  std::shared_ptr<CPDespesaClassInst> inst = std::make_shared<CPDespesaClassInst>();
  // Runs after the five member initialisers, so all() has live objects to hand out. The four
  // fields are set through the shared base class, which gives the five classes the same link,
  // server, database and application path.
  Views() {
    for (ExpenseReport* r : all()) {
      r->URLLink = kLink;
      r->strConn = "SRV";
      r->strData = "DW_LC131";
      r->caminhoAplicacao = "C:\\inetpub\\wwwroot\\Quarvela";
    }
  }
  // Non-owning pointers, valid as long as this Views and its shared pointers are. The order
  // follows the declarations, but nothing here depends on it.
  std::vector<ExpenseReport*> all() { return {cat.get(), esfera.get(), fonte.get(), func.get(), inst.get()}; }
};

// The warehouse is declared before the views, so it is built first and destroyed last: the objects
// in v never outlive the database they query. googletest builds a new fixture object for each
// test, while tests that loop over cases often make their own Views, because a call can leave
// URLLink and strSQL changed.
class ExpenseViewsTest : public ::testing::Test {
 protected:
  ExpenseWarehouse wh;
  Views v;

  // Makes procedure `name` return no rows.
  void empty(const std::string& name) {
    // Relies on the stored body ending in a condition that a further AND can extend; "AND 0" then
    // makes it false for any row. The name is pasted between quotes, so pass a plain procedure
    // name. A misspelt name updates nothing and raises no error here, and the test would then run
    // with the rows still present.
    wh.warehouse().exec("DW_LC131", "UPDATE lumetra_procedures SET body = body || ' AND 0' WHERE name = '" + name + "';");
  }
};

// The tail shared by the view procedures: year, first month, last month, managing unit. The bound
// values must follow this order, since the placeholders are positional.
const std::string kF = " @Ano = ?, @MesInicial = ?, @MesFinal = ?, @UnidadeGestora = ?";
// The nature hierarchy's procedure takes the unit before the months, unlike kF. That is why
// level_cases() keeps two base lists: {year, 1, 12, 3} for kF and {year, 3, 1, 12} for this one.
const std::string kNiveis =
    "exec up_CP_DespesaNaturezaNiveis @Ano = ?, @UnidadeGestora = ?, @MesInicial = ?, @MesFinal = ?, "
    "@iidNaturezaDespesa = ?, @Nivel = ?";
// The extra amount column that the pages show from 2013 on.
const char* const kLiq = "No Período - Valor Em Liquidação";

// Gives the expected header texts in page order: seven up to 2012, eight from 2013. Two levels,
// esfera_1 and fonte_2, caption the committed amount without the "No Período" prefix, hence the
// parameter.
std::vector<std::string> frame_captions(bool liquidation, const char* committed = "No Período - Valor Empenhado") {
  std::vector<std::string> c = {"Descrição",
                                "Acumulado até o Período - Dotação Inicial",
                                "Acumulado até o Período - Créditos Adicionais/Reduções",
                                "Acumulado até o Período - Dotação Atualizada",
                                committed,
                                "No Período - Valor Liquidado",
                                "No Período - Valor Pago"};
  // Index 5 is the place of "Valor Liquidado", so the new column lands between the committed
  // amount at index 4 and the liquidated one, which moves to index 6.
  if (liquidation) c.insert(c.begin() + 5, kLiq);
  return c;
}

// One level in one year: what it must send and show.
struct LevelCase {
  // Names the golden file and also labels the failure trace, so it has to be unique: view, level
  // and year, as in "esfera_2_2013".
  std::string golden;
  // The second argument is passed on as tipoArquivo, which lets the test ask the same level for
  // the page (0), the bare table (-1) and the export file (1).
  std::function<std::string(Views&, int16_t)> render;
  // Must pick the same object that render calls; the test reads strSQL, the connection and URLLink
  // from it afterwards.
  std::function<ExpenseReport&(Views&)> object;
  // The exact text expected in strSQL, including the odd capital in "NiveL3".
  std::string sql;
  // The bound values as text, in placeholder order.
  std::vector<std::string> values;
  std::vector<std::string> captions;
  std::vector<std::string> links;
  bool totals;
  bool note;
};

// Builds the table of all levels for 2012 and 2013, the two years on either side of the switch.
// The render lambdas are kept in the returned vector and run after the loop has ended, so they
// capture y by value; a reference would dangle. The helper lambdas inside the loop may capture by
// reference, because they are called only while the iteration lasts.
std::vector<LevelCase> level_cases() {
  auto cat = [](Views& v) -> ExpenseReport& { return *v.cat; };
  auto esf = [](Views& v) -> ExpenseReport& { return *v.esfera; };
  auto fon = [](Views& v) -> ExpenseReport& { return *v.fonte; };
  auto fun = [](Views& v) -> ExpenseReport& { return *v.func; };
  auto ins = [](Views& v) -> ExpenseReport& { return *v.inst; };
  std::vector<LevelCase> cases;
  for (std::string y : {"2012", "2013"}) {
    // True for 2013; the differences between the two years below all hang on this flag.
    const bool nb = y == "2013";
    // The beginning common to most row links. Levels add their own keys to it in a fixed order,
    // and the links are compared as whole strings, so the order of the pairs counts as much as
    // their values.
    const std::string L = std::string(kLink) + "&ano=" + y + "&mesinicial=1&mesfinal=12&unidadegestora=3";
    const std::vector<std::string> f = {y, "1", "12", "3"};
    // Appends a level's own parameters to the four common ones: with({"2", "N"}) for 2012 gives
    // {2012, 1, 12, 3, 2, N}.
    auto with = [&](std::vector<std::string> more) {
      std::vector<std::string> all = f;
      all.insert(all.end(), more.begin(), more.end());
      return all;
    };
    const std::vector<std::string> nature_values_ = {y, "3", "1", "12"};
    // Appends the nature id and the level number in the order kNiveis binds them:
    // nature_values("105", "2") for 2013 gives {2013, 3, 1, 12, 105, 2}.
    auto nature_values = [&](const char* id, const char* nivel) {
      std::vector<std::string> all = nature_values_;
      all.push_back(id);
      all.push_back(nivel);
      return all;
    };
    // Added only to procedures that have a separate version from 2013. Levels whose expected
    // statement leaves it out call the same procedure in both years, and only their captions or
    // rows differ.
    const std::string sfx = nb ? "_NBCASP" : "";
    const auto caps = frame_captions(nb);
    // The natures of the nature levels of the other views, by year.
    auto natures = [&](const std::string& base) {
      std::vector<std::string> out;
      for (const char* n : {"7", "8"}) {
        if (!nb) out.push_back(base + "&categoria=" + n);
      }
      for (const char* n : {"105", "110", "111"}) {
        if (nb) out.push_back(base + "&idNatureza=" + n);
      }
      return out;
    };
    // Same ids as natures, but the key stays "categoria" after the switch. The sphere and source
    // views link this way, the functional and institutional ones the other way. The vector chosen
    // in the loop header lives until the loop ends.
    auto categorias = [&](const std::string& base) {
      std::vector<std::string> out;
      for (const char* n : nb ? std::vector<const char*>{"105", "110", "111"} : std::vector<const char*>{"7", "8"}) {
        out.push_back(base + "&categoria=" + n);
      }
      return out;
    };
    // The hierarchy from 2013 reads its one procedure's natures.
    auto niveis = [&](const std::string& base, const std::string& tail) {
      // The tail repeats the level's state, its flag and remembered id, behind the row's own
      // nature. The third row has no nature id; it still gets a link, with the value left empty.
      std::vector<std::string> out;
      for (const char* n : {"105", "70", ""}) out.push_back(base + "&IdNatureza=" + n + tail);
      return out;
    };
    // From 2013 level 1 writes the raised level number into its links: it is called with 1, so
    // "nivel=2" appears, placed before the managing unit. This is why L cannot serve here.
    const std::string L13 = std::string(kLink) + "&ano=2013&mesinicial=1&mesfinal=12&nivel=2&unidadegestora=3";

    // The state step in its simplest form: the flag is 0, so the given id "0" is remembered and
    // the links of 2013 carry "Nivel1=1" with "idNaturezaNivel1=0". In 2012 the id is not bound at
    // all and the rows link by their level code.
    cases.push_back({"categoria_1_" + y,
                     [y](Views& v, int16_t t) { return v.cat->MontaDespesaCategoriaNiveis1(y, "1", "12", "3", 1, "0", 0, 0, t); },
                     cat, nb ? kNiveis : "exec up_CP_Despesa_Categoria_Nivel1" + kF,
                     nb ? nature_values("0", "1") : f, frame_captions(nb),
                     nb ? niveis(L13, "&Nivel1=1&idNaturezaNivel1=0") : std::vector<std::string>{L + "&nivel1=3"},
                     true, true});
    // In 2012 the level is found by the code of the level above, @Ni1 = 3; from 2013 by the nature
    // id 105 and level number 2, while that code survives only in the links.
    cases.push_back({"categoria_2_" + y,
                     [y](Views& v, int16_t t) {
                       return v.cat->MontaDespesaCategoriaNiveis2(y, "1", "12", "3", "3", 2, "105", 0, 0, t);
                     },
                     cat, nb ? kNiveis : "exec up_CP_Despesa_Categoria_Nivel2" + kF + ", @Ni1 = ?",
                     nb ? nature_values("105", "2") : with({"3"}), caps,
                     nb ? niveis(L + "&nivel1=3", "&Nivel2=1&idNaturezaNivel2=105")
                        : std::vector<std::string>{L + "&nivel1=3&nivel2=3", L + "&nivel1=3&nivel2=1"},
                     true, true});
    // A flag other than 0 addresses the level by its remembered id.
    cases.push_back({"categoria_3_" + y,
                     [y](Views& v, int16_t t) {
                       // The call passes id "7" and level 3, but with flag 2 and remembered id 17
                       // the statement of 2013 binds 17 and 2: the flag itself takes the place of
                       // the level number. In 2012 neither matters, and the two codes above are
                       // bound.
                       return v.cat->MontaDespesaCategoriaNiveis3(y, "1", "12", "3", "3", "3", 3, "7", 2, 17, t);
                     },
                     cat, nb ? kNiveis : "exec up_CP_Despesa_Categoria_NiveL3" + kF + ", @Ni1 = ?, @Ni2 = ?",
                     nb ? nature_values("17", "2") : with({"3", "3"}), caps,
                     nb ? niveis(L + "&nivel1=3&nivel2=3", "&Nivel3=2&idNaturezaNivel3=17")
                        : std::vector<std::string>{L + "&nivel1=3&nivel2=3&nivel3=90"},
                     true, true});
    cases.push_back({"categoria_4_" + y,
                     [y](Views& v, int16_t t) {
                       // The level number given here is 3 although this is level 4, and 3 is what
                       // gets bound: the number comes from the call, not from the method. The last
                       // value before t, 9, is level 3's remembered id; it is not bound, just
                       // carried on at the end of the links of 2013.
                       return v.cat->MontaDespesaCategoriaNiveis4(y, "1", "12", "3", "3", "3", "90", 3, "30", 0, 0, 9, t);
                     },
                     cat, nb ? kNiveis : "exec up_CP_Despesa_Categoria_Nivel4" + kF + ", @Ni1 = ?, @Ni2 = ?, @Ni3 = ?",
                     nb ? nature_values("30", "3") : with({"3", "3", "90"}), caps,
                     nb ? niveis(L + "&nivel1=3&nivel2=3&nivel3=90", "&Nivel4=1&idNaturezaNivel4=30&idNaturezaNivel3=9")
                        : std::vector<std::string>{L + "&nivel1=3&nivel2=3&nivel3=90&nivel4=30",
                                                   L + "&nivel1=3&nivel2=3&nivel3=90&nivel4=1"},
                     true, true});
    {
      // Called with level 2, so the links say "nivel=3". Unlike the four chained levels, this one
      // writes the raised number in both years and carries no flag or remembered id.
      const std::string base = std::string(kLink) + "&ano=" + y + "&mesinicial=1&mesfinal=12&nivel=3&unidadegestora=3";
      std::vector<std::string> l;
      for (const char* n : nb ? std::vector<const char*>{"105", "70", ""} : std::vector<const char*>{"7", "8", "70", ""}) {
        l.push_back(base + "&IdNatureza=" + n);
      }
      // One statement in both years: the procedure name is the one level 3 uses up to 2012, but
      // the parameter list is that of kNiveis. The page has no totals row.
      cases.push_back({"categoria_nivel_" + y,
                       [y](Views& v, int16_t t) { return v.cat->MontaDespesaCategoriaNivel(y, "1", "12", "3", 2, "15", t); },
                       cat,
                       "exec up_CP_Despesa_Categoria_NiveL3 @Ano = ?, @UnidadeGestora = ?, @MesInicial = ?, @MesFinal = ?, "
                       "@iidNaturezaDespesa = ?, @Nivel = ?",
                       nature_values("15", "2"), caps, l, false, true});
    }
    // The sphere list calls the same procedure in both years; the year shows only in the extra
    // caption.
    cases.push_back({"esfera_1_" + y, [y](Views& v, int16_t t) { return v.esfera->MontaDespesaEsfera(y, "1", "12", "3", "N", t); },
                     esf, "exec up_CP_Despesa_Esfera" + kF + ", @UsaDepartamento = ?", with({"N"}),
                     frame_captions(nb, "Valor Empenhado"), {L + "&esfera=1", L + "&esfera=2"}, true, true});
    cases.push_back({"esfera_2_" + y,
                     [y](Views& v, int16_t t) { return v.esfera->MontaDespesaEsferaCatEconomica(y, "1", "12", "3", "2", "N", t); },
                     esf, "exec up_CP_Despesa_Esfera_CatEconomica" + sfx + kF + ", @Esfera = ?, @UsaDepartamento = ?",
                     with({"2", "N"}), caps, categorias(L + "&esfera=2"), true, true});
    // The "999" is passed to show that it goes nowhere: it is missing from the bound values and
    // from the links.
    cases.push_back({"fonte_1_" + y,
                     [y](Views& v, int16_t t) { return v.fonte->MontaDespesaFonteCatFoRecurso(y, "1", "12", "3", "999", t); },
                     fon, "exec up_CP_Despesa_Fonte_Categoria_FoRecurso" + sfx + kF, f, caps,
                     nb ? std::vector<std::string>{L + "&forecurso=1", L + "&forecurso=2"}
                        : std::vector<std::string>{L + "&forecurso=1"},
                     true, true});
    {
      // The links keep the raw detail code. Codes 0, -1 and none share one description on the
      // page, yet each stays a separate link value here, so the next level still receives what the
      // row held.
      std::vector<std::string> l;
      for (const char* d : nb ? std::vector<const char*>{"0", "-1", "", "1001", "1234567", "12345678"}
                              : std::vector<const char*>{"0", "1001"}) {
        l.push_back(L + "&forecurso=1&det=" + d);
      }
      cases.push_back({"fonte_2_" + y,
                       [y](Views& v, int16_t t) { return v.fonte->MontaDespesaFonteCatDetalhamento(y, "1", "12", "3", "1", t); },
                       fon, "exec up_CP_Despesa_Fonte_Categoria_Detalhamento" + kF + ", @FonteRecurso = ?", with({"1"}),
                       frame_captions(nb, "Valor Empenhado"), l, true, true});
    }
    // The procedure's name has no "Categoria" part, unlike those of the two levels above it.
    cases.push_back({"fonte_3_" + y,
                     [y](Views& v, int16_t t) { return v.fonte->MontaDespesaFonteCategoria(y, "1", "12", "3", "1", "1001", t); },
                     fon, "exec up_CP_Despesa_Fonte_CatEconomica" + sfx + kF + ", @FonteRecurso = ?, @Detalhamento = ?",
                     with({"1", "1001"}), caps, categorias(L + "&forecurso=1&det=1001"), true, true});
    cases.push_back({"funcional_1_" + y,
                     [y](Views& v, int16_t t) { return v.func->MontaDespesaFuncionalFuncao(y, "1", "12", "3", "N", t); },
                     fun, "exec up_CP_Despesa_Funcional_Funcao" + sfx + kF + ", @UsaDepartamento = ?", with({"N"}), caps,
                     {L + "&funcao=12", L + "&funcao=10"}, true, true});
    // Level 2 of the functional view has two forms, by subfunction and by programme. Each writes
    // -1 in its links for the dimension the user did not choose: here "programa=-1" comes before
    // the subfunction, in the programme form "sfuncao=-1" comes before the programme.
    cases.push_back({"funcional_2s_" + y,
                     [y](Views& v, int16_t t) { return v.func->MontaDespesaFuncionalSubFuncao(y, "1", "12", "3", "12", "N", t); },
                     fun, "exec up_CP_Despesa_Funcional_SubFuncao" + kF + ", @Funcao = ?, @UsaDepartamento = ?",
                     with({"12", "N"}), caps,
                     nb ? std::vector<std::string>{L + "&funcao=12&programa=-1&sfuncao=361",
                                                   L + "&funcao=12&programa=-1&sfuncao=365"}
                        : std::vector<std::string>{L + "&funcao=12&programa=-1&sfuncao=361"},
                     true, true});
    // The programme form is the one level here whose parameter list grows with the switch: from
    // 2013 it also sends @id_NaturezaDespesa, bound to -1.
    cases.push_back({"funcional_2p_" + y,
                     [y](Views& v, int16_t t) { return v.func->MontaDespesaFuncionalPrograma(y, "1", "12", "3", "12", "N", t); },
                     fun,
                     "exec up_CP_Despesa_Funcional_Programa" + sfx + kF + ", @Funcao = ?, @UsaDepartamento = ?" +
                         (nb ? ", @id_NaturezaDespesa = ?" : ""),
                     nb ? with({"12", "N", "-1"}) : with({"12", "N"}), caps,
                     {L + "&funcao=12&sfuncao=-1&programa=12", L + "&funcao=12&sfuncao=-1&programa=" + (nb ? "15" : "99")},
                     true, true});
    // The -1 for the programme is what the subfunction form's links carry, so this is the call
    // that follows a click there.
    cases.push_back({"funcional_3_" + y,
                     [y](Views& v, int16_t t) {
                       return v.func->MontaDespesaFuncionalCatEconomica(y, "1", "12", "3", "12", "361", "-1", "N", t);
                     },
                     fun,
                     "exec up_CP_Despesa_Funcional_CatEconomica" + sfx + kF +
                         ", @Funcao = ?, @SubFuncao = ?, @Programa = ?, @UsaDepartamento = ?",
                     with({"12", "361", "-1", "N"}), caps, natures(L + "&funcao=12&sfuncao=361&programa=-1"), true, true});
    // Levels 1 to 3 of the institutional view have no totals row; level 4 has one.
    cases.push_back({"institucional_1_" + y,
                     [y](Views& v, int16_t t) { return v.inst->MontaDespesaClassInstOrgao(y, "1", "12", "3", "S", t); }, ins,
                     "exec up_CP_Despesa_Classificacao_Institucional_Orgao" + kF + ", @UsaDepartamento = ?", with({"S"}),
                     caps, nb ? std::vector<std::string>{L + "&orgao=2", L + "&orgao=3"} : std::vector<std::string>{L + "&orgao=2"},
                     false, true});
    cases.push_back({"institucional_2_" + y,
                     [y](Views& v, int16_t t) { return v.inst->MontaDespesaClassInstUnidade(y, "1", "12", "3", "2", "S", t); },
                     ins, "exec up_CP_Despesa_Classificacao_Institucional_Unidade" + kF + ", @Orgao = ?, @UsaDepartamento = ?",
                     with({"2", "S"}), caps, {L + "&orgao=2&unid=201"}, false, true});
    // The name "Ensino" is neither bound nor linked, and this level takes no department switch. It
    // is also the one level whose page has no explanatory note.
    cases.push_back({"institucional_3_" + y,
                     [y](Views& v, int16_t t) {
                       return v.inst->MontaDespesaClassInstDepartamento(y, "1", "12", "3", "2", "201", "Ensino", t);
                     },
                     ins, "exec up_CP_Despesa_Classificacao_Institucional_Departamento" + kF + ", @Orgao = ?, @Unidade = ?",
                     with({"2", "201"}), caps, {L + "&orgao=2&unid=201&depto=20101"}, false, false});
    cases.push_back({"institucional_4_" + y,
                     [y](Views& v, int16_t t) {
                       return v.inst->MontaDespesaClassInstCatEconomica(y, "1", "12", "3", "2", "201", "20101", "S", t);
                     },
                     ins,
                     "exec up_CP_Despesa_Classificacao_Institucional_CatEconomica" + sfx + kF +
                         ", @Orgao = ?, @Unidade = ?, @Departamento = ?, @UsaDepartamento = ?",
                     with({"2", "201", "20101", "S"}), caps, natures(L + "&orgao=2&unid=201&depto=20101"), true, true});
  }
  return cases;
}

// Takes every level through its three outputs. Each case gets new views, so no link or statement
// text from an earlier case can carry over.
TEST_F(ExpenseViewsTest, EveryLevelBeforeAndAfterTheSwitch) {
  for (const LevelCase& c : level_cases()) {
    SCOPED_TRACE(c.golden);
    Views views;
    db::TraceScope trace;
    std::string html = c.render(views, 0);
    expect_golden(c.golden, html);
    ExpenseReport& r = c.object(views);
    // Taken before the two further renders below, which run inside the same trace and send the
    // statement again.
    Sent s = sent_call(trace);
    EXPECT_EQ(r.strSQL, c.sql);
    // Searched for rather than compared, because the text sent may hold more than strSQL.
    EXPECT_NE(s.sql.find(r.strSQL), std::string::npos) << s.sql;
    EXPECT_EQ(s.values, c.values);
    EXPECT_EQ(captions(html), c.captions);
    EXPECT_EQ(links(html), c.links);
    EXPECT_EQ(count(html, ">Totais<"), c.totals ? 1 : 0);
    EXPECT_EQ(count(html, "Nota Explicativa:"), c.note ? 1 : 0);
    EXPECT_FALSE(r.conexao().connBanco) << "connection left open";
    // The level found rows, so no hand-over took place and "visao" must not have been raised.
    EXPECT_EQ(r.URLLink, kLink);
    // A negative tipoArquivo: the bare table; a positive one: the file.
    std::string bare = c.render(views, -1);
    // rfind with position 0 looks at the start alone, so a result of 0 means "begins with". The
    // same idiom checks paths and error texts throughout.
    EXPECT_EQ(bare.rfind("<table", 0), 0u);
    EXPECT_EQ(count(bare, "Nota Explicativa:"), 0);
    std::string path = c.render(views, 1);
    // An ASSERT, because reading the file makes no sense if the result is a page or an error text
    // instead of a path. Its failure ends the whole test, including the cases still to come.
    ASSERT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path.substr(0, 200);
    std::string file = testing::read_file(path);
    EXPECT_EQ(count(file, ">Totais<"), c.totals ? 1 : 0);
    EXPECT_EQ(count(file, "Nota Explicativa:"), 0);
  }
}

// Checks how codes turn into descriptions, first on a page, then by calling detail_text directly,
// then again on a page.
TEST_F(ExpenseViewsTest, DescriptionsOfTheNatureAndDetailLevels) {
  // The single level shows the whole code; the source details their picture.
  std::string html = v.cat->MontaDespesaCategoriaNivel("2013", "1", "12", "-1", 2, "15", 0);
  EXPECT_NE(html.find(">3.3.90.30.00 - Material de Consumo<"), std::string::npos);
  // Eight captions from 2013 on plus the empty entry make 9.
  EXPECT_NE(html.find("colspan='9'"), std::string::npos) << "the title spans the empty header entry";
  struct Case {
    Variant code;
    const char* text;
  };
  // The code is padded with zeros to at least seven digits, with the dot before the last four: 5
  // becomes 0000005 and then 000.0005. Eight digits widen the front part, giving 1234.5678. The
  // sign is set before the padded number. Zero, -1 and null mean no detail and drop the name, and
  // the text "0" counts as zero; other negatives, such as -1001, are ordinary codes.
  const Case cases[] = {
      {Variant(int32_t{0}), "SEM DETALHAMENTO"},
      {Variant(int32_t{-1}), "SEM DETALHAMENTO"},
      {Variant::null(), "SEM DETALHAMENTO"},
      {Variant(std::string("0")), "SEM DETALHAMENTO"},
      {Variant(int32_t{1001}), "000.1001 - Nome"},
      {Variant(int32_t{5}), "000.0005 - Nome"},
      {Variant(int32_t{1234567}), "123.4567 - Nome"},
      {Variant(int32_t{12345678}), "1234.5678 - Nome"},
      {Variant(int32_t{-1001}), "-000.1001 - Nome"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(detail_text(c.code, Variant(std::string("Nome"))), c.text);
  }
  html = v.fonte->MontaDespesaFonteCatDetalhamento("2013", "1", "12", "-1", "1", 0);
  // The rows with codes 0, -1 and none, as linked in the fonte_2 case of 2013.
  EXPECT_EQ(count(html, ">SEM DETALHAMENTO<"), 3);
  EXPECT_NE(html.find(">1234.5678 - Royalties<"), std::string::npos);
}

// The state step: a flag of 0 remembers idNatureza as a 16-bit number; any
// other flag addresses the level by its remembered id.
TEST_F(ExpenseViewsTest, StateStepOfTheNatureLevels) {
  struct Case {
    // The value that reaches the method as its flag; 0 starts the step, anything else continues
    // from a remembered id.
    int16_t flag;
    int16_t remembered;
    const char* idNatureza;
    const char* error;  // the error text's start, or nullptr
    // What the statement of 2013 must bind for the id and the level number; null for the rows that
    // fail earlier.
    const char* bound_id;
    const char* bound_nivel;
    // The end of the first row's link, where the state is written for the next request.
    const char* tail;
  };
  // With flag 0 the id "17" replaces the remembered 99, the bound level is the 2 from the call,
  // and the flag is written as 1. With flag 3 the text "abc" is never converted: 17 and 3 are
  // bound. -32768 is the lowest value that fits; 40000 exceeds 32767 and gives error 6, overflow.
  // Text that is not wholly a number, like "7 OR 1=1", gives error 13, type mismatch, and is not
  // cut down to 7.
  const Case cases[] = {
      {0, 99, "17", nullptr, "17", "2", "&Nivel2=1&idNaturezaNivel2=17"},
      {0, 0, "-32768", nullptr, "-32768", "2", "&Nivel2=1&idNaturezaNivel2=-32768"},
      {3, 17, "abc", nullptr, "17", "3", "&Nivel2=3&idNaturezaNivel2=17"},
      {-1, 5, "", nullptr, "5", "-1", "&Nivel2=-1&idNaturezaNivel2=5"},
      {0, 0, "", "Um Erro Ocorreu: Despesa Categoria Nivel2 - 13 - ", nullptr, nullptr, nullptr},
      {0, 0, "abc", "Um Erro Ocorreu: Despesa Categoria Nivel2 - 13 - ", nullptr, nullptr, nullptr},
      {0, 0, "40000", "Um Erro Ocorreu: Despesa Categoria Nivel2 - 6 - ", nullptr, nullptr, nullptr},
      {0, 0, "7 OR 1=1", "Um Erro Ocorreu: Despesa Categoria Nivel2 - 13 - ", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    for (const char* year : {"2012", "2013"}) {
      SCOPED_TRACE(std::string(year) + " flag " + std::to_string(c.flag) + " id '" + c.idNatureza + "'");
      Views views;
      db::TraceScope trace;
      std::string html =
          views.cat->MontaDespesaCategoriaNiveis2(year, "1", "12", "3", "3", 2, c.idNatureza, c.flag, c.remembered, 0);
      // Expected for both years: the step runs up to 2012 too, although the statement of that time
      // does not use its result.
      if (c.error) {
        EXPECT_EQ(html.rfind(c.error, 0), 0u) << html.substr(0, 200);
        EXPECT_TRUE(sent_calls(trace).empty()) << "no statement before the step";
        EXPECT_FALSE(views.cat->conexao().connBanco);
        continue;
      }
      Sent s = sent_call(trace);
      if (std::string(year) == "2012") {
        // Whatever the flag and id, the earlier statement binds the code of the level above and
        // nothing from the state step.
        EXPECT_EQ(s.values, (std::vector<std::string>{"2012", "1", "12", "3", "3"}));
        continue;
      }
      EXPECT_EQ(s.values, (std::vector<std::string>{"2013", "3", "1", "12", c.bound_id, c.bound_nivel}));
      std::vector<std::string> l = links(html);
      ASSERT_FALSE(l.empty());
      EXPECT_EQ(l.front().substr(l.front().size() - std::string(c.tail).size()), c.tail) << l.front();
    }
  }
}

// The level number is a 16-bit value and is raised by one for the links of the rows, so the
// failure depends on there being rows at all.
TEST_F(ExpenseViewsTest, RaisedLevelNumberOverflows) {
  // With rows, 32767 cannot be raised; without rows nothing is raised.
  EXPECT_EQ(v.cat->MontaDespesaCategoriaNivel("2013", "1", "12", "-1", 32767, "15", 0)
                .rfind("Um Erro Ocorreu: Despesa Categoria Nivel - 6 - ", 0),
            0u);
  EXPECT_NE(v.cat->MontaDespesaCategoriaNivel("2020", "1", "12", "-1", 32767, "15", 0)
                .find("Não há informações de empenho para o filtro selecionado."),
            std::string::npos);
  // Level 1 raises the number in both years, although its links of 2012 do not show it, so the
  // overflow appears in both.
  for (const char* year : {"2012", "2013"}) {
    EXPECT_EQ(v.cat->MontaDespesaCategoriaNiveis1(year, "1", "12", "-1", 32767, "0", 0, 0, 0)
                  .rfind("Um Erro Ocorreu: Despesa Categoria Nivel1 - 6 - ", 0),
              0u)
        << year;
  }
  // 32766 is raised to the largest value.
  std::vector<std::string> l = links(v.cat->MontaDespesaCategoriaNivel("2013", "1", "12", "-1", 32766, "15", 0));
  ASSERT_FALSE(l.empty());
  EXPECT_NE(l.front().find("&mesfinal=12&nivel=32767&unidadegestora=-1&"), std::string::npos) << l.front();
}

// Without rows the export returns the same page as the screen call, not a file path, so one golden
// file serves both values of tipo.
TEST_F(ExpenseViewsTest, SingleLevelEmptyTableHasNoCaptionRow) {
  for (int16_t tipo : {0, 1}) {
    std::string html = v.cat->MontaDespesaCategoriaNivel("2020", "1", "12", "-1", 1, "0", tipo);
    expect_golden("categoria_nivel_vazio", html);
    EXPECT_EQ(html.find("Descrição"), std::string::npos);
    EXPECT_EQ(html.find("Class_TituloRel\"><th"), std::string::npos);
    EXPECT_NE(html.find("Despesas por Natureza da Despesa"), std::string::npos);
  }
}

TEST_F(ExpenseViewsTest, HandOverChainsToTheEnd) {
  // From 2013 every level of the chain runs the one procedure, all empty:
  // four statements and the re-read, "visao" raised by 3 on the object.
  db::TraceScope trace;
  // No level finds rows for 2020, so each passes the call to the next and raises "visao" by one: 2
  // to 3, 4 and 5. The flags are 0, so the id 0 and level 1 are handed on unchanged, which is why
  // all five statements bind the same values.
  std::string html = v.cat->MontaDespesaCategoriaNiveis1("2020", "1", "12", "-1", 1, "0", 0, 0, 0);
  std::vector<Sent> sent = sent_calls(trace);
  ASSERT_EQ(sent.size(), 5u);
  for (const Sent& s : sent) {
    EXPECT_NE(s.sql.find(kNiveis), std::string::npos) << s.sql;
    EXPECT_EQ(s.values, (std::vector<std::string>{"2020", "-1", "1", "12", "0", "1"}));
  }
  EXPECT_EQ(v.cat->URLLink, "Despesa.aspx?visao=5");
  // strSQL holds the statement that ran last, here the re-read.
  EXPECT_EQ(v.cat->strSQL, kNiveis);
  EXPECT_NE(html.find("Não há informações de empenho para o filtro selecionado."), std::string::npos);
  EXPECT_NE(html.find("Despesas por Elemento da Despesa"), std::string::npos) << "level 4's title";
  EXPECT_FALSE(v.cat->conexao().connBanco);
  // A later call starts from the shifted link.
  v.cat->MontaDespesaCategoriaNiveis1("2020", "1", "12", "-1", 1, "0", 0, 0, 0);
  // 5 + 3: the shift is kept on the object and is not undone when the call returns. A host that
  // reuses an object has to set URLLink again.
  EXPECT_EQ(v.cat->URLLink, "Despesa.aspx?visao=8");
}

// Up to 2012 level 2 needs the code of the level above. Level 1 found none, so it passes -1, which
// then shows up both in the bound values and in the links.
TEST_F(ExpenseViewsTest, HandOverUpTo2012CarriesMinusOne) {
  empty("up_CP_Despesa_Categoria_Nivel1");
  db::TraceScope trace;
  std::string html = v.cat->MontaDespesaCategoriaNiveis1("2012", "1", "12", "3", 1, "0", 0, 0, 0);
  std::vector<Sent> sent = sent_calls(trace);
  // Just two statements: level 2 has rows, so the chain stops there.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].values, (std::vector<std::string>{"2012", "1", "12", "3", "-1"}));
  const std::string base = "Despesa.aspx?visao=3&ano=2012&mesinicial=1&mesfinal=12&unidadegestora=3&nivel1=-1&nivel2=";
  EXPECT_EQ(links(html), (std::vector<std::string>{base + "3", base + "1"}));
  EXPECT_EQ(v.cat->URLLink, "Despesa.aspx?visao=3");
  // The page is level 2's own, title included, though level 1 was called.
  EXPECT_NE(html.find("legenda=\"Despesas por Grupo de Despesa: \""), std::string::npos) << html.substr(0, 300);
  // An export through the hand-over is the file the next level wrote.
  v.cat->URLLink = kLink;
  std::string path = v.cat->MontaDespesaCategoriaNiveis1("2012", "1", "12", "3", 1, "0", 0, 0, 1);
  EXPECT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path.substr(0, 200);
}

TEST_F(ExpenseViewsTest, HandOverReadsTheNivel2Property) {
  // Level 1's procedure finds nothing at level 1; level 2 takes the
  // property as its flag and level 1's remembered id.
  wh.warehouse().exec("DW_LC131",
                      "UPDATE lumetra_procedures SET body = body || ' AND CAST(@Nivel AS int) <> 1' "
                      "WHERE name = 'up_CP_DespesaNaturezaNiveis';");
  v.cat->Nivel2 = 5;
  db::TraceScope trace;
  std::string html = v.cat->MontaDespesaCategoriaNiveis1("2013", "1", "12", "3", 1, "57", 0, 0, 0);
  std::vector<Sent> sent = sent_calls(trace);
  ASSERT_EQ(sent.size(), 2u);
  // 57 is the id level 1 remembered, and 5 is the property acting as level 2's flag and so as its
  // level number.
  EXPECT_EQ(sent[1].values, (std::vector<std::string>{"2013", "3", "1", "12", "57", "5"}));
  std::vector<std::string> l = links(html);
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l.front(), "Despesa.aspx?visao=3&ano=2013&mesinicial=1&mesfinal=12&unidadegestora=3&nivel1=-1"
                       "&IdNatureza=105&Nivel2=5&idNaturezaNivel2=57");
  // The hand-over reads the property and does not write it back.
  EXPECT_EQ(v.cat->Nivel2, 5);
}

// When level 4's procedure has no rows, the level asks the hierarchy procedure, even for 2012, and
// keeps from the answer only the row whose nature is the chosen one.
TEST_F(ExpenseViewsTest, LevelFourRereadsTheChosenNature) {
  empty("up_CP_Despesa_Categoria_Nivel4");
  struct Case {
    const char* idNatureza;
    std::vector<std::string> links;  // the rows kept, by their level codes
  };
  const std::string base =
      "Despesa.aspx?visao=2&ano=2012&mesinicial=1&mesfinal=12&unidadegestora=3&nivel1=3&nivel2=3&nivel3=90&nivel4=";
  // The ids lead to different rows: 7 is the row with code 30 and 70 the one with code 39.
  // Comparing text, or the beginning of text, would miss "07" or mix up the two. 99 matches
  // nothing.
  const Case cases[] = {
      {"7", {base + "30"}},
      {"07", {base + "30"}},  // as a number: 7, never 70
      {"70", {base + "39"}},
      {"99", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idNatureza);
    db::TraceScope trace;
    std::string html = v.cat->MontaDespesaCategoriaNiveis4("2012", "1", "12", "3", "3", "3", "90", 4, c.idNatureza, 0, 0,
                                                           9, 0);
    std::vector<Sent> sent = sent_calls(trace);
    ASSERT_EQ(sent.size(), 2u);
    // The id is bound as given, so "07" is sent as "07"; the comparison as a number happens on the
    // rows that come back.
    EXPECT_EQ(sent[1].values, (std::vector<std::string>{"2012", "3", "1", "12", c.idNatureza, "4"}));
    EXPECT_EQ(v.cat->strSQL, kNiveis);
    EXPECT_EQ(links(html), c.links);
    if (c.links.empty()) {
      // Nothing kept means the empty table under level 4's title, with no further hand-over.
      EXPECT_NE(html.find("Não há informações de empenho para o filtro selecionado."), std::string::npos);
      EXPECT_NE(html.find("Despesas por Elemento da Despesa"), std::string::npos);
    } else {
      // Adding the two counts covers either row: 1 means that one is there and the other was
      // dropped.
      EXPECT_EQ(count(html, " - Outros Serviços<") + count(html, " - Material de Consumo<"), 1) << "one row kept";
      EXPECT_EQ(count(html, ">Totais<"), 1);
    }
  }
}

// An empty level here does not try the next one but goes straight to level 4, raising "visao" by
// the distance: 3 from level 1, 2 from level 2, 1 from level 3.
TEST_F(ExpenseViewsTest, InstitutionalLevelsSkipToTheNatures) {
  struct Case {
    int level;
    const char* link;
    const char* shifted;
    std::vector<std::string> bound;  // level 4's statement's values
    const char* pairs;
  };
  // The levels skipped are sent as -1. From level 2 the chosen body 2 is kept and unit and
  // department become -1. Level 3 takes no department switch, so it passes "S". In the last case
  // -3 + 3 is 0, and the pair is dropped from the link.
  const Case cases[] = {
      {1, "Despesa.aspx?visao=1", "Despesa.aspx?visao=4", {"2013", "1", "12", "3", "-1", "-1", "-1", "N"},
       "&orgao=-1&unid=-1&depto=-1"},
      {2, "Despesa.aspx?visao=2", "Despesa.aspx?visao=4", {"2013", "1", "12", "3", "2", "-1", "-1", "N"},
       "&orgao=2&unid=-1&depto=-1"},
      {3, "Despesa.aspx?visao=3", "Despesa.aspx?visao=4", {"2013", "1", "12", "3", "2", "201", "-1", "S"},
       "&orgao=2&unid=201&depto=-1"},
      // A "visao" that sums to 0 vanishes, its separators kept.
      {1, "Despesa.aspx?visao=-3&x=1", "Despesa.aspx?&x=1", {"2013", "1", "12", "3", "-1", "-1", "-1", "N"},
       "&orgao=-1&unid=-1&depto=-1"},
  };
  // Level 4's procedure keeps its rows, so the skip has somewhere to land.
  for (const char* p : {"up_CP_Despesa_Classificacao_Institucional_Orgao", "up_CP_Despesa_Classificacao_Institucional_Unidade",
                        "up_CP_Despesa_Classificacao_Institucional_Departamento"}) {
    empty(p);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + c.link);
    Views views;
    views.inst->URLLink = c.link;
    db::TraceScope trace;
    std::string html = c.level == 1   ? views.inst->MontaDespesaClassInstOrgao("2013", "1", "12", "3", "N", 0)
                       : c.level == 2 ? views.inst->MontaDespesaClassInstUnidade("2013", "1", "12", "3", "2", "N", 0)
                                      : views.inst->MontaDespesaClassInstDepartamento("2013", "1", "12", "3", "2", "201",
                                                                                      "Ensino", 0);
    std::vector<Sent> sent = sent_calls(trace);
    // One statement for the empty level and one for level 4; a step through the levels between
    // would send more.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].sql.find("up_CP_Despesa_Classificacao_Institucional_CatEconomica_NBCASP"), std::string::npos);
    EXPECT_EQ(sent[1].values, c.bound);
    EXPECT_EQ(views.inst->URLLink, c.shifted);
    EXPECT_EQ(views.inst->strSQL.rfind("exec up_CP_Despesa_Classificacao_Institucional_CatEconomica_NBCASP", 0), 0u);
    std::vector<std::string> l = links(html);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l.front(), std::string(c.shifted) + "&ano=2013&mesinicial=1&mesfinal=12&unidadegestora=3" + c.pairs +
                             "&idNatureza=105");
    // Exactly level 4's page, as the host would get it directly.
    Views direct;
    direct.inst->URLLink = c.shifted;
    std::vector<std::string> b = c.bound;
    // Comparing whole pages shows that the skip leaves no trace: the direct call gets the shifted
    // link and the bound values as its arguments and must give the same text.
    EXPECT_EQ(html, direct.inst->MontaDespesaClassInstCatEconomica(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], 0));
  }
  // Through a skip, an export is level 4's file, or its empty table.
  std::string path = v.inst->MontaDespesaClassInstOrgao("2013", "1", "12", "3", "N", 1);
  EXPECT_EQ(path.rfind(wh.warehouse().files(), 0), 0u) << path.substr(0, 200);
  // With no rows at level 4 either, even an export request gets the table with its message instead
  // of a path.
  EXPECT_NE(v.inst->MontaDespesaClassInstOrgao("2020", "1", "12", "3", "N", 1).find("Não há informações de empenho"),
            std::string::npos);
  // A shift out of the 16-bit range fails in the skipping level.
  v.inst->URLLink = "Despesa.aspx?visao=32767";
  // 32767 + 3 does not fit in 16 bits. The error text names level 1, where the shift is worked
  // out, not level 4.
  EXPECT_EQ(v.inst->MontaDespesaClassInstOrgao("2013", "1", "12", "3", "N", 0)
                .rfind("Um Erro Ocorreu: Despesa Classificação Institucional Orgão - 6 - ", 0),
            0u);
}

// A page writes row links only if its next screen is not hidden, and that screen depends on the
// arguments. Institutional level 2 leads to the departments for "S" and to the natures otherwise;
// functional level 3 leads to one creditor screen for programme -1 and to another for a real
// programme.
TEST_F(ExpenseViewsTest, NextScreenChosenFromTheCall) {
  struct Case {
    std::vector<std::string> hidden;
    const char* usa;       // institutional level 2's switch
    const char* programa;  // functional level 3's programme
    bool inst_links;
    bool func_links;
  };
  const std::string depto = "Tela_DespesaClassificacaoInstitucionalDepartamento";
  const std::string natureza = "Tela_DespesaClassificacaoInstitucionalCategoriaEconomica";
  const std::string prog_cred = "Tela_DespesaFuncaoProgramaCredores";
  const std::string cred = "Tela_DespesaFuncaoCredores";
  // Each case hides one possible target per view. With the departments hidden, "S" loses its links
  // and "s" keeps them, because the switch is case-sensitive and "s" leads to the natures. With
  // the natures hidden it is the reverse.
  const Case cases[] = {
      {{depto, prog_cred}, "S", "-1", false, false},
      {{depto, prog_cred}, "s", "12", true, true},
      {{natureza, cred}, "S", "-1", true, true},
      {{natureza, cred}, "N", "12", false, false},
      {{natureza, cred}, "s", "-1", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.usa) + " " + c.programa);
    // The new set has to replace the previous one: the third case expects links to the
    // departments, which the two cases before it had hidden.
    wh.hide({c.hidden.begin(), c.hidden.end()});
    Views views;
    std::string html = views.inst->MontaDespesaClassInstUnidade("2013", "1", "12", "3", "2", c.usa, 0);
    EXPECT_EQ(links(html).empty(), !c.inst_links);
    html = views.func->MontaDespesaFuncionalCatEconomica("2013", "1", "12", "3", "12", "361", c.programa, "N", 0);
    EXPECT_EQ(links(html).empty(), !c.func_links);
    // A hidden next screen takes away the links alone; the title and the totals row stay.
    EXPECT_NE(html.find("Despesas por Função - Natureza da Despesa"), std::string::npos);
    EXPECT_EQ(count(html, ">Totais<"), 1);
  }
  // A programme that is not a number fails before the connection opens.
  db::TraceScope trace;
  EXPECT_EQ(v.func->MontaDespesaFuncionalCatEconomica("2013", "1", "12", "3", "12", "361", "", "N", 0)
                .rfind("Um Erro Ocorreu: Despesa Funcional Natureza da Despesa - 13 - ", 0),
            0u);
  EXPECT_TRUE(sent_calls(trace).empty());
}

// The property adds a sixth parameter only for a positive value. For 0 and -2 the parameter is
// left out of the statement altogether, not sent as null.
TEST_F(ExpenseViewsTest, SelectedFunctionIsSentOnlyAboveZero) {
  const std::string five = "exec up_CP_Despesa_Funcional_Funcao_NBCASP" + kF + ", @UsaDepartamento = ?";
  struct Case {
    int16_t selected;
    std::string sql;
    std::vector<std::string> values;
  };
  const Case cases[] = {
      {0, five, {"2013", "1", "12", "3", "N"}},
      {-2, five, {"2013", "1", "12", "3", "N"}},
      {7, five + ", @FuncaoSelecionada = ?", {"2013", "1", "12", "3", "N", "7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    Views views;
    views.func->funcaoSelecionada = c.selected;
    std::string first;
    // The second call must build the same statement again: the property is not used up, and the
    // extra parameter is not appended twice.
    for (int call = 0; call < 2; ++call) {  // kept on the object
      db::TraceScope trace;
      std::string html = views.func->MontaDespesaFuncionalFuncao("2013", "1", "12", "3", "N", 0);
      Sent s = sent_call(trace);
      EXPECT_EQ(views.func->strSQL, c.sql);
      EXPECT_EQ(s.values, c.values);
      if (call == 0) first = html;
      EXPECT_EQ(html, first);
    }
  }
}

// A level whose procedure or state depends on the year has to convert it first, and "SELECIONE"
// fails there with error 13. The others bind the year as text, and the query simply finds nothing.
TEST_F(ExpenseViewsTest, YearThatIsNotANumber) {
  struct Case {
    std::function<std::string(Views&)> render;
    const char* error;  // with rows; nullptr: the level reads no year before its rows
  };
  const Case cases[] = {
      {[](Views& v) { return v.cat->MontaDespesaCategoriaNiveis1("SELECIONE", "1", "12", "-1", 1, "0", 0, 0, 0); },
       "Um Erro Ocorreu: Despesa Categoria Nivel1 - 13 - "},
      {[](Views& v) { return v.esfera->MontaDespesaEsferaCatEconomica("SELECIONE", "1", "12", "-1", "1", "N", 0); },
       "Um Erro Ocorreu: Despesa Esfera Natureza da Despesa - 13 - "},
      {[](Views& v) { return v.fonte->MontaDespesaFonteCatFoRecurso("SELECIONE", "1", "12", "-1", "", 0); },
       "Um Erro Ocorreu: Despesa Fonte Categoria Fo Recurso - 13 - "},
      {[](Views& v) { return v.func->MontaDespesaFuncionalPrograma("SELECIONE", "1", "12", "-1", "12", "N", 0); },
       "Um Erro Ocorreu: Despesa Funcional Programa - 13 - "},
      {[](Views& v) { return v.inst->MontaDespesaClassInstCatEconomica("SELECIONE", "1", "12", "-1", "2", "201", "-1", "N", 0); },
       "Um Erro Ocorreu: Despesa Classificação Institucional Natureza da Despesa - 13 - "},
      // These read the year only once rows came: no rows, the empty table.
      {[](Views& v) { return v.esfera->MontaDespesaEsfera("SELECIONE", "1", "12", "-1", "N", 0); }, nullptr},
      {[](Views& v) { return v.fonte->MontaDespesaFonteCatDetalhamento("SELECIONE", "1", "12", "-1", "1", 0); }, nullptr},
      {[](Views& v) { return v.func->MontaDespesaFuncionalSubFuncao("SELECIONE", "1", "12", "-1", "12", "N", 0); }, nullptr},
      {[](Views& v) { return v.cat->MontaDespesaCategoriaNivel("SELECIONE", "1", "12", "-1", 1, "0", 0); }, nullptr},
  };
  for (const Case& c : cases) {
    // The views are shared by all cases here, unlike in the tests above; the expectations look at
    // error texts and the empty table, not at the link.
    std::string html = c.render(v);
    SCOPED_TRACE(html.substr(0, 120));
    if (c.error) {
      EXPECT_EQ(html.rfind(c.error, 0), 0u);
    } else {
      EXPECT_NE(html.find("Não há informações de empenho para o filtro selecionado."), std::string::npos);
    }
  }
}

// Text from the caller is encoded for the place it is written to: as HTML in a title, as a
// parameter value in a link.
TEST_F(ExpenseViewsTest, OutsideValuesAreEncodedWhereWritten) {
  // A title with markup is text; a hostile code only a link value.
  std::string html = v.inst->MontaDespesaClassInstDepartamento("2013", "1", "12", "3", "2", "201", "<b>Ensino</b> & Cia", 0);
  EXPECT_NE(html.find("Despesas por Classificação Institucional - Departamento &lt;b&gt;Ensino&lt;/b&gt; &amp; Cia"),
            std::string::npos);
  EXPECT_EQ(html.find("<b>Ensino"), std::string::npos);
  // An empty name selects the fixed title of the third level.
  html = v.inst->MontaDespesaClassInstDepartamento("2013", "1", "12", "3", "2", "201", "", 0);
  EXPECT_NE(html.find(">Despesas por Classificação Institucional - 3º Nível da Classificação Institucional<"),
            std::string::npos);
  html = v.esfera->MontaDespesaEsferaCatEconomica("2013", "1", "12", "3", "2&x=<i>'", "N", 0);
  EXPECT_EQ(html.find("<i>"), std::string::npos);
  EXPECT_EQ(html.find("&x="), std::string::npos);
  std::vector<std::string> l = links(html);
  ASSERT_FALSE(l.empty());
  // The value is encoded twice: "&" becomes %26 and then %2526, "<" becomes %3C and then %253C.
  // After one decoding it still reads 2%26x%3D and so on, so it cannot split into a parameter of
  // its own.
  EXPECT_NE(l.front().find("&esfera=2%2526x%253D%253Ci%253E%2527&categoria=105"), std::string::npos) << l.front();
}

// Needs no warehouse: it looks at the registry and at one object's property, and no report runs.
TEST(ExpenseViewsHosting, ClassesAndMembersInInterfaceOrder) {
  struct Class {
    const char* progid;
    std::vector<std::pair<const char*, int>> members;
  };
  // Positions are part of what the classes publish, so a member added in the middle moves those
  // after it. In the functional class funcaoSelecionada holds 5 and caminhoAplicacao therefore 6,
  // where the other four classes have it at 5. The lists name selected members, which is why the
  // numbers may jump, as from 12 to 16.
  const Class classes[] = {
      {"Lumetra.CPDespesaCategoria",
       {{"URLLink", 1}, {"caminhoAplicacao", 5}, {"Nivel1", 6}, {"Nivel2", 7}, {"Nivel3", 8},
        {"MontaDespesaCategoriaNiveis1", 9}, {"MontaDespesaCategoriaNiveis2", 10}, {"MontaDespesaCategoriaNiveis3", 11},
        {"MontaDespesaCategoriaNiveis4", 12}, {"MontaDespesaCategoriaNivel", 16}}},
      {"Lumetra.CPDespesaEsfera", {{"caminhoAplicacao", 5}, {"MontaDespesaEsfera", 6}, {"MontaDespesaEsferaCatEconomica", 7}}},
      {"Lumetra.CPDespesaFonteCategoria",
       {{"caminhoAplicacao", 5}, {"MontaDespesaFonteCatFoRecurso", 6}, {"MontaDespesaFonteCatDetalhamento", 7},
        {"MontaDespesaFonteCategoria", 8}}},
      {"Lumetra.CPDespesaFuncional",
       {{"strSQL", 4}, {"funcaoSelecionada", 5}, {"caminhoAplicacao", 6}, {"MontaDespesaFuncionalFuncao", 7},
        {"MontaDespesaFuncionalSubFuncao", 8}, {"MontaDespesaFuncionalPrograma", 9},
        {"MontaDespesaFuncionalCatEconomica", 10}}},
      {"Lumetra.CPDespesaClassInst",
       {{"caminhoAplicacao", 5}, {"MontaDespesaClassInstOrgao", 6}, {"MontaDespesaClassInstUnidade", 7},
        {"MontaDespesaClassInstDepartamento", 8}, {"MontaDespesaClassInstCatEconomica", 9}}},
  };
  for (const Class& c : classes) {
    SCOPED_TRACE(c.progid);
    const hosting::ClassInfo* info = hosting::find_class(c.progid);
    // ASSERT, since the members are looked up through this pointer next.
    ASSERT_NE(info, nullptr);
    int last = 0;
    for (const auto& [name, position] : c.members) {
      const hosting::MemberInfo* m = info->find(name);
      ASSERT_NE(m, nullptr) << name;
      EXPECT_EQ(m->position, position) << name;
      // Checks that the list above is itself in ascending order, so that it can be read as the
      // interface order.
      EXPECT_GT(m->position, last) << name;
      last = m->position;
    }
  }
  // The 16-bit properties start at 0 and convert as declared.
  ObjectRef obj = hosting::create("Lumetra.CPDespesaFuncional");
  // Starting at 0 means that a host that never sets the property gets the statement without a
  // selected function.
  EXPECT_EQ(to_text(hosting::get_property(*obj, "funcaoSelecionada")), "0");
  // The text is stored as a number, as the property is declared, and reads back as "7".
  hosting::set_property(*obj, "funcaoSelecionada", Variant(std::string("7")));
  EXPECT_EQ(to_text(hosting::get_property(*obj, "funcaoSelecionada")), "7");
  try {
    hosting::set_property(*obj, "funcaoSelecionada", Variant(std::string("40000")));
    // Reached only if the assignment did not throw; without it a missing overflow would pass
    // unnoticed.
    ADD_FAILURE() << "no overflow";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 6);
  }
}

}  // namespace
}  // namespace lumetra
