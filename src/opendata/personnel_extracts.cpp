// The personnel extract of Lumetra.GPClasse (row 29), by kind: the staff
// list (9), whose procedure takes the entity's four lists of bond codes from
// its personnel parameter row; the staffing table (10); the payroll (81 and
// 82), whose level follows the screen entry "Tela_LotacaoNiveis". Any other
// kind reads and writes nothing.
#include "core/aplicacao_xml.h"
#include "opendata/extract.h"
#include "personnel/gp_classe.h"
#include "platform/hosting/bind.h"

namespace lumetra {

namespace {

const ExtractSpec kStaffList{{{.rule = RowRule::Record, .record = "Servidor"}}, "Servidores", true, EmptyWhen::BlankBody};
const ExtractSpec kStaffing{{{.rule = RowRule::Retag,
                              .record = "QuadroPessoal",
                              .open_tag = "<Competencia>",
                              .close_tag = "</VagasPreenchidas>"}},
                            "QuadroPessoais",
                            true,
                            EmptyWhen::BlankBody};
const ExtractSpec kPayroll{{{.rule = RowRule::Retag,
                             .record = "FolhaPagamento",
                             .open_tag = "<Competencia>",
                             .close_tag = "</Liquido>"}},
                           "FolhasPagamento",
                           true,
                           EmptyWhen::BlankBody};

// The four bond-code lists of the entity, as stored; a Null column, or no
// parameter row at all, is "0".
std::vector<Variant> bond_codes(GPClasse& self) {
  std::vector<Variant> codes(4, Variant(std::string("0")));
  db::RecordsetRef rs = self.buscaVinculo_AtosLegais(self.strData);
  if (rs->is_open() && !rs->eof()) {
    const char* columns[] = {"COD_VIN_EFETIVOS", "COD_VIN_COMISSIONADOS", "COD_VIN_TEMPORARIOS", "COD_VIN_ESTAGIARIOS"};
    for (size_t i = 0; i < 4; ++i) {
      Variant v = rs->field(columns[i]);
      if (!v.is_null()) codes[i] = Variant(to_text(v));
    }
  }
  if (rs->is_open()) rs->Close();
  return codes;
}

std::string RetornaDadosExportacaoBD(GPClasse& self, int32_t tipo, std::string dtInicial, std::string dtFinal,
                                     std::string stCaminhoArquivo) {
  try {
    std::string folder = extract_folder(stCaminhoArquivo);
    Variant ini(dtInicial), fim(dtFinal);
    if (tipo == 9) {
      std::vector<Variant> values{ini, fim};
      for (Variant& code : bond_codes(self)) values.push_back(std::move(code));
      ExtractCall call{{{"exec up_GP_LC131_GestaoPessoas_RelacaoServidores ?, ?, ?, ?, ?, ?", values}},
                       "RelacaoServidores.xml", "RelacaoServidores.zip", folder};
      return run_extract(self.conexao(), self.strConn, self.strData, kStaffList, call);
    }
    if (tipo == 10) {
      ExtractCall call{{{"exec up_GP_LC131_GestaoPessoas_QuadroPessoal ?, ?", {ini, fim}}},
                       "QuadroPessoal.xml", "QuadroPessoal.zip", folder};
      return run_extract(self.conexao(), self.strConn, self.strData, kStaffing, call);
    }
    if (tipo == 81 || tipo == 82) {
      // One payroll level per entry of the screen document, for both kinds.
      int32_t level = CarregaTela(true, "Tela_LotacaoNiveis", self.caminhoAplicacao).Repeticoes == 0 ? 1 : 2;
      ExtractCall call{{{"exec up_GP_LC131_GestaoPessoas_FolhaPagamento ?, ?, ?", {Variant(level), ini, fim}}},
                       "FolhaPagamento.xml", "FolhaPagamento.zip", folder};
      return run_extract(self.conexao(), self.strConn, self.strData, kPayroll, call);
    }
    return "";
  } catch (...) {
    return extract_error_text();
  }
}

}  // namespace

LUMETRA_REGISTER(GPClasse, 16102) {
  using hosting::arg;
  using hosting::opt;
  hosting::ClassBuilder<GPClasse>(info)
      .method("RetornaDadosExportacaoBD", &RetornaDadosExportacaoBD,
              {arg("tipo"), arg("dtInicial"), arg("dtFinal"), opt("stCaminhoArquivo", Variant(std::string()))})
      .at(29);
}

}  // namespace lumetra
