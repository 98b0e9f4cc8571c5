/*
 * Readies a car for trying out on a test track, with upgrade levels and weapons taken from the
 * rig's fields instead of the player's save. Awake settles which car is used, applies the levels
 * through a temporary preference store, remembers the weapon mounts and has Refit fit the weapons;
 * Start then turns the cameras from a replaced car to its successor. From there Update reads the
 * test keys, which change weapon or level, bring back the zombies or strike the car, and it also
 * deals timed blows and refills the tank. Refit depends on the mounts recorded in Awake, because
 * it destroys the attachments they were read from.
 */
#include "app/testbench/car_test_rig.h"

#include <algorithm>
#include <typeinfo>

#include <glm/gtc/constants.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/control_path.h"
#include "engine/input/input_system.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_store.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/text.h"
#include "engine/core/time.h"
#include "engine/render/virtual_camera.h"
#include "game/combat/car_weapons.h"
#include "game/combat/rocket_launcher.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_starter.h"
#include "game/state/cars_stats.h"
#include "game/state/car_color.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
#include "game/vehicle/car_controll.h"

namespace app {

VORNHAUL_COMPONENT(CarTestRig, engine::Behaviour) {
  VORNHAUL_FIELD(car);
  VORNHAUL_FIELD(drive);
  VORNHAUL_FIELD(refuel);
  VORNHAUL_FIELD(engineLevel);
  VORNHAUL_FIELD(wheelsLevel);
  VORNHAUL_FIELD(weaponsLevel);
  VORNHAUL_FIELD(armorLevel);
  VORNHAUL_FIELD(fuelLevel);
  VORNHAUL_FIELD(transmissionLevel);
  VORNHAUL_FIELD(brakeLevel);
  VORNHAUL_FIELD(turboLevel);
  VORNHAUL_FIELD(weaponKinds);
  VORNHAUL_FIELD(weaponTerms);
  VORNHAUL_FIELD(weaponKind);
  VORNHAUL_FIELD(ammoCount);
  VORNHAUL_FIELD(weaponName);
  VORNHAUL_FIELD(weaponLevelText);
  VORNHAUL_FIELD(autoFire);
  VORNHAUL_FIELD(zombie);
  VORNHAUL_FIELD(zombieSpots);
  VORNHAUL_FIELD(blowShare);
  VORNHAUL_FIELD(blowEvery);
  VORNHAUL_METHOD(NextWeapon);
  VORNHAUL_METHOD(NextWeaponLevel);
  VORNHAUL_METHOD(ZombiesBack);
  VORNHAUL_METHOD(Blow);
}

// Before the car's own Start, which gathers the wheels of the wheel set the levels chose.
void CarTestRig::Awake() {
  // Settled first, since the stats, mounts, paint and controls below must be those of the car that
  // stays.
  engine::GameObject* target = TakeChosenCar();
  if (target == nullptr) {
    engine::Log::Warn("car test rig '{}': no car to ready", name());
    return;
  }
  if (auto* stats = target->GetComponent<game::CarsStats>()) {
    // A store that lives for this call only and is never loaded, so it can never be saved.
    engine::PreferenceStore showroom{std::filesystem::path()};
    const std::string name = game::SaveKeys::CarName(target->name());
    const std::pair<std::string_view, int> levels[] = {
        {game::SaveKeys::kEngine, engineLevel},     {game::SaveKeys::kWheels, wheelsLevel},
        {game::SaveKeys::kWeapons, weaponsLevel},   {game::SaveKeys::kArmor, armorLevel},
        {game::SaveKeys::kFuel, fuelLevel},         {game::SaveKeys::kTransmission, transmissionLevel},
        {game::SaveKeys::kWheelBreakTorqueLevel, brakeLevel}, {game::SaveKeys::kTurbo, turboLevel}};
    for (const auto& [suffix, level] : levels) showroom.SetInt(game::SaveKeys::CarKey(name, suffix), level);
    {
      // While this scope lives, the showroom store stands in for the player's preferences, so
      // GetSaveParametrs reads the rig's levels. The inner braces end the scope before the store
      // it refers to is destroyed.
      engine::Service<engine::PreferenceStore>::Scope tryingOut(showroom);
      stats->GetSaveParametrs();
    }
    // Taken after the levels are applied, so that Update refills to what the chosen fuel level
    // gives.
    fullTank_ = stats->fuel;
    // Without a health bar the car's full health is never set, and no plate would ever break.
    if (auto* health = target->GetComponent<game::CarWeapons>(); health != nullptr && health->standartHp == 0)
      health->standartHp = stats->hP;
    // Both the car's own kind and its mounts have to be read before Refit below, which destroys
    // the attachments. If no kind matches, weaponKind keeps the value set on the rig.
    if (const int own = OwnKind(); own >= 0) weaponKind = own;
    for (const engine::Ref<engine::GameObject>& entry : stats->weaponObj)
      if (const engine::GameObject* mount = entry.get())
        mounts_.push_back({mount->name(), mount->transform().localPosition(), mount->transform().localRotation()});
  }
  // The track shows the car in its template's paint: its paint shop would save a paint choice.
  if (auto* paint = target->GetComponent<game::CarColor>()) paint->SetEnabled(false);
  if (auto* control = target->GetComponent<game::CarControll>(); control != nullptr && drive) {
    control->driveEnabled = true;
    if (engine::AudioSource* sound = control->engineSound.get()) sound->SetEnabled(true);
  }
  Refit();
  ZombiesBack();
}

// Returns the car to test: the placed one, unless the player's chosen car has another name, in
// which case a copy of the chosen one takes its place and pose. With no placed car it returns null
// even if one is chosen, as there is no pose to use.
engine::GameObject* CarTestRig::TakeChosenCar() {
  engine::GameObject* placed = car.get();
  const engine::GameObject* chosen = game::StaticScript::curCar.get();
  if (placed == nullptr || chosen == nullptr || game::SaveKeys::CarName(chosen->name()) == game::SaveKeys::CarName(placed->name()))
    return placed;
  engine::GameObject* swapped = engine::Object::Instantiate(*chosen, placed->transform().position(), placed->transform().rotation());
  swapped->SetActive(true);
  auto* from = placed->GetComponent<game::CarControll>();
  if (auto* to = swapped->GetComponent<game::CarControll>(); from != nullptr && to != nullptr) {
    // These gauge needles are handed over from the placed car's controls, so the new car moves the
    // ones the scene already shows.
    to->speedometrArrow = from->speedometrArrow;
    to->turboTimerArrow = from->turboTimerArrow;
    to->fuelArrow = from->fuelArrow;
  }
  // Switched off, so the placed car never starts (its activation volume would stay behind); it
  // goes once the scene's cameras, which may not be there yet, have been turned to the new one.
  placed->SetActive(false);
  // Kept for Start, which does its work only if this was set.
  replaced_ = placed;
  car = swapped;
  return swapped;
}

void CarTestRig::Start() {
  engine::GameObject* placed = replaced_.get();
  engine::GameObject* target = car.get();
  if (placed == nullptr || target == nullptr) return;
  for (engine::VirtualCamera* view : engine::GameObject::FindObjectsOfType<engine::VirtualCamera>()) {
    // Follow and look-at are compared separately, as a camera may use the car for just one of
    // them; a camera aimed at something else is left alone. The old car is destroyed only after
    // this loop, while its transform can still be compared.
    if (view->follow.get() == &placed->transform()) view->follow = &target->transform();
    if (view->lookAt.get() == &placed->transform()) view->lookAt = &target->transform();
  }
  engine::Object::Destroy(placed);
}

// Finds which entry of weaponKinds matches the weapon on the car's first mount, or -1 if there is
// no weapon or no match. Other mounts are not looked at.
int CarTestRig::OwnKind() const {
  const engine::GameObject* target = car.get();
  const auto* stats = target != nullptr ? target->GetComponent<game::CarsStats>() : nullptr;
  if (stats == nullptr || stats->weaponObj.empty() || stats->weaponObj.front().get() == nullptr) return -1;
  // A kind is told by its weapon behaviour, and a launcher's also by what it launches.
  const auto weaponOf = [](const engine::GameObject& attachment) -> const game::Weapon* {
    for (std::size_t i = 0; i < attachment.transform().childCount(); ++i)
      if (const game::Weapon* weapon = game::WeaponStarter::FirstWeapon(attachment.transform().GetChild(i)->gameObject())) return weapon;
    return nullptr;
  };
  const game::Weapon* own = weaponOf(*stats->weaponObj.front());
  if (own == nullptr) return -1;
  const auto* ownLauncher = dynamic_cast<const game::RocketLauncher*>(own);
  for (std::size_t k = 0; k < weaponKinds.size(); ++k) {
    const engine::GameObject* kind = weaponKinds[k].get();
    const game::Weapon* weapon = kind != nullptr ? weaponOf(*kind) : nullptr;
    // Compares the exact class, so a weapon derived from the car's own does not count as the same
    // kind.
    if (weapon == nullptr || typeid(*weapon) != typeid(*own)) continue;
    const auto* launcher = dynamic_cast<const game::RocketLauncher*>(weapon);
    // Launchers of one class still differ by rocketType, so the search goes on past a launcher
    // with another type. The launcher pointer is read only when the car's own weapon is a
    // launcher, and equal classes then make it non-null.
    if (ownLauncher == nullptr || launcher->rocketType == ownLauncher->rocketType) return int(k);
  }
  return -1;
}

void CarTestRig::Blow() {
  engine::GameObject* target = car.get();
  auto* health = target != nullptr ? target->GetComponent<game::CarWeapons>() : nullptr;
  if (health == nullptr) return;
  // The share is cut to whole points but is at least 1: 250 health at a share of 0.25 loses 62,
  // while 3 health gives 0.75 and still loses 1.
  health->Damage(std::max(1, int(float(health->standartHp) * blowShare)));
}

void CarTestRig::ZombiesBack() {
  // Zombies already gone read as null here and are skipped. The list is emptied before the
  // template check, so a rig without a zombie template ends up with none standing.
  for (const engine::Ref<engine::GameObject>& stood : zombies_)
    if (engine::GameObject* old = stood.get()) engine::Object::Destroy(old);
  zombies_.clear();
  const engine::GameObject* original = zombie.get();
  if (original == nullptr) return;
  // Turned to face the car at the start, which looks up the road.
  const glm::quat facing = glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
  for (const glm::vec3& spot : zombieSpots) zombies_.emplace_back(engine::Object::Instantiate(*original, spot, facing));
}

void CarTestRig::NextWeapon() {
  if (weaponKinds.empty()) return;
  // Clamped before stepping, as the field may hold any number: with 4 kinds, 3 wraps to 0, and an
  // 8 is taken as 3 and wraps as well.
  weaponKind = (std::clamp(weaponKind, 0, int(weaponKinds.size()) - 1) + 1) % int(weaponKinds.size());
  Refit();
}

void CarTestRig::NextWeaponLevel() {
  // Level 0 is a level too, hence the + 1 in the modulus: with a top level of 3, 3 would go to (3
  // + 1) % 4 = 0, where no mount is shown.
  weaponsLevel = (std::clamp(weaponsLevel, 0, kTopWeaponLevel) + 1) % (kTopWeaponLevel + 1);
  Refit();
}

// Replaces the attachments on the car with copies of the chosen kind, one per recorded mount. The
// checks come before anything is destroyed, so a kind without a template leaves the present
// weapons in place.
void CarTestRig::Refit() {
  engine::GameObject* target = car.get();
  auto* stats = target != nullptr ? target->GetComponent<game::CarsStats>() : nullptr;
  if (stats == nullptr || weaponKinds.empty()) return;
  weaponKind = std::clamp(weaponKind, 0, int(weaponKinds.size()) - 1);
  weaponsLevel = std::clamp(weaponsLevel, 0, kTopWeaponLevel);
  const engine::GameObject* kind = weaponKinds[std::size_t(weaponKind)].get();
  if (kind == nullptr) {
    engine::Log::Warn("car test rig '{}': weapon kind {} names no template", name(), weaponKind);
    return;
  }
  for (const engine::Ref<engine::GameObject>& old : stats->weaponObj)
    if (engine::GameObject* fitted = old.get()) engine::Object::Destroy(fitted);
  stats->weaponObj.clear();
  for (std::size_t i = 0; i < mounts_.size(); ++i) {
    engine::GameObject* fitted = engine::Object::Instantiate(*kind, &target->transform());
    // Named as the mount it replaces, so the attachment keeps the car's own fly-in flag.
    fitted->SetName(mounts_[i].name);
    fitted->transform().SetLocalPosition(mounts_[i].position);
    fitted->transform().SetLocalRotation(mounts_[i].rotation);
    // Each mount gets its weapon, but only the first weaponsLevel are switched on: at level 2 with
    // 3 mounts, mounts 0 and 1 show and the third stays hidden.
    fitted->SetActive(int(i) < weaponsLevel);
    stats->weaponObj.emplace_back(fitted);
  }
  if (engine::Text* number = ammoCount.get()) number->text = "0";
  {
    // The weapons read their level once, here, from the rig's own store that is never saved.
    engine::PreferenceStore showroom{std::filesystem::path()};
    showroom.SetInt(game::SaveKeys::CarKey(target->name(), game::SaveKeys::kWeapons), weaponsLevel);
    engine::Service<engine::PreferenceStore>::Scope tryingOut(showroom);
    game::WeaponStarter::StartAll(*stats, ammoCount);
  }
  // The list of terms may be shorter than the list of kinds; the label then keeps its former text.
  if (engine::Text* label = weaponName.get(); label != nullptr && std::size_t(weaponKind) < weaponTerms.size())
    label->SetTerm(weaponTerms[std::size_t(weaponKind)]);
  if (engine::Text* level = weaponLevelText.get()) level->text = std::to_string(weaponsLevel);
}

void CarTestRig::FollowKeys() {
  engine::InputSystem* input = engine::InputSystem::Get();
  if (input == nullptr) return;
  // True only on the frame a key goes down, so holding it does not cycle through the weapons. The
  // held flag must be updated each frame, which is why the calls below stand as separate
  // statements. A path that does not parse counts as not pressed.
  const auto pressed = [&](const char* path, bool& held) {
    const std::optional<engine::ControlPath> control = engine::ControlPath::Parse(path);
    const bool down = control && input->Read(*control).x >= 0.5f;
    const bool press = down && !held;
    held = down;
    return press;
  };
  if (pressed(kNextWeaponKey, nextWeaponHeld_)) NextWeapon();
  if (pressed(kNextLevelKey, nextLevelHeld_)) NextWeaponLevel();
  if (pressed(kZombiesBackKey, zombiesBackHeld_)) ZombiesBack();
  if (pressed(kBlowKey, blowHeld_)) Blow();
  if (autoFire) input->onScreen().Press(kFireKey);
}

void CarTestRig::Update() {
  FollowKeys();
  if (blowEvery > 0.0f) {
    sinceBlow_ += engine::Time::deltaTime();
    if (sinceBlow_ >= blowEvery) {
      // Subtracting keeps the remainder: with a blow every 2 seconds and 2.1 counted, 0.1 carries
      // over and the average pace holds. A long frame still deals one blow, and any backlog is
      // worked off one per frame.
      sinceBlow_ -= blowEvery;
      Blow();
    }
  }
  engine::GameObject* target = car.get();
  if (!refuel || target == nullptr) return;
  auto* stats = target->GetComponent<game::CarsStats>();
  // Refilled in one go once below 1, so the needle can be watched falling through nearly the whole
  // tank first.
  if (stats != nullptr && stats->fuel < 1.0f) stats->fuel = fullTank_;
}

}  // namespace app
