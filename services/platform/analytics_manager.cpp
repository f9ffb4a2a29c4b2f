#include "services/platform/analytics_manager.h"

#include <string>

#include "app/core/game_config.h"
#include "app/core/settings.h"
#include "engine/scene/app.h"
#include "engine/scene/single_instance.h"
#include "platform/services/platform_services.h"

AnalyticsManager& AnalyticsManager::GetInstance() {
  px::App& app = px::App::Current();
  if (auto* existing = px::SingleInstance<AnalyticsManager>(app)) return *existing;
  return app.CreateNode("AnalyticsManager").AddComponent<AnalyticsManager>();
}

void AnalyticsManager::Awake() {
  if (!px::KeepFirstInstance(*this)) return;
  started_ = true;
  px::Platform(app()).analytics->Start(GameSettings::Get().analyticsAppKey, std::string(GameConfig::ANALYTICS_CHANNEL));
}

void AnalyticsManager::LevelStart(int level) { px::Platform(app()).analytics->LevelStart(std::to_string(level)); }
void AnalyticsManager::LevelDone(int level) { px::Platform(app()).analytics->LevelDone(std::to_string(level)); }
void AnalyticsManager::LevelFailed(int level) { px::Platform(app()).analytics->LevelFailed(std::to_string(level)); }

void AnalyticsManager::OnApplicationPause(bool paused) {
  if (paused) px::Platform(app()).analytics->OnPause();
  else px::Platform(app()).analytics->OnResume();
}

void AnalyticsManager::OnDestroy() {
  if (started_) px::Platform(app()).analytics->OnQuit();
}
