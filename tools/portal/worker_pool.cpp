// The stand-in's workers, the most recently idle first, more while every
// one is busy (see worker_pool.h).
#include "tools/portal/worker_pool.h"

#include <algorithm>
#include <utility>

namespace portal {

WorkerPool::WorkerPool(size_t threads, size_t limit, std::chrono::milliseconds linger)
    : lasting_(std::max<size_t>(threads, 1)), limit_(std::max(limit, lasting_)), linger_(linger) {
  std::lock_guard<std::mutex> lock(mutex_);
  workers_.reserve(lasting_);
  for (size_t i = 0; i < lasting_; ++i) start(true, nullptr);
}

WorkerPool::~WorkerPool() { shutdown(); }

void WorkerPool::start(bool lasting, std::function<void()> job) {
  workers_.push_back(std::make_unique<Worker>());
  Worker* self = workers_.back().get();
  self->lasting = lasting;
  self->job = std::move(job);
  self->thread = std::thread([this, self] { run(*self); });
}

void WorkerPool::enqueue(std::function<void()> job) {
  join_ended();
  std::unique_lock<std::mutex> lock(mutex_);
  if (idle_.empty()) {
    if (workers_.size() < limit_) start(false, std::move(job));
    else queued_.push_back(std::move(job));
    return;
  }
  Worker* w = idle_.back();
  idle_.pop_back();
  w->job = std::move(job);
  lock.unlock();
  w->wake.notify_one();
}

void WorkerPool::join_ended() {
  std::vector<std::unique_ptr<Worker>> ended;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended.swap(ended_);
  }
  for (auto& w : ended) w->thread.join();
}

void WorkerPool::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (joined_) return;
    stopping_ = true;
    joined_ = true;
  }
  // From here no worker ends on its own, so the lists stay as they are.
  for (auto& w : workers_) w->wake.notify_one();
  for (auto& w : workers_) {
    if (w->thread.joinable()) w->thread.join();
  }
  join_ended();
}

size_t WorkerPool::idle_workers() {
  std::lock_guard<std::mutex> lock(mutex_);
  return idle_.size();
}

size_t WorkerPool::workers() {
  std::lock_guard<std::mutex> lock(mutex_);
  return workers_.size();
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
      auto woken = [&] { return self.job || stopping_; };
      if (self.lasting) {
        self.wake.wait(lock, woken);
      } else if (!self.wake.wait_for(lock, linger_, woken)) {
        // No job for a while: this worker ends, joined by a later call.
        std::erase(idle_, &self);
        auto it = std::find_if(workers_.begin(), workers_.end(), [&](const auto& w) { return w.get() == &self; });
        ended_.push_back(std::move(*it));
        workers_.erase(it);
        return;
      }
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
