// Tasks: runs work on a worker thread and delivers its result on the frame thread, at the start
// of a later frame. The work gets only what it captured (a snapshot), never live scene objects.
// A build without threads (PEBBLIX_NO_THREADS: the web page) does the work on the frame thread
// at the start of the next frame instead.
// With deterministic delivery (headless runs, tests) every result arrives exactly at the start
// of the frame after the one that started it, however long the work took.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/scene/ref.h"

namespace px {

class Component;
class Log;

class Tasks {
 public:
  Tasks(Log& log, bool deterministic);
  ~Tasks();
  Tasks(const Tasks&) = delete;
  Tasks& operator=(const Tasks&) = delete;

  // Runs `work` on the worker; `done(result)` runs later on the frame thread, unless `owner` was
  // given and has been freed by then.
  template <class R>
  void Run(std::function<R()> work, std::function<void(R)> done, Component* owner = nullptr) {
    auto result = std::make_shared<R>();
    Submit([work = std::move(work), result] { *result = work(); },
           [done = std::move(done), result] { done(std::move(*result)); }, owner);
  }
  void Run(std::function<void()> work, std::function<void()> done, Component* owner = nullptr) {
    Submit(std::move(work), std::move(done), owner);
  }

  // Frame thread: delivers finished results (the App calls it once per frame).
  void DeliverResults();
  int Pending() const;
  // Blocks until every submitted job has finished (shutdown, tests).
  void WaitIdle();

 private:
  struct Job {
    uint64_t id;
    std::function<void()> work;
    std::function<void()> done;
    Component* owner;
    Ref<Component> ownerRef;
    bool finished = false;
  };

  void Submit(std::function<void()> work, std::function<void()> done, Component* owner);
  void WorkerLoop();

  Log& log_;
  bool deterministic_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::shared_ptr<Job>> queue_;    // waiting for the worker
  std::vector<std::shared_ptr<Job>> jobs_;    // submitted, not yet delivered (frame thread order)
  std::thread worker_;
  bool stop_ = false;
  int running_ = 0;
  uint64_t nextId_ = 1;
};

}  // namespace px
