// The weapons as the game ships them: Car1's attachments straight under the car, its roof gun firing
// at weapon level 1 and its turbo's fly-in once per saved game; each of the six weapon attachments
// killing a zombie in its reach from a car; projectiles and the rocket's explosion leaving the
// world once spent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/template_library.h"
#include "game/combat/expiry.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_starter.h"
#include "game/combat/weapons_bench.h"
#include "game/state/cars_stats.h"
#include "game/state/save_keys.h"

namespace combat_test {
namespace {

const glm::quat kLevel(1.0f, 0.0f, 0.0f, 0.0f);

// The real Car1 held still where it stands, its saved levels applied and its weapons started as the
// car spawner starts them.
struct ShippedCar {
  engine::GameObject* car;
  game::CarsStats* stats;
};

ShippedCar Car1(WeaponBench& bench, int weaponLevel, int turboLevel = 0) {
  engine::PlayerPrefs::SetInt("Car1Weapons", weaponLevel);
  engine::PlayerPrefs::SetInt("Car1Turbo", turboLevel);
  engine::GameObject* car = bench.content().templates().Instantiate("Car1", {0.0f, 0.1f, 0.0f}, kLevel);
  car->GetComponent<engine::Rigidbody>()->SetKinematic(true);
  auto* stats = car->GetComponent<game::CarsStats>();
  stats->GetSaveParametrs();
  game::WeaponStarter::StartAll(*stats, &bench.AmmoText("0"));
  return {car, stats};
}

TEST(ShippedWeapons, Car1sAttachmentsAreTheCarsOwnChildren) {
  WeaponBench bench;
  const ShippedCar car = Car1(bench, 0);
  std::vector<const engine::GameObject*> attachments;
  for (const auto* list : {&car.stats->armorObj, &car.stats->weaponObj})
    for (const auto& entry : *list) attachments.push_back(entry.get());
  attachments.push_back(car.stats->turboObj.get());
  ASSERT_EQ(attachments.size(), 7u);
  for (const engine::GameObject* attachment : attachments) {
    ASSERT_NE(attachment, nullptr);
    SCOPED_TRACE(attachment->name());
    EXPECT_EQ(attachment->transform().parent(), &car.car->transform());
    const std::vector<std::string> taken = game::SaveKeys::CarKeys("Car1");
    EXPECT_EQ(std::count(taken.begin(), taken.end(), game::SaveKeys::AttachmentKey("Car1", attachment->name())), 0);
  }
}

TEST(ShippedWeapons, Car1sRoofGunKillsAZombieInReachAtWeaponLevelOne) {
  WeaponBench bench;
  game::StaticScript::Reset();
  const ShippedCar car = Car1(bench, 1);
  ASSERT_TRUE(car.stats->weaponObj[0]->activeInHierarchy());
  EXPECT_FALSE(car.stats->weaponObj[1]->activeInHierarchy()) << "level 1 fits the roof gun only";
  // Every gun, fitted or not, adds its level's rounds to the number shown.
  const int start = bench.Shown();
  EXPECT_EQ(start, 3 * 80);
  game::Zombie& zombie = bench.ZombieAt({0.0f, 0.0f, 10.0f});
  bench.Steps(1);
  bench.Fire(true);
  bench.Steps(3);
  EXPECT_TRUE(zombie.triggered);
  EXPECT_EQ(game::StaticScript::killedZombies, 1);
  EXPECT_EQ(bench.Shown(), start - 1);
  game::StaticScript::Reset();
}

TEST(ShippedWeapons, Car1sTurboFliesInOncePerSavedGame) {
  WeaponBench bench;
  const ShippedCar car = Car1(bench, 0, 1);
  engine::GameObject& turbo = *car.stats->turboObj;
  ASSERT_TRUE(turbo.activeInHierarchy());
  engine::Transform& pipe = *turbo.transform().GetChild(0);
  const glm::vec3 home = pipe.position();
  const auto flyIn = [&] {
    car.stats->ActivateAtachmentsAnim();
    return glm::distance(pipe.position(), home);
  };
  EXPECT_NEAR(flyIn(), 1.0f, 1e-3f) << "the pipe bursts out";
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("Car1TurboKit"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Car1Turbo"), 1) << "the flag is not the turbo's level";
  bench.Steps(60);
  EXPECT_NEAR(glm::distance(pipe.position(), home), 0.0f, 1e-3f) << "and slides home";
  EXPECT_NEAR(flyIn(), 0.0f, 1e-6f) << "once per saved game";
  engine::PlayerPrefs::DeleteAll();
  EXPECT_NEAR(flyIn(), 1.0f, 1e-3f) << "an emptied store plays it again";
}

struct Kind {
  const char* attachment;
  float ahead;  // where the zombie stands, in metres ahead of the car's roof
  bool freezes;
};

TEST(ShippedWeapons, EachAttachmentKillsAZombieInItsReachAtWeaponLevelOne) {
  const Kind kinds[] = {
      {"WeaponMachineGun", 9.0f, false},  {"WeaponRocketLauncher", 14.0f, false}, {"WeaponSawLauncher", 10.0f, false},
      {"WeaponFlameThrower", 4.5f, false}, {"WeaponFreezeSpray", 4.5f, true},      {"WeaponElectroGun", 8.0f, false},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.attachment);
    WeaponBench bench;
    engine::GameObject& car = bench.Car(1);
    engine::GameObject* fitted =
        bench.content().templates().Instantiate(kind.attachment, {0.0f, 1.4f, 0.0f}, kLevel, &car.transform());
    ASSERT_NE(fitted, nullptr);
    fitted->SetActive(true);
    auto* stats = car.AddComponent<game::CarsStats>();
    stats->weaponObj = {fitted};
    game::WeaponStarter::StartAll(*stats, &bench.AmmoText("0"));
    const game::Weapon* weapon = fitted->GetComponentInChildren<game::Weapon>();
    ASSERT_NE(weapon, nullptr);
    ASSERT_FALSE(weapon->ammoCounts.empty());
    EXPECT_EQ(bench.Shown(), weapon->ammoCounts[0]);

    // The zombie as the game ships it: its capsule stands on the ground, as high as a person.
    engine::GameObject* standing = bench.content().templates().Instantiate("ZombieSimple", {0.0f, 0.0f, kind.ahead}, kLevel);
    ASSERT_NE(standing, nullptr);
    game::Zombie& zombie = *standing->GetComponent<game::Zombie>();
    bench.Steps(1);
    bench.Fire(true);
    bench.Steps(100);
    EXPECT_TRUE(kind.freezes ? zombie.frozen() : zombie.triggered);
    EXPECT_LT(bench.Shown(), weapon->ammoCounts[0] + 1) << "rounds were spent";
    EXPECT_GT(bench.Shown(), 0) << "a level's rounds outlast a two-second burst";
  }
}

TEST(ShippedWeapons, ProjectilesThatHitNothingAndTheExplosionLeaveTheWorld) {
  struct Case {
    const char* name;
    float stays;  // seconds it is still there
    float gone;   // seconds by which it has gone
  };
  const Case cases[] = {
      {"Rocket", 3.5f, 4.5f}, {"SawDisk", 2.0f, 3.0f}, {"ElectroBall", 3.5f, 4.5f},
      // Its effects burn out before its lifetime ends.
      {"RocketExplosion", 2.0f, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WeaponBench bench;
    engine::GameObject* copy = bench.content().templates().Instantiate(c.name, {0.0f, 100.0f, 0.0f}, kLevel);
    ASSERT_NE(copy->GetComponent<game::Expiry>(), nullptr);
    const engine::Ref<engine::GameObject> alive = copy;
    bench.Steps(int(c.stays / WeaponBench::kStep));
    EXPECT_TRUE(alive);
    bench.Steps(int((c.gone - c.stays) / WeaponBench::kStep));
    EXPECT_FALSE(alive);
  }
}

TEST(Expiry, ALoopingEffectGoesOnlyByItsLifetime) {
  WeaponBench bench;
  engine::GameObject* object = engine::GameObject::Create("Fog");
  object->SetActive(false);
  object->AddComponent<engine::ParticleSystem>()->settings.looping = true;
  auto* expiry = object->AddComponent<game::Expiry>();
  expiry->whenEffectsEnd = true;
  expiry->lifetime = 1.0f;
  object->SetActive(true);
  const engine::Ref<engine::GameObject> alive = object;
  bench.Steps(45);
  EXPECT_TRUE(alive);
  bench.Steps(10);
  EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace combat_test
