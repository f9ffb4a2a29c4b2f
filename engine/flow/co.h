// Co: a timed sequence written as a C++20 coroutine and run on the frame loop.
//
//   Co DialogX::SlideIn() {
//     co_await Wait(0.5f);          // game clock (time scale applies)
//     co_await WaitUnscaled(1.0f);  // unscaled clock
//     co_await NextFrame();
//     co_await EndOfFrame();        // after every update of this frame, before drawing
//     co_await WaitUntil([this] { return ready; });
//     co_await OtherSequence();     // a nested sequence, resumed when it ends
//   }
//   StartCoroutine(SlideIn());      // runs at once up to its first wait
//
// A started sequence belongs to the component that started it and stops (its frame is freed)
// when that component is disabled or destroyed, or when its node goes inactive. Write sequences
// as member functions or free functions taking values: a lambda's captures do not live on.
//
// One rule for g++ 12: inside a co_await expression, no temporary may have a destructor that
// matters (the compiler destroys such temporaries twice). Awaited calls take numbers, pointers
// and lambdas that capture only `this`, pointers or references; build anything else first:
//   auto ready = WaitUntil([state] { return state->done; });  // `state` a shared_ptr
//   co_await ready;
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace px {

struct CoTask;

class Co {
 public:
  struct promise_type {
    CoTask* task = nullptr;
    std::coroutine_handle<> continuation;

    Co get_return_object() { return Co(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Co() = default;
  Co(Co&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Co& operator=(Co&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Co(const Co&) = delete;
  Co& operator=(const Co&) = delete;
  ~Co() {
    if (h_) h_.destroy();
  }

  // Awaiting a Co runs it as a nested sequence of the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

  Handle Release() { return std::exchange(h_, {}); }

 private:
  explicit Co(Handle h) : h_(h) {}
  Handle h_;
};

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, UnscaledSeconds, Until };

// The awaitables. Each records what its sequence waits for in the sequence's task.
struct WaitAwaiter {
  WaitKind kind;
  float seconds = 0.0f;
  std::function<bool()> predicate;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Co::Handle h);
  void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(float seconds) { return {WaitKind::Seconds, seconds, {}}; }
inline WaitAwaiter WaitUnscaled(float seconds) { return {WaitKind::UnscaledSeconds, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0f, {}}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0.0f, {}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {WaitKind::Until, 0.0f, std::move(predicate)};
}

}  // namespace px
