// AudioManager: plays the app's sound effects by name, once each, on top of each other. Every
// effect is silent while the sound switch is off (read at every call). One persistent instance
// loads every clip of "Audios/" when created; Instance() creates it when a scene has none.
#pragma once

#include <map>
#include <string>

#include "engine/scene/component.h"

namespace px {
struct AudioClip;
}

class AudioManager : public px::Component {
 public:
  static AudioManager& Instance();

  void PlayClick() { Play("click"); }
  void PlayDialogOpen() { Play("dialog_open"); }
  void PlayQuestOpen() { Play("questopen"); }
  void PlayBest() { Play("bestmerge"); }
  void PlayCoinGet() { Play("coin_collect"); }
  void PlayGemShow() { Play("gem_show"); }
  void PlayScoreCounting() { Play("score_count"); }
  void PlayGameOverBonus() { Play("gameoverbonus"); }
  void PlayGameOver() { Play("gameover"); }
  void PlayNoMove() { Play("nomove"); }
  void PlayScoreBonus() { Play("scorebonus"); }
  void PlayComplete() { Play("complete"); }
  void PlayMagic() { Play("magic"); }
  void PlayExplosion() { Play("explosion"); }
  void PlayKnock() { Play("knock"); }
  void PlayPick() { Play("pick"); }
  void PlayPut() { Play("put"); }
  void PlayPop() { Play("pop"); }
  void PlayDropHit() { Play("drop"); }
  void PlayShoot() { Play("shoot"); }
  void PlayShootHit() { Play("shoot_done"); }
  // The number does not change the clip.
  void PlayMerge(int /*number*/) { Play("merge"); }
  // "merge_1" .. "merge_9", the number clamped into that range.
  void PlayMergeNumber(int number);
  // "bonus_1" below 2, else "bonus_" + min(bonus, 4).
  void PlayCombo(int bonus);
  void PlayBottleShow() { Play("tube_show"); }
  void PlayTubeClick() { Play("tube_click"); }
  // "pp1", "pp2", else "pp3".
  void PlayPouring(int height);
  void PlayWaterUndo() { Play("water_undo"); }
  void PlayBottleComplete() { Play("bottle_complete"); }
  void PlayLevelComplete() { Play("levelcomplete"); }
  void PlayRewardShowBoxDialog() { Play("reward_showboxdialog"); }
  void PlayRewardBoxOpen() { Play("reward_boxopen"); }
  void PlayRewardKeyAdd() { Play("reward_keyadd"); }
  void PlayRewardProgress() { Play("reward_progress"); }
  void PlayRewardUnlockBox() { Play("reward_unlock"); }

  // Plays a clip by name unless sound is off; a name without a clip plays nothing.
  void Play(const std::string& name);
  // Every clip name the effects use.
  static const std::vector<std::string>& ClipNames();

 protected:
  void Awake() override;

 private:
  std::map<std::string, const px::AudioClip*> soundDic;
};
