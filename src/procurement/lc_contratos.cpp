// The contract list on the paged-list walker (see lc_contratos.h), and the
// class's registration as Lumetra.LCContratos (the detail page and its
// sections are in lc_contratos_detalhe.cpp).
#include "procurement/lc_contratos.h"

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
#include "procurement/contract_merge.h"
#include "procurement/lc_list.h"
#include "report/paged_list.h"
#include "services/option_lists.h"
#include "services/query_runner.h"
#include "services/report_frame.h"

namespace lumetra {

using namespace std::string_view_literals;

namespace {

// True for an empty text as well as for one made up of spaces, because find_first_not_of then
// finds nothing. Other white space, such as a tab, counts as content.
bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Adds one cell in the form text||align, or text||align||attributes when attributes are given. The
// text is appended straight into the new element, and that reference holds only until the vector
// grows again, so a cell has to be finished before the next one is added.
void append_text_cell(std::vector<std::string>& cells, const std::string& text, std::string_view align,
                      std::string_view attributes = {}) {
  std::string& cell = cells.emplace_back();
  append_cell_text(cell, text);
  cell += "||";
  cell += align;
  if (!attributes.empty()) {
    cell += "||";
    cell += attributes;
  }
}

// A spreadsheet text formula (exports 1 and 3): ="TEXT", a quote inside doubled.
std::string text_formula(const std::string& s) {
  // Keeps a spreadsheet from reading a number and year as a date or a division: 3/2021 becomes
  // ="3/2021", and a"b becomes ="a""b".
  std::string out = "=\"";
  for (char c : s) {
    out.push_back(c);
    if (c == '"') out.push_back('"');
  }
  out += '"';
  return out;
}

// The one placeholder takes the row's cd_Fornecedor; the answer decides how the taxpayer number is
// laid out.
const char* const kSupplierKind = "SELECT in_PessoaFisicaJuridica FROM LC_Dim_Fornecedor WHERE cd_Fornecedor = ?";

}  // namespace

// Loads the screen settings, opens the connection, puts defaults in place of blank filters, runs
// the procedure, and then hands the open recordset to render_lc_list together with two callbacks:
// one that turns a record into a row and one that looks up the supplier's kind. The database work
// depends on AbreBanco having run, and the filters have to be normalised before the parameter list
// is built, since that list takes their values at that point.
std::string LCContratos::MontaContratos(int16_t AnoVigencia, S UnidadeGestora, int16_t layoutCPF, int16_t layoutCNPJ,
                                        S DataInicial, S DataFinal, S NomeFornecedor, S ValorContratoInicial,
                                        S ValorContratoFinal, S NumeroContrato, S AnoContrato, S TipoCompra,
                                        S SomenteContratos, int16_t numeroPaginaAtual, S codigoHistorico,
                                        int32_t itensPorPagina, int16_t tipoArquivo, S InstrumentoContratual,
                                        S SomenteComAnexos, S Orgao, int16_t IdSituacaoEmergencia) {
  return trapped_page(*this, "Contratos", [&]() -> std::string {
    // The page size used from here on is n; the raw itensPorPagina is not passed to the renderer.
    const int32_t n = begin_paged_list(itensPorPagina);
    // The first screen supplies the list's title; the second only decides, through Exibir, whether
    // rows link to the detail page.
    Tela contratos = CarregaTela(true, "Tela_Contratos", caminhoAplicacao);
    Tela itens = CarregaTela(true, "Tela_ContratosItens", caminhoAplicacao);
    conexao().tpConn = 1;
    conexao().AbreBanco(strConn, strData);
    set_lc_navigation_origin(0);

    // The blank texts and what they become, in the order they are replaced.
    std::string inicial = DataInicial, final_ = DataFinal, compra = TipoCompra, tipo = SomenteContratos,
                instrumento = InstrumentoContratual, fornecedor = NomeFornecedor, ano = AnoContrato,
                numero = NumeroContrato, valor_inicial = ValorContratoInicial, valor_final = ValorContratoFinal,
                unidade = UnidadeGestora, orgao = Orgao, anexos = SomenteComAnexos;
    const struct {
      std::string* value;
      const char* blank;
    } defaults[] = {{&inicial, "-1"}, {&final_, "-1"}, {&compra, "0"},        {&tipo, "0"},
                    {&instrumento, "0"}, {&fornecedor, "-1"}, {&ano, "-1"}, {&numero, "-1"},
                    {&valor_inicial, "0"}, {&valor_final, "0"}, {&unidade, "0"}, {&orgao, "0"},
                    {&anexos, "-1"}};
    for (const auto& d : defaults) {
      if (blank(*d.value)) *d.value = d.blank;
    }

    // The year is replaced only when a real year was asked for and IdSituacaoEmergencia is 1. With
    // 2021 and 1 the result of RetMinAnoFatoProcesso is used; with -1 and 1 the -1 is kept; with
    // 2021 and 0 it stays 2021.
    int16_t vigencia = AnoVigencia;
    if (vigencia != -1 && IdSituacaoEmergencia == 1) {
      // Local copies are passed, so the call cannot alter the object's connection settings through
      // its arguments.
      int16_t kind = conexao().tpConn;
      std::string server = strConn, database = strData;
      vigencia = RetMinAnoFatoProcesso(funcoes(), kind, server, database);
    }
    // A text that is no number fails here (13), as the host's conversion does.
    if (to_double(Variant(tipo)) == 31) tipo = "0";

    // Parameters are bound by name and take the normalised locals, not the method's arguments. The
    // two int16 values, the year and IdSituacaoEmergencia, go as numbers; the other filters go as
    // text.
    db::RecordsetRef rs =
        run_procedure(*this, "up_LC_Contratos_Contrato_Orgao",
                      std::vector<Parameter>{{"@AnoVigencia", Variant(vigencia)},
                                             {"@UnidadeGestora", Variant(unidade)},
                                             {"@DataInicial", Variant(inicial)},
                                             {"@DataFinal", Variant(final_)},
                                             {"@TipoCompra", Variant(compra)},
                                             {"@NrContrato", Variant(numero)},
                                             {"@NrAnoContrato", Variant(ano)},
                                             {"@TipoContrato", Variant(tipo)},
                                             {"@ValorInicial", Variant(valor_inicial)},
                                             {"@ValorFinal", Variant(valor_final)},
                                             {"@NomeFornecedor", Variant(fornecedor)},
                                             {"@InstrumentoContratual", Variant(instrumento)},
                                             {"@SomenteComAnexos", Variant(anexos)},
                                             {"@Orgao", Variant(orgao)},
                                             {"@IdSituacaoEmergencia", Variant(IdSituacaoEmergencia)}});

    auto header = std::make_shared<Cabecalho>();
    // A screen title of exactly "Contratos" is shown as "Instrumentos Contratuais"; a title
    // changed in the settings is shown as it is.
    header->tabelaTitulo = contratos.Titulo == "Contratos" ? "Instrumentos Contratuais" : contratos.Titulo;
    // With no records the page gets the empty table, which needs only the title, so the column
    // names are filled in afterwards. An export gets the marker text instead of a file path.
    if (rs->eof()) return tipoArquivo == 0 ? MontaTabelaSemRegistros(header, "", "", 0) : std::string("fimarquivo");
    header->colunasNome = std::vector<std::string>();
    // Twelve headers, in the same order as the twelve cells the row callback appends. A column
    // added, removed or moved here needs the same change there.
    for (const char* c : {"Unidade Gestora", "Data de Emissão", "Instrumento de Contrato", "Número de Contrato",
                          "Data de Expiração", "Tipo", "Fornecedor", "CNPJ/CPF", "Aditivo", "Processo", "Valor",
                          "Possui Anexo"}) {
      header->colunasNome->push_back(std::string(c) + "||center");
    }

    // Positions are looked up once, before the walk, so that each record is read by index instead
    // of by name.
    const size_t supplier = field_position(*rs, "cd_Fornecedor");
    const size_t items_process = field_position(*rs, "nr_Processo_ContratoItem");
    const size_t type_code = field_position(*rs, "tp_InstrumentoContratual");
    const size_t process = field_position(*rs, "nr_Processo");
    const size_t process_year = field_position(*rs, "nr_AnoProcesso");
    const size_t number = field_position(*rs, "nr_InstrumentoContratual");
    const size_t year = field_position(*rs, "nr_AnoInstrumentoContratual");
    const size_t unit = field_position(*rs, "ds_UnidadeGestora");
    const size_t issued = field_position(*rs, "dt_InstrumentoContratual");
    const size_t type_name = field_position(*rs, "desc_tpInstrumentoContratual");
    const size_t expiry = field_position(*rs, "dt_Expiracao");
    const size_t kind_name = field_position(*rs, "desc_Tipo");
    const size_t name = field_position(*rs, "nm_Fornecedor");
    const size_t taxpayer = field_position(*rs, "nr_CGCCPF");
    const size_t amendment = field_position(*rs, "nr_TermoAditivo");
    const size_t value = field_position(*rs, "VALORCONTRATO");
    const size_t attached = field_position(*rs, "possuiAnexo");

    // A supplier without a row, or without a kind, is laid out by length.
    int16_t person_kind = 0;
    // Leaves its result in person_kind, which the row callback reads, so for a given record it has
    // to run before that callback. It also overwrites the object's strSQL.
    auto look_up_supplier = [&](const db::Recordset& r) {
      strSQL = kSupplierKind;
      db::RecordsetRef k = executeCommandWithIsolationLevelSNAPSHOT(strSQL, conexao(), {r.field(supplier)});
      person_kind = k->eof() || k->field(0).is_null() ? 0 : to_int16(k->field(0));
      k->Close();
    };

    // Exports of type 1 and 3 write the contract and process numbers as text formulas; the page
    // and other types write them plain.
    const bool formula = tipoArquivo == 1 || tipoArquivo == 3;
    MergeKey key_supplier, key_process, key_year;  // the first row matches nothing
    // The last row that was created. It is shared with the renderer, so a row already returned can
    // still receive further contracts.
    std::shared_ptr<item> current;
    item formatter;
    // Returns a new row, or null when the record was folded into the current one.
    auto row = [&](const db::Recordset& r) -> std::shared_ptr<item> {
      std::shared_ptr<item> made;
      const bool no_items_process = r.field(items_process).is_null();
      // Folding needs four things at once: no items process of its own, type code 1, and the same
      // supplier and the same process number and year as the record just before. Say supplier 7
      // has three records for process 12/2021 with types 1, 2 and 1: the second gets its own row
      // because of its type, and the third is folded into that second row, not the first.
      if (no_items_process && same_merge_key(r.field(type_code), 1) &&
          same_merge_key(r.field(supplier), key_supplier) && same_merge_key(r.field(process), key_process) &&
          same_merge_key(r.field(process_year), key_year)) {
        add_additional_contract(*current, TrataNulo(r.field(number)), TrataNulo(r.field(year)));
      } else {
        made = std::make_shared<item>();
        auto& cells = made->Dados;
        const std::string type_text = TrataNuloTraco(r.field(type_name));
        const std::string contract = TrataNulo(r.field(number)) + "/" + TrataNulo(r.field(year));
        // The unit is cut to 35 characters here and the supplier's name to 50 further down, which
        // bounds the width of those columns.
        append_text_cell(cells, first_characters(TrataNulo(r.field(unit)), 35), "center");
        append_text_cell(cells, FormataDataNula(r.field(issued)), "center");
        append_text_cell(cells, type_text, "center");
        append_text_cell(cells, formula ? text_formula(contract) : contract, "center", "possuiComentario");
        append_text_cell(cells, FormataDataNula(r.field(expiry)), "center");
        append_text_cell(cells, TrataNuloTraco(r.field(kind_name)), "center");
        append_text_cell(cells, first_characters(TrataNuloTraco(r.field(name)), 50), "left");
        // Fresh copies for each record, so nothing the formatter does to its arguments can carry
        // over to the next row.
        int16_t cpf = layoutCPF, cnpj = layoutCNPJ, kind = person_kind;
        append_text_cell(cells, formatter.FormataCPFCNPJ(TrataNulo(r.field(taxpayer)), cpf, cnpj, kind), "center");
        // Rows with their own items process show an amendment only as contracts.
        const Variant& term = r.field(amendment);
        const bool tested = no_items_process || type_text == "Contrato";
        // Null and -1 both mean no amendment. is_numeric is tested first because converting a text
        // that is no number fails; such a text counts as an amendment.
        const bool has_term = !term.is_null() && !(is_numeric(term) && to_double(term) == -1);
        append_text_cell(cells, tested && has_term ? "Sim" : "Não", "center");
        std::string proc = "-";
        // Without a process number the cell is a plain "-", in exports too. With number 45 and
        // year 2022 it is 45/2022, or ="45/2022" in a formula export.
        if (!r.field(process).is_null()) {
          proc = TrataNulo(r.field(process)) + "/" + TrataNulo(r.field(process_year));
          if (formula) proc = text_formula(proc);
        }
        append_text_cell(cells, proc, "center");
        // The amount is written directly into its cell, and the alignment must be added before the
        // push_back below, which may move the vector's elements.
        std::string& money = cells.emplace_back();
        append_formata_moeda(money, r.field(value), 2);
        money += "||right";
        // Only the text "1" shows the icon. Otherwise the cell holds a space, so the row keeps its
        // twelve columns.
        cells.push_back(TrataNulo(r.field(attached)) == "1"
                            ? "<img  border='0' src='Imagens/anexo.png' width='18px' height='18px'>||center"
                            : " ||center");
        if (itens.Exibir) {
          // The link carries the record's field values, not the cells' text: the contract number
          // goes without its year and without the formula wrapping. Only link is kept; own starts
          // from the same base and is dropped.
          std::string link = URLLink, own = URLLink;
          append_link_pairs(link, own,
                            {{"&contrato=", TrataNulo(r.field(number))},
                             {"&cdforn=", TrataNulo(r.field(supplier))},
                             {"&anocontrato=", TrataNulo(r.field(year))},
                             {"&nrproc=", TrataNulo(r.field(process))},
                             {"&anoproc=", TrataNulo(r.field(process_year))},
                             {"&dsTipoContrato=", TrataNulo(r.field(type_name))},
                             {"&numpaghist=", std::to_string(numeroPaginaAtual)}});
          made->URL = link;
        }
        current = made;
      }
      // Updated after every record, folded or not, so the comparison is with the previous record
      // and not with the first one of the row.
      key_supplier = merge_key(r.field(supplier));
      key_process = merge_key(r.field(process));
      key_year = merge_key(r.field(process_year));
      return made;
    };

    // Both callbacks capture this method's locals by reference, so they are valid only while this
    // call runs and must not be stored.
    return render_lc_list(*this, *rs, header, n, numeroPaginaAtual, tipoArquivo, codigoHistorico, row, true, look_up_supplier);
  });
}

// Publishes the class to the host. Names are listed in the order of the C++ parameters, so a
// change to a signature has to be made here too. The numbers given to at run from 1 to 19, each
// used once.
LUMETRA_REGISTER(LCContratos, 0) {
  using hosting::arg;
  using hosting::opt;
  using C = LCContratos;
  using Field = std::string C::*;
  hosting::ClassBuilder<C> b(info);
  b.creatable();
  // The base class declares these strings, so the member pointers are cast to pointers into
  // LCContratos; strSQLClassProp belongs to the class itself and needs no cast.
  b.property("URLLink", static_cast<Field>(&ReportObject::URLLink)).at(1);
  b.property("strConn", static_cast<Field>(&ReportObject::strConn)).at(2);
  b.property("strData", static_cast<Field>(&ReportObject::strData)).at(3);
  b.property("strSQL", static_cast<Field>(&ReportObject::strSQL)).at(4);
  b.property("strSQLClassProp", &C::strSQLClassProp).at(5);
  b.property("caminhoAplicacao", static_cast<Field>(&ReportObject::caminhoAplicacao)).at(6);
  // The last two arguments may be left out. Their defaults add no special case: "0" is also what a
  // blank Orgao becomes, and 0 leaves the requested year as it is.
  b.method("MontaContratos", &C::MontaContratos,
           {arg("AnoVigencia"), arg("UnidadeGestora"), arg("layoutCPF"), arg("layoutCNPJ"), arg("DataInicial"),
            arg("DataFinal"), arg("NomeFornecedor"), arg("ValorContratoInicial"), arg("ValorContratoFinal"),
            arg("NumeroContrato"), arg("AnoContrato"), arg("TipoCompra"), arg("SomenteContratos"),
            arg("numeroPaginaAtual"), arg("codigoHistorico"), arg("itensPorPagina"), arg("tipoArquivo"),
            arg("InstrumentoContratual"), arg("SomenteComAnexos"), opt("Orgao", Variant("0")),
            opt("IdSituacaoEmergencia", Variant(int16_t(0)))})
      .at(7);
  const Variant none("");
  // SomenteComAnexos is an int16 here but a text in the list, amendment and adjustment methods.
  b.method("MontaContratoItens", &C::MontaContratoItens,
           {arg("DataInicial"), arg("DataFinal"), arg("TipoCompra"), arg("ValorContratoInicial"),
            arg("ValorContratoFinal"), arg("Fornecedor"), arg("Contrato"), arg("AnoContrato"), arg("AnoProcesso"),
            arg("NrProcesso"), arg("dsTipoContrato"), arg("BancoDados"), arg("tipoArquivo"), arg("SomenteComAnexos")})
      .at(8);
  // NrProcesso comes before AnoProcesso here, while the detail page and the budget section take
  // the year first. All are strings, so swapped arguments would still compile.
  b.method("MontaContratoProcessoLicitatorio", &C::MontaContratoProcessoLicitatorio,
           {arg("Titulo"), arg("DataInicial"), arg("DataFinal"), arg("TipoCompra"), arg("ValorContratoInicial"),
            arg("ValorContratoFinal"), arg("Fornecedor"), arg("Contrato"), arg("AnoContrato"), opt("NrProcesso", none),
            opt("AnoProcesso", none), opt("UF", none)})
      .at(9);
  b.method("MontaContratoDespesasOrcamentarias", &C::MontaContratoDespesasOrcamentarias,
           {arg("Titulo"), arg("AnoProcesso"), arg("NrProcesso")})
      .at(10);
  b.method("MontaContratoAditivosContrato", &C::MontaContratoAditivosContrato,
           {arg("Titulo"), arg("Fornecedor"), arg("Contrato"), arg("AnoContrato"), arg("UF"), arg("SomenteComAnexos")})
      .at(11);
  b.method("MontaContratoSituacaoObra", &C::MontaContratoSituacaoObra, {arg("Titulo"), arg("Contrato"), arg("AnoContrato")})
      .at(12);
  b.method("MontaContratoReajustesContrato", &C::MontaContratoReajustesContrato,
           {arg("Titulo"), arg("Fornecedor"), arg("Contrato"), arg("AnoContrato"), arg("SomenteComAnexos")})
      .at(13);
  b.method("MontaContratoRescisaoContrato", &C::MontaContratoRescisaoContrato,
           {arg("Titulo"), arg("Fornecedor"), arg("Contrato"), arg("AnoContrato")})
      .at(14);
  // Fornecedor stays in the list although the method does not read it, so the call takes the same
  // four arguments as the rescission above.
  b.method("MontaContratoSuspensaoContrato", &C::MontaContratoSuspensaoContrato,
           {arg("Titulo"), arg("Fornecedor"), arg("Contrato"), arg("AnoContrato")})
      .at(15);
  b.method("MontaContratoObjeto", &C::MontaContratoObjeto,
           {arg("Titulo"), arg("DataInicial"), arg("DataFinal"), arg("TipoCompra"), arg("ValorContratoInicial"),
            arg("ValorContratoFinal"), arg("Fornecedor"), arg("Contrato"), arg("AnoContrato"), opt("NrProcesso", none),
            opt("AnoProcesso", none)})
      .at(16);
  b.method("MontaContratoInstrumentoOUOrdem", &C::MontaContratoInstrumentoOUOrdem,
           {arg("Titulo"), arg("DataInicial"), arg("DataFinal"), arg("TipoCompra"), arg("ValorContratoInicial"),
            arg("ValorContratoFinal"), arg("Fornecedor"), arg("Contrato"), arg("AnoContrato"), opt("NrProcesso", none),
            opt("AnoProcesso", none), opt("TpContrato", none)})
      .at(17);
  // In this method and the next, the path argument has the same name as the property and hides it
  // inside the method.
  b.method("MontaContratoAnexos", &C::MontaContratoAnexos,
           {arg("Titulo"), arg("NrProcesso"), arg("AnoProcesso"), arg("Contrato"), arg("caminhoAplicacao")})
      .at(18);
  b.method("MontaContratoAnexosAditivos", &C::MontaContratoAnexosAditivos,
           {arg("Titulo"), arg("NrProcesso"), arg("AnoProcesso"), arg("Contrato"), arg("caminhoAplicacao")})
      .at(19);
}

}  // namespace lumetra
