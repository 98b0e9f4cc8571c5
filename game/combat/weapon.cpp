/*
 * Turns the Fire action into shots and keeps the ammunition count. The action's callback stores
 * the value, and a derived weapon such as the launcher polls firing() and CountDown() in its
 * physics step before it spends a round. Ammunition is kept twice: as this weapon's counter in
 * ammoCounts, and as a total that exists only as the text of the shared display, which is parsed,
 * changed and written back. StartGame has to run before anything fires, since it sets the level
 * and ammoIndex_.
 */
#include "game/combat/weapon.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/text.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
#include "game/vehicle/car_controller.h"
#include "game/zombies/zombie.h"

namespace game {

VORNHAUL_COMPONENT(Weapon, engine::Behaviour) {
  VORNHAUL_FIELD(fireRate);
  VORNHAUL_FIELD(ammoCounts);
  VORNHAUL_FIELD(ammoCountText);
}

namespace {
// Per physics step, whatever the step's length: the weapons' fire rates are tuned to it.
constexpr float kCountdownPerStep = 0.01f;
}  // namespace

Weapon::Weapon() = default;
Weapon::~Weapon() = default;

// The members left out start at their defaults, so a copy has no level and no ammunition entry and
// cannot fire before its own StartGame. ammoCounts is copied as it stands, less the rounds already
// fired.
Weapon::Weapon(const Weapon& other)
    : engine::Behaviour(other), fireRate(other.fireRate), ammoCounts(other.ammoCounts), ammoCountText(other.ammoCountText) {}

void Weapon::Awake() {
  engine::LoadResult<std::unique_ptr<CarController>> opened = CarController::Open();
  if (!opened) {
    // A weapon that ignores its button would look broken in a level that looks started.
    ReportBrokenContent(std::string("the weapon's controls do not load: ") + opened.error().what());
    return;
  }
  inputs = std::move(*opened);
  // "Fire" passes every change through: 1 on press, 0 on release.
  inputs->Car().Fire()->AddPerformed([this](const engine::InputAction& action) { OnFireAction(action.ReadFloat()); });
}

void Weapon::OnEnable() {
  if (inputs) inputs->Car().Enable();
}

void Weapon::OnDisable() {
  if (inputs) inputs->Car().Disable();
}

void Weapon::OnFireAction(float value) {
  fire = value;
  if (PressRestartsCountdown()) tempDelayForFire = 0.0f;
  OnFirePressed(value);
}

void Weapon::StartGame() {
  const engine::Transform* attachment = transform().parent();
  const engine::Transform* car = attachment != nullptr ? attachment->parent() : nullptr;
  if (car == nullptr) {
    engine::Log::Warn("weapon '{}' is not on an attachment of a car: it has no weapon level and never fires", name());
    return;
  }
  const std::string key = SaveKeys::CarKey(car->gameObject().name(), SaveKeys::kWeapons);
  if (!engine::PlayerPrefs::HasKey(key)) return;
  curLevel = engine::PlayerPrefs::GetInt(key);
  if (curLevel <= 0) return;
  if (ammoCounts.empty()) {
    engine::Log::Warn("weapon '{}' has no ammunition table: at weapon level {} it never fires", name(), curLevel);
    return;
  }
  // A level past the table (a store edited by hand, a table shorter than the upgrade's steps) uses
  // the last entry instead of reading past it.
  const int entries = static_cast<int>(std::min<std::size_t>(ammoCounts.size(), std::numeric_limits<int>::max()));
  if (curLevel > entries)
    engine::Log::Warn("weapon '{}': {} is {} but ammoCounts has {} entries; using the last", name(), key, curLevel, entries);
  // Levels count from 1 and entries from 0: with 5 entries, level 3 uses index 2 and level 7 uses
  // index 4.
  ammoIndex_ = std::min(curLevel, entries) - 1;
  // Adds to the number already shown, so weapons of 50 and 20 rounds bring a display at 0 to 70.
  // Calling StartGame twice would count the rounds twice.
  if (ammoCountText) Show(ShownNumber() + ammoCounts[static_cast<std::size_t>(ammoIndex_)]);
}

int Weapon::ammo() const {
  return ammoIndex_ >= 0 ? ammoCounts[static_cast<std::size_t>(ammoIndex_)] : 0;
}

bool Weapon::firing() const { return fire > 0.0f && curLevel >= 1 && ammo() > 0; }

// The step that finds the countdown at or below 0 fires and restores it. With a fireRate of 0.1,
// about ten steps then lower it without a shot.
bool Weapon::CountDown() {
  if (tempDelayForFire <= 0.0f) {
    tempDelayForFire = fireRate;
    return true;
  }
  tempDelayForFire -= kCountdownPerStep;
  return false;
}

void Weapon::SpendShot() {
  TakeRound();
  ShowRoundSpent();
}

void Weapon::TakeRound() {
  if (ammoIndex_ >= 0) ammoCounts[static_cast<std::size_t>(ammoIndex_)] -= 1;
  StaticScript::combatTally.shotsFired += 1;
}

void Weapon::ShowRoundSpent() {
  if (ammoCountText) Show(ShownNumber() - 1);
}

long long Weapon::ShownNumber() {
  const std::string& shown = ammoCountText->text;
  long long number = 0;
  const char* end = shown.data() + shown.size();
  const auto [stop, error] = std::from_chars(shown.data(), end, number);
  // An empty text, trailing characters and a number too large for the type all end here.
  if (error != std::errc() || stop != end) {
    WarnOnce(saidNotANumber_, "the ammunition display does not show a whole number; counting it from 0");
    return 0;
  }
  return number;
}

// The number is written into the text's own storage: a shot allocates nothing.
void Weapon::Show(long long number) {
  // Within 32 bits the longest result is -2147483648, 11 characters, so the 16-byte buffer is
  // enough.
  number = std::clamp<long long>(number, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  char digits[16];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  if (error == std::errc()) ammoCountText->text.assign(digits, end);
}

const std::vector<Zombie*>& Weapon::ZombiesInSpray(const engine::GameObject* centre, const engine::BoxCollider* box) {
  // Cleared before the early returns, so a search that cannot run gives an empty list and not the
  // zombies of the one before.
  zombies_.clear();
  engine::PhysicsWorld* world = engine::PhysicsWorld::Get();
  if (box == nullptr) {
    WarnOnce(saidNoSpray_, "the spray has no box collider to size it: it reaches nothing");
    return zombies_;
  }
  if (world == nullptr) return zombies_;
  const glm::vec3 at = centre != nullptr ? centre->transform().position() : transform().position();
  // World-aligned whatever the car's heading, and twice the collider's size.
  world->OverlapBox(at, box->size, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), found_);
  // One entry is added per collider found, so a zombie with several colliders can be listed more
  // than once.
  for (engine::Collider* collider : found_)
    if (Zombie* zombie = collider->gameObject().GetComponent<Zombie>()) zombies_.push_back(zombie);
  return zombies_;
}

void Weapon::WarnOnce(bool& said, const char* what) {
  if (said) return;
  said = true;
  engine::Log::Warn("weapon '{}': {}", name(), what);
}

}  // namespace game
