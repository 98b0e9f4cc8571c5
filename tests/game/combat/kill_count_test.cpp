// The run's combat tally: each zombie is one kill, put down to what took it first (a dead or
// frozen body is no new kill, and a frozen one the car shatters was the spray's), and every round
// a weapon spends is a shot, whatever the results' own kill count makes of it.
#include <gtest/gtest.h>

#include <vector>

#include "game/combat/kill_count.h"
#include "game/combat/machine_gun.h"
#include "game/combat/weapons_bench.h"

namespace combat_test {
namespace {

using Cause = game::CombatTally::Cause;

TEST(KillCount, EachZombieIsOneKillOfWhatTookItFirst) {
  enum class Blow { Rocket, Explosion, Freeze, CarContact };
  struct Case {
    const char* what;
    bool dead, frozen;  // before the blow
    Blow blow;
    Cause cause;
    int counted;
  };
  const std::vector<Case> cases = {
      {"a rocket on a standing zombie", false, false, Blow::Rocket, Cause::Rocket, 1},
      {"a barrel on a standing zombie", false, false, Blow::Explosion, Cause::Explosion, 1},
      {"a barrel on a dead one", true, false, Blow::Explosion, Cause::Explosion, 0},
      {"a barrel on a frozen one", false, true, Blow::Explosion, Cause::Explosion, 0},
      {"the spray on a standing zombie", false, false, Blow::Freeze, Cause::Freeze, 1},
      {"the spray on a frozen one", false, true, Blow::Freeze, Cause::Freeze, 0},
      {"the car on a standing zombie", false, false, Blow::CarContact, Cause::CarContact, 1},
      {"the car on a frozen one", false, true, Blow::CarContact, Cause::CarContact, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponBench bench;
    game::StaticScript::Reset();
    game::Zombie& zombie = bench.ZombieAt({0.0f, 0.0f, 5.0f});
    if (c.frozen) zombie.Freezed();
    if (c.dead) zombie.Damage({0.0f, 0.0f, 0.0f}, 0.0f, 100, Death::Blood);
    game::StaticScript::combatTally = game::CombatTally();
    switch (c.blow) {
      case Blow::Rocket: game::KillCount::Damage(zombie, {}, 10.0f, 100, Death::Fire, Cause::Rocket); break;
      case Blow::Explosion: game::KillCount::Damage(zombie, {}, 10.0f, 12, Death::Blood, Cause::Explosion); break;
      case Blow::Freeze: game::KillCount::Freeze(zombie); break;
      case Blow::CarContact: game::KillCount::CarContact(zombie); break;
    }
    for (std::size_t k = 0; k < game::CombatTally::kCauses; ++k) {
      const auto cause = static_cast<Cause>(k);
      EXPECT_EQ(game::StaticScript::combatTally.kills(cause), cause == c.cause ? c.counted : 0) << game::CombatTally::Name(cause);
    }
  }
}

TEST(KillCount, TheGunsShotsAndKillsReachTheTallyAsTheyHappen) {
  WeaponBench bench;
  game::StaticScript::Reset();
  engine::GameObject& car = bench.Car(1);
  game::MachineGun& gun = bench.Mount<game::MachineGun>(WeaponBench::Attachment(car), {10}, 0.1f,
                                                        [](game::MachineGun& g, engine::GameObject&) {
                                                          g.mask = 1 << 10;
                                                          g.distance = 5.0f;
                                                          g.radius = 2.0f;
                                                        });
  gun.ammoCountText = &bench.AmmoText("0");
  gun.StartGame();
  // Three zombies ahead, one after another: each shot takes one; with none left the gun spends nothing.
  bench.ZombieAt({0.0f, 1.0f, 5.0f});
  bench.Steps(1);
  bench.Fire(true);
  for (int zombie = 1; zombie < 3; ++zombie) {
    bench.Steps(12);
    bench.ZombieAt({0.0f, 1.0f, 5.0f});
  }
  bench.Steps(40);
  EXPECT_EQ(game::StaticScript::combatTally.shotsFired, 3);
  EXPECT_EQ(gun.ammo(), 7);
  EXPECT_EQ(game::StaticScript::combatTally.kills(Cause::MachineGun), 3);
  EXPECT_EQ(game::StaticScript::killedZombies, 3);
}

}  // namespace
}  // namespace combat_test
