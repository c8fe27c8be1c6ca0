// The asset list on the logistics list frame, and the registration of
// Lumetra.Patrimonio.
#include "logistics/patrimonio.h"

#include <vector>

#include "core/mod_basico.h"
#include "logistics/logistics_list.h"
#include "platform/hosting/bind.h"
#include "services/query_runner.h"

namespace lumetra {

namespace {

const LogisticsList kAssets{"Tela_PatrimonioFiltro",
                            "Tela_PatrimonioItens",
                            true,
                            false,
                            true,
                            {"Unidade Gestora||left", "Descrição||left", "Placa||center", "Tipo do Bem||center",
                             "Valor Aquisição||center", "Valor Atual||center"}};

// Mid(s, start, n), from 1.
std::string mid(const std::string& s, size_t start, size_t n) {
  return start - 1 < s.size() ? s.substr(start - 1, n) : std::string();
}

std::string or_minus_one(const std::string& s) { return is_blank(s) ? "-1" : s; }

}  // namespace

bool is_blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

std::string day_first_to_yyyymmdd(const std::string& date) {
  if (date.empty()) return date;
  return mid(date, 7, 4) + mid(date, 4, 2) + mid(date, 1, 2);
}

std::string Patrimonio::MontaPatrimonio(S UnidadeGestora, S DescricaoBem, S DataInicial, S DataFinal,
                                        S Classificacao, S Localizacao, S SituacaoBem, S Status,
                                        int16_t numeroPaginaAtual, int32_t itensPorPagina, int16_t tipoArquivo,
                                        S TipoBaixaOuIngresso, S basePP) {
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
    auto statement = [&] { return run_procedure(*this, "up_PP_Itens_Patrimonio", parameters); };
    std::vector<size_t> at;
    auto cells = [&](const db::Recordset& r, std::vector<std::string>& out) {
      if (at.empty()) {
        for (const char* f : {"ds_UnidadeGestora", "ds_Item", "nr_Placa", "ds_Situacao", "vl_Aquisicao", "vl_Atual",
                              "cd_Item"}) {
          at.push_back(field_position(r, f));
        }
      }
      add_cell(out, TrataNuloTraco(r.field(at[0])), "center");
      add_cell(out, TrataNuloTraco(r.field(at[1])), "left", "style=\"white-space: normal;\"");
      add_cell(out, TrataNuloTraco(r.field(at[2])), "center");
      add_cell(out, TrataNuloTraco(r.field(at[3])), "center");
      out.push_back(FormataMoeda(r.field(at[4]), 2) + "||right");
      out.push_back(FormataMoeda(r.field(at[5]), 2) + "||right");
    };
    auto keys = [&](const db::Recordset& r) { return std::vector<Pair>{{"&cdItem=", TrataNulo(r.field(at[6]))}}; };
    return render_logistics_list(*this, kAssets, {numeroPaginaAtual, itensPorPagina, tipoArquivo, "", ""},
                                 statement, cells, keys);
  });
}

LUMETRA_REGISTER(Patrimonio, 0) {
  using hosting::arg;
  using C = Patrimonio;
  using Field = std::string C::*;
  hosting::ClassBuilder<C> b(info);
  b.creatable();
  b.property("strConn", static_cast<Field>(&ReportObject::strConn)).at(1);
  b.property("strData", static_cast<Field>(&ReportObject::strData)).at(2);
  b.property("strSQL", static_cast<Field>(&ReportObject::strSQL)).at(3);
  b.property("caminhoAplicacao", static_cast<Field>(&ReportObject::caminhoAplicacao)).at(4);
  b.property("URLLink", static_cast<Field>(&ReportObject::URLLink)).at(5);
  b.method("executeCommandWithIsolationLevelSNAPSHOT", &host_runner_member<C>, host_runner_params()).at(6);
  b.method("MontaPatrimonio", &C::MontaPatrimonio,
           {arg("UnidadeGestora"), arg("DescricaoBem"), arg("DataInicial"), arg("DataFinal"), arg("Classificacao"),
            arg("Localizacao"), arg("SituacaoBem"), arg("Status"), arg("numeroPaginaAtual"), arg("itensPorPagina"),
            arg("tipoArquivo"), arg("TipoBaixaOuIngresso"), arg("basePP")})
      .at(8);
}

}  // namespace lumetra
