// Shared by the weapon and obstacle tests: a headless world with physics and the keyboard (one
// 0.02 s physics step a frame), the game's control actions and a preference store; a car built in
// code as its template lays it out (the car's body on layer 9, its weapon attachments as children,
// each weapon a child of its attachment), the level's ammunition number, and zombies as their
// template lays them out (the zombie bench's).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_store.h"
#include "engine/reflect/content.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "game/state/static_script.h"
#include "game/zombies/zombie_bench.h"

namespace combat_test {

using Death = game::Zombie::ParticleType;

class WeaponBench {
 public:
  static constexpr double kStep = 0.02;
  static constexpr const char* kCarName = "Car1";

  explicit WeaponBench(std::uint64_t seed = 1)
      : zombies_(seed), contentOwner_(*engine::Content::Open(engine::Content::DefaultRoot())),
        store_(std::filesystem::path(testing::TempDir()) / ("weapons-" + std::to_string(++count_))) {
    zombies_.runtime().AddSubsystem(&input_);
    zombies_.runtime().AddSubsystem(&physics_);
    store_.DeleteAll();
    prefsScope_.emplace(store_);
  }
  ~WeaponBench() {
    prefsScope_.reset();
    zombies_.runtime().RemoveSubsystem(&physics_);
    zombies_.runtime().RemoveSubsystem(&input_);
  }
  WeaponBench(const WeaponBench&) = delete;
  WeaponBench& operator=(const WeaponBench&) = delete;

  /// The player's car as a level holds it: named like its template's copy, on layer 9, with a solid
  /// body, facing `heading` degrees about the vertical; `level` is its saved weapon level (none: no key).
  engine::GameObject& Car(std::optional<int> level, float heading = 0.0f) {
    if (level) engine::PlayerPrefs::SetInt(std::string(kCarName) + "Weapons", *level);
    engine::GameObject* car = engine::GameObject::Create(std::string(kCarName) + "(Clone)");
    car->SetLayer(9);
    car->transform().SetLocalEulerAngles({0.0f, heading, 0.0f});
    car->AddComponent<engine::BoxCollider>()->size = {2.0f, 1.0f, 4.0f};
    car->AddComponent<engine::Rigidbody>()->isKinematic = true;
    return *car;
  }
  /// A weapon attachment of the car, shown or hidden as the weapon upgrade leaves it.
  static engine::GameObject& Attachment(engine::GameObject& car, bool shown = true) {
    engine::GameObject* mount = engine::GameObject::Create("Weapon", &car.transform());
    mount->SetActive(shown);
    return *mount;
  }
  /// A weapon on its own child of the attachment, given the table and rate; `wire` sets its
  /// template fields before it is created (while its object is still inactive).
  template <class W, class Wire>
  W& Mount(engine::GameObject& attachment, std::vector<int> ammoCounts, float fireRate, Wire&& wire,
           const glm::vec3& at = glm::vec3(0.0f, 1.0f, 0.0f)) {
    engine::GameObject* go = engine::GameObject::Create("Gun", &attachment.transform());
    go->SetActive(false);
    go->transform().SetLocalPosition(at);
    W* weapon = go->AddComponent<W>();
    weapon->ammoCounts = std::move(ammoCounts);
    weapon->fireRate = fireRate;
    wire(*weapon, *go);
    go->SetActive(true);
    return *weapon;
  }
  template <class W> W& Mount(engine::GameObject& attachment, std::vector<int> ammoCounts, float fireRate = 0.1f) {
    return Mount<W>(attachment, std::move(ammoCounts), fireRate, [](W&, engine::GameObject&) {});
  }
  /// The level's ammunition number, showing `start`.
  engine::Text& AmmoText(const std::string& start = "0") {
    if (ammo_ == nullptr) ammo_ = engine::GameObject::Create("AmmoCount")->AddComponent<engine::Text>();
    ammo_->text = start;
    return *ammo_;
  }
  /// What the ammunition number shows, as a number and as it reads.
  int Shown() const { return std::stoi(ammo_->text); }
  const std::string& ShownText() const { return ammo_->text; }

  /// A zombie standing at `at`, asleep as a template leaves it.
  game::Zombie& ZombieAt(const glm::vec3& at) {
    game::Zombie& zombie = zombies_.Make({zombie_test::Kind::Simple, 1, 0, 1, false});
    zombie.transform().SetPosition(at);
    return zombie;
  }
  /// A prop with a body on `layer`.
  static engine::GameObject& Prop(int layer, const glm::vec3& at, bool kinematic = true) {
    engine::GameObject* prop = engine::GameObject::Create("Prop");
    prop->SetLayer(layer);
    prop->transform().SetPosition(at);
    prop->AddComponent<engine::BoxCollider>();
    auto* body = prop->AddComponent<engine::Rigidbody>();
    body->isKinematic = kinematic;
    body->useGravity = false;
    return *prop;
  }
  /// A template carrying one effect, and the copies of it in the world.
  static engine::GameObject& EffectTemplate(const std::string& name) {
    engine::GameObject* effect = engine::GameObject::CreateTemplate(name);
    effect->AddComponent<engine::ParticleSystem>()->playOnAwake = false;
    return *effect;
  }
  static std::vector<engine::GameObject*> Copies(const engine::GameObject& original) {
    std::vector<engine::GameObject*> out;
    for (engine::ParticleSystem* p : engine::GameObject::FindObjectsOfType<engine::ParticleSystem>())
      if (p->gameObject().name() == original.name() + "(Clone)") out.push_back(&p->gameObject());
    return out;
  }

  /// The E key, which "Fire" reads, held or let go.
  void Fire(bool down) {
    EXPECT_TRUE(input_.keyboard().SetKey("e", down));
    fireHeld_ = down;
  }
  /// The heads-up display's fire button, which presses the same key on the on-screen keyboard.
  void FireButton(bool down) { EXPECT_TRUE(down ? input_.onScreen().Press("<Keyboard>/e") : input_.onScreen().Release("<Keyboard>/e")); }
  /// Presses or lets go only when that changes anything, as a finger on the button does.
  void FireWhile(bool held) {
    if (held != fireHeld_) Fire(held);
  }
  /// Whole physics steps (frames of one step each).
  void Steps(int n) { zombies_.Steps(n); }
  engine::Runtime& runtime() { return zombies_.runtime(); }
  engine::PhysicsWorld& physics() { return physics_; }
  /// The game's content folder, whose templates the shipped weapons come from.
  engine::Content& content() { return *contentOwner_; }

 private:
  static inline int count_ = 0;
  zombie_test::ZombieBench zombies_;
  engine::InputSystem input_;
  engine::PhysicsWorld physics_;
  std::unique_ptr<engine::Content> contentOwner_;
  engine::PreferenceStore store_;
  std::optional<engine::Service<engine::PreferenceStore>::Scope> prefsScope_;
  engine::Text* ammo_ = nullptr;
  bool fireHeld_ = false;
};

}  // namespace combat_test
