#include "game/combat/car_weapons.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/force_mode.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/combat/hp_bar.h"
#include "game/combat/kill_count.h"
#include "game/state/cars_stats.h"
#include "game/state/game_end_state.h"
#include "game/state/run_end_sink.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
#include "game/vehicle/camera_shake.h"
#include "game/vehicle/car_controll.h"
#include "game/zombies/zombie.h"

namespace game {

VORNHAUL_COMPONENT(CarWeapons, CarHealthStart) {
  VORNHAUL_FIELD(carsStats);
  VORNHAUL_FIELD(carControll);
  VORNHAUL_FIELD(rb);
  VORNHAUL_FIELD(hpBar);
  VORNHAUL_FIELD(engineFire);
  VORNHAUL_FIELD(defeatFire);
  VORNHAUL_FIELD(defeatExplosion);
  VORNHAUL_FIELD(bloodDecal);
  VORNHAUL_FIELD(activatorCollider);
  VORNHAUL_FIELD(explosionSound);
  VORNHAUL_FIELD(sparksParticle);
  VORNHAUL_FIELD(curArmorStrength);
  VORNHAUL_FIELD(tempZombie);
  VORNHAUL_FIELD(standartHp);
  VORNHAUL_FIELD(defeat);
  VORNHAUL_FIELD(tempHpForArmor);
  VORNHAUL_METHOD(StartGame);
  VORNHAUL_METHOD(Explosion);
}

namespace {
constexpr float kShakeIntensity = 10.0f;
constexpr float kShakeTime = 0.5f;
constexpr float kBlastForce = 500.0f;
constexpr float kBlastRadius = 100.0f;
// A wheel thrown off the wreck is as heavy as a loose prop, so it rolls rather than bounces away.
constexpr float kWheelMass = 100.0f;

void Show(const engine::Ref<engine::GameObject>& object) {
  if (engine::GameObject* o = object.get()) o->SetActive(true);
}

// A one-off effect copy leaves once every particle it can give off has lived out; a looping one
// is the template's to end.
void RemoveWhenSpent(engine::GameObject& copy) {
  float longest = -1.0f;
  for (const engine::ParticleSystem* p : copy.GetComponentsInChildren<engine::ParticleSystem>(true)) {
    if (p->settings.looping) return;
    longest = std::max(longest, p->settings.duration + p->settings.startLifetime.max);
  }
  if (longest >= 0.0f) engine::Object::Destroy(&copy, longest);
}

const engine::Mesh* MeshOf(const engine::GameObject& object) {
  const engine::MeshRenderer* renderer = object.GetComponent<engine::MeshRenderer>();
  return renderer != nullptr ? renderer->mesh.get() : nullptr;
}
}  // namespace

void CarWeapons::Start() {
  if (activatorCollider) return;
  engine::Transform* volume = transform().Find(kActivationVolumeName);
  if (volume == nullptr) return;
  activatorCollider = volume;
  // Off the car, the volume no longer turns with it: only its position follows.
  volume->SetParent(nullptr, true);
  ownsVolume_ = true;
}

void CarWeapons::Update() {
  if (engine::Transform* volume = activatorCollider.get()) volume->SetPosition(transform().position());
}

void CarWeapons::OnDestroy() {
  if (!ownsVolume_) return;
  if (engine::Transform* volume = activatorCollider.get()) engine::Object::Destroy(&volume->gameObject());
}

void CarWeapons::StartGame() {
  carsStats = GetComponent<CarsStats>();
  rb = GetComponent<engine::Rigidbody>();
  carControll = GetComponent<CarControll>();
  const CarsStats* stats = carsStats.get();
  if (stats == nullptr) return;
  const std::string car = SaveKeys::CarName(gameObject().name());
  const int level = engine::PlayerPrefs::GetInt(SaveKeys::CarKey(car, SaveKeys::kArmor));
  curArmorStrength = ArmorFactor(static_cast<std::ptrdiff_t>(CarsStats::kMaxArmorLevel) - level);
  if (HpBar* bar = hpBar.get()) {
    bar->standartHp = static_cast<float>(stats->hP);
    standartHp = stats->hP;
  }
}

float CarWeapons::ArmorFactor(std::ptrdiff_t index) {
  const CarsStats* stats = carsStats.get();
  if (stats == nullptr || stats->armorStrenght.empty()) {
    if (!armorWarned_)
      engine::Log::Warn("car '{}' has no armour strengths: its armour factor stays {}", name(), curArmorStrength);
    armorWarned_ = true;
    return curArmorStrength;
  }
  const std::vector<float>& table = stats->armorStrenght;
  const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(table.size()) - 1;
  const std::ptrdiff_t used = std::clamp<std::ptrdiff_t>(index, 0, last);
  if (used != index && !armorWarned_) {
    engine::Log::Warn("car '{}' has {} armour strengths but needs entry {}; using entry {}", name(), table.size(), index,
                      used);
    armorWarned_ = true;
  }
  return table[static_cast<std::size_t>(used)];
}

void CarWeapons::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& body = other.gameObject();
  if (body.layer() == kZombieLayer) {
    const bool touchingAlready = Touch(body, +1);
    if (!touchingAlready && tempZombie.get() != &body) HitZombie(body);
  }
  if (body.layer() == kStaticPropLayer && body.GetComponent<engine::Rigidbody>() == nullptr) KnockPropLoose(other);
}

void CarWeapons::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().layer() == kZombieLayer) Touch(other.gameObject(), -1);
}

bool CarWeapons::Touch(engine::GameObject& zombie, int change) {
  // Zombies gone since (removed ten seconds after death) leave no exit behind.
  std::erase_if(touching_, [](const auto& entry) { return !entry.first; });
  auto entry = std::find_if(touching_.begin(), touching_.end(), [&](const auto& e) { return e.first.get() == &zombie; });
  const bool already = entry != touching_.end();
  if (!already) {
    if (change > 0) touching_.emplace_back(&zombie, change);
    return false;
  }
  entry->second += change;
  if (entry->second <= 0) touching_.erase(entry);
  return true;
}

// A wrecked car still brakes on the zombies and still counts them: only its health stays.
void CarWeapons::HitZombie(engine::GameObject& body) {
  const Zombie* zombie = body.GetComponent<Zombie>();
  // Only a zombie's own capsule carries it; other pieces on the layer (its limbs) are no blow.
  if (zombie == nullptr) return;
  if (engine::Rigidbody* car = rb.get())
    car->SetVelocity(car->velocity() * (1.0f - (1.0f - zombie->strength) * curArmorStrength));
  if (!zombie->frozen()) Damage(zombie->damage);
  tempZombie = &body;
  StaticScript::killedZombies += 1;
  KillCount::CarContact(*zombie);
}

void CarWeapons::KnockPropLoose(engine::Collider& prop) {
  engine::GameObject& object = prop.gameObject();
  // A prop on its way out (a blast removing it this very step) has nothing left to knock loose.
  if (object.destroyPending() || prop.destroyPending()) {
    engine::Log::Error("{}", kPropFault);
    return;
  }
  prop.isTrigger = false;
  prop.MarkChanged();
  auto* body = object.AddComponent<engine::Rigidbody>();
  body->mass = kLoosePropMass;
  body->sleepThreshold = kLoosePropSleep;
  object.SetLayer(kLoosePropLayer);
}

void CarWeapons::Damage(int damage) {
  if (defeat) return;
  // No run started this car's health (the garage's display car): there is nothing to lose.
  if (standartHp <= 0) return;
  CarsStats* stats = carsStats.get();
  if (stats == nullptr) return;
  // A blow of any size from the scene data lands within the health's range.
  stats->hP = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{stats->hP} - damage, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max()));
  if (HpBar* bar = hpBar.get()) bar->DecreaseHp(stats->hP);
  BreakArmor();
  if (stats->hP <= standartHp / 2) Show(engineFire);
  if (stats->hP <= 0) {
    defeat = true;
    if (CarControll* control = carControll.get())
      if (RunEndSink* run = control->gameManager.get()) run->Finish(GameEndState::Dead);
    Explosion();
  }
}

// The first fitted piece whose threshold the health has fallen below breaks off, one per blow.
void CarWeapons::BreakArmor() {
  const CarsStats& stats = *carsStats;
  const std::size_t pieces = std::min(stats.armorObj.size(), tempHpForArmor.size());
  for (std::size_t k = 0; k < pieces; ++k) {
    engine::GameObject* piece = stats.armorObj[k].get();
    if (piece == nullptr || !piece->activeSelf()) continue;
    if (!(tempHpForArmor[k] * static_cast<float>(standartHp) > static_cast<float>(stats.hP))) continue;
    const std::vector<engine::Transform*> parts = piece->transform().children();
    const glm::vec3 carVelocity = rb ? rb->velocity() : glm::vec3(0.0f);
    for (engine::Transform* part : parts) {
      part->SetParent(nullptr, true);
      engine::GameObject& debris = part->gameObject();
      const engine::Mesh* mesh = MeshOf(debris);
      if (mesh == nullptr || mesh->data().positions.size() < 4) {
        // Nothing to give the piece a shape: rather than fall through the ground for ever it goes.
        engine::Log::Warn("armour piece '{}' of '{}' has no mesh to break off with; it is removed", debris.name(), name());
        engine::Object::Destroy(&debris);
      } else {
        auto* hull = debris.AddComponent<engine::MeshCollider>();
        hull->convex = true;
        hull->vertices = mesh->data().positions;
        // Torn off, the piece keeps the car's speed and tumbles away instead of being run over.
        debris.AddComponent<engine::Rigidbody>()->SetVelocity(carVelocity);
      }
      curArmorStrength = ArmorFactor(static_cast<std::ptrdiff_t>(k) + 1);
    }
    piece->SetActive(false);
    return;
  }
}

void CarWeapons::Explosion() {
  if (CameraShake* shake = CameraShake::cameraShake.get()) shake->Shake(kShakeIntensity, kShakeTime);
  if (CarControll* control = carControll.get()) {
    for (const auto* wheels : {&control->wheelsF, &control->wheelsR})
      for (engine::WheelCollider* wheel : *wheels) {
        wheel->SetEnabled(false);
        DropWheel(wheel->transform());
      }
  }
  if (engine::Rigidbody* body = rb.get()) body->AddExplosionForce(kBlastForce, transform().position(), kBlastRadius);
  Show(defeatExplosion);
  Show(defeatFire);
  if (engine::AudioSource* sound = explosionSound.get()) sound->Play();
}

// The visual wheel falls off the wreck as a body of its own, thrown out by the blast; its trail is
// put away.
void CarWeapons::DropWheel(engine::Transform& wheel) {
  engine::Transform* visual = wheel.GetChild(0);
  engine::Transform* trail = wheel.GetChild(1);
  if (visual != nullptr) {
    engine::GameObject& tyre = visual->gameObject();
    // Left under the car, the physics would carry it along with the car's every move.
    visual->SetParent(nullptr, true);
    auto* box = tyre.AddComponent<engine::BoxCollider>();
    if (const engine::Mesh* mesh = MeshOf(tyre)) {
      box->size = mesh->boundsMax() - mesh->boundsMin();
      box->center = (mesh->boundsMax() + mesh->boundsMin()) * 0.5f;
    }
    auto* body = tyre.AddComponent<engine::Rigidbody>();
    body->mass = kWheelMass;
    // The visual wheels sit inside the body's box: left still, the wreck would settle on them.
    // The blast that wrecks the car throws them out from under it instead.
    body->AddExplosionForce(kBlastForce, transform().position(), kBlastRadius, 0.0f, engine::ForceMode::Impulse);
  }
  if (trail != nullptr) trail->gameObject().SetActive(false);
}

void CarWeapons::OnCollisionEnter(const engine::Collision& collision) {
  const int draw = engine::Random::Get()->RangeInclusive(0, 99);
  if (draw >= kBloodDraw && !collision.contacts.empty()) {
    if (const engine::GameObject* decal = bloodDecal.get())
      engine::Object::Instantiate(*decal, collision.contacts.front().point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
  }
  const engine::GameObject* sparks = sparksParticle.get();
  if (sparks == nullptr) return;
  for (const engine::ContactPoint& contact : collision.contacts) {
    if (contact.otherCollider == nullptr || contact.otherCollider->gameObject().layer() != kSparkLayer) continue;
    engine::GameObject* copy = engine::Object::Instantiate(*sparks, contact.point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    RemoveWhenSpent(*copy);
  }
}

}  // namespace game
