// The stand-in's workers: the most recently idle worker takes the next job
// (so a visitor's requests keep finding the thread whose warehouse handles
// are warm), jobs beyond the workers wait and all run, and shutdown runs
// what is queued before it joins.
#include "tools/portal/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <thread>

namespace portal {
namespace {

void wait_until_idle(WorkerPool& pool, size_t workers) {
  while (pool.idle_workers() != workers) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Runs one job and waits for it: the thread it ran on.
std::thread::id run_one(WorkerPool& pool) {
  std::promise<std::thread::id> ran;
  pool.enqueue([&ran] { ran.set_value(std::this_thread::get_id()); });
  return ran.get_future().get();
}

TEST(WorkerPool, OneVisitorAtATimeKeepsItsThread) {
  WorkerPool pool(8);
  wait_until_idle(pool, 8);
  std::thread::id first = run_one(pool);
  for (int i = 0; i < 20; ++i) {
    wait_until_idle(pool, 8);
    EXPECT_EQ(run_one(pool), first) << "job " << i;
  }
}

TEST(WorkerPool, AfterABurstTheLastIdleTakesTheNext) {
  WorkerPool pool(4);
  wait_until_idle(pool, 4);
  // Two jobs held at once take two workers; the one released last is the
  // most recently idle.
  std::promise<void> release_a, release_b;
  std::promise<std::thread::id> a_ran, b_ran;
  std::shared_future<void> ga = release_a.get_future().share(), gb = release_b.get_future().share();
  pool.enqueue([&, ga] { a_ran.set_value(std::this_thread::get_id()); ga.wait(); });
  pool.enqueue([&, gb] { b_ran.set_value(std::this_thread::get_id()); gb.wait(); });
  std::thread::id a = a_ran.get_future().get(), b = b_ran.get_future().get();
  EXPECT_NE(a, b);
  release_a.set_value();
  wait_until_idle(pool, 3);
  release_b.set_value();
  wait_until_idle(pool, 4);
  EXPECT_EQ(run_one(pool), b);
}

TEST(WorkerPool, JobsBeyondTheWorkersWaitAndAllRun) {
  std::atomic<int> done{0};
  std::set<std::thread::id> threads;
  std::mutex mu;
  {
    WorkerPool pool(3);
    for (int i = 0; i < 200; ++i) {
      pool.enqueue([&] {
        {
          std::lock_guard<std::mutex> lock(mu);
          threads.insert(std::this_thread::get_id());
        }
        ++done;
      });
    }
    pool.shutdown();  // runs what is queued, then joins
    EXPECT_EQ(done.load(), 200);
    pool.shutdown();  // a second call, and the destructor's, are no-ops
  }
  EXPECT_LE(threads.size(), 3u);
}

}  // namespace
}  // namespace portal
