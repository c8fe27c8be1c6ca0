// The column builders of the contract sections (see contract_sections.h).
#include "procurement/contract_sections.h"

#include <utility>

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "platform/variant/number_text.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

using Cell = std::function<std::string(const ContractRow&)>;

// Copies the profile's leading columns, so one profile can serve several sections, and moves the
// section's own in behind them.
std::vector<ContractColumn> with_leading(const ContractProfile& profile, std::vector<ContractColumn> own) {
  std::vector<ContractColumn> out = profile.leading;
  for (auto& c : own) out.push_back(std::move(c));
  return out;
}

const char* const kWrap = "style=\"white-space: normal;\"";
const char* const kWrapImportant = "style=\"white-space: normal !important;\"";

// "NUMBER/YEAR": the number through TrataNuloTraco, the year of the date.
ContractColumn number_year(std::string header, const char* number, const char* date) {
  // Captures the field names as pointers, not as copies, so they must outlive the column; the
  // callers here pass literals. Number 12 with a date in 2020 gives "12/2020"; a Null date leaves
  // "12/".
  return {std::move(header), [=](const ContractRow& r) {
            return text_cell(TrataNuloTraco(r.rs.field(number)) + "/" + year_of(r.rs.field(date)), "center");
          }};
}

}  // namespace

// Writes a code in the groups 1.1.2.2.2.2.2. Characters other than digits are dropped first, so a
// code that already has dots comes out the same as one without: "339030010203" and
// "3.3.90.30.01.02.03" both give "3.3.90.30.01.02.03". Null gives "", but a text without any digit
// gives all zeros.
std::string expense_mask(const Variant& code) {
  if (code.is_null()) return "";
  std::string digits;
  for (char c : TrataNulo(code)) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  // Short codes are filled on the left: "33903000" becomes "000033903000" and is shown as
  // "0.0.00.33.90.30.00".
  if (digits.size() < 12) digits.insert(0, 12 - digits.size(), '0');
  // Digits beyond 12 stay at the front, joined to the first group without a dot: "1339030010203"
  // gives "13.3.90.30.01.02.03".
  const size_t extra = digits.size() - 12;
  // The widths add up to 12, the least length after filling, so the loop below cannot run past the
  // end.
  static const int groups[] = {1, 1, 2, 2, 2, 2, 2};
  std::string out = digits.substr(0, extra);
  size_t at = extra;
  for (size_t g = 0; g < 7; ++g) {
    if (g > 0) out += '.';
    out += digits.substr(at, groups[g]);
    at += groups[g];
  }
  return out;
}

std::string adjustment_index(const Variant& v) {
  if (v.is_null()) return "-";
  const NumberStyle style = server_number_style();
  // Rounded to four places before the text is made, and always written with four.
  std::string text = format_fixed(digits_for_rounding(to_double(v), 4), 4, true, style);
  // "###" writes no leading zero: 0,25 is ",2500".
  bool negative = !text.empty() && text[0] == '-';
  // Skips the sign, so that -0,5 loses its zero as well and gives "-,5000 %".
  size_t whole = negative ? 1 : 0;
  // The zero goes just when the decimal sign follows it: "10,5000" keeps its digits. The size test
  // guards the look at the next character.
  if (text.size() > whole + 1 && text[whole] == '0' && text[whole + 1] == style.decimal) text.erase(whole, 1);
  return text + " %";
}

// Called twice for a row, once for the quantity column and once for the unit value. Both calls
// read the same fields and take the same branch, which is what keeps the two cells in step; a new
// case must give an answer for both columns.
std::string item_quantity_cell(const ContractRow& r, const std::string& uf, bool quantity_column) {
  const Variant q = r.rs.field("qt_ItemContrato");
  const Variant u = r.rs.field("vl_CotacaoProposta");
  if (uf == "MG") {
    const Variant type = r.rs.field("tp_Compra");
    // Purchase type 1 returns before the exchange below is considered. It differs from the general
    // case at the end just in the quantity's format, FormataDecimal in place of FormataNumero.
    if (!type.is_null() && to_double(type) == 1) {
      return quantity_column ? text_cell(FormataDecimal(q), "center") : text_cell(FormataMoeda(u, 4), "right");
    }
    // A unit value of exactly 1 with a quantity above 1 is shown the other way round: quantity
    // 1500 at 1 puts the 1 in the quantity column and the 1500 in the unit value column. A Null in
    // either field, or a quantity of 1, leaves them in place.
    if (!u.is_null() && !q.is_null() && to_double(u) == 1 && to_double(q) > 1) {
      // The two figures trade places, each with the other's alignment.
      return quantity_column ? text_cell(FormataDecimal(u), "right") : text_cell(FormataNumero(q, 4), "center");
    }
  }
  return quantity_column ? text_cell(FormataNumero(q, 4), "center") : text_cell(FormataMoeda(u, 4), "right");
}

std::vector<ContractColumn> process_item_columns(const std::string& uf) {
  // Holds its own copy of `uf`, and both columns copy this function, so the columns can outlive
  // the argument.
  auto quantity_and_unit = [uf](const ContractRow& r, bool quantity_column) {
    return item_quantity_cell(r, uf, quantity_column);
  };
  return columns_of(
      field_column("Unidade Gestora||center", "ds_unidadegestora", TrataNuloTraco, "center"),
      field_column("Lote||center", "nr_Lote", TrataNuloTraco, "center"),
      field_column("Item||center", "nr_Item", TrataNuloTraco, "center"),
      ContractColumn{"Descrição||center",
       [](const ContractRow& r) {
         // portal_link has already escaped the description, so the cell is made with markup_cell;
         // text_cell would escape the tag itself. The link starts from r.folder, which is empty
         // unless the section's spec has a folder rule other than None.
         return markup_cell(portal_link(r.folder, "acao=1&item=4&visao=2", {{"&produto=", TrataNulo(r.rs.field("cd_produto"))}},
                                        "Clique aqui, para ser direcionado(a) a tela de Produtos!",
                                        TrataNulo(r.rs.field("ds_Material"))),
                            "left", kWrap);
       }},
      ContractColumn{"Quantidade||center", [=](const ContractRow& r) { return quantity_and_unit(r, true); }},
      field_column("Unidade de Medida||center", "sg_UnidadeMedida", TrataNuloTraco, "center"),
      ContractColumn{"Valor Unitário||center", [=](const ContractRow& r) { return quantity_and_unit(r, false); }},
      ContractColumn{"Valor Total||center", [](const ContractRow& r) { return text_cell(FormataMoeda(r.rs.field("vl_Total"), 2), "right"); }}
  );
}

std::vector<ContractColumn> object_columns(const std::string& AnoProcesso, const std::string& NrProcesso) {
  std::string number = NrProcesso;
  // Trims blanks at both ends: "  12 " becomes "12". For a number of blanks alone the search gives
  // npos and the first erase empties the string; the second then erases from npos + 1, which is 0,
  // and does no harm.
  number.erase(0, number.find_first_not_of(' '));
  number.erase(number.find_last_not_of(' ') + 1);
  return columns_of(
      ContractColumn{"Fiscal do Contrato: ||left",
       [](const ContractRow& r) { return text_cell(TrataNulo(r.rs.field("nm_fiscal")), "left", kWrapImportant); }},
      ContractColumn{"Descrição do Objeto||left||",
       [=](const ContractRow& r) {
         // The year and the trimmed number are copies from the arguments, so every row links to
         // the same process; the row gives the object's text.
         return markup_cell(portal_link(r.folder, "acao=1&item=2&visao=2", {{"&anoproc=", AnoProcesso}, {"&nrproc=", number}},
                                        "Clique aqui, para ser direcionado(a) a tela de Licitações!",
                                        TrataNuloTraco(r.rs.field("ds_objeto"))),
                            "left", kWrapImportant);
       }}
  );
}

std::vector<ContractColumn> order_columns(double kind) {
  // `kind` changes the header alone; both forms read dt_Entrega.
  return columns_of(
      ContractColumn{kind == 3 ? "Data de Entrega||left" : "Data da Execução||left",
       [](const ContractRow& r) {
         return text_cell(TrataNulo(r.rs.field("dt_Entrega")), "left", "style=\"white-space: normal;width:15%\"");
       }},
      ContractColumn{"Observação||left",
       [](const ContractRow& r) {
         return text_cell(TrataNulo(r.rs.field("ds_Observacao")), "left", "style=\"white-space: normal;width:90%\"");
       }}
  );
}

std::vector<ContractColumn> instrument_columns(const std::string& AnoProcesso, const std::string& NrProcesso,
                                               bool text_form) {
  // Gives codes 1 to 5 their names, so "2" or " 2 " is "Serviço". Anything else, such as "10" or a
  // text that is already a description, is shown untrimmed through TrataNuloTraco.
  auto kind_text = [](const Variant& v) -> std::string {
    static const char* const kinds[] = {"Compra", "Serviço", "Obra", "Serviço de Engenharia", "Concessão"};
    std::string code = TrataNulo(v);
    const size_t b = code.find_first_not_of(' ');
    // A code of blanks alone has no first character to cut from, hence the test for npos.
    code = b == std::string::npos ? std::string() : code.substr(b, code.find_last_not_of(' ') - b + 1);
    // The size and range tests come before the subtraction, which keeps the index within the five
    // names.
    if (!v.is_null() && code.size() == 1 && code[0] >= '1' && code[0] <= '5') return kinds[code[0] - '1'];
    return TrataNuloTraco(v);
  };
  return columns_of(
      field_column("Unidade Gestora||center", "ds_UnidadeGestora", TrataNuloTraco, "center"),
      field_column("Instrumento de Contrato||center", "desc_tpInstrumentoContratual", TrataNuloTraco, "left"),
      ContractColumn{"Número||center",
       [=](const ContractRow& r) {
         const std::string number = TrataNuloTraco(r.rs.field("nr_InstrumentoContratual"));
         const std::string year = TrataNuloTraco(r.rs.field("dt_AnoEmissao"));
         // With `text_form` the link's text is ="12/2020", the form spreadsheet programs read as
         // text, where a bare 12/2020 could be taken for a date.
         std::string text = text_form ? "=\"" : "";
         append_cell_text(text, number + "/" + year);
         if (text_form) text += '"';
         // `text` holds quotes that must stay as they are, so the markup form of the link is used;
         // number and year were escaped when they were added above. The link's query gets the
         // plain `number` and `year`, without the text form.
         return markup_cell(portal_link_markup(r.folder, "acao=1&item=1&visao=2",
                                               {{"&contrato=", number},
                                                {"&cdforn=", TrataNuloTraco(r.rs.field("cd_Fornecedor"))},
                                                {"&anocontrato=", year},
                                                {"&nrproc=", NrProcesso},
                                                {"&anoproc=", AnoProcesso}},
                                               "Clique aqui, para ser direcionado(a) a tela de Contratos!", text),
                            "center", "possuiComentario");
       }},
      field_column("Fiscal do Contrato||center", "nm_Fiscal", TrataNulo, "center"),
      field_column("Data de Emissão||center", "dt_Emissao", FormataDataNula, "center"),
      field_column("Data de Expiração||center", "dt_Expiracao", FormataDataNula, "center"),
      ContractColumn{"Tipo||center", [=](const ContractRow& r) { return text_cell(kind_text(r.rs.field("desc_Tipo")), "left"); }},
      ContractColumn{"Fornecedor||center",
       [](const ContractRow& r) {
         return markup_cell(portal_link(r.folder, "acao=1&item=3&visao=2",
                                        {{"&forn=", TrataNuloTraco(r.rs.field("cd_Fornecedor"))}},
                                        "Clique aqui, para ser direcionado(a) a tela de Fornecedores!",
                                        TrataNuloTraco(r.rs.field("nm_Fornecedor"))),
                            "left");
       }},
      ContractColumn{"Valor||center",
       [](const ContractRow& r) { return text_cell(FormataMoeda(r.rs.field("VALORCONTRATO"), 2), "right"); }},
      ContractColumn{"Aditivo||center",
       [](const ContractRow& r) {
         const Variant& term = r.rs.field("nr_TermoAditivo");
         // Null and -1 both stand for no amendment. is_numeric is asked first, so a text that is
         // no number is not converted and counts as an amendment, as does 0.
         const bool none = term.is_null() || (is_numeric(term) && to_double(term) == -1);
         return text_cell(none ? "Não" : "Sim", "center");
       }}
  );
}

// `list` is captured by reference and read when the cells are built, so it must outlive the
// rendering, not just this call. `year_field` is kept as a pointer and has the same need.
ContractColumn contract_entry_column(const ContractList& list, const char* year_field, bool blank_nulls) {
  return {"Número do Contrato||center", [&list, year_field, blank_nulls](const ContractRow& r) {
            auto key = blank_nulls ? TrataNulo : TrataNuloTraco;
            // The contract is found by the pass, not by the row: pass n of the walk must have run
            // the statement for contract n of the list, or rows would carry another contract's
            // number.
            const typContratos& e = list.contract(r.pass);
            const std::string number = std::to_string(e.nr_Contrato), year = std::to_string(e.nr_AnoContrato);
            // Without a year field the cell is plain text, and the row's process fields are not
            // read, so a result without them will do.
            if (!year_field) return text_cell(number + "/" + year, "center");
            return markup_cell(portal_link(r.folder, "acao=1&item=1&visao=2",
                                           {{"&contrato=", number},
                                            {"&cdforn=", std::to_string(e.cd_Fornecedor)},
                                            {"&anocontrato=", year},
                                            {"&nrproc=", key(r.rs.field("nr_processo"))},
                                            {"&anoproc=", key(r.rs.field(year_field))}},
                                           "Clique aqui, para ser direcionado(a) a tela de Contratos!",
                                           number + "/" + year),
                               "center");
          }};
}

std::vector<ContractColumn> budget_columns(const ContractProfile& profile) {
  // Cells are matched to headers by position, so the profile's leading columns must build a cell
  // each, as these do.
  return with_leading(profile, columns_of(
      field_column("Unidade Gestora||center", "ds_UnidadeGestora", TrataNuloTraco, "center"),
      field_column("Exercício||center", "dt_AnoExercicio", TrataNuloTraco, "center"),
      field_column("Órgão||center", "ds_OrgaoAbreviado", TrataNuloTraco, "left"),
      field_column("Unidade||center", "ds_Unidade", TrataNuloTraco, "left"),
      field_column("Departamento||center", "ds_Departamento", TrataNuloTraco, "left"),
      field_column("Fonte||center", "ds_FonteRecurso", TrataNuloTraco, "left"),
      ContractColumn{"Despesa||center",
       [](const ContractRow& r) {
         // The separator is written in any case: a Null code with the expense "Material" gives " -
         // Material".
         return text_cell(expense_mask(r.rs.field("cdCategoriaEconomica")) + " - " + TrataNulo(r.rs.field("ds_Despesa")),
                          "center", kWrap);
       }}
  ));
}

std::vector<ContractColumn> amendment_columns(const std::string& uf, const ContractProfile& profile) {
  std::vector<ContractColumn> c = columns_of(
      number_year("Número do Aditivo||center", "nr_TermoAditivo", "dt_TermoAditivo"),
      field_column("Fiscal do Contrato||center", "nm_Fiscal", TrataNulo, "left"),
      field_column("Data de Emissão||center", "dt_TermoAditivo", FormataDataNula, "center"),
      field_column("Data de Expiração||center", "dt_Expiracao", FormataDataNula, "center")
  );
  // The order of these two steps matters. After the swap the inspector is column 0, without it
  // column 1, and the erase picks its index by the same flag; so when the inspector is left out it
  // is the number column that stays, whichever place it has.
  if (profile.inspector_first) std::swap(c[0], c[1]);
  if (!profile.inspector) c.erase(c.begin() + (profile.inspector_first ? 0 : 1));
  // The two columns for MG or PR go between the dates and the justification; for any other unit
  // there are none and the columns below move up. Their fields are read just for that unit.
  if (uf == "MG") {
    // One converter serves both columns. With the profile's flag the two type fields go through
    // the date conversion, so changing the flag changes both cells.
    auto convert = profile.mg_types_as_dates ? FormataDataNula : TrataNuloTraco;
    c.push_back(field_column("Tipo de Termo Aditivo||center", "ds_TipoDeTermoAditivoMG", convert, "center"));
    c.push_back(field_column("Tipo de Alteração de Valor||center", "ds_TipoDeAlteracaoDeValorMG", convert, "center"));
  } else if (uf == "PR") {
    auto convert = profile.pr_types_as_dates ? FormataDataNula : TrataNuloTraco;
    c.push_back(field_column("Tipo de Aditivo||center", "TipoDeAtivoPR", convert, "center"));
    c.push_back(field_column("Tipo de Operação do Aditivo||center", "ds_TipoOperacaoAditivoContrato", convert, "center"));
  }
  c.push_back(field_column("Justificativa||center", "ds_TermoAditivo", TrataNuloTraco, "left", kWrap));
  c.push_back({"Valor Aditivado||center",
               [](const ContractRow& r) { return text_cell(FormataMoeda(r.rs.field("vl_TermoAditivo"), 2), "right"); }});
  c.push_back(field_column("% Em Relação ao Contrato||center", "percentual_reajuste", TrataNuloTraco, "center"));
  return with_leading(profile, std::move(c));
}

std::vector<ContractColumn> adjustment_columns(const ContractProfile& profile) {
  // The authorization's year and the adjustment date both come from dt_Expedicao. When it is Null
  // the number ends in a bare "/", as year_of gives "".
  return with_leading(profile, columns_of(
      number_year("Número da Autorização||center", "nr_Autorizacao", "dt_Expedicao"),
      field_column("Data de Reajuste||center", "dt_Expedicao", FormataDataNula, "center"),
      ContractColumn{"Índice de Reajuste||center",
       [](const ContractRow& r) { return text_cell(adjustment_index(r.rs.field("qt_ContratoIndiceReajuste")), "center"); }},
      field_column("Justificativa||center", "ds_Motivo", TrataNuloTraco, profile.reason_align, kWrap),
      ContractColumn{"Valor Reajustado||center",
       [](const ContractRow& r) { return text_cell(FormataMoeda(r.rs.field("vl_Reajustado"), 2), "right"); }}
  ));
}

std::vector<ContractColumn> works_status_columns() {
  // The first two fields are the ones render_rows tests for `empty_without_works_status`; a
  // renamed field has to change in both places.
  return columns_of(
      field_column("Data||center", "dtSituacaoObra", FormataDataNula, "center"),
      field_column("Situação Atual||center", "dsSituacaoObra", TrataNuloTraco, "center", kWrap),
      field_column("Data da Medição||center", "dtMedicao", FormataDataNula, "center"),
      field_column("Percentual de Execução Física (%)||center", "percentualMedicao", TrataNuloTraco, "center", kWrap)
  );
}

std::vector<ContractColumn> ending_columns(bool suspension, const ContractProfile& profile) {
  // Suspension and rescission share the reason column but read their dates from different fields,
  // dt_Expedicao and dt_Rescisao, so `suspension` must agree with the statement that is run. Just
  // the suspension's header comes from the profile.
  return with_leading(profile, columns_of(
      suspension ? field_column(profile.suspension_date, "dt_Expedicao", FormataDataNula, "center")
                 : field_column("Data de Rescisão||center", "dt_Rescisao", FormataDataNula, "center"),
      field_column("Motivo||center", "ds_Motivo", TrataNuloTraco, "left", kWrap)
  ));
}

std::vector<ContractColumn> document_columns(const ContractProfile& profile) {
  // The added "||" in the last two columns gives the cell an empty attributes part,
  // "TEXT||left||", which text_cell leaves out when it has no attributes. The download link needs
  // r.folder, so a section with these columns has to set a folder rule.
  return with_leading(profile, columns_of(
      ContractColumn{"Download||center",
       [](const ContractRow& r) { return markup_cell(download_link(r.folder, r.rs.field("nmDirArquivo")), "center", kWrapImportant); }},
      field_column("Nome do Arquivo||left", "nmArquivo", TrataNuloTraco, "left", kWrapImportant),
      ContractColumn{"Data do Arquivo||left", [](const ContractRow& r) { return text_cell(TrataNuloTraco(r.rs.field("dtArquivo")), "left") + "||"; }},
      ContractColumn{"Descrição||left", [](const ContractRow& r) { return text_cell(TrataNuloTraco(r.rs.field("dsArquivo")), "left") + "||"; }}
  ));
}

std::string budget_section(ReportObject& report, const std::string& Titulo, const std::string& AnoProcesso,
                           const std::string& NrProcesso) {
  // No folder rule is set, as none of the default columns made here builds a link from r.folder.
  // The spec lives on this stack frame, which is enough because the rendering ends before the
  // return.
  ContractSectionSpec spec("Contrato Itens", Titulo, budget_columns());
  return render_section(report, spec, [&] {
    return run_procedure(report, "up_LC_Processos_DespesaOrcamentaria",
                         std::vector<Pair>{{"@AnoProcesso", AnoProcesso}, {"@NrProcesso", NrProcesso}});
  });
}

std::string documents_section(ReportObject& report, std::string_view report_name, const std::string& Titulo,
                              const std::string& NrProcesso, const std::string& AnoProcesso, const Variant& contrato,
                              int16_t aditivo, const std::string& caminho) {
  ContractSectionSpec spec(report_name, Titulo, document_columns());
  spec.title_align = "left";
  // The download column builds its links from the folder worked out of `caminho`; AsIs asks
  // web_folder for it without the cleaning.
  spec.folder = WebFolder::AsIs;
  spec.folder_path = caminho;
  // Runs once the frame has opened the connection. `contrato` is handed on as the Variant it came
  // as, so a Null reaches the procedure as Null, while year and process number go as texts.
  return render_section(report, spec, [&] {
    return run_procedure(report, "up_LC_Contratos_Anexos",
                         std::vector<Parameter>{{"@AnoProcesso", Variant(AnoProcesso)},
                                                {"@NrProcesso", Variant(NrProcesso)},
                                                {"@Contrato", contrato},
                                                {"@Aditivo", Variant(aditivo)}});
  });
}

// The statement for one contract of the list, fit for one pass of a walk. It needs the report's
// connection open and gives back an open recordset; render_rows closes it after the last row, and
// any other caller has to do so itself.
db::RecordsetRef listed_amendments(ReportObject& report, const typContratos& e) {
  return run_procedure(report, "up_LC_Contratos_Aditivos",
                       std::vector<Parameter>{{"@NrContrato", Variant(e.nr_Contrato)},
                                              {"@AnoContrato", Variant(e.nr_AnoContrato)},
                                              {"@Fornecedor", Variant(e.cd_Fornecedor)},
                                              {"@SomenteComAnexos", Variant(int16_t(0))}});
}

}  // namespace lumetra
