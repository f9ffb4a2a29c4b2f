// The animation builders: each makes a tween on the App's TweenManager whose target is the
// node or component it animates, and returns it for chaining (SetEase, SetDelay, OnComplete...).
// Positions are world space (DOMove), the parent's space (DOLocalMove) or anchored (DOAnchorPos).
#pragma once

#include "engine/anim/tween.h"
#include "engine/scene/node.h"

namespace px {

class Graphic;
class Image;
class CanvasGroup;
class App;

enum class RotateMode {
  Fast,           // the shortest turn to the end angle
  FastBeyond360,  // straight to the end angle, even past a full turn
  LocalAxisAdd,   // the end angle is added to the current one
};

Tweener<Vec2>& DOMove(Node& n, Vec2 world, float duration);
Tweener<float>& DOMoveX(Node& n, float x, float duration);
Tweener<float>& DOMoveY(Node& n, float y, float duration);
Tweener<Vec2>& DOLocalMove(Node& n, Vec2 local, float duration);
Tweener<float>& DOLocalMoveX(Node& n, float x, float duration);
Tweener<float>& DOLocalMoveY(Node& n, float y, float duration);
Tweener<Vec2>& DOAnchorPos(Node& n, Vec2 anchored, float duration);
Tweener<float>& DOAnchorPosX(Node& n, float x, float duration);
Tweener<float>& DOAnchorPosY(Node& n, float y, float duration);
Tweener<Vec2>& DOScale(Node& n, Vec2 scale, float duration);
Tweener<Vec2>& DOScale(Node& n, float scale, float duration);
Tweener<float>& DOScaleX(Node& n, float x, float duration);
Tweener<float>& DOScaleY(Node& n, float y, float duration);
// World rotation about the axis facing the viewer, degrees.
Tweener<float>& DORotate(Node& n, float degrees, float duration, RotateMode mode = RotateMode::Fast);
Tweener<float>& DOLocalRotate(Node& n, float degrees, float duration, RotateMode mode = RotateMode::Fast);
Tweener<Vec2>& DOSizeDelta(Node& n, Vec2 size, float duration);
PunchTween& DOPunchRotation(Node& n, float degrees, float duration, int vibrato = 10, float elasticity = 1.0f);
PunchTween& DOPunchScale(Node& n, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
PunchTween& DOPunchPosition(Node& n, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

Tweener<float>& DOFade(Graphic& g, float alpha, float duration);
Tweener<Color>& DOColor(Graphic& g, Color color, float duration);
Tweener<float>& DOFade(CanvasGroup& g, float alpha, float duration);
Tweener<float>& DOFillAmount(Image& image, float amount, float duration);

// Any float, vector or colour through a getter and a setter.
Tweener<float>& DOTo(App& app, std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tweener<Vec2>& DOTo(App& app, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
Tweener<Color>& DOTo(App& app, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
Sequence& DOSequence(App& app);
// A tween that does nothing but wait (a delay with an id, a callback at its end).
Tweener<float>& DODelay(App& app, float seconds);

// Kills the tweens whose target is this node (its transform tweens) or this component.
int DOKill(Node& n, bool complete = false);
int DOKill(Component& c, bool complete = false);

}  // namespace px
