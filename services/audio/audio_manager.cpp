#include "services/audio/audio_manager.h"

#include <algorithm>

#include "app/core/user_data.h"
#include "engine/audio/audio.h"
#include "engine/res/resources.h"
#include "engine/scene/app.h"
#include "engine/scene/single_instance.h"

const std::vector<std::string>& AudioManager::ClipNames() {
  static const std::vector<std::string> names = {
      "click", "dialog_open", "questopen", "bestmerge", "coin_collect", "gem_show", "score_count",
      "gameoverbonus", "gameover", "nomove", "scorebonus", "complete", "magic", "explosion", "knock",
      "pick", "put", "pop", "drop", "shoot", "shoot_done", "merge",
      "merge_1", "merge_2", "merge_3", "merge_4", "merge_5", "merge_6", "merge_7", "merge_8", "merge_9",
      "bonus_1", "bonus_2", "bonus_3", "bonus_4",
      "tube_show", "tube_click", "pp1", "pp2", "pp3", "water_undo", "bottle_complete", "levelcomplete",
      "reward_showboxdialog", "reward_boxopen", "reward_keyadd", "reward_progress", "reward_unlock"};
  return names;
}

AudioManager& AudioManager::Instance() {
  px::App& app = px::App::Current();
  if (auto* existing = px::SingleInstance<AudioManager>(app)) return *existing;
  return app.CreateNode("AudioManager").AddComponent<AudioManager>();
}

void AudioManager::Awake() {
  if (!px::KeepFirstInstance(*this)) return;
  for (const auto& name : ClipNames()) {
    const px::AudioClip& clip = app().resources().LoadAudio("Audios/" + name);
    app().audio().Preload(clip);
    soundDic[name] = &clip;
  }
}

void AudioManager::Play(const std::string& name) {
  if (!UserData::IsSoundEnable()) return;
  auto it = soundDic.find(name);
  if (it == soundDic.end()) return;
  app().audio().PlayOneShot(*it->second);
}

void AudioManager::PlayMergeNumber(int number) { Play("merge_" + std::to_string(std::clamp(number, 1, 9))); }

void AudioManager::PlayCombo(int bonus) {
  Play("bonus_" + std::to_string(bonus < 2 ? 1 : std::min(bonus, 4)));
}

void AudioManager::PlayPouring(int height) {
  Play(height == 1 ? "pp1" : (height == 2 ? "pp2" : "pp3"));
}
