// The section frame (see contract_section.h).
#include "procurement/contract_section.h"

#include <memory>

#include "core/cabecalho.h"
#include "core/aplicacao_xml.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "platform/variant/error.h"
#include "services/query_runner.h"
#include "services/report_frame.h"

namespace lumetra {

std::string text_cell(const std::string& text, std::string_view align, std::string_view attributes) {
  std::string cell;
  append_cell_text(cell, text);
  return markup_cell(cell, align, attributes);
}

std::string markup_cell(const std::string& markup, std::string_view align, std::string_view attributes) {
  std::string cell = markup;
  cell += "||";
  cell += align;
  if (!attributes.empty()) {
    cell += "||";
    cell += attributes;
  }
  return cell;
}

std::string portal_link(const std::string& folder, const std::string& fixed_query,
                        const std::vector<std::pair<const char*, std::string>>& pairs, const char* title,
                        const std::string& text, const char* title_gap) {
  return portal_link_markup(folder, fixed_query, pairs, title, cell_text_escape(text), title_gap);
}

std::string portal_link_markup(const std::string& folder, const std::string& fixed_query,
                               const std::vector<std::pair<const char*, std::string>>& pairs, const char* title,
                               const std::string& markup, const char* title_gap) {
  std::string out = "<a href=\"/" + url_value(folder) + "/index.asp?" + fixed_query;
  for (const auto& [key, value] : pairs) {
    out += key;
    out += url_value(value);
  }
  out += "&numpaghist=1\"";
  out += title_gap;
  out += "title=\"";
  out += title;
  out += "\"  > ";
  out += markup;
  out += "</a>";
  return out;
}

std::string year_of(const Variant& date) {
  if (date.is_null()) return "";
  int y, m, d, hh, mm, ss;
  to_date(date).parts(y, m, d, hh, mm, ss);
  return std::to_string(y);
}

namespace {

// The header, the rows of `rs` and of every further pass `next(pass)` gives
// (null: none), the rendered table; on the open connection.
std::string render_rows(const ContractSectionSpec& spec, db::RecordsetRef rs,
                        const std::function<db::RecordsetRef(size_t pass)>& next) {
  if (spec.empty_without_works_status) {
    if (!rs || rs->eof()) return "";
    if (rs->field("dtSituacaoObra").is_null() && rs->field("dsSituacaoObra").is_null()) return "";
  }

  auto header = std::make_shared<Cabecalho>();
  header->colunasAgrupadoNome = std::vector<std::string>();
  if (spec.grouped) {
    const size_t span = spec.colspan > 0 ? static_cast<size_t>(spec.colspan) : spec.columns.size();
    header->colunasAgrupadoNome->push_back(
        text_cell(spec.title, spec.title_align, "class=\"Class_TDSilver\" colspan=\"" + std::to_string(span) + "\""));
  }
  header->colunasNome = std::vector<std::string>();
  for (const ContractColumn& c : spec.columns) header->colunasNome->push_back(c.header);

  const std::string folder =
      spec.folder == WebFolder::None ? std::string() : web_folder(spec.folder_path, spec.folder == WebFolder::Cleaned);
  if (spec.origin != 0 && lc_navigation_origin() == 0) set_lc_navigation_origin(spec.origin);
  if (spec.empty_text && (!rs || rs->eof())) return spec.empty_text;

  auto table = std::make_shared<tabela>();
  table->CabecalhoTabela = header;
  item* shown = nullptr;
  for (size_t pass = 0; rs; rs = next ? next(++pass) : db::RecordsetRef()) {
    while (!rs->eof()) {
      ContractRow row{*rs, folder, pass};
      if (!spec.folded || !spec.folded(row, shown)) {
        auto it = std::make_shared<item>();
        for (const ContractColumn& c : spec.columns) it->Dados.push_back(c.cell(row));
        table->Items.push_back(it);
        shown = it.get();
      }
      if (spec.first_row_only) break;
      rs->MoveNext();
    }
    rs->Close();
  }
  if (spec.classified_table) return table->MontaTabelaFornecedoresClassificados(true, false, true, false);
  return table->MontaTabela(spec.totals, false, true, false);
}

}  // namespace

std::string render_section(ReportObject& report, const ContractSectionSpec& spec,
                           const std::function<db::RecordsetRef()>& statement) {
  return render_walk(report, spec, [&](size_t pass) { return pass == 0 ? statement() : db::RecordsetRef(); });
}

std::string render_walk(ReportObject& report, const ContractSectionSpec& spec,
                        const std::function<db::RecordsetRef(size_t pass)>& statement) {
  return trapped_page(report, spec.report, [&]() -> std::string {
    report.conexao().tpConn = 3;
    report.conexao().AbreBanco(report.strConn, report.strData);
    return render_rows(spec, statement(0), statement);
  });
}

std::string render_section(ReportObject& report, std::string_view report_name,
                           const std::function<std::pair<db::RecordsetRef, const ContractSectionSpec*>()>& run) {
  return trapped_page(report, report_name, [&]() -> std::string {
    report.conexao().tpConn = 3;
    report.conexao().AbreBanco(report.strConn, report.strData);
    auto [rs, spec] = run();
    return render_rows(*spec, rs, nullptr);
  });
}

std::string render_detail_page(ReportObject& report, std::string_view report_name, const char* screen,
                               int16_t tipoArquivo, const std::function<void()>& before,
                               std::span<const DetailSection> sections) {
  return trapped_page(report, report_name, [&]() -> std::string {
    Tela page = CarregaTela(true, screen, report.caminhoAplicacao);
    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = page.Titulo;
    auto table = std::make_shared<tabela>();
    table->CabecalhoTabela = header;
    before();

    std::string collected;
    for (const DetailSection& s : sections) {
      if (!s.screen) continue;
      Tela tela = CarregaTela(true, s.screen, report.caminhoAplicacao);
      if (tela.Exibir || !s.gated) collected += s.call(tela.Titulo);
    }

    auto row = std::make_shared<item>();
    row->Dados.push_back(collected + "||left||style=\"padding: 0;\"");
    table->Items.push_back(row);
    return table->MontaTabela(true, tipoArquivo > 0, true, false);
  });
}

std::string federation_unit(ReportObject& report) {
  report.conexao().tpConn = 1;
  report.conexao().AbreBanco(report.strConn, report.strData);
  report.strSQL = "SELECT sg_UF FROM LC_Dim_Parametros where id_Parametros > 0";
  db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(report.strSQL, report.conexao());
  if (rs->eof()) throw Error(kErrDbEofBof);
  std::string uf = TrataNulo(rs->field("sg_UF"));
  rs->Close();
  report.conexao().FechaBanco();
  return uf;
}


}  // namespace lumetra
