// The stand-in's workers, the most recently idle first (see worker_pool.h).
#include "tools/portal/worker_pool.h"

#include <utility>

namespace portal {

WorkerPool::WorkerPool(size_t threads) {
  if (threads == 0) threads = 1;
  workers_.reserve(threads);
  for (size_t i = 0; i < threads; ++i) workers_.push_back(std::make_unique<Worker>());
  for (auto& w : workers_) {
    Worker* self = w.get();
    self->thread = std::thread([this, self] { run(*self); });
  }
}

WorkerPool::~WorkerPool() { shutdown(); }

void WorkerPool::enqueue(std::function<void()> job) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (idle_.empty()) {
    queued_.push_back(std::move(job));
    return;
  }
  Worker* w = idle_.back();
  idle_.pop_back();
  w->job = std::move(job);
  lock.unlock();
  w->wake.notify_one();
}

void WorkerPool::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (joined_) return;
    stopping_ = true;
    joined_ = true;
  }
  for (auto& w : workers_) w->wake.notify_one();
  for (auto& w : workers_) {
    if (w->thread.joinable()) w->thread.join();
  }
}

size_t WorkerPool::idle_workers() {
  std::lock_guard<std::mutex> lock(mutex_);
  return idle_.size();
}

void WorkerPool::run(Worker& self) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    std::function<void()> job;
    if (self.job) {
      job = std::move(self.job);
      self.job = nullptr;
    } else if (!queued_.empty()) {
      job = std::move(queued_.front());
      queued_.pop_front();
    } else if (stopping_) {
      return;
    } else {
      idle_.push_back(&self);
      self.wake.wait(lock, [&] { return self.job || stopping_; });
      // Stopping without a job: no longer idle for anyone to pick.
      if (!self.job) std::erase(idle_, &self);
      continue;
    }
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace portal
