#include "economy/dialogs/message_dialog.h"

#include "app/ui/theme.h"
#include "app/ui/widgets.h"
#include "engine/anim/tweens.h"
#include "engine/flow/co.h"
#include "engine/scene/app.h"

void MessageDialog::Awake() {
  if (auto* p = panel.Get()) p->alpha = 0;
}

void MessageDialog::ShowMessage(const std::string& msg) {
  lastMessage_ = msg;
  node().SetActive(true);
  StartCoroutine(ShowAtEndOfFrame(msg));
}

px::Co MessageDialog::ShowAtEndOfFrame(std::string msg) {
  co_await px::EndOfFrame();
  px::Text* text = messageText.Get();
  px::CanvasGroup* group = panel.Get();
  if (!text || !group) co_return;
  if (!placed_) {
    placed_ = true;
    textPlace_ = text->node().AnchoredPosition();
  }
  text->SetText(msg);
  text->color = px::Color::White().WithAlpha(0);
  px::Node& tn = text->node();
  tn.SetAnchoredPosition(textPlace_ - px::Vec2{0, 30});
  group->alpha = 1;
  app().tweens().Kill(TOAST_TWEEN_ID);
  px::Sequence& s = px::DOSequence(app());
  s.Append(px::DOAnchorPos(tn, textPlace_, 0.1f));
  s.Join(px::DOFade(*text, 1, 0.1f));
  s.Insert(1.2f, px::DOFade(*group, 0, 0.3f));
  s.SetId(TOAST_TWEEN_ID).SetUpdate(true);
}

MessageDialog& MakeMessageDialog(px::Node& parent, float y) {
  const ui::Theme& theme = ui::Theme::Get();
  px::Node& n = parent.CreateChild("MessageDialog");
  n.SetSize(900, 140);
  ui::Place(n, {0.5f, 0.5f}, {0, y});
  px::Image& bg = ui::MakeSliced(n, "Panel", "Images/ui/toast.png", {860, 130});
  bg.color = theme.Color("toast");
  auto& group = bg.node().AddComponent<px::CanvasGroup>();
  group.blocksRaycasts = false;
  group.alpha = 0;
  px::Text& text = ui::MakeLabel(bg.node(), "Message", "", "body", px::Color::White(), {800, 110});
  auto& dlg = n.AddComponent<MessageDialog>();
  dlg.panel = &group;
  dlg.messageText = &text;
  return dlg;
}

void ScoreAddText::ShowScore(float x, float y, int score) {
  px::Node& n = node();
  auto* text = n.GetComponent<px::Text>();
  if (!text) return;
  text->SetText("+" + std::to_string(score));
  n.SetAnchoredPosition({x, y});
  px::DOAnchorPos(n, {x, y + RISE}, 0.6f).SetEase(px::Ease::OutExpo);
  px::DOScale(n, END_SCALE, 0.5f);
  px::DOColor(*text, px::Color::White().WithAlpha(0), 0.3f).SetDelay(0.8f).OnComplete([&n] { n.app().Destroy(n); });
}

ScoreAddText& SpawnScoreAddText(px::Node& layer, float x, float y, int score) {
  px::Text& text = ui::MakeLabel(layer, "ScoreAddText", "", "heading", px::Color::White(), {400, ScoreAddText::HEIGHT}, "number");
  text.outlineColor = px::Color(0, 0, 0, 0.35f);
  text.outlineWidth = 4;
  auto& s = text.node().AddComponent<ScoreAddText>();
  s.ShowScore(x, y, score);
  return s;
}
