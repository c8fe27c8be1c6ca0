// The voluntary transfers received of CPTransferencias: the list by origin
// and source, a source by application code (both tables of the eight
// revenue amounts) and the levels of the revenue nature on the revenue
// pages' multi-level engine.
#include "transfers/cp_transferencias.h"

#include <memory>

#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/mod_basico.h"
#include "core/tabela_sem_registros.h"
#include "revenue/application_code.h"
#include "revenue/revenue_amounts.h"
#include "revenue/revenue_multilevel.h"
#include "services/explanatory_notes.h"
#include "services/query_runner.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

// The list's procedure by the year's band.
const char* received_list_procedure(const std::string& Ano) {
  // The bounds are tested in ascending order, so the second test only sees years from 2013 on:
  // 2012 takes the first procedure, 2013 to 2017 the second, 2018 and later the last.
  double year = to_double(Variant(Ano));
  if (year < 2013) return "up_CP_TransferenciaVoluntaria_Recebido_ANTES_NBCASP";
  if (year < 2018) return "up_CP_TransferenciaVoluntaria_Recebido_NBCASP";
  return "up_CP_TransferenciaVoluntaria_Recebido_NBCASP_APOS_2017";
}

// The origin code a row of all origins passes on: the origin's text
// compared exactly.
int16_t origin_code(const std::string& origem) {
  // Anything but these two spellings, "ESTADO" in capitals or an empty text included, falls
  // through to 3.
  if (origem == "União") return 1;
  if (origem == "Estado") return 2;
  return 3;
}

// Origem -1 asks for all origins at once: the label then names the origin beside the source, and
// the link takes its origin code from the row instead of from the parameter.
std::string received_list(CPTransferencias& r, int16_t Origem, const std::string& Ano, const std::string& mesInicial,
                          const std::string& mesFinal, const std::string& UnidadeGestora, int16_t tipoArquivo) {
  // The title is needed on both paths below, for the empty-result table as well as for the
  // amounts.
  Tela tela = CarregaTela(true, "Tela_ConveniosRecebidosItens", r.caminhoAplicacao);
  r.conexao().AbreBanco(r.strConn, r.strData);
  // Year and months go to the procedure as the texts received; Origem goes as a number, -1
  // included.
  db::RecordsetRef rs = run_procedure(r, received_list_procedure(Ano),
                                      {{"@UnidadeGestora", Variant(UnidadeGestora)},
                                       {"@Ano", Variant(Ano)},
                                       {"@MesInicial", Variant(mesInicial)},
                                       {"@MesFinal", Variant(mesFinal)},
                                       {"@Origem", Variant(Origem)}});
  // This return comes before any column look-up and also skips the explanatory text, so an empty
  // list is the same table for every tipoArquivo.
  if (rs->eof()) {
    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = tela.Titulo;
    return MontaTabelaSemRegistros(header, "RECEITA", "", 0);
  }
  const bool all = Origem == -1;
  AmountTable table{tela.Titulo, revenue_one_row_header(OneRowAttributes::Plain), all ? "" : "Fonte de Recurso: ",
                    r.URLLink};
  // Only the first heading is replaced; its text, alignment and attribute must stay in this order,
  // split by "||".
  table.header[0] = std::string(all ? "Origem/Fonte de Recurso" : "Fonte de Recurso") +
                    "||center||class=\"Class_TDSilver\"";
  // The part of the link that all rows share is built once; the row adds its source, nature and
  // origin.
  const std::string base = revenue_link_base(r.URLLink, Ano, mesInicial, mesFinal, UnidadeGestora);
  // Column positions are resolved once before the loop, and the callback then reads by index.
  const size_t source = field_position(*rs, "cd_FonteRecurso");
  const size_t name = field_position(*rs, "ds_FonteRecurso");
  const size_t origin = field_position(*rs, "Origem");
  const size_t nature = field_position(*rs, "id_NaturezaReceitaNivel");
  std::string html = render_amount_table(*rs, table, tipoArquivo, [&](const db::Recordset& row) {
    std::string description = TrataNulo(row.field(name));
    // Links of one origin carry the page's own.
    int16_t code = Origem;
    // A link out of the combined list must lead to a single origin, so -1 can't be passed on: a
    // row with "Estado" links with Origem=2.
    if (all) {
      std::string origem = TrataNulo(row.field(origin));
      code = origin_code(origem);
      // The right side still reads the old description, so the blank test sees the source name.
      // Origin "Estado" with source "Saúde" gives "Estado/Saúde"; a name of exactly one blank gets
      // the fixed text in place of the origin.
      description = (description == " " ? std::string("TRANSFERÊNCIAS DE CONVÊNIOS") : origem) + "/" + description;
    }
    // Source and nature are database texts and pass through url_value; the origin code is a number
    // and needs no encoding. The description is moved because this is its last use.
    return AmountRow{std::move(description), base + "&fonterecurso=" + url_value(TrataNulo(row.field(source))) +
                                                 "&NaturezaReceita=" + url_value(TrataNulo(row.field(nature))) +
                                                 "&Origem=" + std::to_string(code)};
  });
  // The note on the amounts follows the table for tipoArquivo 0 only; other values get the table
  // alone.
  if (tipoArquivo == 0) html += MontaTextoExplicativoArrecadacao("\"Valor Arrecadado Bruto\" ou \"Valor Dedução\"", "");
  return html;
}

// One source split by application code. No screen is loaded, the title is fixed, and an empty
// result goes to render_amount_table as it is.
std::string received_source(CPTransferencias& r, const std::string& Ano, const std::string& mesInicial,
                            const std::string& mesFinal, const std::string& UnidadeGestora, int16_t tipoArquivo,
                            const std::string& cdFonteRecurso, int16_t NaturezaReceita, int16_t Origem) {
  r.conexao().AbreBanco(r.strConn, r.strData);
  // There are two bands here against the list's three: every year before 2018, those before 2013
  // included, shares the first procedure.
  const char* procedure = to_double(Variant(Ano)) < 2018
                              ? "up_CP_TransferenciaVoluntariaRecebida_NBCASP_Detalhamento"
                              : "up_CP_TransferenciaVoluntariaRecebida_NBCASP_Detalhamento_APOS_2017";
  db::RecordsetRef rs = run_procedure(r, procedure,
                                      {{"@Ano", Variant(Ano)},
                                       {"@MesInicial", Variant(mesInicial)},
                                       {"@MesFinal", Variant(mesFinal)},
                                       {"@UnidadeGestora", Variant(UnidadeGestora)},
                                       {"@cdFonteRecurso", Variant(cdFonteRecurso)},
                                       {"@idNaturezaReceita", Variant(NaturezaReceita)},
                                       {"@Origem", Variant(Origem)}});
  const AmountTable table{"Transferencia Financeira Recebidos/Detalhamento da Fonte de Recursos",
                          revenue_one_row_header(OneRowAttributes::Plain), "Detalhamento: ", r.URLLink};
  const std::string base = revenue_link_base(r.URLLink, Ano, mesInicial, mesFinal, UnidadeGestora);
  const size_t source = field_position(*rs, "cd_FonteRecurso");
  const size_t code = field_position(*rs, "cd_Aplicacao");
  const size_t name = field_position(*rs, "nm_Aplicacao");
  const size_t nature = field_position(*rs, "id_NaturezaReceita");
  return render_amount_table(*rs, table, tipoArquivo, [&](const db::Recordset& row) {
    // The nature comes from id_NaturezaReceita, not from the list's id_NaturezaReceitaNivel, yet
    // it leaves under the same NaturezaReceita key.
    return AmountRow{application_description(row.field(code), row.field(name)),
                     base + "&fonterecurso=" + url_value(TrataNulo(row.field(source))) + "&NaturezaReceita=" +
                         url_value(TrataNulo(row.field(nature)))};
  });
}

// The multi-level revenue page as the transfers received by nature level
// use it: no screen, no probe nor detailed listing, no state titles, their
// own node key, the plain empty-result table, the node bound as a number.
const MultiLevelOptions kReceivedMultiLevel = {"Receita Categoria Nivel 3", false, false, false, "&NaturezaReceita=",
                                               true, true};

}  // namespace

// The work runs inside trapped_page under the page's name; the lambda may capture by reference
// because the finished text is returned before the parameters go away.
std::string CPTransferencias::MontaTransferenciasVoluntariasRecebidos(int16_t Origem, const std::string& Ano,
                                                                      const std::string& mesInicial,
                                                                      const std::string& mesFinal,
                                                                      const std::string& UnidadeGestora,
                                                                      int16_t tipoArquivo) {
  return trapped_page(*this, "Transferencias Voluntarias Recebidos", [&] {
    return received_list(*this, Origem, Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo);
  });
}

// Nothing is queried here: the nine values are packed for the shared engine. MultiLevelCall is
// filled by position and its first six values are strings, so two of them swapped would still
// compile.
std::string CPTransferencias::MontaTransferenciasVoluntariasRecebidosNiveis(
    const std::string& Nivel, const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
    const std::string& UnidadeGestora, const std::string& FonteRecurso, int16_t idNatureza, bool Historico,
    int16_t tipoArquivo) {
  return render_multilevel(*this, kReceivedMultiLevel,
                           MultiLevelCall{Nivel, Ano, mesInicial, mesFinal, UnidadeGestora, FonteRecurso, idNatureza,
                                          Historico, tipoArquivo});
}

// NaturezaReceita and Origem are neighbours of the same type; keep their order in step with
// received_source, since the compiler won't notice a swap.
std::string CPTransferencias::MontaTransferenciasVoluntariasRecebidosDetalhamento(
    const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
    const std::string& UnidadeGestora, int16_t tipoArquivo, const std::string& cdFonteRecurso, int16_t NaturezaReceita,
    int16_t Origem) {
  return trapped_page(*this, "Transferencia Financeira Recebidos - Detalhamento", [&] {
    return received_source(*this, Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo, cdFonteRecurso,
                           NaturezaReceita, Origem);
  });
}

}  // namespace lumetra
