// Recordset: a client-side result set. All rows are fetched when it is made;
// then the cursor walks them (MoveFirst/MoveNext, EOF/BOF), fields are read by
// name without regard to case or by position, RecordCount counts the rows a
// Filter leaves, and Clone gives a second cursor over the same rows. Values
// are typed Variants with Null kept.
//
// Rows are kept compactly (one 16-byte cell per value, texts in one shared
// buffer); a field read makes its Variant on demand, so fields are returned
// by value. A renderer that walks many rows reads a FieldView instead: a
// text stays where it is, so no read allocates.
//
// Thread safety: used on one thread; clones share rows read-only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/variant/variant.h"

namespace lumetra::db {

struct Column {
  std::string name;
  VarType type = VarType::Variant;  // from the declared column type
};

class RecordsetBuilder;
class FieldView;

namespace detail {

// One stored value. Integers, Booleans and Currency in `i`, Double and Date
// in `d`; a String, Decimal or other value points into the shared buffers.
struct Cell {
  union {
    int64_t i;
    double d;
    uint64_t off;
  };
  uint32_t len;
  VarType type;
};

}  // namespace detail

class Recordset : public Object {
 public:
  // A closed result set without rows.
  Recordset();
  // An open result set over `cells` (row-major, columns.size() per row).
  Recordset(std::vector<Column> columns, std::vector<Variant> cells);

  bool is_open() const { return open_; }
  void Close();

  int32_t RecordCount() const;
  bool eof() const;
  bool bof() const;
  void MoveFirst();
  void MoveNext();
  void MovePrevious();
  void MoveLast();

  size_t field_count() const;
  const std::string& field_name(size_t i) const;
  VarType field_type(size_t i) const;
  bool has_field(std::string_view name) const;

  // A field of the current row: error 3265 for an unknown name or position,
  // 3021 when the cursor is at EOF or BOF, 3704 when closed.
  Variant field(std::string_view name) const;
  Variant field(size_t index) const;
  Variant operator[](std::string_view name) const { return field(name); }
  // field(index) without a copy of a text, with the same errors.
  FieldView view(size_t index) const;

  // Keeps the rows that match `criteria` and moves to the first of them:
  // "name = value" clauses joined by AND (a value in quotes is a text, else a
  // number; "<>" also works); "" shows every row again. A bad criterion is
  // error 3001.
  void Filter(std::string_view criteria);
  // Keeps the rows whose field at `column` satisfies `keep`, as Filter does
  // (over every row, not the rows an earlier filter left), for callers that
  // compare values rather than write a criterion. Error 3265 for a column
  // out of range.
  void Filter(size_t column, const std::function<bool(const Variant&)>& keep);
  // A second cursor over the same rows, on its first row.
  std::shared_ptr<Recordset> Clone() const;

  // The cell of visible row `row` (0-based) and `column`, for renderers that
  // walk a result without moving the cursor. Error 3265 when out of range.
  Variant cell(size_t row, size_t column) const;

  // Heap bytes held by the rows (cells and texts), for the benchmarks.
  size_t memory_bytes() const;

  struct Data;

 private:
  friend class RecordsetBuilder;
  std::shared_ptr<const Data> data_;
  std::vector<uint32_t> visible_;  // row numbers a filter leaves; unused when unfiltered
  bool filtered_ = false;
  size_t pos_ = 0;                 // index into visible rows; size() is EOF
  bool before_first_ = false;
  bool open_ = false;
  size_t row_count() const;
  size_t row_at(size_t i) const;
  size_t column_index(std::string_view name) const;  // npos when none
  const Data& data() const;
  size_t current_row(const Data& d, size_t index) const;  // field()'s checks
};

// A field of a result set's row as it is stored: its type, a String's bytes
// in place, and the value as field() gives it. The bytes belong to the rows,
// which the result set (and every clone of it) keeps alive; a view must not
// outlive them.
class FieldView {
 public:
  VarType type() const { return type_; }
  bool is_null() const { return type_ == VarType::Null; }
  bool is_string() const { return type_ == VarType::String; }
  // A String's bytes; empty for any other type.
  std::string_view text() const { return text_; }
  // A Currency's amount; zero for any other type.
  Currency currency() const { return Currency::from_scaled(type_ == VarType::Currency ? amount_ : 0); }
  // The value as a Variant (a String copied).
  Variant value() const;

 private:
  friend class Recordset;
  const Recordset::Data* data_ = nullptr;
  size_t row_ = 0, column_ = 0;
  VarType type_ = VarType::Empty;
  std::string_view text_;
  int64_t amount_ = 0;
};

using RecordsetRef = std::shared_ptr<Recordset>;

// Builds a Recordset row by row without making a Variant per value: the
// drivers append each value of a row in column order, then call finish().
class RecordsetBuilder {
 public:
  explicit RecordsetBuilder(std::vector<Column> columns);
  ~RecordsetBuilder();
  RecordsetBuilder(const RecordsetBuilder&) = delete;
  RecordsetBuilder& operator=(const RecordsetBuilder&) = delete;

  // The fixed-size values are written in place, inline: a driver appends
  // every value of a large result through them.
  void add_null() { push(int_cell(0, VarType::Null)); }
  void add_bool(bool b) { push(int_cell(b ? 1 : 0, VarType::Boolean)); }
  void add_integer(int64_t v, VarType t) { push(int_cell(v, t)); }  // Integer, Long or LongLong
  void add_double(double d) { push(real_cell(d, VarType::Double)); }
  void add_currency(Currency c) { push(int_cell(c.scaled, VarType::Currency)); }
  void add_date(Date d) { push(real_cell(d.serial, VarType::Date)); }
  void add_text(std::string_view s);
  void add(const Variant& v);               // any other value
  // Sets the type of column `i` (drivers learn some types from the values).
  void set_column_type(size_t i, VarType t);
  size_t column_count() const;

  // The open result set, on its first row. The builder is spent afterwards.
  RecordsetRef finish();

 private:
  static detail::Cell int_cell(int64_t v, VarType t, uint32_t len = 0) {
    detail::Cell c;
    c.i = v;
    c.len = len;
    c.type = t;
    return c;
  }
  static detail::Cell real_cell(double d, VarType t) {
    detail::Cell c;
    c.d = d;
    c.len = 0;
    c.type = t;
    return c;
  }
  void push(const detail::Cell& c) {
    if (next_ == end_) next_block();
    *next_++ = c;
  }
  void next_block();  // the cell store's next block becomes [next_, end_)

  std::unique_ptr<Recordset::Data> data_;
  detail::Cell* next_ = nullptr;  // the room left in the last block of cells
  detail::Cell* end_ = nullptr;
};

}  // namespace lumetra::db
