// Rendering of the report table: paging bars, start tag, header, zebra rows,
// the totals row (or the contract subtotals) and the export file. Money is
// summed as Currency, never as binary floating point, so a column of cents
// adds up exactly. In file mode each row is written as soon as it is
// rendered, so a long export never holds the whole table in memory.
#include "core/tabela.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/mman.h>

#include "core/cell_string.h"
#include "core/encoders.h"
#include "core/error_text.h"
#include "core/mod_basico.h"
#include "platform/exporter/exporter.h"
#include "platform/files/file_errors.h"
#include "platform/text/codepage.h"
#include "platform/text/page_buffer.h"
#include "services/temp_files.h"

namespace lumetra {

namespace {

constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kSilver = "#F5F5F5";

}  // namespace

// A column's running total: empty, an amount, or the marker of a cell that
// is blank ("ignorar") or not money ("naonumero").
struct tabela::RowWriter::ColumnTotal {
  enum class State { Empty, Amount, Marker } state = State::Empty;
  Currency amount;
};

namespace {

using ColumnTotal = tabela::RowWriter::ColumnTotal;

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

// A page text in a new buffer past the allocator's largest reusable block
// (32 MB) is a fresh mapping, faulted in 4 KB at a time while the rows are
// written (the thread's kept buffer spares that to the pages after it). The
// room just ahead of the text is populated in calls of 16 MB instead, and
// only as the text reaches it, so room reserved but never written is never
// touched. (Asking for huge pages as well was measured
// again: under memory pressure the kernel's compaction for them made a
// 100,000-row page up to three times slower.) `populated` is how far the
// text's buffer is populated; it starts at 0 for a new buffer.
void back_page_text(std::string& text, size_t& populated) {
  constexpr size_t kLarge = size_t{32} << 20;
  constexpr size_t kAhead = size_t{16} << 20;
  constexpr uintptr_t kPage = 4096;
  if (text.capacity() < kLarge || text.size() + kAhead / 2 < populated) return;
  const uintptr_t base = reinterpret_cast<uintptr_t>(text.data());
  uintptr_t begin = (base + std::max(populated, text.size()) + kPage - 1) & ~(kPage - 1);
  uintptr_t end = std::min(base + text.capacity(), begin + kAhead) & ~(kPage - 1);
  populated = text.capacity();  // nothing more to populate unless the call below does part of it
  if (end <= begin) return;
  populated = end - base;
#ifdef MADV_POPULATE_WRITE
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

}  // namespace

// The export file: each line in Windows-1252 followed by CR LF. The lines go
// to a hidden temporary file beside `path`, renamed to `path` once complete,
// so the name handed out never holds half a table; a table that fails (or is
// abandoned) removes both.
class TableFile {
 public:
  explicit TableFile(const std::string& path) : path_(path) {
    size_t slash = path.find_last_of('/');
    temp_ = exporter::new_temporary_file(slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
    f_ = std::fopen(temp_.c_str(), "wb");
    if (!f_) {
      int err = errno;
      discard();
      throw file_error(kErrPathFileAccess, "Não foi possível abrir o arquivo", path, std::strerror(err));
    }
  }
  ~TableFile() {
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
    throw file_error(kErrPathFileAccess, "Não foi possível gravar o arquivo", path_, std::strerror(errno));
  }
  std::string path_;
  std::string temp_;
  std::FILE* f_ = nullptr;
  std::string line_;
  bool done_ = false;
};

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

tabela::RowWriter::RowWriter(tabela& table, Totals kind, bool parExibeSomaGenerica, bool parArquivo, bool criaTMP,
                             bool RetiraPagTop)
    : table_(&table), colour_(kSilver) {
  std::string& id = table.id;
  try {
    if (!RetiraPagTop) out_ += table.MontaAnteriorProxima("tbPageTop");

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
    out_ += "<table ";
    out_ += id_attribute;
    out_ += " legenda=\"";
    append_html_escaped(out_, table.LegendaHistorico);
    out_ += '"';
    if (!table.NovoCabecalhoHistorico.empty()) {
      out_ += " novocab=\"";
      append_html_escaped(out_, table.NovoCabecalhoHistorico);
      out_ += '"';
    }
    out_ += '>';
    if (!table.CabecalhoTabela) throw Error(kErrObjectNotSet);
    out_ += table.CabecalhoTabela->MontaCabecalho(id);
    // The first counted row decides the rest when it comes.
    totals_allowed_ = kind == Totals::Generic && id != "tbHistorico" && parExibeSomaGenerica &&
                      table.CabecalhoTabela->QuantidadeColunas() > 0;

    // Page mode appends every row to the text; file mode writes the text so
    // far as the first line and then one line per row.
    if (parArquivo && criaTMP) {
      path_ = zzzGeraNomeTemporario();
      file_ = std::make_unique<TableFile>(path_);
      file_->write_line(out_);
      out_.clear();
    }
  } catch (...) {
    fail();
  }
}

tabela::RowWriter::RowWriter(RowWriter&&) noexcept = default;
tabela::RowWriter::~RowWriter() = default;  // an unfinished file goes with it

void tabela::RowWriter::fail() {
  Error e = current_error();
  if (file_) file_->discard();
  std::string out = "Ocorreu o seguinte erro ao montar a Tabela ";
  append_html_escaped(out, table_->id);
  out += ": " + std::to_string(e.number()) + " - ";
  append_html_escaped(out, e.description());
  failure_ = std::move(out);
}

void tabela::RowWriter::write(item& row) {
  colour_ = colour_ == kSilver ? kWhite : kSilver;
  row.LineColor = colour_;
  ++number_;
  if (file_) {
    line_.clear();
    row.append_html(line_, table_->id, number_, false);
    file_->write_line(line_);
    return;
  }
  // The first row's cells are the least its markup takes: a page that
  // joins whole tables in one cell writes megabytes in that row, and each
  // regrowth of the text would copy them into fresh memory.
  if (number_ == 1) {
    size_t least = 0;
    for (const std::string& cell : row.Dados) least += cell.size() + 160;
    out_.reserve(out_.size() + least + 4096);
  }
  const size_t before = out_.size();
  const char* buffer = out_.data();
  row.append_html(out_, table_->id, number_, false);
  if (out_.data() != buffer) populated_ = 0;  // a new buffer
  // The first row tells about how long the page text will be (a table of
  // one row and its totals has room for them already). A long one goes on
  // in the thread's kept buffer, faulted in by the pages before it.
  if (number_ == 1 && expected_ > 2) {
    const size_t need = out_.size() + (out_.size() - before) * (expected_ - 1) * 9 / 8 + 256;
    if (need >= page_buffer::kWorthKeeping) {
      size_t written = 0;
      std::string kept = page_buffer::take(written);
      if (kept.capacity() < need) {
        kept.reserve(need);
        written = 0;
      }
      kept.append(out_);
      out_.swap(kept);
      populated_ = written;
    } else {
      const char* at = out_.data();
      out_.reserve(need);
      if (out_.data() != at) populated_ = 0;
    }
  }
  back_page_text(out_, populated_);
}

void tabela::RowWriter::row(item& row) {
  if (failure_) return;
  try {
    if (!decided_ && !row.excluded_from_totals) {
      decided_ = true;
      summing_ = totals_allowed_ && row.ExisteColunaAcumulativa();
      if (summing_) running_.resize(row.RetornaQuantidadeColunasAPartirdoItem());
    }
    if (summing_) accumulate(running_, row);
    write(row);
  } catch (...) {
    fail();
  }
}

std::string tabela::RowWriter::finish() {
  if (!failure_) {
    try {
      if (summing_) {
        // The totals row stays in Items, as after MontaTabela.
        table_->Items.push_back(totals_row("Totais", running_));
        write(*table_->Items.back());
      }
      std::string end = "</table>" + table_->MontaAnteriorProxima("tbPageBottom");
      if (!file_) {
        out_ += end;
        return std::move(out_);
      }
      file_->write_line(end);
      file_->finish();
      return path_;
    } catch (...) {
      fail();
    }
  }
  return std::move(*failure_);
}

tabela::RowWriter tabela::write_rows(bool parExibeSomaGenerica, bool parArquivo, bool criaTMP, bool RetiraPagTop) {
  return RowWriter(*this, Totals::Generic, parExibeSomaGenerica, parArquivo, criaTMP, RetiraPagTop);
}

std::string tabela::render(Totals kind, bool parExibeSomaGenerica, bool parArquivo, bool criaTMP, bool RetiraPagTop) {
  // The plain totals are summed while the rows are written (one pass over
  // rows that no longer fit the cache); the contract subtotals are rows of
  // their own, put in place first.
  RowWriter writer(*this, kind == Totals::PerInstrument ? Totals::None : kind, parExibeSomaGenerica, parArquivo,
                   criaTMP, RetiraPagTop);
  if (writer.failure_) return writer.finish();
  if (kind == Totals::PerInstrument) {
    try {
      const item* first = Items.empty() ? nullptr : first_counted(Items);
      if (id != "tbHistorico" && parExibeSomaGenerica && CabecalhoTabela->QuantidadeColunas() > 0 && first &&
          first->ExisteColunaAcumulativa()) {
        add_totals_rows(kind);
      }
    } catch (...) {
      writer.fail();
      return writer.finish();
    }
  }
  writer.expect_rows(Items.size() + 1);
  for (size_t i = 0, body = Items.size(); i < body && !writer.failure_; ++i) {
    if (!Items[i]) {
      try {
        throw Error(kErrObjectNotSet);
      } catch (...) {
        writer.fail();
      }
      break;
    }
    writer.row(*Items[i]);
  }
  return writer.finish();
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
