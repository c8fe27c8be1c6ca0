// The open-data extract members of the report classes that hold one, over
// the report-object state they all share: each builds its statement and
// names and runs the extract engine. A class registers the member it holds,
// at its own interface position, from a file of src/opendata/.
#pragma once

#include <cstdint>
#include <string>

#include "services/report_object.h"

namespace lumetra {

// Tender processes (LCProcessos' RetornaDadosExportacaoBD and, for the data
// kind omitted, "" or "1", RetornaDadosExportacaoBDLC).
std::string extract_tender_processes(ReportObject& self, const std::string& dtInicial, const std::string& dtFinal,
                                     const std::string& stCaminhoArquivo);
std::string extract_tender_processes_kind(ReportObject& self, const std::string& dtInicial,
                                          const std::string& dtFinal, const std::string& stCaminhoArquivo,
                                          const std::string& tpEsportacaoDados);
// Warehouse stock (Estoque): the procedure's four numbers.
std::string extract_stock(ReportObject& self, const std::string& exercicio, const std::string& dtInicial,
                          const std::string& dtFinal, const std::string& UnidadeGestora,
                          const std::string& stCaminhoArquivo);
// Fixed assets (Patrimonio) and fleet (Frotas): yyyymmdd bounds read as dates.
std::string extract_assets(ReportObject& self, const std::string& dtInicial, const std::string& dtFinal,
                           const std::string& UnidadeGestora, const std::string& stCaminhoArquivo);
std::string extract_fleet(ReportObject& self, const std::string& dtInicial, const std::string& dtFinal,
                          const std::string& UnidadeGestora, const std::string& stCaminhoArquivo);
// Daily revenue collection (CPReceitaDiaria).
std::string extract_daily_revenue(ReportObject& self, const std::string& dtInicial, const std::string& dtFinal,
                                  const std::string& UnidadeGestora, const std::string& stCaminhoArquivo);
// Financial transfers granted (tipo 0) or received, and voluntary transfers
// received (CPTransferencias).
std::string extract_financial_transfers(ReportObject& self, int32_t tipo, const std::string& dtInicial,
                                        const std::string& dtFinal, const std::string& stCaminhoArquivo);
std::string extract_voluntary_transfers(ReportObject& self, const std::string& dtInicial, const std::string& dtFinal,
                                        const std::string& UnidadeGestora, const std::string& stCaminhoArquivo);

}  // namespace lumetra
