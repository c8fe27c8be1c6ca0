// The revenue-by-nature class: its level members fill revenue level calls,
// the multi-level member a multi-level call; the source-of-funds list and
// its application-code detail are its own frame, here. Registered as
// Lumetra.CPReceitaCategoria.
#include "revenue/cp_receita_categoria.h"

#include <memory>
#include <string_view>

#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "revenue/application_code.h"
#include "revenue/revenue_amounts.h"
#include "revenue/revenue_level.h"
#include "revenue/revenue_multilevel.h"
#include "services/report_frame.h"

namespace lumetra {

using namespace std::string_view_literals;

namespace {

// The four filter parameters of the source-of-funds pages.
std::vector<Parameter> source_parameters(const std::string& Ano, const std::string& mesInicial,
                                         const std::string& mesFinal, const std::string& UnidadeGestora) {
  // Every value travels as text, the year included, and the names must match those the procedures
  // declare. The list stays at these four because both versions of the list page take exactly
  // them; the detail page appends its own fifth.
  return {{"@Ano", Variant(Ano)},
          {"@MesInicial", Variant(mesInicial)},
          {"@MesFinal", Variant(mesFinal)},
          {"@UnidadeGestora", Variant(UnidadeGestora)}};
}

// Gathers the arguments of a nature level page into one call. `Ni` holds the codes of the levels
// above, from the top down, and is moved in, so callers hand over a temporary list. `own_level`
// and `own_key` stay 0 for the two pages that receive no navigation values of their own: level 1
// and the page by nature id.
RevenueCall level_call(const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
                       const std::string& UnidadeGestora, const std::string& FonteRecurso,
                       std::vector<std::string> Ni, int16_t Nivel, const std::string& idNatureza,
                       int16_t own_level = 0, int16_t own_key = 0) {
  // The fields are filled by position, and neighbours share a type: five texts in a row, then two
  // int16_t at the end. Swapping two of them would still compile and would filter or link by the
  // wrong value.
  return RevenueCall{Ano, mesInicial, mesFinal, UnidadeGestora, FonteRecurso, std::move(Ni), Nivel, idNatureza,
                     own_level, own_key};
}

}  // namespace

// Runs one procedure and turns each row into a description, its amounts and a link one step down.
// The work sits in a lambda under `trapped_page`, which gets the page's name along with it, so the
// database calls and the rendering all run inside that frame.
std::string CPReceitaCategoria::MontaReceitaCategoriaForRecurso(S Ano, S mesInicial, S mesFinal, S UnidadeGestora,
                                                                int16_t tipoArquivo) {
  return trapped_page(*this, "Receita Fonte Categoria ForRecurso", [&] {
    // The display flag of the level 1 screen decides the links for the whole page: when it is off,
    // each row gets an empty link and the table itself is unchanged.
    bool links = CarregaTela(true, "Tela_ReceitaFonteRecursoNivel1", caminhoAplicacao).Exibir;
    conexao().AbreBanco(strConn, strData);
    // The year picks the procedure: 2012 still runs the first one, 2013 the second. Both results
    // are read below through the same field names, so a change to the fields of one procedure has
    // to be made in the other as well.
    const char* procedure =
        to_double(Variant(Ano)) <= 2012 ? "up_CP_ReceitaCategoriaFoRecurso" : "up_CP_ReceitaCategoriaFoRecurso_NBCASP";
    db::RecordsetRef rs = run_procedure(*this, procedure, source_parameters(Ano, mesInicial, mesFinal, UnidadeGestora));

    // The filters are the same for every row, so this part of the link is built once and each row
    // adds only its own source code.
    std::string base = revenue_link_base(URLLink, Ano, mesInicial, mesFinal, UnidadeGestora);
    // Positions are looked up by name once, before the rows are walked; the row function then
    // reads by position.
    size_t code = field_position(*rs, "cd_FonteRecurso");
    size_t name = field_position(*rs, "ds_FonteRecurso");
    AmountTable table{"Receita por Fonte de Recurso", revenue_one_row_header(OneRowAttributes::Plain),
                      "Fonte Recurso: ", URLLink};
    // The row function supplies only the text and the link; the amounts are left to
    // `render_amount_table`. With links on, a row whose code is 5 links to the base followed by
    // "&fonterecurso=5". The code goes through `url_value` so that a character such as "&" in it
    // cannot start another parameter.
    std::string html = render_amount_table(*rs, table, tipoArquivo, [&](const db::Recordset& row) {
      return AmountRow{TrataNulo(row.field(name)),
                       links ? base + "&fonterecurso=" + url_value(TrataNulo(row.field(code))) : std::string()};
    });
    // The note belongs to the page on screen. For any `tipoArquivo` other than 0, the result of
    // `render_amount_table` is returned with nothing added.
    if (tipoArquivo == 0) html += revenue_note();
    return html;
  });
}

// Works like the source-of-funds list, with three differences: one procedure serves every year,
// the links do not depend on a screen's display flag, and no note follows the table.
std::string CPReceitaCategoria::MontaReceitaCategoriaForRecursoDEtalhamento(S Ano, S mesInicial, S mesFinal,
                                                                            S UnidadeGestora, int16_t tipoArquivo,
                                                                            S cdFonteRecurso) {
  return trapped_page(*this, "Receita Fonte Categoria ForRecurso Detalhamento", [&] {
    conexao().AbreBanco(strConn, strData);
    std::vector<Parameter> parameters = source_parameters(Ano, mesInicial, mesFinal, UnidadeGestora);
    // Only this procedure takes the source of funds, so it is added to the local list and not to
    // the shared helper, which would send it to the list page's procedures too.
    parameters.push_back({"@cdFonteRecurso", Variant(cdFonteRecurso)});
    db::RecordsetRef rs = run_procedure(*this, "up_CP_ReceitaCategoriaFoRecurso_NBCASP_Detalhamento", parameters);

    std::string base = revenue_link_base(URLLink, Ano, mesInicial, mesFinal, UnidadeGestora);
    // The source in each link comes from the row and not from `cdFonteRecurso`, so a link names
    // the source that the result reports.
    size_t source = field_position(*rs, "cd_FonteRecurso");
    size_t code = field_position(*rs, "cd_Aplicacao");
    size_t name = field_position(*rs, "nm_Aplicacao");
    size_t nature = field_position(*rs, "id_NaturezaReceita");
    size_t level = field_position(*rs, "nr_nivel");
    AmountTable table{"Receita por Fonte de Recursos/Detalhamento da Fonte de Recursos",
                      revenue_one_row_header(OneRowAttributes::Plain), "Detalhamento: ", URLLink};
    // Each link needs three values from its own row, since the level is read per row and rows may
    // differ in it. A row of source 1 with nature id 15 at level 3 adds
    // "&fonterecurso=1&IdNatureza=15&nivel=3" to the base.
    return render_amount_table(*rs, table, tipoArquivo, [&](const db::Recordset& row) {
      return AmountRow{application_description(row.field(code), row.field(name)),
                       base + "&fonterecurso=" + url_value(TrataNulo(row.field(source))) + "&IdNatureza=" +
                           url_value(TrataNulo(row.field(nature))) + "&nivel=" + url_value(TrataNulo(row.field(level)))};
    });
  });
}

std::string CPReceitaCategoria::MontaReceitaCategoriaMultNiveis(S Nivel, S Ano, S mesInicial, S mesFinal,
                                                                S UnidadeGestora, S FonteRecurso, int16_t idNatureza,
                                                                bool Historico, int16_t tipoArquivo) {
  // The call is filled by position in the order of this member's parameters, with `Nivel` ahead of
  // the filters. The nature id is a number here, while the level members below take it as text.
  return render_multilevel(*this, kRevenueMultiLevel,
                           MultiLevelCall{Nivel, Ano, mesInicial, mesFinal, UnidadeGestora, FonteRecurso, idNatureza,
                                          Historico, tipoArquivo});
}

// The level members differ only in the table entry and in the codes they pass: level k uses
// `kRevenueLevels[k - 1]` with k - 1 codes above it. Level 1 therefore takes entry 0 and an empty
// list.
std::string CPReceitaCategoria::MontaReceitaCategoriaNivel1(S Ano, S mesInicial, S mesFinal, S UnidadeGestora,
                                                            S FonteRecurso, int16_t Nivel, S idNatureza) {
  return render_revenue_level(*this, kRevenueLevels[0],
                              level_call(Ano, mesInicial, mesFinal, UnidadeGestora, FonteRecurso, {}, Nivel, idNatureza));
}

// From this level on, a page has two pairs of navigation values. `Nivel` and `idNatureza` fill the
// general fields, while the numbered pair goes last, into `own_level` and `own_key`.
std::string CPReceitaCategoria::MontaReceitaCategoriaNivel2(S Ano, S mesInicial, S mesFinal, S UnidadeGestora,
                                                            S FonteRecurso, S Ni1, int16_t Nivel, S idNatureza,
                                                            int16_t Nivel2, int16_t idNaturezaNivel2) {
  return render_revenue_level(*this, kRevenueLevels[1],
                              level_call(Ano, mesInicial, mesFinal, UnidadeGestora, FonteRecurso, {Ni1}, Nivel,
                                         idNatureza, Nivel2, idNaturezaNivel2));
}

std::string CPReceitaCategoria::MontaReceitaCategoriaNivel3(S Ano, S mesInicial, S mesFinal, S UnidadeGestora,
                                                            S FonteRecurso, S Ni1, S Ni2, int16_t Nivel, S idNatureza,
                                                            int16_t Nivel3, int16_t idNaturezaNivel3) {
  // The codes must stay in level order, since the list carries no names: the first is level 1 and
  // the second is level 2.
  return render_revenue_level(*this, kRevenueLevels[2],
                              level_call(Ano, mesInicial, mesFinal, UnidadeGestora, FonteRecurso, {Ni1, Ni2}, Nivel,
                                         idNatureza, Nivel3, idNaturezaNivel3));
}

std::string CPReceitaCategoria::MontaReceitaCategoriaNivel4(S Ano, S mesInicial, S mesFinal, S UnidadeGestora,
                                                            S FonteRecurso, S Ni1, S Ni2, S Ni3, int16_t Nivel,
                                                            S idNatureza, int16_t Nivel4, int16_t idNaturezaNivel4) {
  return render_revenue_level(*this, kRevenueLevels[3],
                              level_call(Ano, mesInicial, mesFinal, UnidadeGestora, FonteRecurso, {Ni1, Ni2, Ni3},
                                         Nivel, idNatureza, Nivel4, idNaturezaNivel4));
}

std::string CPReceitaCategoria::MontaReceitaCategoriaNivel5(S Ano, S mesInicial, S mesFinal, S UnidadeGestora,
                                                            S FonteRecurso, S Ni1, S Ni2, S Ni3, S Ni4, int16_t Nivel,
                                                            S idNatureza, int16_t Nivel5, int16_t idNaturezaNivel5) {
  // Level 5 shows the pattern: entry 4, and four codes above it. An entry that does not match the
  // length of the list would pair one level's description with another level's codes.
  return render_revenue_level(*this, kRevenueLevels[4],
                              level_call(Ano, mesInicial, mesFinal, UnidadeGestora, FonteRecurso,
                                         {Ni1, Ni2, Ni3, Ni4}, Nivel, idNatureza, Nivel5, idNaturezaNivel5));
}

std::string CPReceitaCategoria::MontaReceitaCategoriaNivel6(S Ano, S mesInicial, S mesFinal, S UnidadeGestora,
                                                            S FonteRecurso, S Ni1, S Ni2, S Ni3, S Ni4, S Ni5,
                                                            int16_t Nivel, S idNatureza, int16_t Nivel6,
                                                            int16_t idNaturezaNivel6) {
  return render_revenue_level(*this, kRevenueLevels[5],
                              level_call(Ano, mesInicial, mesFinal, UnidadeGestora, FonteRecurso,
                                         {Ni1, Ni2, Ni3, Ni4, Ni5}, Nivel, idNatureza, Nivel6, idNaturezaNivel6));
}

std::string CPReceitaCategoria::MontaReceitaCategoriaNivel7(S Ano, S mesInicial, S mesFinal, S UnidadeGestora,
                                                            S FonteRecurso, S Ni1, S Ni2, S Ni3, S Ni4, S Ni5, S Ni6,
                                                            int16_t Nivel, S idNatureza, int16_t Nivel7,
                                                            int16_t idNaturezaNivel7) {
  return render_revenue_level(*this, kRevenueLevels[6],
                              level_call(Ano, mesInicial, mesFinal, UnidadeGestora, FonteRecurso,
                                         {Ni1, Ni2, Ni3, Ni4, Ni5, Ni6}, Nivel, idNatureza, Nivel7, idNaturezaNivel7));
}

// Passes the longest list, all seven codes above. The numbered pair is still packed, so the call
// has the same shape as for levels 2 to 7.
std::string CPReceitaCategoria::MontaReceitaCategoriaNivel8(S Ano, S mesInicial, S mesFinal, S UnidadeGestora,
                                                            S FonteRecurso, S Ni1, S Ni2, S Ni3, S Ni4, S Ni5, S Ni6,
                                                            S Ni7, int16_t Nivel, S idNatureza, int16_t Nivel8,
                                                            int16_t idNaturezaNivel8) {
  return render_revenue_level(*this, kRevenueLevels[7],
                              level_call(Ano, mesInicial, mesFinal, UnidadeGestora, FonteRecurso,
                                         {Ni1, Ni2, Ni3, Ni4, Ni5, Ni6, Ni7}, Nivel, idNatureza, Nivel8,
                                         idNaturezaNivel8));
}

// Uses a description of its own and no codes above, because the nature id alone identifies the
// node. `Nivel` is only data for the call and does not index `kRevenueLevels`.
std::string CPReceitaCategoria::MontaReceitaCategoriaNivel(S Ano, S mesInicial, S mesFinal, S UnidadeGestora,
                                                           S FonteRecurso, int16_t Nivel, S idNatureza) {
  return render_revenue_level(*this, kRevenueLevelByNatureId,
                              level_call(Ano, mesInicial, mesFinal, UnidadeGestora, FonteRecurso, {}, Nivel, idNatureza));
}

// Publishes the members to the host by name. Each argument list follows the order of the C++
// parameters, and the numbers given to `at` run from 6 to 17 without a gap or a repeat; a new
// member needs a number of its own.
LUMETRA_REGISTER(CPReceitaCategoria, 0) {
  using hosting::arg;
  using C = CPReceitaCategoria;
  hosting::ClassBuilder<C> b(info);
  b.creatable();
  register_report_properties(b);
  const std::vector<hosting::Param> filters = {arg("Ano"), arg("mesInicial"), arg("mesFinal"), arg("UnidadeGestora")};
  // `head` is taken by value, so each call extends a copy and leaves `filters` and `level` as they
  // were for the next method.
  auto with = [&](std::vector<hosting::Param> head, std::initializer_list<const char*> tail) {
    for (const char* t : tail) head.push_back(arg(t));
    return head;
  };
  b.method("MontaReceitaCategoriaForRecurso", &C::MontaReceitaCategoriaForRecurso, with(filters, {"tipoArquivo"})).at(6);
  b.method("MontaReceitaCategoriaForRecursoDEtalhamento", &C::MontaReceitaCategoriaForRecursoDEtalhamento,
           with(filters, {"tipoArquivo", "cdFonteRecurso"}))
      .at(7);
  // `Nivel` comes before the filters in this member, so the shared list cannot serve as the head
  // and the filter names are spelled out in the tail.
  b.method("MontaReceitaCategoriaMultNiveis", &C::MontaReceitaCategoriaMultNiveis,
           with({arg("Nivel")}, {"Ano", "mesInicial", "mesFinal", "UnidadeGestora", "FonteRecurso", "idNatureza",
                                 "Historico", "tipoArquivo"}))
      .at(8);
  // The five names that open every level member. Level 3, for example, adds six more to reach the
  // eleven parameters of its signature.
  std::vector<hosting::Param> level = with(filters, {"FonteRecurso"});
  b.method("MontaReceitaCategoriaNivel1", &C::MontaReceitaCategoriaNivel1, with(level, {"Nivel", "idNatureza"})).at(9);
  b.method("MontaReceitaCategoriaNivel2", &C::MontaReceitaCategoriaNivel2,
           with(level, {"Ni1", "Nivel", "idNatureza", "Nivel2", "idNaturezaNivel2"}))
      .at(10);
  b.method("MontaReceitaCategoriaNivel3", &C::MontaReceitaCategoriaNivel3,
           with(level, {"Ni1", "Ni2", "Nivel", "idNatureza", "Nivel3", "idNaturezaNivel3"}))
      .at(11);
  b.method("MontaReceitaCategoriaNivel4", &C::MontaReceitaCategoriaNivel4,
           with(level, {"Ni1", "Ni2", "Ni3", "Nivel", "idNatureza", "Nivel4", "idNaturezaNivel4"}))
      .at(12);
  b.method("MontaReceitaCategoriaNivel5", &C::MontaReceitaCategoriaNivel5,
           with(level, {"Ni1", "Ni2", "Ni3", "Ni4", "Nivel", "idNatureza", "Nivel5", "idNaturezaNivel5"}))
      .at(13);
  b.method("MontaReceitaCategoriaNivel6", &C::MontaReceitaCategoriaNivel6,
           with(level, {"Ni1", "Ni2", "Ni3", "Ni4", "Ni5", "Nivel", "idNatureza", "Nivel6", "idNaturezaNivel6"}))
      .at(14);
  b.method("MontaReceitaCategoriaNivel7", &C::MontaReceitaCategoriaNivel7,
           with(level, {"Ni1", "Ni2", "Ni3", "Ni4", "Ni5", "Ni6", "Nivel", "idNatureza", "Nivel7", "idNaturezaNivel7"}))
      .at(15);
  b.method("MontaReceitaCategoriaNivel8", &C::MontaReceitaCategoriaNivel8,
           with(level, {"Ni1", "Ni2", "Ni3", "Ni4", "Ni5", "Ni6", "Ni7", "Nivel", "idNatureza", "Nivel8",
                        "idNaturezaNivel8"}))
      .at(16);
  // Takes the same seven names as level 1, but its own number, as the two reach different members.
  b.method("MontaReceitaCategoriaNivel", &C::MontaReceitaCategoriaNivel, with(level, {"Nivel", "idNatureza"})).at(17);
}

}  // namespace lumetra
