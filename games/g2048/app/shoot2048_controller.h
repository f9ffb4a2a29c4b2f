// Shoot2048Controller: the Shoot 2048 scene. The current block waits in the launcher below the
// board; a touch released over a column shoots it up that column, where it stops under the
// lowest block and combines; emptied cells fill from below. The game has no move when every
// column is full. Lives on the scene object "Shoot2048Controller".
#pragma once

#include "games/g2048/app/game_2048_controller.h"

class Shoot2048Controller : public Game2048Controller {
 public:
  px::Ref<px::Node> highlightLayer, currentBlockContainer, nextSection, buttonSection;

  Shoot2048Controller();

  void DoShootNumber(int shootCol);

  // --- IGameCallback ---
  void OnDialogClosed() override;
  void OnRestart() override;
  void OnCoinBonusComplete(bool defaultReward) override;

  std::string_view GameName() const override;

 protected:
  void Start() override;

  px::g2048::Data2048Store& Store() const override;
  int AnalyticsLevel() const override;
  px::Vec2 BlockPos(int row, int col) const override;
  NumberBlockView::Look BlockLook() const override { return NumberBlockView::Look::Shoot; }
  float BlockSize() const override;
  px::g2048::PowerGenerator Generator() const override;
  void SpawnBlock() override;
  void WriteSavedGame() override;
  void OnLanded(const px::g2048::Landed& landed) override;
  void OnGuideEnded() override;
  void AfterRevive() override;
  void AfterBuffBought() override;
  bool CanOpenPauseMenuOnResume() const override;
  bool PreviewRescales() const override { return true; }

 private:
  void StartNewGame();
  bool RestoreGame();
  void CreateCurrentBlock(int power, bool grow);
  void HighlightCol(int col, float blockY, int power);
  void ShowSections(bool shown);
  px::Co ResumeAfter(float delay);
};

// Builds the "Shoot2048" scene.
void BuildShoot2048Scene(px::App& app);
