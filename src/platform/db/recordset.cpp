// The client-side result set. Rows live in 16-byte cells and texts in shared
// buffers, both in blocks that are never moved or copied as the result grows
// (small at first, so a one-row result stays small), so a million-row result
// costs little more than its raw values; clones and filters share those rows
// and keep only their own cursor and list of visible rows. The blocks of a
// result its thread is done with are kept (within a bound) for that
// thread's next one, so a page's fetch does not fault in fresh memory.
#include "platform/db/recordset.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/thread_kept.h"
#include "platform/variant/number_text.h"

namespace lumetra::db {

namespace {

using detail::Cell;
static_assert(sizeof(Cell) <= 16, "a cell should stay small");

constexpr size_t npos = std::numeric_limits<size_t>::max();

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

// Storage blocks. Blocks of 2 MB or more are aligned so that the kernel can
// back them with huge pages: a large result then costs a few page faults
// instead of one per 4 KB.
constexpr size_t kHugePage = size_t{2} << 20;

// The blocks of the results a thread is done with, kept for its next
// result: memory the allocator would otherwise return to the kernel (or
// trim off its heap) and fault in afresh on the next page. Blocks are taken
// back by their exact size, which the block series repeats. A thread keeps
// at most kThreadBlocks bytes, and every thread together kProcessBlocks; the
// rest is freed. The pool is made on first use and freed with its thread; a
// block freed after that (by a thread-local object that outlives it) is
// simply freed.
constexpr size_t kThreadBlocks = size_t{64} << 20;
constexpr size_t kProcessBlocks = size_t{512} << 20;
std::atomic<size_t> g_pooled{0};

class BlockPool {
 public:
  void* take(size_t bytes) {
    for (size_t i = free_.size(); i-- > 0;) {
      if (free_[i].bytes != bytes) continue;
      void* p = free_[i].p;
      free_[i] = free_.back();
      free_.pop_back();
      kept_ -= bytes;
      g_pooled.fetch_sub(bytes, std::memory_order_relaxed);
      return p;
    }
    return nullptr;
  }
  void give(void* p, size_t bytes) {
    if (kept_ + bytes <= kThreadBlocks) {
      if (g_pooled.fetch_add(bytes, std::memory_order_relaxed) + bytes <= kProcessBlocks) {
        free_.push_back({p, bytes});
        kept_ += bytes;
        return;
      }
      g_pooled.fetch_sub(bytes, std::memory_order_relaxed);
    }
    std::free(p);
  }
  ~BlockPool() {
    for (const Free& f : free_) std::free(f.p);
    g_pooled.fetch_sub(kept_, std::memory_order_relaxed);
  }

 private:
  struct Free {
    void* p;
    size_t bytes;
  };
  std::vector<Free> free_;
  size_t kept_ = 0;
};

BlockPool* block_pool() { return ThreadKept<BlockPool>::get(); }

size_t block_bytes(size_t bytes) {
  return bytes >= kHugePage ? (bytes + kHugePage - 1) / kHugePage * kHugePage : bytes;
}

struct FreeBlock {
  size_t bytes = 0;  // as block_bytes() rounds it
  void operator()(void* p) const {
    if (BlockPool* pool = block_pool()) {
      pool->give(p, bytes);
    } else {
      std::free(p);
    }
  }
};

template <class T> std::unique_ptr<T, FreeBlock> allocate_block(size_t bytes) {
  bytes = block_bytes(bytes);
  BlockPool* pool = block_pool();
  void* p = pool ? pool->take(bytes) : nullptr;
  if (!p && bytes >= kHugePage) {
    p = std::aligned_alloc(kHugePage, bytes);
    if (p) madvise(p, bytes, MADV_HUGEPAGE);
  } else if (!p) {
    p = std::malloc(bytes);
  }
  if (!p) throw Error(kErrOutOfMemory);
  return std::unique_ptr<T, FreeBlock>(static_cast<T*>(p), FreeBlock{bytes});
}

// Cells in blocks of 2^10, 2^11, ... 2^17 cells, then 2^17 each.
class CellStore {
 public:
  size_t size() const { return size_; }
  const Cell& operator[](size_t i) const {
    size_t k, off;
    locate(i, k, off);
    return blocks_[k].get()[off];
  }
  // The cells are written in place by one writer that keeps the room of the
  // last block, [next, end), and hands back how far it got: first when that
  // room is full and it asks for the next block, and last at its end.
  void commit(Cell* next) {
    size_ += static_cast<size_t>(next - next_);
    next_ = next;
  }
  void next_block(Cell*& next, Cell*& end) {
    commit(next);
    const size_t k = blocks_.size();
    blocks_.push_back(allocate_block<Cell>(capacity(k) * sizeof(Cell)));
    next_ = next = blocks_.back().get();
    end_ = end = next_ + capacity(k);
  }
  size_t bytes() const {
    size_t n = 0;
    for (size_t k = 0; k < blocks_.size(); ++k) n += capacity(k) * sizeof(Cell);
    return n;
  }

 private:
  static constexpr size_t kFirst = 10, kLast = 17;
  static constexpr size_t kGrowing = (size_t{1} << (kLast + 1)) - (size_t{1} << kFirst);  // cells of the growing blocks
  static size_t capacity(size_t k) { return size_t{1} << (k <= kLast - kFirst ? kFirst + k : kLast); }
  static void locate(size_t i, size_t& k, size_t& off) {
    if (i < kGrowing) {
      size_t v = i + (size_t{1} << kFirst);
      size_t log = 63 - static_cast<size_t>(__builtin_clzll(v));
      k = log - kFirst;
      off = v - (size_t{1} << log);
    } else {
      k = kLast - kFirst + 1 + ((i - kGrowing) >> kLast);
      off = (i - kGrowing) & ((size_t{1} << kLast) - 1);
    }
  }
  std::vector<std::unique_ptr<Cell, FreeBlock>> blocks_;
  size_t size_ = 0;
  Cell* next_ = nullptr;  // the last block's free room
  Cell* end_ = nullptr;
};

// Bytes of texts in blocks from 4 KB doubling to 2 MB; a long text has its
// own block. A position is the block number in the high 32 bits and the
// offset in the low ones.
class TextStore {
 public:
  uint64_t append(const char* p, size_t n) {
    if (blocks_.empty() || used_ + n > cap_) {
      next_ = std::min<size_t>(next_ * 2, kHugePage);
      cap_ = std::max(next_, n);
      blocks_.push_back(allocate_block<char>(cap_));
      total_ += cap_;
      used_ = 0;
    }
    std::memcpy(blocks_.back().get() + used_, p, n);
    uint64_t pos = (static_cast<uint64_t>(blocks_.size() - 1) << 32) | used_;
    used_ += n;
    return pos;
  }
  const char* at(uint64_t pos) const { return blocks_[pos >> 32].get() + (pos & 0xFFFFFFFFu); }
  size_t bytes() const { return total_; }

 private:
  std::vector<std::unique_ptr<char, FreeBlock>> blocks_;
  size_t next_ = 2048, cap_ = 0, used_ = 0, total_ = 0;
};

}  // namespace

struct Recordset::Data {
  std::vector<Column> columns;
  CellStore cells;
  TextStore text;                // String and Decimal bytes
  std::vector<Variant> others;   // values of no compact form (objects)
  size_t rows = 0;

  Variant value(size_t row, size_t col) const {
    const Cell& c = cells[row * columns.size() + col];
    switch (c.type) {
      case VarType::Null: return Variant::null();
      case VarType::Boolean: return Variant(c.i != 0);
      case VarType::Integer: return Variant(static_cast<int16_t>(c.i));
      case VarType::Long: return Variant(static_cast<int32_t>(c.i));
      case VarType::LongLong: return Variant(static_cast<int64_t>(c.i));
      case VarType::Double: return Variant(c.d);
      case VarType::Currency: return Variant(Currency::from_scaled(c.i));
      case VarType::Date: return Variant(Date{c.d});
      case VarType::String: return Variant(std::string_view(c.len ? text.at(c.off) : "", c.len));
      case VarType::Decimal: {
        Decimal dec;
        const char* p = text.at(c.off);
        std::memcpy(&dec.mantissa, p, sizeof(dec.mantissa));
        dec.scale = static_cast<uint8_t>(p[sizeof(dec.mantissa)]);
        return Variant(dec);
      }
      case VarType::Empty: return Variant();
      default: return others[c.off];
    }
  }
};

// ---- building ----

RecordsetBuilder::RecordsetBuilder(std::vector<Column> columns) : data_(std::make_unique<Recordset::Data>()) {
  data_->columns = std::move(columns);
}
RecordsetBuilder::~RecordsetBuilder() = default;

size_t RecordsetBuilder::column_count() const { return data_->columns.size(); }

void RecordsetBuilder::set_column_type(size_t i, VarType t) { data_->columns.at(i).type = t; }

void RecordsetBuilder::next_block() { data_->cells.next_block(next_, end_); }

void RecordsetBuilder::add_text(std::string_view s) {
  if (s.size() > std::numeric_limits<uint32_t>::max()) throw Error(kErrOutOfMemory);
  uint64_t off = s.empty() ? 0 : data_->text.append(s.data(), s.size());
  push(int_cell(static_cast<int64_t>(off), VarType::String, static_cast<uint32_t>(s.size())));
}

void RecordsetBuilder::add(const Variant& v) {
  switch (v.type()) {
    case VarType::Null: return add_null();
    case VarType::Boolean: return add_bool(v.get<bool>());
    case VarType::Integer: return add_integer(v.get<int16_t>(), VarType::Integer);
    case VarType::Long: return add_integer(v.get<int32_t>(), VarType::Long);
    case VarType::LongLong: return add_integer(v.get<int64_t>(), VarType::LongLong);
    case VarType::Double: return add_double(v.get<double>());
    case VarType::Currency: return add_currency(v.get<Currency>());
    case VarType::Date: return add_date(v.get<Date>());
    case VarType::String: return add_text(v.str());
    case VarType::Decimal: {
      const Decimal& dec = v.get<Decimal>();
      char bytes[sizeof(dec.mantissa) + 1];
      std::memcpy(bytes, &dec.mantissa, sizeof(dec.mantissa));
      bytes[sizeof(dec.mantissa)] = static_cast<char>(dec.scale);
      uint64_t off = data_->text.append(bytes, sizeof bytes);
      return push(int_cell(static_cast<int64_t>(off), VarType::Decimal));
    }
    case VarType::Empty: return push(int_cell(0, VarType::Empty));
    default:
      data_->others.push_back(v);
      return push(int_cell(static_cast<int64_t>(data_->others.size() - 1), VarType::Object));
  }
}

RecordsetRef RecordsetBuilder::finish() {
  data_->cells.commit(next_);
  size_t n = data_->columns.size();
  data_->rows = n ? data_->cells.size() / n : 0;
  if (data_->rows > std::numeric_limits<uint32_t>::max()) throw Error(kErrOutOfMemory);
  auto rs = std::make_shared<Recordset>();
  rs->data_ = std::shared_ptr<const Recordset::Data>(std::move(data_));
  rs->open_ = true;
  rs->MoveFirst();
  return rs;
}

// ---- the result set ----

Recordset::Recordset() = default;

Recordset::Recordset(std::vector<Column> columns, std::vector<Variant> cells) {
  RecordsetBuilder b(std::move(columns));
  size_t n = b.column_count();
  if (n == 0 ? !cells.empty() : cells.size() % n != 0) throw Error(kErrDbBadArgument);
  for (const Variant& v : cells) b.add(v);
  RecordsetRef built = b.finish();
  *this = std::move(*built);
}

namespace {

// Raised apart from the checks, so that the checks stay small enough to be
// inlined into every field read.
[[noreturn, gnu::cold, gnu::noinline]] void raise(ErrorNumber number) { throw Error(number); }

}  // namespace

inline const Recordset::Data& Recordset::data() const {
  if (!open_ || !data_) [[unlikely]] raise(kErrDbClosed);
  return *data_;
}

void Recordset::Close() {
  if (!open_) throw Error(kErrDbClosed);
  open_ = false;
}

size_t Recordset::row_count() const { return filtered_ ? visible_.size() : data().rows; }
size_t Recordset::row_at(size_t i) const { return filtered_ ? visible_[i] : i; }

int32_t Recordset::RecordCount() const { return static_cast<int32_t>(row_count()); }

bool Recordset::eof() const {
  size_t n = row_count();
  return n == 0 || pos_ >= n;
}

bool Recordset::bof() const {
  size_t n = row_count();
  return n == 0 || before_first_;
}

void Recordset::MoveFirst() {
  (void)data();
  pos_ = 0;
  before_first_ = false;
}

void Recordset::MoveLast() {
  size_t n = row_count();
  if (n == 0) throw Error(kErrDbEofBof);
  pos_ = n - 1;
  before_first_ = false;
}

void Recordset::MoveNext() {
  if (eof()) throw Error(kErrDbEofBof);
  if (before_first_) {
    before_first_ = false;
    pos_ = 0;
  } else {
    ++pos_;
  }
}

void Recordset::MovePrevious() {
  if (bof()) throw Error(kErrDbEofBof);
  if (pos_ == 0) {
    before_first_ = true;
  } else {
    --pos_;
  }
}

size_t Recordset::field_count() const { return data().columns.size(); }

const std::string& Recordset::field_name(size_t i) const {
  const Data& d = data();
  if (i >= d.columns.size()) throw Error(kErrDbNoField);
  return d.columns[i].name;
}

VarType Recordset::field_type(size_t i) const {
  const Data& d = data();
  if (i >= d.columns.size()) throw Error(kErrDbNoField);
  return d.columns[i].type;
}

size_t Recordset::column_index(std::string_view name) const {
  const Data& d = data();
  for (size_t i = 0; i < d.columns.size(); ++i)
    if (iequals(d.columns[i].name, name)) return i;
  return npos;
}

bool Recordset::has_field(std::string_view name) const { return column_index(name) != npos; }

Variant Recordset::field(std::string_view name) const {
  size_t i = column_index(name);
  if (i == npos) throw Error(kErrDbNoField);
  return field(i);
}

inline size_t Recordset::current_row(const Data& d, size_t index) const {
  if (index >= d.columns.size()) [[unlikely]] raise(kErrDbNoField);
  // eof() or bof(), the data looked up once.
  const size_t n = filtered_ ? visible_.size() : d.rows;
  if (n == 0 || pos_ >= n || before_first_) [[unlikely]] raise(kErrDbEofBof);
  return filtered_ ? visible_[pos_] : pos_;
}

Variant Recordset::field(size_t index) const {
  const Data& d = data();
  return d.value(current_row(d, index), index);
}

FieldView Recordset::view(size_t index) const {
  const Data& d = data();
  FieldView v;
  v.data_ = &d;
  v.row_ = current_row(d, index);
  v.column_ = index;
  const Cell& c = d.cells[v.row_ * d.columns.size() + index];
  // A value of no compact form keeps its own type.
  v.type_ = c.type == VarType::Object ? d.others[c.off].type() : c.type;
  if (c.type == VarType::String && c.len) v.text_ = std::string_view(d.text.at(c.off), c.len);
  if (c.type == VarType::Currency) v.amount_ = c.i;
  return v;
}

Variant FieldView::value() const { return data_->value(row_, column_); }

Variant Recordset::cell(size_t row, size_t column) const {
  const Data& d = data();
  if (row >= row_count() || column >= d.columns.size()) throw Error(kErrDbNoField);
  return d.value(row_at(row), column);
}

std::shared_ptr<Recordset> Recordset::Clone() const {
  (void)data();
  auto rs = std::make_shared<Recordset>(*this);
  rs->MoveFirst();
  return rs;
}

size_t Recordset::memory_bytes() const {
  if (!data_) return 0;
  return data_->cells.bytes() + data_->text.bytes() + visible_.capacity() * sizeof(uint32_t) +
         data_->others.capacity() * sizeof(Variant);
}

// ---- Filter ----

namespace {

enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

struct Clause {
  std::string field;
  Op op = Op::Eq;
  bool is_text = false;
  std::string text;
  double number = 0;
};

[[noreturn]] void bad_filter() { throw Error(kErrDbBadArgument); }

void skip_blanks(std::string_view s, size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

std::vector<Clause> parse_filter(std::string_view s) {
  std::vector<Clause> out;
  size_t i = 0;
  for (;;) {
    Clause c;
    skip_blanks(s, i);
    if (i < s.size() && s[i] == '[') {
      size_t e = s.find(']', i + 1);
      if (e == std::string_view::npos) bad_filter();
      c.field = std::string(s.substr(i + 1, e - i - 1));
      i = e + 1;
    } else {
      size_t b = i;
      while (i < s.size() && s[i] != '=' && s[i] != '<' && s[i] != '>' && s[i] != ' ' && s[i] != '\t') ++i;
      c.field = std::string(s.substr(b, i - b));
    }
    if (c.field.empty()) bad_filter();
    skip_blanks(s, i);
    auto take = [&](std::string_view op) {
      if (s.substr(i, op.size()) != op) return false;
      i += op.size();
      return true;
    };
    if (take("<>")) c.op = Op::Ne;
    else if (take("<=")) c.op = Op::Le;
    else if (take(">=")) c.op = Op::Ge;
    else if (take("=")) c.op = Op::Eq;
    else if (take("<")) c.op = Op::Lt;
    else if (take(">")) c.op = Op::Gt;
    else bad_filter();
    skip_blanks(s, i);
    if (i < s.size() && (s[i] == '\'' || s[i] == '#')) {
      char q = s[i++];
      c.is_text = true;
      for (;;) {
        if (i >= s.size()) bad_filter();
        if (s[i] == q) {
          if (q == '\'' && i + 1 < s.size() && s[i + 1] == q) {
            c.text.push_back(q);
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        c.text.push_back(s[i++]);
      }
    } else {
      size_t b = i;
      while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
      auto num = parse_number(s.substr(b, i - b), NumberStyle{'.', '\0'});
      if (!num) bad_filter();
      c.number = to_double(*num);
    }
    out.push_back(std::move(c));
    skip_blanks(s, i);
    if (i >= s.size()) break;
    if (s.size() - i < 4 || !iequals(s.substr(i, 3), "and") || (s[i + 3] != ' ' && s[i + 3] != '\t')) bad_filter();
    i += 4;
  }
  return out;
}

template <class T> bool compare(const T& a, const T& b, Op op) {
  switch (op) {
    case Op::Eq: return a == b;
    case Op::Ne: return !(a == b);
    case Op::Lt: return a < b;
    case Op::Le: return a < b || a == b;
    case Op::Gt: return b < a;
    case Op::Ge: return b < a || a == b;
  }
  return false;
}

std::string lower(std::string s) {
  for (char& c : s) c = ascii_lower(c);
  return s;
}

bool matches(const Variant& v, const Clause& c) {
  if (v.is_null() || v.is_empty()) return false;
  if (!c.is_text) {
    if (!is_numeric(v) && !v.is_number()) return false;
    return compare(to_double(v), c.number, c.op);
  }
  if (v.type() == VarType::Date) {
    Variant want(c.text);
    if (!is_date(want)) return false;
    return compare(v.get<Date>().serial, to_date(want).serial, c.op);
  }
  return compare(lower(to_text(v)), lower(c.text), c.op);
}

}  // namespace

void Recordset::Filter(std::string_view criteria) {
  const Data& d = data();
  size_t b = criteria.find_first_not_of(" \t");
  if (b == std::string_view::npos) {
    filtered_ = false;
    visible_.clear();
    visible_.shrink_to_fit();
    MoveFirst();
    return;
  }
  std::vector<Clause> clauses = parse_filter(criteria);
  std::vector<size_t> cols;
  for (const Clause& c : clauses) {
    size_t i = column_index(c.field);
    if (i == npos) throw Error(kErrDbBadArgument);
    cols.push_back(i);
  }
  // A filter applies to every row, not to the rows an earlier filter left.
  std::vector<uint32_t> rows;
  for (size_t r = 0; r < d.rows; ++r) {
    bool ok = true;
    for (size_t k = 0; ok && k < clauses.size(); ++k) ok = matches(d.value(r, cols[k]), clauses[k]);
    if (ok) rows.push_back(static_cast<uint32_t>(r));
  }
  visible_ = std::move(rows);
  filtered_ = true;
  MoveFirst();
}

void Recordset::Filter(size_t column, const std::function<bool(const Variant&)>& keep) {
  const Data& d = data();
  if (column >= d.columns.size()) throw Error(kErrDbNoField);
  std::vector<uint32_t> rows;
  for (size_t r = 0; r < d.rows; ++r) {
    if (keep(d.value(r, column))) rows.push_back(static_cast<uint32_t>(r));
  }
  visible_ = std::move(rows);
  filtered_ = true;
  MoveFirst();
}

}  // namespace lumetra::db
