// The extract members as descriptions: view-based (tender processes, stock,
// assets, fleet) and procedure-based (daily revenue, transfers). Every value
// is bound; the procedures take their arguments by position.
#include "opendata/extract_members.h"

#include "opendata/extract.h"

namespace lumetra {

namespace {

// Turns the arguments of the report members into a statement, its bound values and file names, and
// hands them with a fixed extract description to run_extract. An exported function prepares what
// is special to it, then run or a helper above it (tender, dated_view) makes the call. Connection,
// server and database come from the report object, so a cut of strData has to happen before run
// reads it. Errors thrown on the way, such as a malformed date, are caught in the exported
// functions and returned as "ERRO#" text.
const ExtractSpec kTender{{{.rule = RowRule::Record, .record = "ProcessoLicitatorio"}}, "ProcessosLicitatorios"};
// With no root and no indenting the rows are simply joined, so any enclosing element has to come
// from the procedure's own fragments.
const ExtractSpec kStock{{{.rule = RowRule::AsIs}}, nullptr, /*indent=*/false, EmptyWhen::NoRow};
const ExtractSpec kAssets{{{.rule = RowRule::AsIs}}, "Patrimonios"};
// Record and root share one name: two rows give two Frotas elements inside an outer Frotas.
const ExtractSpec kFleet{{{.rule = RowRule::Record, .record = "Frotas"}}, "Frotas"};
// BlankBody makes rows that hold nothing but Nulls or spaces count as empty, so the member returns
// "" for them.
const ExtractSpec kDailyRevenue{{{.rule = RowRule::Retag,
                                  .record = "Arrecadacao",
                                  .open_tag = "<Exercicio>",
                                  .close_tag = "</ValorArrecadadoLiquido>"}},
                                "Arrecadacoes",
                                true,
                                EmptyWhen::BlankBody};
// NoRow differs from the other two procedure extracts that re-tag: one row with a Null fragment is
// enough here to produce an archive.
const ExtractSpec kFinancialTransfers{{{.rule = RowRule::Retag,
                                        .record = "TransferenciaFinanceira",
                                        .open_tag = "<Identificacao>",
                                        .close_tag = "</ValorMovimento>"}},
                                      "TransferenciasFinanceiras",
                                      true,
                                      EmptyWhen::NoRow};
const ExtractSpec kVoluntaryTransfers{{{.rule = RowRule::Retag,
                                        .record = "TransferenciaVoluntariaRecebida",
                                        .open_tag = "<Exercicio>",
                                        .close_tag = "</ValorArrecadadoLiquido>"}},
                                      "TransferenciaVoluntariaRecebida",
                                      true,
                                      EmptyWhen::BlankBody};

// The specs used here have a single part each, which is why one statement is enough. `base` names
// both the entry and the archive: "Arrecadacao" gives Arrecadacao.xml inside Arrecadacao.zip.
std::string run(ReportObject& self, const ExtractSpec& spec, ExtractStatement st, const std::string& base,
                const std::string& stCaminhoArquivo, bool keep_sql) {
  // Has to come before the next line, which moves `st` away. The text is kept with its "?"
  // markers, without the values; when keep_sql is false, strSQL stays as it was.
  if (keep_sql) self.strSQL = st.sql;
  ExtractCall call{{std::move(st)}, base + ".xml", base + ".zip", extract_folder(stCaminhoArquivo)};
  return run_extract(self.conexao(), self.strConn, self.strData, spec, call);
}

// A yyyymmdd text as a date; anything else is error 13.
Variant date_of_112(const std::string& s) {
  // Tests the form only, eight digits; whether they make a real day is left to to_date.
  bool digits = s.size() == 8 && s.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) throw Error(kErrTypeMismatch);
  // "20240315" is rebuilt as "2024-03-15" before the conversion.
  return Variant(to_date(Variant(s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2))));
}

// The unit of the procedures that take it as a number: omitted or empty is
// the classes' default, "0".
Variant unit_number(const std::string& UnidadeGestora) {
  return Variant(to_int32(Variant(UnidadeGestora.empty() ? std::string("0") : UnidadeGestora)));
}

// The bounds are bound as the texts received, without the yyyymmdd check that dated_view makes.
std::string tender(ReportObject& self, const std::string& dtInicial, const std::string& dtFinal,
                   const std::string& stCaminhoArquivo) {
  return run(self, kTender,
             {"SELECT DS_XML FROM GeraXML_Administracao WHERE Uuid BETWEEN ? AND ?", {Variant(dtInicial), Variant(dtFinal)}},
             "administracao", stCaminhoArquivo, true);
}

// A view read over a date column between two yyyymmdd bounds, with its unit
// filter unless "-1".
std::string dated_view(ReportObject& self, const ExtractSpec& spec, const char* view, const char* date_column,
                       const char* unit_column, const std::string& dtInicial, const std::string& dtFinal,
                       const std::string& UnidadeGestora, const char* base, const std::string& stCaminhoArquivo) {
  // View and column names are joined into the text because a "?" can stand only for a value; they
  // come from literals in the callers. Both bounds are converted here, so a malformed date ends
  // the call before strSQL or the connection is touched.
  ExtractStatement st{std::string("SELECT DS_XML FROM ") + view + " WHERE " + date_column + " BETWEEN ? AND ?",
                      {date_of_112(dtInicial), date_of_112(dtFinal)}};
  // Only the exact text "-1" leaves the filter out; an empty unit still adds it.
  if (UnidadeGestora != "-1") {
    // The marker and its value are added together, as values match markers by order: unit "3"
    // becomes the third value, after the two dates.
    st.sql += std::string(" AND ") + unit_column + " = ?";
    st.values.emplace_back(UnidadeGestora);
  }
  return run(self, spec, std::move(st), base, stCaminhoArquivo, true);
}

}  // namespace

std::string extract_tender_processes(ReportObject& self, const std::string& dtInicial, const std::string& dtFinal,
                                     const std::string& stCaminhoArquivo) {
  try {
    return tender(self, dtInicial, dtFinal, stCaminhoArquivo);
  } catch (...) {
    // Must be called inside the catch, since it describes the error being handled at that moment.
    return extract_error_text();
  }
}

// A refused kind, such as "2", gets the same "ERRO#" prefix as a failure, so callers have one form
// to test, and the connection is not used.
std::string extract_tender_processes_kind(ReportObject& self, const std::string& dtInicial,
                                          const std::string& dtFinal, const std::string& stCaminhoArquivo,
                                          const std::string& tpEsportacaoDados) {
  // Only the tender-process kind exists; another runs nothing.
  if (!tpEsportacaoDados.empty() && tpEsportacaoDados != "1") return "ERRO#Tipo de exportação não disponível.";
  return extract_tender_processes(self, dtInicial, dtFinal, stCaminhoArquivo);
}

std::string extract_stock(ReportObject& self, const std::string& exercicio, const std::string& dtInicial,
                          const std::string& dtFinal, const std::string& UnidadeGestora,
                          const std::string& stCaminhoArquivo) {
  try {
    // An empty unit is not replaced by "0" here, as unit_number would do; it goes to the
    // conversion as it is.
    Variant unit(to_int32(Variant(UnidadeGestora)));
    // Unit 9999 is sent to the procedure as 0; another number, say 12, goes unchanged.
    if (unit.get<int32_t>() == 9999) unit = Variant(int32_t{0});
    // The order of the values is the procedure's argument order: year, start, end, unit. The
    // bounds travel as integers, so "20240131" is bound as 20240131, which fits an int32_t.
    ExtractStatement st{"exec GeraXML_Administracao_Estoque ?, ?, ?, ?",
                        {Variant(to_int32(Variant(exercicio))), Variant(to_int32(Variant(dtInicial))),
                         Variant(to_int32(Variant(dtFinal))), unit}};
    return run(self, kStock, std::move(st), "administracaoEstoque", stCaminhoArquivo, true);
  } catch (...) {
    return extract_error_text();
  }
}

std::string extract_assets(ReportObject& self, const std::string& dtInicial, const std::string& dtFinal,
                           const std::string& UnidadeGestora, const std::string& stCaminhoArquivo) {
  try {
    return dated_view(self, kAssets, "GeraXML_Administracao_Patrimonio", "dt_Aquisicao", "cdUnidadeGestora",
                      dtInicial, dtFinal, UnidadeGestora, "administracao", stCaminhoArquivo);
  } catch (...) {
    return extract_error_text();
  }
}

std::string extract_fleet(ReportObject& self, const std::string& dtInicial, const std::string& dtFinal,
                          const std::string& UnidadeGestora, const std::string& stCaminhoArquivo) {
  try {
    return dated_view(self, kFleet, "GeraXML_Administracao_Frotas", "DataAquisicao", "CodigoUnidadeGestora",
                      dtInicial, dtFinal, UnidadeGestora, "administracaoFrotas", stCaminhoArquivo);
  } catch (...) {
    return extract_error_text();
  }
}

std::string extract_daily_revenue(ReportObject& self, const std::string& dtInicial, const std::string& dtFinal,
                                  const std::string& UnidadeGestora, const std::string& stCaminhoArquivo) {
  try {
    // With keep_sql false, strSQL does not show this statement after the call.
    return run(self, kDailyRevenue,
               {"exec up_CP_ReceitaArrecadacao ?, ?, ?", {unit_number(UnidadeGestora), Variant(dtInicial), Variant(dtFinal)}},
               "Arrecadacao", stCaminhoArquivo, false);
  } catch (...) {
    return extract_error_text();
  }
}

std::string extract_financial_transfers(ReportObject& self, int32_t tipo, const std::string& dtInicial,
                                        const std::string& dtFinal, const std::string& stCaminhoArquivo) {
  try {
    // Must precede run, which passes strData on as the database to open: "a|b|c" has become "b" by
    // then. The object keeps the cut name even if the extract fails later.
    cut_database(self.strData, DatabaseCut::BetweenBars);
    // Zero stays 0 and any other tipo is sent as 1, so 7 and -1 both ask for the transfers
    // received.
    return run(self, kFinancialTransfers,
               {"exec up_CP_LC131_GeraXML_Transferencias_Financeiras ?, ?, ?",
                {Variant(int32_t{tipo == 0 ? 0 : 1}), Variant(dtInicial), Variant(dtFinal)}},
               "TransferenciaFinanceira", stCaminhoArquivo, false);
  } catch (...) {
    return extract_error_text();
  }
}

std::string extract_voluntary_transfers(ReportObject& self, const std::string& dtInicial, const std::string& dtFinal,
                                        const std::string& UnidadeGestora, const std::string& stCaminhoArquivo) {
  try {
    // This member cuts by length, not at a second bar: what follows the "|" is limited to 20
    // characters, so a longer name would be shortened.
    cut_database(self.strData, DatabaseCut::After20);
    return run(self, kVoluntaryTransfers,
               {"exec up_CP_GeraXML_TransfVoluntariaRecebida ?, ?, ?",
                {unit_number(UnidadeGestora), Variant(dtInicial), Variant(dtFinal)}},
               "TransferenciaVoluntariaRecebida", stCaminhoArquivo, false);
  } catch (...) {
    return extract_error_text();
  }
}

}  // namespace lumetra
