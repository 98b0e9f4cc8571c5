// What each gun's shot does, on guns mounted on a car built in code: the machine gun's pick among
// the zombies it finds; the flame's reach, its last unit and the press after it; a frozen zombie
// in the flame; the world-aligned box on a diagonal heading; the freezing spray and its sound;
// the electro gun's balls, levelled, one per press, none without ammunition.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "game/combat/electro_gun.h"
#include "game/combat/fire_gun.h"
#include "game/combat/freeze_gun.h"
#include "game/combat/machine_gun.h"
#include "game/combat/weapons_bench.h"

namespace combat_test {
namespace {

// Inside the default reach below, which covers z 3 to 7 for a gun near the origin on a car that
// heads along +z. Tests that move a zombie out of reach offset this point.
const glm::vec3 kAhead(0.0f, 1.0f, 5.0f);

// The effect hangs under the given object and does not start by itself, so a later isPlaying() can
// only come from the gun or the zombie code under test, not from the scene waking up.
engine::ParticleSystem* Effect(engine::GameObject& on) {
  engine::GameObject* go = engine::GameObject::Create("Effect", &on.transform());
  auto* effect = go->AddComponent<engine::ParticleSystem>();
  effect->playOnAwake = false;
  return effect;
}

// A flame or spray box centred 5 m ahead of the gun, 2 m wide and 4 m long (its collider's size is
// the half-extents searched), its collider a trigger on the centre marker.
template <class Spray> void Reach(Spray& gun, engine::GameObject& go, const glm::vec3& half = {1.0f, 1.0f, 2.0f},
                                  float ahead = 5.0f) {
  engine::GameObject* centre = engine::GameObject::Create("CollidePos", &go.transform());
  // The offset is local, so the centre swings round with the car. At a heading of 45 degrees, 6 m
  // ahead becomes about 4.24 m along x and 4.24 m along z. The diagonal test relies on this.
  centre->transform().SetLocalPosition({0.0f, 0.0f, ahead});
  gun.collidePos = centre;
  auto* box = centre->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  // With the default half of {1, 1, 2} and the centre 5 m ahead, the search runs from 3 m to 7 m
  // in front of the gun and 1 m to each side.
  box->size = half;
  gun.boxCollider = box;
}

// Hands back a flame ready to fire at a 0.1 countdown. The text must be set before StartGame,
// which adds the level's rounds to the number shown there. As it starts at "0", Shown() reads the
// flame's own ammunition and nothing else.
game::FireGun& Flame(WeaponBench& bench, engine::GameObject& car, std::vector<int> ammo) {
  game::FireGun& flame = bench.Mount<game::FireGun>(WeaponBench::Attachment(car), std::move(ammo), 0.1f,
                                                    [](game::FireGun& g, engine::GameObject& go) {
                                                      g.forceForZombie = 20;
                                                      g.fireParticle = Effect(go);
                                                      Reach(g, go);
                                                    });
  flame.ammoCountText = &bench.AmmoText("0");
  flame.StartGame();
  return flame;
}

// One zombie found is hit itself; with more, the last found is never drawn, so four give indexes 0
// to 2. The sets are compared whole, so the 60 shots must also reach every index allowed, not just
// avoid the forbidden one.
TEST(MachineGunShot, TheTargetIsDrawnFromAllButTheLastZombieFound) {
  struct Case {
    int zombies;
    std::set<int> hit;  // indexes, in the order found, of the zombies ever hit
  };
  const std::vector<Case> cases = {{1, {0}}, {2, {0}}, {3, {0, 1}}, {4, {0, 1, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zombies);
    WeaponBench bench(7);
    engine::GameObject& car = bench.Car(1);
    game::MachineGun& gun = bench.Mount<game::MachineGun>(WeaponBench::Attachment(car), {1000}, 0.1f,
                                                          [](game::MachineGun& g, engine::GameObject& go) {
                                                            g.mask = 1 << 10;
                                                            g.distance = 5.0f;
                                                            g.radius = 2.0f;
                                                            g.force = 30;
                                                            g.particle = Effect(go);
                                                          });
    gun.ammoCountText = &bench.AmmoText("0");
    gun.StartGame();
    std::set<int> hit;
    for (int shot = 0; shot < 60; ++shot) {
      // Each shot gets a new group, all on one spot, so distance and angle cannot favour any of
      // them and only the order found tells them apart.
      std::vector<game::Zombie*> zombies;
      for (int z = 0; z < c.zombies; ++z) zombies.push_back(&bench.ZombieAt(kAhead));
      // New zombies join the physics world at a step. Without this one the shot would search a
      // world that does not hold them yet.
      bench.Steps(1);
      // Called directly instead of through the bench's trigger, so each pass is exactly one shot
      // and no countdown comes into it: 1000 rounds less 60 shots leaves the 940 checked below.
      gun.Fire();
      int dead = 0;
      for (int z = 0; z < c.zombies; ++z) {
        if (zombies[std::size_t(z)]->triggered) {
          ++dead;
          hit.insert(z);
          EXPECT_TRUE(zombies[std::size_t(z)]->blood->isPlaying());
        } else {
          // Survivors are cleared away before the next shot. If they stayed, they could be found
          // in place of the new group, and the indexes would no longer match the order found.
          engine::Object::Destroy(&zombies[std::size_t(z)]->gameObject());
        }
      }
      EXPECT_EQ(dead, 1);
    }
    EXPECT_EQ(hit, c.hit);
    // One kill for each shot, in every case: the count is static, so this also needs it to start
    // from zero with each new bench.
    EXPECT_EQ(game::StaticScript::killedZombies, 60);
    EXPECT_EQ(bench.Shown(), 940);
    EXPECT_TRUE(gun.particle->isPlaying()) << "the muzzle flashes";
  }
}

TEST(FireGunFlame, BurnsOnTheStepThatSpendsItsLastUnitThenGoesOutForGood) {
  WeaponBench bench;
  // Two units make the whole timeline. Counting steps from the press, the first is spent on step 1
  // and the second on step 13, and the flame is out on step 14.
  game::FireGun& flame = Flame(bench, bench.Car(1), {2});
  bench.Steps(1);
  bench.Fire(true);
  bench.Steps(1);
  EXPECT_EQ(bench.Shown(), 1);
  EXPECT_TRUE(flame.fireParticle->emitting);
  EXPECT_TRUE(flame.fireParticle->isPlaying());
  bench.Steps(10);
  // Made now, it joins the world at the next step and is in reach from the one after: the 13th,
  // which spends the last unit.
  game::Zombie& last = bench.ZombieAt(kAhead);
  bench.Steps(1);
  EXPECT_FALSE(last.triggered);
  bench.Steps(1);
  EXPECT_EQ(bench.Shown(), 0);
  EXPECT_TRUE(last.triggered) << "the step of the last unit still burns";
  EXPECT_EQ(last.particleTypeStandart, Death::Fire);
  EXPECT_TRUE(flame.fireParticle->emitting);
  // Made after the last unit is spent, so only a flame lit again could burn it. It stays in reach
  // through the second press and shows that an empty gun does no harm, besides showing no fire.
  game::Zombie& later = bench.ZombieAt(kAhead);
  bench.Steps(1);
  EXPECT_FALSE(flame.fireParticle->emitting) << "out on the next step";
  bench.Fire(false);
  bench.Steps(2);
  bench.Fire(true);
  // Longer than the 12 steps between two units, so a flame that merely waited for its countdown
  // would have lit by now.
  bench.Steps(20);
  EXPECT_FALSE(flame.fireParticle->emitting);
  EXPECT_FALSE(later.triggered);
  EXPECT_EQ(bench.Shown(), 0);
  EXPECT_EQ(game::StaticScript::killedZombies, 1);
}

TEST(FireGunFlame, KillsEveryZombieInReachEachStepAndAFrozenOneShattersCountedByBoth) {
  WeaponBench bench;
  Flame(bench, bench.Car(1), {50});
  game::Zombie& frozen = bench.ZombieAt(kAhead);
  // At z 6 and 0.5 m to the side this one is within the box, while the next, at z 9, stands 2 m
  // past its far end at z 7.
  game::Zombie& living = bench.ZombieAt(kAhead + glm::vec3(0.5f, 0.0f, 1.0f));
  game::Zombie& far = bench.ZombieAt(kAhead + glm::vec3(0.0f, 0.0f, 4.0f));
  // Freezing counts as a kill at once, before any shot, which the next line pins down. The flame
  // then adds one for the shattered zombie and one for the living one: 1 + 2 = 3.
  frozen.Freezed();
  EXPECT_EQ(game::StaticScript::killedZombies, 1);
  bench.Steps(1);
  bench.Fire(true);
  bench.Steps(1);
  EXPECT_TRUE(frozen.triggered);
  EXPECT_EQ(frozen.particleTypeStandart, Death::Ice);
  EXPECT_TRUE(frozen.Ice->isPlaying());
  EXPECT_FALSE(frozen.fire->isPlaying()) << "it dies as ice, not in fire";
  EXPECT_TRUE(living.triggered);
  EXPECT_TRUE(living.fire->isPlaying());
  EXPECT_FALSE(far.triggered);
  EXPECT_EQ(game::StaticScript::killedZombies, 3);
}

TEST(FireGunFlame, TheBoxKeepsItsEdgesAlongTheWorldAxesWhenTheCarHeadsAlongADiagonal) {
  WeaponBench bench;
  engine::GameObject& car = bench.Car(1, 45.0f);
  game::FireGun& flame = bench.Mount<game::FireGun>(WeaponBench::Attachment(car), {50}, 0.1f,
                                                    [](game::FireGun& g, engine::GameObject& go) {
                                                      // A long, narrow box, 1 m to each side and 3 m each
                                                      // way along its length, so that turning it by 45
                                                      // degrees changes clearly which points it holds. The
                                                      // effect is left unset, as only the zombies are
                                                      // looked at.
                                                      Reach(g, go, {1.0f, 1.0f, 3.0f}, 6.0f);
                                                    });
  flame.ammoCountText = &bench.AmmoText("0");
  flame.StartGame();
  const glm::vec3 centre = flame.collidePos->transform().position();
  // Both zombies are placed from the marker's real position, and the figures for them hold only on
  // a true 45 degree diagonal, so the test stops here if the setup is off.
  ASSERT_NEAR(centre.x, centre.z, 1e-4f) << "the box's centre lies on the diagonal";
  // 2.8 m along world z: inside the world-aligned box, outside one turned with the car.
  game::Zombie& alongZ = bench.ZombieAt(centre + glm::vec3(0.0f, 0.0f, 2.8f));
  // 2.8 m along the car's heading: inside a turned box, outside the world-aligned one.
  game::Zombie& alongHeading = bench.ZombieAt(centre + glm::vec3(2.0f, 0.0f, 2.0f));
  bench.Steps(1);
  bench.Fire(true);
  bench.Steps(1);
  EXPECT_TRUE(alongZ.triggered);
  EXPECT_FALSE(alongHeading.triggered);
}

TEST(FreezeGunSpray, FreezesWhatIsInReachOnceAndLoopsItsSoundOnlyWhileItSprays) {
  WeaponBench bench;
  engine::GameObject& car = bench.Car(1);
  auto clip = std::make_shared<engine::AudioClip>("spray", 1000, 1, std::vector<std::int16_t>(1000, 0));
  game::FreezeGun& spray = bench.Mount<game::FreezeGun>(WeaponBench::Attachment(car), {3}, 0.1f,
                                                        [&](game::FreezeGun& g, engine::GameObject& go) {
                                                          g.IceParticle = Effect(go);
                                                          auto* sound = go.AddComponent<engine::AudioSource>();
                                                          sound->playOnAwake = false;
                                                          // Looping keeps the source playing until something
                                                          // stops it. Otherwise a clip that ran out would look
                                                          // the same as the gun falling silent. The samples
                                                          // are all zero because only the playing state is
                                                          // read.
                                                          sound->loop = true;
                                                          sound->clip = engine::AssetRef<engine::AudioClip>("sounds/spray", clip);
                                                          g.audioSource = sound;
                                                          Reach(g, go);
                                                        });
  spray.ammoCountText = &bench.AmmoText("0");
  spray.StartGame();
  game::Zombie& zombie = bench.ZombieAt(kAhead);
  bench.Steps(1);
  bench.Fire(true);
  bench.Steps(1);
  EXPECT_TRUE(zombie.frozen());
  EXPECT_FALSE(zombie.triggered) << "frozen, not dead";
  EXPECT_TRUE(spray.IceParticle->emitting);
  EXPECT_TRUE(spray.audioSource->isPlaying());
  bench.Steps(5);
  EXPECT_TRUE(spray.audioSource->isPlaying());
  // Six steps of spray have passed over the same zombie by now. Only the first freeze is counted.
  EXPECT_EQ(game::StaticScript::killedZombies, 1) << "freezing again counts nothing";
  bench.Fire(false);
  bench.Steps(1);
  EXPECT_FALSE(spray.IceParticle->emitting);
  EXPECT_FALSE(spray.audioSource->isPlaying());
  // Pressed again, it spends at once and once more a countdown later, the last of its three
  // units; it stops spraying, and sounding, on the next step.
  bench.Fire(true);
  bench.Steps(12);
  EXPECT_EQ(bench.Shown(), 1);
  bench.Steps(1);
  EXPECT_EQ(bench.Shown(), 0);
  EXPECT_TRUE(spray.audioSource->isPlaying());
  bench.Steps(1);
  EXPECT_FALSE(spray.IceParticle->emitting);
  EXPECT_FALSE(spray.audioSource->isPlaying());
}

// A held press launches its ball once but goes on spending rounds, on steps 1, 13 and 25 of the
// 30. So 5 rounds end at 2 after one press, and 9 end at 0 after three. At level 0 no rounds are
// added at all, which is why its text stays "0" although the list holds 5.
TEST(ElectroGunPress, EachPressLaunchesOneBallWhileItHasALevelAndRounds) {
  struct Case {
    const char* what;
    int level;
    std::vector<int> ammo;
    int presses;  // each held for 30 steps
    int balls;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"one press, one ball, a round each countdown held", 1, {5}, 1, 1, "2"},
      {"three presses", 1, {9}, 3, 3, "0"},
      {"the press after the last round launches nothing", 1, {1}, 2, 1, "0"},
      {"no rounds", 1, {0}, 2, 0, "0"},
      {"weapon level 0", 0, {5}, 2, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponBench bench;
    engine::GameObject& ball = WeaponBench::EffectTemplate("Ball");
    game::ElectroGun& gun = bench.Mount<game::ElectroGun>(WeaponBench::Attachment(bench.Car(c.level)), c.ammo, 0.1f,
                                                          [&](game::ElectroGun& g, engine::GameObject&) { g.ElectroParticle = &ball; });
    gun.ammoCountText = &bench.AmmoText("0");
    gun.StartGame();
    for (int press = 0; press < c.presses; ++press) {
      bench.Fire(true);
      bench.Steps(30);
      bench.Fire(false);
      // This step with the trigger up separates the presses; the gun has to see the release for
      // the next press to count as a new one.
      bench.Steps(1);
    }
    // Counted after the last press, so balls from earlier presses must still be there: the second
    // case expects all three together.
    EXPECT_EQ(int(WeaponBench::Copies(ball).size()), c.balls);
    EXPECT_EQ(bench.ShownText(), c.shown);
  }
}

TEST(ElectroGunPress, TheBallLeavesLevelAlongTheGunsBearingFromItsSpawnPoint) {
  WeaponBench bench;
  engine::GameObject& car = bench.Car(1, 30.0f);
  engine::GameObject& ball = WeaponBench::EffectTemplate("Ball");
  game::ElectroGun& gun = bench.Mount<game::ElectroGun>(WeaponBench::Attachment(car), {5}, 0.1f,
                                                        [&](game::ElectroGun& g, engine::GameObject& go) {
                                                          g.ElectroParticle = &ball;
                                                          g.spawnPos = engine::GameObject::Create("Muzzle", &go.transform());
                                                          g.spawnPos->transform().SetLocalPosition({0.0f, 0.2f, 1.5f});
                                                          // Without levelling, the ball would leave 25 degrees
                                                          // upward. The car's heading of 30 degrees must
                                                          // survive the levelling, so the ball's forward
                                                          // should be about (0.5, 0, 0.87).
                                                          go.transform().SetLocalEulerAngles({-25.0f, 0.0f, 0.0f});  // pitched up on a slope
                                                        });
  gun.StartGame();
  bench.Fire(true);
  bench.Steps(1);
  // Read after the shot, because levelling the gun also moves its muzzle. Pitched up by 25
  // degrees, the point at (0, 0.2, 1.5) would sit about 0.6 m higher, and the ball would seem to
  // start in the wrong place.
  const glm::vec3 muzzle = gun.spawnPos->transform().position();
  ASSERT_EQ(WeaponBench::Copies(ball).size(), 1u);
  const engine::Transform& launched = WeaponBench::Copies(ball).front()->transform();
  EXPECT_LT(glm::distance(launched.position(), muzzle), 1e-4f);
  const glm::vec3 forward = launched.forward();
  EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
  EXPECT_NEAR(std::atan2(forward.x, forward.z), glm::radians(30.0f), 1e-4f);
  EXPECT_NEAR(gun.transform().up().y, 1.0f, 1e-5f) << "the gun levels itself with the ball";
}

}  // namespace
}  // namespace combat_test
