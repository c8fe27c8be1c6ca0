// The stand-in's workers: a set of threads that serve the accepted
// connections, the most recently idle one taking the next. The engine keeps
// its opened warehouse handles (and what each has prepared) per thread, so a
// visitor who opens a connection a request is served by the same warm
// thread each time, where the HTTP library's own pool hands each connection
// to the longest idle of its threads and every request opened the
// warehouses afresh.
//
// A connection holds its worker while it waits for its next request, so a
// fixed set would be taken by as many idle or slow connections and every
// other visitor would wait behind them: when no worker is idle, another is
// started, up to a limit; those beyond the lasting ones end after a while
// without a job. Connections that find the limit reached wait in order.
//
// Thread safety: enqueue may be called from any thread; shutdown once, from
// the thread that owns the pool, after which nothing more is enqueued.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace portal {

class WorkerPool : public httplib::TaskQueue {
 public:
  // Starts `threads` workers (at least one), which last; while every worker
  // is busy, more are started for the jobs that come, up to `limit` in all
  // (no more than `threads` when smaller), and each of those ends once it
  // has waited `linger` without a job.
  explicit WorkerPool(size_t threads, size_t limit = 0,
                      std::chrono::milliseconds linger = std::chrono::seconds(10));
  ~WorkerPool() override;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs `job` on the most recently idle worker, on a new one when none is
  // idle and the limit allows, or queues it.
  void enqueue(std::function<void()> job) override;
  // Runs what is queued, then stops and joins the workers.
  void shutdown() override;
  // How many workers wait for a job now.
  size_t idle_workers();
  // How many workers there are now, busy or idle.
  size_t workers();

 private:
  struct Worker {
    std::condition_variable wake;
    std::function<void()> job;  // handed over while the worker waits
    std::thread thread;
    bool lasting = true;
  };
  // Starts a worker with its first job (under the lock).
  void start(bool lasting, std::function<void()> job);
  void run(Worker& self);
  // Joins the workers that have ended (not under the lock).
  void join_ended();

  const size_t lasting_;
  const size_t limit_;
  const std::chrono::milliseconds linger_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::vector<std::unique_ptr<Worker>> ended_;  // to be joined
  std::vector<Worker*> idle_;  // the most recently idle last
  std::deque<std::function<void()>> queued_;
  bool stopping_ = false;
  bool joined_ = false;
};

}  // namespace portal
