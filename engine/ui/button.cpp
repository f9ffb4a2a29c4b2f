#include "engine/ui/button.h"

#include "engine/ui/canvas.h"

namespace px {

int Button::AddListener(std::function<void()> fn) {
  listeners_.push_back(std::move(fn));
  return static_cast<int>(listeners_.size()) - 1;
}

bool Button::IsInteractable() const {
  if (!interactable) return false;
  for (const Node* n = &node(); n; n = n->Parent())
    if (auto* g = n->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->interactable) return false;
  return true;
}

void Button::Click() {
  ++clicks_;
  // A listener may destroy this button's scene (routing); copy them first.
  auto listeners = listeners_;
  for (auto& fn : listeners)
    if (fn) fn();
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable() || pressed_) return;
  pressed_ = true;
  restScale_ = node().LocalScale();
  node().SetLocalScale(restScale_ * pressedScale);
}

void Button::Release() {
  if (!pressed_) return;
  pressed_ = false;
  node().SetLocalScale(restScale_);
}

void Button::OnPointerUp(const PointerEventData&) { Release(); }

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  Click();
}

void Button::OnDisable() { Release(); }

}  // namespace px
