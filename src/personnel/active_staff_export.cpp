// The active staff list's export route: the report text of the export
// procedure under a header line, titled with the entity's name and the
// first competence, written by the export component's list writers.
#include <memory>

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "personnel/active_staff.h"
#include "platform/db/connection.h"
#include "platform/exporter/exporter.h"
#include "services/lookup_frame.h"
#include "services/query_runner.h"
#include "services/temp_files.h"

namespace lumetra {

namespace {

constexpr const char* kHeaderLine =
    "Nome; Matrícula; Cargo; Lotação; Vínculo; Situação; Admissão; Salário Base; Proventos; Vantagens; Proventos "
    "Totais; Descontos; Líquido#";

// The PDF's relative column widths, in header order.
const std::vector<int32_t> kPdfWidths = {60, 20, 40, 40, 40, 40, 20, 20, 20, 20, 20, 20, 20};

// The file's bare name: the text after the last "/" or "\".
std::string bare_name(const std::string& path) {
  size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

std::string export_active_list(GPClasse& gp, int16_t tipoArquivo, const std::string& Unidade,
                               const CompetenceRange& range, const std::string& stNome, const std::string& vinculo,
                               const BondLists& lists, const std::string& nmLotacaoCargo,
                               const std::string& iLotacaoCargo) {
  std::unique_ptr<exporter::FormatExporter> writer;
  switch (tipoArquivo) {
    case 1: writer = std::make_unique<exporter::XlsxExporter>(); break;
    case 2: writer = std::make_unique<exporter::PdfExporter>(kPdfWidths); break;
    case 3: writer = std::make_unique<exporter::CsvExporter>(); break;
    default: throw Error(kErrInvalidCall);
  }
  // Every bond kind binds the same eleven values, loaned and received staff
  // included.
  const std::vector<Variant> values{Variant(Unidade),          Variant(range.start),
                                    Variant(stNome),           Variant(vinculo),
                                    Variant(lists.efetivos),   Variant(lists.comissionados),
                                    Variant(lists.temporarios), Variant(lists.estagiarios),
                                    Variant(lists.agentes_politicos), Variant(nmLotacaoCargo),
                                    Variant(to_int32(Variant(iLotacaoCargo)))};
  db::RecordsetRef report = executeCommandWithIsolationLevelSNAPSHOT(
      "exec up_GP_LC131_Servidores_Ativo_Obtem_Dados_Relatorio ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?", gp.conexao(), values);
  const std::string data = kHeaderLine + TrataNulo(report->field("report_result"));

  db::RecordsetRef entity = executeCommandWithIsolationLevelSNAPSHOT(
      "SELECT Nm_Empresa FROM " + quote_name(Unidade) + ".dbo.GP_Dim_Empresa WHERE id_Empresa > 0", gp.conexao());
  const std::string title = "Tessaly - Quarvela - " + TrataNulo(entity->field("Nm_Empresa")) + " - " +
                            range.start.substr(0, 4) + "/" + range.start.substr(4, 2);
  // The reads are done: the warehouse's read lock is let go before the file
  // is written (the connection stays open).
  db::end_shared_reads();
  std::string path = writer->save_list(title, data, export_folder());
  return "<div id='file'>files/" + html_escape(bare_name(path)) + "</div>";
}

}  // namespace lumetra
