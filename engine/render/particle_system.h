// ParticleSystem: a particle effect on an object: emits sprites by rate and bursts, moves them on
// the CPU each frame and hands them to the renderer as billboards. It starts from a preset
// ("particles/fire") and keeps its own copy of the settings, which game code may change.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/random.h"
#include "engine/reflect/asset_ref.h"
#include "engine/render/effect_batch.h"
#include "engine/render/particle_preset.h"

namespace engine {

class ParticleSystem : public Behaviour, public EffectSource {
 public:
  struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;  // radians
  };

  /// This system's own values; setting a preset copies the preset's into them.
  ParticlePreset settings;
  /// Plays whenever it is enabled, so that an effect taken from a pool plays again.
  bool playOnAwake = true;
  /// Rate and bursts emit only while this is on; the cycle's clock runs regardless.
  bool emitting = true;

  ParticleSystem() = default;
  /// A copy has the original's settings and none of its particles.
  ParticleSystem(const ParticleSystem& other);
  ~ParticleSystem() override;

  const AssetRef<ParticlePreset>& preset() const { return preset_; }
  /// Names the preset and copies its values into `settings` (an empty reference keeps them).
  void SetPreset(AssetRef<ParticlePreset> preset);

  /// Starts the cycle from its beginning (unless already playing), here and on every
  /// ParticleSystem of the child objects.
  void Play();
  /// Ends emission here and on the children; the particles alive live out their lives, unless
  /// `clear` removes them at once.
  void Stop(bool clear = false);
  /// Removes every particle, here and on the children, without stopping.
  void Clear();
  /// `count` particles now, whether playing or not, within the limits.
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  /// Playing or still showing particles: an effect object may be destroyed when this turns false.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle.
  float cycleTime() const { return cycleTime_; }
  const std::vector<Particle>& particles() const { return particles_; }
  glm::vec3 WorldPosition(const Particle& particle) const;
  float CurrentSize(const Particle& particle) const;
  Color CurrentColor(const Particle& particle) const;

  /// Makes this system's randomness repeat from `seed`; by default it is seeded from the world's Random::Get().
  void SetRandomSeed(std::uint64_t seed) { random_.InitState(seed); }

  /// The most particles alive at once over all systems; the quality levels set it. Emission that
  /// would pass it is dropped.
  static void SetBudget(int particles) { budget_ = particles < 0 ? 0 : particles; }
  static int budget() { return budget_; }
  static int totalParticleCount() { return total_; }
  static constexpr int kDefaultBudget = 3000;
  /// The world's gravity that gravityModifier scales, in m/s².
  static constexpr float kGravity = 9.81f;

  void Collect(const EffectView& view, EffectBatch& batch) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void PlaySelf();
  void StopSelf(bool clear);
  void ClearSelf();
  void Simulate(float dt);
  void AdvanceCycle(float dt);
  void EmitBurstsBetween(float from, float to, bool includeEnd);
  void SpawnOne();
  void KillAt(std::size_t index);

  AssetRef<ParticlePreset> preset_;
  std::vector<Particle> particles_;
  Random random_{Random::Get()->NextUInt()};
  float cycleTime_ = 0.0f;
  float rateCarry_ = 0.0f;  // fractions of a particle owed by the rate, carried between frames
  bool playing_ = false;
  static inline int budget_ = kDefaultBudget;
  static inline int total_ = 0;
};

}  // namespace engine
