#include "game/zombies/zombie.h"

#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/force_mode.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "game/state/static_script.h"
#include "game/vehicle/car_controll.h"

namespace game {

VORNHAUL_COMPONENT(Zombie, engine::Behaviour) {
  VORNHAUL_FIELD(rb);
  VORNHAUL_FIELD(blood);
  VORNHAUL_FIELD(fire);
  VORNHAUL_FIELD(electro);
  VORNHAUL_FIELD(Ice);
  VORNHAUL_FIELD(strength);
  VORNHAUL_FIELD(damage);
  VORNHAUL_FIELD(colliders);
  VORNHAUL_FIELD(bloods);
  VORNHAUL_FIELD(bloodSpawnPos);
  VORNHAUL_FIELD(navMeshAgent);
  VORNHAUL_FIELD(curSkin);
  VORNHAUL_FIELD(shadow);
  VORNHAUL_FIELD(SkinVariant);
  VORNHAUL_FIELD(zombieType);
  VORNHAUL_FIELD(sounds);
  VORNHAUL_FIELD(FreezedMaterial);
  VORNHAUL_FIELD(particleTypeStandart);
}

namespace {
// The car's weight throws the body this much harder than its speed alone, per m/s.
constexpr float kRamForcePerSpeed = 50.0f;
constexpr int kContactRadius = 100;
// Lifts the body as it is thrown, so a ragdoll tumbles rather than slides.
constexpr float kUpwardsModifier = 3.0f;
constexpr int kRunnerState = 10;
// The walking and shambling clips of the other kinds are states 1 to 5.
constexpr int kFirstWalkState = 1;
constexpr int kWalkStateEnd = 6;
constexpr float kMinDecalScale = 0.5f;
constexpr float kMaxDecalScale = 1.0f;
constexpr int kDecalYawEnd = 180;

engine::Random& Dice() { return *engine::Random::Get(); }

// The last entry of the voices and the skins is never drawn when there are two or more: the
// levels are tuned to the first ones.
int DrawBelowLast(std::size_t count) { return Dice().Range(0, static_cast<int>(count) - 1); }

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.get()) o->SetActive(active);
}

template <class T> void Switch(const engine::Ref<T>& behaviour, bool enabled) {
  if (T* b = behaviour.get()) b->SetEnabled(enabled);
}
}  // namespace

void Zombie::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
  if (!sounds.empty()) {
    const int voice = DrawBelowLast(sounds.size());
    if (engine::AudioSource* source = audioSource.get()) source->clip = sounds[static_cast<std::size_t>(voice)];
  } else {
    engine::Log::Warn("zombie '{}' has no voices: it dies silently", gameObject().name());
  }
  animator = GetComponent<engine::Animator>();
  engine::NavMeshAgent* agent = navMeshAgent.get();
  // The zombie turns itself along its velocity, so the agent's own turning would fight it.
  if (agent != nullptr) agent->updateRotation = false;
  engine::Animator* body = animator.get();
  const bool walks = agent != nullptr && body != nullptr;

  switch (zombieType) {
    case ZombieType::Runer:
      if (walks) body->SetState(kRunnerState);
      break;
    case ZombieType::Toxic:
      break;
    case ZombieType::Boss:
    case ZombieType::Simple:
      if (!SkinVariant.empty()) {
        const engine::Ref<engine::GameObject>& skin = SkinVariant[static_cast<std::size_t>(DrawBelowLast(SkinVariant.size()))];
        Show(skin, true);
        curSkin = skin;
      }
      [[fallthrough]];
    case ZombieType::Jumper:
      if (walks) body->SetState(Dice().Range(kFirstWalkState, kWalkStateEnd));
      break;
  }
}

void Zombie::Update() {
  engine::NavMeshAgent* agent = navMeshAgent.get();
  if (agent == nullptr || !agent->enabled() || agent->pathStatus() != engine::NavMeshPathStatus::Complete) return;
  if (engine::GameObject* car = StaticScript::curCarForLevel.get()) agent->SetDestination(car->transform().position());
  const glm::vec3 velocity = agent->velocity();
  if (velocity != glm::vec3(0.0f)) {
    engine::Transform& self = gameObject().transform();
    self.LookAt(self.position() + velocity, glm::vec3(0.0f, 1.0f, 0.0f));
  }
}

// A level left while its crowd chases the car takes its zombies with it.
void Zombie::OnDestroy() { MarkAwake(false); }

Zombie::~Zombie() { MarkAwake(false); }

void Zombie::MarkAwake(bool awake) {
  if (awake == awake_) return;
  awake_ = awake;
  if (awake) awakeList_.push_back(this);
  else std::erase(awakeList_, this);
}

void Zombie::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& body = other.gameObject();
  const glm::vec3 from = body.transform().position();
  if (!other.isTrigger && !triggered) {
    const CarControll* car = body.layer() == kCarLayer ? body.GetComponent<CarControll>() : nullptr;
    // A reversing car gives a negative force and pulls the body in; a standing one kills without a push.
    const float force = car != nullptr ? car->GetSpeed() * kRamForcePerSpeed : 0.0f;
    Damage(from, force, kContactRadius, ParticleType::Blood);
  }
  if (body.layer() == kActivationLayer && !frozen() && !triggered) Wake();
}

void Zombie::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().layer() == kActivationLayer && !triggered) Sleep();
}

void Zombie::Wake() {
  MarkAwake(true);
  Switch(animator, true);
  Show(curSkin, true);
  Switch(navMeshAgent, true);
  Switch(audioSource, true);
}

// A frozen zombie sleeps like a living one and, never woken again, stays hidden for the run.
void Zombie::Sleep() {
  MarkAwake(false);
  Switch(animator, false);
  Show(curSkin, false);
  Switch(navMeshAgent, false);
  Switch(audioSource, false);
}

// Not guarded by `triggered`: its callers reach the zombie only through the capsule, which the
// first call removes.
void Zombie::Damage(const glm::vec3& pos, float force, int radius, ParticleType particleType) {
  if (!frozen()) particleTypeStandart = particleType;
  if (engine::AudioSource* source = audioSource.get(); source != nullptr && source->enabled()) source->Play();
  DestroyAnimator();
  if (engine::Rigidbody* body = rb.get())
    body->AddExplosionForce(force, pos, static_cast<float>(radius), kUpwardsModifier, engine::ForceMode::Impulse);
  PlayDeathParticles();
  triggered = true;
  LeaveBloodDecal();
}

void Zombie::PlayDeathParticles() {
  switch (particleTypeStandart) {
    case ParticleType::Blood:
      if (engine::ParticleSystem* p = blood.get()) p->Play();
      break;
    case ParticleType::Fire:
      if (engine::ParticleSystem* p = fire.get()) p->Play();
      break;
    case ParticleType::Electro:
      if (engine::ParticleSystem* p = electro.get()) {
        p->gameObject().SetActive(true);
        p->Play();
      }
      break;
    case ParticleType::Ice:
      // The frozen body vanishes; its shards stay in the world after the body is removed.
      Show(curSkin, false);
      if (engine::ParticleSystem* p = Ice.get()) {
        p->gameObject().SetActive(true);
        p->gameObject().transform().SetParent(nullptr, true);
        p->Play();
      }
      break;
  }
}

void Zombie::LeaveBloodDecal() {
  const float scale = Dice().Range(kMinDecalScale, kMaxDecalScale);
  if (bloods.empty()) {
    engine::Log::Warn("zombie '{}' has no blood decals: it dies without leaving one", gameObject().name());
    return;
  }
  const engine::GameObject* decal = bloods[static_cast<std::size_t>(Dice().Range(0, static_cast<int>(bloods.size())))].get();
  const int yaw = Dice().Range(0, kDecalYawEnd);
  if (decal == nullptr) {
    engine::Log::Warn("zombie '{}' names a blood decal that did not load", gameObject().name());
    return;
  }
  const engine::GameObject* marker = bloodSpawnPos.get();
  const glm::vec3 at = marker != nullptr ? marker->transform().position() : gameObject().transform().position();
  // Laid flat on the ground, turned a whole number of degrees about the vertical.
  const glm::quat flat = engine::Transform::EulerToQuat(glm::vec3(90.0f, static_cast<float>(yaw), 0.0f));
  engine::GameObject* copy = engine::Object::Instantiate(*decal, at, flat);
  copy->transform().SetLocalScale(glm::vec3(scale, 1.0f, scale));
}

void Zombie::DestroyAnimator() {
  MarkAwake(false);
  Switch(navMeshAgent, false);
  Show(colliders, true);
  // Without its capsule the car and the weapons no longer find the zombie.
  if (engine::CapsuleCollider* capsule = GetComponent<engine::CapsuleCollider>()) engine::Object::Destroy(capsule);
  if (engine::Animator* body = animator.get()) engine::Object::Destroy(body);
  animator = nullptr;
  Show(shadow, false);
  engine::Object::Destroy(&gameObject(), kRemoveDelay);
  SetEnabled(false);
}

void Zombie::Freezed() {
  if (frozen()) return;
  StaticScript::killedZombies += 1;
  MarkAwake(false);
  particleTypeStandart = ParticleType::Ice;
  if (engine::GameObject* skin = curSkin.get()) {
    if (engine::SkinnedMeshRenderer* renderer = skin->GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
      renderer->SetSharedMaterial(FreezedMaterial);
  }
  Switch(navMeshAgent, false);
  Switch(audioSource, false);
  Switch(animator, false);
}

}  // namespace game
