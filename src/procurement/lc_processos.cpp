// The tender-process list on the paged-list walker (see lc_processos.h), and
// the class's registration as Lumetra.LCProcessos.
#include "procurement/lc_processos.h"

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
#include "procurement/lc_list.h"
#include "report/paged_list.h"
#include "services/option_lists.h"
#include "services/report_frame.h"

namespace lumetra {

using namespace std::string_view_literals;

namespace {

// Strips the space character only, so tabs and line breaks stay. " 12 " has b = 1 and its last
// non-space at 2, which gives the two characters "12"; a text of spaces only gives an empty view.
// The result points into the caller's string and must not outlive it.
std::string_view trimmed(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// "-1" (or `blank`) for a text that is empty or spaces only.
std::string blank_rule(const std::string& s, const char* blank = "-1") {
  // The trim serves only the test: a text that has content is returned with its own spaces, so " 5
  // " stays " 5 ".
  return trimmed(s).empty() ? std::string(blank) : s;
}

// A filter the procedure takes as a number, converted as the host converts a
// text: letters are error 13 before anything runs.
Variant number(const std::string& text) { return Variant(to_double(Variant(text))); }

// Adds one new cell at the end of the row. The text goes through append_cell_text, while the tail,
// which carries the "||" layout parts, is added afterwards exactly as written.
void append_text_cell(std::vector<std::string>& cells, const std::string& text, std::string_view tail) {
  std::string& cell = cells.emplace_back();
  append_cell_text(cell, text);
  cell += tail;
}

// The procurement form a process was made under, or its modality.
std::string modality_text(const Variant& form, const Variant& modality) {
  // A Null form shows the dash without looking at the modality; the modality's own text is used
  // only for form 0. A value outside -1 to 4, or a fraction such as 2.5, matches no case and ends
  // at the last dash.
  if (form.is_null()) return " - ";
  const double v = to_double(form);
  if (v == 0) return TrataNuloTraco(modality);
  if (v == -1 || v == 1 || v == 2) return "Credenciamento";
  if (v == 3) return "Chamamento Público";
  if (v == 4) return "Carona";
  return " - ";
}

// A homologation date is shown for a process that reached an end.
bool homologated(const Variant& status) {
  // The match is exact once the outer spaces are gone, so "Concluída " counts and "concluída" does
  // not. The text is held in a local because the trimmed view points into it.
  if (status.is_null()) return false;
  const std::string text = TrataNulo(status);
  const std::string_view s = trimmed(text);
  return s == "Concluída"sv || s == "Anulada"sv || s == "Revogada"sv;
}

}  // namespace

// Turns the visitor's filters into procedure parameters, runs one procedure and hands its rows to
// render_lc_list together with a function that builds each row. An export and a page on screen
// share this path; the kind of file changes the empty result and the form of the process number
// here.
std::string LCProcessos::MontaProcessos(int16_t AnoVigencia, S UnidadeGestora, S DataInicial, S DataFinal,
                                        S DataFiltro, S Objeto, S NumeroProcesso, S NrAnoProcesso,
                                        S NumeroModalidade, S SomenteComAnexos, S TipoModalidade, S TipoLicitacao,
                                        int16_t numeroPaginaAtual, S codigoHistorico, S situacaoProcesso,
                                        S TipoLicitacaoCredenciamento, S TipoLicitacaoCarona,
                                        S TipoLicitacaoChamamento, int32_t itensPorPagina, int16_t tipoArquivo,
                                        S Orgao, int16_t IdSituacaoEmergencia) {
  // The whole body runs inside trapped_page, the filter conversions included, so an error raised
  // by number() on a bad filter happens within it.
  return trapped_page(*this, "Processos", [&]() -> std::string {
    const int32_t n = begin_paged_list(itensPorPagina);
    Tela tela = CarregaTela(true, "Tela_Licitacoes", caminhoAplicacao);
    // Only Exibir of this second screen entry is used: it decides whether the rows link to the
    // detail page. The title comes from the first entry.
    Tela itens = CarregaTela(true, "Tela_LicitacoesItens", caminhoAplicacao);
    conexao().tpConn = 3;
    conexao().AbreBanco(strConn, strData);
    set_lc_navigation_origin(0);

    // A "0" with spaces around it becomes a plain "0"; any other value is kept. The two types and
    // the date filter kind do not pass through blank_rule, so an empty text reaches number() as it
    // is.
    std::string modalidade = TipoModalidade;
    if (trimmed(modalidade) == "0"sv) modalidade = "0";
    std::string tipo = TipoLicitacao;
    if (trimmed(tipo) == "0"sv) tipo = "0";
    // This comparison does not trim, so only the exact text "0" is turned into "-1".
    const std::string filtro = DataFiltro == "0" ? std::string("-1") : DataFiltro;
    int16_t ano = AnoVigencia;
    // The year is replaced only when a real year was chosen and the emergency filter is 1; -1
    // stays -1. The call gets local copies of the connection kind, server and database, so a
    // change to those arguments would not reach the object or its connection.
    if (ano != -1 && IdSituacaoEmergencia == 1) {
      int16_t tp = conexao().tpConn;
      std::string server = strConn, database = strData;
      ano = RetMinAnoFatoProcesso(funcoes(), tp, server, database);
    }
    // Every text but "0" counts as set, an empty one included, whereas the flag function below
    // sends an empty text as "0".
    auto flag_set = [](const std::string& f) { return trimmed(f) != "0"sv; };
    // A set form flag changes the modality only when none was chosen: modality "0" with Carona "1"
    // goes out as "16", while modality "5" stays "5" whatever the flags say.
    if (trimmed(modalidade) == "0"sv &&
        (flag_set(TipoLicitacaoCredenciamento) || flag_set(TipoLicitacaoCarona) || flag_set(TipoLicitacaoChamamento))) {
      modalidade = "16";
    }
    // The form flags go as they are (a blank included), "0" for an empty one.
    auto flag = [](const std::string& f) { return Variant(f.empty() ? std::string("0") : f); };

    // The parameter list is built before the call, so a filter that number() cannot convert stops
    // the work before the procedure runs. A blank filter goes as -1, but a blank managing unit
    // goes as 0. The dates and the object text are sent as text, so their blank value is the text
    // "-1".
    db::RecordsetRef rs = run_procedure(
        *this, "up_LC_Processos_Processo_Orgao",
        std::vector<Parameter>{{"@AnoVigencia", Variant(ano)},
                               {"@UnidadeGestora", number(blank_rule(UnidadeGestora, "0"))},
                               {"@DataInicial", Variant(blank_rule(DataInicial))},
                               {"@DataFinal", Variant(blank_rule(DataFinal))},
                               {"@TipoFiltro", number(filtro)},
                               {"@Objeto", Variant(blank_rule(Objeto))},
                               {"@NrProcesso", number(blank_rule(NumeroProcesso))},
                               {"@NrAnoProcesso", number(blank_rule(NrAnoProcesso))},
                               {"@NrModalidade", number(blank_rule(NumeroModalidade))},
                               {"@SomenteComAnexos", number(blank_rule(SomenteComAnexos))},
                               {"@TipoModalidade", number(modalidade)},
                               {"@TipoLicitacao", number(tipo)},
                               {"@SituacaoProcesso", number(blank_rule(situacaoProcesso))},
                               {"@Credenciamento", flag(TipoLicitacaoCredenciamento)},
                               {"@Carona", flag(TipoLicitacaoCarona)},
                               {"@Chamamento", flag(TipoLicitacaoChamamento)},
                               {"@Orgao", number(blank_rule(Orgao))},
                               {"@IdSituacaoEmergencia", Variant(IdSituacaoEmergencia)}});

    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = tela.Titulo;
    // The test comes before the column names are set, so the table without records is given a
    // header that holds just the title.
    if (rs->eof()) return tipoArquivo != 0 ? std::string("fimarquivo") : MontaTabelaSemRegistros(header, "", "", 0);

    header->colunasNome = std::vector<std::string>();
    // These eleven headings stand in the same order as the cells the row function adds. A new
    // column needs its heading here, its cell at the same place there, and a larger reserve. The
    // headings are centred even where the cells below them are aligned left or right.
    for (const char* c : {"Unidade Gestora", "Nr do Processo", "Modalidade", "Nr da Modalidade", "Tipo",
                          "Situação do Processo", "Data de Julgamento", "Data de Homologação", "Objeto / Desc.",
                          "Valor", "Possui Anexo"}) {
      header->colunasNome->push_back(std::string(c) + "||center");
    }

    // The field positions are looked up once, so the row function reads each record by position
    // instead of searching for names on every row.
    const size_t unit = field_position(*rs, "ds_UnidadeGestora");
    const size_t number_field = field_position(*rs, "nr_Processo");
    const size_t year = field_position(*rs, "nr_AnoProcesso");
    const size_t form = field_position(*rs, "in_Credenciamento");
    const size_t modality = field_position(*rs, "desc_Modalidade");
    const size_t modality_number = field_position(*rs, "nr_Modalidade");
    const size_t kind = field_position(*rs, "desc_Tipo");
    const size_t status = field_position(*rs, "situacaoDoProcesso");
    const size_t judged = field_position(*rs, "dt_Julgamento");
    const size_t approved = field_position(*rs, "dt_Homologacao");
    const size_t object = field_position(*rs, "ds_Objeto");
    const size_t amount = field_position(*rs, "vl_CotacaoProposta");
    const size_t attached = field_position(*rs, "possuiAnexo");
    const bool text_form = tipoArquivo == 1 || tipoArquivo == 3;
    // The page number is the same for all rows, so this end of the link is built once; on page 3
    // it is "&numpaghist=3".
    const std::string link_end = "&numpaghist=" + std::to_string(numeroPaginaAtual);

    // Builds one row from one record. It captures the positions, the link end and the screen entry
    // by reference, so it may be used only while this call is running.
    auto row = [&](const db::Recordset& r) {
      auto it = std::make_shared<item>();
      // Room for all eleven cells is taken at once, so adding a cell does not move the earlier
      // ones. The references to the process and money cells below point into this vector.
      it->Dados.reserve(11);
      const Variant nr = r.field(number_field), an = r.field(year);
      append_text_cell(it->Dados, TrataNuloTraco(r.field(unit)), "||center");
      // The spreadsheet text form keeps its own quotes unescaped.
      std::string& process = it->Dados.emplace_back(text_form ? "=\"" : "");
      // Number 12 of year 2023 gives ="12/2023" in the text form and 12/2023 otherwise, followed
      // by the alignment. The opening and closing quotes are added outside append_cell_text, which
      // therefore never sees them.
      append_cell_text(process, TrataNuloTraco(nr) + "/" + TrataNuloTraco(an));
      if (text_form) process += '"';
      process += "||center"sv;
      append_text_cell(it->Dados, modality_text(r.field(form), r.field(modality)), "||center");
      // The modality number is paired with the year of the process, as the record has no other
      // year field read here.
      append_text_cell(it->Dados, TrataNuloTraco(r.field(modality_number)) + "/" + TrataNuloTraco(an), "||center");
      append_text_cell(it->Dados, TrataNuloTraco(r.field(kind)), "||center");
      const Variant st = r.field(status);
      append_text_cell(it->Dados, TrataNuloTraco(st), "||center");
      append_text_cell(it->Dados, FormataDataNula(r.field(judged)), "||center");
      // For a process in any other state the date in the record is ignored and an empty text is
      // used, not a dash.
      append_text_cell(it->Dados, homologated(st) ? FormataDataNula(r.field(approved)) : std::string(), "||center");
      append_text_cell(it->Dados, TrataNuloTraco(r.field(object)), "||left||style=\"white-space: normal;\"");
      std::string& money = it->Dados.emplace_back();
      append_formata_moeda(money, r.field(amount), 2);
      money += "||right"sv;
      // Null is tested before the conversion to a number. Only the value 1 shows the picture; Null
      // and all other numbers leave a blank cell.
      const Variant anexo = r.field(attached);
      it->Dados.push_back(!anexo.is_null() && to_double(anexo) == 1
                              ? "<img  border='0' src='Imagens/anexo.png' width='18px' height='18px'>||center"
                              : " ||center");
      // The year comes first in the link, then the number, then the page to return to. When the
      // detail entry is not shown, URL is left unset and the row has no link from here.
      if (itens.Exibir) {
        it->URL = URLLink + "&anoproc=" + url_value(TrataNulo(an)) + "&nrproc=" + url_value(TrataNulo(nr)) + link_end;
      }
      return it;
    };

    // The row function is the part that belongs to processes; paging, export kind and history code
    // are passed on to the shared list code.
    return render_lc_list(*this, *rs, header, n, numeroPaginaAtual, tipoArquivo, codigoHistorico, row);
  });
}

// The class is registered in two blocks: this one makes it creatable and adds the report
// properties, while the block in lc_processos_secoes.cpp adds further methods. The numbers given
// with at() are shared between them, 6, 7 and 9 to 15 here, 8 and 16 to 21 there, so a new method
// needs one that neither block uses.
LUMETRA_REGISTER(LCProcessos, 0) {
  using hosting::arg;
  using hosting::opt;
  using C = LCProcessos;
  hosting::ClassBuilder<C> b(info);
  b.creatable();
  register_report_properties(b);
  // The argument names follow the order of the C++ parameters. The last two may be left out: Orgao
  // is then empty, which blank_rule sends as -1, and the emergency filter is 0, which keeps the
  // chosen year.
  b.method("MontaProcessos", &C::MontaProcessos,
           {arg("AnoVigencia"), arg("UnidadeGestora"), arg("DataInicial"), arg("DataFinal"), arg("DataFiltro"),
            arg("Objeto"), arg("NumeroProcesso"), arg("NrAnoProcesso"), arg("NumeroModalidade"),
            arg("SomenteComAnexos"), arg("TipoModalidade"), arg("TipoLicitacao"), arg("numeroPaginaAtual"),
            arg("codigoHistorico"), arg("situacaoProcesso"), arg("TipoLicitacaoCredenciamento"),
            arg("TipoLicitacaoCarona"), arg("TipoLicitacaoChamamento"), arg("itensPorPagina"), arg("tipoArquivo"),
            opt("Orgao", Variant(std::string())), opt("IdSituacaoEmergencia", Variant(int16_t(0)))})
      .at(6);
  b.method("MontaProcessoItens", &C::MontaProcessoItens,
           {arg("AnoProcesso"), arg("NrProcesso"), arg("BancoDados"), arg("TipoLicitacao"), arg("tipoArquivo")})
      .at(7);
  b.method("MontaProcessoContratosProcessos", &C::MontaProcessoContratosProcessos,
           {arg("Titulo"), arg("AnoProcesso"), arg("NrProcesso"), arg("tipoArquivo")})
      .at(9);
  b.method("MontaProcessoAditivos", &C::MontaProcessoAditivos, {arg("Titulo"), arg("UF")}).at(10);
  b.method("MontaProcessoReajustesContrato", &C::MontaProcessoReajustesContrato, {arg("Titulo")}).at(11);
  b.method("MontaProcessoRescisaoContrato", &C::MontaProcessoRescisaoContrato, {arg("Titulo")}).at(12);
  b.method("MontaProcessoSuspensaoContrato", &C::MontaProcessoSuspensaoContrato, {arg("Titulo")}).at(13);
  b.method("MontaProcessoDespesasOrcamentarias", &C::MontaProcessoDespesasOrcamentarias,
           {arg("Titulo"), arg("AnoProcesso"), arg("NrProcesso")})
      .at(14);
  b.method("MontaProcessoAnexos", &C::MontaProcessoAnexos,
           {arg("Titulo"), arg("NrProcesso"), arg("AnoProcesso"), arg("caminhoAplicacao")})
      .at(15);
}

}  // namespace lumetra
