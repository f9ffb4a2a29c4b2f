#include "engine/scene/scene_manager.h"

#include "engine/scene/app.h"

namespace px {

void SceneManager::Register(std::string name, Builder builder) {
  for (auto& [n, b] : scenes_) {
    if (n == name) {
      b = std::move(builder);
      return;
    }
  }
  scenes_.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::Has(std::string_view name) const {
  for (auto& s : scenes_)
    if (s.first == name) return true;
  return false;
}

std::vector<std::string> SceneManager::Names() const {
  std::vector<std::string> out;
  for (auto& s : scenes_) out.push_back(s.first);
  return out;
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!Has(name)) {
    std::string known;
    for (auto& s : scenes_) known += (known.empty() ? "" : ", ") + s.first;
    app_.log().Error("no scene named '" + std::string(name) + "' (known: " + known + ")");
    return false;
  }
  pending_ = std::string(name);
  pendingOp_.reset();
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  if (!LoadScene(name)) return nullptr;
  pendingOp_ = std::make_shared<AsyncOperation>();
  pendingOp_->progress = 0.9f;
  return pendingOp_;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  if (!Has(name)) return LoadScene(name);
  pending_.clear();
  Build(std::string(name));
  return true;
}

void SceneManager::ApplyPendingLoad() {
  if (pending_.empty()) return;
  if (pendingOp_ && !pendingOp_->allowSceneActivation) return;
  std::string name = std::move(pending_);
  pending_.clear();
  auto op = std::move(pendingOp_);
  Build(name);
  if (op) {
    op->progress = 1.0f;
    op->isDone = true;
  }
}

void SceneManager::Build(const std::string& name) {
  app_.UnloadScene();
  active_ = name;
  for (auto& [n, builder] : scenes_) {
    if (n != name) continue;
    ++app_.constructionDepth_;
    builder(app_);
    --app_.constructionDepth_;
    app_.FlushPendingAwake();
    return;
  }
}

}  // namespace px
