#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/time.h"
#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(ParticleSystem, Behaviour) {
  // The preset comes before the settings, so that a copy lays the settings over the preset's values.
  type.Property("preset", &ParticleSystem::preset, &ParticleSystem::SetPreset);
  VORNHAUL_FIELD(settings);
  VORNHAUL_FIELD(playOnAwake);
  VORNHAUL_FIELD(emitting);
}

namespace {

glm::vec3 RandomDirection(Random& random) {
  const float z = random.Range(-1.0f, 1.0f);
  const float phi = random.Range(0.0f, glm::two_pi<float>());
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), z, r * std::sin(phi)};
}

// Uniform over the cap of the cone around +Y, so a wide cone does not bunch at its axis.
glm::vec3 RandomConeDirection(Random& random, float halfAngleDegrees) {
  const float cosMax = std::cos(glm::radians(std::clamp(halfAngleDegrees, 0.0f, 180.0f)));
  const float cosTheta = 1.0f - random.value() * (1.0f - cosMax);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = random.Range(0.0f, glm::two_pi<float>());
  return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

glm::vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// A cycle shorter than this would make a looping system spin through cycles within one frame.
constexpr float kShortestCycle = 0.01f;

}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Behaviour(other),
      EffectSource(other),
      settings(other.settings),
      playOnAwake(other.playOnAwake),
      emitting(other.emitting),
      preset_(other.preset_) {}

ParticleSystem::~ParticleSystem() {
  // Freed without OnDisable (a scene freed without callbacks) the budget and the renderer's list
  // must still forget this system.
  total_ -= particleCount();
  UnregisterSource();
}

void ParticleSystem::SetPreset(AssetRef<ParticlePreset> preset) {
  preset_ = std::move(preset);
  if (preset_) settings = *preset_;
}

void ParticleSystem::OnEnable() {
  RegisterSource();
  if (playOnAwake) PlaySelf();
}

// A disabled effect neither moves nor draws; its particles would be stale when it comes back.
void ParticleSystem::OnDisable() {
  StopSelf(true);
  UnregisterSource();
}

void ParticleSystem::Play() {
  for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>()) system->PlaySelf();
}

void ParticleSystem::Stop(bool clear) {
  for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true)) system->StopSelf(clear);
}

void ParticleSystem::Clear() {
  for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true)) system->ClearSelf();
}

void ParticleSystem::PlaySelf() {
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0.0f;
  rateCarry_ = 0.0f;
}

void ParticleSystem::StopSelf(bool clear) {
  playing_ = false;
  if (clear) ClearSelf();
}

void ParticleSystem::ClearSelf() {
  total_ -= particleCount();
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  // Code may change the settings after the file's check; the bound holds for it too.
  const int limit = std::clamp(settings.maxParticles, 0, ParticlePreset::kMostParticles);
  // Reserved once per limit, so emission and simulation never allocate after the first frames.
  if (particles_.capacity() < static_cast<std::size_t>(limit)) particles_.reserve(static_cast<std::size_t>(limit));
  const int room = std::min(limit - particleCount(), budget_ - total_);
  for (int i = 0, n = std::min(count, room); i < n; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
  const ParticlePreset& s = settings;
  glm::vec3 origin(0.0f);
  glm::vec3 direction(0.0f, 1.0f, 0.0f);
  switch (s.shape) {
    case ParticleShape::kPoint:
      direction = RandomDirection(random_);
      break;
    case ParticleShape::kSphere:
      direction = RandomDirection(random_);
      origin = direction * (s.shapeRadius * std::cbrt(random_.value()));
      break;
    case ParticleShape::kCone: {
      direction = RandomConeDirection(random_, s.shapeAngle);
      const float r = s.shapeRadius * std::sqrt(random_.value());
      const float phi = random_.Range(0.0f, glm::two_pi<float>());
      origin = {r * std::cos(phi), 0.0f, r * std::sin(phi)};
      break;
    }
  }
  Particle p;
  p.velocity = direction * s.startSpeed.Pick(random_);
  p.position = origin;
  if (s.simulationSpace == ParticleSpace::kWorld) {
    const glm::quat rotation = transform().rotation();
    p.position = transform().position() + rotation * origin;
    p.velocity = rotation * p.velocity;
  }
  p.lifetime = std::max(1e-3f, s.startLifetime.Pick(random_));
  p.size = s.startSize.Pick(random_);
  p.rotation = glm::radians(s.startRotation.Pick(random_));
  particles_.push_back(p);
  ++total_;
}

void ParticleSystem::KillAt(std::size_t index) {
  particles_[index] = particles_.back();
  particles_.pop_back();
  --total_;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  glm::vec3 gravity(0.0f, -kGravity * settings.gravityModifier, 0.0f);
  if (settings.simulationSpace == ParticleSpace::kLocal) gravity = transform().InverseTransformDirection(gravity);
  const float keep = std::max(0.0f, 1.0f - settings.drag * dt);
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      KillAt(i);
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    ++i;
  }
  AdvanceCycle(dt);
}

// Runs the cycle's clock through `dt`, emitting by rate and bursts on the way; a looping system
// wraps to the cycle's start (possibly more than once), any other stops at its end.
void ParticleSystem::AdvanceCycle(float dt) {
  const float duration = std::max(kShortestCycle, settings.duration);
  float remaining = dt;
  while (playing_ && remaining > 0.0f) {
    const float step = std::min(remaining, duration - cycleTime_);
    const bool reachesEnd = cycleTime_ + step >= duration;
    if (emitting) {
      rateCarry_ += std::clamp(settings.rateOverTime, 0.0f, float(ParticlePreset::kMostParticles)) * step;
      const int due = static_cast<int>(rateCarry_);
      rateCarry_ -= static_cast<float>(due);
      Emit(due);
      EmitBurstsBetween(cycleTime_, reachesEnd ? duration : cycleTime_ + step, reachesEnd && !settings.looping);
    }
    remaining -= step;
    cycleTime_ += step;
    if (reachesEnd) {
      cycleTime_ = 0.0f;
      playing_ = settings.looping;
    }
  }
}

// Bursts in [from, to): one at the cycle's start fires on the first frame, and one at its very end
// belongs to the next cycle, unless there is none (`includeEnd`).
void ParticleSystem::EmitBurstsBetween(float from, float to, bool includeEnd) {
  for (const ParticleBurst& burst : settings.bursts) {
    if (burst.time >= from && (burst.time < to || (includeEnd && burst.time <= to))) Emit(burst.count);
  }
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  if (settings.simulationSpace == ParticleSpace::kWorld) return particle.position;
  return transform().position() + transform().rotation() * particle.position;
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
  return particle.size * settings.SizeAt(particle.age / particle.lifetime);
}

Color ParticleSystem::CurrentColor(const Particle& particle) const {
  return settings.ColorAt(particle.age / particle.lifetime);
}

void ParticleSystem::Collect(const EffectView& view, EffectBatch& batch) {
  const bool local = settings.simulationSpace == ParticleSpace::kLocal;
  const glm::vec3 origin = local ? transform().position() : glm::vec3(0.0f);
  const glm::quat rotation = local ? transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  for (const Particle& p : particles_) {
    const glm::vec3 centre = origin + rotation * p.position;
    batch.AddBillboard(settings.blend, settings.sprite, view, centre, CurrentSize(p) * 0.5f, p.rotation,
                       ToVec4(CurrentColor(p)));
  }
}

}  // namespace engine
