// PlayServiceRank: the leaderboards of the game-services SDK, one for each game of the game table
// that posts a score (Drop 2048 and Merge 7 best scores, the Water Sort level). Scores go up only
// while signed in; the first successful sign-in uploads everything once per install.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/component.h"

class PlayServiceRank : public px::Component {
 public:
  static constexpr std::string_view KEY_LEADERBOARD_INIT = "KEY_LEADERBOARD_INIT";

  static PlayServiceRank& GetInstance();

  // The board of a game name: the leaderboard setting of a game that posts a score; "" otherwise.
  static std::string BoardId(std::string_view gameName);
  void AddScoreToLeaderBoard(std::string_view gameName, int64_t score);
  void UploadAllScores();
  void ShowLeaderBoard();
  bool IsScoreInited() const;
  void SetScoreInited(bool inited);

 protected:
  void Awake() override;
};
