// One kept buffer a thread and one count of the room kept by all of them.
#include "platform/text/page_buffer.h"

#include <atomic>
#include <utility>

#include "platform/thread_kept.h"

namespace lumetra::page_buffer {

namespace {

std::atomic<size_t> g_kept{0};

struct Kept {
  std::string text;
  size_t counted = 0;  // the room this thread adds to g_kept
  size_t written = 0;  // how much of it was written before
  void forget() {
    g_kept.fetch_sub(counted, std::memory_order_relaxed);
    counted = 0;
    written = 0;
  }
  ~Kept() { forget(); }
};

// The thread's buffer, made on first use and freed with the thread; a text
// given back after it went is simply freed, and take() then gives a new text.
Kept* kept() { return ThreadKept<Kept>::get(); }

// Counts `more` bytes instead of `less` when the bound allows it.
bool count_instead(size_t less, size_t more) {
  size_t now = g_kept.load(std::memory_order_relaxed);
  do {
    if (now - less + more > kProcessBound) return false;
  } while (!g_kept.compare_exchange_weak(now, now - less + more, std::memory_order_relaxed));
  return true;
}

}  // namespace

std::string take(size_t& written) {
  written = 0;
  Kept* kp = kept();
  if (!kp) return std::string();
  Kept& k = *kp;
  std::string out = std::move(k.text);
  k.text = std::string();
  written = k.written;
  k.forget();
  out.clear();
  return out;
}

void give_back(std::string&& text) {
  std::string given = std::move(text);
  text = std::string();
  const size_t room = given.capacity();
  Kept* kp = room < kWorthKeeping ? nullptr : kept();
  if (!kp) return;  // `given` is freed
  Kept& k = *kp;
  if (room <= k.counted || !count_instead(k.counted, room)) return;
  k.counted = room;
  k.written = given.size();
  given.clear();
  k.text.swap(given);  // the smaller buffer kept before is freed with `given`
}

size_t kept_bytes() { return g_kept.load(std::memory_order_relaxed); }

}  // namespace lumetra::page_buffer
