// CarWeapons: the car's health. Every zombie the car runs into slows it by the car's armour and,
// unless frozen, costs it health, once for each time it touches the car; armour plates break off as the health falls, the engine burns from
// half health, and at none the car is wrecked and the run ends. It also smears blood on the car and
// strikes sparks off hard surfaces, turns the static props it touches loose, and carries the car's
// zombie-activation volume along.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "game/state/car_health_start.h"

namespace engine {
class AudioSource;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class CarControll;
class CarsStats;
class HpBar;

class CarWeapons : public CarHealthStart {
 public:
  static constexpr int kZombieLayer = 10;
  static constexpr int kLoosePropLayer = 12;
  static constexpr int kSparkLayer = 17;
  static constexpr int kStaticPropLayer = 23;
  /// The car's child that wakes the zombies it reaches.
  static constexpr const char* kActivationVolumeName = "TriggerForZombies";
  /// A static prop the car knocks loose weighs this much, in kg.
  static constexpr float kLoosePropMass = 100.0f;
  /// A prop knocked loose sleeps once it has moved slower than this (m/s, and rad/s turning) for
  /// two seconds: one lying by the road costs nothing, until something strikes it and wakes it.
  static constexpr float kLoosePropSleep = 0.3f;
  /// Draws of 0 to 99 from this one on leave blood on the car: 19 collisions in 100.
  static constexpr int kBloodDraw = 81;
  /// What the debug log says when a prop the car touched cannot be knocked loose.
  static constexpr const char* kPropFault = "Что-то пошло не так";

  engine::Ref<CarsStats> carsStats;
  engine::Ref<CarControll> carControll;
  engine::Ref<engine::Rigidbody> rb;
  /// The level's health bar, given by the car spawner; none in the garage.
  engine::Ref<HpBar> hpBar;
  /// Shown from half health down.
  engine::Ref<engine::GameObject> engineFire;
  /// The wreck's fire and explosion.
  engine::Ref<engine::GameObject> defeatFire;
  engine::Ref<engine::GameObject> defeatExplosion;
  /// Template of the blood left on the car body.
  engine::Ref<engine::GameObject> bloodDecal;
  /// The zombie-activation volume: taken off the car at start and moved to it each frame.
  engine::Ref<engine::Transform> activatorCollider;
  engine::Ref<engine::AudioSource> explosionSound;
  /// Template of the sparks a hard surface gives off.
  engine::Ref<engine::GameObject> sparksParticle;
  /// How much of a zombie's braking reaches the car: 0 none, 1 all of it.
  float curArmorStrength = 0.0f;
  /// The zombie that touched the car last; the same one never counts twice in a row.
  engine::Ref<engine::GameObject> tempZombie;
  /// Full health of this run; 0 until a run starts it.
  int standartHp = 0;
  /// The car is wrecked.
  bool defeat = false;
  /// Below these fractions of full health armour pieces 0, 1 and 2 break off.
  std::vector<float> tempHpForArmor{0.7f, 0.5f, 0.3f};

  /// Takes the armour factor for the car's saved armour level and, in a level, the full health.
  void StartGame() override;
  /// Costs the car `damage` health, breaking armour, lighting the engine and wrecking it as it
  /// falls. A wrecked car, or one whose health no run has started, takes none.
  void Damage(int damage);
  /// The wreck: camera shake, wheels falling off, the blast's push, fire and sound.
  void Explosion();

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  /// Adds `change` to the car's colliders `zombie` touches; true if it touched the car already.
  bool Touch(engine::GameObject& zombie, int change);
  void HitZombie(engine::GameObject& body);
  void KnockPropLoose(engine::Collider& prop);
  void BreakArmor();
  /// armorStrenght[index], or its nearest entry when the table is too short (logged once).
  float ArmorFactor(std::ptrdiff_t index);
  void DropWheel(engine::Transform& wheel);

  bool armorWarned_ = false;
  // The zombies touching the car now, with how many of the car's colliders each touches: one
  // zombie meets the car's body and its trigger apart, and in a crowd those meetings interleave
  // with the others', yet it is one blow.
  std::vector<std::pair<engine::Ref<engine::GameObject>, int>> touching_;
  // The volume was taken off this car, so it goes when the car goes.
  bool ownsVolume_ = false;
};

}  // namespace game
