// The projectiles, on the contacts the physics would report and in a headless world: a rocket
// flies through the player's car and layer 2 and explodes on the next contact; the launcher's
// aim (a disk level, a rocket pitched at a target above); the saw disk cutting through zombies;
// the electro ball's victims, pushes and life after its first contact.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/sphere_collider.h"
#include "game/combat/electro_ball.h"
#include "game/combat/rocket.h"
#include "game/combat/rocket_launcher.h"
#include "game/combat/saw_disk.h"
#include "game/combat/weapons_bench.h"

namespace combat_test {
namespace {

// A projectile as its template lays it out: a trigger sphere on a kinematic body.
template <class P> P& Projectile(const glm::vec3& at) {
  engine::GameObject* go = engine::GameObject::Create("Projectile");
  // Kept inactive until the collider, the body and the projectile are all on it, so that waking
  // finds the whole set. Callers fill in the projectile's fields after this returns, and must do
  // so before the first contact or step.
  go->SetActive(false);
  go->transform().SetPosition(at);
  go->AddComponent<engine::SphereCollider>()->isTrigger = true;
  go->AddComponent<engine::Rigidbody>()->isKinematic = true;
  P* projectile = go->AddComponent<P>();
  go->SetActive(true);
  return *projectile;
}

// The object must carry a collider: the result is dereferenced without a check.
engine::Collider& ColliderOf(engine::GameObject& go) { return *go.GetComponent<engine::Collider>(); }

// Contacts are passed in by hand, so their order is fixed and the distance to the thing touched
// does not matter: the wall is 30 m away, yet the blast is expected at the rocket's own position.
TEST(RocketContact, FliesThroughTheCarAndLayerTwoThenExplodesOnceOnTheNextContact) {
  WeaponBench bench;
  engine::GameObject& car = bench.Car(1);
  engine::GameObject& effect = WeaponBench::EffectTemplate("Explosion");
  game::Rocket& rocket = Projectile<game::Rocket>({0.0f, 1.0f, 10.0f});
  rocket.explosinParticle = &effect;
  rocket.force = 50;
  rocket.forceForZombie = 40;
  rocket.radius = 6;
  // The mask picks what the blast affects, here the zombies' layer 10 and the props' layer 12. It
  // does not decide what sets the rocket off: the wall is on layer 0 and still does.
  rocket.mask = (1 << 10) | (1 << 12);
  // The rocket destroys itself, after which the plain reference must not be used. This handle
  // turns empty instead and can be tested safely at the end.
  engine::Ref<engine::GameObject> flying = &rocket.gameObject();
  // 3 m from the rocket and so within the radius of 6; the next zombie, at 20 m, is beyond it.
  game::Zombie& caught = bench.ZombieAt({0.0f, 1.0f, 13.0f});
  game::Zombie& beyond = bench.ZombieAt({0.0f, 1.0f, 30.0f});
  engine::GameObject& loose = WeaponBench::Prop(12, {3.0f, 1.0f, 10.0f}, false);
  engine::GameObject& unmasked = WeaponBench::Prop(0, {-3.0f, 1.0f, 10.0f}, false);
  engine::GameObject& skipped = WeaponBench::Prop(2, {0.0f, 5.0f, 10.0f});
  engine::GameObject& wall = WeaponBench::Prop(0, {0.0f, 1.0f, 40.0f});
  bench.Steps(1);

  rocket.OnTriggerEnter(ColliderOf(car));
  rocket.OnTriggerEnter(ColliderOf(skipped));
  EXPECT_FALSE(flying->destroyPending());
  EXPECT_FALSE(caught.triggered);
  EXPECT_TRUE(WeaponBench::Copies(effect).empty());

  rocket.OnTriggerEnter(ColliderOf(wall));
  rocket.OnTriggerEnter(ColliderOf(wall));  // a second contact of the same step
  // Destruction is only pending until the next step, so the object can still receive contacts.
  // That is why the second call above must be ignored by the rocket itself.
  EXPECT_TRUE(flying->destroyPending());
  ASSERT_EQ(WeaponBench::Copies(effect).size(), 1u) << "it explodes once";
  const engine::Transform& blast = WeaponBench::Copies(effect).front()->transform();
  EXPECT_LT(glm::distance(blast.position(), glm::vec3(0.0f, 1.0f, 10.0f)), 1e-4f);
  // Turning up (0, 1, 0) by -90 degrees about x gives (0, 0, -1).
  EXPECT_NEAR(blast.up().z, -1.0f, 1e-5f) << "the effect stands turned -90 degrees about x";
  EXPECT_TRUE(caught.triggered);
  EXPECT_EQ(caught.particleTypeStandart, Death::Fire);
  EXPECT_FALSE(beyond.triggered);
  EXPECT_EQ(game::StaticScript::killedZombies, 0) << "a rocket's kills are not counted";
  // The push shows in the bodies' velocity only after a step. The loose prop stands 3 m along +x
  // from the blast, so away from it means a positive x.
  bench.Steps(1);
  EXPECT_GT(loose.GetComponent<engine::Rigidbody>()->velocity().x, 0.0f) << "thrown away from the blast";
  EXPECT_EQ(unmasked.GetComponent<engine::Rigidbody>()->velocity(), glm::vec3(0.0f)) << "outside the blast's layers";
  EXPECT_FALSE(flying);
}

// Here the physics reports the contacts itself. The rocket starts at z -6, passes the car at the
// origin and meets the wall centred on z 15.
TEST(RocketContact, InFlightItPassesThroughTheCarAndExplodesAtTheWallBeyond) {
  WeaponBench bench;
  bench.Car(1);
  engine::GameObject& effect = WeaponBench::EffectTemplate("Explosion");
  game::Rocket& rocket = Projectile<game::Rocket>({0.0f, 0.3f, -6.0f});
  rocket.explosinParticle = &effect;
  rocket.radius = 6;
  rocket.mask = 1 << 10;
  engine::Ref<engine::GameObject> flying = &rocket.gameObject();
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  wall->transform().SetPosition({0.0f, 0.0f, 15.0f});
  wall->AddComponent<engine::BoxCollider>()->size = {10.0f, 4.0f, 1.0f};
  game::Zombie& bystander = bench.ZombieAt({3.0f, 1.0f, 13.0f});
  int step = 0;
  // At 0.5 m a step, 60 steps would reach z 24, well past the wall, so a rocket that never
  // explodes ends the loop and fails below. The handle is tested again after the step, since that
  // step may have destroyed the rocket.
  for (; step < 60 && flying; ++step) {
    flying->transform().Translate({0.0f, 0.0f, 0.5f});
    bench.Steps(1);
    if (flying && flying->transform().position().z < 3.0f) {
      EXPECT_TRUE(WeaponBench::Copies(effect).empty());
    }
  }
  ASSERT_EQ(WeaponBench::Copies(effect).size(), 1u);
  EXPECT_GT(WeaponBench::Copies(effect).front()->transform().position().z, 13.0f) << "it went off at the wall";
  EXPECT_TRUE(bystander.triggered);
}

TEST(RocketLauncherShot, ADiskLeavesLevelAndARocketLeavesPitchedAtATargetAbove) {
  struct Case {
    const char* what;
    game::RocketLauncher::RocketType type;
    bool pitched;
  };
  const std::vector<Case> cases = {{"saw disk", game::RocketLauncher::RocketType::Disk, false},
                                   {"rocket", game::RocketLauncher::RocketType::Rocket, true}};
  const glm::vec3 target(3.0f, 6.0f, 8.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponBench bench;
    engine::GameObject& projectile = WeaponBench::EffectTemplate("Projectile");
    engine::GameObject& car = bench.Car(1);
    game::RocketLauncher& launcher = bench.Mount<game::RocketLauncher>(
        WeaponBench::Attachment(car), {4}, 0.1f, [&](game::RocketLauncher& l, engine::GameObject& go) {
          l.rocketType = c.type;
          l.mask = 1 << 12;
          l.distance = 8.0f;
          l.radius = 8.0f;
          l.rocket = &projectile;
          l.spawnPos = engine::GameObject::Create("Muzzle", &go.transform());
          l.spawnPos->transform().SetLocalPosition({0.0f, 0.3f, 1.0f});
        });
    launcher.ammoCountText = &bench.AmmoText("0");
    launcher.StartGame();
    // Placed high and to one side, so that the level bearing and the true line to the target
    // differ clearly, and a projectile aimed the wrong way fails.
    WeaponBench::Prop(12, target);
    bench.Steps(1);
    bench.Fire(true);
    bench.Steps(1);
    ASSERT_EQ(WeaponBench::Copies(projectile).size(), 1u);
    EXPECT_EQ(bench.Shown(), 3);
    const engine::Transform& launched = WeaponBench::Copies(projectile).front()->transform();
    const glm::vec3 from = launcher.transform().position();
    const glm::vec3 bearing = glm::normalize(glm::vec3(target.x - from.x, 0.0f, target.z - from.z));
    // The direction runs from the launcher's own position, not from the muzzle, although the
    // projectile appears at the muzzle. The disk drops the height part of it; the rocket keeps it.
    const glm::vec3 expected = c.pitched ? glm::normalize(target - from) : bearing;
    EXPECT_LT(glm::distance(launched.forward(), expected), 1e-4f);
    EXPECT_LT(glm::distance(launched.position(), launcher.spawnPos->transform().position()), 1e-4f);
    // The launcher itself turned to the bearing only, and settles back onto its mount from there.
    EXPECT_LT(glm::distance(launcher.tempRot * glm::vec3(0.0f, 0.0f, 1.0f), bearing), 1e-4f);
    const float off = glm::angle(launcher.transform().localRotation());
    bench.Steps(1);
    // Each step takes away a hundredth of the remaining turn: 20 degrees would become 19.8. At
    // that size the change is about 0.0035 radians, more than the tolerance, so a launcher that
    // stayed put would fail.
    EXPECT_NEAR(glm::angle(launcher.transform().localRotation()), off * 0.99f, 1e-3f);
  }
}

TEST(SawDiskContact, CutsThroughEveryZombieItTouchesCountingEachOnce) {
  WeaponBench bench;
  engine::GameObject& car = bench.Car(1);
  game::SawDisk& disk = Projectile<game::SawDisk>({0.0f, 1.0f, 10.0f});
  disk.forceForZombie = 30;
  game::Zombie& first = bench.ZombieAt({0.0f, 1.0f, 12.0f});
  game::Zombie& second = bench.ZombieAt({0.0f, 1.0f, 16.0f});
  game::Zombie& offLayer = bench.ZombieAt({0.0f, 1.0f, 20.0f});
  offLayer.gameObject().SetLayer(0);
  // The first zombie is touched twice and counted once. The last has the same components as the
  // others and differs only in its layer, so it is the layer that spares it.
  for (game::Zombie* z : {&first, &first, &second, &offLayer}) disk.OnTriggerEnter(ColliderOf(z->gameObject()));
  disk.OnTriggerEnter(ColliderOf(car));
  EXPECT_TRUE(first.triggered);
  EXPECT_TRUE(second.triggered);
  EXPECT_EQ(second.particleTypeStandart, Death::Blood);
  EXPECT_FALSE(offLayer.triggered) << "only the zombies' layer is cut";
  EXPECT_EQ(game::StaticScript::killedZombies, 2);
  EXPECT_FALSE(disk.gameObject().destroyPending()) << "the disk flies on";
}

// A step lasts 0.02 s, so 1.5 s is 75 steps. The checks fall at 69 steps after the first contact,
// still alive, and at 77, gone.
TEST(ElectroBallContact, KillsAndThrowsWhatItTouchesUntilOneAndAHalfSecondsAfterItsFirstContact) {
  WeaponBench bench;
  engine::GameObject& car = bench.Car(1);
  game::ElectroBall& ball = Projectile<game::ElectroBall>({0.0f, 1.0f, 10.0f});
  ball.force = 40;
  ball.forceForZombie = 25;
  engine::Ref<engine::GameObject> alive = &ball.gameObject();
  engine::GameObject& through = WeaponBench::Prop(2, {0.0f, 5.0f, 10.0f});
  engine::GameObject& crate = WeaponBench::Prop(12, {3.0f, 1.0f, 10.0f}, false);
  game::Zombie& first = bench.ZombieAt({0.0f, 1.0f, 14.0f});
  game::Zombie& later = bench.ZombieAt({0.0f, 1.0f, 18.0f});
  bench.Steps(1);

  ball.OnTriggerEnter(ColliderOf(car));
  ball.OnTriggerEnter(ColliderOf(through));
  // 100 steps are 2 s, longer than the ball's life after a contact. Had the car or the layer 2
  // prop started the countdown, the ball would be gone already.
  bench.Steps(100);
  ASSERT_TRUE(alive) << "the car and layer 2 do not start its end";

  ball.OnTriggerEnter(ColliderOf(first.gameObject()));
  EXPECT_TRUE(first.triggered);
  EXPECT_EQ(first.particleTypeStandart, Death::Electro);
  EXPECT_TRUE(first.electro->gameObject().activeSelf());
  // The next contacts come 0.70 s after the first. If they restarted the countdown, the ball would
  // last until 2.20 s and still be there at the final check.
  bench.Steps(35);
  ball.OnTriggerEnter(ColliderOf(crate));
  ball.OnTriggerEnter(ColliderOf(later.gameObject()));
  EXPECT_TRUE(later.triggered) << "it acts until it goes";
  EXPECT_EQ(game::StaticScript::killedZombies, 2);
  bench.Steps(1);
  EXPECT_GT(crate.GetComponent<engine::Rigidbody>()->velocity().x, 0.0f);
  bench.Steps(33);
  EXPECT_TRUE(alive) << "1.38 s after its first contact";
  bench.Steps(8);
  EXPECT_FALSE(alive) << "gone by 1.54 s, later contacts did not prolong it";
}

}  // namespace
}  // namespace combat_test
