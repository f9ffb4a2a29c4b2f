// Frame costs of the engine's busiest paths: live tweens, a large scene's update, its draw list
// (built only when a frame is drawn), and many concurrent timed sequences. Targets: each under
// 1 ms per frame.
#include <benchmark/benchmark.h>

#include "engine/anim/tweens.h"
#include "engine/flow/co.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/headless/harness.h"

using namespace px;

namespace {

void BM_TenThousandTweens(benchmark::State& state) {
  Harness h;
  Node& root = h.app().CreateNode("Root");
  for (int i = 0; i < 10000; ++i) {
    Node& n = root.CreateChild("N");
    DOLocalMove(n, {100, 200}, 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
  }
  h.Step();
  for (auto _ : state) h.app().tweens().Update(1.0f / 60, 1.0f / 60);
  state.counters["tweens"] = h.app().tweens().ActiveCount();
}
BENCHMARK(BM_TenThousandTweens)->Unit(benchmark::kMicrosecond);

class Spinner : public Component {
 protected:
  void Update() override { node().SetLocalRotation(node().LocalRotation() + 1); }
};

// 50 panels of 99 children: pictures, texts and a few updating components.
Node& BuildFiveThousandNodes(Harness& h) {
  Node& canvas = h.app().CreateNode("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<CanvasScaler>();
  for (int p = 0; p < 50; ++p) {
    Node& panel = canvas.CreateChild("Panel");
    panel.SetAnchors({0, 0}, {1, 1});
    panel.AddComponent<CanvasGroup>().alpha = 0.9f;
    for (int i = 0; i < 99; ++i) {
      Node& n = panel.CreateChild("Item");
      n.SetAnchoredPosition({static_cast<float>(i % 10) * 100 - 500, static_cast<float>(i / 10) * 100 - 500});
      n.SetSize(90, 90);
      if (i % 3 == 0) n.AddComponent<Text>().SetText("1024");
      else n.AddComponent<Image>().shape = ShapeKind::RoundedRect;
      if (i % 10 == 0) n.AddComponent<Spinner>();
    }
  }
  return canvas;
}

void BM_FiveThousandNodeFrame(benchmark::State& state) {
  Harness h;
  BuildFiveThousandNodes(h);
  h.Step();
  for (auto _ : state) h.app().Frame(1.0f / 60);
  state.counters["draw_cmds"] = static_cast<double>(h.drawList().Size());
}
BENCHMARK(BM_FiveThousandNodeFrame)->Unit(benchmark::kMicrosecond);

// A drawn frame: the frame and its draw list.
void BM_FiveThousandNodeFrameAndDrawList(benchmark::State& state) {
  Harness h;
  BuildFiveThousandNodes(h);
  h.Step();
  for (auto _ : state) {
    h.app().Frame(1.0f / 60);
    benchmark::DoNotOptimize(h.app().drawList().Size());
  }
}
BENCHMARK(BM_FiveThousandNodeFrameAndDrawList)->Unit(benchmark::kMicrosecond);

class Runner : public Component {
 public:
  Co Loop(float period) {
    for (;;) {
      co_await Wait(period);
      ++steps;
      co_await NextFrame();
    }
  }
  int steps = 0;
};

void BM_TenThousandSequences(benchmark::State& state) {
  Harness h;
  Runner& r = h.app().CreateNode("R").AddComponent<Runner>();
  for (int i = 0; i < 10000; ++i) r.StartCoroutine(r.Loop(0.05f * static_cast<float>(i % 20)));
  h.Step();
  for (auto _ : state) h.app().Frame(1.0f / 60);
  state.counters["sequences"] = h.app().scheduler().RunningCount();
}
BENCHMARK(BM_TenThousandSequences)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
