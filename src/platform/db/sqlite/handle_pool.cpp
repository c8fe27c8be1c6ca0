// The idle handles of the embedded engine, their bounds and their timer,
// and the checks that a kept handle still reads what a fresh open would.
#include "platform/db/sqlite/handle_pool.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/db/sqlite/tsql.h"
#include "platform/settings/settings.h"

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

constexpr size_t kMaxKeptStatements = 64;  // per handle
// A modest page cache for each database of a handle (main and attached):
// the warehouse files sit in the system's file cache anyway, and with many
// handles kept the engine's own copies were most of the process's memory.
constexpr int kPageCacheKiB = 1024;

// The idle handles of every thread, most recently used first. A handle is
// handed back only to the thread that kept it, but any thread may close an
// idle one: the least recently used when a bound is passed, one whose time
// is up, one whose file changed. (Idle handles are in no one's use, and the
// engine's handles may be closed on any thread.)
struct Entry {
  std::string key;
  std::unique_ptr<Handle> handle;
  const void* owner;
  Clock::time_point deadline;  // closed when idle until then
};

struct Registry {
  std::mutex mu;
  std::condition_variable wake;
  std::list<Entry> idle;
  bool reaper = false;
};

// Never destroyed: the reaper thread may still wait on it while the process
// ends, and the handles it holds close with the process.
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

// The thread's mark: 0 before its first kept handle, 1 while it lives, 2
// once it is gone (a connection closed by a later thread-exit destructor
// closes its handle instead of keeping it). Its address tells the thread's
// entries.
thread_local int t_state = 0;
const void* me() { return &t_state; }

// Its end closes the thread's idle handles.
struct ThreadEnd {
  ~ThreadEnd();
};

bool thread_alive() {
  if (t_state == 2) return false;
  thread_local ThreadEnd end;
  t_state = 1;
  return true;
}

void close_all(std::vector<std::unique_ptr<Handle>>& victims) { victims.clear(); }

// Moves the entries `drop` selects out of the registry (under its lock).
template <class Drop>
void take_out(Registry& r, std::vector<std::unique_ptr<Handle>>& out, Drop drop) {
  for (auto it = r.idle.begin(); it != r.idle.end();) {
    if (drop(*it)) {
      out.push_back(std::move(it->handle));
      it = r.idle.erase(it);
    } else {
      ++it;
    }
  }
}

ThreadEnd::~ThreadEnd() {
  t_state = 2;
  Registry& r = registry();
  std::vector<std::unique_ptr<Handle>> victims;
  {
    std::lock_guard<std::mutex> lock(r.mu);
    take_out(r, victims, [](const Entry& e) { return e.owner == me(); });
  }
  close_all(victims);
}

Clock::duration idle_limit() {
  const std::string& v = settings().get("db.idle_seconds");
  int seconds = v.empty() || v.find_first_not_of("0123456789") != std::string::npos || v.size() > 9 ? 0 : std::stoi(v);
  return std::chrono::seconds(seconds > 0 ? seconds : kDefaultIdleSeconds);
}

// How often the timer looks at the idle handles' files, so that one whose
// file was replaced, changed or removed lets it go within this time.
constexpr auto kSweepEvery = std::chrono::seconds(1);

// Closes the idle handles whose time is up at `now`, and those whose file
// or an attached file is no longer the one they opened. The files are
// looked at (each path once) outside the lock: an open waits for no one's
// stat.
void sweep(Registry& r, Clock::time_point now) {
  std::unordered_map<std::string, std::optional<FileStamp>> seen;
  {
    std::lock_guard<std::mutex> lock(r.mu);
    for (const Entry& e : r.idle) e.handle->watched_paths(seen);
  }
  for (auto& [path, stamp] : seen) stamp = stamp_file(path);
  std::vector<std::unique_ptr<Handle>> victims;
  {
    std::lock_guard<std::mutex> lock(r.mu);
    // A handle kept since has its paths looked at here, under the lock.
    take_out(r, victims, [&](const Entry& e) { return e.deadline <= now || !e.handle->files_unchanged(seen); });
  }
  close_all(victims);
}

// The timer: closes the idle handles whose time is up, and every
// kSweepEvery those whose files changed.
void reap() {
  Registry& r = registry();
  std::unique_lock<std::mutex> lock(r.mu);
  for (;;) {
    if (r.idle.empty()) {
      r.wake.wait(lock);
      continue;
    }
    Clock::time_point next = Clock::now() + kSweepEvery;
    for (const Entry& e : r.idle) next = std::min(next, e.deadline);
    if (r.wake.wait_until(lock, next) == std::cv_status::no_timeout) continue;
    lock.unlock();
    sweep(r, Clock::now());
    lock.lock();
  }
}

}  // namespace

Handle::Handle(sqlite3* db, std::string file, FileStamp stamp) : db_(db), file_(std::move(file)) {
  (void)kMemoryStatisticsOff;
  limit_cache("main");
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

bool Handle::read_integers(const std::string& sql, int64_t* out, int n) {
  Kept* k = lease(sql);
  if (!k) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK || !st) {
      sqlite3_finalize(st);
      return false;
    }
    k = keep(sql, st);
    if (!k) {
      // The handle keeps no more: this one runs once.
      bool ok = sqlite3_step(st) == SQLITE_ROW;
      for (int i = 0; ok && i < n; ++i) out[i] = sqlite3_column_int64(st, i);
      sqlite3_finalize(st);
      return ok;
    }
  }
  bool ok = sqlite3_step(k->stmt) == SQLITE_ROW;
  for (int i = 0; ok && i < n; ++i) out[i] = sqlite3_column_int64(k->stmt, i);
  give_back(k);
  return ok;
}

bool Handle::read_versions(int64_t& schema, int64_t& data) {
  static const std::string kVersions = "SELECT * FROM pragma_schema_version, pragma_data_version";
  int64_t both[2];
  if (!read_integers(kVersions, both, 2)) return false;
  schema = both[0];
  data = both[1];
  return true;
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
    drop_twins();
  } else {
    // Nothing wrote the database since its stamp was taken; a second on, a
    // write would change the stamp, so it alone tells from then on. (The
    // engine's count covers the main database only, not attached ones.)
    watched_[0].settled = watched_[0].settled || settled(watched_[0].stamp);
  }
  data_version_ = data;
  return true;
}

void Handle::watched_paths(std::unordered_map<std::string, std::optional<FileStamp>>& out) const {
  for (const Watched& w : watched_) out.emplace(w.path, std::nullopt);
}

bool Handle::files_unchanged(std::unordered_map<std::string, std::optional<FileStamp>>& seen) const {
  for (const Watched& w : watched_) {
    auto it = seen.find(w.path);
    if (it == seen.end()) it = seen.emplace(w.path, stamp_file(w.path)).first;
    if (!it->second || *it->second != w.stamp) return false;
  }
  return true;
}

void Handle::limit_cache(const std::string& schema) {
  std::string pragma = "PRAGMA " + tsql::quote_ident(schema) + ".cache_size = -" + std::to_string(kPageCacheKiB);
  sqlite3_exec(db_, pragma.c_str(), nullptr, nullptr, nullptr);
}

std::unique_ptr<Handle> take_idle(const std::string& key) {
  if (!thread_alive()) return nullptr;
  Registry& r = registry();
  const Clock::time_point now = Clock::now();
  for (;;) {
    std::unique_ptr<Handle> found;
    bool expired = false;
    {
      // Only this thread's entry is looked for: the others' files are the
      // timer's to look at.
      std::lock_guard<std::mutex> lock(r.mu);
      for (auto it = r.idle.begin(); it != r.idle.end(); ++it) {
        if (it->owner == me() && it->key == key) {
          found = std::move(it->handle);
          expired = it->deadline <= now;
          r.idle.erase(it);
          break;
        }
      }
    }
    if (!found) return nullptr;
    if (!expired && found->still_valid()) return found;
    // Its time up, or a changed database: this handle closes here and the
    // search goes on.
  }
}

void keep_idle(const std::string& key, std::unique_ptr<Handle> handle) {
  if (!handle || !sqlite3_get_autocommit(handle->db()) || !thread_alive()) return;
  Clock::time_point deadline = Clock::now() + idle_limit();
  Registry& r = registry();
  // The entry is made before the lock is taken, and moved in under it.
  std::list<Entry> entry;
  entry.push_back(Entry{key, std::move(handle), me(), deadline});
  std::vector<std::unique_ptr<Handle>> victims;
  {
    std::lock_guard<std::mutex> lock(r.mu);
    // A new entry's time is up after every other's, so the timer needs
    // waking only when it had nothing to wait for.
    const bool was_empty = r.idle.empty();
    r.idle.splice(r.idle.begin(), entry);
    // Past a bound, the least recently used goes: the thread's own, then
    // the process's.
    size_t mine = 0;
    for (auto it = r.idle.begin(); it != r.idle.end();) {
      if (it->owner == me() && ++mine > kMaxIdlePerThread) {
        victims.push_back(std::move(it->handle));
        it = r.idle.erase(it);
      } else {
        ++it;
      }
    }
    while (r.idle.size() > kMaxIdlePerProcess) {
      victims.push_back(std::move(r.idle.back().handle));
      r.idle.pop_back();
    }
    if (!r.reaper) {
      r.reaper = true;
      std::thread(reap).detach();
    }
    if (was_empty) r.wake.notify_one();
  }
  close_all(victims);
}

size_t idle_count() {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mu);
  size_t n = 0;
  for (const Entry& e : r.idle) n += e.owner == me();
  return n;
}

size_t process_idle_count() {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mu);
  return r.idle.size();
}

void close_idle() {
  Registry& r = registry();
  std::vector<std::unique_ptr<Handle>> victims;
  {
    std::lock_guard<std::mutex> lock(r.mu);
    take_out(r, victims, [](const Entry& e) { return e.owner == me(); });
  }
  close_all(victims);
}

void close_expired_at(Clock::time_point now) { sweep(registry(), now); }

}  // namespace lumetra::db::sqlite
