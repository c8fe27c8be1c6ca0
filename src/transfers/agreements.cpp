// The agreements of CPTransferencias: the list of a period (50 rows a page
// on the paged-list walker) and an agreement's detail, the framed block of
// its data and the table of its amendments, with the download links of
// their documents.
#include "transfers/cp_transferencias.h"

#include <cstdio>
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
#include "services/query_runner.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

// One style per list column, in the order of kFields and kAlign in agreements_list. The row
// builder indexes all three with the same i, so a new column needs an entry in each and a higher
// count in the loops.
const char* const kAgreementStyles[] = {
    "style=\"white-space: normal;width:15%\"", "style=\"white-space: normal;width:8%\"",
    "style=\"white-space: normal;width:15%\"", "style=\"white-space: normal;width:10%\"",
    "style=\"white-space: normal;width:20%\"", "style=\"white-space: normal;width:35%\"",
};

// The last day of month `mes` of `ano` as "YYYY/MM/DD"; "" when `mes` is not
// a month number.
std::string last_day(int16_t ano, const std::string& mes) {
  Variant m(mes);
  // The month is the host's text, and to_double raises an error for a text that is not a number,
  // so the test comes first.
  if (!is_numeric(m)) return "";
  double month = to_double(m);
  // The range is tested before the cast, so the cast only sees values from 1 to 12. A fraction
  // such as 2.5 differs from its whole part and gives "".
  if (month < 1 || month > 12 || month != static_cast<int>(month)) return "";
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int n = static_cast<int>(month);
  int days = kDays[n - 1];
  // 2024 and 2000 are leap years, 1900 is not. Year 2024 with month "2" therefore gives
  // "2024/02/29".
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
  // The head is shorter than the text only when something was cut, so a text of exactly 80
  // characters gets no dots.
  if (head.size() < text.size()) head += "...";
  return head;
}

// Runs the period query, then hands the recordset to render_paged_list with a callback that turns
// a record into a table row. The screen entry decides whether rows carry a link to the detail. The
// link keys are unit, year, number and type, the same four values agreement_detail takes.
std::string agreements_list(CPTransferencias& r, int16_t Ano, const std::string& mesInicial,
                            const std::string& mesFinal, const std::string& UnidadeGestora,
                            const std::string& TipoConvenio, const std::string& numeroPaginaAtual, int16_t tipoArquivo) {
  const int32_t per_page = begin_paged_list(50);
  Tela tela = CarregaTela(true, "Tela_Convenios", r.caminhoAplicacao);
  r.conexao().AbreBanco(r.strConn, r.strData);
  set_lc_navigation_origin(0);
  // Together with last_day this covers whole months: year 2024 with mesFinal "2" ends the period
  // at 2024/02/29.
  std::string first = std::to_string(Ano) + "/" + two_digits(Variant(mesInicial)) + "/01";
  // When last_day cannot read mesFinal, the procedure receives an empty @DataFinal; no error is
  // raised here.
  db::RecordsetRef rs = run_procedure(r, "up_CP_Convenio_Nivel1",
                                      {{"@UnidadeGestora", Variant(UnidadeGestora)},
                                       {"@AnoCelebracao", Variant(Ano)},
                                       {"@DataInicial", Variant(first)},
                                       {"@DataFinal", Variant(last_day(Ano, mesFinal))},
                                       {"@Convenio", Variant(TipoConvenio)}});
  auto header = std::make_shared<Cabecalho>();
  // Every type other than "R", including an empty one, gets the second title.
  header->tabelaTitulo = TipoConvenio == "R" ? "Convênios Recebidos" : "Convênios Concedidos";
  // The table for an empty result is built with no column names; the real ones are set only once a
  // row is known to exist.
  header->colunasNome = std::vector<std::string>();
  if (rs->eof()) return MontaTabelaSemRegistros(header, "", "", 0);
  header->colunasNome = std::vector<std::string>{
      "Unidade Gestora||left", "Data da Celebração||center", "Órgão Concedente||left", "Tipo de Convênio||left",
      "Nome do Beneficiário||left", "Objeto||left"};

  static const char* const kFields[] = {"ds_UnidadeGestora", "data_celebracao", "nome_orgao_concedente",
                                        "tipo_convenio", "nome_beneficiario", "objeto"};
  static const char* const kAlign[] = {"left", "center", "left", "left", "left", "left"};
  size_t fields[6];
  // Positions are looked up once here, so the callback reads fields by index and does not search
  // names for each row.
  for (size_t i = 0; i < 6; ++i) fields[i] = field_position(*rs, kFields[i]);
  // Pairs each link parameter with its column. key_fields is filled in the same order, so the
  // index k means the same key in both.
  const std::vector<std::pair<const char*, const char*>> keys = {
      {"&UnidadeGestora=", "UNIDADE_GESTORA"}, {"&AnoConvenioInicial=", "ANO_CONVENIO_INICIAL"},
      {"&NumConvenioInicial=", "NUM_CONVENIO_INICIAL"}, {"&TipoConvenio=", "NUMERO_TIPO_CONVENIO"}};
  std::vector<size_t> key_fields;
  // This link has the parameter names but no values. It serves only to work out the form below.
  std::string own = r.URLLink;
  if (tela.Exibir) {
    for (const auto& [key, field] : keys) {
      key_fields.push_back(field_position(*rs, field));
      own += key;
    }
  }
  // Worked out once and shared by all linked rows, whose URLs have the same parameters and differ
  // only in their values.
  const item::LinkForm form = item::link_form(own);

  tabela table;
  table.CabecalhoTabela = header;
  PagedCall call{per_page, to_int16(Variant(numeroPaginaAtual)), tipoArquivo, "", r.URLLink + "&numpag=",
                 r.URLLink + "&numpag=", "", "", ""};
  // The walker's own position text is turned off; the block after the walk writes one instead.
  const PagedList list{.short_result_page_one = false, .export_shows_every_row = false, .position_text = false,
                       .totals = true};
  std::string html = render_paged_list(*rs, table, list, call, [&](const db::Recordset& row_rs) {
    auto row = std::make_shared<item>();
    for (size_t i = 0; i < 6; ++i) {
      std::string cell;
      // Column 5 is the object text, the only one that is shortened.
      append_cell_text(cell, i == 5 ? agreement_object(row_rs.field(fields[i])) : TrataNuloTraco(row_rs.field(fields[i])));
      // A cell travels as "text||alignment||style", so the order of these parts matters.
      row->Dados.push_back(cell + "||" + kAlign[i] + "||" + kAgreementStyles[i]);
    }
    if (tela.Exibir) {
      std::string url = r.URLLink;
      for (size_t k = 0; k < keys.size(); ++k) {
        url += keys[k].first;
        // Encoding keeps a character such as "&" inside a value from starting a new parameter.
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
    // This is the host's raw text, not the number converted for the call, so it has to be escaped.
    append_html_escaped(position, numeroPaginaAtual);
    position += " de " + std::to_string(table.URLQtdPaginas) + "</div>";
    html = position + html;
  }
  return html;
}

// ---- The agreement detail ----

// The pieces of a path split at "\" and "/".
std::vector<std::string> path_pieces(const std::string& path) {
  // The list starts with one empty piece, so it is never empty and download_link can take back()
  // even for "".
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
  // With no quotes around it, the href ends at the first blank, which is why both names are
  // encoded and " download" begins with a space. Web folder "portal" and a stored
  // "C:\docs\termo.pdf" link to /portal, then the upload folder, then termo.pdf. Both callers test
  // for an empty stored text first.
  return "<a href=/" + url_value(web_folder) + upload + url_value(path_pieces(stored).back()) +
         " download><img  border='0' src='Imagens/download.png' width='18px' height='18px'></a>";
}

// Builds the page from two queries on one connection: the data block from the first and the
// amendment table from the second. Either part may be missing, and with no rows in both the result
// is "".
std::string agreement_detail(CPTransferencias& r, int16_t UnidadeGestora, int16_t AnoConvenio,
                             const std::string& NumeroConvenio, int16_t TipoConvenio) {
  std::vector<std::string> folder = path_pieces(r.caminhoAplicacao);
  // Checked before the connection opens, and needed for the index below: "C:\portal\bin" has three
  // pieces and gives "portal", while a single piece has no second-to-last.
  if (folder.size() < 2) throw Error(kErrSubscript);
  const std::string web = folder[folder.size() - 2];
  r.conexao().AbreBanco(r.strConn, r.strData);
  db::RecordsetRef rs = run_procedure(r, "up_CP_Convenio_Nivel2",
                                      {{"@UnidadeGestora", Variant(UnidadeGestora)},
                                       {"@AnoConvenioInicial", Variant(AnoConvenio)},
                                       {"@NumConvenioInicial", Variant(NumeroConvenio)},
                                       {"@TipoConvenio", Variant(TipoConvenio)}});
  std::string block;
  // Without a main row the block stays empty, but the amendments are still queried.
  if (!rs->eof()) {
    auto text = [&](const char* field) { return TrataNulo(rs->field(field)); };
    auto money = [&](const char* field) { return FormataMoeda(Variant(text(field)), 2); };
    open_framed_block(block, "Detalhamento do Convênio", 12);
    HeaderRows rows(block);
    rows.markup("<tr><td colspan=\"12\">&nbsp;</td></tr>");
    // Writes one row with two label and value pairs. The labels come as finished table cells, so
    // only a and b are data.
    auto pair_row = [&](const std::string& label_a, const std::string& a, const char* label_b, const std::string& b) {
      rows.open().empty().markup(label_a).wide(a).empty().empty().label(label_b).wide(b).empty().close();
    };
    // FormataCPFCNPJ takes these three as arguments; nothing here reads them afterwards.
    int16_t cpf = 0, cnpj = 0, tipo = 0;
    std::string process = text("PROCESSO");
    // Only this exact text is blanked; any other process value is shown as stored.
    if (process == " /0") process.clear();
    // Types 1, 2, 3 and 10 are labelled as value to cede, and 4, 5, 6 and 11 as value to receive.
    // Any other type keeps the empty label, and the total is still written.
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
    // An agreement without a stored document gets an empty anchor, so the cell is there but links
    // to nothing.
    rows.open().empty().label("<td align=\"right\">Íntegra do Termo:&nbsp;</td>").markup("<td colspan=\"3\">")
        .markup(file.empty() ? "<a></a>" : download_link(web, "/upload/Financeira/Convenios/", file))
        .markup("</td>").empty().empty().markup("<td align=\"right\"></td><td colspan=\"3\"></td>").empty().close();
    // Stays inside the condition because the framed block is opened there too.
    block += "</table>";
  }

  // The amendments are looked up by unit, year and number only; TipoConvenio is not passed, and
  // both dates go as empty texts.
  db::RecordsetRef terms = run_procedure(r, "up_CP_Convenio_Termos_Aditivos_Nivel2",
                                         {{"@UnidadeGestora", Variant(UnidadeGestora)},
                                          {"@DataInicial", Variant("")},
                                          {"@DataFinal", Variant("")},
                                          {"@AnoConvenioInicial", Variant(AnoConvenio)},
                                          {"@NumConvenioInicial", Variant(NumeroConvenio)}});
  // With no amendments the page ends after the block, without an empty table.
  if (terms->eof()) return block;
  auto header = std::make_shared<Cabecalho>();
  header->tabelaTitulo = "Termo Aditivo";
  header->colunasNome = std::vector<std::string>{"Número do Termo Aditivo||center", "Data da celebração||center",
                                                 "Objeto||Left",           "Prazo de vigência||center",
                                                 "Valor do Aditivo||right", "Íntegra do Aditivo||center"};
  tabela table;
  for (; !terms->eof(); terms->MoveNext()) {
    // Reads through the recordset, so it follows MoveNext and gives the values of the current row.
    auto text = [&](const char* field) { return TrataNulo(terms->field(field)); };
    auto cell = [](const std::string& value, const char* align, const char* width) {
      std::string c;
      append_cell_text(c, value);
      return c + "||" + align + "||style=\"white-space: normal;width:" + width + "\"";
    };
    auto row = std::make_shared<item>();
    std::string file = text("ARQUIVO_TERMO");
    // The six cells must keep the order of the column names above. Number 2 of year 2023 shows as
    // "2/2023".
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

}  // namespace

std::string CPTransferencias::MontaConvenios(int16_t Ano, const std::string& mesInicial, const std::string& mesFinal,
                                             const std::string& UnidadeGestora, const std::string& TipoConvenio,
                                             const std::string& numeroPaginaAtual, int16_t tipoArquivo) {
  // The list is built inside trapped_page, so an error raised by the query or a conversion reaches
  // it before the host.
  return trapped_page(*this, "Convenios", [&] {
    return agreements_list(*this, Ano, mesInicial, mesFinal, UnidadeGestora, TipoConvenio, numeroPaginaAtual,
                           tipoArquivo);
  });
}

Variant CPTransferencias::MontaConveniosDetalhamento(int16_t UnidadeGestora, int16_t AnoConvenio,
                                                     const std::string& NumeroConvenio, int16_t TipoConvenio) {
  // An application folder with fewer than two pieces raises inside this body, so that error passes
  // through trapped_page as well. The page text is then wrapped because this member returns a
  // Variant.
  return Variant(trapped_page(*this, "Convenio Detalhamento", [&] {
    return agreement_detail(*this, UnidadeGestora, AnoConvenio, NumeroConvenio, TipoConvenio);
  }));
}

}  // namespace lumetra
