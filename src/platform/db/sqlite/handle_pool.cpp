// The per-thread idle handles of the embedded engine and the checks that a
// kept handle still reads what a fresh open would.
#include "platform/db/sqlite/handle_pool.h"

#include <sqlite3.h>

#include <string_view>

namespace lumetra::db::sqlite {

namespace {

// The engine keeps memory statistics behind one process-wide lock that every
// allocation takes; the component never reads them, and under many threads
// that lock is where they wait. It can only be turned off before the engine
// starts, so it is done while the library loads (a host that started the
// engine first keeps its own choice).
const bool kMemoryStatisticsOff = [] {
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  return true;
}();

constexpr size_t kMaxIdle = 8;          // per thread
constexpr size_t kMaxKeptStatements = 64;  // per handle

struct Pool {
  std::vector<std::pair<std::string, std::unique_ptr<Handle>>> idle;
  ~Pool();
};

// 0 before the thread's pool exists, 1 while it lives, 2 once it is gone
// (a connection closed by a later thread-exit destructor closes its handle).
thread_local int t_pool_state = 0;

Pool* pool() {
  if (t_pool_state == 2) return nullptr;
  thread_local Pool p;
  t_pool_state = 1;
  return &p;
}

Pool::~Pool() {
  idle.clear();
  t_pool_state = 2;
}

}  // namespace

Handle::Handle(sqlite3* db, std::string file, FileStamp stamp) : db_(db), file_(std::move(file)) {
  (void)kMemoryStatisticsOff;
  watched_.push_back(Watched{"", file_, stamp, settled(stamp)});
  read_versions(schema_version_, data_version_);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* mode = sqlite3_column_text(st, 0);
    rollback_journal_ = mode && std::string_view(reinterpret_cast<const char*>(mode)) != "wal";
  }
  sqlite3_finalize(st);
}

Handle::~Handle() {
  for (auto& [sql, k] : kept_) sqlite3_finalize(k.stmt);
  sqlite3_close_v2(db_);
}

Handle::Kept* Handle::lease(const std::string& sql) {
  auto it = kept_.find(sql);
  if (it == kept_.end() || it->second.busy) return nullptr;
  it->second.busy = true;
  return &it->second;
}

Handle::Kept* Handle::keep(const std::string& sql, sqlite3_stmt* stmt) {
  if (kept_.size() >= kMaxKeptStatements || kept_.count(sql)) return nullptr;
  Kept& k = kept_[sql];
  k.stmt = stmt;
  k.busy = true;
  return &k;
}

void Handle::give_back(Kept* k) {
  sqlite3_reset(k->stmt);
  sqlite3_clear_bindings(k->stmt);
  k->busy = false;
}

void Handle::watch(const std::string& name, const std::string& path, FileStamp stamp) {
  watched_.push_back(Watched{name, path, stamp, settled(stamp)});
}

void Handle::unwatch(const std::string& name) {
  for (size_t i = 1; i < watched_.size(); ++i) {
    if (watched_[i].name == name) {
      watched_.erase(watched_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

bool Handle::read_versions(int64_t& schema, int64_t& data) {
  static const std::string kVersions = "SELECT * FROM pragma_schema_version, pragma_data_version";
  Kept* k = lease(kVersions);
  if (!k) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db_, kVersions.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
      sqlite3_finalize(st);
      return false;
    }
    k = keep(kVersions, st);
    if (!k) {
      sqlite3_finalize(st);
      return false;
    }
  }
  bool ok = sqlite3_step(k->stmt) == SQLITE_ROW;
  if (ok) {
    schema = sqlite3_column_int64(k->stmt, 0);
    data = sqlite3_column_int64(k->stmt, 1);
  }
  give_back(k);
  return ok;
}

bool Handle::still_valid() {
  bool stamps_tell = rollback_journal_;
  for (const Watched& w : watched_) {
    std::optional<FileStamp> now = stamp_file(w.path);
    if (!now || *now != w.stamp) return false;
    stamps_tell = stamps_tell && w.settled;
  }
  // Files unchanged since a settled stamp: nothing wrote them, so neither
  // the schema nor the data changed.
  if (stamps_tell) return true;
  int64_t schema = -1, data = -1;
  if (!read_versions(schema, data) || schema != schema_version_) return false;
  if (data != data_version_) {
    twins.reset();
  } else {
    // Nothing wrote the database since its stamp was taken; a second on, a
    // write would change the stamp, so it alone tells from then on. (The
    // engine's count covers the main database only, not attached ones.)
    watched_[0].settled = watched_[0].settled || settled(watched_[0].stamp);
  }
  data_version_ = data;
  return true;
}

std::unique_ptr<Handle> take_idle(const std::string& key) {
  Pool* p = pool();
  if (!p) return nullptr;
  for (size_t i = p->idle.size(); i-- > 0;) {
    if (p->idle[i].first != key) continue;
    std::unique_ptr<Handle> h = std::move(p->idle[i].second);
    p->idle.erase(p->idle.begin() + static_cast<std::ptrdiff_t>(i));
    if (h->still_valid()) return h;
    // A changed file: this handle closes here and the search goes on.
  }
  return nullptr;
}

void keep_idle(const std::string& key, std::unique_ptr<Handle> handle) {
  if (!handle || !sqlite3_get_autocommit(handle->db())) return;
  Pool* p = pool();
  if (!p) return;
  if (p->idle.size() >= kMaxIdle) p->idle.erase(p->idle.begin());
  p->idle.emplace_back(key, std::move(handle));
}

size_t idle_count() {
  Pool* p = pool();
  return p ? p->idle.size() : 0;
}

void close_idle() {
  if (Pool* p = pool()) p->idle.clear();
}

}  // namespace lumetra::db::sqlite
