// The pattern every weapon shares, on weapons mounted on a car built in code: the countdown's
// steps from a held press, presses that restart it (every weapon but the machine gun), the
// ammunition that StartGame adds to the one number shown and that each shot takes from it, the
// weapon under a hidden attachment, and the weapon levels and numbers the scene data can get wrong.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "game/combat/electro_gun.h"
#include "game/combat/fire_gun.h"
#include "game/combat/freeze_gun.h"
#include "game/combat/machine_gun.h"
#include "game/combat/rocket_launcher.h"
#include "game/combat/weapons_bench.h"

namespace combat_test {
namespace {

// Mounts weapons of different classes through one Mounter signature, so that a table of cases can
// run them all through the same test body. A test stores the car's level, mounts the weapon, hands
// it the shared number and calls StartGame, which takes the level and adds the rounds; the number
// and the level must therefore be in place before that call. Shots are then read from the drop in
// the number, step by step, in SpendingSteps. Targets need a physics step of their own before a
// weapon can find them.
constexpr int kZombieMask = 1 << 10;
// The shift is the layer number: the machine gun's mask takes layer 10 alone and the launcher's
// layer 12 alone, so each needs its own kind of target.
constexpr int kPropMask = 1 << 12;
// The guns sit 1 m up on the car; their reach is 5 m ahead.
const glm::vec3 kAhead(0.0f, 1.0f, 5.0f);

// Mount runs this while the gun's object is still inactive, so the reach is set before the gun is
// created.
void Aim(game::MachineGun& gun, engine::GameObject&) {
  gun.mask = kZombieMask;
  gun.distance = 5.0f;
  gun.radius = 2.0f;
}

// A weapon of each kind, as the car's template would give it, reaching what stands at kAhead.
using Mounter = std::function<game::Weapon&(WeaponBench&, engine::GameObject& attachment, std::vector<int> ammo)>;

// Each mount here uses a fire rate of 0.1, so the expected steps can be compared between weapons.
// The lambda spells out its return type because a deduced one would drop the reference and return
// a copy of the weapon.
Mounter MachineGunMount() {
  return [](WeaponBench& bench, engine::GameObject& at, std::vector<int> ammo) -> game::Weapon& {
    return bench.Mount<game::MachineGun>(at, std::move(ammo), 0.1f, Aim);
  };
}
// The rocket template is an empty object, so a launch spends a round and changes nothing else in
// the world. Without a prop in reach the launcher does not spend at all.
Mounter LauncherMount() {
  return [](WeaponBench& bench, engine::GameObject& at, std::vector<int> ammo) -> game::Weapon& {
    return bench.Mount<game::RocketLauncher>(at, std::move(ammo), 0.1f, [](game::RocketLauncher& l, engine::GameObject&) {
      l.mask = kPropMask;
      l.distance = 5.0f;
      l.radius = 2.0f;
      l.rocket = engine::GameObject::CreateTemplate("Dud");
    });
  };
}
// The flame works through a trigger box on its own object, which has to be assigned before the
// object is switched on. It spends rounds with nothing in reach, as the on-screen button test
// relies on.
Mounter FireGunMount() {
  return [](WeaponBench& bench, engine::GameObject& at, std::vector<int> ammo) -> game::Weapon& {
    return bench.Mount<game::FireGun>(at, std::move(ammo), 0.1f, [](game::FireGun& g, engine::GameObject& go) {
      g.boxCollider = go.AddComponent<engine::BoxCollider>();
      g.boxCollider->isTrigger = true;
    });
  };
}
// Wired as the flame is, with its trigger box assigned before activation.
Mounter FreezeGunMount() {
  return [](WeaponBench& bench, engine::GameObject& at, std::vector<int> ammo) -> game::Weapon& {
    return bench.Mount<game::FreezeGun>(at, std::move(ammo), 0.1f, [](game::FreezeGun& g, engine::GameObject& go) {
      g.boxCollider = go.AddComponent<engine::BoxCollider>();
      g.boxCollider->isTrigger = true;
    });
  };
}
// Needs only the template of what it throws, here an empty object; no mask or reach is set.
Mounter ElectroGunMount() {
  return [](WeaponBench& bench, engine::GameObject& at, std::vector<int> ammo) -> game::Weapon& {
    return bench.Mount<game::ElectroGun>(at, std::move(ammo), 0.1f, [](game::ElectroGun& g, engine::GameObject&) {
      g.ElectroParticle = engine::GameObject::CreateTemplate("Ball");
    });
  };
}

// Which of `steps` physics steps lowered the number shown, while `held(step)` says whether fire is held.
std::vector<int> SpendingSteps(WeaponBench& bench, int steps, const std::function<bool(int)>& held) {
  // Steps are numbered from 1 within each call, and a step is listed once however many rounds it
  // took.
  std::vector<int> spent;
  for (int step = 1; step <= steps; ++step) {
    // The key is touched only when its state changes, so a hold carries over from one call to the
    // next without a new press that would restart a countdown.
    bench.FireWhile(held(step));
    const int before = bench.Shown();
    bench.Steps(1);
    if (bench.Shown() < before) spent.push_back(step);
  }
  return spent;
}

TEST(WeaponCountdown, AHeldMachineGunShootsOnSteps1_13And25AtFireRateOneTenth) {
  WeaponBench bench;
  engine::GameObject& car = bench.Car(1);
  game::Weapon& gun = MachineGunMount()(bench, WeaponBench::Attachment(car), {50});
  std::vector<game::Zombie*> zombies;
  // Four zombies for three shots, because the last one found is spared.
  for (int z = 0; z < 4; ++z) zombies.push_back(&bench.ZombieAt(kAhead));
  gun.ammoCountText = &bench.AmmoText("0");
  gun.StartGame();
  EXPECT_EQ(bench.Shown(), 50);
  // Brings the zombies' colliders into the world; otherwise the shot on the first held step would
  // find nothing.
  bench.Steps(1);
  // The shots come 12 steps apart, which is 0.24 s at 0.02 s a step, so the rate of 0.1 is not
  // itself the gap in seconds. A fourth would fall on step 37, past the 30 run here.
  EXPECT_EQ(SpendingSteps(bench, 30, [](int) { return true; }), (std::vector<int>{1, 13, 25}));
  EXPECT_EQ(bench.Shown(), 47);
  EXPECT_EQ(gun.ammoCounts[0], 47);
  EXPECT_EQ(game::StaticScript::killedZombies, 3);
  EXPECT_FALSE(zombies.back()->triggered) << "the last zombie found is never the one hit";
}

TEST(WeaponCountdown, TappingNeverBeatsTheMachineGunsRateAndShootsAtOnceWithEveryOtherWeapon) {
  struct Case {
    const char* what;
    Mounter mount;
    std::vector<int> spent;
    bool zombies = false;  // what stands in reach: zombies, or else a prop (a solid prop would kill them)
  };
  // Held two steps, let go two, five times: the machine gun's countdown only runs while held.
  const std::vector<Case> cases = {
      {"machine gun", MachineGunMount(), {1}, true},
      {"launcher", LauncherMount(), {1, 5, 9, 13, 17}},
      {"flame", FireGunMount(), {1, 5, 9, 13, 17}},
      {"freeze", FreezeGunMount(), {1, 5, 9, 13, 17}},
      {"electro", ElectroGunMount(), {1, 5, 9, 13, 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponBench bench;
    engine::GameObject& car = bench.Car(1);
    game::Weapon& weapon = c.mount(bench, WeaponBench::Attachment(car), {50});
    if (c.zombies) {
      // One shot is expected, and two zombies outlive it, so it is the countdown and not a lack of
      // targets that holds back a second.
      for (int z = 0; z < 3; ++z) bench.ZombieAt(kAhead);
    } else {
      WeaponBench::Prop(12, kAhead);
    }
    weapon.ammoCountText = &bench.AmmoText("0");
    weapon.StartGame();
    bench.Steps(1);
    // Fire is held on steps 1, 2, 5, 6, 9, 10 and so on, so presses begin on 1, 5, 9, 13 and 17.
    // That makes 10 held steps in all, while the machine gun's second shot needs a 13th held step
    // and so never comes.
    EXPECT_EQ(SpendingSteps(bench, 20, [](int step) { return (step - 1) % 4 < 2; }), c.spent);
  }
}

TEST(WeaponCountdown, WithNothingInReachTheMachineGunAndTheLauncherSpendNothingAndTryAgainAtTheNextExpiry) {
  struct Case {
    const char* what;
    Mounter mount;
    bool zombie;  // the target: a zombie, or a prop on layer 12
  };
  const std::vector<Case> cases = {{"machine gun", MachineGunMount(), true}, {"launcher", LauncherMount(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponBench bench;
    engine::GameObject& car = bench.Car(1);
    game::Weapon& weapon = c.mount(bench, WeaponBench::Attachment(car), {10});
    weapon.ammoCountText = &bench.AmmoText("0");
    weapon.StartGame();
    bench.Steps(1);
    EXPECT_TRUE(SpendingSteps(bench, 5, [](int) { return true; }).empty());
    // In reach from step 7 (a new collider joins the world at the step after it is made): the
    // expiry of step 13 takes it.
    if (c.zombie) {
      // A single zombie in reach is hit, although among several the last one found is spared.
      game::Zombie& zombie = bench.ZombieAt(kAhead);
      EXPECT_TRUE(SpendingSteps(bench, 7, [](int) { return true; }).empty());
      EXPECT_FALSE(zombie.triggered);
      // The list starts again at 1 in each call: this is step 13 of the hold, after the 5 and 7
      // steps above.
      EXPECT_EQ(SpendingSteps(bench, 1, [](int) { return true; }), std::vector<int>{1});
      EXPECT_TRUE(zombie.triggered);
    } else {
      WeaponBench::Prop(12, kAhead);
      EXPECT_TRUE(SpendingSteps(bench, 7, [](int) { return true; }).empty());
      EXPECT_EQ(SpendingSteps(bench, 1, [](int) { return true; }), std::vector<int>{1});
    }
    EXPECT_EQ(weapon.ammoCounts[0], 9);
  }
}

TEST(WeaponCountdown, TheOnScreenFireButtonFiresAsTheKeyDoes) {
  WeaponBench bench;
  game::Weapon& flame = FireGunMount()(bench, WeaponBench::Attachment(bench.Car(1)), {5});
  flame.ammoCountText = &bench.AmmoText("0");
  flame.StartGame();
  // FireButton does not update the held state that FireWhile compares with, so the two should not
  // be mixed in one test.
  bench.FireButton(true);
  bench.Steps(1);
  EXPECT_EQ(flame.fire, 1.0f);
  EXPECT_EQ(bench.Shown(), 4);
  bench.FireButton(false);
  bench.Steps(1);
  EXPECT_EQ(flame.fire, 0.0f);
}

TEST(WeaponAmmunition, TwoWeaponsAtLevelTwoShowTheStartPlusBothSecondEntriesAndEachShotTakesOne) {
  WeaponBench bench;
  engine::GameObject& car = bench.Car(2);
  engine::GameObject& mount = WeaponBench::Attachment(car);
  game::Weapon& gun = MachineGunMount()(bench, mount, {5, 7});
  game::Weapon& flame = FireGunMount()(bench, mount, {3, 4});
  bench.ZombieAt(kAhead);
  bench.ZombieAt(kAhead);
  engine::Text& shown = bench.AmmoText("10");
  for (game::Weapon* w : {&gun, &flame}) {
    w->ammoCountText = &shown;
    w->StartGame();
    EXPECT_EQ(w->curLevel, 2);
  }
  // The display starts at 10 and level 2 picks the second entry of each table: 10 + 7 + 4 = 21.
  EXPECT_EQ(shown.text, "21");
  bench.Steps(1);
  bench.Fire(true);
  bench.Steps(1);
  EXPECT_EQ(shown.text, "19") << "one round from each";
  EXPECT_EQ(gun.ammoCounts, (std::vector<int>{5, 6}));
  EXPECT_EQ(flame.ammoCounts, (std::vector<int>{3, 3}));
}

TEST(WeaponAmmunition, AWeaponUnderAHiddenAttachmentAddsItsRoundsButNeverSpendsThem) {
  WeaponBench bench;
  engine::GameObject& car = bench.Car(1);
  game::Weapon& shown = FireGunMount()(bench, WeaponBench::Attachment(car, true), {2});
  game::Weapon& hidden = FireGunMount()(bench, WeaponBench::Attachment(car, false), {8});
  engine::Text& number = bench.AmmoText("0");
  for (game::Weapon* w : {&shown, &hidden}) {
    w->ammoCountText = &number;
    w->StartGame();
  }
  EXPECT_EQ(bench.Shown(), 10);
  EXPECT_EQ(hidden.curLevel, 1);
  bench.Steps(1);
  bench.Fire(true);
  // Far more steps than two rounds need, so the number staying at 8 also shows that an empty
  // weapon stops spending.
  bench.Steps(60);
  EXPECT_EQ(bench.Shown(), 8) << "the shown flame burnt its two, the hidden one none";
  EXPECT_EQ(hidden.ammoCounts[0], 8);
  EXPECT_FALSE(hidden.inputs) << "a hidden weapon is never created";
}

TEST(WeaponAmmunition, TheWeaponLevelDecidesTheRoundsAndWhetherItFires) {
  struct Case {
    const char* what;
    // Without a value the key is never written, which is a different case from a stored 0.
    std::optional<int> level;
    std::vector<int> ammoCounts;
    const char* start;
    const char* shown;   // after StartGame
    bool fires;
    const char* logged;  // a line the log must hold, or empty
  };
  // The number shown is the start plus the entry for the level: level 1 gives 3 + 4 = 7, and level
  // 5 falls back to the last entry, 3 + 6 = 9. Level 0, a missing key and a negative level add
  // nothing. The last case has a valid level but no rounds, and that alone keeps it from firing.
  const std::vector<Case> cases = {
      {"no key for the car", std::nullopt, {4, 6}, "3", "3", false, ""},
      {"level 0", 0, {4, 6}, "3", "3", false, ""},
      {"level 1", 1, {4, 6}, "3", "7", true, ""},
      {"a level past the table takes its last entry", 5, {4, 6}, "3", "9", true, "using the last"},
      {"an empty table never fires and changes nothing", 2, {}, "3", "3", false, "no ammunition table"},
      {"a negative level from an edited store", -2, {4, 6}, "3", "3", false, ""},
      {"an empty display counts from 0", 1, {4}, "", "4", true, "not show a whole number"},
      {"words on the display count from 0", 1, {4}, "ammo", "4", true, "not show a whole number"},
      {"a level-0 entry of 0 rounds", 1, {0}, "3", "3", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponBench bench;
    engine::LogCapture log;
    engine::GameObject& car = bench.Car(c.level);
    game::Weapon& flame = FireGunMount()(bench, WeaponBench::Attachment(car), c.ammoCounts);
    flame.ammoCountText = &bench.AmmoText(c.start);
    flame.StartGame();
    // Compared as text, since reading it as a number would throw on a display that holds none.
    EXPECT_EQ(bench.ShownText(), c.shown);
    // Set by hand with no key or step, so that firing() depends here only on the level and the
    // rounds.
    flame.fire = 1.0f;
    EXPECT_EQ(flame.firing(), c.fires);
    // An empty entry means that the log is not checked, not that it must be empty.
    if (*c.logged != '\0') {
      EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
    }
  }
}

TEST(WeaponAmmunition, AWeaponOffACarHasNoLevelAndSaysSo) {
  WeaponBench bench;
  engine::LogCapture log;
  // A car with a saved level of 3 is in the world, so the 0 expected below shows that a weapon
  // takes its level only from the car it is mounted on.
  bench.Car(3);
  engine::GameObject& loose = *engine::GameObject::Create("Loose");
  game::Weapon& flame = FireGunMount()(bench, loose, {4});
  flame.ammoCountText = &bench.AmmoText("1");
  flame.StartGame();
  EXPECT_EQ(flame.curLevel, 0);
  EXPECT_EQ(bench.Shown(), 1);
  EXPECT_NE(log.text().find("not on an attachment of a car"), std::string::npos);
}

}  // namespace
}  // namespace combat_test
