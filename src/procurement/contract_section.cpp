// The section frame (see contract_section.h).
#include "procurement/contract_section.h"

#include <memory>
#include <string_view>
#include <vector>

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

namespace {

// Closes a cell string as TEXT||ALIGN, or TEXT||ALIGN||ATTRIBUTES when there are attributes;
// without them the third part is left out altogether.
void append_cell_end(std::string& cell, std::string_view align, std::string_view attributes) {
  cell += "||";
  cell += align;
  if (!attributes.empty()) {
    cell += "||";
    cell += attributes;
  }
}

// The link up to its text: every cell of a large page has one or two, so
// it is written in place rather than joined from temporaries.
void append_link_start(std::string& out, const std::string& folder, std::string_view fixed_query,
                       std::initializer_list<std::pair<const char*, std::string>> pairs, const char* title,
                       const char* title_gap) {
  out += "<a href=\"/";
  append_url_value(out, folder);
  out += "/index.asp?";
  out += fixed_query;
  // Each key is written raw and has to bring its own "&name="; the folder and the values go
  // through append_url_value.
  for (const auto& [key, value] : pairs) {
    out += key;
    append_url_value(out, value);
  }
  out += "&numpaghist=1\"";
  out += title_gap;
  out += "title=\"";
  out += title;
  out += "\"  > ";
}

}  // namespace

std::string text_cell(std::string_view text, std::string_view align, std::string_view attributes) {
  std::string cell;
  // Of the 8 spare characters 4 are for the two separators, the rest for a little growth in
  // escaping.
  cell.reserve(text.size() + align.size() + attributes.size() + 8);
  append_cell_text(cell, text);
  append_cell_end(cell, align, attributes);
  return cell;
}

// Nothing is escaped here: values inside `markup` must be escaped already, and a "||" in it would
// end the cell's text early. Taken by value so that a temporary link grows in place.
std::string markup_cell(std::string markup, std::string_view align, std::string_view attributes) {
  append_cell_end(markup, align, attributes);
  return markup;
}

namespace {

// The whole link, its text written by `text(out)`.
template <class Text>
std::string link(const std::string& folder, std::string_view fixed_query,
                 std::initializer_list<std::pair<const char*, std::string>> pairs, const char* title,
                 size_t text_size, const char* title_gap, Text&& text) {
  std::string out;
  // 160 is an estimate for the tag around the text; a longer link just grows the string.
  out.reserve(160 + text_size);
  append_link_start(out, folder, fixed_query, pairs, title, title_gap);
  text(out);
  out += "</a>";
  return out;
}

}  // namespace

std::string portal_link(const std::string& folder, std::string_view fixed_query,
                        std::initializer_list<std::pair<const char*, std::string>> pairs, const char* title,
                        std::string_view text, const char* title_gap) {
  return link(folder, fixed_query, pairs, title, text.size(), title_gap,
              [&](std::string& out) { append_cell_text(out, text); });
}

std::string portal_link_markup(const std::string& folder, std::string_view fixed_query,
                               std::initializer_list<std::pair<const char*, std::string>> pairs, const char* title,
                               std::string_view markup, const char* title_gap) {
  return link(folder, fixed_query, pairs, title, markup.size(), title_gap, [&](std::string& out) { out += markup; });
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
  // Looks at the first row without moving, so the loop below still starts on it. One of the two
  // fields being filled is enough to keep the section.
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

  // Each ContractRow refers to this string, so it has to live until the last row is built.
  const std::string folder =
      spec.folder == WebFolder::None ? std::string() : web_folder(spec.folder_path, spec.folder == WebFolder::Cleaned);
  // Done before the empty-text return, so a section without rows marks its origin too; one dropped
  // by the works status test above does not. An origin that is already set stays.
  if (spec.origin != 0 && lc_navigation_origin() == 0) set_lc_navigation_origin(spec.origin);
  if (spec.empty_text && (!rs || rs->eof())) return spec.empty_text;

  auto table = std::make_shared<tabela>();
  table->CabecalhoTabela = header;
  item* shown = nullptr;
  // A null result ends the walk; an empty one does not, it adds no rows and the next pass runs.
  // `pass` is raised before the call, so `next` is first asked for pass 1.
  for (size_t pass = 0; rs; rs = next ? next(++pass) : db::RecordsetRef()) {
    while (!rs->eof()) {
      ContractRow row{*rs, folder, pass};
      // `shown` is kept from one pass to the next, so the first row of a pass can fold into the
      // last row of the pass before. A folded row leaves `shown` as it was, and several rows in a
      // run can join the same one.
      if (!spec.folded || !spec.folded(row, shown)) {
        auto it = std::make_shared<item>();
        for (const ContractColumn& c : spec.columns) it->Dados.push_back(c.cell(row));
        table->Items.push_back(it);
        // A plain pointer is enough: the table holds the item for as long as the loop uses it.
        shown = it.get();
      }
      // Leaves the current pass after one record, folded or not; in a walk every later pass still
      // gives its own first record.
      if (spec.first_row_only) break;
      rs->MoveNext();
    }
    // Closed before the loop's step runs the next statement on the same connection.
    rs->Close();
  }
  // The classification table ignores `totals`.
  if (spec.classified_table) return table->MontaTabelaFornecedoresClassificados(true, false, true, false);
  return table->MontaTabela(spec.totals, false, true, false);
}

}  // namespace

std::string render_section(ReportObject& report, const ContractSectionSpec& spec,
                           const std::function<db::RecordsetRef()>& statement) {
  // The single statement is a walk whose pass 1 is already null.
  return render_walk(report, spec, [&](size_t pass) { return pass == 0 ? statement() : db::RecordsetRef(); });
}

std::string render_walk(ReportObject& report, const ContractSectionSpec& spec,
                        const std::function<db::RecordsetRef(size_t pass)>& statement) {
  // Connecting happens inside the trap, so a failed connection also becomes the section's error
  // text.
  return trapped_page(report, spec.report, [&]() -> std::string {
    report.conexao().tpConn = 3;
    report.conexao().AbreBanco(report.strConn, report.strData);
    // `statement(0)` is an argument and so runs before render_rows starts; the same function then
    // serves passes 1 and up.
    return render_rows(spec, statement(0), statement);
  });
}

std::string render_section(ReportObject& report, std::string_view report_name,
                           const std::function<std::pair<db::RecordsetRef, const ContractSectionSpec*>()>& run) {
  return trapped_page(report, report_name, [&]() -> std::string {
    report.conexao().tpConn = 3;
    report.conexao().AbreBanco(report.strConn, report.strData);
    // `spec` is a bare pointer that is read after `run` has returned: it must not be null nor
    // point to a local of `run`.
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
    // Has to come before the sections, whose calls may depend on the state it sets.
    before();

    std::vector<std::string> texts;
    texts.reserve(sections.size());
    for (const DetailSection& s : sections) {
      if (!s.screen) continue;
      Tela tela = CarregaTela(true, s.screen, report.caminhoAplicacao);
      // An ungated section runs whatever its entry's Exibir says; the entry is loaded all the
      // same, for the title.
      if (tela.Exibir || !s.gated) texts.push_back(s.call(tela.Titulo));
    }
    constexpr std::string_view kCellEnd = "||left||style=\"padding: 0;\"";
    // A "||" in the joined texts, or one they make with the cell's end,
    // would end the cell's text there: such a page is joined as one cell.
    size_t size = 0;
    // True when the joined texts would hold a "||". Empty texts are skipped so that `last` stays
    // the last character really written: "x|", "", "|y" join to "x||y" and are caught.
    bool splittable = false;
    char last = 0;
    for (const std::string& t : texts) {
      if (t.empty()) continue;
      size += t.size();
      splittable = splittable || (last == '|' && t.front() == '|') || t.find("||") != std::string::npos;
      last = t.back();
    }
    // A final "|" would run into kCellEnd as "|||left", and the text would be cut one character
    // short.
    splittable = splittable || last == '|';
    auto row = std::make_shared<item>();
    table->Items.push_back(row);

    // A page of a large supplier is megabytes, and every buffer of that size
    // is fresh memory to fault in: the frame is drawn around a one-character
    // stand-in and the texts are written once, into the page itself.
    if (tipoArquivo <= 0 && !splittable) {
      row->Dados.push_back(std::string("\x01") + std::string(kCellEnd));
      const std::string frame = table->MontaTabela(true, false, true, false);
      const size_t at = frame.find('\x01');
      if (at != std::string::npos && frame.find('\x01', at + 1) == std::string::npos) {
        std::string out;
        out.reserve(frame.size() - 1 + size);
        out.append(frame, 0, at);
        for (std::string& t : texts) {
          out += t;
          // Swapping with an empty string gives the buffer back at once, where clear() may keep
          // it; the page and all its parts are then not held together.
          std::string().swap(t);
        }
        out.append(frame, at + 1);
        return out;
      }
      row->Dados.clear();
    }

    std::string cell;
    cell.reserve(size + kCellEnd.size());
    for (std::string& t : texts) {
      cell += t;
      std::string().swap(t);
    }
    cell += kCellEnd;
    row->Dados.push_back(std::move(cell));
    return table->MontaTabela(true, tipoArquivo > 0, true, false);
  });
}

std::string federation_unit(ReportObject& report) {
  // Sets the report's connection to kind 1 and closes it at the end; the section frames set kind 3
  // and open it again for themselves.
  report.conexao().tpConn = 1;
  report.conexao().AbreBanco(report.strConn, report.strData);
  report.strSQL = "SELECT sg_UF FROM LC_Dim_Parametros where id_Parametros > 0";
  db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(report.strSQL, report.conexao());
  if (rs->eof()) throw Error(kErrDbEofBof);
  // Copied out before the recordset is closed.
  std::string uf = TrataNulo(rs->field("sg_UF"));
  rs->Close();
  report.conexao().FechaBanco();
  return uf;
}


}  // namespace lumetra
