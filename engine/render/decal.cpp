/*
 * Draws a fading quad on the plane of its object. While enabled it is registered as an effect
 * source; Update advances the age, opacity derives the fade from it, and Collect adds the quad to
 * the batch with its alpha scaled by that opacity.
 */
#include "engine/render/decal.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/effect_enums.h"

namespace engine {

VORNHAUL_COMPONENT(Decal, Behaviour) {
  VORNHAUL_FIELD(size);
  VORNHAUL_FIELD(color);
  VORNHAUL_FIELD(sprite);
  VORNHAUL_FIELD(blend);
  VORNHAUL_FIELD(lifetime);
  VORNHAUL_FIELD(fadeTime);
  VORNHAUL_FIELD(destroyWhenFaded);
  VORNHAUL_FIELD(groundOffset);
}

// Leaves out age_, so a copy starts its lifetime anew even when the original is half faded.
Decal::Decal(const Decal& other)
    : Behaviour(other),
      EffectSource(other),
      size(other.size),
      color(other.color),
      sprite(other.sprite),
      blend(other.blend),
      lifetime(other.lifetime),
      fadeTime(other.fadeTime),
      destroyWhenFaded(other.destroyWhenFaded),
      groundOffset(other.groundOffset) {}

// Covers a decal destroyed without a preceding OnDisable, which would otherwise stay registered.
Decal::~Decal() { UnregisterSource(); }

void Decal::OnEnable() { RegisterSource(); }

void Decal::OnDisable() { UnregisterSource(); }

// With lifetime 5 and fadeTime 2, age 6 gives 0.5 and age 7 gives 0. A fadeTime of 0 or less skips
// the division and hides the mark at once.
float Decal::opacity() const {
  if (lifetime <= 0.0f || age_ < lifetime) return 1.0f;
  if (fadeTime <= 0.0f) return 0.0f;
  return std::clamp(1.0f - (age_ - lifetime) / fadeTime, 0.0f, 1.0f);
}

void Decal::Update() {
  // Returning once faded stops the age and keeps Destroy from being requested again each frame.
  if (lifetime <= 0.0f || faded()) return;
  age_ += Time::deltaTime();
  if (faded() && destroyWhenFaded) Object::Destroy(&gameObject());
}

void Decal::Collect(const EffectView&, EffectBatch& batch) {
  const float shown = opacity();
  if (shown <= 0.0f) return;
  const Transform& t = transform();
  const glm::vec3 centre = t.position() + t.up() * groundOffset;
  // A mark scaled with its object, as a blood splat of a random size is.
  const glm::vec3 scale = t.lossyScale();
  // Half extents: size 1 at scale 2 reaches 1 metre to each side. size.y pairs with scale.z
  // because the length runs along forward.
  const glm::vec3 right = t.right() * (size.x * scale.x * 0.5f);
  const glm::vec3 forward = t.forward() * (size.y * scale.z * 0.5f);
  const glm::vec3 corners[4] = {centre - right - forward, centre + right - forward, centre + right + forward,
                                centre - right + forward};
  batch.AddQuad(blend, sprite, corners, {color.r, color.g, color.b, color.a * shown});
}

}  // namespace engine
