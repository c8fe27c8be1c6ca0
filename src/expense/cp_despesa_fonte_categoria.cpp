// The source-of-funds view: its three levels as level-page descriptions, the
// calls that fill them from each method's arguments, the detail text of
// level 2, and the class's registration as Lumetra.CPDespesaFonteCategoria.
// Every level totals and adds the note only for tipoArquivo 0; no level
// takes the department switch.
#include "expense/cp_despesa_fonte_categoria.h"

#include <cmath>
#include <cstdlib>

#include "core/mod_basico.h"
#include "expense/level_page.h"

namespace lumetra {

// Expense by source of funds is drilled through three pages: sources, details of a source, and
// natures of expense. Each method passes the codes chosen on the levels above both to its
// procedure and into its links, then leaves the page to render_level. The detail page differs in
// that its row text is computed by this function, hooked in through the page's describe field. The
// function sits outside the unnamed namespace because the header declares it for other callers.
std::string detail_text(const Variant& code, const Variant& name) {
  // A Null code is settled first, before the numeric test and conversion; the name is dropped in
  // this case.
  if (code.is_null()) return "SEM DETALHAMENTO";
  // Codes that are not numbers must leave before to_double; code "ABC" with name "Obras" gives
  // "ABC - Obras".
  if (!is_numeric(code)) return TrataNulo(code) + " - " + TrataNulo(name);
  double value = to_double(code);
  // Just these two values mean no detail; another negative such as -5 goes on and becomes
  // "-000.0005 - " and the name.
  if (value == 0 || value == -1) return "SEM DETALHAMENTO";
  // The picture "000P0000": seven digit positions at least, extra digits in
  // front, the letter (then a point) before the last four.
  long long n = std::llround(value);
  // The sign is taken off so that it neither counts as a digit in the padding nor lands behind the
  // zeros; the return puts it back.
  std::string digits = std::to_string(std::llabs(n));
  // The size test also protects the subtraction, which is unsigned and would wrap for eight digits
  // or more. 51200 becomes "0051200", while 12345678 stays as it is.
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  // With at least seven digits the position cannot fall below 3: "0051200" gives "005.1200" and
  // "12345678" gives "1234.5678".
  digits.insert(digits.size() - 4, ".");
  return (n < 0 ? "-" : "") + digits + " - " + TrataNulo(name);
}

namespace {

// Designated initialisers have to follow the order in which LevelPage declares its fields, and
// those left out keep their defaults. Naming both procedures lets the page change source from
// 2013.
const LevelPage kFoRecurso{
    .report_name = "Despesa Fonte Categoria Fo Recurso",
    .screen = "Tela_DespesaFonteRecursoFonteRecurso",
    .next_screen = "Tela_DespesaFonteRecursoDetalhamento",
    .procedure = "up_CP_Despesa_Fonte_Categoria_FoRecurso",
    .procedure_nbcasp = "up_CP_Despesa_Fonte_Categoria_FoRecurso_NBCASP",
    .history_label = "Fonte Recursos: ",
    .description_field = "ds_FonteRecurso",
    .row_keys = {{"&forecurso=", "cd_FonteRecurso"}},
};

// The column cd_Aplicacao serves twice: as the link value under "&det=" and, with nm_Aplicacao, as
// input to detail_text for the visible text. The null second procedure means the same one serves
// all years.
const LevelPage kDetalhamento{
    .report_name = "Despesa Fonte Categoria Detalhamento",
    .screen = "Tela_DespesaFonteRecursoDetalhamento",
    .next_screen = "Tela_DespesaFonteRecursoCategoriaEconomica",
    .procedure = "up_CP_Despesa_Fonte_Categoria_Detalhamento",
    .procedure_nbcasp = nullptr,
    .history_label = "Detalhamento: ",
    .description_field = "cd_Aplicacao",
    .row_keys = {{"&det=", "cd_Aplicacao"}},
    .committed_caption = "Valor Empenhado",
    .describe = detail_text,
    .description_field2 = "nm_Aplicacao",
};

// This screen name must match the detail page's next_screen, or the drill-down breaks between
// levels 2 and 3.
const LevelPage kCatEconomica =
    nature_level("Despesa Fonte Categoria Niveis", "Tela_DespesaFonteRecursoCategoriaEconomica",
                 "Tela_DespesaFonteRecursoCredores", "up_CP_Despesa_Fonte_CatEconomica",
                 "up_CP_Despesa_Fonte_CatEconomica_NBCASP");

}  // namespace

std::string CPDespesaFonteCategoria::MontaDespesaFonteCatFoRecurso(const std::string& Ano,
                                                                   const std::string& mesInicial,
                                                                   const std::string& mesFinal,
                                                                   const std::string& UnidadeGestora,
                                                                   const std::string& /*idNatureza*/,
                                                                   int16_t tipoArquivo) {
  // No chosen codes are passed, as this is the top level. The unnamed parameter still has to stay
  // in the signature, because the registration lists idNatureza among the arguments.
  return render_level(*this, kFoRecurso, level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo));
}

std::string CPDespesaFonteCategoria::MontaDespesaFonteCatDetalhamento(const std::string& Ano,
                                                                      const std::string& mesInicial,
                                                                      const std::string& mesFinal,
                                                                      const std::string& UnidadeGestora,
                                                                      const std::string& foRecurso,
                                                                      int16_t tipoArquivo) {
  // The chosen source limits the procedure and is repeated in the links, so level 3 can receive it
  // together with the detail.
  return render_level(*this, kDetalhamento,
                      level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo,
                                 {{"@FonteRecurso", "&forecurso=", foRecurso}}));
}

std::string CPDespesaFonteCategoria::MontaDespesaFonteCategoria(const std::string& Ano, const std::string& mesInicial,
                                                                const std::string& mesFinal,
                                                                const std::string& UnidadeGestora,
                                                                const std::string& foRecurso,
                                                                const std::string& Detalhamento,
                                                                int16_t tipoArquivo) {
  // Both earlier choices are needed here: source "1" and detail "1234" filter the procedure and
  // travel on as "&forecurso=1" and "&det=1234" towards the creditors screen.
  return render_level(*this, kCatEconomica,
                      level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo,
                                 {{"@FonteRecurso", "&forecurso=", foRecurso},
                                  {"@Detalhamento", "&det=", Detalhamento}}));
}

LUMETRA_REGISTER(CPDespesaFonteCategoria, 0) {
  auto b = expense_class<CPDespesaFonteCategoria>(info);
  // The positions 6, 7 and 8 follow the drill-down order and do not count arguments: the first two
  // methods both take six.
  b.method("MontaDespesaFonteCatFoRecurso", &CPDespesaFonteCategoria::MontaDespesaFonteCatFoRecurso,
           level_arguments({"idNatureza"}))
      .at(6);
  b.method("MontaDespesaFonteCatDetalhamento", &CPDespesaFonteCategoria::MontaDespesaFonteCatDetalhamento,
           level_arguments({"foRecurso"}))
      .at(7);
  b.method("MontaDespesaFonteCategoria", &CPDespesaFonteCategoria::MontaDespesaFonteCategoria,
           level_arguments({"foRecurso", "Detalhamento"}))
      .at(8);
}

}  // namespace lumetra
