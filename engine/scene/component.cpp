#include "engine/scene/component.h"

#include "engine/scene/app.h"

namespace px {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!awoken_ || !node_->ActiveInHierarchy() || destroying_) return;
  if (enabled) {
    app().EnableComponent(*this);
  } else {
    app().DisableComponent(*this);
  }
}

CoroutineHandle Component::StartCoroutine(Co co) {
  if (!IsActiveAndEnabled()) {
    app().log().Warn("StartCoroutine refused: component on '" + node_->Path() + "' is inactive");
    return {};
  }
  return app().scheduler().Start(std::move(co), this);
}

void Component::StopCoroutine(CoroutineHandle handle) { app().scheduler().Stop(handle); }
void Component::StopAllCoroutines() { app().scheduler().StopAll(this); }

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
  app().scheduler().Invoke(this, std::move(name), delay, std::move(fn));
}
void Component::InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn) {
  app().scheduler().Invoke(this, std::move(name), delay, std::move(fn), rate);
}
void Component::CancelInvoke(std::string_view name) { app().scheduler().CancelInvoke(this, name); }
void Component::CancelInvoke() { app().scheduler().CancelAllInvokes(this); }
bool Component::IsInvoking(std::string_view name) const { return app().scheduler().IsInvoking(this, name); }

}  // namespace px
