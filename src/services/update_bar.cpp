// The last-update bar. The statement is fixed text per area (only the column
// name differs) and binds nothing.
#include "services/update_bar.h"

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "platform/hosting/bind.h"
#include "services/query_runner.h"

namespace lumetra {

namespace {

// Returned both for an area without a column and for a caught exception, so the caller cannot tell
// the two apart.
constexpr const char* kErro = "Erro na busca de registros atualizados";

// The Parametros column of an area, or nullptr for none.
const char* update_column(int16_t tpProduto, int16_t item) {
  // The result is joined into the SQL text and used again as the name of the result column, so
  // this function must return only fixed literals. Product 1 with item 3 gives dt_Atualizacao_LC;
  // products 2 to 4 ignore the item.
  switch (tpProduto) {
    case 1:
      if (item >= 1 && item <= 4) return "dt_Atualizacao_LC";
      if (item == 5) return "dt_Atualizacao_CM";
      if (item == 6) return "dt_Atualizacao_PP";
      if (item == 7) return "dt_Atualizacao_AF";
      return nullptr;
    case 2: return "dt_Atualizacao_AR";
    case 3: return "dt_Atualizacao_CP";
    case 4: return "dt_Atualizacao_GP";
    default: return nullptr;
  }
}

// Appended to the page as it stands, without escaping, so it has to stay fixed markup. The
// functions named in the onclick handlers must exist in the host page.
constexpr const char* kButtons =
    "<input type=\"Button\" value=\"Voltar\" href=\"#\" onclick=\"location.href = document.referrer; return false;\">"
    "<input id=\"btImprimir\" style=\"margin-left:5px;\" type=\"button\" onclick=\"javascript:ImprimirResultado(); "
    "return false;\" value=\"Imprimir\" />"
    "<input id=\"btExportarPDF\" style=\"margin-left:5px;\" type=\"button\"  onclick=\"javascript:exportarPDF(); "
    "return false;\" value=\"Exportar PDF\" />"
    "<input id=\"btExportarXLS\" style=\"margin-left:5px;\" type=\"button\"  onclick=\"javascript:exportarXLS(); "
    "return false;\" value=\"Exportar Excel\" />"
    "<input id=\"btExportarCSV\" style=\"margin-left:5px;\" type=\"button\"  onclick=\"javascript:exportarCSV(); "
    "return false;\" value=\"Exportar CSV\" />"
    "<input id=\"btExportarODT\" style=\"margin-left:5px;\" type=\"button\"  onclick=\"javascript:exportarODT(); "
    "return false;\" value=\"Exportar ODT\" />"
    "<input id=\"btExportarODS\" style=\"margin-left:5px;\" type=\"button\"  onclick=\"javascript:exportarODS(); "
    "return false;\" value=\"Exportar ODS\" />";

}  // namespace

std::string MontaInfoAtualizacao(Funcoes& f, int16_t tpProduto, bool, int16_t, int16_t item) {
  Conexao& conn = f.conexao();
  // Closes the connection on every way out, including a failed AbreBanco, because it is declared
  // before the try. The recordset lives inside the try block and is therefore released before the
  // connection closes.
  struct Close {
    Conexao& c;
    ~Close() { c.FechaBanco(); }
  } close{conn};
  try {
    conn.AbreBanco(f.strConn, f.strData);
    // An unknown area returns before strSQL is assigned, so the object keeps its previous
    // statement.
    const char* column = update_column(tpProduto, item);
    if (!column) return kErro;
    // Style 103 writes the date as dd/mm/yyyy, which fills the ten characters exactly, as in
    // 31/12/2020. The alias repeats the column's name so that the field lookup below finds it.
    f.strSQL = std::string("SELECT Convert(varchar(10),") + column + ",103) AS " + column + " FROM Parametros";
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(f.strSQL, conn);
    // Without a row the page gets no bar at all, not even the buttons.
    if (rs->eof()) return "";
    std::string out =
        "<table id=\"tbAtualizacao\"><tr><td class=\"Class_RelatorioUltimaAtual\"><font color=\"black\">"
        "Última Atualização em: ";
    append_html_escaped(out, TrataNulo(rs->field(column)));
    out += "</font></td></tr><tr><td>";
    out += kButtons;
    out += "</td></tr></table>";
    return out;
  } catch (...) {
    return kErro;
  }
}

LUMETRA_REGISTER(Funcoes, 2113) {
  using hosting::arg;
  // exibirImprimir and visao stay in the list although the function ignores them, so that item
  // keeps its place as the fourth argument.
  hosting::ClassBuilder<Funcoes>(info)
      .method("MontaInfoAtualizacao", &MontaInfoAtualizacao,
              {arg("tpProduto"), arg("exibirImprimir"), arg("visao"), arg("item")})
      .at(83);
}

}  // namespace lumetra
