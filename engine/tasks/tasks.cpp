#include "engine/tasks/tasks.h"

#include <exception>

#include "base/log.h"
#include "engine/scene/component.h"

namespace px {

Tasks::Tasks(Log& log, bool deterministic) : log_(log), deterministic_(deterministic) {}

Tasks::~Tasks() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void Tasks::Submit(std::function<void()> work, std::function<void()> done, Component* owner) {
  auto job = std::make_shared<Job>();
  job->work = std::move(work);
  job->done = std::move(done);
  job->owner = owner;
  job->ownerRef = owner;
  {
    std::lock_guard lock(mutex_);
    job->id = nextId_++;
    queue_.push_back(job);
#ifndef PEBBLIX_NO_THREADS
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
#endif
  }
  jobs_.push_back(job);
  wake_.notify_one();
}

void Tasks::WorkerLoop() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      job = queue_.front();
      queue_.pop_front();
      ++running_;
    }
    try {
      job->work();
    } catch (const std::exception& e) {
      log_.Error(std::string("background task failed: ") + e.what());
    } catch (...) {
      log_.Error("background task failed");
    }
    {
      std::lock_guard lock(mutex_);
      job->finished = true;
      --running_;
    }
    idle_.notify_all();
  }
}

void Tasks::DeliverResults() {
  if (jobs_.empty()) return;
#ifdef PEBBLIX_NO_THREADS
  // A build without threads (the web page) does the queued work here, on the frame thread, so
  // every result arrives at the start of the next frame, as with deterministic delivery.
  while (!queue_.empty()) {
    std::shared_ptr<Job> job = queue_.front();
    queue_.pop_front();
    job->work();
    job->finished = true;
  }
#endif
  if (deterministic_) WaitIdle();
  std::vector<std::shared_ptr<Job>> ready;
  {
    std::lock_guard lock(mutex_);
    // Results are delivered in submission order, so a later one never overtakes an earlier one.
    size_t n = 0;
    while (n < jobs_.size() && jobs_[n]->finished) ++n;
    ready.assign(jobs_.begin(), jobs_.begin() + static_cast<long>(n));
    jobs_.erase(jobs_.begin(), jobs_.begin() + static_cast<long>(n));
  }
  for (auto& job : ready) {
    if (job->owner && !job->ownerRef) continue;  // its owner is gone: nobody wants the result
    job->done();
  }
}

int Tasks::Pending() const {
  return static_cast<int>(jobs_.size());
}

void Tasks::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

}  // namespace px
