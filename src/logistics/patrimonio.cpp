// The asset list on the logistics list frame, and the registration of
// Lumetra.Patrimonio.
#include "logistics/patrimonio.h"

#include <cmath>
#include <vector>

#include "core/aplicacao_xml.h"
#include "logistics/card_layout.h"

#include "core/mod_basico.h"
#include "logistics/logistics_list.h"
#include "platform/hosting/bind.h"
#include "services/query_runner.h"

namespace lumetra {

namespace {

// Serves the fixed-asset pages, a paged list and the card of one asset, both inside trapped_page
// and both reading a stored procedure through run_procedure. The list turns its filter texts into
// bound parameters and hands statement, cell and key callbacks to render_logistics_list, which
// opens the connection itself. The card opens the connection on its own, reads the entity's state,
// then the asset, and lays out label and value pairs. The registration at the end publishes both
// methods and the report fields they share.
const LogisticsList kAssets{"Tela_PatrimonioFiltro",
                            "Tela_PatrimonioItens",
                            true,
                            false,
                            true,
                            {"Unidade Gestora||left", "Descrição||left", "Placa||center", "Tipo do Bem||center",
                             "Valor Aquisição||center", "Valor Atual||center"}};

// Mid(s, start, n), from 1.
std::string mid(const std::string& s, size_t start, size_t n) {
  // A start beyond the end gives "", where substr alone would throw. A start of 0 wraps to the
  // largest size_t and gives "" as well.
  return start - 1 < s.size() ? s.substr(start - 1, n) : std::string();
}

// A text with content passes through untouched, outer spaces included; only a blank one becomes
// "-1".
std::string or_minus_one(const std::string& s) { return is_blank(s) ? "-1" : s; }

}  // namespace

// Only the space character counts, so a tab makes a text non-blank. The empty text is blank, since
// the search finds nothing in it.
bool is_blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Works by position and does not check the separators, so day and month need two digits each:
// "05/03/2024" gives "2024" + "03" + "05" = "20240305".
std::string day_first_to_yyyymmdd(const std::string& date) {
  if (date.empty()) return date;
  return mid(date, 7, 4) + mid(date, 4, 2) + mid(date, 1, 2);
}

std::string Patrimonio::MontaPatrimonio(S UnidadeGestora, S DescricaoBem, S DataInicial, S DataFinal,
                                        S Classificacao, S Localizacao, S SituacaoBem, S Status,
                                        int16_t numeroPaginaAtual, int32_t itensPorPagina, int16_t tipoArquivo,
                                        S TipoBaixaOuIngresso, S basePP) {
  // The filters are converted inside the trapped lambda, so an error from a unit or situation that
  // is not a number is raised where trapped_page can handle it. A blank unit becomes 0, a blank
  // situation -1.
  return trapped_page(*this, "Patrimonio", [&]() -> std::string {
    // The unit and the asset type are numbers to the procedure.
    std::vector<Parameter> parameters{
        {"@UnidGestora", Variant(to_int32(Variant(is_blank(UnidadeGestora) ? std::string("0") : UnidadeGestora)))},
        {"@dsItem", Variant(or_minus_one(DescricaoBem))},
        {"@DtAquisicaoIni", Variant(day_first_to_yyyymmdd(DataInicial))},
        {"@DtArquisicaoFin", Variant(day_first_to_yyyymmdd(DataFinal))},
        {"@CdClassicacao", Variant(or_minus_one(Classificacao))},
        {"@DsLocal", Variant(or_minus_one(Localizacao))},
        {"@CdSit", Variant(to_int32(Variant(or_minus_one(SituacaoBem))))},
        {"@StItem", Variant(or_minus_one(Status))},
        {"@CdTipoIngressoOuBaixa", Variant(or_minus_one(TipoBaixaOuIngresso))},
        {"@NmDbDestino", Variant(basePP)}};
    // Deferred, because the connection is opened by render_logistics_list just before it calls
    // this.
    auto statement = [&] { return run_procedure(*this, "up_PP_Itens_Patrimonio", parameters); };
    // Column positions, looked up by name on the first row and reused for the others. The keys
    // callback reads at[6] without filling the vector, so it relies on the frame calling cells
    // first for each row.
    std::vector<size_t> at;
    auto cells = [&](const db::Recordset& r, std::vector<std::string>& out) {
      if (at.empty()) {
        // The order of these names fixes the indexes used below: 0 to 5 are the visible cells, 6
        // is the link key.
        for (const char* f : {"ds_UnidadeGestora", "ds_Item", "nr_Placa", "ds_Situacao", "vl_Aquisicao", "vl_Atual",
                              "cd_Item"}) {
          at.push_back(field_position(r, f));
        }
      }
      add_cell(out, TrataNuloTraco(r.field(at[0])), "center");
      add_cell(out, TrataNuloTraco(r.field(at[1])), "left", "style=\"white-space: normal;\"");
      add_cell(out, TrataNuloTraco(r.field(at[2])), "center");
      add_cell(out, TrataNuloTraco(r.field(at[3])), "center");
      // Amounts are appended directly, without add_cell's escaping, and so must spell out the same
      // "text||align" form themselves.
      out.push_back(FormataMoeda(r.field(at[4]), 2) + "||right");
      out.push_back(FormataMoeda(r.field(at[5]), 2) + "||right");
    };
    auto keys = [&](const db::Recordset& r) { return std::vector<Pair>{{"&cdItem=", TrataNulo(r.field(at[6]))}}; };
    return render_logistics_list(*this, kAssets, {numeroPaginaAtual, itensPorPagina, tipoArquivo, "", ""},
                                 statement, cells, keys);
  });
}

namespace {

// Neither Null, nor empty, nor (for `zero`) the number 0.
bool present(const Variant& v, bool zero) {
  if (v.is_null()) return false;
  std::string t = TrataNulo(v);
  if (t.empty()) return false;
  // The is_numeric test shields to_double: a house number such as "S/N" counts as present instead
  // of reaching the conversion.
  return !(zero && is_numeric(v) && to_double(v) == 0);
}

// The postal code in the digit pattern "0000-000"; a text that is no number
// as it is.
std::string postal_code(const Variant& v) {
  if (!is_numeric(v)) return TrataNulo(v);
  // As a number the code loses its leading zeros, and the padding restores them up to seven
  // digits: 1234 becomes "0001234", then "0001-234". It also guarantees that the cut three digits
  // from the end stays within the text. Eight digits such as 12345678 give "12345-678".
  std::string digits = std::to_string(std::llround(to_double(v)));
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  return digits.substr(0, digits.size() - 3) + "-" + digits.substr(digits.size() - 3);
}

// Street, number, complement, district, municipality and postal code, each
// only when it holds something.
std::string address(const db::Recordset& r) {
  // Each part carries its own trailing separator, so a skipped part leaves none behind: street
  // "Rua A", number 12 and district "Centro" alone give "Rua A , 12 - Centro ", with the last
  // space kept. Number, complement and postal code are also skipped when they are 0.
  auto f = [&](const char* name) { return r.field(field_position(r, name)); };
  std::string out;
  if (present(f("nmLogradouro"), false)) out += TrataNulo(f("nmLogradouro")) + " , ";
  if (present(f("numero_imovel"), true)) out += TrataNulo(f("numero_imovel")) + " - ";
  if (present(f("ds_complemento"), true)) out += TrataNulo(f("ds_complemento")) + " ";
  if (present(f("nmbairro"), false)) out += TrataNulo(f("nmbairro")) + " ";
  if (present(f("nmMunicipio"), false)) out += TrataNulo(f("nmMunicipio")) + " ";
  if (present(f("codigo_cep"), true)) out += postal_code(f("codigo_cep"));
  return out;
}

}  // namespace

std::string Patrimonio::MontaPatrimonioItens(int32_t CodigoItem, int16_t tipoArquivo) {
  return trapped_page(*this, "Patrimonio Itens", [&]() -> std::string {
    Tela tela = CarregaTela(true, "Tela_PatrimonioItens", caminhoAplicacao);
    conexao().AbreBanco(strConn, strData);
    // Kept in the object's strSQL, which the registration below also exposes as a property.
    strSQL = "SELECT sg_UF FROM PP_Dim_Parametros WHERE id_Parametros > 0";
    db::RecordsetRef state_rs = executeCommandWithIsolationLevelSNAPSHOT(strSQL, conexao());
    // Without a parameter row the state is "", which fails the "ES" test below and leaves the
    // real-estate row out.
    const std::string state = state_rs->eof() ? std::string() : TrataNulo(state_rs->field(field_position(*state_rs, "sg_UF")));
    db::RecordsetRef rs = run_procedure(*this, "up_PP_Item_Patrimonio", std::vector<Parameter>{{"@cd_item", Variant(CodigoItem)}});
    std::string card;
    // Only the first row is read. With no row the card text stays empty and still goes through
    // card_result.
    if (!rs->eof()) {
      auto f = [&](const char* name) { return rs->field(field_position(*rs, name)); };
      auto text = [&](const char* label, const char* name) {
        return CardPair{kCardLabel, label, CardValue::Span3, TrataNulo(f(name))};
      };
      auto date = [&](const char* label, const char* name) {
        return CardPair{kCardLabel, label, CardValue::Span3, FormataDataNula(f(name))};
      };
      auto money = [&](const char* label, const char* name) {
        return CardPair{kCardLabel, label, CardValue::Span3, FormataMoeda(f(name), 2)};
      };
      Card c(tela.Titulo, 12);
      c.row({text("Unidade Gestora", "ds_UnidadeGestora"), date("Data Aquisição", "dt_Aquisicao")});
      c.row({text("Placa (Número de Registro)", "nr_Placa"), date("Data da Baixa", "dt_Baixa")});
      c.row({text("Tipo do Bem", "ds_Situacao"), text("Motivo da Baixa", "ds_MotivoBaixa")});
      c.row({text("Nome do Comodatário/Locatário", "ds_NomeLocatario"), text("Localização", "ds_Localizacao")});
      c.row({text("Classificação", "ds_Classificacao"), text("Situação", "DescSituacaoTabela")});
      c.row({text("Descrição do Bem", "ds_Item"), money("Valor de Ingresso", "Vl_Aquisicao")});
      c.row({text("Tipo de Ingresso", "Ds_TpIngresso"), money("Valor Atualizado", "Vl_Atual")});
      // An exact comparison: "es" or "ES" with a trailing space would not add the row.
      if (state == "ES") {
        c.row({text("Área do bem imóvel", "Numero_Area_Construida"),
               CardPair{kCardLabel, "Endereço do bem imóvel", CardValue::Span3, address(*rs)}});
      }
      c.row({date("Data de Avaliação", "dt_UltMovto"), text("Nota Fiscal", "Nr_NotaFiscal")});
      c.row({text("Identificação do Bem", "cd_Item"), text("Número Série", "Nr_Serie")});
      c.row({text("Processo Licitatório", "Nm_ProcLict")});
      // The card's text is taken here, so new rows belong above this call.
      card = c.close();
    }
    return card_result(card, tipoArquivo);
  });
}

// Each at() number is a member's position, set by hand and independent of the declaration order in
// the class: the card is 7 and the list 8. The argument names follow the order of the C++
// parameters.
LUMETRA_REGISTER(Patrimonio, 0) {
  using hosting::arg;
  using C = Patrimonio;
  using Field = std::string C::*;
  hosting::ClassBuilder<C> b(info);
  b.creatable();
  // The field is declared in ReportObject, so its address has the base class's member-pointer
  // type; the cast makes it one of Patrimonio.
  b.property("strConn", static_cast<Field>(&ReportObject::strConn)).at(1);
  b.property("strData", static_cast<Field>(&ReportObject::strData)).at(2);
  b.property("strSQL", static_cast<Field>(&ReportObject::strSQL)).at(3);
  b.property("caminhoAplicacao", static_cast<Field>(&ReportObject::caminhoAplicacao)).at(4);
  b.property("URLLink", static_cast<Field>(&ReportObject::URLLink)).at(5);
  b.method("executeCommandWithIsolationLevelSNAPSHOT", &host_runner_member<C>, host_runner_params()).at(6);
  b.method("MontaPatrimonioItens", &C::MontaPatrimonioItens, {arg("CodigoItem"), arg("tipoArquivo")}).at(7);
  b.method("MontaPatrimonio", &C::MontaPatrimonio,
           {arg("UnidadeGestora"), arg("DescricaoBem"), arg("DataInicial"), arg("DataFinal"), arg("Classificacao"),
            arg("Localizacao"), arg("SituacaoBem"), arg("Status"), arg("numeroPaginaAtual"), arg("itensPorPagina"),
            arg("tipoArquivo"), arg("TipoBaixaOuIngresso"), arg("basePP")})
      .at(8);
}

}  // namespace lumetra
