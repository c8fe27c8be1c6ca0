// The stand-in's workers: the most recently idle worker takes the next job
// (so a visitor's requests keep finding the thread whose warehouse handles
// are warm), jobs beyond the workers wait and all run, and shutdown runs
// what is queued before it joins; while every worker is busy more start, up
// to the limit, and end again once idle.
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

void wait_until_workers(WorkerPool& pool, size_t workers) {
  while (pool.workers() != workers) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Jobs that each hold their worker until released.
struct HeldJobs {
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  std::atomic<int> running{0};
  std::atomic<int> done{0};
  void add(WorkerPool& pool) {
    pool.enqueue([this] {
      ++running;
      gate.wait();
      ++done;
    });
  }
};

TEST(WorkerPool, BusyWorkersMakeRoomForMoreUpToTheLimit) {
  WorkerPool pool(2, 4, std::chrono::milliseconds(50));
  wait_until_idle(pool, 2);
  HeldJobs held;
  for (int i = 0; i < 6; ++i) held.add(pool);
  // Four run at once (two lasting workers and two more); two wait.
  while (held.running.load() < 4) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(pool.workers(), 4u);
  EXPECT_EQ(held.running.load(), 4);
  held.release.set_value();
  while (held.done.load() < 6) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Once idle for a while, the two beyond the lasting ones end.
  wait_until_workers(pool, 2);
  wait_until_idle(pool, 2);
  std::promise<void> ran;
  pool.enqueue([&ran] { ran.set_value(); });
  ran.get_future().get();
}

TEST(WorkerPool, ShutdownJoinsTheWorkersStartedForABurst) {
  std::atomic<int> done{0};
  {
    WorkerPool pool(1, 8, std::chrono::seconds(60));
    HeldJobs held;
    for (int i = 0; i < 8; ++i) held.add(pool);
    while (held.running.load() < 8) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(pool.workers(), 8u);
    held.release.set_value();
    pool.enqueue([&] { ++done; });
    pool.shutdown();
    EXPECT_EQ(held.done.load(), 8);
  }
  EXPECT_EQ(done.load(), 1);
}

}  // namespace
}  // namespace portal
