// SceneManager: scenes registered by name with a builder; loading one replaces every
// non-persistent root at the end of the frame, then builds the new scene (its components wake
// once the whole scene is built, and start at the beginning of the next frame).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace px {

class App;

// Progress of an asynchronous load.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0.0f;
  bool allowSceneActivation = true;  // while false, the new scene waits
};

class SceneManager {
 public:
  using Builder = std::function<void(App&)>;

  explicit SceneManager(App& app) : app_(app) {}

  void Register(std::string name, Builder builder);
  bool Has(std::string_view name) const;
  // Names in registration order.
  std::vector<std::string> Names() const;

  // Replaces the current scene at the end of this frame. False (and an error naming the known
  // scenes) when `name` is not registered.
  bool LoadScene(std::string_view name);
  // The same, reporting progress through the returned operation (nullptr when unknown).
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  // Builds a scene at once (tests and the first scene of the runtime).
  bool LoadSceneNow(std::string_view name);

  const std::string& ActiveScene() const { return active_; }
  bool LoadPending() const { return !pending_.empty(); }
  // Called by the App at the end of each frame.
  void ApplyPendingLoad();

 private:
  void Build(const std::string& name);

  App& app_;
  std::vector<std::pair<std::string, Builder>> scenes_;
  std::string active_;
  std::string pending_;
  std::shared_ptr<AsyncOperation> pendingOp_;
};

}  // namespace px
