// The order in which the engine calls components, and when destroys and scene loads happen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "engine/scene/single_instance.h"
#include "platform/headless/harness.h"

using namespace px;

namespace {

std::vector<std::string>* g_events = nullptr;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { Log("awake"); }
  void OnEnable() override { Log("enable"); }
  void Start() override { Log("start"); }
  void Update() override {
    if (logUpdates) Log("update");
  }
  void LateUpdate() override {
    if (logUpdates) Log("late");
  }
  void OnDisable() override { Log("disable"); }
  void OnDestroy() override { Log("destroy"); }
  void OnApplicationPause(bool p) override { Log(p ? "pause" : "resume"); }
  bool logUpdates = false;

 private:
  void Log(const char* what) {
    if (g_events) g_events->push_back(tag_ + ":" + what);
  }
  std::string tag_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  void TearDown() override { g_events = nullptr; }
  std::vector<std::string> events;
  Harness h;
};

TEST_F(LifecycleTest, ComponentCallsFollowTheDocumentedOrder) {
  Node& n = h.app().CreateNode("A");
  auto& r = n.AddComponent<Recorder>("a");
  r.logUpdates = true;
  EXPECT_EQ(events, (std::vector<std::string>{"a:awake", "a:enable"}));
  h.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:late"}));
  events.clear();
  h.app().Destroy(n);
  EXPECT_NE(h.app().FindRoot("A"), nullptr) << "destroy takes effect at the end of the frame";
  h.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"a:disable", "a:destroy"}));
  EXPECT_EQ(h.app().FindRoot("A"), nullptr);
}

TEST_F(LifecycleTest, TemplateComponentsWakeOnlyAfterTheWholeTreeIsBuilt) {
  Node& parent = h.app().CreateNode("Parent");
  Template tmpl = [this](Node& p) -> Node& {
    Node& root = p.CreateChild("Dialog");
    root.AddComponent<Recorder>("root");
    events.push_back("built-root");
    root.CreateChild("Child").AddComponent<Recorder>("child");
    events.push_back("built-child");
    return root;
  };
  h.app().Instantiate(tmpl, parent);
  EXPECT_EQ(events, (std::vector<std::string>{"built-root", "built-child", "root:awake", "root:enable",
                                              "child:awake", "child:enable"}));
}

TEST_F(LifecycleTest, InactiveNodesWakeOnFirstActivationAndStopWhenDeactivated) {
  Node& n = h.app().CreateNode("N");
  n.SetActive(false);
  n.AddComponent<Recorder>("n");
  h.Step();
  EXPECT_TRUE(events.empty());
  n.SetActive(true);
  h.Step();
  n.SetActive(false);
  n.SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"n:awake", "n:enable", "n:start", "n:disable", "n:enable"}));
}

TEST_F(LifecycleTest, DestroyingAParentTellsChildrenFirstAndFreesTheSubtree) {
  Node& p = h.app().CreateNode("P");
  p.AddComponent<Recorder>("p");
  Node& c = p.CreateChild("C");
  c.AddComponent<Recorder>("c");
  Ref<Node> childRef = &c;
  events.clear();
  h.app().Destroy(p);
  EXPECT_TRUE(c.IsDestroying());
  h.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"c:disable", "c:destroy", "p:disable", "p:destroy"}));
  EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, SceneLoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentRoots) {
  h.app().scenes().Register("One", [](App& app) { app.CreateNode("RootOne").AddComponent<Recorder>("one"); });
  h.app().scenes().Register("Two", [](App& app) { app.CreateNode("RootTwo").AddComponent<Recorder>("two"); });
  h.LoadScene("One");
  Node& keeper = h.app().CreateNode("Keeper");
  keeper.AddComponent<Recorder>("keep");
  h.app().DontDestroyOnLoad(keeper);
  h.Step();
  events.clear();

  EXPECT_TRUE(h.app().scenes().LoadScene("Two"));
  EXPECT_NE(h.app().FindRoot("RootOne"), nullptr);
  h.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"one:disable", "one:destroy", "two:awake", "two:enable"}));
  EXPECT_EQ(h.app().FindRoot("RootOne"), nullptr);
  EXPECT_NE(h.app().FindRoot("Keeper"), nullptr);
  EXPECT_EQ(h.app().scenes().ActiveScene(), "Two");
  h.Step();
  EXPECT_EQ(events.back(), "two:start");
}

TEST_F(LifecycleTest, AsyncLoadReportsDoneAndUnknownScenesAreRefusedWithTheKnownNames) {
  h.app().scenes().Register("One", [](App& app) { app.CreateNode("RootOne"); });
  auto op = h.app().scenes().LoadSceneAsync("One");
  ASSERT_NE(op, nullptr);
  EXPECT_FALSE(op->isDone);
  h.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(h.app().scenes().LoadScene("Nope"));
  EXPECT_TRUE(h.log().Contains("no scene named 'Nope' (known: One)"));
}

class Service : public Component {
 public:
  void Awake() override { first = KeepFirstInstance(*this); }
  bool first = false;
};

TEST_F(LifecycleTest, FirstServiceInstanceStaysAndLaterOnesDestroyThemselves) {
  h.app().scenes().Register("S", [](App& app) { app.CreateNode("Services").AddComponent<Service>(); });
  h.LoadScene("S");
  Service* first = SingleInstance<Service>(h.app());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->first);
  h.app().scenes().LoadScene("S");
  h.Step();
  h.Step();
  EXPECT_EQ(SingleInstance<Service>(h.app()), first);
  int services = 0;
  for (auto& r : h.app().PersistentRoots()) services += r->Name() == "Services";
  for (auto& r : h.app().SceneRoots()) services += r->Name() == "Services";
  EXPECT_EQ(services, 1);
}

TEST_F(LifecycleTest, PauseAndResumeReachLiveComponents) {
  h.app().CreateNode("N").AddComponent<Recorder>("n");
  events.clear();
  h.app().SetPaused(true);
  h.app().SetPaused(true);
  h.app().SetPaused(false);
  EXPECT_EQ(events, (std::vector<std::string>{"n:pause", "n:resume"}));
}

// A store that records its syncs and, when closed, whether a key reached it.
class RecordingPrefs : public MemoryPrefs {
 public:
  ~RecordingPrefs() override {
    if (g_events) g_events->push_back(std::string("prefs:closed ") + (HasKey("KEY_SAVED") ? "with" : "without") + " the save");
  }
  void Sync() override {
    if (g_events) g_events->push_back("prefs:sync holds " + std::to_string(GetInt("KEY_SAVED")));
  }
};

// Saves on pause and when destroyed, as a game saves its board.
class Saver : public Component {
 public:
  void OnApplicationPause(bool paused) override {
    if (paused) app().prefs().SetInt("KEY_SAVED", ++saves);
  }
  void OnDestroy() override { app().prefs().SetInt("KEY_SAVED", ++saves); }
  int saves = 0;
};

// What a component saves when the game is paused is synced to the disk after it; a resume
// syncs nothing.
TEST_F(LifecycleTest, APauseSyncsTheStoreAfterTheComponentsSaved) {
  h.app().SetPrefs(std::make_unique<RecordingPrefs>());
  h.app().CreateNode("N").AddComponent<Saver>();
  events.clear();
  h.app().SetPaused(true);
  h.app().SetPaused(false);
  EXPECT_EQ(events, (std::vector<std::string>{"prefs:sync holds 1"}));
}

// The store closes (and syncs) after the last component is gone, so the save a component makes
// as the game quits is not lost.
TEST(AppQuit, TheStoreClosesAfterTheLastSave) {
  std::vector<std::string> events;
  g_events = &events;
  {
    Harness h;
    h.app().SetPrefs(std::make_unique<RecordingPrefs>());
    h.app().CreateNode("N").AddComponent<Saver>();
    h.Step();
  }
  g_events = nullptr;
  EXPECT_EQ(events, (std::vector<std::string>{"prefs:closed with the save"}));
}

struct CounterState {
  int value = 0;
};

TEST(AppState, EachAppStartsWithFreshState) {
  {
    Harness h;
    h.app().State<CounterState>().value = 5;
    EXPECT_EQ(App::Current().State<CounterState>().value, 5);
  }
  Harness h2;
  EXPECT_EQ(h2.app().State<CounterState>().value, 0);
}

}  // namespace
