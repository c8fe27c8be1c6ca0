// The vehicle list on the logistics list frame, and the registration of
// Lumetra.Frotas.
#include "logistics/frotas.h"

#include <vector>

#include "core/aplicacao_xml.h"
#include "core/encoders.h"
#include "core/error_text.h"
#include "logistics/card_layout.h"
#include "logistics/frotas_parse.h"
#include "services/query_runner.h"

#include "core/mod_basico.h"
#include "logistics/logistics_list.h"
#include "logistics/patrimonio.h"
#include "platform/hosting/bind.h"

namespace lumetra {

namespace {

// Each title carries its alignment after "||". The eight entries pair by position with the eight
// add_cell calls in MontaFrotas, so a column added, moved or realigned here has to change there as
// well.
const LogisticsList kVehicles{"Tela_FrotasFiltro",
                              "Tela_FrotasItens",
                              true,
                              true,
                              false,
                              {"Unidade Gestora||center", "Tipo do Veiculo||left", "Descrição||left",
                               "Data de Aquisição||center", "Localização||left", "Placa||center",
                               "Ano de Fabricação||center", "Situação||center"}};

// A number to the procedure: the text, or `blank` for a text of blanks.
Variant number_or(const std::string& s, const char* blank) {
  // The blank text is replaced before the conversion, so "" with a `blank` of "-1" gives the
  // number -1, while "2015" gives 2015 whatever `blank` is.
  return Variant(to_int32(Variant(is_blank(s) ? std::string(blank) : s)));
}

// Only a text made wholly of blanks is emptied. Any other text passes as typed, with its leading
// and trailing blanks.
std::string text_or_empty(const std::string& s) { return is_blank(s) ? std::string() : s; }

}  // namespace

// The second connection is created on first use and then kept, so every call on this object gets
// the same one. Creating it does not open it: each method opens it on the database it needs and
// closes it at the end.
Conexao& Frotas::conexao2() {
  if (!conexao2_) conexao2_ = std::make_shared<Conexao>();
  return *conexao2_;
}

// The filters become the parameters of up_AF_Nivel1. The page is then built by
// render_logistics_list from three callables: one that runs the procedure, one that fills a row's
// cells and one that gives the row's link key. All of it runs inside trapped_page under the label
// "Frotas".
std::string Frotas::MontaFrotas(S UnidadeGestora, S TipoVeiculo, S Descricao, S DatatAquisicaoInicial,
                                S DatatAquisicaoFinal, S Localizacao, S Placa, S AnoFabricacao, S Situacao,
                                int16_t numeroPaginaAtual, int32_t itensPorPagina, int16_t tipoArquivo) {
  return trapped_page(*this, "Frotas", [&]() -> std::string {
    // A blank unit is sent as 0, while a blank vehicle type, year or situation is sent as -1. Keep
    // the two apart when adding a filter.
    std::vector<Parameter> parameters{{"@UnidadeGestora", number_or(UnidadeGestora, "0")},
                                      {"@TipoVeiculo", number_or(TipoVeiculo, "-1")},
                                      {"@Descricao", Variant(text_or_empty(Descricao))},
                                      {"@DataAquisicaoIni", Variant(day_first_to_yyyymmdd(DatatAquisicaoInicial))},
                                      {"@DataAquisicaoFim", Variant(day_first_to_yyyymmdd(DatatAquisicaoFinal))},
                                      {"@Localizacao", Variant(text_or_empty(Localizacao))},
                                      {"@Placa", Variant(text_or_empty(Placa))},
                                      {"@AnoFabricacao", number_or(AnoFabricacao, "-1")},
                                      {"@Situacao", number_or(Situacao, "-1")}};
    // The three lambdas capture locals by reference, so they are valid only while this call runs
    // and must not be stored.
    auto statement = [&] { return run_procedure(*this, "up_AF_Nivel1", parameters); };
    // Column positions are looked up on the first row and reused for the later ones. The keys
    // lambda reads at[8] from the same vector, so cells must have handled a row before keys is
    // called.
    std::vector<size_t> at;
    auto cells = [&](const db::Recordset& r, std::vector<std::string>& out) {
      if (at.empty()) {
        // The order of these names fixes the indexes used below: 0 to 7 are the visible columns in
        // heading order, and 8 is the vehicle id, which goes only into the link.
        for (const char* f : {"ds_UnidadeGestora", "ds_TipoVeiculo", "ds_Reduzida", "dt_Aquisicao", "ds_Localizacao",
                              "nr_PlacaVeiculo", "dt_AnoFabricacao", "ds_SitOperacional", "id_Veiculo"}) {
          at.push_back(field_position(r, f));
        }
      }
      add_cell(out, TrataNuloTraco(r.field(at[0])), "center");
      add_cell(out, TrataNuloTraco(r.field(at[1])), "left");
      const Variant description = r.field(at[2]);
      // Null is tested first so that it takes the same path as the other null columns. Only a real
      // text is cut, to its first 70 characters.
      add_cell(out, description.is_null() ? TrataNuloTraco(description) : first_characters(TrataNulo(description), 70),
               "left");
      add_cell(out, FormataDataNula(r.field(at[3])), "center");
      add_cell(out, TrataNuloTraco(r.field(at[4])), "left");
      add_cell(out, TrataNuloTraco(r.field(at[5])), "center");
      add_cell(out, TrataNuloTraco(r.field(at[6])), "center");
      add_cell(out, TrataNuloTraco(r.field(at[7])), "center");
    };
    auto keys = [&](const db::Recordset& r) {
      // For vehicle 42 the pair is "&id_Veiculo=" and "42".
      return std::vector<Pair>{{"&id_Veiculo=", TrataNulo(r.field(at[8]))}};
    };
    return render_logistics_list(*this, kVehicles, {numeroPaginaAtual, itensPorPagina, tipoArquivo, "", ""},
                                 statement, cells, keys);
  });
}

namespace {

// The box's form (rows 3 to 7), fixed text.
const char* const kExpenseForm =
    "<tr><td align=\"right\">Número de Movimentos:</td><td colspan=\"1\">"
    " <input type=\"radio\" name=\"nrMovimentos\" value=\"15\">15"
    " <input type=\"radio\" name=\"nrMovimentos\" value=\"30\" checked=\"checked\">30"
    " <input type=\"radio\" name=\"nrMovimentos\" value=\"60\">60</td></tr>"
    "<tr><td align=\"right\">Quantidade de Movimentos Específico:</td><td colspan=\"1\">"
    "<input id=\"quantEspecf\" margin-top=\"5px\" margin-bottom=\"5px\" type=\"text\" maxlength=\"8\" size=\"8\" "
    "onkeypress=\"return ApenasNumeros(this);\"/> </td></tr>"
    "<tr><td align=\"right\">Período:</td><td colspan=\"3\"> "
    "<input type=\"text\" name=\"txtFrotasDespesasIni\" id=\"txtFrotasDespesasIni\" maxlength=\"10\" "
    "style=\"width: 109px;\" onkeyup=\"formataData(this);\"/>"
    "<span style=\"font-size: 10px;\"> Até </span>"
    "<input type=\"text\" name=\"txtFrotasDespesasFim\" id=\"txtFrotasDespesasFim\" maxlength=\"10\" "
    "style=\"width: 109px;\" onkeyup=\"formataData(this);\"/>"
    "<span style=\"font-size: 10px;\"> Inserir dados no formato DD/MM/AAAA</span></td></tr>"
    "<tr><td align=\"right\">Despesas com:</td><td colspan=\"3\">"
    "<input class=\"tipoDespesa\" type=\"checkbox\" name=\"ckAbastecimento\" id=\"ckAbastecimento\" "
    "checked=\"checked\" value=\"1\" /><span class=\"textCheckBox\">Abastecimento</span>"
    "<input class=\"tipoDespesa\" type=\"checkbox\" name=\"ckImpostos\" id=\"ckImpostos\" checked=\"checked\" "
    "value=\"2\" /><span class=\"textCheckBox\">Impostos</span>"
    "<input class=\"tipoDespesa\" type=\"checkbox\" name=\"ckOutrasManutencoes\" id=\"ckOutrasManutencoes\" "
    "checked=\"checked\" value=\"3\" /><span class=\"textCheckBox\">Outras manutenções</span>"
    "<input class=\"tipoDespesaTodas\" type=\"checkbox\" name=\"ckTodasDespesasFrotas\" id=\"ckTodasDespesasFrotas\" "
    "checked=\"checked\" value=\"1\" /><span class=\"textCheckBox\">Todas</span></td></tr>"
    "<tr><td align=\"right\">Ordenar por:</td><td colspan=\"3\">"
    " <input type=\"radio\" name=\"ordenacao\" value=\"1\" checked=\"checked\">Decrescente"
    " <input type=\"radio\" name=\"ordenacao\" value=\"2\">Crescente</td><td colspan=\"3\">"
    "<input id=\"gerarDespesas\" margin-top=\"5px\" margin-bottom=\"5px\" type=\"button\" value=\"Gerar\" "
    "onClick=\"retornaFiltroDespesas()\" /> </td></tr>";

// The box around the grid of the vehicle's 30 newest entries; "" when it has none.
std::string expense_box(Frotas& self, int32_t CodigoVeiculo) {
  // The limit of 30 agrees with the option checked beforehand in kExpenseForm and with the count
  // GridDespesas uses when it is given 0. Change the three together.
  self.strSQL =
      "SELECT TOP 30 dt_Evento, ds_Evento, qt_Lancamento, vl_Lancamento FROM AF_Fato_DespesasFrota "
      "WHERE id_veiculo = ? ORDER BY dt_Evento DESC";
  // This runs on the main connection, which the caller must already have opened.
  db::RecordsetRef rs =
      executeCommandWithIsolationLevelSNAPSHOT(self.strSQL, self.conexao(), {Variant(CodigoVeiculo)});
  // The return comes before any markup is built, so a vehicle without entries gets neither the
  // grid nor the filter form.
  if (rs->eof()) return "";
  const size_t at[] = {field_position(*rs, "dt_Evento"), field_position(*rs, "ds_Evento"),
                       field_position(*rs, "qt_Lancamento"), field_position(*rs, "vl_Lancamento")};
  std::string grid =
      "<table id=\"gridHistMovFrotas\" width=\"100%\" cellpadding=\"1px\" cellspacing=\"0px\" "
      "class=\"Class_Relatorio\"><tr><th class=\"Class_SubTitulo\" colspan=\"5\" align=\"center\">"
      "<div style=\"text-align:center;\">Histórico de Movimentações</div></th></tr>"
      "<tr style=\"border-style: solid;\"><th align=\"center\">Data</th><th align=\"left\">Descrição</th>"
      "<th align=\"right\">Quantidade</th><th align=\"center\">Valor</th></tr>";
  // Values are escaped because they come from the database. `align` is written as it is, so pass
  // only fixed words.
  auto cell = [&](const char* align, const std::string& value) {
    grid += "<td style=\"white-space: nowrap;\" align=\"";
    grid += align;
    grid += "\">";
    grid += html_escape(value);
    grid += "</td>";
  };
  for (; !rs->eof(); rs->MoveNext()) {
    grid += "<tr class=\"histMovi\">";
    cell("center", TrataNuloTraco(rs->field(at[0])));
    cell("left", TrataNuloTraco(rs->field(at[1])));
    cell("right", TrataNuloTraco(rs->field(at[2])));
    cell("center", FormataMoeda(rs->field(at[3]), 2));
    grid += "</tr>";
  }
  grid += "</table>";
  std::string box = "<table id=\"tbHistoricoMov\" width=\"100%\" cellpadding=\"1px\" cellspacing=\"0px\" "
                    "class=\"Class_Relatorio\" ";
  // The text above leaves the table tag open and a row starts right after this, so kCardStyle has
  // to supply the end of that tag.
  box += kCardStyle;
  box += "<tr class=\"Class_TituloCorFundo\" style=\"height:20px;\"><th colspan=\"12\" align=\"center\" "
         "style=\"border-bottom:black 1px solid;\"><div style=\"text-align:center;\">Filtrar Histórico de "
         "Movimentações</div><div style=\"float:right;margin-top:-13px;\"><a href=\"javascript:MinMax("
         "'MinMaxHistoricoMov', 'tbHistoricoMov');\"><img id=\"MinMaxHistoricoMov\" src=\"min.png\" "
         "alt=\"Minimizar\" /></a></div></th></tr>";
  box += kExpenseForm;
  box += "<tr><td><br></td></tr><tr><td colspan=\"5\">" + grid + "</td></tr></table>";
  return box;
}

}  // namespace

// The expense box and the vehicle card are built separately and joined at the end. The box depends
// on a parameter read through conexao2, while the entries and the card come through the main
// connection.
std::string Frotas::MontaFrotasItens(int32_t CodigoVeiculo, int16_t tipoArquivo) {
  std::string result;
  try {
    Tela tela = CarregaTela(true, "Tela_FrotasItens", caminhoAplicacao);
    conexao().AbreBanco(strConn, strData);
    // The parameter table is read from MASTER_DW, whereas the main connection stays on strData,
    // hence two connections at once.
    conexao2().AbreBanco(strConn, "MASTER_DW");
    strSQL = "SELECT I_FROTA_EXIBIR_DESPESAS FROM PARAMETRIZACOES_PORTAL";
    // Starting from 0 means that a missing parameter row hides the box, as does any value other
    // than 1.
    int16_t show = 0;
    {
      // The inner block ends the life of this recordset before its connection is closed below.
      db::RecordsetRef p = executeCommandWithIsolationLevelSNAPSHOT(strSQL, conexao2());
      // A Null parameter shows no box; a text that is no number is an error.
      if (!p->eof() && !p->field(0).is_null()) show = to_int16(p->field(0));
    }
    // On the normal path conexao2 is closed here and again after the catch, so FechaBanco has to
    // accept a connection that is already closed.
    conexao2().FechaBanco();
    const std::string box = show == 1 ? expense_box(*this, CodigoVeiculo) : std::string();

    db::RecordsetRef rs =
        run_procedure(*this, "up_AF_Item_FROTAS", std::vector<Parameter>{{"@id_veiculo", Variant(CodigoVeiculo)}});
    std::string card;
    // When the procedure returns no row the card stays empty, but a box built above is still
    // delivered.
    if (!rs->eof()) {
      // Looking the column up by name on each call is acceptable here because only the first row
      // is read.
      auto f = [&](const char* name) { return rs->field(field_position(*rs, name)); };
      auto text = [&](const char* label, const char* name) {
        return CardPair{kCardLabel, label, CardValue::Span3, TrataNulo(f(name))};
      };
      Card c(tela.Titulo, 12);
      c.row({text("Tipo do Bem", "ds_TipoVeiculo"), text("Número do Patrimônio", "nr_Placa")});
      c.row({text("Localização", "ds_Localizacao"), text("Marca", "ds_Marca")});
      c.row({text("Modelo", "ds_Modelo"), text("RENAVAM", "nr_Renavam")});
      c.row({text("Chassi", "nr_Chassi"), text("Ano do Modelo", "dt_AnoModelo")});
      c.row({text("Número de Passageiros", "nr_Passageiros"), text("Combustível Utilizado", "ds_Material")});
      // Dates and amounts need their own formatters, so these pairs are written out instead of
      // going through the text helper.
      c.row({text("Unidade de Referência para Medição", "ds_UnidadeMedida"),
             CardPair{kCardLabel, "Data de Aquisição", CardValue::Span3, FormataDataNula(f("dt_Aquisicao"))}});
      c.row({text("Estado de Conservação", "ds_EstadoConservacao"),
             CardPair{kCardLabel, "Valor Atual", CardValue::Span3, FormataMoeda(f("vl_Atual"), 2)}});
      c.row({text("Medição Atual", "nr_MarcadorAtual"), text("Fornecedor", "nm_Fornecedor")});
      c.row({text("Cor Predominante", "ds_CorPredominante"), text("Ano de Fabricação", "dt_AnoFabricacao")});
      card = c.close();
    }
    result = card_result(card + box, tipoArquivo);
  } catch (...) {
    // The assignment replaces the whole result, so a failure at any step gives the error text and
    // never half a card.
    result = error_text("Frotas Itens", current_error());
  }
  // The closing stands after the catch so that success and failure both pass through it. A failure
  // may come before either connection was opened.
  conexao2().FechaBanco();
  conexao().FechaBanco();
  return result;
}

// Reads a day given as DDMMYYYY or DD/MM/YYYY and throws a type mismatch for anything else, the
// empty text included. GridDespesas therefore tests for empty dates before calling it.
Date expense_day(const std::string& s) {
  std::string d = s;
  if (d.size() == 8 && d.find_first_not_of("0123456789") == std::string::npos) {
    // "05032024" becomes "05/03/2024", so a single set of checks serves both forms.
    d = d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4);
  }
  // From here on the text has exactly ten characters, which keeps the indexes and substr calls
  // below in range.
  if (d.size() != 10 || d[2] != '/' || d[5] != '/') throw Error(kErrTypeMismatch);
  // The digits are checked one by one because stoi alone would accept a sign or a leading blank:
  // "+5" would pass as day 5.
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (d[i] < '0' || d[i] > '9') throw Error(kErrTypeMismatch);
  }
  const int day = std::stoi(d.substr(0, 2)), month = std::stoi(d.substr(3, 2)), year = std::stoi(d.substr(6));
  // A year below 100 is no day a Date holds (its parts would overflow).
  if (year < 100 || month < 1 || month > 12 || day < 1 || day > 31) throw Error(kErrTypeMismatch);
  Date out = Date::from_parts(year, month, day);
  int y, m, dd, h, mi, sec;
  // The range test lets 31/04/2023 through, since 31 is a valid day in some month. Reading the
  // parts back shows whether the date kept the day asked for.
  out.parts(y, m, dd, h, mi, sec);
  if (dd != day) throw Error(kErrTypeMismatch);  // 31/04 and the like
  return out;
}

namespace {

// The description without its CR LF pairs and tabs.
std::string cleaned(std::string s) {
  // A removed pair or tab leaves no blank behind: "a", CR, LF, "b" becomes "ab". A CR or LF
  // standing alone is kept and passes on to json_string.
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\t') continue;
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      ++i;
      continue;
    }
    out.push_back(s[i]);
  }
  return out;
}

}  // namespace

// The statement text is assembled from fixed pieces and question marks only, with the caller's
// values bound separately. `values` must be filled in the order the marks appear: count, vehicle,
// expense types, then the two dates.
std::string Frotas::GridDespesas(int32_t CodigoVeiculo, int16_t nrMovimento, S dtInicio, S dtFim,
                                 int16_t ckAbastecimento, int16_t ckOutrasManutencoes, int16_t ckimpostos,
                                 int16_t ckTodas, int16_t ordenacao) {
  std::string result;
  try {
    // Here conexao2 is opened on strData, not on MASTER_DW as in MontaFrotasItens, and the main
    // connection is not used.
    conexao2().AbreBanco(strConn, strData);
    const int32_t n = nrMovimento == 0 ? 30 : nrMovimento;
    // The count the database would reject, refused alike on every driver.
    if (n < 0) throw Error(kErrInvalidCall, "A contagem de lançamentos não pode ser negativa.");
    std::vector<Variant> values{Variant(n), Variant(CodigoVeiculo)};
    std::vector<int16_t> types;
    if (ckTodas == 1) {
      types = {1, 2, 3};
    } else {
      // Each argument carries the type number itself, not a yes or no: the form's boxes have the
      // values 1, 2 and 3 in this order. A 0 leaves that type out.
      for (int16_t t : {ckAbastecimento, ckimpostos, ckOutrasManutencoes}) {
        if (t != 0) types.push_back(t);
      }
    }
    strSQL = "SELECT TOP (?) ds_Evento, qt_Lancamento, vl_Lancamento, dt_Evento FROM AF_Fato_DespesasFrota "
             "WHERE id_veiculo = ?";
    // With no type chosen there is no condition on tp_Despesa at all, so entries of every type are
    // returned.
    if (!types.empty()) {
      strSQL += " AND tp_Despesa IN (";
      for (size_t i = 0; i < types.size(); ++i) {
        // For types 1 and 3 this produces "IN (?, ?)" and `values` becomes count, vehicle, 1, 3.
        strSQL += i ? ", ?" : "?";
        values.emplace_back(types[i]);
      }
      strSQL += ")";
    }
    // The period applies only when both ends are given; a single date is ignored without being
    // checked. Both limits are inclusive.
    if (!dtInicio.empty() && !dtFim.empty()) {
      strSQL += " AND dt_Evento >= ? AND dt_Evento <= ?";
      values.emplace_back(expense_day(dtInicio));
      values.emplace_back(expense_day(dtFim));
    }
    // With TOP, the order also decides which entries are kept: a count of 30 gives the 30 newest
    // for 1 and the 30 oldest for any other value, including the default 0.
    strSQL += ordenacao == 1 ? " ORDER BY dt_Evento DESC" : " ORDER BY dt_Evento ASC";
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(strSQL, conexao2(), values);
    const size_t at[] = {field_position(*rs, "ds_Evento"), field_position(*rs, "qt_Lancamento"),
                         field_position(*rs, "vl_Lancamento"), field_position(*rs, "dt_Evento")};
    std::string entries;
    for (; !rs->eof(); rs->MoveNext()) {
      // An entry is never an empty text, so a non-empty `entries` means one has been written and a
      // comma is due.
      if (!entries.empty()) entries += ",";
      // Every value is sent as a quoted string, numbers and amounts too, and vlTotalDespesa is
      // always empty. Each database value goes through json_string so that a quote in it cannot
      // end the string early.
      entries += "{ \"dsEvento\": \"" + json_string(cleaned(TrataNulo(rs->field(at[0])))) + "\",\"qtLancamento\": \"" +
                 json_string(TrataNulo(rs->field(at[1]))) + "\",\"vlLancamento\": \"" +
                 json_string(FormataMoeda(rs->field(at[2]), 2)) + "\",\"dtEvento\": \"" +
                 json_string(TrataNulo(rs->field(at[3]))) + "\",\"vlTotalDespesa\": \"\"}";
    }
    // Without rows the answer is still a complete object with an empty "Dados" list.
    result = "{ \"Dados\" : [" + entries + "] }";
  } catch (...) {
    result = error_text("Frotas Itens", current_error());
  }
  conexao2().FechaBanco();
  return result;
}

// Publishes the class to the host under these names and numbers. The names in each argument list
// must follow the parameter order of the C++ method, because that is how they are paired.
LUMETRA_REGISTER(Frotas, 0) {
  using hosting::arg;
  using C = Frotas;
  using Field = std::string C::*;
  hosting::ClassBuilder<C> b(info);
  b.creatable();
  // The properties are members of the base class, so their pointers are cast to pointers to
  // members of Frotas, the type the builder works with.
  b.property("strConn", static_cast<Field>(&ReportObject::strConn)).at(1);
  b.property("strData", static_cast<Field>(&ReportObject::strData)).at(2);
  b.property("strSQL", static_cast<Field>(&ReportObject::strSQL)).at(3);
  b.property("caminhoAplicacao", static_cast<Field>(&ReportObject::caminhoAplicacao)).at(4);
  b.property("URLLink", static_cast<Field>(&ReportObject::URLLink)).at(5);
  b.method("MontaFrotas", &C::MontaFrotas,
           {arg("UnidadeGestora"), arg("TipoVeiculo"), arg("Descricao"), arg("DatatAquisicaoInicial"),
            arg("DatatAquisicaoFinal"), arg("Localizacao"), arg("Placa"), arg("AnoFabricacao"), arg("Situacao"),
            arg("numeroPaginaAtual"), arg("itensPorPagina"), arg("tipoArquivo")})
      .at(7);
  b.method("MontaFrotasItens", &C::MontaFrotasItens, {arg("CodigoVeiculo"), arg("tipoArquivo")}).at(8);
  // Only the vehicle is required. With everything else omitted the defaults give 30 entries of
  // every type, without a period, oldest first. ckOutrasManutencoes comes before ckimpostos here,
  // the reverse of the order in which the types are collected.
  b.method("GridDespesas", &C::GridDespesas,
           {arg("CodigoVeiculo"), hosting::opt("nrMovimento", Variant(int16_t{0})),
            hosting::opt("dtInicio", Variant(std::string())), hosting::opt("dtFim", Variant(std::string())),
            hosting::opt("ckAbastecimento", Variant(int16_t{0})), hosting::opt("ckOutrasManutencoes", Variant(int16_t{0})),
            hosting::opt("ckimpostos", Variant(int16_t{0})), hosting::opt("ckTodas", Variant(int16_t{0})),
            hosting::opt("ordenacao", Variant(int16_t{0}))})
      .at(9);
}

}  // namespace lumetra
