#include "economy/bot/bot_finger.h"

#include "engine/scene/app.h"

px::Vec2 CentreOf(const px::Node& n) { return n.TransformPoint(n.LocalRect().Center()); }

bool BotFinger::Step(px::App& app) {
  if (steps_.empty()) return false;
  Motion next = steps_.front();
  steps_.pop_front();
  if (next.action) app.input().QueuePointerWorld(*next.action, next.world);
  return true;
}

void BotFinger::Press(px::App& app, px::Vec2 world) { app.input().QueuePointerWorld(px::PointerAction::Down, world); }

void BotFinger::Then(px::PointerAction action, px::Vec2 world) { steps_.push_back({action, world}); }

void BotFinger::Rest(int frames) {
  for (int i = 0; i < frames; ++i) steps_.push_back({std::nullopt, {}});
}

void BotFinger::TapAt(px::App& app, px::Vec2 world) {
  Press(app, world);
  Then(px::PointerAction::Up, world);
  Rest(tapFrames_ - 2);
}

bool BotFinger::TapNode(px::App& app, px::Node* n) {
  if (!n || !n->ActiveInHierarchy() || n->LossyScale().x <= 0.01f) return false;
  TapAt(app, CentreOf(*n));
  return true;
}
