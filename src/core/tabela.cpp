// Rendering of the report table: paging bars, start tag, header, zebra rows,
// the totals row (or the contract subtotals) and the export file. Money is
// summed as Currency, never as binary floating point, so a column of cents
// adds up exactly. In file mode each row is written as soon as it is
// rendered, so a long export never holds the whole table in memory.
#include "core/tabela.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/mman.h>

#include "core/cell_string.h"
#include "core/encoders.h"
#include "core/error_text.h"
#include "core/mod_basico.h"
#include "platform/exporter/exporter.h"
#include "platform/text/codepage.h"
#include "services/temp_files.h"

namespace lumetra {

namespace {

constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kSilver = "#F5F5F5";

// A column's running total: empty, an amount, or the marker of a cell that
// is blank ("ignorar") or not money ("naonumero").
struct ColumnTotal {
  enum class State { Empty, Amount, Marker } state = State::Empty;
  Currency amount;
};

// A row's cell read as RetornaValor reads it: an amount adds up, a marker
// voids the column, Empty changes nothing.
void add_value(ColumnTotal& total, const item& row, size_t column) {
  Currency amount;
  switch (row.money_value(static_cast<int16_t>(column + 1), amount)) {
    case item::CellValue::Amount:
      if (total.state == ColumnTotal::State::Marker) return;
      total.amount += amount;
      total.state = ColumnTotal::State::Amount;
      return;
    case item::CellValue::Blank:
    case item::CellValue::NotMoney: total.state = ColumnTotal::State::Marker; return;
    case item::CellValue::Empty: return;
  }
}

// The cells after the first of a totals row: each sum right-aligned, each
// voided column an empty cell.
void append_total_cells(std::vector<std::string>& cells, const std::vector<ColumnTotal>& totals) {
  for (size_t c = 1; c < totals.size(); ++c) {
    if (totals[c].state == ColumnTotal::State::Amount) {
      cells.push_back(FormataMoeda(Variant(totals[c].amount), 2) + "||right");
    } else {
      cells.push_back("||");
    }
  }
}

const item& row_at(const std::vector<std::shared_ptr<item>>& rows, size_t i) {
  if (!rows[i]) throw Error(kErrObjectNotSet);
  return *rows[i];
}

// The first row the totals row counts (rows left out of the totals are
// skipped), or nullptr when there is none.
const item* first_counted(const std::vector<std::shared_ptr<item>>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!row_at(rows, i).excluded_from_totals) return rows[i].get();
  }
  return nullptr;
}

// Adds one row's values to the running totals of columns 1..n. A row with
// fewer cells adds nothing past its last one, as RetornaValor reads them.
void accumulate(std::vector<ColumnTotal>& totals, const item& row) {
  if (row.excluded_from_totals) return;
  for (size_t c = 0; c < totals.size(); ++c) add_value(totals[c], row, c);
}

std::string instrument_plural(std::string_view instrument) {
  if (instrument == "Contrato") return "Contratos";
  if (instrument == "Autorização de Compras") return "Autorizações de Compras";
  if (instrument == "Carta Contrato") return "Cartas Contrato";
  if (instrument == "Ordem de Execução de Serviço") return "Ordens de Execução de Serviço";
  return "";
}

std::shared_ptr<item> totals_row(std::string first_cell, const std::vector<ColumnTotal>& totals) {
  auto row = std::make_shared<item>();
  row->Dados.push_back(std::move(first_cell));
  append_total_cells(row->Dados, totals);
  return row;
}

// The export file: each line in Windows-1252 followed by CR LF. The lines go
// to a hidden temporary file beside `path`, renamed to `path` once complete,
// so the name handed out never holds half a table; a table that fails (or is
// abandoned) removes both.
class ExportFile {
 public:
  explicit ExportFile(const std::string& path) : path_(path) {
    size_t slash = path.find_last_of('/');
    temp_ = exporter::new_temporary_file(slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
    f_ = std::fopen(temp_.c_str(), "wb");
    if (!f_) {
      int err = errno;
      discard();
      throw Error(kErrPathFileAccess, "Não foi possível abrir o arquivo " + path + ": " + std::strerror(err));
    }
  }
  ~ExportFile() {
    if (!done_) discard();
  }
  void write_line(std::string_view utf8) {
    line_.clear();
    append_windows1252(line_, utf8);
    line_ += "\r\n";
    if (std::fwrite(line_.data(), 1, line_.size(), f_) != line_.size()) fail();
  }
  void finish() {
    std::FILE* f = f_;
    f_ = nullptr;
    if (std::fclose(f) != 0) fail();
    chmod(temp_.c_str(), 0644);  // the web server reads it back
    if (std::rename(temp_.c_str(), path_.c_str()) != 0) fail();
    done_ = true;
  }
  // Closes and removes the temporary file and the name it was to take.
  void discard() {
    if (f_) std::fclose(f_);
    f_ = nullptr;
    unlink(temp_.c_str());
    unlink(path_.c_str());
    done_ = true;
  }

 private:
  [[noreturn]] void fail() {
    throw Error(kErrPathFileAccess, "Não foi possível gravar o arquivo " + path_ + ": " + std::strerror(errno));
  }
  std::string path_;
  std::string temp_;
  std::FILE* f_ = nullptr;
  std::string line_;
  bool done_ = false;
};

// A page text past the allocator's largest reusable block (32 MB) is a fresh
// mapping on every render, faulted in 4 KB at a time while the rows are
// written. The reserved buffer is populated in one call instead. (Asking for
// huge pages as well was measured again: under memory pressure the kernel's
// compaction for them made a 100,000-row page up to three times slower.)
void back_page_text(std::string& text) {
  constexpr size_t kLarge = size_t{32} << 20;
  constexpr uintptr_t kPage = 4096;
  if (text.capacity() < kLarge) return;
  uintptr_t begin = (reinterpret_cast<uintptr_t>(text.data() + text.size()) + kPage - 1) & ~(kPage - 1);
  uintptr_t end = (reinterpret_cast<uintptr_t>(text.data()) + text.capacity()) & ~(kPage - 1);
  if (end <= begin) return;
#ifdef MADV_POPULATE_WRITE
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

}  // namespace

void tabela::add_totals_rows(Totals kind) {
  size_t n = first_counted(Items)->RetornaQuantidadeColunasAPartirdoItem();
  std::vector<ColumnTotal> totals(n);
  if (kind == Totals::Generic) {
    for (size_t i = 0; i < Items.size(); ++i) accumulate(totals, row_at(Items, i));
    Items.push_back(totals_row("Totais", totals));
    return;
  }
  // Per instrument: a subtotal after each run of rows with the same third cell.
  std::vector<std::shared_ptr<item>> rows;
  rows.reserve(Items.size() + 8);
  for (size_t i = 0; i < Items.size(); ++i) {
    const item& row = row_at(Items, i);
    if (row.Dados.size() < 3) throw Error(kErrSubscript);
    std::string_view instrument = cell_text(row.Dados[2]);
    accumulate(totals, row);
    rows.push_back(Items[i]);
    bool last_of_group = i + 1 == Items.size() || !Items[i + 1] || Items[i + 1]->Dados.size() < 3 ||
                         cell_text(Items[i + 1]->Dados[2]) != instrument;
    if (last_of_group) {
      rows.push_back(totals_row("Totais de " + instrument_plural(instrument) + " por Página", totals));
      totals.assign(n, ColumnTotal{});
    }
  }
  Items = std::move(rows);
}

std::string tabela::render(Totals kind, bool parExibeSomaGenerica, bool parArquivo, bool criaTMP, bool RetiraPagTop) {
  std::unique_ptr<ExportFile> file;
  try {
    std::string out;
    if (!RetiraPagTop) out += MontaAnteriorProxima("tbPageTop");

    std::string id_attribute;
    if (!id.empty()) {
      CellPieces p = split_cell(id);
      std::string rest = p.count >= 2 ? " " + std::string(p.align) : std::string();
      id = std::string(p.text);
      id_attribute = " id=\"" + html_escape(id) + "\"" + rest;
    } else {
      id = "tbTabela";
      id_attribute = "id=\"tbTabela\"";
    }
    out += "<table ";
    out += id_attribute;
    out += " legenda=\"";
    append_html_escaped(out, LegendaHistorico);
    out += '"';
    if (!NovoCabecalhoHistorico.empty()) {
      out += " novocab=\"";
      append_html_escaped(out, NovoCabecalhoHistorico);
      out += '"';
    }
    out += '>';
    if (!CabecalhoTabela) throw Error(kErrObjectNotSet);
    out += CabecalhoTabela->MontaCabecalho(id);

    const item* first = Items.empty() ? nullptr : first_counted(Items);
    bool totals = kind != Totals::None && id != "tbHistorico" && parExibeSomaGenerica &&
                  CabecalhoTabela->QuantidadeColunas() > 0 && first && first->ExisteColunaAcumulativa();
    // A page sums the plain totals while it writes the rows (one pass over
    // rows that no longer fit the cache); an export file and the contract
    // subtotals sum first, so a failing sum leaves no file behind.
    bool sum_while_writing = totals && kind == Totals::Generic && !(parArquivo && criaTMP);
    std::vector<ColumnTotal> running;
    if (sum_while_writing) {
      running.resize(first->RetornaQuantidadeColunasAPartirdoItem());
    } else if (totals) {
      add_totals_rows(kind);
    }

    // Page mode appends every row to the text; file mode writes the text so
    // far as the first line and then one line per row.
    std::string line;
    std::string* sink = &out;
    std::string path;
    if (parArquivo && criaTMP) {
      path = zzzGeraNomeTemporario();
      file = std::make_unique<ExportFile>(path);
      file->write_line(out);
      sink = &line;
    }
    const char* colour = kSilver;
    const size_t rows = Items.size() + (sum_while_writing ? 1 : 0);
    // The first row's cells are the least its markup takes: a page that
    // joins whole tables in one cell writes megabytes in that row, and each
    // regrowth of the text would copy them into fresh memory.
    if (!file && !Items.empty() && Items[0]) {
      size_t first = 0;
      for (const std::string& cell : Items[0]->Dados) first += cell.size() + 160;
      out.reserve(out.size() + first + 4096);
    }
    auto write_row = [&](size_t i) {
      colour = colour == kSilver ? kWhite : kSilver;
      Items[i]->LineColor = colour;
      if (file) line.clear();
      size_t before = sink->size();
      Items[i]->append_html(*sink, id, static_cast<int32_t>(i + 1), false);
      if (file) file->write_line(line);
      // The first row tells about how long the page text will be (a table of
      // one row and its totals has room for them already).
      if (i == 0 && !file && Items.size() > 1) {
        out.reserve(out.size() + (out.size() - before) * (rows - 1) * 9 / 8 + 256);
        back_page_text(out);
      }
    };
    for (size_t i = 0, body = Items.size(); i < body; ++i) {
      if (!Items[i]) throw Error(kErrObjectNotSet);
      if (sum_while_writing) accumulate(running, *Items[i]);
      write_row(i);
    }
    if (sum_while_writing) {
      Items.push_back(totals_row("Totais", running));
      write_row(Items.size() - 1);
    }
    std::string end = "</table>" + MontaAnteriorProxima("tbPageBottom");
    if (!file) {
      out += end;
      return out;
    }
    file->write_line(end);
    file->finish();
    return path;
  } catch (...) {
    Error e = current_error();
    if (file) file->discard();
    std::string out = "Ocorreu o seguinte erro ao montar a Tabela ";
    append_html_escaped(out, id);
    out += ": " + std::to_string(e.number()) + " - ";
    append_html_escaped(out, e.description());
    return out;
  }
}

std::string tabela::MontaTabela(bool parExibeSomaGenerica, bool parArquivo, bool criaTMP, bool RetiraPagTop) {
  return render(Totals::Generic, parExibeSomaGenerica, parArquivo, criaTMP, RetiraPagTop);
}

std::string tabela::MontaTabelaFornecedoresClassificados(bool parExibeSomaGenerica, bool parArquivo, bool criaTMP,
                                                         bool RetiraPagTop) {
  return render(Totals::None, parExibeSomaGenerica, parArquivo, criaTMP, RetiraPagTop);
}

std::string tabela::MontaTabelaContratos(bool parExibeSomaGenerica, bool parArquivo, bool criaTMP, bool RetiraPagTop) {
  return render(Totals::PerInstrument, parExibeSomaGenerica, parArquivo, criaTMP, RetiraPagTop);
}

std::string tabela::MontaAnteriorProxima(const std::string& bar_id) const {
  if (URLAntes.empty() && URLDepois.empty()) return "";
  // Every paging link: the wait sign, the history trimmed, then the page.
  std::string link_start = "<a href=\"javascript:exibirAguarde();";
  if (!codigoHistorico.empty()) {
    link_start += "ExcluirHistorico('";
    append_js_string_in_link(link_start, codigoHistorico);
    link_start += "');";
  }
  link_start += "location.href='";
  auto append_link = [&](std::string& out, std::string_view target, std::string_view suffix, std::string_view text) {
    out += link_start;
    append_js_string_in_link(out, target);
    out += suffix;
    out += "';\">";
    out += text;
    out += "</a>";
  };

  std::string out = "<table id=\"";
  append_html_escaped(out, bar_id);
  out += "\" width=\"100%\"><tr class=\"Class_TituloRel\"><td align=\"center\">";
  if (!URLAntes.empty()) append_link(out, URLAntes, "", "Página&nbsp;anterior&nbsp;");
  if (!URLLinkPaginas.empty() && URLQtdPaginas > 0) {
    if (URLQtdPaginas > 32767) throw Error(kErrOverflow);
    for (int32_t page = 1; page <= URLQtdPaginas; ++page) {
      if (page > 1 && (page - 1) % 30 == 0) out += "</td></tr><tr class=\"Class_TituloRel\"><td align=\"center\">";
      std::string number = std::to_string(page);
      if (page == URLPaginaAtual) {
        out += number;
      } else {
        append_link(out, URLLinkPaginas, number, number);
      }
      out += "&nbsp;";
    }
  }
  if (!URLDepois.empty()) append_link(out, URLDepois, "", "Próxima&nbsp;página");
  out += "</td></tr></table>";
  return out;
}

void tabela::GeraLinkAnterior(const std::string& link, const std::string& elemento) {
  link_anterior_ = ShiftQueryKey(link, elemento, -2);
}

}  // namespace lumetra
