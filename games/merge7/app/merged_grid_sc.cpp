#include "games/merge7/app/merged_grid_sc.h"

#include "app/ui/widgets.h"
#include "engine/anim/tweens.h"
#include "engine/scene/app.h"
#include "games/merge7/store/utils_merged.h"

void MergedGridSc::Awake() {
  if (auto* m = matchImage.Get()) m->color.a = 0;
  if (auto* h = highlightImage.Get()) h->color.a = 0;
}

void MergedGridSc::ShowMatch(int) {
  if (auto* m = matchImage.Get()) m->color = px::Color::White();
}

void MergedGridSc::HideMatch() {
  if (auto* m = matchImage.Get()) m->color.a = 0;
}

bool MergedGridSc::MatchShown() const {
  px::Image* m = matchImage.Get();
  return m && m->color.a > 0;
}

void MergedGridSc::ShowHighlight() {
  px::Image* h = highlightImage.Get();
  if (!h) return;
  px::DOKill(*h);
  px::Sequence& s = px::DOSequence(app());
  s.Append(px::DOFade(*h, 1, HIGHLIGHT_IN));
  s.Append(px::DOFade(*h, 0, HIGHLIGHT_OUT));
  s.SetTarget(h, h->LifeToken());
}

namespace {

px::Node& BuildGrid(px::Node& parent, int row, int col) {
  px::Node& n = parent.CreateChild(std::to_string(row) + "_" + std::to_string(col));
  n.SetSize(UtilsMerged::BLOCK_SIZE, UtilsMerged::BLOCK_SIZE);
  n.SetLocalPosition(UtilsMerged::GetBlockPos(row, col));
  auto& grid = n.AddComponent<MergedGridSc>();
  grid.Row = row;
  grid.Col = col;
  ui::MakePicture(n, "Cell", "Images/game_merge/cell", {172, 172});
  grid.matchImage = &ui::MakePicture(n, "Match", "Images/game_merge/cell_match", {172, 172});
  grid.highlightImage = &ui::MakePicture(n, "Highlight", "Images/game_merge/cell_light", {220, 220});
  return n;
}

}  // namespace

MergedGridSc& MakeMergedGrid(px::Node& parent, int row, int col) {
  px::Node& n = parent.app().Instantiate([row, col](px::Node& p) -> px::Node& { return BuildGrid(p, row, col); }, parent);
  return *n.GetComponent<MergedGridSc>();
}
