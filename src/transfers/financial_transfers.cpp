// The financial transfers of CPTransferencias: the list of a period and the
// page of one transfer (the framed block of its facts, its movements and its
// summary), whose procedures take positional parameters and leave strSQL as
// it was, and the unit labels those pages use.
#include "transfers/cp_transferencias.h"

#include <memory>

#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "core/tabela_sem_registros.h"
#include "report/header_block.h"
#include "revenue/application_code.h"
#include "services/query_runner.h"
#include "services/report_frame.h"

namespace lumetra {

using namespace std::string_view_literals;

namespace {

// Builds the list of transfers and the page of one transfer as HTML text. Both public methods run
// their work inside trapped_page, where a free function loads the screen settings, opens the
// connection, runs a stored procedure and turns its rows into item objects held by a tabela. A
// cell travels as one string, its text, alignment and optional attributes parted by "||", and
// MontaTabela renders the finished table. The list puts the state and the source flag of its first
// row into the links, and the detail page receives such values back as parameters. Procedure
// values are bound by position, so their order matters.
bool orgao_state(const std::string& siglaUF) { return siglaUF == "ES" || siglaUF == "SP"; }

// The procedures' movement kind: 0 for a transfer granted, else 1.
Variant movement_value(int32_t tipo) { return Variant(int32_t{tipo == Concessao ? 0 : 1}); }

// A cell string of an escaped database text.
std::string text_cell(const Variant& v, std::string_view align, std::string_view attributes = {}) {
  // Joins the parts of a cell: a text A with "left" gives "A||left", and attributes add a third
  // part. Without attributes the last separator is left out too.
  std::string cell;
  append_cell_text(cell, TrataNulo(v));
  cell += "||";
  cell += align;
  if (!attributes.empty()) {
    cell += "||";
    cell += attributes;
  }
  return cell;
}

// Same cell layout as text_cell, but the alignment is fixed to right, so callers pass only the
// attributes.
std::string money_cell(const Variant& v, std::string_view attributes = {}) {
  std::string cell;
  append_formata_moeda(cell, v, 2);
  cell += "||right"sv;
  if (!attributes.empty()) {
    cell += "||";
    cell += attributes;
  }
  return cell;
}

std::string transfers_list(CPTransferencias& r, int32_t tipo, const std::string& dtInicial, const std::string& dtFinal,
                           const Variant& tipoArquivo) {
  // Two screens are needed: the first gives the title of the list, and the second decides through
  // Exibir whether rows link to the detail page.
  Tela lista = CarregaTela(true, "Tela_TransferenciasFinanceiras", r.caminhoAplicacao);
  Tela detalhe = CarregaTela(true, "Tela_TransferenciasFinanceirasDetalhes", r.caminhoAplicacao);
  r.conexao().AbreBanco(r.strConn, r.strData);
  set_lc_navigation_origin(0);
  // The order is start, end, movement kind; the values carry no names, so swapping two of them
  // would go unnoticed here.
  db::RecordsetRef rs = run_positional(r, "up_CP_Transferencias_Financeiras",
                                       {Variant(dtInicial), Variant(dtFinal), movement_value(tipo)});

  auto header = std::make_shared<Cabecalho>();
  header->tabelaTitulo = lista.Titulo;
  header->colunasNome = std::vector<std::string>();
  // Must stay ahead of the field reads below, which need a current row. The column names are still
  // an empty vector at this point, so the empty table gets the title without captions.
  if (rs->eof()) return MontaTabelaSemRegistros(header, "", "", 0);

  // Read once from the first row and applied to the whole list: it picks the wording of the
  // captions and goes into every link.
  std::string uf = TrataNulo(rs->field("SG_UF"));
  bool orgao = orgao_state(uf);
  // The upper caption row: three cells span two rows and the unit cell spans two columns, which
  // makes 3 + 2 = 5 columns, matching the five cells of a data row.
  header->colunasAgrupadoNome = std::vector<std::string>{
      "Código da Transferência||center||class=\"Class_TDSilver\" rowspan=\"2\"",
      std::string(orgao ? "Órgão" : "Unidade Gestora") + "||center||class=\"Class_TDGray\" colspan=\"2\"",
      "Fonte de Recurso||center||class=\"Class_TDSilver\" rowspan=\"2\"",
      "Programação Inicial||center||class=\"Class_TDSilver\" rowspan=\"2\"",
  };
  // The lower caption row keeps five entries. The empty ones stand under the cells that span both
  // rows, so the two unit captions stay in positions two and three.
  header->colunasNome = std::vector<std::string>{
      "", std::string(orgao ? "Concessor" : "Concessora") + "||right||class=\"Class_TDGray\"",
      std::string(orgao ? "Recebedor" : "Recebedora") + "||right||class=\"Class_TDGray\"", "", ""};

  // Both texts start from the same link and receive the same pairs. `base` becomes the start of
  // each row's URL, while `own` serves only to work out the link form.
  std::string base = r.URLLink;
  std::string own = r.URLLink;
  // The year is cut from the start of the period text: "2023-01-05" gives "2023".
  append_link_pairs(base, own,
                    {{"&exercicio=", first_characters(dtInicial, 4)},
                     {"&mesinicial=", dtInicial},
                     {"&mesfinal=", dtFinal},
                     {"&tipo=", tipo == Concessao ? "CONCESSÃO" : "RECEBIMENTO"},
                     {"&siglaUF=", uf},
                     {"&isMostrarFonteRecurso=", TrataNulo(rs->field("IS_MOSTRAR_FONTE_RECURSO"))}});
  // The two parameters that vary by row are added with empty values, so one form computed before
  // the loop serves all rows.
  own += "&forecurso=&fonteRecurso=";
  const item::LinkForm form = item::link_form(own);

  // Positions are looked up once, so the loop reads by index instead of searching for the name on
  // each row.
  const size_t code = field_position(*rs, "CD_TRANSFERENCIA");
  const size_t granting = field_position(*rs, "NM_UNIDADE_GESTORA_CONCESSORA");
  const size_t receiving = field_position(*rs, "NM_UNIDADE_GESTORA_RECEBEDORA");
  const size_t source = field_position(*rs, "ds_FonteRecurso");
  const size_t amount = field_position(*rs, "VL_TRANSFERENCIA");
  // The 0 is only a filler for when the detail screen is hidden; the loop reads this position
  // under the same Exibir test.
  const size_t source_code = detalhe.Exibir ? field_position(*rs, "CD_FONTE_RECURSO") : 0;
  // A unit without a name shows a dash instead of an empty cell.
  auto unit = [](const Variant& v) {
    std::string t = TrataNulo(v);
    return t.empty() ? std::string("-||left") : cell_text_escape(t) + "||left";
  };
  auto table = std::make_shared<tabela>();
  for (; !rs->eof(); rs->MoveNext()) {
    auto row = std::make_shared<item>();
    row->Dados = {text_cell(rs->field(code), "left"), unit(rs->field(granting)), unit(rs->field(receiving)),
                  text_cell(rs->field(source), "left"), money_cell(rs->field(amount))};
    if (detalhe.Exibir) {
      std::string url = base;
      // append_link_pairs fills two texts, but the form is already known, so the second one is
      // dropped.
      std::string ignored;
      append_link_pairs(url, ignored,
                        {{"&forecurso=", TrataNulo(rs->field(code))}, {"&fonteRecurso=", TrataNulo(rs->field(source_code))}});
      row->URL = std::move(url);
      row->Form = form;
    }
    table->Items.push_back(std::move(row));
  }
  table->CabecalhoTabela = header;
  // The second argument asks for an export file, so a tipoArquivo of 0 or below gives the table
  // alone.
  return table->MontaTabela(true, to_double(tipoArquivo) > 0, true, false);
}

// ---- The page of one transfer ----

// The unit's CNPJ text: its stored number's integral part, laid out when it
// is not 0; "" without a code, a row or a number.
std::string cnpj_text(CPTransferencias& r, const Variant& unit) {
  // Returns before the query when the unit has no code, which saves a trip to the database.
  if (TrataNulo(unit).empty()) return "";
  db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(
      "SELECT nr_CNPJ FROM CP_DIM_UNIDADEGESTORA WHERE CD_UNIDADEGESTORA = ?", r.conexao(), {unit});
  if (rs->eof()) return "";
  std::string text = TrataNulo(rs->field("nr_CNPJ"));
  // Cuts a decimal part off the number's text, so "191.00" becomes "191" before it is laid out.
  size_t dot = text.find('.');
  if (dot != std::string::npos) text.resize(dot);
  if (text.empty()) return "";
  // A number equal to zero skips the layout and is returned as it was read, so "0" stays "0".
  if (to_double(Variant(text)) != 0) {
    // The layout method takes its three integers by reference, so it needs named variables rather
    // than literal zeros.
    int16_t zero1 = 0, zero2 = 0, zero3 = 0;
    text = r.FormataCPFCNPJ(text, zero1, zero2, zero3);
  }
  return text;
}

// The month name of characters 9 and 10 of a period text.
std::string period_month(const std::string& date) {
  // Skipping by the size of `head` rather than by a fixed 8 keeps substr in range when the text is
  // short. For "2023-01-05" the skipped part is "2023-01-" and the month is read from "05", so the
  // month must come last in the text.
  std::string head = first_characters(date, 8);
  return RetornaNomeMes(to_int16(Variant(first_characters(date.substr(head.size()), 2))));
}

// Carries the request from the public method to the free functions. The labels are worked out
// beforehand because RetornaRotuloUnidadeGestora is private and cannot be called from here. The
// object is filled by position, so the order of the fields must match that initialiser.
struct DetailCall {
  int32_t tipo;
  std::string exercicio, mesInicial, mesFinal, siglaUF;
  bool isMostrarFonteRecurso;
  std::string granting_label, receiving_label;
};

// The framed block of the transfer's facts, from the first movement row.
std::string facts_block(const db::Recordset& d, const DetailCall& c, const std::string& title,
                        const std::string& granting_cnpj, const std::string& receiving_cnpj) {
  // The recordset must stand on a row when this is called, since the fields are read without an
  // end test.
  std::string out;
  open_framed_block(out, title, 10);
  HeaderRows rows(out);
  rows.open()
      .markup("<td width=\"5%\"></td><td width=\"15%\" align=\"right\">")
      .markup(kPortalTitle)
      .markup(" - &nbsp;</td><td width=\"25%\">")
      .text(TrataNulo(d.field("ds_NomePrefeitura")))
      .markup("</td><td width=\"15%\" align=\"right\">Atualizado em:&nbsp;</td><td width=\"25%\">" +
              update_time_text() + "</td><td width=\"5%\"></td>")
      .close();
  rows.spacer();
  rows.open().markup("<td width=\"5%\"></td>");
  // The period is shown only when both ends are given; with either one empty the row holds just
  // the year.
  if (!c.mesInicial.empty() && !c.mesFinal.empty()) {
    rows.markup("<td width=\"15%\" align=\"right\">Período:&nbsp;</td><td width=\"25%\">" + period_month(c.mesInicial) +
                " a " + period_month(c.mesFinal) + "</td>");
  }
  rows.markup("<td width=\"15%\" align=\"right\">Ano:&nbsp;</td><td width=\"25%\">")
      .text(c.exercicio)
      .markup("</td><td width=\"5%\"></td>")
      .close();
  rows.spacer();
  // A unit whose number was not found arrives as an empty text, and the parentheses then hold only
  // the "CNPJ:" label.
  rows.open().empty().markup("<td align=\"right\">" + c.granting_label + ":&nbsp;</td><td>")
      .text(TrataNulo(d.field("NM_UNIDADE_GESTORA_CONCESSORA")))
      .markup("     (CNPJ: " + granting_cnpj + ")</td>")
      .markup("<td align=\"right\">" + c.receiving_label + ":&nbsp;</td><td>")
      .text(TrataNulo(d.field("NM_UNIDADE_GESTORA_RECEBEDORA")))
      .markup("     (CNPJ: " + receiving_cnpj + ")</td>")
      .empty()
      .close();
  // The budget units are shown for ES alone; SP shares its unit labels but does not get this row.
  if (c.siglaUF == "ES") {
    rows.open().empty().label("<td align=\"right\">Unidade Orçamentária Concessora:&nbsp;</td>")
        .value(TrataNulo(d.field("NM_UNIDADE_ORCAMENTARIA_CONCESSORA")))
        .label("<td align=\"right\">Unidade Orçamentária Recebedora:&nbsp;</td>")
        .value(TrataNulo(d.field("NM_UNIDADE_ORCAMENTARIA_RECEBEDORA")))
        .empty()
        .close();
  }
  rows.open().empty().label("<td align=\"right\">Finalidade da Transferência:&nbsp;</td>")
      .wide(TrataNulo(d.field("DS_FINALIDADE")))
      .empty()
      .close();
  out += "</table>";
  return out;
}

// A summary amount shown only above 0, else a centred dash.
std::string summary_cell(const Variant& v, bool always, const char* style) {
  // With `always` set, a zero, negative or null amount still goes through money_cell. Without it,
  // 0 and null give the dash: a Devolucoes of 0 shows " - ", while a Saldo of 0 is printed as
  // money.
  if (always || (!v.is_null() && to_double(v) > 0)) return money_cell(v, style);
  return " - ||center||style=\"white-space: normal;\"";
}

std::string transfer_page(CPTransferencias& r, const DetailCall& c, const std::string& idTransferencia,
                          const std::string& idFonte, const Variant& tipoArquivo) {
  Tela itens = CarregaTela(true, "Tela_TransferenciasFinanceirasItens", r.caminhoAplicacao);
  Tela detalhes = CarregaTela(true, "Tela_TransferenciasFinanceirasDetalhes", r.caminhoAplicacao);
  r.conexao().AbreBanco(r.strConn, r.strData);
  // Both procedures of the page take this same list, so a change in its order or types affects the
  // movements and the summary together. The two ids arrive as text and are converted to integers
  // first.
  const std::vector<Variant> values{Variant(to_int32(Variant(idTransferencia))), Variant(to_int32(Variant(idFonte))),
                                    Variant(c.mesInicial), Variant(c.mesFinal), movement_value(c.tipo)};
  db::RecordsetRef rs = run_positional(r, "up_CP_Transferencias_FinanceirasItens", values);

  auto header = std::make_shared<Cabecalho>();
  header->tabelaTitulo = "Histórico dos Movimentos da Transferência";
  header->colunasNome = std::vector<std::string>();
  // Without movements the page ends here, whatever the Exibir flags say: no summary is queried and
  // no facts block is built, as that block needs a movement row.
  if (rs->eof()) return MontaTabelaSemRegistros(header, "", "", 0);

  // A reference into the header, valid because colunasNome was given an empty vector above; the
  // captions pushed here land in the header itself.
  auto& captions = *header->colunasNome;
  captions.push_back("Data do Movimento||center");
  captions.push_back("Tipo de Movimento||center");
  // The source column is optional, and the row loop tests the same flag. Both must agree, giving
  // four captions with four cells or three with three.
  if (c.isMostrarFonteRecurso) {
    captions.push_back(std::string(orgao_state(c.siglaUF) ? "Código de Aplicação" : "Detalhamento da Fonte de Recurso") +
                       "||center");
  }
  captions.push_back("Valor do Movimento||center");
  auto movements = std::make_shared<tabela>();
  for (; !rs->eof(); rs->MoveNext()) {
    auto row = std::make_shared<item>();
    row->Dados.push_back(text_cell(rs->field("DT_MOVTO_TRANSFERENCIA"), "center", "style=\"width:15%;white-space: normal;\""));
    row->Dados.push_back(text_cell(rs->field("DS_TP_TRANSFERENCIA"), "left", "style=\"white-space: normal;\""));
    if (c.isMostrarFonteRecurso) {
      std::string cell = application_code_text(rs->field("cd_Aplicacao")) + " - ";
      append_cell_text(cell, TrataNulo(rs->field("nm_Aplicacao")));
      row->Dados.push_back(cell + "||left");
    }
    row->Dados.push_back(money_cell(rs->field("VL_TRANSFERENCIA"), "style=\"width:15%;white-space: normal;\""));
    movements->Items.push_back(std::move(row));
  }
  movements->CabecalhoTabela = header;

  // Runs while the movements recordset is still held, because its first row is read again further
  // down.
  db::RecordsetRef sums = run_positional(r, "Up_cp_transferencias_financeirasresumoitens", values);
  auto summary_header = std::make_shared<Cabecalho>();
  summary_header->tabelaTitulo = "Resumo da Transferência";
  // Six captions in the order of the six cells below. Only the fourth changes with the movement
  // kind; its cell reads the Concessoes field in both cases.
  summary_header->colunasNome = std::vector<std::string>{
      "Programação Inicial||center", "Programação Adicional||center", "Programação Reduzida||center",
      std::string(c.tipo == Concessao ? "Concessões" : "Recebimentos") + "||center", "Devoluções||center",
      "Saldo||center"};
  auto summary = std::make_shared<tabela>();
  const char* plain = "style=\"white-space: normal;\"";
  const char* red = "style=\"color:red;white-space: normal;\"";
  for (; !sums->eof(); sums->MoveNext()) {
    auto row = std::make_shared<item>();
    // The initial programme and the balance are printed whatever their value, and the other four
    // fall back to a dash. Reductions and the Concessoes amount are set in red.
    row->Dados = {summary_cell(sums->field("ProgramacaoInicial"), true, plain),
                  summary_cell(sums->field("ProgramacaoAdicional"), false, plain),
                  summary_cell(sums->field("ProgramacaoReduzida"), false, red),
                  summary_cell(sums->field("Concessoes"), false, red),
                  summary_cell(sums->field("Devolucoes"), false, plain),
                  summary_cell(sums->field("Saldo"), true, plain)};
    summary->Items.push_back(std::move(row));
  }
  summary->CabecalhoTabela = summary_header;

  // The loop above left the recordset at its end, so it goes back to the first row before the unit
  // codes and facts are read. A row is certain to exist because the empty case has already
  // returned.
  rs->MoveFirst();
  std::string granting = cnpj_text(r, rs->field("CD_UNIDADE_GESTORA"));
  std::string receiving = cnpj_text(r, rs->field("CD_UNIDADE_GESTORA_RECEBEDORA"));
  std::string block = facts_block(*rs, c, detalhes.Titulo, granting, receiving);

  std::string page;
  // When the items screen is hidden, tipoArquivo has no effect and the page holds the facts block
  // at most; with both screens hidden it is an empty text.
  if (itens.Exibir) {
    double kind = to_double(tipoArquivo);
    std::string table = movements->MontaTabela(false, kind > 0, true, false);
    // Any value but 0 returns the movements table alone, without summary or facts: 1 also asks for
    // the export file, while -1 gives just the table. At 0 the summary follows the movements.
    if (kind != 0) return table;
    page = table + "<br/>" + summary->MontaTabela(false, false, true, false);
  }
  // The facts are put in front last, so they head the page although the tables were built first.
  if (detalhes.Exibir) page = block + page;
  return page;
}

}  // namespace

std::string CPTransferencias::RetornaRotuloUnidadeGestora(const std::string& siglaUF, int32_t tipo) const {
  // Any kind other than Concessao takes the receiving label, in line with movement_value, which
  // sends 1 for such values.
  if (orgao_state(siglaUF)) return tipo == Concessao ? "Órgão Concessor" : "Órgão Recebedor";
  return tipo == Concessao ? "Unidade Gestora Concessora" : "Unidade Gestora Recebedora";
}

std::string CPTransferencias::MontaTransferenciasFinanceiras(int32_t tipo, const std::string& dtInicial,
                                                             const std::string& dtFinal, const Variant& tipoArquivo) {
  // The lambda captures the parameters by reference, so they are not copied; it relies on being
  // run before this method returns.
  return trapped_page(*this, "Transferencias Financeiras",
                      [&] { return transfers_list(*this, tipo, dtInicial, dtFinal, tipoArquivo); });
}

std::string CPTransferencias::MontaTransferenciasFinanceirasDetalhe(
    int32_t tipo, const std::string& exercicio, const std::string& mesInicial, const std::string& mesFinal,
    const std::string& siglaUF, bool isMostrarFonteRecurso, const std::string& idTransferenciaFinanceira,
    const std::string& idFonteRecurso, const Variant& tipoArquivo) {
  // Both labels are requested whatever `tipo` is, because the facts block names the granting and
  // the receiving unit side by side.
  DetailCall c{tipo,
               exercicio,
               mesInicial,
               mesFinal,
               siglaUF,
               isMostrarFonteRecurso,
               RetornaRotuloUnidadeGestora(siglaUF, Concessao),
               RetornaRotuloUnidadeGestora(siglaUF, Recebido)};
  return trapped_page(*this, "Transferencia Financeira",
                      [&] { return transfer_page(*this, c, idTransferenciaFinanceira, idFonteRecurso, tipoArquivo); });
}

}  // namespace lumetra
