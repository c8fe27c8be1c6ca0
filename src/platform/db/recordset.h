// Recordset: a client-side result set. All rows are fetched when it is made;
// then the cursor walks them (MoveFirst/MoveNext, EOF/BOF), fields are read by
// name without regard to case or by position, RecordCount counts the rows a
// Filter leaves, and Clone gives a second cursor over the same rows. Values
// are typed Variants with Null kept.
//
// Thread safety: used on one thread; clones share rows read-only.
#pragma once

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
  const Variant& field(std::string_view name) const;
  const Variant& field(size_t index) const;
  const Variant& operator[](std::string_view name) const { return field(name); }

  // Keeps the rows that match `criteria` and moves to the first of them:
  // "name = value" clauses joined by AND (a value in quotes is a text, else a
  // number); "" shows every row again.
  void Filter(std::string_view criteria);
  // A second cursor over the same rows, on its first row.
  std::shared_ptr<Recordset> Clone() const;

  // The row cells of the visible row `row` (0-based), for renderers that
  // walk a result without moving the cursor.
  const Variant& cell(size_t row, size_t column) const;

 private:
  struct Data;
  std::shared_ptr<const Data> data_;
  std::vector<uint32_t> visible_;  // row numbers a filter leaves; all when unfiltered
  bool filtered_ = false;
  size_t pos_ = 0;                 // index into visible rows; size() is EOF
  bool before_first_ = false;
  bool open_ = false;
  size_t row_count() const;
  size_t row_at(size_t i) const;
  size_t column_index(std::string_view name) const;  // npos when none
};

using RecordsetRef = std::shared_ptr<Recordset>;

}  // namespace lumetra::db
