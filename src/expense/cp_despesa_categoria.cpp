// The economic-nature view: the four chained levels and the single level as
// level-page descriptions, the calls that fill them (the state step, the
// raised level number, the hand-over and the re-read are the frame's, given
// per call), and the class's registration as Lumetra.CPDespesaCategoria.
#include "expense/cp_despesa_categoria.h"

#include "core/mod_basico.h"
#include "expense/level_page.h"

namespace lumetra {

namespace {

// Shared by two uses that must stay in step: chain_page gives it to all four levels as the
// procedure from 2013, and chain_level names it again for the re-read at level 4.
const char* const kNaturezaNiveis = "up_CP_DespesaNaturezaNiveis";

// One level of the chain; `n` is 1 to 4.
LevelPage chain_page(int n) {
  // The tables here are indexed with n - 1 and without a range check, so `n` must be 1 to 4.
  static const char* const reports[] = {"Despesa Categoria Nivel1", "Despesa Categoria Nivel2",
                                        "Despesa Categoria Nivel3", "Despesa Categoria Nivel4"};
  // This table has one entry more than the others because screens[n] is the next screen: level 4
  // reads index 4, the fifth name.
  static const char* const screens[] = {"Tela_DespesaCategoriaEconomicaNivel1", "Tela_DespesaCategoriaEconomicaNivel2",
                                        "Tela_DespesaCategoriaEconomicaNivel3", "Tela_DespesaCategoriaEconomicaNivel4",
                                        "Tela_DespesaCategoriaEconomicaNivel5"};
  // Used up to 2012, one procedure a level. kNivel runs the third one too, under the same
  // spelling.
  static const char* const procedures[] = {"up_CP_Despesa_Categoria_Nivel1", "up_CP_Despesa_Categoria_Nivel2",
                                           "up_CP_Despesa_Categoria_NiveL3", "up_CP_Despesa_Categoria_Nivel4"};
  // Paired by index with `fields`: the key starts the link parameter and the field supplies its
  // value from the row, so a change to the order of one table needs the same change in the other.
  static const char* const keys[] = {"&nivel1=", "&nivel2=", "&nivel3=", "&nivel4="};
  static const char* const fields[] = {"cd_CategoriaNivel1", "cd_CategoriaNivel2", "cd_CategoriaNivel3",
                                       "cd_CategoriaNivel4"};
  // For n = 2 this gives the Nivel2 screen, Nivel3 as the next one, and rows linking "&nivel2="
  // with cd_CategoriaNivel2. From 2013 the row key no longer depends on the level: it is the
  // nature's id, and the level number travels separately.
  return LevelPage{
      .report_name = reports[n - 1],
      .screen = screens[n - 1],
      .next_screen = screens[n],
      .procedure = procedures[n - 1],
      .procedure_nbcasp = kNaturezaNiveis,
      .history_label = "",
      .description_field = nullptr,
      .row_keys = {{keys[n - 1], fields[n - 1]}},
      .history_from_title = true,
      .row_keys_nbcasp = {{"&IdNatureza=", "id_NaturezaDespesa"}},
  };
}

// Level n sits at index n - 1, in the order chain_level expects.
const LevelPage kChain[] = {chain_page(1), chain_page(2), chain_page(3), chain_page(4)};

// The single level's description: the whole nature code and its name.
std::string code_and_name(const Variant& code, const Variant& name) { return TrataNulo(code) + " - " + TrataNulo(name); }

// Unlike the chain's pages it has no separate procedure from 2013, so MontaDespesaCategoriaNivel
// passes the nature parameters as the call's main ones. The two description fields are the code
// and the name that code_and_name joins, for example "3.1" and "Pessoal" into "3.1 - Pessoal".
const LevelPage kNivel{
    .report_name = "Despesa Categoria Nivel",
    .screen = "Tela_DespesaCategoriaEconomicaNivel1",
    .next_screen = "Tela_DespesaCategoriaEconomicaNivel2",
    .procedure = "up_CP_Despesa_Categoria_NiveL3",
    .procedure_nbcasp = nullptr,
    .history_label = "",
    .description_field = "cd_NaturezaDespesa",
    .row_keys = {{"&IdNatureza=", "Id_NaturezaDespesa"}},
    .totals = false,
    .leading_empty_header = true,
    .describe = code_and_name,
    .description_field2 = "ds_CatEconomica",
    .history_from_title = true,
    .captions_only_with_rows = true,
};

// The parameters of the one procedure from 2013 (and of level 4's re-read).
std::vector<Pair> nature_parameters(const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
                                    const std::string& UnidadeGestora, const std::string& idNatureza, int16_t Nivel) {
  // The names must match those of the procedures. The level number goes as text like the other
  // values.
  return {{"@Ano", Ano},         {"@UnidadeGestora", UnidadeGestora}, {"@MesInicial", mesInicial},
          {"@MesFinal", mesFinal}, {"@iidNaturezaDespesa", idNatureza}, {"@Nivel", std::to_string(Nivel)}};
}

}  // namespace

// Common body of the four chain methods. It fills a LevelCall with the codes chosen above,
// attaches the steps that need this level's state, and lets render_level run them. The hand-over
// calls the next level's public method, which comes back here with n + 1, so a run of empty levels
// nests until level 4, which has no hand-over.
std::string CPDespesaCategoria::chain_level(int n, const std::string& Ano, const std::string& mesInicial,
                                            const std::string& mesFinal, const std::string& UnidadeGestora,
                                            const std::string (&Ni)[3], int16_t Nivel, const std::string& idNatureza,
                                            int16_t flag, int16_t remembered, int16_t idNivel3, int16_t tipoArquivo) {
  // The capital N matters: "&Nivel1=" carries the recall flag, while "&nivel1=" in ni_keys carries
  // a chosen category code.
  static const char* const flag_keys[] = {"&Nivel1=", "&Nivel2=", "&Nivel3=", "&Nivel4="};
  static const char* const id_keys[] = {"&idNaturezaNivel1=", "&idNaturezaNivel2=", "&idNaturezaNivel3=",
                                        "&idNaturezaNivel4="};
  // Three entries are enough, since level 4 has three levels above it and level 1 has none.
  static const char* const ni_parameters[] = {"@Ni1", "@Ni2", "@Ni3"};
  static const char* const ni_keys[] = {"&nivel1=", "&nivel2=", "&nivel3="};

  LevelCall call = level_call(Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo);
  // Adds only the codes of the levels above: none for n = 1, Ni[0] and Ni[1] for n = 3. The
  // entries of `Ni` from n - 1 on are not read here, so the callers may leave them empty.
  for (int i = 0; i + 1 < n; ++i) add_chosen(call, {{ni_parameters[i], ni_keys[i], Ni[i]}});
  // The values the state step leaves; the hand-over reads them too.
  std::string id = idNatureza;
  // Local copies, because the state step may change them while the arguments stay as the caller
  // gave them.
  int16_t nivel = Nivel;
  // Works on the LevelCall it is handed, not on `call`, which has been moved into render_level by
  // then. The captured locals and arguments stay alive because render_level finishes before
  // chain_level returns.
  call.after_open = [&, n](LevelCall& c) {
    // Has to come first: the parameters, the raised number and the re-read below are all built
    // from `id` and `nivel`.
    settle_nature_level(flag, remembered, id, &nivel);
    // Filled here and not when the call is created, because the id and level number are settled
    // only now.
    c.parameters_nbcasp = nature_parameters(Ano, mesInicial, mesFinal, UnidadeGestora, id, nivel);
    // The recall pair for the row links. At level 2 with flag 1 and remembered id 57 it is
    // "&Nivel2=" with 1 and "&idNaturezaNivel2=" with 57.
    c.row_pairs_nbcasp = {{flag_keys[n - 1], std::to_string(flag)}, {id_keys[n - 1], std::to_string(remembered)}};
    // Level 4 links also carry the id remembered for level 3, the only use of `idNivel3`.
    if (n == 4) c.row_pairs_nbcasp.push_back({"&idNaturezaNivel3=", std::to_string(idNivel3)});
    // Level 1 writes the raised number before "&unidadegestora=", from 2013.
    if (n == 1) c.raised = RaisedLevel{nivel, 3, true};
    // Takes a copy of the parameters, so it must follow the line that fills them.
    if (n == 4) c.reread = Reread{kNaturezaNiveis, c.parameters_nbcasp, id};
  };
  // Level 4 is the end of the chain and has only the re-read to fall back on.
  if (n < 4) {
    call.hand_over_shift = 1;
    // Reads `id` and `nivel` by reference, so the next level starts from the settled values and
    // not from the arguments. Each skipped level leaves "-1" as its code: if levels 1 to 3 are all
    // empty, level 4 receives "-1" three times. Level 1 passes the Nivel2 property as the next
    // flag, levels 2 and 3 pass their own flag, and level 3 gives its remembered id twice, as the
    // id of level 4 and of level 3.
    call.hand_over = [&, n]() -> std::string {
      switch (n) {
        case 1: return MontaDespesaCategoriaNiveis2(Ano, mesInicial, mesFinal, UnidadeGestora, "-1", nivel, id,
                                                    this->Nivel2, remembered, tipoArquivo);
        case 2: return MontaDespesaCategoriaNiveis3(Ano, mesInicial, mesFinal, UnidadeGestora, Ni[0], "-1", nivel, id,
                                                    flag, remembered, tipoArquivo);
        default: return MontaDespesaCategoriaNiveis4(Ano, mesInicial, mesFinal, UnidadeGestora, Ni[0], Ni[1], "-1",
                                                     nivel, id, flag, remembered, remembered, tipoArquivo);
      }
    };
  }
  // The lambdas in the call refer to locals of this function, so the call must not be kept beyond
  // this statement.
  return render_level(*this, kChain[n - 1], std::move(call));
}

std::string CPDespesaCategoria::MontaDespesaCategoriaNiveis1(const std::string& Ano, const std::string& mesInicial,
                                                             const std::string& mesFinal,
                                                             const std::string& UnidadeGestora, int16_t Nivel,
                                                             const std::string& idNatureza, int16_t Nivel1,
                                                             int16_t idNaturezaNivel1, int16_t tipoArquivo) {
  // No level lies above, so these empty codes are not read; the 0 passed below stands in the place
  // that only level 4 uses.
  const std::string ni[3];
  return chain_level(1, Ano, mesInicial, mesFinal, UnidadeGestora, ni, Nivel, idNatureza, Nivel1, idNaturezaNivel1, 0,
                     tipoArquivo);
}

// The parameter Nivel2 hides the property of the same name, so the flag used is the one passed in.
// It equals the property only when level 1 hands over.
std::string CPDespesaCategoria::MontaDespesaCategoriaNiveis2(const std::string& Ano, const std::string& mesInicial,
                                                             const std::string& mesFinal,
                                                             const std::string& UnidadeGestora, const std::string& Ni1,
                                                             int16_t Nivel, const std::string& idNatureza,
                                                             int16_t Nivel2, int16_t idNaturezaNivel2,
                                                             int16_t tipoArquivo) {
  const std::string ni[3] = {Ni1};
  return chain_level(2, Ano, mesInicial, mesFinal, UnidadeGestora, ni, Nivel, idNatureza, Nivel2, idNaturezaNivel2, 0,
                     tipoArquivo);
}

std::string CPDespesaCategoria::MontaDespesaCategoriaNiveis3(const std::string& Ano, const std::string& mesInicial,
                                                             const std::string& mesFinal,
                                                             const std::string& UnidadeGestora, const std::string& Ni1,
                                                             const std::string& Ni2, int16_t Nivel,
                                                             const std::string& idNatureza, int16_t Nivel3,
                                                             int16_t idNaturezaNivel3, int16_t tipoArquivo) {
  const std::string ni[3] = {Ni1, Ni2};
  return chain_level(3, Ano, mesInicial, mesFinal, UnidadeGestora, ni, Nivel, idNatureza, Nivel3, idNaturezaNivel3, 0,
                     tipoArquivo);
}

// Mind the order of the last ids: level 4's comes before level 3's, and both are int16_t, so
// swapping them would still compile.
std::string CPDespesaCategoria::MontaDespesaCategoriaNiveis4(
    const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
    const std::string& UnidadeGestora, const std::string& Ni1, const std::string& Ni2, const std::string& Ni3,
    int16_t Nivel, const std::string& idNatureza, int16_t Nivel4, int16_t idNaturezaNivel4, int16_t idNaturezaNivel3,
    int16_t tipoArquivo) {
  const std::string ni[3] = {Ni1, Ni2, Ni3};
  return chain_level(4, Ano, mesInicial, mesFinal, UnidadeGestora, ni, Nivel, idNatureza, Nivel4, idNaturezaNivel4,
                     idNaturezaNivel3, tipoArquivo);
}

std::string CPDespesaCategoria::MontaDespesaCategoriaNivel(const std::string& Ano, const std::string& mesInicial,
                                                           const std::string& mesFinal,
                                                           const std::string& UnidadeGestora, int16_t Nivel,
                                                           const std::string& idNatureza, int16_t tipoArquivo) {
  // Built by hand because the nature parameters are the main ones here, whatever the year. No
  // state step or hand-over is attached, so the level number and parent id are used as given and
  // an empty result does not move on to another level.
  LevelCall call{Ano, nature_parameters(Ano, mesInicial, mesFinal, UnidadeGestora, idNatureza, Nivel),
                 filter_pairs(Ano, mesInicial, mesFinal, UnidadeGestora), tipoArquivo};
  // The row links carry the number raised by one: a call with Nivel 1 links with 2.
  call.raised = RaisedLevel{Nivel, 3, false};
  return render_level(*this, kNivel, std::move(call));
}

// The names given to level_arguments are only those between the common filters and tipoArquivo,
// and must follow the order of the method's parameters. The positions passed to at() are distinct
// within the class, so a new member needs a free one.
LUMETRA_REGISTER(CPDespesaCategoria, 0) {
  auto b = expense_class<CPDespesaCategoria>(info);
  b.property("Nivel1", &CPDespesaCategoria::Nivel1).at(6);
  b.property("Nivel2", &CPDespesaCategoria::Nivel2).at(7);
  b.property("Nivel3", &CPDespesaCategoria::Nivel3).at(8);
  b.method("MontaDespesaCategoriaNiveis1", &CPDespesaCategoria::MontaDespesaCategoriaNiveis1,
           level_arguments({"Nivel", "idNatureza", "Nivel1", "idNaturezaNivel1"}))
      .at(9);
  b.method("MontaDespesaCategoriaNiveis2", &CPDespesaCategoria::MontaDespesaCategoriaNiveis2,
           level_arguments({"Ni1", "Nivel", "idNatureza", "Nivel2", "idNaturezaNivel2"}))
      .at(10);
  b.method("MontaDespesaCategoriaNiveis3", &CPDespesaCategoria::MontaDespesaCategoriaNiveis3,
           level_arguments({"Ni1", "Ni2", "Nivel", "idNatureza", "Nivel3", "idNaturezaNivel3"}))
      .at(11);
  // Keeps idNaturezaNivel4 before idNaturezaNivel3, as the method declares them.
  b.method("MontaDespesaCategoriaNiveis4", &CPDespesaCategoria::MontaDespesaCategoriaNiveis4,
           level_arguments({"Ni1", "Ni2", "Ni3", "Nivel", "idNatureza", "Nivel4", "idNaturezaNivel4",
                            "idNaturezaNivel3"}))
      .at(12);
  // 13 to 15 are the creditor and commitment wrappers.
  b.method("MontaDespesaCategoriaNivel", &CPDespesaCategoria::MontaDespesaCategoriaNivel,
           level_arguments({"Nivel", "idNatureza"}))
      .at(16);
}

}  // namespace lumetra
