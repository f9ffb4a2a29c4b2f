#include "engine/anim/tweens.h"

#include "engine/scene/app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace px {

namespace {
template <class T>
T& Target(T& tween, const Lifetime& target, const void* key) {
  tween.SetTarget(key, target.LifeToken());
  return tween;
}
template <class T>
Tweener<T>& NodeTween(Node& n, std::function<T()> get, std::function<void(T)> set, T end, float d) {
  auto& t = n.app().tweens().To(std::move(get), std::move(set), end, d);
  return Target(t, n, &n);
}
}  // namespace

Tweener<Vec2>& DOMove(Node& n, Vec2 w, float d) {
  return NodeTween<Vec2>(n, [&n] { return n.Position(); }, [&n](Vec2 v) { n.SetPosition(v); }, w, d);
}
Tweener<float>& DOMoveX(Node& n, float x, float d) {
  return NodeTween<float>(n, [&n] { return n.Position().x; },
                          [&n](float v) { n.SetPosition({v, n.Position().y}); }, x, d);
}
Tweener<float>& DOMoveY(Node& n, float y, float d) {
  return NodeTween<float>(n, [&n] { return n.Position().y; },
                          [&n](float v) { n.SetPosition({n.Position().x, v}); }, y, d);
}
Tweener<Vec2>& DOLocalMove(Node& n, Vec2 p, float d) {
  return NodeTween<Vec2>(n, [&n] { return n.LocalPosition(); }, [&n](Vec2 v) { n.SetLocalPosition(v); }, p, d);
}
Tweener<float>& DOLocalMoveX(Node& n, float x, float d) {
  return NodeTween<float>(n, [&n] { return n.LocalPosition().x; },
                          [&n](float v) { n.SetLocalPosition({v, n.LocalPosition().y}); }, x, d);
}
Tweener<float>& DOLocalMoveY(Node& n, float y, float d) {
  return NodeTween<float>(n, [&n] { return n.LocalPosition().y; },
                          [&n](float v) { n.SetLocalPosition({n.LocalPosition().x, v}); }, y, d);
}
Tweener<Vec2>& DOAnchorPos(Node& n, Vec2 p, float d) {
  return NodeTween<Vec2>(n, [&n] { return n.AnchoredPosition(); }, [&n](Vec2 v) { n.SetAnchoredPosition(v); }, p, d);
}
Tweener<float>& DOAnchorPosX(Node& n, float x, float d) {
  return NodeTween<float>(n, [&n] { return n.AnchoredPosition().x; },
                          [&n](float v) { n.SetAnchoredPosition({v, n.AnchoredPosition().y}); }, x, d);
}
Tweener<float>& DOAnchorPosY(Node& n, float y, float d) {
  return NodeTween<float>(n, [&n] { return n.AnchoredPosition().y; },
                          [&n](float v) { n.SetAnchoredPosition({n.AnchoredPosition().x, v}); }, y, d);
}
Tweener<Vec2>& DOScale(Node& n, Vec2 s, float d) {
  return NodeTween<Vec2>(n, [&n] { return n.LocalScale(); }, [&n](Vec2 v) { n.SetLocalScale(v); }, s, d);
}
Tweener<Vec2>& DOScale(Node& n, float s, float d) { return DOScale(n, Vec2{s, s}, d); }
Tweener<float>& DOScaleX(Node& n, float x, float d) {
  return NodeTween<float>(n, [&n] { return n.LocalScale().x; },
                          [&n](float v) { n.SetLocalScale({v, n.LocalScale().y}); }, x, d);
}
Tweener<float>& DOScaleY(Node& n, float y, float d) {
  return NodeTween<float>(n, [&n] { return n.LocalScale().y; },
                          [&n](float v) { n.SetLocalScale({n.LocalScale().x, v}); }, y, d);
}

namespace {
Tweener<float>& Rotation(Tweener<float>& t, RotateMode mode) {
  if (mode == RotateMode::Fast) t.SetShortestAngle(true);
  if (mode == RotateMode::LocalAxisAdd) t.SetRelative(true);
  return t;
}
}  // namespace

Tweener<float>& DORotate(Node& n, float deg, float d, RotateMode mode) {
  return Rotation(NodeTween<float>(n, [&n] { return n.Rotation(); }, [&n](float v) { n.SetRotation(v); }, deg, d),
                  mode);
}
Tweener<float>& DOLocalRotate(Node& n, float deg, float d, RotateMode mode) {
  return Rotation(NodeTween<float>(n, [&n] { return n.LocalRotation(); },
                                   [&n](float v) { n.SetLocalRotation(v); }, deg, d),
                  mode);
}
Tweener<Vec2>& DOSizeDelta(Node& n, Vec2 s, float d) {
  return NodeTween<Vec2>(n, [&n] { return n.SizeDelta(); }, [&n](Vec2 v) { n.SetSizeDelta(v); }, s, d);
}

PunchTween& DOPunchRotation(Node& n, float deg, float d, int vibrato, float elasticity) {
  auto& t = n.app().tweens().Make<PunchTween>([&n] { return Vec2{n.LocalRotation(), 0}; },
                                              [&n](Vec2 v) { n.SetLocalRotation(v.x); }, Vec2{deg, 0}, d,
                                              vibrato, elasticity);
  return Target(t, n, &n);
}
PunchTween& DOPunchScale(Node& n, Vec2 punch, float d, int vibrato, float elasticity) {
  auto& t = n.app().tweens().Make<PunchTween>([&n] { return n.LocalScale(); },
                                              [&n](Vec2 v) { n.SetLocalScale(v); }, punch, d, vibrato, elasticity);
  return Target(t, n, &n);
}
PunchTween& DOPunchPosition(Node& n, Vec2 punch, float d, int vibrato, float elasticity) {
  auto& t = n.app().tweens().Make<PunchTween>([&n] { return n.AnchoredPosition(); },
                                              [&n](Vec2 v) { n.SetAnchoredPosition(v); }, punch, d, vibrato,
                                              elasticity);
  return Target(t, n, &n);
}

Tweener<float>& DOFade(Graphic& g, float a, float d) {
  auto& t = g.app().tweens().To([&g] { return g.color.a; }, [&g](float v) { g.color.a = v; }, a, d);
  return Target(t, g, &g);
}
Tweener<Color>& DOColor(Graphic& g, Color c, float d) {
  auto& t = g.app().tweens().To([&g] { return g.color; }, [&g](Color v) { g.color = v; }, c, d);
  return Target(t, g, &g);
}
Tweener<float>& DOFade(CanvasGroup& g, float a, float d) {
  auto& t = g.app().tweens().To([&g] { return g.alpha; }, [&g](float v) { g.alpha = v; }, a, d);
  return Target(t, g, &g);
}
Tweener<float>& DOFillAmount(Image& image, float amount, float d) {
  auto& t = image.app().tweens().To([&image] { return image.fillAmount; },
                                    [&image](float v) { image.fillAmount = Clamp01(v); }, amount, d);
  return Target(t, image, &image);
}

Tweener<float>& DOTo(App& app, std::function<float()> get, std::function<void(float)> set, float end, float d) {
  return app.tweens().To(std::move(get), std::move(set), end, d);
}
Tweener<Vec2>& DOTo(App& app, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float d) {
  return app.tweens().To(std::move(get), std::move(set), end, d);
}
Tweener<Color>& DOTo(App& app, std::function<Color()> get, std::function<void(Color)> set, Color end, float d) {
  return app.tweens().To(std::move(get), std::move(set), end, d);
}
Sequence& DOSequence(App& app) { return app.tweens().NewSequence(); }
Tweener<float>& DODelay(App& app, float seconds) {
  auto& t = app.tweens().To([] { return 0.0f; }, [](float) {}, 1.0f, seconds);
  t.SetEase(Ease::Linear);
  return t;
}

int DOKill(Node& n, bool complete) { return n.app().tweens().Kill(static_cast<const void*>(&n), complete); }
int DOKill(Component& c, bool complete) { return c.app().tweens().Kill(static_cast<const void*>(&c), complete); }

}  // namespace px
