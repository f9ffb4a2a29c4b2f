#include "economy/services_setup.h"

#include "services/platform/global_manager.h"
#include "services/haptics/haptics.h"
#include "economy/ads/ads_manager.h"
#include "engine/scene/app.h"
#include "services/audio/audio_manager.h"
#include "services/localization/language_manager.h"
#include "services/platform/analytics_manager.h"
#include "services/platform/game_review_manager.h"
#include "services/platform/notification_manager.h"
#include "services/platform/play_service_rank.h"

namespace {
template <class T>
void Service(px::App& app, const char* name) {
  app.CreateNode(name).AddComponent<T>();
}
}  // namespace

void CreateAppServices(px::App& app) {
  Haptics::Init();
  Service<GlobalManager>(app, "GlobalManager");
  Service<AdsManager>(app, "AdsManager");
  Service<AudioManager>(app, "AudioManager");
  Service<LanguageManager>(app, "LanguageManager");
  Service<NotificationManager>(app, "NotificationManager");
  Service<AnalyticsManager>(app, "AnalyticsManager");
  Service<PlayServiceRank>(app, "PlayServiceRank");
  Service<GameReviewManager>(app, "GameReviewManager");
}
