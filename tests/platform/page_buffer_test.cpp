// The room kept for long pages: what is kept and what is freed, the larger
// room winning, and each thread keeping its own until it ends.
#include "platform/text/page_buffer.h"

#include <gtest/gtest.h>

#include <thread>

namespace lumetra {
namespace {

std::string text_of(size_t room, size_t length) {
  std::string s;
  s.reserve(room);
  s.assign(length, 'x');
  return s;
}

// Each case on a thread of its own, which starts keeping nothing.
template <class Fn> void on_a_new_thread(Fn fn) { std::thread(fn).join(); }

TEST(PageBuffer, KeepsLongRoomsOnly) {
  constexpr size_t kLong = page_buffer::kWorthKeeping;
  struct Case {
    size_t room;
    bool kept;
  } cases[] = {{1000, false}, {kLong - 64, false}, {kLong, true}, {3 * kLong, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    on_a_new_thread([&] {
      std::string given = text_of(c.room, 1000);
      const char* bytes = given.data();
      const size_t room = given.capacity();
      page_buffer::give_back(std::move(given));
      EXPECT_TRUE(given.empty());
      EXPECT_EQ(page_buffer::kept_bytes(), c.kept ? room : 0u);
      size_t written = 99;
      std::string taken = page_buffer::take(written);
      EXPECT_TRUE(taken.empty());
      EXPECT_EQ(taken.data() == bytes, c.kept);
      EXPECT_EQ(written, c.kept ? 1000u : 0u);
      EXPECT_EQ(page_buffer::kept_bytes(), 0u);  // taken: the thread keeps nothing now
    });
  }
}

TEST(PageBuffer, TheLargerRoomIsKept) {
  on_a_new_thread([] {
    std::string small = text_of(page_buffer::kWorthKeeping, 10);
    std::string large = text_of(2 * page_buffer::kWorthKeeping, 20);
    const char* large_bytes = large.data();
    page_buffer::give_back(std::move(small));
    page_buffer::give_back(std::move(large));
    page_buffer::give_back(text_of(page_buffer::kWorthKeeping, 30));  // smaller than the kept one: freed
    size_t written = 0;
    std::string taken = page_buffer::take(written);
    EXPECT_EQ(taken.data(), large_bytes);
    EXPECT_EQ(written, 20u);
  });
  EXPECT_EQ(page_buffer::kept_bytes(), 0u);
}

TEST(PageBuffer, EachThreadKeepsItsOwnUntilItEnds) {
  const char* kept_by_first = nullptr;
  std::thread first([&] {
    std::string s = text_of(page_buffer::kWorthKeeping, 1);
    kept_by_first = s.data();
    page_buffer::give_back(std::move(s));
    std::thread([&] {
      size_t written = 0;
      EXPECT_NE(page_buffer::take(written).data(), kept_by_first);  // not the other thread's
      EXPECT_EQ(written, 0u);
      EXPECT_GE(page_buffer::kept_bytes(), page_buffer::kWorthKeeping);  // the first thread's, still kept
    }).join();
  });
  first.join();
  EXPECT_EQ(page_buffer::kept_bytes(), 0u);  // freed with its thread
}

}  // namespace
}  // namespace lumetra
