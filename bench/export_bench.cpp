// The cost of the spreadsheet export on a long report: 50,000 rows of the
// table model's HTML to XLSX through the export component, side by side
// with a bare libxlsxwriter loop that writes the same cells (already typed)
// in the library's default mode and in its constant-memory mode, which the
// component uses. The component's figure includes reading the HTML. Peak
// memory is the process's, reported after the component's run (the report
// text itself, as the host holds it, is part of it).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>
#include <libxml/HTMLparser.h>
#include <xlsxwriter.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "bench_warehouse.h"
#include "core/mod_basico.h"
#include "platform/exporter/exporter.h"
#include "platform/exporter/html_grid.h"

namespace {

constexpr int kRows = 50000;
const char* const kUnits[] = {"Secretaria de Saúde", "Secretaria de Educação", "Manutenção de Vias", "Gabinete"};

// "R$ " text of an amount in cents, as the reports write it.
std::string money(long cents) { return lumetra::FormataMoeda(lumetra::Variant(lumetra::Currency::from_scaled(int64_t(cents) * 100)), 2); }

long amount(int row, int col) { return (long(row) * 7919 + col * 104729) % 100000000 - (col == 4 ? 5000000 : 0); }

// The report as the table model writes it.
const std::string& report() {
  static const std::string html = [] {
    std::string h =
        "<table id=\"tbTabela\" legenda=\"\"><tr><th class=\"Class_TituloCorFundo\" colspan='8' align='center'>"
        "<div style=\"text-align:center;\">Despesa por Unidade</div></th></tr>"
        "<tr Class='Class_TituloRel'><th  align=\"left\" colspan=\"3\">Empenho</th><th  align=\"center\" colspan=\"5\">Valores</th></tr>"
        "<tr Class='Class_TituloRel'><th  align=\"left\" >Unidade</th><th>Número</th><th>Data</th><th>Empenhado</th>"
        "<th>Liquidado</th><th>Pago</th><th>Anulado</th><th>A Pagar</th></tr>";
    h.reserve(size_t(kRows) * 700);
    for (int r = 0; r < kRows; ++r) {
      h += "<tr id=\"tbTabela_parLinha" + std::to_string(r + 1) +
           "\" bgcolor=\"#FFFFFF\" Class=\"Class_Relatorio\" onmouseover=\"mudar_cor_over(this);\" "
           "onmouseout=\"mudar_cor_out(this,'#FFFFFF');\">";
      h += "<td  style=\"white-space: nowrap;\" align=\"left\">" + std::string(kUnits[r % 4]) + "</td>";
      h += "<td  style=\"white-space: nowrap;\" align=\"center\">2023NE" + std::to_string(100000 + r) + "</td>";
      char date[16];
      snprintf(date, sizeof date, "%02d/%02d/2023", r % 28 + 1, r % 12 + 1);
      h += "<td  style=\"white-space: nowrap;\" align=\"center\">" + std::string(date) + "</td>";
      for (int c = 3; c < 8; ++c) h += "<td  style=\"white-space: nowrap;\" align=\"right\">" + money(amount(r, c)) + "</td>";
      h += "</tr>";
    }
    h += "<tr><td>Totais</td><td></td><td></td>";
    for (int c = 3; c < 8; ++c) h += "<td align=\"right\">R$ 0,00</td>";
    h += "</tr></table>";
    return h;
  }();
  return html;
}

// The output folder, removed at exit.
std::string folder() {
  static const bench::Installation output;
  return output.root + "/";
}

long peak_rss_mb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss / 1024;
}

void BM_ComponentHtmlToXlsx(benchmark::State& state) {
  const std::string& html = report();
  for (auto _ : state) {
    std::string path = lumetra::exporter::XlsxExporter().save_html(html, "relatorio", folder());
    benchmark::DoNotOptimize(path);
  }
  state.counters["rows"] = kRows;
  state.counters["html_MB"] = double(html.size()) / (1 << 20);
  state.counters["peak_rss_MB"] = double(peak_rss_mb());
}
BENCHMARK(BM_ComponentHtmlToXlsx)->Unit(benchmark::kMillisecond)->Iterations(5);

// The other kinds on the same report, for comparison.
void BM_ComponentHtmlToOtherKinds(benchmark::State& state) {
  std::unique_ptr<lumetra::exporter::FormatExporter> exporter = lumetra::exporter::exporter_for_kind(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(exporter->save_html(report(), "relatorio", folder()));
  state.SetLabel(exporter->extension());
}
BENCHMARK(BM_ComponentHtmlToOtherKinds)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reading the HTML into the grid alone, the part the bare loop does not do.
void BM_ComponentReadHtmlOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(lumetra::exporter::grid_from_html(report()));
}
BENCHMARK(BM_ComponentReadHtmlOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// libxml2's HTML parser with callbacks that do nothing: what reading the
// report cost before the component read its own HTML with its quick reader
// (and what it still costs for HTML the quick reader hands over).
void BM_ParserAloneNoCallbacks(benchmark::State& state) {
  const std::string& html = report();
  for (auto _ : state) {
    htmlSAXHandler sax{};
    sax.startElement = [](void*, const xmlChar*, const xmlChar**) {};
    sax.endElement = [](void*, const xmlChar*) {};
    sax.characters = [](void*, const xmlChar*, int) {};
    htmlParserCtxtPtr ctxt = htmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
    htmlCtxtUseOptions(ctxt, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    for (size_t pos = 0; pos < html.size(); pos += 1 << 16) {
      size_t n = std::min<size_t>(1 << 16, html.size() - pos);
      htmlParseChunk(ctxt, html.data() + pos, int(n), pos + n == html.size());
    }
    htmlFreeParserCtxt(ctxt);
  }
}
BENCHMARK(BM_ParserAloneNoCallbacks)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same cells, typed beforehand, written by a plain loop.
void bare_loop(benchmark::State& state, bool constant_memory) {
  for (auto _ : state) {
    lxw_workbook_options options{};
    options.constant_memory = constant_memory ? LXW_TRUE : LXW_FALSE;
    std::string path = folder() + "bare.xlsx";
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Relatório");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* cur = workbook_add_format(wb);
    format_set_num_format(cur, "\"R$ \"#,##0.00;\"R$ \"-#,##0.00");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd/mm/yyyy");
    worksheet_merge_range(ws, 0, 0, 0, 7, "Despesa por Unidade", bold);
    worksheet_merge_range(ws, 1, 0, 1, 2, "Empenho", bold);
    worksheet_merge_range(ws, 1, 3, 1, 7, "Valores", bold);
    const char* heads[] = {"Unidade", "Número", "Data", "Empenhado", "Liquidado", "Pago", "Anulado", "A Pagar"};
    for (int c = 0; c < 8; ++c) worksheet_write_string(ws, 2, lxw_col_t(c), heads[c], bold);
    for (int r = 0; r < kRows; ++r) {
      lxw_row_t xr = lxw_row_t(r + 3);
      worksheet_write_string(ws, xr, 0, kUnits[r % 4], nullptr);
      worksheet_write_string(ws, xr, 1, ("2023NE" + std::to_string(100000 + r)).c_str(), nullptr);
      lxw_datetime dt = {2023, r % 12 + 1, r % 28 + 1, 0, 0, 0};
      worksheet_write_datetime(ws, xr, 2, &dt, date);
      for (int c = 3; c < 8; ++c) worksheet_write_number(ws, xr, lxw_col_t(c), double(amount(r, c)) / 100, cur);
    }
    workbook_close(wb);
  }
}
void BM_BareLibxlsxwriterDefaultMode(benchmark::State& state) { bare_loop(state, false); }
void BM_BareLibxlsxwriterConstantMemory(benchmark::State& state) { bare_loop(state, true); }
BENCHMARK(BM_BareLibxlsxwriterDefaultMode)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareLibxlsxwriterConstantMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
