// The 21 wrappers as one table and one engine with three forms (creditor
// list, commitment list, commitment page), registered into the seven view
// classes at their interface positions. See expense_wrappers.h.
#include "expense/expense_wrappers.h"

#include <array>
#include <string_view>

#include "expense/level_page.h"
#include "platform/hosting/registry.h"
#include "services/report_object.h"

namespace lumetra {

namespace {

// Empenho's sixteen classification filters, in its argument order.
constexpr std::array<const char*, 16> kSlots = {
    "Destino", "Projeto", "Ni1", "Ni2", "Ni3", "Ni4", "Orgao", "Unidade", "Departamento", "Esfera", "FonteRecurso",
    "Detalhamento", "Funcao", "SubFuncao", "Programa", "Categoria"};

// The columns the note on negative values names, as the level pages pass them.
constexpr const char* kNoteColumns = "\"Valor em Liquidação\", \"Valor Liquidado\" ou \"Valor Pago\"";

// The form decides both the arguments a wrapper declares and the Empenho method it calls. In
// arguments_of and run_wrapper the last else branch serves Commitments, so a new form would
// silently be treated as one until both get a branch for it.
enum class Form { Creditors, Commitments, Page };

// The last three members have defaults, so a table row may stop after its filters. Rows that need
// a later flag have to fill in the nature name before it.
struct Wrapper {
  const char* name;
  int position;
  Form form;
  // Each name must be spelled as in kSlots. A name without a match would still be declared as an
  // argument, but its value would never reach Empenho.
  std::vector<const char*> filters;  // its own filters, in its own argument order
  // Used both to declare the argument and to read it back. The commitment rows that give "" do so
  // only to reach the flags behind it, as that form does not read this member.
  const char* nature = "codigoNatureza";     // the creditor list's nature argument
  bool usa_departamento = false;             // the commitment list takes (and drops) it
  bool settles_nature = false;               // the economic-nature commitment list
};

struct View {
  const char* class_name;
  // With the word "Esfera" the creditor list uses the screens "Tela_DespesaEsferaCredores" and
  // "Tela_DespesaEsferaEmpenhos".
  const char* word;  // the screens are "Tela_Despesa" + word + suffix
  std::vector<Wrapper> wrappers;
};

// Serves as the name each view exposes and as the name of the Empenho method called, so the two
// cannot differ.
const char* const kPage = "MontaFornecedorUGItemEmpenho";

const std::vector<View>& views() {
  // Built on first use, so registration does not depend on the order in which static objects are
  // initialised. The registered methods keep references to its rows, so the table must stay alive
  // and unchanged.
  static const std::vector<View> table = {
      {"CPDespesaPrograma", "Programa",
       {{"MontaFornecedorUGPrograma", 9, Form::Creditors, {"Programa", "Projeto", "Categoria", "Destino"}},
        {"MontaFornecedorUGEmpenhoPrograma", 10, Form::Commitments, {"Programa", "Projeto", "Categoria"}},
        {kPage, 11, Form::Page, {}}}},
      {"CPDespesaAcao", "Acao",
       {{"MontaFornecedorUGAcao", 10, Form::Creditors, {"Destino", "Projeto", "Categoria"}},
        {"MontaFornecedorUGEmpenhoAcao", 11, Form::Commitments, {"Destino", "Projeto", "Categoria"}, "", true},
        {kPage, 12, Form::Page, {}}}},
      {"CPDespesaCategoria", "CategoriaEconomica",
       {{"MontaFornecedorUGCategoria", 13, Form::Creditors, {"Ni1", "Ni2", "Ni3", "Ni4"}, "idNatureza"},
        {"MontaFornecedorUGEmpenhoCategoria", 14, Form::Commitments, {"Ni1", "Ni2", "Ni3", "Ni4"}, "", false, true},
        {kPage, 15, Form::Page, {}}}},
      {"CPDespesaEsfera", "Esfera",
       {{"MontaFornecedorUGEsfera", 8, Form::Creditors, {"Esfera", "Categoria"}},
        {"MontaFornecedorUGEmpenhoEsfera", 9, Form::Commitments, {"Esfera", "Categoria"}},
        {kPage, 10, Form::Page, {}}}},
      {"CPDespesaFonteCategoria", "FonteRecurso",
       {{"MontaFornecedorUGFonteCategoria", 9, Form::Creditors, {"FonteRecurso", "Detalhamento", "Categoria"}},
        {"MontaFornecedorUGEmpenhoFonteCategoria", 10, Form::Commitments, {"FonteRecurso", "Detalhamento", "Categoria"}},
        {kPage, 11, Form::Page, {}}}},
      {"CPDespesaFuncional", "Funcao",
       {{"MontaFornecedorUGFuncional", 11, Form::Creditors, {"Funcao", "SubFuncao", "Programa", "Categoria"}},
        {"MontaFornecedorUGEmpenhoFuncional", 12, Form::Commitments, {"Funcao", "SubFuncao", "Programa", "Categoria"}},
        {kPage, 13, Form::Page, {}}}},
      {"CPDespesaClassInst", "ClassificacaoInstitucional",
       {{"MontaFornecedorUGClassInstitucional", 10, Form::Creditors, {"Orgao", "Unidade", "Departamento", "Categoria"}},
        {"MontaFornecedorUGEmpenhoClassInstitucional", 11, Form::Commitments,
         {"Orgao", "Unidade", "Departamento", "Categoria"}},
        {kPage, 12, Form::Page, {}}}},
  };
  return table;
}

// Kept per thread: an observer sees only the calls made on the thread that installed it.
thread_local EmpenhoCallObserver t_observer;

// One wrapper's declared arguments: name and whether it is a 16-bit integer.
struct Argument {
  std::string name;
  bool integer;
};

// The order of the result is the interface of the wrapper, since incoming values are matched to it
// by position. The creditor list of CPDespesaEsfera, for example, gets 2 layouts, 4 period and
// unit values, 2 filters, 4 list arguments and tipoArquivo, 13 in all.
std::vector<Argument> arguments_of(const Wrapper& w) {
  auto text = [](const char* n) { return Argument{n, false}; };
  auto integer = [](const char* n) { return Argument{n, true}; };
  std::vector<Argument> out;
  // The page form has a fixed list without filters, and its unit is called "UnGestora", not
  // "UnidadeGestora" as in the lists. Lookups go by name, so the difference matters.
  if (w.form == Form::Page) {
    return {integer("layoutCPF"), integer("layoutCNPJ"), text("Ano"),         text("mesInicial"),
            text("mesFinal"),     text("UnGestora"),     text("Empenho"),     text("AnoEmissao"),
            text("DataInicial"),  text("DataFinal"),     integer("tipoArquivo")};
  }
  if (w.form == Form::Creditors) out = {integer("layoutCPF"), integer("layoutCNPJ")};
  for (const char* n : {"Ano", "mesInicial", "mesFinal", "UnidadeGestora"}) out.push_back(text(n));
  for (const char* f : w.filters) out.push_back(text(f));
  if (w.form == Form::Creditors) {
    out.push_back(text("UsaDepartamento"));
    out.push_back(integer("numeroPaginaAtual"));
    out.push_back(text("codigoHistorico"));
    out.push_back(text(w.nature));
  } else {
    out.push_back(text("Fornecedor"));
    // Declared so that the arguments after it keep their positions. run_wrapper does not read it
    // for this form.
    if (w.usa_departamento) out.push_back(text("UsaDepartamento"));
    out.push_back(integer("numeroPaginaAtual"));
    out.push_back(text("codigoHistorico"));
    out.push_back(text("idNatureza"));
    out.push_back(integer("NivelEmp"));
    out.push_back(integer("idNaturezaNivelEmp"));
  }
  out.push_back(integer("tipoArquivo"));
  return out;
}

// The engine: one call of wrapper `w` of view `v` on `report` with `args`,
// already converted to the declared types.
Variant run_wrapper(ReportObject& report, const View& v, const Wrapper& w, const std::vector<Argument>& declared,
                    const std::vector<Variant>& args) {
  // Finds a value by its declared name. A name the form does not declare gives an empty Variant
  // instead of an error, which lets the nature arguments be read below for every form. It relies
  // on args holding a value for each declared argument.
  auto arg = [&](std::string_view name) -> const Variant& {
    for (size_t i = 0; i < declared.size(); ++i) {
      if (declared[i].name == name) return args[i];
    }
    static const Variant none;
    return none;
  };
  const std::string screen = std::string("Tela_Despesa") + v.word;
  // Every slot starts as "-1", meaning not filtered, and only the wrapper's own filters replace
  // it. With Esfera "2" and Categoria "5", slots 9 and 15 are filled and the other 14 stay "-1".
  std::vector<Variant> slots(kSlots.size(), Variant(std::string("-1")));
  for (const char* f : w.filters) {
    for (size_t s = 0; s < kSlots.size(); ++s) {
      if (std::string_view(kSlots[s]) == f) slots[s] = arg(f);
    }
  }
  Variant idNatureza = arg("idNatureza");
  Variant NivelEmp = arg("NivelEmp");
  Variant idNaturezaNivelEmp = arg("idNaturezaNivelEmp");
  if (w.settles_nature) {
    // The nature levels' state step, with NivelEmp as the flag; then the
    // category filter by year. Their errors reach the caller.
    int16_t flag = to_int16(NivelEmp);
    // The three locals are passed to settle_nature_level and read again afterwards, so the call to
    // Empenho uses whatever they hold after that step.
    int16_t remembered = to_int16(idNaturezaNivelEmp);
    std::string id = to_text(idNatureza);
    settle_nature_level(flag, remembered, id, nullptr);
    // Relies on Categoria being the last entry of kSlots. For 2013 the slot gets the settled id,
    // for 2012 it gets "-1". No caller value is lost, since the only wrapper with this flag has
    // Ni1 to Ni4 as its filters.
    slots.back() = Variant(std::string(to_double(arg("Ano")) > 2012 ? id : "-1"));
    idNatureza = Variant(id);
    NivelEmp = Variant(flag);
    idNaturezaNivelEmp = Variant(remembered);
  }

  const char* method = nullptr;
  std::vector<Variant> call;
  const Variant note{std::string(kNoteColumns)};
  if (w.form == Form::Page) {
    method = kPage;
    // These 15 values follow the registered argument order of the Empenho method. The last one is
    // TipoDespesa, fixed at 0.
    call = {arg("layoutCPF"),  arg("layoutCNPJ"),  Variant(screen + "ItensEmpenho"), Variant(screen + "DetalhesEmpenho"),
            arg("Ano"),        arg("mesInicial"),  arg("mesFinal"),                   arg("UnGestora"),
            arg("Empenho"),    arg("AnoEmissao"),  arg("DataInicial"),                arg("DataFinal"),
            note,              arg("tipoArquivo"), Variant(int16_t{0})};
  } else if (w.form == Form::Creditors) {
    method = "MontaFornecedorUG";
    call = {arg("layoutCPF"), arg("layoutCNPJ"), Variant(screen + "Credores"), Variant(screen + "Empenhos"),
            arg("Ano"),       arg("mesInicial"), arg("mesFinal"),              arg("UnidadeGestora")};
    // The slots are already in Empenho's order, so they go in as one block: 8 values before them
    // and 6 after make the 30 arguments of the method.
    call.insert(call.end(), slots.begin(), slots.end());
    // The view may call its nature argument "idNatureza", as CPDespesaCategoria does, but here it
    // fills the position of codigoNatureza.
    for (const Variant& a : {arg("UsaDepartamento"), arg("numeroPaginaAtual"), arg("codigoHistorico"), arg(w.nature),
                             note, arg("tipoArquivo")}) {
      call.push_back(a);
    }
  } else {
    method = "MontaFornecedorUGEmpenho";
    call = {Variant(screen + "Empenhos"), Variant(screen + "EmpenhoItens"), arg("Ano"), arg("mesInicial"),
            arg("mesFinal"), arg("UnidadeGestora")};
    call.insert(call.end(), slots.begin(), slots.end());
    const Variant none{std::string("-1")};  // no commitment, taxpayer, name or date filter
    // The five "-1" values stand for the commitment, taxpayer, name, start date and end date. With
    // 6 values and 16 slots before them, these 13 complete the 35 arguments.
    for (const Variant& a : {arg("Fornecedor"), none, none, none, none, none, arg("numeroPaginaAtual"),
                             arg("codigoHistorico"), idNatureza, NivelEmp, idNaturezaNivelEmp, note,
                             arg("tipoArquivo")}) {
      call.push_back(a);
    }
  }

  // A new object is made for each call, so no connection or setting carries over from one call to
  // the next. The properties have to be set before the method runs, because it builds its links
  // and opens its connection from them.
  ObjectRef empenho = hosting::create("Lumetra.Empenho");
  hosting::set_property(*empenho, "URLLink", Variant(report.URLLink));
  hosting::set_property(*empenho, "strConn", Variant(report.strConn));
  hosting::set_property(*empenho, "strData", Variant(report.strData));
  // Only the page form receives the view's application path. The two list forms run with the value
  // the new object starts with.
  if (w.form == Form::Page) hosting::set_property(*empenho, "caminhoAplicacao", Variant(report.caminhoAplicacao));
  // The observer runs before the method, so it sees the arguments even when the call then fails.
  // An error thrown by the observer would prevent the call.
  if (t_observer) t_observer(method, call);
  return hosting::call(*empenho, method, call);
}

// Adds the wrappers of view `v` to its class's description.
void add_wrappers(hosting::ClassInfo& info, const View& v) {
  for (const Wrapper& w : v.wrappers) {
    hosting::MemberInfo m;
    m.kind = hosting::MemberInfo::Kind::Method;
    m.name = w.name;
    m.position = w.position;
    m.type = VarType::String;
    // The published parameters and the lookup in run_wrapper come from this one list, so the types
    // callers see and the positions read cannot drift apart.
    std::vector<Argument> declared = arguments_of(w);
    for (const Argument& a : declared) {
      hosting::ParamInfo p;
      p.name = a.name;
      p.type = a.integer ? VarType::Integer : VarType::String;
      m.params.push_back(std::move(p));
    }
    // The view and wrapper are captured by reference, which holds because they live in the static
    // table. The argument list is a local and has to be copied. The cast assumes the object
    // belongs to a class built on ReportObject.
    m.invoke = [&v, &w, declared](Object& self, std::vector<Variant>& args) {
      return run_wrapper(static_cast<ReportObject&>(self), v, w, declared, args);
    };
    info.members.push_back(std::move(m));
  }
}

const View& view(std::string_view class_name) {
  for (const View& v : views()) {
    if (class_name == v.class_name) return v;
  }
  // A class name missing from the table raises an error instead of registering a class without its
  // wrappers.
  throw Error(kErrObjectNotSet);
}

}  // namespace

// Passing an empty observer switches observation off, since run_wrapper tests it before calling.
void observe_empenho_calls(EmpenhoCallObserver observer) { t_observer = std::move(observer); }

// Each registration below looks up its table entry by the text of the class name, so that text has
// to match class_name exactly. These steps add only the wrapper methods to the class description.
LUMETRA_REGISTER(CPDespesaPrograma, 1) { add_wrappers(info, view("CPDespesaPrograma")); }
LUMETRA_REGISTER(CPDespesaAcao, 1) { add_wrappers(info, view("CPDespesaAcao")); }
LUMETRA_REGISTER(CPDespesaCategoria, 1) { add_wrappers(info, view("CPDespesaCategoria")); }
LUMETRA_REGISTER(CPDespesaEsfera, 1) { add_wrappers(info, view("CPDespesaEsfera")); }
LUMETRA_REGISTER(CPDespesaFonteCategoria, 1) { add_wrappers(info, view("CPDespesaFonteCategoria")); }
LUMETRA_REGISTER(CPDespesaFuncional, 1) { add_wrappers(info, view("CPDespesaFuncional")); }
LUMETRA_REGISTER(CPDespesaClassInst, 1) { add_wrappers(info, view("CPDespesaClassInst")); }

}  // namespace lumetra
