// Zombie: one zombie of a level. It sleeps until the car's zombie-activation volume reaches it,
// then animates, walks after the car and makes sound; it dies through Damage (ragdoll, push,
// particles of the kind of death, a blood decal, removal 10 s later) or freezes through Freezed.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/reflect/asset_ref.h"
#include "engine/reflect/value_types.h"

#include <glm/vec3.hpp>

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Material;
class NavMeshAgent;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace game {

class Zombie : public engine::Behaviour {
 public:
  /// The zombie's kind; stored in the files as its number or name.
  enum class ZombieType { Runer = 0, Toxic = 1, Boss = 2, Simple = 3, Jumper = 4 };
  /// The kind of death to show; Ice also marks a frozen zombie.
  enum class ParticleType { Blood = 0, Fire = 1, Electro = 2, Ice = 3 };

  static constexpr int kCarLayer = 9;
  static constexpr int kActivationLayer = 21;
  /// How long the ragdoll lies before the body is removed, in seconds of game time.
  static constexpr float kRemoveDelay = 10.0f;

  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::ParticleSystem> blood;
  engine::Ref<engine::ParticleSystem> fire;
  engine::Ref<engine::ParticleSystem> electro;
  engine::Ref<engine::ParticleSystem> Ice;
  /// How much of the car's speed survives ramming this zombie.
  float strength = 0.0f;
  /// Health the car loses ramming this zombie while it is not frozen.
  int damage = 0;
  /// The ragdoll's limb colliders, off while the zombie lives.
  engine::Ref<engine::GameObject> colliders;
  /// Blood decal templates; one lands under the body at each death.
  std::vector<engine::Ref<engine::GameObject>> bloods;
  engine::Ref<engine::GameObject> bloodSpawnPos;
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  engine::Ref<engine::GameObject> curSkin;
  engine::Ref<engine::GameObject> shadow;
  std::vector<engine::Ref<engine::GameObject>> SkinVariant;
  ZombieType zombieType = ZombieType::Simple;
  /// Found on the zombie's own object at creation; gone once it is a ragdoll.
  engine::Ref<engine::Animator> animator;
  std::vector<engine::AssetRef<engine::AudioClip>> sounds;
  /// Found on the zombie's own object at creation.
  engine::Ref<engine::AudioSource> audioSource;
  engine::AssetRef<engine::Material> FreezedMaterial;
  /// The zombie has died: no contact kills it again.
  bool triggered = false;
  ParticleType particleTypeStandart = ParticleType::Blood;

  /// Kills the zombie, pushing it from `pos` with `force` out to `radius`; a frozen zombie
  /// shatters in ice whatever `particleType` asks. Does not count the kill.
  void Damage(const glm::vec3& pos, float force, int radius, ParticleType particleType);
  /// Freezes the zombie where it stands and counts it as a kill; a second call does nothing.
  void Freezed();
  /// Hands the body to its ragdoll and schedules its removal.
  void DestroyAnimator();

  bool frozen() const { return particleTypeStandart == ParticleType::Ice; }
  /// Chasing the car: woken by the activation volume and neither asleep again, frozen nor dead.
  bool awake() const { return awake_; }
  /// How many zombies are awake right now, across the level; kept on each waking and sleeping so
  /// that nobody counts a crowd by walking it every frame.
  static int awakeCount() { return int(awakeList_.size()); }
  /// The awake zombies, in the order they woke.
  static const std::vector<Zombie*>& awakeZombies() { return awakeList_; }
  Zombie() = default;
  Zombie(const Zombie&) = default;
  // Freed without its OnDestroy (objects left at shutdown): not left among the awake.
  ~Zombie() override;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Wake();
  void Sleep();
  void PlayDeathParticles();
  void LeaveBloodDecal();
  void MarkAwake(bool awake);

  bool awake_ = false;
  static inline std::vector<Zombie*> awakeList_;
};

VORNHAUL_ENUM(Zombie::ZombieType, Runer, Toxic, Boss, Simple, Jumper)
VORNHAUL_ENUM(Zombie::ParticleType, Blood, Fire, Electro, Ice)

}  // namespace game
