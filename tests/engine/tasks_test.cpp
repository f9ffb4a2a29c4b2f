// Work on the worker thread, results on the frame thread.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/tasks/tasks.h"
#include "platform/headless/harness.h"

using namespace px;

namespace {

// Starts a job and is destroyed in the same frame, before the result can arrive.
class Owner : public Component {
 public:
  bool* delivered = nullptr;
  void Update() override {
    app().tasks().Run([] {}, [d = delivered] { *d = true; }, this);
    app().Destroy(node());
  }
};

// A gate a job waits at until the test opens it; shared, so a job left running may outlive the
// test's stack.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  bool reached = false;  // the job stands at the gate
  bool passed = false;   // the job went through and returned

  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
  void Reach() {
    std::lock_guard lock(mutex);
    reached = true;
    changed.notify_all();
  }
  void Wait() {
    Reach();
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return open; });
  }
  void Passed() {
    std::lock_guard lock(mutex);
    passed = true;
    changed.notify_all();
  }
  void AwaitReached() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return reached; });
  }
  void AwaitPassed() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return passed; });
  }
  bool HasPassed() {
    std::lock_guard lock(mutex);
    return passed;
  }
};

// Starts a job that runs until it is cancelled, and is destroyed in the same frame.
class LongJobOwner : public Component {
 public:
  std::shared_ptr<Gate> gate;
  bool* delivered = nullptr;
  void Update() override {
    app().tasks().Start<int>(
        [g = gate](const CancelToken& token) {
          g->Reach();
          while (!token.Cancelled()) std::this_thread::yield();
          g->Passed();
          return 1;
        },
        [d = delivered](TaskResult<int>) { *d = true; }, this);
    app().Destroy(node());
  }
};

TEST(Tasks, ResultsArriveOnTheFrameThreadExactlyOneFrameLater) {
  Harness h;
  auto frameThread = std::this_thread::get_id();
  std::thread::id workThread;
  int result = 0;
  int64_t deliveredAt = -1;
  h.Step();
  h.app().tasks().Run<int>(
      [&] {
        workThread = std::this_thread::get_id();
        return 6 * 7;
      },
      [&](int r) {
        EXPECT_EQ(std::this_thread::get_id(), frameThread);
        result = r;
        deliveredAt = h.app().time().FrameCount();
      });
  EXPECT_EQ(result, 0);
  h.Step(3);
  EXPECT_EQ(result, 42);
  EXPECT_EQ(deliveredAt, 2);
  EXPECT_NE(workThread, frameThread);
}

TEST(Tasks, AResultForAFreedOwnerIsDropped) {
  Harness h;
  bool delivered = false;
  h.app().CreateNode("O").AddComponent<Owner>().delivered = &delivered;
  h.Step(3);
  EXPECT_FALSE(delivered);
}

TEST(Tasks, AJobThatThrowsIsAFailureNotADefaultResult) {
  Harness h;
  LogCapture cap(h.app().log());
  std::optional<TaskResult<int>> outcome;
  bool runDone = false;
  bool voidDone = false;
  h.app().tasks().Start<int>([](const CancelToken&) -> int { throw std::runtime_error("no solution table"); },
                             [&](TaskResult<int> r) { outcome = std::move(r); });
  h.app().tasks().Run<int>([]() -> int { throw std::runtime_error("boom"); }, [&](int) { runDone = true; });
  h.app().tasks().Run([] { throw 7; }, [&] { voidDone = true; });
  h.Step(2);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->status, TaskStatus::Failed);
  EXPECT_FALSE(outcome->value.has_value());
  EXPECT_EQ(outcome->error, "no solution table");
  EXPECT_FALSE(runDone);
  EXPECT_FALSE(voidDone);
  EXPECT_EQ(cap.Count("background task failed: no solution table"), 1);
  EXPECT_EQ(cap.Count("background task failed: boom"), 1);
  EXPECT_EQ(cap.Count("background task failed"), 3);
}

TEST(Tasks, ACancelledJobEndsCancelledWhetherItWaitedOrRan) {
  Log log;
  Tasks tasks(log, false);
  auto gate = std::make_shared<Gate>();
  auto waitingRan = std::make_shared<bool>(false);
  std::vector<TaskStatus> ended;
  // The first job holds the worker, so the second is still waiting when it is cancelled.
  TaskHandle running = tasks.Start<int>(
      [gate](const CancelToken& token) {
        gate->Wait();
        return token.Cancelled() ? -1 : 1;
      },
      [&](TaskResult<int> r) { ended.push_back(r.status); });
  TaskHandle waiting = tasks.Start<int>([waitingRan](const CancelToken&) { return *waitingRan = true, 2; },
                                        [&](TaskResult<int> r) { ended.push_back(r.status); });
  gate->AwaitReached();
  waiting.Cancel();
  running.Cancel();
  tasks.DeliverResults();
  EXPECT_TRUE(ended.empty()) << "the first job has not returned yet";
  gate->Open();
  tasks.WaitIdle();
  tasks.DeliverResults();
  EXPECT_EQ(ended, (std::vector<TaskStatus>{TaskStatus::Cancelled, TaskStatus::Cancelled}));
  EXPECT_FALSE(*waitingRan);
  EXPECT_EQ(tasks.Pending(), 0);
}

TEST(Tasks, AFreedOwnerCancelsItsRunningJob) {
  Harness h;
  bool delivered = false;
  auto& owner = h.app().CreateNode("O").AddComponent<LongJobOwner>();
  owner.gate = std::make_shared<Gate>();
  owner.delivered = &delivered;
  auto gate = owner.gate;
  h.Step();  // starts the job; the owner is freed at the end of the frame
  gate->AwaitReached();
  h.Step(2);  // with deterministic delivery each step waits for the job: it must have ended
  EXPECT_TRUE(gate->HasPassed());
  EXPECT_FALSE(delivered);
  EXPECT_EQ(h.app().tasks().Pending(), 0);
}

TEST(Tasks, ClosingDoesNotWaitForAJobThatKeepsRunning) {
  Log log;
  auto gate = std::make_shared<Gate>();
  auto tasks = std::make_unique<Tasks>(log, false);
  bool delivered = false;
  tasks->Run<int>(
      [gate] {
        gate->Wait();  // does not look at its token
        gate->Passed();
        return 1;
      },
      [&](int) { delivered = true; });
  gate->AwaitReached();
  tasks.reset();  // would never return if it waited for the job
  EXPECT_FALSE(gate->HasPassed());
  gate->Open();
  gate->AwaitPassed();  // the worker left behind finishes by itself
  EXPECT_FALSE(delivered);
}

}  // namespace
