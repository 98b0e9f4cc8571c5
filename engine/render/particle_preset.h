// ParticlePreset: every setting of a particle effect (emission, start values, change over life,
// shape, blend), kept in content/particles/NAME.json so that the look of an effect is data. A
// ParticleSystem starts from one and keeps its own copy to change.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/curve.h"
#include "engine/core/random.h"
#include "engine/reflect/value_types.h"
#include "engine/render/effect_batch.h"

namespace engine {

/// Where new particles start and which way they fly. The cone opens along the object's up axis,
/// because most effects of the game rise from the ground or from a hit point's normal.
enum class ParticleShape { kPoint, kSphere, kCone };
VORNHAUL_ENUM(ParticleShape, kPoint, kSphere, kCone)

/// World: particles stay where they were born when the emitter moves (smoke behind a car).
/// Local: they move with the emitter (a flame on an exhaust).
enum class ParticleSpace { kWorld, kLocal };
VORNHAUL_ENUM(ParticleSpace, kWorld, kLocal)

/// A value picked at random between min and max for each particle.
struct ParticleRange {
  float min = 1.0f;
  float max = 1.0f;
  float Pick(Random& random) const { return random.Range(min, max); }
  bool operator==(const ParticleRange&) const = default;
};

/// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
  bool operator==(const ParticleBurst&) const = default;
};

/// One key of the colour over a particle's life; `time` runs from 0 (birth) to 1 (death).
struct ParticleColorKey {
  float time = 0.0f;
  Color color;
  bool operator==(const ParticleColorKey&) const = default;
};

struct ParticlePreset {
  /// The most particles a system holds, a burst adds or a second brings (see the reader's ranges).
  static constexpr int kMostParticles = 100000;

  bool looping = true;
  /// Seconds of one cycle: bursts repeat and a system that does not loop stops after it.
  float duration = 1.0f;
  /// New particles per second while emitting.
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  /// Seconds a particle lives.
  ParticleRange startLifetime{1.0f, 1.0f};
  /// Metres per second along the shape's direction.
  ParticleRange startSpeed{1.0f, 2.0f};
  /// Width of the sprite in metres.
  ParticleRange startSize{0.2f, 0.3f};
  /// Degrees the sprite is turned on screen.
  ParticleRange startRotation{0.0f, 0.0f};
  Color startColor;
  /// Multiplies the start size over the life (time 0 to 1); no keys leave the size as it started.
  Curve sizeOverLife;
  /// Multiplies the start colour over the life; no keys leave it as it started.
  std::vector<ParticleColorKey> colorOverLife;
  /// 1 falls at the world's 9.81 m/s²; negative values rise, as hot smoke does.
  float gravityModifier = 0.0f;
  /// Fraction of the speed lost per second, so that debris of a blast slows down.
  float drag = 0.0f;
  ParticleShape shape = ParticleShape::kCone;
  /// Half-angle of the cone in degrees.
  float shapeAngle = 25.0f;
  /// Radius of the sphere, or of the cone's base, in metres.
  float shapeRadius = 0.0f;
  ParticleSpace simulationSpace = ParticleSpace::kWorld;
  /// Particles alive at once in one system; emission beyond it is dropped.
  int maxParticles = 200;
  EffectBlend blend = EffectBlend::kAlpha;
  EffectSprite sprite = EffectSprite::kSoftDot;

  /// The size multiplier and the colour at `lifeFraction` (0 to 1) of a particle's life.
  float SizeAt(float lifeFraction) const;
  Color ColorAt(float lifeFraction) const;
  /// Sorts the keys of both curves, as a file may list them in any order.
  void SortKeys();
};

/// As a component's field, a preset's JSON names only what differs from the values already there
/// (those of the preset the component names), so it is read on top of them, after the whole file,
/// whatever order the file lists the fields in.
class ParticleOverridesType final : public CopyConstructed<ParticlePreset> {
 public:
  std::string name() const override { return "ParticlePreset"; }
  void Read(const JsonValue& json, void* value, ReadContext& context) const override;
  void Write(const void* value, WriteContext& context, JsonValue& out) const override;
};
template <> struct ValueTypeOf<ParticlePreset> { using Type = ParticleOverridesType; };

}  // namespace engine
