// The chronological payment-order schedule of the action view
// (CPDespesaAcao.Gera_Despesas_Ordem_Cronologica_Cronograma): the payment
// orders of CP_ORDEM_CRONOLOGICA_PAGAMENTO, payable and paid, ordered by
// resource source and date, in one table whose optional columns the
// catalogue's financial parameters switch on. The sixteen columns are one
// table below; the filters are fixed fragments, each value bound; the page
// window and the paging bar are the paged-list walker's (50 rows, links from
// URLLink alone, no position text, no note; an export holds every row).
#include <array>
#include <cstdio>

#include "core/cabecalho.h"
#include "core/conexao.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "core/tabela_sem_registros.h"
#include "expense/cp_despesa_acao.h"
#include "expense/level_page.h"
#include "platform/amount/amount_text.h"
#include "platform/variant/error.h"
#include "report/paged_list.h"
#include "services/query_runner.h"

namespace lumetra {

namespace {

// One call runs in a fixed sequence: it reads the column switches over a connection of its own,
// opens the view's connection, builds the filtered statement with its values, and hands the result
// to the paged-list walker, which calls back for each row. The position of a column in kColumns
// ties everything together, since the switches, the field positions, the header and the cells are
// indexed by it. strSQL on the view object is shared: it first holds the main statement and is
// overwritten by the tender-type look-up while rows are rendered. An exception raised in any step
// leaves through trapped_page, with the text below as the report's name.
const char* const kReport = "Ordem Cronológica de Pagamento";
constexpr int32_t kRowsPerPage = 50;

// What a column's body cell shows.
enum class Body {
  Source,       // source code, application and description
  Field,        // one field
  IsoDate,      // a YYYY-MM-DD text as DD/MM/YYYY
  Amount,       // payable or paid amount
  Situation,    // "A Pagar" or "Pago"
  Tender,       // tender type, number and year
  NumberYear,   // field "/" second field
};

// One column of the table, header and body together. The header and the body align separately:
// "Contrato" has a left caption over centred values.
struct Column {
  const char* flag;  // nullptr: always shown
  const char* caption;
  const char* header_align;
  Body body;
  // Null for the kinds that choose their own fields from the row: Source, Amount, Situation and
  // Tender. Field, IsoDate and NumberYear read it and must have one.
  const char* field;
  const char* second;  // the year of a NumberYear
  const char* body_align;
  // Percentage of the table width, written into the style of the body cells only.
  int width;
};

// The order here is the order on the page. The source must stay at position 0: it has no flag, and
// read_flags starts looking up names at position 1. A new column needs its field in kSelect, and
// the size 16 also changes in read_flags, in Fields and in the `shown` array.
const std::array<Column, 16> kColumns{{
    {nullptr, "Fonte de Recurso", "left", Body::Source, nullptr, nullptr, "left", 7},
    {"IN_VISIBLE_NR_EMPENHO", "Empenho", "center", Body::Field, "NUMERO_EMPENHO", nullptr, "center", 7},
    {"IN_VISIBLE_DT_LIQUIDACAO", "Liquidação", "center", Body::IsoDate, "DATA_LIQUIDACAO", nullptr, "center", 5},
    {"IN_VISIBLE_DT_VENCIMENTO", "Vencimento", "center", Body::Field, "DATA_VENCIMENTO", nullptr, "center", 5},
    {"IN_VISIBLE_DT_PAGAMENTO", "Pagamento", "center", Body::IsoDate, "DATA_PAGAMENTO", nullptr, "center", 5},
    {"IN_VISIBLE_NR_CPF_CNPJ", "CPF/CNPJ", "left", Body::Field, "NUMERO_CGCCPF", nullptr, "left", 10},
    {"IN_VISIBLE_NM_RAZAO_SOCIAL", "Razão Social", "left", Body::Field, "DESCRICAO_RAZAO_SOCIAL", nullptr, "left",
     16},
    {"IN_VISIBLE_DS_HISTORICO_EMPENHO", "Histórico do Empenho", "left", Body::Field, "DESCRICAO_HISTORICO_EMPENHO",
     nullptr, "left", 25},
    {"IN_VISIBLE_NM_CONTRATO", "Contrato", "left", Body::Field, "NUMERO_CONTRATO", nullptr, "center", 8},
    {"IN_VISIBLE_DS_DOCUMENTO_FISCAL", "Doc. Fiscal", "left", Body::Field, "NUMERO_DOCUMENTO_FISCAL", nullptr,
     "center", 8},
    {"IN_VISIBLE_NR_VALOR", "Valor", "right", Body::Amount, nullptr, nullptr, "right", 10},
    {"IN_VISIBLE_ST_SITUACAO", "Situação", "left", Body::Situation, nullptr, nullptr, "left", 8},
    {"IN_VISIBLE_PROCESSO_LICITATORIO", "Processo Licitatório", "left", Body::Tender, nullptr, nullptr, "left", 8},
    {"IN_VISIBLE_NR_PROCESSO_COMPRA", "Proc. Compra", "left", Body::NumberYear, "NUMERO_PROCESSO_COMPRA",
     "DATA_ANO_PROCESSO_COMPRA", "center", 8},
    {"IN_VISIBLE_NR_PROCESSO_ADMINISTRATIVO", "Proc. Administrativo", "left", Body::NumberYear,
     "NUMERO_PROCESSO_ADMINISTRATIVO", "DATA_ANO_PROCESSO_ADMINISTRATIVO", "center", 8},
    {"IN_VISIBLE_NR_PROCESSO_PAGAMENTO", "Proc. Pagamento", "left", Body::Field,
     "NUMERO_PROCESSO_PAGAMENTO_FORMATADO", nullptr, "center", 8},
}};

// The closing WHERE condition is there in every statement, so report_statement can begin each
// filter with AND, whichever filters are given.
constexpr const char* kSelect =
    "SELECT DATA_LIQUIDACAO, DATA_VENCIMENTO, CODIGO_UNIDADE_GESTORA, DATA_PAGAMENTO, NUMERO_CGCCPF,"
    " DESCRICAO_RAZAO_SOCIAL, DESCRICAO_HISTORICO_EMPENHO, DATA_ANO_CONTRATO, NUMERO_EMPENHO, NUMERO_CONTRATO,"
    " NUMERO_DOCUMENTO_FISCAL, VALOR_PAGAMENTO, VALOR_PAGAR, DATA_DIAS_VENCIMENTO, DATA_ANO_PROCESSO_COMPRA,"
    " NUMERO_PROCESSO_COMPRA, NUMERO_PROCESSO_COMPRA_FORMATADO, DATA_ANO_PROCESSO_ADMINISTRATIVO,"
    " NUMERO_PROCESSO_ADMINISTRATIVO, NUMERO_PROCESSO_ADMINISTRATIVO_FORMATADO, NUMERO_SEQUENCIAL_LIQUIDACAO,"
    " NUMERO_SEQUENCIAL_PAGAMENTO, NUMERO_PROCESSO_PAGAMENTO_FORMATADO, CODIGO_FONTE_RECURSO,"
    " DESCRICAO_FONTE_RECURSO, NUMERO_APLICACAO, CODIGO_APLICACAO, CODIGO_APLICACAO_FORMATADO, ANO_LICITACAO,"
    " NUMERO_LICITACAO, CODIGO_TIPO_LICITACAO FROM CP_ORDEM_CRONOLOGICA_PAGAMENTO"
    " WHERE ID_ORDEM_CRONOLOGICA_PAGAMENTO <> -1";

// Run by the Tender cell for one row at a time, with the type code bound.
constexpr const char* kTenderType = "SELECT ds_TipoLicitacao FROM CP_Dim_TipoLicitacao WHERE cd_TipoLicitacao = ?";

// The fifteen flags of the catalogue's financial parameters, in column order
// (position 0, the source, has none); all off without a row.
std::array<bool, 16> read_flags(const std::string& server) {
  // Starts all false, so a parameter table without rows leaves just the source column.
  std::array<bool, 16> on{};
  on[0] = true;
  Conexao catalogue;
  try {
    // A separate connection, because the switches live in another database than the view's data.
    // The caller's own connection is not open yet.
    catalogue.AbreBanco(server, "MASTER_DW");
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT("SELECT * FROM PARAMETROS_FINANCEIRA", catalogue);
    if (!rs->eof()) {
      // Only the first row counts. The flag names come from kColumns, which is why the statement
      // selects every field.
      for (size_t c = 1; c < kColumns.size(); ++c) {
        Variant v = rs->field(kColumns[c].flag);
        // A switch is on only for a Boolean true; Null, or a number such as 1, leaves the column
        // hidden.
        on[c] = v.type() == VarType::Boolean && v.get<bool>();
      }
    }
  } catch (...) {
    // This connection is local, so it is closed here before the error goes on to the caller; the
    // page is then not rendered with guessed columns.
    catalogue.FechaBanco();
    throw;
  }
  catalogue.FechaBanco();
  return on;
}

// A due-date bound "DD/MM/YYYY", read by position; anything else is error 13.
Date due_date(const std::string& text) {
  // Reads n digits from position `at`. The length is checked before any character is read, so a
  // short text such as "1/2/24" ends in error 13 and not in a read past its end.
  auto part = [&](size_t at, size_t n) {
    if (text.size() < at + n) throw Error(kErrTypeMismatch);
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') throw Error(kErrTypeMismatch);
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  // "15/03/2024" gives d = 15, m = 3 and y = 2024.
  int d = part(0, 2), m = part(3, 2), y = part(6, 4);
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // February has 29 in the table, so the last test turns the 29th away in ordinary years:
  // 29/02/2024 passes, 29/02/2023 does not, and by the century rule 2000 passes while 1900 does
  // not. The month is tested before it indexes `days`.
  if (m < 1 || m > 12 || d < 1 || d > days[m - 1] || (m == 2 && d == 29 && !leap)) throw Error(kErrTypeMismatch);
  return Date::from_parts(y, m, d, 0, 0, 0);
}

// The statement's fixed fragments in order, with their bound values.
std::string report_statement(const std::string& UnidadeGestora, const std::string& DtVencimentoInicial,
                             const std::string& DtVencimentoFinal, const std::string& ValorInicial,
                             const std::string& ValorFinal, const std::string& Situacao,
                             const std::string& FonteRecurso, const std::string& CodigoAplicacao,
                             std::vector<Variant>& values) {
  // Each "?" is added together with its value. The values bind by position, so a fragment and its
  // emplace_back must stay paired and in the same order.
  std::string sql = kSelect;
  // Both "-1" and an empty text mean every managing unit.
  if (UnidadeGestora != "-1" && !UnidadeGestora.empty()) {
    sql += " AND CODIGO_UNIDADE_GESTORA = ?";
    values.emplace_back(UnidadeGestora);
  }
  if (!DtVencimentoInicial.empty()) {
    sql += " AND DATA_VENCIMENTO >= ?";
    // A malformed date throws here, before the statement is run.
    values.emplace_back(due_date(DtVencimentoInicial));
  }
  if (!DtVencimentoFinal.empty()) {
    sql += " AND DATA_VENCIMENTO <= ?";
    values.emplace_back(due_date(DtVencimentoFinal));
  }
  if (!ValorInicial.empty()) {
    sql += " AND VALOR_PAGAMENTO >= ?";
    values.emplace_back(read_amount_text(ValorInicial));
  }
  if (!ValorFinal.empty()) {
    sql += " AND VALOR_PAGAMENTO <= ?";
    values.emplace_back(read_amount_text(ValorFinal));
  }
  // The text of Situacao is only compared, never written into the statement. Empty means both
  // situations, "APagar" the open orders, and any other text the ones with 0 days.
  if (!Situacao.empty()) sql += Situacao == "APagar" ? " AND DATA_DIAS_VENCIMENTO > 0" : " AND DATA_DIAS_VENCIMENTO = 0";
  // The visitor's "%" and "_" stay wildcards: the filters are pieces of text.
  if (!FonteRecurso.empty()) {
    // The collation ignores case and accents, so "educacao" also finds "Educação".
    sql += " AND UPPER(DESCRICAO_FONTE_RECURSO) COLLATE Latin1_General_CI_AI LIKE UPPER(?)";
    values.emplace_back("%" + FonteRecurso + "%");
  }
  if (!CodigoAplicacao.empty()) {
    sql += " AND UPPER(NUMERO_APLICACAO) COLLATE Latin1_General_CI_AI LIKE UPPER(?)";
    values.emplace_back("%" + CodigoAplicacao + "%");
  }
  // The source leads in both orders, which keeps the rows of one source together. Within it, paid
  // orders alone go by payment date; open or mixed lists go by due date.
  sql += " ORDER BY CODIGO_FONTE_RECURSO, ";
  sql += Situacao.empty() || Situacao == "APagar" ? "DATA_VENCIMENTO" : "DATA_PAGAMENTO";
  return sql;
}

// A number field above 0; Null and texts that are no number are not.
bool above_zero(const Variant& v) { return !v.is_null() && is_numeric(v) && to_double(v) > 0; }

// "YYYY-MM-DD" as "DD/MM/YYYY"; Null gives "".
std::string iso_as_dmy(const Variant& v) {
  if (v.is_null()) return "";
  // A driver may deliver a real date instead of text; its time of day is dropped.
  if (v.type() == VarType::Date) {
    int y, m, d, hh, mm, ss;
    v.get<Date>().parts(y, m, d, hh, mm, ss);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
    return buf;
  }
  std::string t = TrataNulo(v);
  // substr throws when it starts beyond the end of the text, so a missing piece becomes empty
  // here. "2024-03-15" yields "15", "03" and "2024", joined as "15/03/2024"; anything after the
  // day is ignored.
  auto mid = [&](size_t at, size_t n) { return at < t.size() ? t.substr(at, n) : std::string(); };
  return mid(8, 2) + "/" + mid(5, 2) + "/" + mid(0, 4);
}

// The positions of the fields the rows read, found once.
struct Fields {
  // Every field is looked up, also those of hidden columns, so all of them must be in kSelect
  // whatever the switches say.
  explicit Fields(const db::Recordset& rs)
      : source(field_position(rs, "CODIGO_FONTE_RECURSO")),
        source_name(field_position(rs, "DESCRICAO_FONTE_RECURSO")),
        application(field_position(rs, "NUMERO_APLICACAO")),
        application_code(field_position(rs, "CODIGO_APLICACAO_FORMATADO")),
        days(field_position(rs, "DATA_DIAS_VENCIMENTO")),
        payable(field_position(rs, "VALOR_PAGAR")),
        paid(field_position(rs, "VALOR_PAGAMENTO")),
        tender_year(field_position(rs, "ANO_LICITACAO")),
        tender_number(field_position(rs, "NUMERO_LICITACAO")),
        tender_type(field_position(rs, "CODIGO_TIPO_LICITACAO")) {
    for (size_t c = 0; c < kColumns.size(); ++c) {
      // The 0 for a column without a field is a filler, not a marker: it is a valid position, and
      // the body kinds concerned never read it.
      first[c] = kColumns[c].field ? field_position(rs, kColumns[c].field) : 0;
      second[c] = kColumns[c].second ? field_position(rs, kColumns[c].second) : 0;
    }
  }
  size_t source, source_name, application, application_code, days, payable, paid, tender_year, tender_number,
      tender_type;
  std::array<size_t, 16> first{}, second{};
};

}  // namespace

std::string CPDespesaAcao::Gera_Despesas_Ordem_Cronologica_Cronograma(
    const std::string& UnidadeGestora, const std::string& DtVencimentoInicial, const std::string& DtVencimentoFinal,
    const std::string& ValorInicial, const std::string& ValorFinal, const std::string& Situacao,
    const std::string& FonteRecurso, const std::string& CodigoAplicacao, int16_t numeroPaginaAtual,
    int16_t tipoArquivo) {
  // The lambda captures by reference and runs within this call, so the arguments and locals
  // outlive it.
  return trapped_page(*this, kReport, [&]() -> std::string {
    // The same constant goes into the walker's call further down; the two have to agree.
    set_items_per_page(kRowsPerPage);
    set_lc_navigation_origin(0);
    const std::array<bool, 16> shown = read_flags(strConn);

    conexao().AbreBanco(strConn, strData);
    std::vector<Variant> values;
    strSQL = report_statement(UnidadeGestora, DtVencimentoInicial, DtVencimentoFinal, ValorInicial, ValorFinal,
                              Situacao, FonteRecurso, CodigoAplicacao, values);
    db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(strSQL, conexao(), values);

    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = "Ordem Cronológica de Pagamentos";
    // The title is already set but the captions are not, so an empty result shows a titled table
    // without a caption row.
    if (rs->eof()) return MontaTabelaSemRegistros(header, "", "", 0);

    std::vector<std::string> captions;
    for (size_t c = 0; c < kColumns.size(); ++c) {
      // Filtered by the same `shown` test as the cells of a row, which keeps captions and cells
      // aligned.
      if (shown[c]) captions.push_back(std::string(kColumns[c].caption) + "||" + kColumns[c].header_align);
    }
    header->colunasNome = std::move(captions);

    const Fields f(*rs);
    // Builds the text, alignment and attribute parts that "||" separates: text "A", left, width 7
    // becomes A||left||style="white-space: normal;width:7%".
    auto cell = [](std::string_view text, const char* align, int width) {
      std::string out;
      append_cell_text(out, text);
      out += "||";
      out += align;
      out += "||style=\"white-space: normal;width:" + std::to_string(width) + "%\"";
      return out;
    };
    auto body = [&](const db::Recordset& r, size_t c) -> std::string {
      const Column& col = kColumns[c];
      switch (col.body) {
        case Body::Source: {
          Variant code = r.field(f.application_code);
          Variant application = r.field(f.application);
          // Without an application, or with code 0, the source's own name is shown. Source 1 named
          // "Tesouro" gives "1-Tesouro"; with code 110 and application "X" it gives "1.110 - X".
          bool none = application.is_null() || (is_numeric(code) && to_double(code) == 0);
          std::string text = TrataNuloTraco(r.field(f.source));
          text += none ? "-" + TrataNuloTraco(r.field(f.source_name))
                       : "." + TrataNuloTraco(code) + " - " + TrataNuloTraco(application);
          return cell(text, col.body_align, col.width);
        }
        case Body::Field: return cell(TrataNuloTraco(r.field(f.first[c])), col.body_align, col.width);
        case Body::IsoDate: return cell(iso_as_dmy(r.field(f.first[c])), col.body_align, col.width);
        case Body::Amount: {
          std::string text;
          // The same test on the days field picks the amount here and the word in the Situation
          // cell, so the two agree: 12 days show the payable amount and "A Pagar", while 0 or Null
          // shows the paid amount and "Pago".
          append_formata_moeda(text, r.field(above_zero(r.field(f.days)) ? f.payable : f.paid), 2);
          return cell(text, col.body_align, col.width);
        }
        case Body::Situation:
          return cell(above_zero(r.field(f.days)) ? "A Pagar" : "Pago", col.body_align, col.width);
        case Body::Tender: {
          Variant year = r.field(f.tender_year);
          // No tender year means no tender: the cell stays empty and the look-up is skipped.
          if (!above_zero(year)) return cell("", "center", col.width);
          strSQL = kTenderType;
          // One extra statement per row with a tender, on the connection the main result is still
          // being read from. It runs only while the column is shown, but an export does it for
          // every such row.
          db::RecordsetRef type = executeCommandWithIsolationLevelSNAPSHOT(strSQL, conexao(), {r.field(f.tender_type)});
          // A type without a row names nothing, rather than losing the page.
          std::string text = type->eof() ? "" : TrataNulo(type->field(size_t{0}));
          text += " - " + TrataNuloTraco(r.field(f.tender_number)) + "/" + TrataNuloTraco(year);
          return cell(text, col.body_align, col.width);
        }
        case Body::NumberYear:
          return cell(TrataNuloTraco(r.field(f.first[c])) + "/" + TrataNuloTraco(r.field(f.second[c])),
                      col.body_align, col.width);
      }
      // Reached only by a Body value without a case above; its column would then show an empty
      // cell and keep its place.
      return std::string();
    };
    auto row = [&](const db::Recordset& r) {
      // A new item for each row, with cells only for the shown columns, in kColumns order.
      auto it = std::make_shared<item>();
      for (size_t c = 0; c < kColumns.size(); ++c) {
        if (shown[c]) it->Dados.push_back(body(r, c));
      }
      return it;
    };

    tabela table;
    table.CabecalhoTabela = header;
    PagedList list;
    list.export_shows_every_row = true;
    list.position_text = false;
    PagedCall call;
    call.rows_per_page = kRowsPerPage;
    call.page = numeroPaginaAtual;
    call.tipoArquivo = tipoArquivo;
    // The link ends in the bare key, ready for a page number to follow.
    call.pages_link = URLLink + "&numpag=";
    call.page_link = call.pages_link;
    return render_paged_list(*rs, table, list, call, row);
  });
}

LUMETRA_REGISTER(CPDespesaAcao, 6) {
  using hosting::arg;
  hosting::ClassBuilder<CPDespesaAcao> b(info);
  // The names are listed in the order of the C++ parameters, ten in all; a change to the signature
  // has to be repeated here.
  b.method("Gera_Despesas_Ordem_Cronologica_Cronograma", &CPDespesaAcao::Gera_Despesas_Ordem_Cronologica_Cronograma,
           {arg("UnidadeGestora"), arg("DtVencimentoInicial"), arg("DtVencimentoFinal"), arg("ValorInicial"),
            arg("ValorFinal"), arg("Situacao"), arg("FonteRecurso"), arg("CodigoAplicacao"),
            arg("numeroPaginaAtual"), arg("tipoArquivo")})
      .at(6);
}

}  // namespace lumetra
