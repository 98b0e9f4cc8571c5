// An explosive obstacle in a headless world: only the player's car sets it off, once however many
// contacts arrive; the camera shakes; zombies in reach die (a frozen one as ice) uncounted; the car
// and loose props are thrown with a quarter of the force in whole numbers, other bodies not at all.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/virtual_camera.h"
#include "game/combat/obstacles_explosion.h"
#include "game/combat/weapons_bench.h"
#include "game/vehicle/camera_shake.h"

namespace combat_test {
namespace {

// Sets an explosive trigger at the origin and drives it in two ways: the contact tests hand
// OnTriggerEnter a collider themselves, and the blast tests call Damage with no contact at all.
// Barrel keeps the obstacle together with the template of its effect, because explosions are
// counted as copies of that template found by name; it holds plain references and owns neither.
// Whatever the blast has to find gets one physics step first, to bring its collider into the
// world.
struct Barrel {
  game::ObstaclesExplosion& obstacle;
  engine::GameObject& effect;
};

// An overlap radius of 8 takes in the zombies placed about 3 m away and leaves out the one at 12
// m; the shake values 3.0 and 0.4 come back in the camera test.
Barrel MakeBarrel(int force = 40) {
  engine::GameObject& effect = WeaponBench::EffectTemplate("Explosion");
  engine::GameObject* go = engine::GameObject::Create("Barrel");
  go->transform().SetPosition({0.0f, 0.0f, 0.0f});
  go->AddComponent<engine::BoxCollider>()->isTrigger = true;
  auto* barrel = go->AddComponent<game::ObstaclesExplosion>();
  barrel->overlapRadius = 8.0f;
  barrel->force = force;
  barrel->explosionRadius = 20;
  barrel->particle = &effect;
  barrel->shakeIntensity = 3.0f;
  barrel->shakeTimer = 0.4f;
  return {*barrel, effect};
}

engine::Collider& ColliderOf(engine::GameObject& go) { return *go.GetComponent<engine::Collider>(); }

TEST(ObstaclesExplosionContact, OnlyThePlayersCarSetsItOff) {
  struct Case {
    int layer;
    bool explodes;
  };
  const std::vector<Case> cases = {{9, true}, {10, false}, {12, false}, {0, false}, {21, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    WeaponBench bench;
    Barrel barrel = MakeBarrel();
    // The toucher stands 30 m off, outside the overlap radius, so the call below is the only
    // contact there is.
    engine::GameObject& toucher = WeaponBench::Prop(c.layer, {0.0f, 0.0f, 30.0f});
    bench.Steps(1);
    barrel.obstacle.OnTriggerEnter(ColliderOf(toucher));
    EXPECT_EQ(barrel.obstacle.triggered(), c.explodes);
    EXPECT_EQ(barrel.obstacle.gameObject().destroyPending(), c.explodes);
    EXPECT_EQ(WeaponBench::Copies(barrel.effect).size(), c.explodes ? 1u : 0u);
  }
}

TEST(ObstaclesExplosionContact, TwoContactsOfTheCarInOneStepExplodeItOnceAndShakeTheCamera) {
  WeaponBench bench;
  engine::GameObject* rig = engine::GameObject::Create("Camera");
  auto* camera = rig->AddComponent<engine::VirtualCamera>();
  rig->AddComponent<game::CameraShake>();
  Barrel barrel = MakeBarrel();
  engine::GameObject& car = bench.Car(1);
  car.transform().SetPosition({0.0f, 0.0f, 30.0f});
  bench.Steps(1);
  barrel.obstacle.OnTriggerEnter(ColliderOf(car));
  // No step runs between the two calls, so the barrel is still there for the second one and its
  // own state has to stop another effect.
  barrel.obstacle.OnTriggerEnter(ColliderOf(car));
  ASSERT_EQ(WeaponBench::Copies(barrel.effect).size(), 1u);
  const engine::Transform& blast = WeaponBench::Copies(barrel.effect).front()->transform();
  EXPECT_LT(glm::length(blast.position()), 1e-4f);
  // Turning -90 degrees about x carries up from (0, 1, 0) to (0, 0, -1).
  EXPECT_NEAR(blast.up().z, -1.0f, 1e-5f) << "the effect stands turned -90 degrees about x";
  EXPECT_FLOAT_EQ(camera->amplitudeGain, 3.0f);
  EXPECT_FLOAT_EQ(game::CameraShake::cameraShake->tempTime(), 0.4f);
}

TEST(ObstaclesExplosionBlast, KillsTheZombiesInReachUncountedAFrozenOneAsIce) {
  WeaponBench bench;
  Barrel barrel = MakeBarrel();
  game::Zombie& near = bench.ZombieAt({3.0f, 1.0f, 0.0f});
  game::Zombie& frozen = bench.ZombieAt({-3.0f, 1.0f, 0.0f});
  game::Zombie& far = bench.ZombieAt({0.0f, 1.0f, 12.0f});
  // Freezing must come before the blast: it scores the one kill expected below and makes the blast
  // shatter this zombie as ice.
  frozen.Freezed();
  bench.Steps(1);
  barrel.obstacle.Damage();
  EXPECT_TRUE(near.triggered);
  EXPECT_EQ(near.particleTypeStandart, Death::Blood);
  EXPECT_TRUE(near.blood->isPlaying());
  EXPECT_TRUE(frozen.triggered);
  EXPECT_EQ(frozen.particleTypeStandart, Death::Ice);
  EXPECT_FALSE(frozen.blood->isPlaying()) << "a frozen zombie shatters; it does not bleed";
  EXPECT_TRUE(frozen.Ice->isPlaying());
  EXPECT_FALSE(far.triggered);
  EXPECT_EQ(game::StaticScript::killedZombies, 1) << "only the freezing counted";
}

TEST(ObstaclesExplosionBlast, ThrowsTheCarAndLoosePropsWithAQuarterOfTheForceInWholeNumbers) {
  // Whole-number division drops the fraction toward zero: 10 / 4 gives 2, 3 / 4 gives 0, and -5 /
  // 4 gives -1, not -2.
  EXPECT_EQ(game::ObstaclesExplosion::PropPush(10), 2.0f);
  EXPECT_EQ(game::ObstaclesExplosion::PropPush(3), 0.0f);
  EXPECT_EQ(game::ObstaclesExplosion::PropPush(-5), -1.0f);

  // The speeds given by the blast of `force` to a loose prop, the car and a prop on another layer,
  // each 4 m from the barrel.
  struct Speeds {
    glm::vec3 loose, car, other;
  };
  auto blast = [](int force) {
    WeaponBench bench;
    Barrel barrel = MakeBarrel(force);
    engine::GameObject& loose = WeaponBench::Prop(12, {4.0f, 0.0f, 0.0f}, false);
    engine::GameObject& car = bench.Car(1);
    car.transform().SetPosition({-4.0f, 0.0f, 0.0f});
    // Car makes a kinematic body, which a push could not move; gravity goes off too, as its pull
    // would add a speed that does not scale with the force.
    car.GetComponent<engine::Rigidbody>()->SetKinematic(false);
    car.GetComponent<engine::Rigidbody>()->useGravity = false;
    engine::GameObject& other = WeaponBench::Prop(0, {0.0f, 0.0f, 4.0f}, false);
    // A loose prop without a body of its own is passed over.
    engine::GameObject* bodiless = engine::GameObject::Create("Bodiless");
    bodiless->SetLayer(12);
    bodiless->transform().SetPosition({0.0f, 0.0f, -4.0f});
    bodiless->AddComponent<engine::BoxCollider>();
    bench.Steps(1);
    barrel.obstacle.Damage();
    bench.Steps(1);
    return Speeds{loose.GetComponent<engine::Rigidbody>()->velocity(), car.GetComponent<engine::Rigidbody>()->velocity(),
                  other.GetComponent<engine::Rigidbody>()->velocity()};
  };
  // Force 4 divides to exactly 1, so the other blasts can be compared as multiples of this one,
  // without the test knowing masses or how the push fades with distance.
  const Speeds unit = blast(4);  // a push of 1
  // Without these two checks a blast that moved nothing would pass, since any multiple of zero is
  // zero.
  ASSERT_GT(unit.loose.x, 0.0f);
  ASSERT_LT(unit.car.x, 0.0f);
  struct Case {
    int force;
    float push;
  };
  for (const Case& c : std::vector<Case>{{10, 2.0f}, {3, 0.0f}, {-5, -1.0f}, {-3, 0.0f}}) {
    SCOPED_TRACE(c.force);
    const Speeds got = blast(c.force);
    EXPECT_LT(glm::distance(got.loose, unit.loose * c.push), 1e-4f);
    EXPECT_LT(glm::distance(got.car, unit.car * c.push), 1e-4f);
    EXPECT_EQ(got.other, glm::vec3(0.0f)) << "bodies on other layers are not thrown";
  }
}

}  // namespace
}  // namespace combat_test
