// The financial transfers (the list of a period and the page of one
// transfer, whose procedures take positional parameters and leave strSQL as
// it was), the agreements list (50 rows a page on the paged-list walker)
// and an agreement's detail with the download links of its documents, the
// voluntary transfers received (two tables of revenue amounts and the
// multi-level revenue page), the class's taxpayer-number layout and unit
// labels, and its registration as Lumetra.CPTransferencias.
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
#include "report/paged_list.h"
#include "revenue/application_code.h"
#include "revenue/revenue_amounts.h"
#include "revenue/revenue_multilevel.h"
#include "services/explanatory_notes.h"
#include "services/query_runner.h"
#include "services/report_frame.h"

namespace lumetra {

using namespace std::string_view_literals;

namespace {

bool orgao_state(const std::string& siglaUF) { return siglaUF == "ES" || siglaUF == "SP"; }

// The procedures' movement kind: 0 for a transfer granted, else 1.
Variant movement_value(int32_t tipo) { return Variant(int32_t{tipo == Concessao ? 0 : 1}); }

// A cell string of an escaped database text.
std::string text_cell(const Variant& v, std::string_view align, std::string_view attributes = {}) {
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

// ---- The list ----

std::string transfers_list(CPTransferencias& r, int32_t tipo, const std::string& dtInicial, const std::string& dtFinal,
                           const Variant& tipoArquivo) {
  Tela lista = CarregaTela(true, "Tela_TransferenciasFinanceiras", r.caminhoAplicacao);
  Tela detalhe = CarregaTela(true, "Tela_TransferenciasFinanceirasDetalhes", r.caminhoAplicacao);
  r.conexao().AbreBanco(r.strConn, r.strData);
  set_lc_navigation_origin(0);
  db::RecordsetRef rs = run_positional(r, "up_CP_Transferencias_Financeiras",
                                       {Variant(dtInicial), Variant(dtFinal), movement_value(tipo)});

  auto header = std::make_shared<Cabecalho>();
  header->tabelaTitulo = lista.Titulo;
  header->colunasNome = std::vector<std::string>();
  if (rs->eof()) return MontaTabelaSemRegistros(header, "", "", 0);

  std::string uf = TrataNulo(rs->field("SG_UF"));
  bool orgao = orgao_state(uf);
  header->colunasAgrupadoNome = std::vector<std::string>{
      "Código da Transferência||center||class=\"Class_TDSilver\" rowspan=\"2\"",
      std::string(orgao ? "Órgão" : "Unidade Gestora") + "||center||class=\"Class_TDGray\" colspan=\"2\"",
      "Fonte de Recurso||center||class=\"Class_TDSilver\" rowspan=\"2\"",
      "Programação Inicial||center||class=\"Class_TDSilver\" rowspan=\"2\"",
  };
  header->colunasNome = std::vector<std::string>{
      "", std::string(orgao ? "Concessor" : "Concessora") + "||right||class=\"Class_TDGray\"",
      std::string(orgao ? "Recebedor" : "Recebedora") + "||right||class=\"Class_TDGray\"", "", ""};

  std::string base = r.URLLink;
  std::string own = r.URLLink;
  append_link_pairs(base, own,
                    {{"&exercicio=", first_characters(dtInicial, 4)},
                     {"&mesinicial=", dtInicial},
                     {"&mesfinal=", dtFinal},
                     {"&tipo=", tipo == Concessao ? "CONCESSÃO" : "RECEBIMENTO"},
                     {"&siglaUF=", uf},
                     {"&isMostrarFonteRecurso=", TrataNulo(rs->field("IS_MOSTRAR_FONTE_RECURSO"))}});
  own += "&forecurso=&fonteRecurso=";
  const item::LinkForm form = item::link_form(own);

  const size_t code = field_position(*rs, "CD_TRANSFERENCIA");
  const size_t granting = field_position(*rs, "NM_UNIDADE_GESTORA_CONCESSORA");
  const size_t receiving = field_position(*rs, "NM_UNIDADE_GESTORA_RECEBEDORA");
  const size_t source = field_position(*rs, "ds_FonteRecurso");
  const size_t amount = field_position(*rs, "VL_TRANSFERENCIA");
  const size_t source_code = detalhe.Exibir ? field_position(*rs, "CD_FONTE_RECURSO") : 0;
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
      std::string ignored;
      append_link_pairs(url, ignored,
                        {{"&forecurso=", TrataNulo(rs->field(code))}, {"&fonteRecurso=", TrataNulo(rs->field(source_code))}});
      row->URL = std::move(url);
      row->Form = form;
    }
    table->Items.push_back(std::move(row));
  }
  table->CabecalhoTabela = header;
  return table->MontaTabela(true, to_double(tipoArquivo) > 0, true, false);
}

// ---- The page of one transfer ----

// The unit's CNPJ text: its stored number's integral part, laid out when it
// is not 0; "" without a code, a row or a number.
std::string cnpj_text(CPTransferencias& r, const Variant& unit) {
  if (TrataNulo(unit).empty()) return "";
  db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(
      "SELECT nr_CNPJ FROM CP_DIM_UNIDADEGESTORA WHERE CD_UNIDADEGESTORA = ?", r.conexao(), {unit});
  if (rs->eof()) return "";
  std::string text = TrataNulo(rs->field("nr_CNPJ"));
  size_t dot = text.find('.');
  if (dot != std::string::npos) text.resize(dot);
  if (text.empty()) return "";
  if (to_double(Variant(text)) != 0) {
    int16_t zero1 = 0, zero2 = 0, zero3 = 0;
    text = r.FormataCPFCNPJ(text, zero1, zero2, zero3);
  }
  return text;
}

// The month name of characters 9 and 10 of a period text.
std::string period_month(const std::string& date) {
  std::string head = first_characters(date, 8);
  return RetornaNomeMes(to_int16(Variant(first_characters(date.substr(head.size()), 2))));
}

struct DetailCall {
  int32_t tipo;
  std::string exercicio, mesInicial, mesFinal, siglaUF;
  bool isMostrarFonteRecurso;
  std::string granting_label, receiving_label;
};

// The framed block of the transfer's facts, from the first movement row.
std::string facts_block(const db::Recordset& d, const DetailCall& c, const std::string& title,
                        const std::string& granting_cnpj, const std::string& receiving_cnpj) {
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
  if (!c.mesInicial.empty() && !c.mesFinal.empty()) {
    rows.markup("<td width=\"15%\" align=\"right\">Período:&nbsp;</td><td width=\"25%\">" + period_month(c.mesInicial) +
                " a " + period_month(c.mesFinal) + "</td>");
  }
  rows.markup("<td width=\"15%\" align=\"right\">Ano:&nbsp;</td><td width=\"25%\">")
      .text(c.exercicio)
      .markup("</td><td width=\"5%\"></td>")
      .close();
  rows.spacer();
  rows.open().empty().markup("<td align=\"right\">" + c.granting_label + ":&nbsp;</td><td>")
      .text(TrataNulo(d.field("NM_UNIDADE_GESTORA_CONCESSORA")))
      .markup("     (CNPJ: " + granting_cnpj + ")</td>")
      .markup("<td align=\"right\">" + c.receiving_label + ":&nbsp;</td><td>")
      .text(TrataNulo(d.field("NM_UNIDADE_GESTORA_RECEBEDORA")))
      .markup("     (CNPJ: " + receiving_cnpj + ")</td>")
      .empty()
      .close();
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
  if (always || (!v.is_null() && to_double(v) > 0)) return money_cell(v, style);
  return " - ||center||style=\"white-space: normal;\"";
}

std::string transfer_page(CPTransferencias& r, const DetailCall& c, const std::string& idTransferencia,
                          const std::string& idFonte, const Variant& tipoArquivo) {
  Tela itens = CarregaTela(true, "Tela_TransferenciasFinanceirasItens", r.caminhoAplicacao);
  Tela detalhes = CarregaTela(true, "Tela_TransferenciasFinanceirasDetalhes", r.caminhoAplicacao);
  r.conexao().AbreBanco(r.strConn, r.strData);
  const std::vector<Variant> values{Variant(to_int32(Variant(idTransferencia))), Variant(to_int32(Variant(idFonte))),
                                    Variant(c.mesInicial), Variant(c.mesFinal), movement_value(c.tipo)};
  db::RecordsetRef rs = run_positional(r, "up_CP_Transferencias_FinanceirasItens", values);

  auto header = std::make_shared<Cabecalho>();
  header->tabelaTitulo = "Histórico dos Movimentos da Transferência";
  header->colunasNome = std::vector<std::string>();
  if (rs->eof()) return MontaTabelaSemRegistros(header, "", "", 0);

  auto& captions = *header->colunasNome;
  captions.push_back("Data do Movimento||center");
  captions.push_back("Tipo de Movimento||center");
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

  db::RecordsetRef sums = run_positional(r, "Up_cp_transferencias_financeirasresumoitens", values);
  auto summary_header = std::make_shared<Cabecalho>();
  summary_header->tabelaTitulo = "Resumo da Transferência";
  summary_header->colunasNome = std::vector<std::string>{
      "Programação Inicial||center", "Programação Adicional||center", "Programação Reduzida||center",
      std::string(c.tipo == Concessao ? "Concessões" : "Recebimentos") + "||center", "Devoluções||center",
      "Saldo||center"};
  auto summary = std::make_shared<tabela>();
  const char* plain = "style=\"white-space: normal;\"";
  const char* red = "style=\"color:red;white-space: normal;\"";
  for (; !sums->eof(); sums->MoveNext()) {
    auto row = std::make_shared<item>();
    row->Dados = {summary_cell(sums->field("ProgramacaoInicial"), true, plain),
                  summary_cell(sums->field("ProgramacaoAdicional"), false, plain),
                  summary_cell(sums->field("ProgramacaoReduzida"), false, red),
                  summary_cell(sums->field("Concessoes"), false, red),
                  summary_cell(sums->field("Devolucoes"), false, plain),
                  summary_cell(sums->field("Saldo"), true, plain)};
    summary->Items.push_back(std::move(row));
  }
  summary->CabecalhoTabela = summary_header;

  rs->MoveFirst();
  std::string granting = cnpj_text(r, rs->field("CD_UNIDADE_GESTORA"));
  std::string receiving = cnpj_text(r, rs->field("CD_UNIDADE_GESTORA_RECEBEDORA"));
  std::string block = facts_block(*rs, c, detalhes.Titulo, granting, receiving);

  std::string page;
  if (itens.Exibir) {
    double kind = to_double(tipoArquivo);
    std::string table = movements->MontaTabela(false, kind > 0, true, false);
    if (kind != 0) return table;
    page = table + "<br/>" + summary->MontaTabela(false, false, true, false);
  }
  if (detalhes.Exibir) page = block + page;
  return page;
}

// ---- The agreements list ----

const char* const kAgreementStyles[] = {
    "style=\"white-space: normal;width:15%\"", "style=\"white-space: normal;width:8%\"",
    "style=\"white-space: normal;width:15%\"", "style=\"white-space: normal;width:10%\"",
    "style=\"white-space: normal;width:20%\"", "style=\"white-space: normal;width:35%\"",
};

// The last day of month `mes` of `ano` as "YYYY/MM/DD"; "" when `mes` is not
// a month number.
std::string last_day(int16_t ano, const std::string& mes) {
  Variant m(mes);
  if (!is_numeric(m)) return "";
  double month = to_double(m);
  if (month < 1 || month > 12 || month != static_cast<int>(month)) return "";
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int n = static_cast<int>(month);
  int days = kDays[n - 1];
  bool leap = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
  if (n == 2 && leap) days = 29;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d/%02d/%02d", ano, n, days);
  return buf;
}

// The object text cut at 80 characters, then "...".
std::string agreement_object(const Variant& v) {
  std::string text = TrataNuloTraco(v);
  std::string head = first_characters(text, 80);
  if (head.size() < text.size()) head += "...";
  return head;
}

std::string agreements_list(CPTransferencias& r, int16_t Ano, const std::string& mesInicial,
                            const std::string& mesFinal, const std::string& UnidadeGestora,
                            const std::string& TipoConvenio, const std::string& numeroPaginaAtual, int16_t tipoArquivo) {
  const int32_t per_page = begin_paged_list(50);
  Tela tela = CarregaTela(true, "Tela_Convenios", r.caminhoAplicacao);
  r.conexao().AbreBanco(r.strConn, r.strData);
  set_lc_navigation_origin(0);
  std::string first = std::to_string(Ano) + "/" + two_digits(Variant(mesInicial)) + "/01";
  db::RecordsetRef rs = run_procedure(r, "up_CP_Convenio_Nivel1",
                                      {{"@UnidadeGestora", Variant(UnidadeGestora)},
                                       {"@AnoCelebracao", Variant(Ano)},
                                       {"@DataInicial", Variant(first)},
                                       {"@DataFinal", Variant(last_day(Ano, mesFinal))},
                                       {"@Convenio", Variant(TipoConvenio)}});
  auto header = std::make_shared<Cabecalho>();
  header->tabelaTitulo = TipoConvenio == "R" ? "Convênios Recebidos" : "Convênios Concedidos";
  header->colunasNome = std::vector<std::string>();
  if (rs->eof()) return MontaTabelaSemRegistros(header, "", "", 0);
  header->colunasNome = std::vector<std::string>{
      "Unidade Gestora||left", "Data da Celebração||center", "Órgão Concedente||left", "Tipo de Convênio||left",
      "Nome do Beneficiário||left", "Objeto||left"};

  static const char* const kFields[] = {"ds_UnidadeGestora", "data_celebracao", "nome_orgao_concedente",
                                        "tipo_convenio", "nome_beneficiario", "objeto"};
  static const char* const kAlign[] = {"left", "center", "left", "left", "left", "left"};
  size_t fields[6];
  for (size_t i = 0; i < 6; ++i) fields[i] = field_position(*rs, kFields[i]);
  const std::vector<std::pair<const char*, const char*>> keys = {
      {"&UnidadeGestora=", "UNIDADE_GESTORA"}, {"&AnoConvenioInicial=", "ANO_CONVENIO_INICIAL"},
      {"&NumConvenioInicial=", "NUM_CONVENIO_INICIAL"}, {"&TipoConvenio=", "NUMERO_TIPO_CONVENIO"}};
  std::vector<size_t> key_fields;
  std::string own = r.URLLink;
  if (tela.Exibir) {
    for (const auto& [key, field] : keys) {
      key_fields.push_back(field_position(*rs, field));
      own += key;
    }
  }
  const item::LinkForm form = item::link_form(own);

  tabela table;
  table.CabecalhoTabela = header;
  PagedCall call{per_page, to_int16(Variant(numeroPaginaAtual)), tipoArquivo, "", r.URLLink + "&numpag=",
                 r.URLLink + "&numpag=", "", "", ""};
  const PagedList list{.short_result_page_one = false, .export_shows_every_row = false, .position_text = false,
                       .totals = true};
  std::string html = render_paged_list(*rs, table, list, call, [&](const db::Recordset& row_rs) {
    auto row = std::make_shared<item>();
    for (size_t i = 0; i < 6; ++i) {
      std::string cell;
      append_cell_text(cell, i == 5 ? agreement_object(row_rs.field(fields[i])) : TrataNuloTraco(row_rs.field(fields[i])));
      row->Dados.push_back(cell + "||" + kAlign[i] + "||" + kAgreementStyles[i]);
    }
    if (tela.Exibir) {
      std::string url = r.URLLink;
      for (size_t k = 0; k < keys.size(); ++k) {
        url += keys[k].first;
        url += url_value(TrataNulo(row_rs.field(key_fields[k])));
      }
      row->URL = std::move(url);
      row->Form = form;
    }
    return row;
  });
  // The hidden paging text names the page as the host wrote it.
  if (tipoArquivo == 0 && table.URLQtdPaginas > 1) {
    std::string position = "<div id=\"txtPaginacao\" style=\"display:none;\">Página ";
    append_html_escaped(position, numeroPaginaAtual);
    position += " de " + std::to_string(table.URLQtdPaginas) + "</div>";
    html = position + html;
  }
  return html;
}

// ---- The agreement detail ----

// The pieces of a path split at "\" and "/".
std::vector<std::string> path_pieces(const std::string& path) {
  std::vector<std::string> pieces(1);
  for (char ch : path) {
    if (ch == '\\' || ch == '/') {
      pieces.emplace_back();
    } else {
      pieces.back() += ch;
    }
  }
  return pieces;
}

// The download link of a stored file: the web folder, the upload folder and
// the file's own name, each name percent-encoded in the unquoted href.
std::string download_link(const std::string& web_folder, const char* upload, const std::string& stored) {
  return "<a href=/" + url_value(web_folder) + upload + url_value(path_pieces(stored).back()) +
         " download><img  border='0' src='Imagens/download.png' width='18px' height='18px'></a>";
}

std::string agreement_detail(CPTransferencias& r, int16_t UnidadeGestora, int16_t AnoConvenio,
                             const std::string& NumeroConvenio, int16_t TipoConvenio) {
  std::vector<std::string> folder = path_pieces(r.caminhoAplicacao);
  if (folder.size() < 2) throw Error(kErrSubscript);
  const std::string web = folder[folder.size() - 2];
  r.conexao().AbreBanco(r.strConn, r.strData);
  db::RecordsetRef rs = run_procedure(r, "up_CP_Convenio_Nivel2",
                                      {{"@UnidadeGestora", Variant(UnidadeGestora)},
                                       {"@AnoConvenioInicial", Variant(AnoConvenio)},
                                       {"@NumConvenioInicial", Variant(NumeroConvenio)},
                                       {"@TipoConvenio", Variant(TipoConvenio)}});
  std::string block;
  if (!rs->eof()) {
    auto text = [&](const char* field) { return TrataNulo(rs->field(field)); };
    auto money = [&](const char* field) { return FormataMoeda(Variant(text(field)), 2); };
    open_framed_block(block, "Detalhamento do Convênio", 12);
    HeaderRows rows(block);
    rows.markup("<tr><td colspan=\"12\">&nbsp;</td></tr>");
    auto pair_row = [&](const std::string& label_a, const std::string& a, const char* label_b, const std::string& b) {
      rows.open().empty().markup(label_a).wide(a).empty().empty().label(label_b).wide(b).empty().close();
    };
    int16_t cpf = 0, cnpj = 0, tipo = 0;
    std::string process = text("PROCESSO");
    if (process == " /0") process.clear();
    const char* value_label = "";
    if (TipoConvenio == 1 || TipoConvenio == 2 || TipoConvenio == 3 || TipoConvenio == 10) {
      value_label = "<td align=\"right\">Valor à Ceder:&nbsp;</td>";
    } else if (TipoConvenio == 4 || TipoConvenio == 5 || TipoConvenio == 6 || TipoConvenio == 11) {
      value_label = "<td align=\"right\">Valor à Receber:&nbsp;</td>";
    }
    pair_row("<td align=\"right\">Órgão Concedente:&nbsp;</td>", text("NOME_ORGAO_CONCEDENTE"),
             "<td align=\"right\">Número do Convênio:&nbsp;</td>", text("CONVENIO"));
    pair_row("<td align=\"right\">Tipo do Convênio:&nbsp;</td>", text("DESC_TIPO_CONVENIO"),
             "<td align=\"right\">CNPJ do beneficiário:&nbsp;</td>",
             r.FormataCPFCNPJ(text("CNPJ_BENEFICIARIO"), cpf, cnpj, tipo));
    pair_row("<td align=\"right\">Nome do beneficiário:&nbsp;</td>", text("NOME_BENEFICIARIO"),
             "<td align=\"right\">Data da celebração:&nbsp;</td>", text("DATA_CELEBRACAO"));
    pair_row("<td align=\"right\">Número do Processo:&nbsp;</td>", process,
             "<td align=\"right\">Prazo de vigência:&nbsp;</td>", text("DATA_TERMINO"));
    pair_row(value_label, money("TOTAL_CONVENIO"), "<td align=\"right\">Valor de contrapartida:&nbsp;</td>",
             money("VALOR_CONTRA_PARTIDA"));
    rows.open().empty().label("<td align=\"right\">Objeto:&nbsp;</td>").markup("<td colspan=\"6\">")
        .text(text("OBJETO")).markup("</td>").empty().close();
    std::string file = text("ARQUIVO_CONVENIO");
    rows.open().empty().label("<td align=\"right\">Íntegra do Termo:&nbsp;</td>").markup("<td colspan=\"3\">")
        .markup(file.empty() ? "<a></a>" : download_link(web, "/upload/Financeira/Convenios/", file))
        .markup("</td>").empty().empty().markup("<td align=\"right\"></td><td colspan=\"3\"></td>").empty().close();
    block += "</table>";
  }

  db::RecordsetRef terms = run_procedure(r, "up_CP_Convenio_Termos_Aditivos_Nivel2",
                                         {{"@UnidadeGestora", Variant(UnidadeGestora)},
                                          {"@DataInicial", Variant("")},
                                          {"@DataFinal", Variant("")},
                                          {"@AnoConvenioInicial", Variant(AnoConvenio)},
                                          {"@NumConvenioInicial", Variant(NumeroConvenio)}});
  if (terms->eof()) return block;
  auto header = std::make_shared<Cabecalho>();
  header->tabelaTitulo = "Termo Aditivo";
  header->colunasNome = std::vector<std::string>{"Número do Termo Aditivo||center", "Data da celebração||center",
                                                 "Objeto||Left",           "Prazo de vigência||center",
                                                 "Valor do Aditivo||right", "Íntegra do Aditivo||center"};
  tabela table;
  for (; !terms->eof(); terms->MoveNext()) {
    auto text = [&](const char* field) { return TrataNulo(terms->field(field)); };
    auto cell = [](const std::string& value, const char* align, const char* width) {
      std::string c;
      append_cell_text(c, value);
      return c + "||" + align + "||style=\"white-space: normal;width:" + width + "\"";
    };
    auto row = std::make_shared<item>();
    std::string file = text("ARQUIVO_TERMO");
    row->Dados = {cell(text("NUM_TERMO_ADITIVO") + "/" + text("ANO_TERMO_ADITIVO"), "center", "12%"),
                  cell(text("DATA_CELEBRACAO"), "center", "12%"),
                  cell(text("ALTERACAO"), "left", "45%"),
                  cell(text("DATA_TERMINO"), "center", "8%"),
                  FormataMoeda(terms->field("VALOR_TERMO_ADITIVO"), 2) + "||right||style=\"white-space: normal;width:15%\"",
                  (file.empty() ? std::string() : download_link(web, "/upload/Financeira/ConveniosTermosAditivos/", file)) +
                      "||center||style=\"white-space: normal;width:10%\""};
    table.Items.push_back(std::move(row));
  }
  table.CabecalhoTabela = header;
  return block + table.MontaTabela(false, false, false, false);
}

// ---- The voluntary transfers received ----

// The list's procedure by the year's band.
const char* received_list_procedure(const std::string& Ano) {
  double year = to_double(Variant(Ano));
  if (year < 2013) return "up_CP_TransferenciaVoluntaria_Recebido_ANTES_NBCASP";
  if (year < 2018) return "up_CP_TransferenciaVoluntaria_Recebido_NBCASP";
  return "up_CP_TransferenciaVoluntaria_Recebido_NBCASP_APOS_2017";
}

// The origin code a row of all origins passes on: the origin's text
// compared exactly.
int16_t origin_code(const std::string& origem) {
  if (origem == "União") return 1;
  if (origem == "Estado") return 2;
  return 3;
}

std::string received_list(CPTransferencias& r, int16_t Origem, const std::string& Ano, const std::string& mesInicial,
                          const std::string& mesFinal, const std::string& UnidadeGestora, int16_t tipoArquivo) {
  Tela tela = CarregaTela(true, "Tela_ConveniosRecebidosItens", r.caminhoAplicacao);
  r.conexao().AbreBanco(r.strConn, r.strData);
  db::RecordsetRef rs = run_procedure(r, received_list_procedure(Ano),
                                      {{"@UnidadeGestora", Variant(UnidadeGestora)},
                                       {"@Ano", Variant(Ano)},
                                       {"@MesInicial", Variant(mesInicial)},
                                       {"@MesFinal", Variant(mesFinal)},
                                       {"@Origem", Variant(Origem)}});
  if (rs->eof()) {
    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = tela.Titulo;
    return MontaTabelaSemRegistros(header, "RECEITA", "", 0);
  }
  const bool all = Origem == -1;
  AmountTable table{tela.Titulo, revenue_one_row_header(OneRowAttributes::Plain), all ? "" : "Fonte de Recurso: ",
                    r.URLLink};
  table.header[0] = std::string(all ? "Origem/Fonte de Recurso" : "Fonte de Recurso") +
                    "||center||class=\"Class_TDSilver\"";
  const std::string base = revenue_link_base(r.URLLink, Ano, mesInicial, mesFinal, UnidadeGestora);
  const size_t source = field_position(*rs, "cd_FonteRecurso");
  const size_t name = field_position(*rs, "ds_FonteRecurso");
  const size_t origin = field_position(*rs, "Origem");
  const size_t nature = field_position(*rs, "id_NaturezaReceitaNivel");
  std::string html = render_amount_table(*rs, table, tipoArquivo, [&](const db::Recordset& row) {
    std::string description = TrataNulo(row.field(name));
    // Links of one origin carry the page's own.
    int16_t code = Origem;
    if (all) {
      std::string origem = TrataNulo(row.field(origin));
      code = origin_code(origem);
      description = (description == " " ? std::string("TRANSFERÊNCIAS DE CONVÊNIOS") : origem) + "/" + description;
    }
    return AmountRow{std::move(description), base + "&fonterecurso=" + url_value(TrataNulo(row.field(source))) +
                                                 "&NaturezaReceita=" + url_value(TrataNulo(row.field(nature))) +
                                                 "&Origem=" + std::to_string(code)};
  });
  if (tipoArquivo == 0) html += MontaTextoExplicativoArrecadacao("\"Valor Arrecadado Bruto\" ou \"Valor Dedução\"", "");
  return html;
}

std::string received_source(CPTransferencias& r, const std::string& Ano, const std::string& mesInicial,
                            const std::string& mesFinal, const std::string& UnidadeGestora, int16_t tipoArquivo,
                            const std::string& cdFonteRecurso, int16_t NaturezaReceita, int16_t Origem) {
  r.conexao().AbreBanco(r.strConn, r.strData);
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

std::string CPTransferencias::FormataCPFCNPJ(const std::string& nrCPFCNPJ, int16_t& layoutCPF, int16_t& layoutCNPJ,
                                             int16_t& tipo) {
  return item().FormataCPFCNPJ(nrCPFCNPJ, layoutCPF, layoutCNPJ, tipo);
}

std::string CPTransferencias::RetornaRotuloUnidadeGestora(const std::string& siglaUF, int32_t tipo) const {
  if (orgao_state(siglaUF)) return tipo == Concessao ? "Órgão Concessor" : "Órgão Recebedor";
  return tipo == Concessao ? "Unidade Gestora Concessora" : "Unidade Gestora Recebedora";
}

std::string CPTransferencias::MontaTransferenciasFinanceiras(int32_t tipo, const std::string& dtInicial,
                                                             const std::string& dtFinal, const Variant& tipoArquivo) {
  return trapped_page(*this, "Transferencias Financeiras",
                      [&] { return transfers_list(*this, tipo, dtInicial, dtFinal, tipoArquivo); });
}

std::string CPTransferencias::MontaTransferenciasFinanceirasDetalhe(
    int32_t tipo, const std::string& exercicio, const std::string& mesInicial, const std::string& mesFinal,
    const std::string& siglaUF, bool isMostrarFonteRecurso, const std::string& idTransferenciaFinanceira,
    const std::string& idFonteRecurso, const Variant& tipoArquivo) {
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

std::string CPTransferencias::MontaConvenios(int16_t Ano, const std::string& mesInicial, const std::string& mesFinal,
                                             const std::string& UnidadeGestora, const std::string& TipoConvenio,
                                             const std::string& numeroPaginaAtual, int16_t tipoArquivo) {
  return trapped_page(*this, "Convenios", [&] {
    return agreements_list(*this, Ano, mesInicial, mesFinal, UnidadeGestora, TipoConvenio, numeroPaginaAtual,
                           tipoArquivo);
  });
}

Variant CPTransferencias::MontaConveniosDetalhamento(int16_t UnidadeGestora, int16_t AnoConvenio,
                                                     const std::string& NumeroConvenio, int16_t TipoConvenio) {
  return Variant(trapped_page(*this, "Convenio Detalhamento", [&] {
    return agreement_detail(*this, UnidadeGestora, AnoConvenio, NumeroConvenio, TipoConvenio);
  }));
}

std::string CPTransferencias::MontaTransferenciasVoluntariasRecebidos(int16_t Origem, const std::string& Ano,
                                                                      const std::string& mesInicial,
                                                                      const std::string& mesFinal,
                                                                      const std::string& UnidadeGestora,
                                                                      int16_t tipoArquivo) {
  return trapped_page(*this, "Transferencias Voluntarias Recebidos", [&] {
    return received_list(*this, Origem, Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo);
  });
}

std::string CPTransferencias::MontaTransferenciasVoluntariasRecebidosNiveis(
    const std::string& Nivel, const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
    const std::string& UnidadeGestora, const std::string& FonteRecurso, int16_t idNatureza, bool Historico,
    int16_t tipoArquivo) {
  return render_multilevel(*this, kReceivedMultiLevel,
                           MultiLevelCall{Nivel, Ano, mesInicial, mesFinal, UnidadeGestora, FonteRecurso, idNatureza,
                                          Historico, tipoArquivo});
}

std::string CPTransferencias::MontaTransferenciasVoluntariasRecebidosDetalhamento(
    const std::string& Ano, const std::string& mesInicial, const std::string& mesFinal,
    const std::string& UnidadeGestora, int16_t tipoArquivo, const std::string& cdFonteRecurso, int16_t NaturezaReceita,
    int16_t Origem) {
  return trapped_page(*this, "Transferencia Financeira Recebidos - Detalhamento", [&] {
    return received_source(*this, Ano, mesInicial, mesFinal, UnidadeGestora, tipoArquivo, cdFonteRecurso,
                           NaturezaReceita, Origem);
  });
}

LUMETRA_REGISTER(CPTransferencias, 0) {
  using hosting::arg;
  using hosting::opt;
  using Field = std::string CPTransferencias::*;
  hosting::ClassBuilder<CPTransferencias> b(info);
  b.creatable();
  // Each property at its read entry; the write entry follows it.
  b.property("URLLink", static_cast<Field>(&ReportObject::URLLink)).at(1);
  b.property("strConn", static_cast<Field>(&ReportObject::strConn)).at(3);
  b.property("strData", static_cast<Field>(&ReportObject::strData)).at(5);
  b.property("strSQL", static_cast<Field>(&ReportObject::strSQL)).at(7);
  b.property("caminhoAplicacao", static_cast<Field>(&ReportObject::caminhoAplicacao)).at(9);
  b.method("FormataCPFCNPJ", &CPTransferencias::FormataCPFCNPJ,
           {arg("nrCPFCNPJ"), opt("layoutCPF", Variant(int16_t{0})), opt("layoutCNPJ", Variant(int16_t{0})),
            opt("tipo", Variant(int16_t{0}))})
      .at(11);
  b.method("MontaTransferenciasFinanceiras", &CPTransferencias::MontaTransferenciasFinanceiras,
           {arg("tipo"), arg("dtInicial"), arg("dtFinal"), arg("tipoArquivo")})
      .at(12);
  b.method("MontaConveniosDetalhamento", &CPTransferencias::MontaConveniosDetalhamento,
           {arg("UnidadeGestora"), arg("AnoConvenio"), arg("NumeroConvenio"), arg("TipoConvenio")})
      .at(13);
  b.method("MontaTransferenciasFinanceirasDetalhe", &CPTransferencias::MontaTransferenciasFinanceirasDetalhe,
           {arg("tipo"), arg("exercicio"), arg("mesInicial"), arg("mesFinal"), arg("siglaUF"),
            arg("isMostrarFonteRecurso"), arg("idTransferenciaFinanceira"), arg("idFonteRecurso"), arg("tipoArquivo")})
      .at(14);
  b.method("MontaConvenios", &CPTransferencias::MontaConvenios,
           {arg("Ano"), arg("mesInicial"), arg("mesFinal"), arg("UnidadeGestora"), arg("TipoConvenio"),
            arg("numeroPaginaAtual"), opt("tipoArquivo", Variant(int16_t{0}))})
      .at(15);
  b.method("MontaTransferenciasVoluntariasRecebidos", &CPTransferencias::MontaTransferenciasVoluntariasRecebidos,
           {arg("Origem"), arg("Ano"), arg("mesInicial"), arg("mesFinal"), arg("UnidadeGestora"), arg("tipoArquivo")})
      .at(18);
  b.method("MontaTransferenciasVoluntariasRecebidosNiveis",
           &CPTransferencias::MontaTransferenciasVoluntariasRecebidosNiveis,
           {arg("Nivel"), arg("Ano"), arg("mesInicial"), arg("mesFinal"), arg("UnidadeGestora"), arg("FonteRecurso"),
            arg("idNatureza"), arg("Historico"), arg("tipoArquivo")})
      .at(19);
  b.method("MontaTransferenciasVoluntariasRecebidosDetalhamento",
           &CPTransferencias::MontaTransferenciasVoluntariasRecebidosDetalhamento,
           {arg("Ano"), arg("mesInicial"), arg("mesFinal"), arg("UnidadeGestora"), arg("tipoArquivo"),
            arg("cdFonteRecurso"), arg("NaturezaReceita"), arg("Origem")})
      .at(20);
}

}  // namespace lumetra
