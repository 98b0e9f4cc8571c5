// The car spawner starts the car's weapons: every weapon child of every weapon attachment, shown
// or hidden, the first of each child's weapons by precedence, each adding its level's rounds to
// the level's one ammunition number.
#include <gtest/gtest.h>

#include "game/combat/electro_gun.h"
#include "game/combat/fire_gun.h"
#include "game/combat/freeze_gun.h"
#include "game/combat/machine_gun.h"
#include "game/combat/weapons_bench.h"
#include "game/level/player_spawner.h"
#include "game/state/cars_stats.h"

namespace combat_test {
namespace {

template <class W> W& Arm(engine::GameObject& child, std::vector<int> ammo) {
  W* weapon = child.AddComponent<W>();
  weapon->ammoCounts = std::move(ammo);
  return *weapon;
}

engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
  return *engine::GameObject::Create(name, &parent.transform());
}

TEST(PlayerSpawnerWeapons, EveryAttachmentsWeaponsAddTheirRoundsToTheStartingNumber) {
  WeaponBench bench;
  engine::PlayerPrefs::SetInt("Car7Weapons", 2);
  // The car's template as the garage hands it over: its weapon attachments hidden.
  engine::GameObject* car = engine::GameObject::CreateTemplate("Car7");
  auto* stats = car->AddComponent<game::CarsStats>();
  stats->hPLevels = {100};
  stats->fuelLevels = {10.0f};
  stats->turboTimeLevels = {0.0f};
  stats->wheelSpeedLevels = {1000};
  stats->wheelTorqueLevels = {100};
  stats->wheelBreakTorqueLevels = {100.0f};
  for (const char* name : {"Front", "Roof", "Rear"}) {
    engine::GameObject& attachment = Child(*car, name);
    attachment.SetActive(false);
    stats->weaponObj.emplace_back(&attachment);
  }
  engine::GameObject& front = *stats->weaponObj[0];
  Arm<game::MachineGun>(Child(front, "Gun"), {10, 20});
  engine::GameObject& both = Child(front, "Both");
  Arm<game::FireGun>(both, {7, 8});
  Arm<game::MachineGun>(both, {30, 40});  // a machine gun goes before a flame, whatever their order
  Child(front, "Bracket");                 // no weapon on it
  engine::GameObject& roof = Child(*stats->weaponObj[1], "Coil");
  Arm<game::FreezeGun>(roof, {3, 4});
  Arm<game::ElectroGun>(roof, {1, 2});  // and an electro gun before a freezing spray
  Arm<game::FreezeGun>(Child(*stats->weaponObj[2], "Spray"), {100, 200});
  stats->weaponObj.emplace_back();  // an unset entry is passed over
  game::StaticScript::curCar = car;

  engine::GameObject* level = engine::GameObject::Create("GameManager");
  level->SetActive(false);
  auto* spawner = level->AddComponent<game::PlayerSpawner>();
  spawner->ammoCount = &bench.AmmoText("5");
  level->SetActive(true);

  ASSERT_TRUE(spawner->curCar);
  EXPECT_EQ(bench.Shown(), 5 + 20 + 40 + 2 + 200);
  const game::CarsStats& placed = *spawner->curCar->GetComponent<game::CarsStats>();
  EXPECT_TRUE(placed.weaponObj[1]->activeSelf());
  EXPECT_FALSE(placed.weaponObj[2]->activeSelf()) << "level 2 shows two attachments";
  const engine::Transform& placedFront = placed.weaponObj[0]->transform();
  const engine::GameObject& placedBoth = placedFront.Find("Both")->gameObject();
  EXPECT_FALSE(placedBoth.GetComponent<game::FireGun>()->ammoCountText) << "only the first weapon of a child starts";
  EXPECT_EQ(placedBoth.GetComponent<game::MachineGun>()->curLevel, 2);
  const engine::GameObject& placedCoil = placed.weaponObj[1]->transform().Find("Coil")->gameObject();
  EXPECT_EQ(placedCoil.GetComponent<game::FreezeGun>()->curLevel, 0);
  EXPECT_EQ(placedCoil.GetComponent<game::ElectroGun>()->curLevel, 2);
  const game::FreezeGun& hidden = *placed.weaponObj[2]->transform().Find("Spray")->gameObject().GetComponent<game::FreezeGun>();
  EXPECT_EQ(hidden.curLevel, 2) << "a hidden attachment's weapon starts too";
  EXPECT_EQ(hidden.ammoCountText.get(), spawner->ammoCount.get());
}

}  // namespace
}  // namespace combat_test
