// The vehicle list on the logistics list frame, and the registration of
// Lumetra.Frotas.
#include "logistics/frotas.h"

#include <vector>

#include "core/mod_basico.h"
#include "logistics/logistics_list.h"
#include "logistics/patrimonio.h"
#include "platform/hosting/bind.h"

namespace lumetra {

namespace {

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
  return Variant(to_int32(Variant(is_blank(s) ? std::string(blank) : s)));
}

std::string text_or_empty(const std::string& s) { return is_blank(s) ? std::string() : s; }

}  // namespace

Conexao& Frotas::conexao2() {
  if (!conexao2_) conexao2_ = std::make_shared<Conexao>();
  return *conexao2_;
}

std::string Frotas::MontaFrotas(S UnidadeGestora, S TipoVeiculo, S Descricao, S DatatAquisicaoInicial,
                                S DatatAquisicaoFinal, S Localizacao, S Placa, S AnoFabricacao, S Situacao,
                                int16_t numeroPaginaAtual, int32_t itensPorPagina, int16_t tipoArquivo) {
  return trapped_page(*this, "Frotas", [&]() -> std::string {
    std::vector<Parameter> parameters{{"@UnidadeGestora", number_or(UnidadeGestora, "0")},
                                      {"@TipoVeiculo", number_or(TipoVeiculo, "-1")},
                                      {"@Descricao", Variant(text_or_empty(Descricao))},
                                      {"@DataAquisicaoIni", Variant(day_first_to_yyyymmdd(DatatAquisicaoInicial))},
                                      {"@DataAquisicaoFim", Variant(day_first_to_yyyymmdd(DatatAquisicaoFinal))},
                                      {"@Localizacao", Variant(text_or_empty(Localizacao))},
                                      {"@Placa", Variant(text_or_empty(Placa))},
                                      {"@AnoFabricacao", number_or(AnoFabricacao, "-1")},
                                      {"@Situacao", number_or(Situacao, "-1")}};
    auto statement = [&] { return run_procedure(*this, "up_AF_Nivel1", parameters); };
    std::vector<size_t> at;
    auto cells = [&](const db::Recordset& r, std::vector<std::string>& out) {
      if (at.empty()) {
        for (const char* f : {"ds_UnidadeGestora", "ds_TipoVeiculo", "ds_Reduzida", "dt_Aquisicao", "ds_Localizacao",
                              "nr_PlacaVeiculo", "dt_AnoFabricacao", "ds_SitOperacional", "id_Veiculo"}) {
          at.push_back(field_position(r, f));
        }
      }
      add_cell(out, TrataNuloTraco(r.field(at[0])), "center");
      add_cell(out, TrataNuloTraco(r.field(at[1])), "left");
      const Variant description = r.field(at[2]);
      add_cell(out, description.is_null() ? TrataNuloTraco(description) : first_characters(TrataNulo(description), 70),
               "left");
      add_cell(out, FormataDataNula(r.field(at[3])), "center");
      add_cell(out, TrataNuloTraco(r.field(at[4])), "left");
      add_cell(out, TrataNuloTraco(r.field(at[5])), "center");
      add_cell(out, TrataNuloTraco(r.field(at[6])), "center");
      add_cell(out, TrataNuloTraco(r.field(at[7])), "center");
    };
    auto keys = [&](const db::Recordset& r) {
      return std::vector<Pair>{{"&id_Veiculo=", TrataNulo(r.field(at[8]))}};
    };
    return render_logistics_list(*this, kVehicles, {numeroPaginaAtual, itensPorPagina, tipoArquivo, "", ""},
                                 statement, cells, keys);
  });
}

LUMETRA_REGISTER(Frotas, 0) {
  using hosting::arg;
  using C = Frotas;
  using Field = std::string C::*;
  hosting::ClassBuilder<C> b(info);
  b.creatable();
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
}

}  // namespace lumetra
