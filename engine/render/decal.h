// Decal: a mark lying on the ground (blood, scorch, toxic puddle): a quad on the plane through the
// object's position whose normal is the object's up. It may fade out after a while; once faded it
// destroys its object, or, with destroyWhenFaded off, only stops drawing until Restart.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/render/effect_batch.h"

namespace engine {

class Decal : public Behaviour, public EffectSource {
 public:
  /// Width along the object's right axis and length along its forward axis, in metres, before
  /// the object's scale on those axes.
  glm::vec2 size{1.0f, 1.0f};
  Color color;
  EffectSprite sprite = EffectSprite::kSoftDot;
  EffectBlend blend = EffectBlend::kAlpha;
  /// Seconds at full colour before the fade starts; 0 or less keeps the decal for good.
  float lifetime = 0.0f;
  /// Seconds the fade to transparent takes.
  float fadeTime = 1.0f;
  /// Once faded: true destroys the object (a one-off mark), false only stops drawing (a pooled one).
  bool destroyWhenFaded = true;
  /// Metres it is lifted along the normal, so that the ground does not hide it.
  float groundOffset = 0.02f;

  Decal() = default;
  Decal(const Decal& other);
  ~Decal() override;

  /// Shows it again at full colour and starts its lifetime anew.
  void Restart() { age_ = 0.0f; }
  /// How much of the colour's alpha shows now: 1 until the lifetime ends, then down to 0.
  float opacity() const;
  bool faded() const { return opacity() <= 0.0f; }

  void Collect(const EffectView& view, EffectBatch& batch) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float age_ = 0.0f;
};

}  // namespace engine
