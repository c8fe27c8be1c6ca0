// The daily revenue page on the paged-list walker and the subtotal
// accumulator (see cp_receita_diaria.h), and its registration as
// Lumetra.CPReceitaDiaria. Up to 2012 a row shows the eight level codes of
// the old economic category, from 2013 the nature code, the source of funds
// and, when the first row asks for it, the application code.
#include "revenue/cp_receita_diaria.h"

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "core/aplicacao_xml.h"
#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "core/tabela_sem_registros.h"
#include "report/paged_list.h"
#include "report/subtotals.h"
#include "services/explanatory_notes.h"
#include "services/report_frame.h"

namespace lumetra {

using namespace std::string_view_literals;

namespace {

// The inner quotation marks are part of the displayed text. The sentence explains the net column,
// which is read from the result and not worked out here, so it has to agree with what the
// procedures return.
const char* const kNoteColumns = "\"Valor Arrecadado Bruto\" ou \"Valor Dedução\"";
const char* const kNoteSentence =
    "\"A coluna \"Valor Arrecadado Líquido\" corresponde ao total da coluna \"Valor Arrecadado Bruto\" menos o "
    "total da coluna \"Valor das Deduções\"\"";

// "-1" for a text that is empty or spaces only.
std::string blank_rule(const std::string& s) {
  // Text with anything but spaces comes back unchanged, outer spaces included: "  " becomes "-1",
  // while " 5 " stays " 5 ".
  return s.find_first_not_of(' ') == std::string::npos ? "-1" : s;
}

void append_text_cell(std::vector<std::string>& cells, const std::string& text, std::string_view align) {
  // The cell is built in place at the end of the list. The alignment follows the "||" separator,
  // so "ABC" aligned left becomes "ABC||left".
  std::string& cell = cells.emplace_back();
  append_cell_text(cell, text);
  cell += "||";
  cell += align;
}

}  // namespace

std::string CPReceitaDiaria::FormataData(S parData) {
  int y, m, d, hh, mm, ss;
  to_date(Variant(parData)).parts(y, m, d, hh, mm, ss);
  char buf[32];
  // Day and month are padded to two digits and the time is dropped: 5 March 2014 gives
  // "05/03/2014".
  std::snprintf(buf, sizeof buf, "%02d/%02d/%d", d, m, y);
  return buf;
}

std::string CPReceitaDiaria::MontaReceitaDiaria(S DataInicial, S DataFinal, S UnidadeGestora,
                                                int16_t numeroPaginaAtual, S codigoHistorico, S Ano,
                                                int32_t itensPorPagina, int16_t tipoArquivo,
                                                S IdSituacaoEmergencia) {
  return trapped_page(*this, "Receita Diária", [&]() -> std::string {
    // The page size in use is the returned `n`, which goes to the walker below; `itensPorPagina`
    // is not read again.
    const int32_t n = begin_paged_list(itensPorPagina);
    Tela tela = CarregaTela(true, "Tela_ReceitaDiaria", caminhoAplicacao);
    // The replaced values serve both the query and the paging links, so a later page repeats the
    // same filter.
    const std::string inicial = blank_rule(DataInicial);
    const std::string final_ = blank_rule(DataFinal);
    const std::string unidade = blank_rule(UnidadeGestora);

    conexao().AbreBanco(strConn, strData);
    // `Ano` alone chooses the layout, whatever the dates are. This flag must guard each field that
    // only one of the procedures returns.
    const bool nbcasp = to_double(Variant(Ano)) >= 2013;
    db::RecordsetRef rs = run_procedure(*this, nbcasp ? "up_CP_ReceitaDiaria_NBCASP" : "up_CP_ReceitaDiaria",
                                        std::vector<Parameter>{{"@DataInicial", Variant(inicial)},
                                                               {"@DataFinal", Variant(final_)},
                                                               {"@UnidadeGestora", Variant(unidade)},
                                                               {"@IdSituacaoEmergencia", Variant(IdSituacaoEmergencia)}});

    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = tela.Titulo;
    header->colunasNome = std::vector<std::string>();
    // Has to come before the first row is read for the application column. The header already has
    // its title and an empty caption list, which the table without rows uses.
    if (rs->eof()) return tipoArquivo != 0 ? std::string("fimarquivo") : MontaTabelaSemRegistros(header, "RECEITA", "", 0);

    // The columns, the application code decided once by the first row.
    const bool application = nbcasp && to_double(rs->field("vaiMostrarColuna")) == 1;
    // Caption order is the cell order of `row` below. There are six columns up to 2012, seven from
    // 2013, and eight with the application code.
    std::vector<std::string>& captions = *header->colunasNome;
    captions.push_back("Data Arrecadação||center");
    captions.push_back(nbcasp ? "Natureza da Receita||center" : "Categoria Econômica||center");
    captions.push_back("Unidade Gestora||center");
    if (nbcasp) captions.push_back("Fonte Recurso||center");
    if (application) captions.push_back("Código Aplicação||center");
    for (const char* c : {"Valor Arrecadado Bruto||center", "Valor Dedução||center", "Valor Arrecadado Líquido||center"}) {
      captions.push_back(c);
    }

    // Fields are found by name once; every row reads them by position.
    const size_t date = field_position(*rs, "dt_DiaMesAno");
    // Holds one position or eight, so the row function can join either layout with the same loop.
    std::vector<size_t> code;
    if (nbcasp) {
      code.push_back(field_position(*rs, "cd_NaturezaReceita"));
    } else {
      for (int k = 1; k <= 8; ++k) code.push_back(field_position(*rs, "cd_CategoriaNivel" + std::to_string(k)));
    }
    const size_t name = field_position(*rs, "ds_CatEconomica");
    const size_t unit = field_position(*rs, "ds_UnidadeGestora");
    // The 0 is only a filler: `row` reads this position and the next one under the same flags that
    // set them.
    const size_t source = nbcasp ? field_position(*rs, "ds_FonteRecurso") : 0;
    const size_t app = application ? field_position(*rs, "nm_Aplicacao") : 0;
    const size_t amounts[] = {field_position(*rs, "vlReceitaArrecadadaBruta"), field_position(*rs, "vlDedTotal"),
                              field_position(*rs, "vlReceitaArrecadadaLiquida")};

    // Called by the walker for a result row; it must add exactly one cell per caption, under the
    // same conditions.
    auto row = [&](const db::Recordset& r) {
      auto it = std::make_shared<item>();
      it->Dados.reserve(captions.size());
      // A Null date shows an empty cell.
      Variant day = r.field(date);
      append_text_cell(it->Dados, day.is_null() ? std::string() : FormataData(TrataNulo(day)), "center");
      std::string text;
      for (size_t i = 0; i < code.size(); ++i) {
        if (i > 0) text += '.';
        // Old codes show levels 1 to 4 as they come and pass levels 5 to 8 through `two_digits`.
        // The single nature code is at index 0 and gets no dot.
        text += i < 4 || nbcasp ? TrataNulo(r.field(code[i])) : two_digits(r.field(code[i]));
      }
      text += " - ";
      text += TrataNulo(r.field(name));
      append_text_cell(it->Dados, text, "left");
      append_text_cell(it->Dados, TrataNulo(r.field(unit)), "left");
      if (nbcasp) append_text_cell(it->Dados, first_characters(TrataNulo(r.field(source)), 40), "left");
      if (application) append_text_cell(it->Dados, first_characters(TrataNulo(r.field(app)), 40), "left");
      for (size_t a : amounts) {
        std::string& cell = it->Dados.emplace_back();
        append_formata_moeda(cell, r.field(a), 2);
        cell += "||right"sv;
      }
      return it;
    };

    // The label cell, then one blank under each text column after the date.
    SubtotalLabel label{"left", "style=\"font-weight:bold;\"", {}};
    // The 4 stands for the date column, which holds the label, and the three amounts. That leaves
    // 2, 3 or 4 blanks for 6, 7 or 8 columns; another amount column would change this number.
    label.fillers.assign(captions.size() - 4, " ||right");
    // Groups by the date field and keeps one sum per amount, in column order.
    SubtotalAccumulator sums(date, {{amounts[0]}, {amounts[1]}, {amounts[2]}}, label);

    // Ends in an open "&numpag=", to which the page number is added.
    std::string base = URLLink + "&datainicial=" + url_value(inicial) + "&datafinal=" + url_value(final_) + "&numpag=";
    // A negative `tipoArquivo` becomes 0 here. The cast is needed because the conditional yields
    // an int, which braces would refuse to narrow.
    PagedCall call{n, numeroPaginaAtual, static_cast<int16_t>(tipoArquivo > 0 ? tipoArquivo : 0), codigoHistorico,
                   base, base, "", MontaTextoExplicativoArrecadacao(kNoteColumns, kNoteSentence), ""};
    // The third flag turns on the position text. The last leaves the table's own totals off, as
    // the totals come from `sums`.
    PagedList list{false, false, true, false};
    auto table = std::make_shared<tabela>();
    table->CabecalhoTabela = header;
    // `row` and `sums` refer to locals of this function, so the walk has to finish before it
    // returns.
    return render_paged_list(*rs, *table, list, call, row, &sums);
  });
}

LUMETRA_REGISTER(CPReceitaDiaria, 0) {
  using hosting::arg;
  using hosting::opt;
  using C = CPReceitaDiaria;
  hosting::ClassBuilder<C> b(info);
  b.creatable();
  register_report_properties(b);
  // Only the last argument is optional: a host call without it gets "-1".
  b.method("MontaReceitaDiaria", &C::MontaReceitaDiaria,
           {arg("DataInicial"), arg("DataFinal"), arg("UnidadeGestora"), arg("numeroPaginaAtual"),
            arg("codigoHistorico"), arg("Ano"), arg("itensPorPagina"), arg("tipoArquivo"),
            opt("IdSituacaoEmergencia", Variant("-1"))})
      .at(6);
  b.method("FormataData", &C::FormataData, {arg("parData")}).at(7);
}

}  // namespace lumetra
