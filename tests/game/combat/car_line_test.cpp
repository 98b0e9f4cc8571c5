// The six cars as the game ships them: their level tables as long as the upgrades' steps, their
// classes and health rising and their armour factors falling car by car, one weapon kind each and
// all six between them, no attachment's fly-in flag shared by two cars or equal to a saved key;
// each car's weapon killing a zombie in its reach at weapon level 1, and its three plates breaking
// off as debris, one a blow. The templates are read once for the whole suite.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/reflect/project_settings.h"
#include "engine/reflect/template_library.h"
#include "game/combat/car_weapons.h"
#include "game/combat/electro_gun.h"
#include "game/combat/fire_gun.h"
#include "game/combat/freeze_gun.h"
#include "game/combat/machine_gun.h"
#include "game/combat/rocket_launcher.h"
#include "game/combat/weapon_starter.h"
#include "game/combat/weapons_bench.h"
#include "game/state/car_color.h"
#include "game/state/cars_stats.h"
#include "game/state/save_keys.h"
#include "game/state/upgrade_steps.h"

namespace combat_test {
namespace {

const glm::quat kLevel(1.0f, 0.0f, 0.0f, 0.0f);
constexpr std::array<const char*, 6> kCars = {"Car1", "Car2", "Car3", "Car4", "Car5", "Car6"};

// The kind of weapon an attachment carries: its behaviour, and for a launcher what it launches.
std::string KindOf(const engine::GameObject& attachment) {
  for (std::size_t i = 0; i < attachment.transform().childCount(); ++i) {
    const game::Weapon* weapon = game::WeaponStarter::FirstWeapon(attachment.transform().GetChild(i)->gameObject());
    if (weapon == nullptr) continue;
    if (dynamic_cast<const game::MachineGun*>(weapon)) return "machine gun";
    if (const auto* launcher = dynamic_cast<const game::RocketLauncher*>(weapon))
      return launcher->rocketType == game::RocketLauncher::RocketType::Disk ? "saw disk" : "rocket";
    if (dynamic_cast<const game::FireGun*>(weapon)) return "flame";
    if (dynamic_cast<const game::FreezeGun*>(weapon)) return "freeze";
    if (dynamic_cast<const game::ElectroGun*>(weapon)) return "electro";
  }
  return "none";
}

class ShippedCars : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    bench_ = new WeaponBench();
    // The project's layers: a rocket leaving a car passes through the car's activation volume.
    std::array<std::uint32_t, 32> masks{};
    for (int layer = 0; layer < 32; ++layer) masks[std::size_t(layer)] = bench_->content().project().CollisionMask(layer);
    bench_->physics().SetLayerMasks(masks);
    for (const char* car : kCars) {
      const engine::LoadResult<engine::GameObject*> loaded = bench_->content().templates().Load(car);
      templates_[car] = loaded ? *loaded : nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete bench_;
    bench_ = nullptr;
    templates_.clear();
  }
  void SetUp() override {
    for (const char* car : kCars) ASSERT_NE(templates_[car], nullptr) << car << " does not load";
    game::StaticScript::Reset();
  }
  void TearDown() override { game::StaticScript::Reset(); }

  static const game::CarsStats& StatsOf(const char* car) { return *templates_[car]->GetComponent<game::CarsStats>(); }
  /// A copy of the car held still at `at` with every upgrade at `level`, as a level readies it.
  static engine::GameObject& Ready(const char* name, int level, const glm::vec3& at) {
    for (std::string_view upgrade : game::UpgradeSteps::Names())
      engine::PlayerPrefs::SetInt(game::SaveKeys::CarKey(name, upgrade), level);
    engine::GameObject* car = bench_->content().templates().Instantiate(name, at, kLevel);
    car->GetComponent<engine::Rigidbody>()->SetKinematic(true);
    auto* stats = car->GetComponent<game::CarsStats>();
    stats->GetSaveParametrs();
    game::WeaponStarter::StartAll(*stats, &bench_->AmmoText("0"));
    return *car;
  }

  static inline WeaponBench* bench_ = nullptr;
  static inline std::map<std::string, engine::GameObject*> templates_;
};

TEST_F(ShippedCars, TheirTablesRiseWithTheClassAndTheirWeaponsAndFlagsAreTheirOwn) {
  const std::shared_ptr<const game::UpgradeSteps> steps = game::UpgradeSteps::Current();
  ASSERT_NE(steps, nullptr);
  EXPECT_EQ(steps->cars, std::vector<std::string>(kCars.begin(), kCars.end())) << "the garage's list holds every car";
  std::set<std::string> kinds;
  std::map<std::string, std::string> flags;  // fly-in flag -> car
  std::set<std::string> savedKeys;
  const game::CarsStats* previous = nullptr;
  for (const char* name : kCars) {
    SCOPED_TRACE(name);
    const game::CarsStats& stats = StatsOf(name);
    const std::pair<const char*, std::size_t> tables[] = {
        {"Armor", stats.hPLevels.size()},           {"Fuel", stats.fuelLevels.size()},
        {"Turbo", stats.turboTimeLevels.size()},    {"Transmission", stats.wheelSpeedLevels.size()},
        {"Engine", stats.wheelTorqueLevels.size()}, {"wheelBreakTorqueLevel", stats.wheelBreakTorqueLevels.size()},
        {"Wheels", stats.wheelsObj.size()}};
    for (const auto& [upgrade, size] : tables) EXPECT_EQ(size, std::size_t(steps->StepsOf(upgrade) + 1)) << upgrade;
    EXPECT_EQ(stats.armorObj.size(), 3u);
    EXPECT_GE(stats.armorStrenght.size(), 4u);
    if (previous != nullptr) {
      EXPECT_GE(stats.carForLevel, previous->carForLevel) << "a later car keeps its health on as many levels";
      EXPECT_GT(stats.price, previous->price);
      EXPECT_GT(stats.hPLevels.front(), previous->hPLevels.front());
      EXPECT_LT(stats.armorStrenght.front(), previous->armorStrenght.front()) << "less of a blow's braking gets through";
    }
    previous = &stats;

    ASSERT_FALSE(stats.weaponObj.empty());
    std::set<std::string> own;
    for (const auto& mount : stats.weaponObj) own.insert(KindOf(*mount));
    EXPECT_EQ(own.size(), 1u) << "one weapon kind a car";
    kinds.insert(*own.begin());

    const std::vector<std::string> keys = game::SaveKeys::CarKeys(name);
    savedKeys.insert(keys.begin(), keys.end());
    std::vector<const engine::GameObject*> attachments;
    for (const auto* list : {&stats.armorObj, &stats.weaponObj})
      for (const auto& entry : *list) attachments.push_back(entry.get());
    attachments.push_back(stats.turboObj.get());
    for (const engine::GameObject* attachment : attachments) {
      ASSERT_NE(attachment, nullptr);
      EXPECT_EQ(attachment->transform().parent(), &templates_[name]->transform()) << attachment->name();
      const auto [at, added] = flags.emplace(game::SaveKeys::AttachmentKey(name, attachment->name()), name);
      EXPECT_TRUE(added) << at->first << " is also " << at->second << "'s";
    }
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"machine gun", "rocket", "saw disk", "flame", "freeze", "electro"}));
  for (std::string_view key : game::SaveKeys::kGlobalKeys) savedKeys.emplace(key);
  for (const auto& [flag, car] : flags) EXPECT_EQ(savedKeys.count(flag), 0u) << car << "'s flag " << flag << " is a saved key";
}

// A level's car wears the paint saved for it: each car carries its paint shop, its own paint
// first and six in all, painting its body.
TEST_F(ShippedCars, EachCarWearsItsSavedPaintInALevel) {
  for (const char* name : kCars) {
    SCOPED_TRACE(name);
    const auto* shop = templates_[name]->GetComponent<game::CarColor>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->materials.size(), 6u);
    const engine::Transform* body = templates_[name]->transform().Find("Body");
    ASSERT_NE(body, nullptr);
    const auto* own = body->gameObject().GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(shop->materials.front()->name(), own->sharedMaterial->name()) << "its own paint comes first";
    const std::string chosen = shop->materials[3]->name();
    engine::PlayerPrefs::SetString(game::SaveKeys::CarKey(name, game::SaveKeys::kMaterial), chosen);
    engine::GameObject* car = bench_->content().templates().Instantiate(name, glm::vec3(0, 50, 0), kLevel);
    car->GetComponent<engine::Rigidbody>()->SetKinematic(true);
    bench_->runtime().RunFrames(1, 1.0 / 60.0);
    const auto* painted = car->transform().Find("Body")->gameObject().GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(painted->sharedMaterial->name(), chosen);
    engine::Object::DestroyImmediate(car);
  }
}

TEST_F(ShippedCars, EachCarsWeaponKillsAZombieInItsReachAtWeaponLevelOne) {
  // Metres ahead of the first mount where the zombie stands, by what the weapon reaches.
  const std::map<std::string, float> reach = {{"machine gun", 9.0f}, {"rocket", 14.0f}, {"saw disk", 10.0f},
                                              {"flame", 4.5f},       {"freeze", 4.5f},  {"electro", 8.0f}};
  float x = 0.0f;
  for (const char* name : kCars) {
    SCOPED_TRACE(name);
    // Each car on ground of its own, out of the way of what the one before it launched.
    x += 40.0f;
    engine::GameObject& car = Ready(name, 1, {x, 0.1f, 0.0f});
    const game::CarsStats& stats = *car.GetComponent<game::CarsStats>();
    engine::GameObject& mount = *stats.weaponObj.front();
    ASSERT_TRUE(mount.activeInHierarchy());
    const std::string kind = KindOf(mount);
    const glm::vec3 gun = mount.transform().position();
    engine::GameObject* standing =
        bench_->content().templates().Instantiate("ZombieSimple", {gun.x, 0.0f, gun.z + reach.at(kind)}, kLevel);
    game::Zombie& zombie = *standing->GetComponent<game::Zombie>();
    const int rounds = bench_->Shown();
    bench_->Steps(1);
    bench_->Fire(true);
    bench_->Steps(100);
    bench_->Fire(false);
    EXPECT_TRUE(kind == "freeze" ? zombie.frozen() : zombie.triggered) << kind;
    EXPECT_LT(bench_->Shown(), rounds) << "rounds were spent";
    bench_->Steps(1);
    engine::Object::DestroyImmediate(&car);
    engine::Object::DestroyImmediate(standing);
  }
}

TEST_F(ShippedCars, EachCarsPlatesBreakOffAsDebrisOneABlow) {
  float x = 0.0f;
  for (const char* name : kCars) {
    SCOPED_TRACE(name);
    x -= 40.0f;
    engine::GameObject& car = Ready(name, 3, {x, 0.1f, 0.0f});
    const game::CarsStats& stats = *car.GetComponent<game::CarsStats>();
    auto& health = *car.GetComponent<game::CarWeapons>();
    // A level's health bar would have set the full health; this car is parked without one.
    health.standartHp = stats.hP;
    bench_->Steps(1);
    std::vector<std::vector<engine::Ref<engine::GameObject>>> pieces;
    for (const auto& plate : stats.armorObj) {
      ASSERT_TRUE(plate->activeSelf()) << "armour level 3 fits all three";
      ASSERT_GT(plate->transform().childCount(), 0u);
      pieces.emplace_back();
      for (std::size_t i = 0; i < plate->transform().childCount(); ++i) pieces.back().emplace_back(&plate->transform().GetChild(i)->gameObject());
    }
    // Down to 65 %, 45 % and 25 % of full health: below each plate's share in turn.
    const int full = health.standartHp;
    for (std::size_t k = 0; k < 3; ++k) {
      health.Damage(k == 0 ? full * 35 / 100 : full * 20 / 100);
      for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(stats.armorObj[j]->activeSelf(), j > k) << "blow " << k << ", plate " << j;
      for (const engine::Ref<engine::GameObject>& piece : pieces[k]) {
        ASSERT_TRUE(piece);
        EXPECT_NE(piece->transform().parent(), &stats.armorObj[k]->transform()) << piece->name() << " left its plate";
        EXPECT_NE(piece->GetComponent<engine::Rigidbody>(), nullptr) << piece->name() << " falls as debris";
      }
    }
    bench_->Steps(10);
    for (const auto& plate : pieces)
      for (const engine::Ref<engine::GameObject>& piece : plate)
        if (piece) engine::Object::DestroyImmediate(piece.get());
    engine::Object::DestroyImmediate(&car);
  }
}

}  // namespace
}  // namespace combat_test
