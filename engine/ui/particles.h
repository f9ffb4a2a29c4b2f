// ParticleBurst: a simple particle effect in its node's space: Play() emits a burst (and, with a
// rate, keeps emitting for `duration`); particles fly out, slow, fall, spin, shrink and fade.
// Drawn as small pictures or circles. Its draws come from its own seeded stream, so effects
// never change the game's random draws.
#pragma once

#include <string>
#include <vector>

#include "base/random.h"
#include "engine/ui/graphic.h"

namespace px {

struct ImageAsset;

class ParticleBurst : public Graphic {
 public:
  int burstCount = 20;
  float emitRate = 0.0f;  // particles per second after the burst, during `duration`
  float duration = 0.0f;
  bool loop = false;
  bool playOnEnable = false;
  bool unscaled = false;
  float lifetimeMin = 0.5f, lifetimeMax = 1.0f;
  float speedMin = 200.0f, speedMax = 600.0f;
  float angleMin = 0.0f, angleMax = 360.0f;  // emission directions, degrees
  float spawnRadius = 0.0f;
  float gravity = -900.0f;  // design units per second squared (negative: down)
  float drag = 1.5f;        // share of the speed lost per second
  float sizeMin = 16.0f, sizeMax = 32.0f;
  float endSizeScale = 0.3f;
  float spinMin = 0.0f, spinMax = 0.0f;  // degrees per second
  Color startColor = Color::White();
  Color endColor = Color::White().WithAlpha(0.0f);
  std::vector<Color> palette;  // when set, each particle takes one of these as its start colour
  ShapeKind shape = ShapeKind::Circle;

  ParticleBurst() { raycastTarget = false; }

  void SetSprite(std::string_view path);
  void Play();
  void Stop();     // no new particles; the live ones finish
  void Clear();    // removes every particle at once
  bool IsAlive() const { return !particles_.empty() || emitting_; }
  int LiveCount() const { return static_cast<int>(particles_.size()); }

  void Emit(DrawList& list, const Affine& world, Rect localRect, float alpha) const override;
  bool HitLocal(Vec2, Rect) const override { return false; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  struct Particle {
    Vec2 pos, vel;
    float age, life, size, rotation, spin;
    Color color;
  };
  void Spawn(int count);

  std::vector<Particle> particles_;
  const ImageAsset* sprite_ = nullptr;
  Random random_;
  bool emitting_ = false;
  float emitTime_ = 0.0f;
  float emitCarry_ = 0.0f;
};

}  // namespace px
