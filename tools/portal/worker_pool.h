// The stand-in's workers: a fixed set of threads that serve the accepted
// connections, the most recently idle one taking the next. The engine keeps
// its opened warehouse handles (and what each has prepared) per thread, so a
// visitor who opens a connection a request is served by the same warm
// thread each time, where the HTTP library's own pool hands each connection
// to the longest idle of its threads and every request opened the
// warehouses afresh. Connections that find every worker busy wait in order.
//
// Thread safety: enqueue may be called from any thread; shutdown once, from
// the thread that owns the pool, after which nothing more is enqueued.
#pragma once

#include <httplib.h>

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
  // Starts `threads` workers (at least one).
  explicit WorkerPool(size_t threads);
  ~WorkerPool() override;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs `job` on the most recently idle worker, or queues it when none is.
  void enqueue(std::function<void()> job) override;
  // Runs what is queued, then stops and joins the workers.
  void shutdown() override;
  // How many workers wait for a job now.
  size_t idle_workers();

 private:
  struct Worker {
    std::condition_variable wake;
    std::function<void()> job;  // handed over while the worker waits
    std::thread thread;
  };
  void run(Worker& self);

  std::mutex mutex_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::vector<Worker*> idle_;  // the most recently idle last
  std::deque<std::function<void()>> queued_;
  bool stopping_ = false;
  bool joined_ = false;
};

}  // namespace portal
