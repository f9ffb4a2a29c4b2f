// Work on the worker thread, results on the frame thread.
#include <gtest/gtest.h>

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

}  // namespace
