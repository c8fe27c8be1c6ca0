// The stand-in's logistics pages: the stock and a material's movements, the
// assets and the fleet, with the vehicle card's expense list.
//
// Each entry is a page: its path, the class, the screen entry and heading,
// and its levels (see Report in pages.h).
#include <algorithm>
#include <string>
#include <vector>

#include "core/encoders.h"
#include "platform/hosting/registry.h"
#include "platform/variant/error.h"
#include "tools/portal/catalogue.h"
#include "tools/portal/request.h"

namespace portal {

std::vector<Report> logistics_reports() {
  return {
      // Stock: balances, a material's movements; assets; vehicles.
      {"/estoque", "Lumetra.Estoque", "Tela_EstoqueFiltro", "Estoque",
       {
           {1, "MontaEstoque",
            {kAno, {"unidadegestora", ""}, kMesInicial, kMesFinal, {"almoxarifado", ""}, {"localizacao", ""},
             {"material", ""}, {"tipomovimento", ""}, {"classificacao", ""}, {"numpag", "1"}, kItensPorPagina,
             kTipoArquivo},
            {"ano", "mesinicial", "mesfinal", "almoxarifado", "tipomovimento"}},
           {2, "MontaEstoqueItens",
            {{"cdmaterial", ""}, {"numpag", "1"}, kMesInicial, kMesFinal, {"almoxarifado", ""}, kTipoArquivo,
             {"tipomovimento", ""}, kAno},
            {"ano", "mesinicial", "mesfinal", "almoxarifado", "tipomovimento"}},
           {3, "MontaEstoqueDetalhes", {{"idMovimento", ""}, {"idLocalFisico", ""}, kTipoArquivo}},
       },
       1, 5, 1, 5},
      {"/patrimonio", "Lumetra.Patrimonio", "Tela_PatrimonioFiltro", "Patrimônio",
       {
           {1, "MontaPatrimonio",
            {{"unidadegestora", ""}, {"descricao", ""}, {"datainicial", ""}, {"datafinal", ""},
             {"classificacao", ""}, {"localizacao", ""}, {"tipobem", ""}, {"situacao", ""}, {"numpag", "1"},
             kItensPorPagina, kTipoArquivo, {"tipobaixaouingresso", ""}, {nullptr, "DW_PP"}}},
           {2, "MontaPatrimonioItens", {{"cdItem", "0"}, kTipoArquivo}},
       },
       1, 6, 1, 6},
      {"/frotas", "Lumetra.Frotas", "Tela_FrotasFiltro", "Frotas",
       {
           {1, "MontaFrotas",
            {{"unidadegestora", ""}, {"tipoveiculo", ""}, {"descricao", ""}, {"datainicial", ""}, {"datafinal", ""},
             {"localizacao", ""}, {"placa", ""}, {"anofabricacao", ""}, {"situacao", ""}, {"numpag", "1"},
             kItensPorPagina, kTipoArquivo}},
           {2, "MontaFrotasItens", {{"id_Veiculo", "0"}, kTipoArquivo}},
       },
       1, 7, 1, 7},
  };
}

// The vehicle card's expense list, as the portal's page script asks for it:
// Frotas.GridDespesas with the box's choices, as JSON.
Response fleet_expenses(const Site& site, const Query& query) {
  std::string database = value_of(query, "banco", site.databases.front());
  if (std::find(site.databases.begin(), site.databases.end(), database) == site.databases.end()) {
    return error_page(site, 404, "Frotas", "Entidade desconhecida.");
  }
  Response r;
  r.content_type = "application/json; charset=utf-8";
  try {
    lumetra::ObjectRef obj = lumetra::hosting::create("Lumetra.Frotas");
    lumetra::hosting::set_property(*obj, "strConn", lumetra::Variant(site.server));
    lumetra::hosting::set_property(*obj, "strData", lumetra::Variant(database));
    std::vector<lumetra::Variant> args;
    for (const char* key : {"id_Veiculo", "nrMovimento", "dtInicio", "dtFim", "ckAbastecimento",
                            "ckOutrasManutencoes", "ckImpostos", "ckTodas", "ordenacao"}) {
      std::string fallback = std::string(key).rfind("dt", 0) == 0 ? "" : "0";
      args.emplace_back(value_of(query, key, fallback));
    }
    r.body = lumetra::to_text(lumetra::hosting::call(*obj, "GridDespesas", args));
  } catch (const lumetra::Error& e) {
    r.status = 400;
    r.body = "{ \"erro\": \"" + lumetra::json_string(e.description()) + "\" }";
  }
  return r;
}

}  // namespace portal
