// What the autopilot sees before it presses Fire: a standing zombie within the reach of a weapon
// fitted to the car, read from where the zombies and the weapon are; a zombie behind the gun,
// beyond it, dead or frozen, or a weapon on a hidden attachment, is no reason to fire.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_collider.h"
#include "game/combat/electro_gun.h"
#include "game/combat/fire_gun.h"
#include "game/combat/machine_gun.h"
#include "game/combat/weapons_bench.h"
#include "game/level/fire_sight.h"

namespace {

using combat_test::WeaponBench;

enum class Gun { MachineGun, FireGun, ElectroGun };
enum class State { Standing, Dead, Frozen, None };

void Fit(WeaponBench& bench, engine::GameObject& car, Gun gun, bool shown) {
  engine::GameObject& mount = WeaponBench::Attachment(car, shown);
  switch (gun) {
    case Gun::MachineGun:
      bench.Mount<game::MachineGun>(mount, {5}, 0.1f, [](game::MachineGun& g, engine::GameObject&) {
        g.distance = 10.0f;
        g.radius = 4.0f;
      });
      break;
    case Gun::FireGun:
      bench.Mount<game::FireGun>(mount, {5}, 0.1f, [](game::FireGun& g, engine::GameObject& go) {
        engine::GameObject* nozzle = engine::GameObject::Create("Flame", &go.transform());
        nozzle->transform().SetLocalPosition({0.0f, 0.0f, 3.0f});
        g.collidePos = nozzle;
        auto* box = nozzle->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {1.0f, 1.0f, 2.0f};
        g.boxCollider = box;
      });
      break;
    case Gun::ElectroGun:
      bench.Mount<game::ElectroGun>(mount, {5}, 0.1f);
      break;
  }
}

TEST(FireSight, FiresOnlyWithAStandingZombieWithinAFittedWeaponsReach) {
  struct Case {
    const char* what;
    Gun gun;
    bool shown;
    float ahead;  // where the zombie stands along the car's heading, metres
    State state;
    bool fire;
  };
  const std::vector<Case> cases = {
      {"a zombie in the gun's sphere", Gun::MachineGun, true, 10.0f, State::Standing, true},
      {"at the sphere's near edge", Gun::MachineGun, true, 7.0f, State::Standing, true},
      {"beyond the sphere", Gun::MachineGun, true, 16.0f, State::Standing, false},
      {"behind the car", Gun::MachineGun, true, -10.0f, State::Standing, false},
      {"a dead one in reach", Gun::MachineGun, true, 10.0f, State::Dead, false},
      {"a frozen one in reach", Gun::MachineGun, true, 10.0f, State::Frozen, false},
      {"no zombie at all", Gun::MachineGun, true, 10.0f, State::None, false},
      {"the gun's attachment hidden", Gun::MachineGun, false, 10.0f, State::Standing, false},
      {"in the flame's box", Gun::FireGun, true, 4.0f, State::Standing, true},
      {"past the flame's box", Gun::FireGun, true, 8.0f, State::Standing, false},
      {"on the electro ball's line", Gun::ElectroGun, true, 20.0f, State::Standing, true},
      {"past the electro ball's reach", Gun::ElectroGun, true, game::FireSight::kElectroReach + 5.0f, State::Standing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponBench bench;
    // Heading east, so "ahead" is +x: the reach turns with the car.
    engine::GameObject& car = bench.Car(1, 90.0f);
    Fit(bench, car, c.gun, c.shown);
    std::vector<engine::Ref<game::Zombie>> zombies;
    if (c.state != State::None) {
      game::Zombie& zombie = bench.ZombieAt({c.ahead, 0.0f, 0.5f});
      if (c.state == State::Dead) zombie.Damage({0.0f, 0.0f, 0.0f}, 0.0f, 100, game::Zombie::ParticleType::Blood);
      if (c.state == State::Frozen) zombie.Freezed();
      zombies.emplace_back(&zombie);
    }
    // A zombie well off to the side never counts.
    zombies.emplace_back(&bench.ZombieAt({c.ahead, 0.0f, 40.0f}));
    EXPECT_EQ(game::FireSight::ZombieInReach(car, zombies), c.fire);
  }
}

}  // namespace
