// The odbc driver over unixODBC. The connection text is built here from the
// target and the settings, every value in braces, so that nothing a caller
// passes can add a keyword; the password goes only into that text, never
// into an error. Statements go as written, "?" markers bound by type with
// SQLBindParameter; the first result that has columns is fetched whole.
#include "platform/db/odbc/odbc_connection.h"

#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/db/exact_number.h"
#include "platform/settings/settings.h"

namespace lumetra::db::odbc {

namespace {

// The messages of the diagnostic records of a handle, joined by " ".
std::string diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  std::string out;
  SQLCHAR state[6];
  SQLCHAR text[1024];
  SQLINTEGER native = 0;
  SQLSMALLINT len = 0;
  // Diagnostic records are numbered from 1. They belong to the last call on the handle, so this
  // must run before another call on it and before it is freed.
  for (SQLSMALLINT i = 1; SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &len) == SQL_SUCCESS; ++i) {
    if (!out.empty()) out += " ";
    out += reinterpret_cast<char*>(text);
  }
  return out.empty() ? "Erro do driver ODBC sem mensagem." : out;
}

// SQL_SUCCESS_WITH_INFO counts as success because it also reports cut text, which read_text relies
// on. SQL_NO_DATA does not pass, so callers for which it is a normal end test it first.
bool ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// The `odbc.pooling` setting: true (the default) or false, in any case.
bool pooling_setting() {
  std::string v = settings().get("odbc.pooling");
  for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (v == "true") return true;
  if (v == "false") return false;
  throw Error(kErrInvalidCall, "A chave de configuração odbc.pooling aceita true ou false, não '" + v + "'");
}

// The process's ODBC environment, made on the first open. With pooling on,
// the driver manager keeps disconnected connections and hands one back to
// the next open with the same connection text. It is asked for before the
// environment exists, as ODBC prescribes; unixODBC 2.3 pools only when its
// odbcinst.ini also says "Pooling = Yes" (README).
SQLHENV environment() {
  // Read once per process, so a later change of the setting has no effect. When the setting is
  // invalid the initialisation throws and is tried again at the next open.
  static const bool pooling = pooling_setting();
  static SQLHENV env = [] {
    if (pooling)
      SQLSetEnvAttr(SQL_NULL_HENV, SQL_ATTR_CONNECTION_POOLING, reinterpret_cast<SQLPOINTER>(SQL_CP_ONE_PER_DRIVER),
                    SQL_IS_UINTEGER);
    SQLHENV e = SQL_NULL_HENV;
    // Unlike a bad setting, a failed allocation is remembered: the null handle becomes the
    // static's value and every later open raises the error below.
    if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &e))) return SQLHENV(SQL_NULL_HENV);
    // The ODBC version has to be declared before a connection handle can be allocated from the
    // environment.
    SQLSetEnvAttr(e, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (pooling)
      SQLSetEnvAttr(e, SQL_ATTR_CP_MATCH, reinterpret_cast<SQLPOINTER>(SQL_CP_STRICT_MATCH), SQL_IS_UINTEGER);
    return e;
  }();
  if (env == SQL_NULL_HENV) throw Error(kErrDbGeneric, "Não foi possível iniciar o ambiente ODBC.");
  return env;
}

// One bound value and the buffer it is bound from.
struct Bound {
  // The defaults describe a one-character text, which is also how a Null is bound: prepare_value
  // then changes only the indicator.
  SQLSMALLINT c_type = SQL_C_CHAR;
  SQLSMALLINT sql_type = SQL_VARCHAR;
  SQLULEN size = 1;
  SQLSMALLINT digits = 0;
  SQLLEN indicator = 0;
  int64_t integer = 0;
  int16_t small = 0;
  int32_t medium = 0;
  unsigned char bit = 0;
  double real = 0;
  SQL_TIMESTAMP_STRUCT stamp{};
  std::string text;
  // The address lies inside this object or its text, and ODBC reads it only when the statement
  // executes. A Bound must therefore neither move nor change between SQLBindParameter and
  // SQLExecDirect.
  SQLPOINTER buffer() {
    switch (c_type) {
      case SQL_C_BIT: return &bit;
      case SQL_C_SSHORT: return &small;
      case SQL_C_SLONG: return &medium;
      case SQL_C_SBIGINT: return &integer;
      case SQL_C_DOUBLE: return &real;
      case SQL_C_TYPE_TIMESTAMP: return &stamp;
      default: return text.data();
    }
  }
};

void prepare_value(const Variant& v, Bound& b) {
  switch (v.type()) {
    case VarType::Empty:
    case VarType::Null: b.indicator = SQL_NULL_DATA; return;
    case VarType::Boolean: b.c_type = SQL_C_BIT; b.sql_type = SQL_BIT; b.bit = v.get<bool>(); return;
    case VarType::Integer: b.c_type = SQL_C_SSHORT; b.sql_type = SQL_SMALLINT; b.small = v.get<int16_t>(); return;
    case VarType::Long: b.c_type = SQL_C_SLONG; b.sql_type = SQL_INTEGER; b.medium = v.get<int32_t>(); return;
    case VarType::LongLong: b.c_type = SQL_C_SBIGINT; b.sql_type = SQL_BIGINT; b.integer = v.get<int64_t>(); return;
    case VarType::Double: b.c_type = SQL_C_DOUBLE; b.sql_type = SQL_DOUBLE; b.real = v.get<double>(); b.size = 15; return;
    case VarType::Currency:
    case VarType::Decimal: {
      // Exact amounts travel as decimal text with "." as the mark.
      bool cur = v.type() == VarType::Currency;
      // Bound as characters so that no binary double rounds the amount. For example a Currency
      // text "-12,5" becomes "-12.5" with size 19, digits 4 and indicator 5.
      b.text = cur ? currency_text(v.get<Currency>()) : decimal_text(v.get<Decimal>());
      for (char& c : b.text)
        if (c == ',') c = '.';
      b.sql_type = SQL_DECIMAL;
      // 19 digits with 4 decimals is the shape of money, the same one type_of reads back as
      // Currency; 38 is the largest precision of a SQL Server decimal.
      b.size = cur ? 19 : 38;
      b.digits = cur ? 4 : v.get<Decimal>().scale;
      b.indicator = static_cast<SQLLEN>(b.text.size());
      return;
    }
    case VarType::Date: {
      int y, m, d, h, mi, s;
      v.get<Date>().parts(y, m, d, h, mi, s);
      b.c_type = SQL_C_TYPE_TIMESTAMP;
      b.sql_type = SQL_TYPE_TIMESTAMP;
      b.stamp = SQL_TIMESTAMP_STRUCT{static_cast<SQLSMALLINT>(y), static_cast<SQLUSMALLINT>(m), static_cast<SQLUSMALLINT>(d),
                                     static_cast<SQLUSMALLINT>(h), static_cast<SQLUSMALLINT>(mi), static_cast<SQLUSMALLINT>(s), 0};
      // The length of "yyyy-mm-dd hh:mm:ss"; the fraction is sent as 0, so a bound date has whole
      // seconds.
      b.size = 19;
      return;
    }
    case VarType::String:
      b.text = v.str();
      // SQL Server's varchar(n) ends at 8000 bytes, so a longer text is declared as a long type.
      // Exactly 8000 bytes still goes as SQL_VARCHAR.
      b.sql_type = b.text.size() > 8000 ? SQL_LONGVARCHAR : SQL_VARCHAR;
      // An empty text is declared with size 1, since a zero column size can be refused, while its
      // indicator of 0 keeps it an empty string and not a Null.
      b.size = b.text.empty() ? 1 : b.text.size();
      b.indicator = static_cast<SQLLEN>(b.text.size());
      return;
    // Types without a binding stop here, before the statement is sent.
    default: throw Error(kErrTypeMismatch);
  }
}

VarType type_of(SQLSMALLINT sql_type, SQLULEN size, SQLSMALLINT digits) {
  switch (sql_type) {
    case SQL_BIT: return VarType::Boolean;
    // tinyint runs from 0 to 255, so it fits the 16-bit Integer.
    case SQL_TINYINT:
    case SQL_SMALLINT: return VarType::Integer;
    case SQL_INTEGER: return VarType::Long;
    case SQL_BIGINT: return VarType::LongLong;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return VarType::Double;
    case SQL_DECIMAL:
    // Only size and scale tell money apart, so a column declared decimal(19,4) also becomes
    // Currency, while decimal(18,4) becomes Decimal.
    case SQL_NUMERIC:
      // money is decimal(19,4), smallmoney decimal(10,4)
      return digits == 4 && (size == 19 || size == 10) ? VarType::Currency : VarType::Decimal;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_TYPE_TIME:
    case SQL_DATETIME: return VarType::Date;
    // Other types, such as character columns, are read as the text the driver converts them to.
    default: return VarType::String;
  }
}

// Reads a whole text column of the current row; false when Null.
bool read_text(SQLHSTMT st, SQLUSMALLINT col, std::string& out) {
  out.clear();
  char buf[4096];
  // Each SQLGetData call continues where the last one stopped. For 10,000 bytes the indicator
  // gives what remains before each call: 10000, 5905, 1810. The loop appends 4095, 4095 and 1810
  // bytes, and the last call returns SQL_SUCCESS.
  for (;;) {
    SQLLEN ind = 0;
    SQLRETURN rc = SQLGetData(st, col, SQL_C_CHAR, buf, sizeof buf, &ind);
    // The column was already delivered in full by the previous call. This must come before ok(),
    // which would take it for a failure.
    if (rc == SQL_NO_DATA) return true;
    if (!ok(rc)) throw Error(kErrDbCommand, diagnostics(SQL_HANDLE_STMT, st));
    if (ind == SQL_NULL_DATA) return false;
    // A full buffer holds one byte less than its size, because the driver ends each piece with a
    // NUL. SQL_NO_TOTAL means the driver does not know the remaining length, and is also treated
    // as a full buffer.
    size_t got = (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf)) ? sizeof buf - 1 : static_cast<size_t>(ind);
    out.append(buf, got);
    if (rc == SQL_SUCCESS) return true;
  }
}

void append_value(RecordsetBuilder& b, SQLHSTMT st, SQLUSMALLINT col, VarType t, std::string& scratch) {
  SQLLEN ind = 0;
  auto check = [&](SQLRETURN rc) {
    if (!ok(rc)) throw Error(kErrDbCommand, diagnostics(SQL_HANDLE_STMT, st));
  };
  switch (t) {
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
    case VarType::LongLong: {
      SQLBIGINT v = 0;
      // All whole-number types are fetched through one 64-bit buffer; `t` then restores the type
      // the column had.
      check(SQLGetData(st, col, SQL_C_SBIGINT, &v, 0, &ind));
      if (ind == SQL_NULL_DATA) return b.add_null();
      if (t == VarType::Boolean) return b.add_bool(v != 0);
      return b.add_integer(v, t);
    }
    case VarType::Double: {
      double v = 0;
      check(SQLGetData(st, col, SQL_C_DOUBLE, &v, 0, &ind));
      if (ind == SQL_NULL_DATA) return b.add_null();
      return b.add_double(v);
    }
    case VarType::Date: {
      SQL_TIMESTAMP_STRUCT ts{};
      check(SQLGetData(st, col, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &ind));
      if (ind == SQL_NULL_DATA) return b.add_null();
      Date d = Date::from_parts(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second);
      // ODBC gives the fraction in billionths of a second, so 500000000 adds 0.5 / 86400 of a day.
      // In a negative serial the time of day counts away from zero, so there the fraction is
      // subtracted.
      if (ts.fraction) d.serial += (d.serial >= 0 ? 1 : -1) * (ts.fraction / 1e9) / 86400.0;
      return b.add_date(d);
    }
    case VarType::Currency:
    case VarType::Decimal: {
      if (!read_text(st, col, scratch)) return b.add_null();
      // A text that is no number, or does not fit the type, is kept as text below instead of
      // failing the whole fetch.
      if (auto v = exact_number(scratch, t)) return b.add(*v);
      return b.add_text(scratch);
    }
    default:
      if (!read_text(st, col, scratch)) return b.add_null();
      return b.add_text(scratch);
  }
}

RecordsetRef fetch(SQLHSTMT st, SQLSMALLINT ncols) {
  std::vector<Column> columns(ncols);
  std::vector<VarType> types(ncols);
  for (SQLSMALLINT i = 0; i < ncols; ++i) {
    SQLCHAR name[512];
    SQLSMALLINT name_len = 0, sql_type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!ok(SQLDescribeCol(st, i + 1, name, sizeof name, &name_len, &sql_type, &size, &digits, &nullable)))
      throw Error(kErrDbCommand, diagnostics(SQL_HANDLE_STMT, st));
    columns[i].name = reinterpret_cast<char*>(name);
    // The types are kept in a vector of their own because `columns` is moved into the builder
    // before the rows are read.
    types[i] = columns[i].type = type_of(sql_type, size, digits);
  }
  RecordsetBuilder b(std::move(columns));
  std::string scratch;
  for (;;) {
    SQLRETURN rc = SQLFetch(st);
    if (rc == SQL_NO_DATA) break;
    if (!ok(rc)) throw Error(kErrDbCommand, diagnostics(SQL_HANDLE_STMT, st));
    // Ascending column order matters: many drivers let SQLGetData move only forward within a row.
    // The shared scratch string saves an allocation per text value.
    for (SQLSMALLINT i = 0; i < ncols; ++i) append_value(b, st, i + 1, types[i], scratch);
  }
  return b.finish();
}

// A fetched row of a forward read: every column read as text, in order (as
// SQLGetData wants them), kept only until the next row.
class FetchedRow final : public RowView {
 public:
  explicit FetchedRow(size_t n) : texts_(n), nulls_(n) {}
  void read(SQLHSTMT st) {
    // read_text clears the string first, so a Null column does not keep the previous row's text.
    for (size_t i = 0; i < texts_.size(); ++i) nulls_[i] = !read_text(st, static_cast<SQLUSMALLINT>(i + 1), texts_[i]);
  }
  size_t size() const override { return texts_.size(); }
  // A column past the last one reads as Null, and so as an empty text, instead of indexing out of
  // range.
  bool is_null(size_t column) const override { return column >= nulls_.size() || nulls_[column]; }
  std::string_view text(size_t column) const override {
    return is_null(column) ? std::string_view() : std::string_view(texts_[column]);
  }

 private:
  std::vector<std::string> texts_;
  std::vector<char> nulls_;
};

void stream(SQLHSTMT st, SQLSMALLINT ncols, const std::function<void(const RowView&)>& on_row) {
  // One row object serves the whole result, so a view that on_row keeps after returning is
  // overwritten by the next row.
  FetchedRow row(static_cast<size_t>(ncols));
  for (;;) {
    SQLRETURN rc = SQLFetch(st);
    if (rc == SQL_NO_DATA) break;
    if (!ok(rc)) throw Error(kErrDbCommand, diagnostics(SQL_HANDLE_STMT, st));
    row.read(st);
    // An exception from on_row leaves the loop at once and passes through run(), which frees the
    // statement with the rest unread.
    on_row(row);
  }
}

class OdbcConnection final : public Connection {
 public:
  OdbcConnection(SQLHDBC dbc, std::string database, int timeout)
      : dbc_(dbc), database_(std::move(database)), timeout_(timeout) {}
  // The object owns the handle it was given; close() does nothing when the session was closed
  // before.
  ~OdbcConnection() override { close(); }

  RecordsetRef execute(const std::string& sql, const std::vector<Variant>& params) override {
    return run(sql, params, nullptr);
  }
  void read_forward(const std::string& sql, const std::vector<Variant>& params,
                    const std::function<void(const RowView&)>& on_row) override {
    // What run() returns is dropped: null after streaming, or an empty Recordset when no result
    // had columns.
    run(sql, params, &on_row);
  }

  void close() noexcept override {
    if (!dbc_) return;
    // ODBC requires the session to be disconnected before its handle is freed. Setting dbc_ to
    // null afterwards makes a second close harmless and later statements raise kErrDbClosed.
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    dbc_ = SQL_NULL_HDBC;
  }
  bool is_open() const override { return dbc_ != SQL_NULL_HDBC; }
  const std::string& database() const override { return database_; }

 private:
  // Sends the batch; its first result with columns is fetched whole, or
  // handed to `on_row` row by row when given.
  RecordsetRef run(const std::string& sql, const std::vector<Variant>& params,
                   const std::function<void(const RowView&)>* on_row) {
    if (!dbc_) throw Error(kErrDbClosed);
    // Recorded after the closed check and before sending, so a trace holds statements that the
    // server then refuses, but none tried on a closed connection.
    TraceScope::record(database_, sql, params);
    SQLHSTMT st = SQL_NULL_HSTMT;
    if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st))) throw Error(kErrDbCommand, diagnostics(SQL_HANDLE_DBC, dbc_));
    // Frees the statement on every way out, including the throws below and an exception from
    // on_row. A handle left behind would keep its unread result on the connection.
    struct Free {
      SQLHSTMT s;
      ~Free() { SQLFreeHandle(SQL_HANDLE_STMT, s); }
    } free_st{st};
    // In seconds, with 0 meaning no limit. The result is not checked, so a driver that lacks this
    // attribute still runs the statement.
    SQLSetStmtAttr(st, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout_)), 0);
    // Sized once, before the first bind: the driver keeps pointers to each element's buffer and
    // indicator, and a vector that grew would move them.
    std::vector<Bound> bound(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
      Bound& b = bound[i];
      prepare_value(params[i], b);
      // The buffer length has a meaning only for character data; fixed-size C types carry their
      // own.
      SQLLEN buffer_len = b.c_type == SQL_C_CHAR ? static_cast<SQLLEN>(b.text.size()) : 0;
      if (!ok(SQLBindParameter(st, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, b.c_type, b.sql_type, b.size,
                               b.digits, b.buffer(), buffer_len, &b.indicator)))
        throw Error(kErrDbCommand, diagnostics(SQL_HANDLE_STMT, st));
    }
    SQLRETURN rc = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    // SQL_NO_DATA is how ODBC 3 reports an update or delete that touched no row, so it is not
    // raised as an error.
    if (rc != SQL_NO_DATA && !ok(rc)) throw Error(kErrDbCommand, diagnostics(SQL_HANDLE_STMT, st));
    // Skip the results without columns (row counts of SET and updates).
    while (rc != SQL_NO_DATA) {
      SQLSMALLINT ncols = 0;
      if (!ok(SQLNumResultCols(st, &ncols))) throw Error(kErrDbCommand, diagnostics(SQL_HANDLE_STMT, st));
      if (ncols > 0 && on_row) {
        stream(st, ncols, *on_row);
        return nullptr;
      }
      if (ncols > 0) return fetch(st, ncols);
      // In a batch, the error of a later statement surfaces here and not in SQLExecDirect, so this
      // result needs the same check. For "UPDATE ...; SELECT ..." the first pass sees 0 columns
      // and this call moves on to the rows.
      rc = SQLMoreResults(st);
      if (rc != SQL_NO_DATA && !ok(rc)) throw Error(kErrDbCommand, diagnostics(SQL_HANDLE_STMT, st));
    }
    // No result had columns. The caller of execute() still gets an object, not null.
    return std::make_shared<Recordset>();
  }

  SQLHDBC dbc_;
  std::string database_;
  int timeout_;
};

}  // namespace

std::string quote_value(const std::string& value) {
  // Plain values go as they are (some drivers do not read braces); any value
  // with a character that ODBC syntax gives a meaning goes in braces.
  bool plain = !value.empty() && value.find_first_of("[]{}(),;?*=!@") == std::string::npos &&
               value.front() != ' ' && value.back() != ' ';
  if (plain) return value;
  // A closing brace inside the value is doubled so that it does not end the quoting: p}w;1 becomes
  // {p}}w;1}. An empty value becomes {}.
  std::string out = "{";
  for (char c : value) {
    out.push_back(c);
    if (c == '}') out.push_back('}');
  }
  out.push_back('}');
  return out;
}

std::string connection_text(const Target& target, const Settings& s, const std::string& password) {
  // "host,port" names its port; "host\instance" its instance, unless the
  // settings fix a port, which then wins.
  std::string server = target.server, port = s.get("odbc.port");
  // A port in the target replaces odbc.port: "db1,1433" gives SERVER=db1;PORT=1433. With odbc.port
  // set to 1450, "db1\X" gives SERVER=db1;PORT=1450; with it empty, "db1\X" is sent whole.
  size_t comma = server.find(',');
  if (comma != std::string::npos) {
    port = server.substr(comma + 1);
    server.erase(comma);
    // In "db1,1433\X" the instance follows the port; the port already settles where to connect, so
    // the instance is dropped.
    if (size_t slash = port.find('\\'); slash != std::string::npos) port.erase(slash);
  } else if (!port.empty()) {
    if (size_t slash = server.find('\\'); slash != std::string::npos) server.erase(slash);
  }
  std::string text = "DRIVER=" + quote_value(s.get("odbc.driver")) + ";SERVER=" + quote_value(server);
  if (!port.empty()) text += ";PORT=" + quote_value(port);
  text += ";DATABASE=" + quote_value(target.database);
  // Without a configured user neither UID nor PWD is written, and the password is left unused.
  if (!s.get("db.user").empty()) text += ";UID=" + quote_value(s.get("db.user")) + ";PWD=" + quote_value(password);
  text += ";TDS_Version=" + quote_value(s.get("odbc.tds_version")) + ";ClientCharset=UTF-8";
  return text;
}

std::string masked_message(std::string message, const std::string& password) {
  if (password.empty()) return message;
  // The password may be echoed as it was sent, in braces, or bare, so both forms are looked for.
  // The quoted form is tried first, so that its braces are masked too.
  const std::string quoted = quote_value(password);
  // Used only to find "pwd=" in any case. Lowering byte by byte keeps the length, so positions
  // found here are also valid in `message`, where the password is compared exactly.
  std::string lower = message;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string out;
  size_t from = 0;
  for (size_t at = lower.find("pwd="); at != std::string::npos; at = lower.find("pwd=", at + 1)) {
    size_t value = at + 4;
    size_t length = message.compare(value, quoted.size(), quoted) == 0     ? quoted.size()
                    : message.compare(value, password.size(), password) == 0 ? password.size()
                                                                              : 0;
    // Skips a "pwd=" not followed by the password, and one that lies inside a stretch already
    // masked. For "x PWD=abc;y" and password abc, `value` is 6 and `from` becomes 9, which gives
    // "x PWD=********;y".
    if (length == 0 || value < from) continue;
    out.append(message, from, value - from);
    out += "********";
    from = value + length;
  }
  out.append(message, from, std::string::npos);
  return out;
}

ConnectionRef open(const Target& target) {
  const Settings& s = settings();
  const std::string password = s.db_password();
  std::string text = connection_text(target, s, password);
  SQLHENV env = environment();
  SQLHDBC dbc = SQL_NULL_HDBC;
  // There is no connection handle to ask yet, so the reason is read from the environment.
  if (!ok(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) throw Error(kErrDbGeneric, diagnostics(SQL_HANDLE_ENV, env));
  // Zero or a negative number of seconds becomes 0, which ODBC takes as no time limit.
  SQLULEN timeout = target.timeout_seconds > 0 ? static_cast<SQLULEN>(target.timeout_seconds) : 0;
  // The login timeout acts only on a connection still to be made, so it is set before
  // SQLDriverConnect.
  SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout), 0);
  SQLSetConnectAttr(dbc, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout), 0);
  SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr, 0, nullptr,
                                  SQL_DRIVER_NOPROMPT);
  std::memset(text.data(), 0, text.size());  // the password does not linger
  if (!ok(rc)) {
    // The diagnostics go away with the handle, so they are copied out before it is freed.
    std::string message = diagnostics(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    // A driver that echoes its connection text must not carry the password on.
    throw Error(kErrDbGeneric, masked_message(std::move(message), password));
  }
  // Each statement commits by itself; the component begins no transactions.
  SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
  SQLSetConnectAttr(dbc, SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(SQL_TXN_READ_COMMITTED), 0);
  // From here the connection object owns the handle and disconnects it when the last reference
  // goes.
  return std::make_shared<OdbcConnection>(dbc, target.database, target.timeout_seconds);
}

}  // namespace lumetra::db::odbc
