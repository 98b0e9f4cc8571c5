// The level's obstacles as their templates ship, in a headless world: each loads with its behaviour,
// layer and kind of collider and leaves a one-off effect; a barrel the car drives into kills the
// zombies in reach, counted as the explosion's, and throws the car with a quarter of its force;
// fences, crates and signs burst; a rail throws its sparks at each point the car scrapes; a stand's
// tree stands on its own, and once thrown out of its activator it lies there without physics.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/physics/collision.h"
#include "engine/physics/sphere_collider.h"
#include "engine/reflect/template_library.h"
#include "game/combat/obstacle_destroy.h"
#include "game/combat/obstacle_particle_spawn.h"
#include "game/combat/obstacles_explosion.h"
#include "game/combat/tree_activator.h"
#include "game/combat/weapons_bench.h"

namespace combat_test {
namespace {

engine::GameObject& Place(const std::string& name, const glm::vec3& at, float yaw = 0.0f) {
  engine::GameObject* go = engine::TemplateLibrary::Get()->Instantiate(name, at, engine::Transform::EulerToQuat({0, yaw, 0}));
  EXPECT_NE(go, nullptr) << name;
  return *go;
}

const engine::GameObject& Template(const std::string& name) { return engine::TemplateLibrary::Get()->Get(name); }

// A dynamic car body as the car's template lays it out: its solid box and the slightly larger
// trigger around it, on layer 9, unmoved by gravity so the test alone decides where it goes.
engine::GameObject& DrivenCar(const glm::vec3& at, float mass = 1000.0f) {
  engine::GameObject* car = engine::GameObject::Create("Car1(Clone)");
  car->SetLayer(9);
  car->transform().SetPosition(at);
  auto* body = car->AddComponent<engine::BoxCollider>();
  body->size = {1.8f, 0.6f, 4.0f};
  body->center = {0.0f, 0.55f, 0.0f};
  auto* trigger = car->AddComponent<engine::BoxCollider>();
  trigger->isTrigger = true;
  trigger->size = {2.0f, 1.0f, 4.3f};
  trigger->center = {0.0f, 0.5f, 0.0f};
  auto* rb = car->AddComponent<engine::Rigidbody>();
  rb->mass = mass;
  rb->useGravity = false;
  return *car;
}

// Copies of an effect template in the world (each effect's root carries a particle system).
int CountClones(const std::string& name) { return int(WeaponBench::Copies(Template(name)).size()); }

TEST(ObstacleTemplates, EachLoadsWithItsBehaviourLayerAndColliderAndLeavesAOneOffEffect) {
  struct Case {
    const char* name;
    int layer;
    bool trigger;       // its collider is a trigger volume (else solid)
    const char* effect;  // none for the stand props and the activator
  };
  const std::vector<Case> cases = {
      {"ExplosiveBarrel", 0, true, "BarrelBlast"}, {"GasTank", 0, true, "GasTankBlast"},
      {"Fence", 0, true, "Splinters"},             {"BreakableCrate", 0, true, "Splinters"},
      {"BreakableSign", 0, true, "MetalShards"},   {"GuardRail", 17, false, "RailSparks"},
      {"SparkRock", 17, false, "StoneChips"},      {"StandPine", 23, false, nullptr},
      {"StandLamp", 23, false, nullptr},           {"TreeActivator", 0, true, nullptr},
  };
  WeaponBench bench;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::GameObject& t = Template(c.name);
    EXPECT_EQ(t.layer(), c.layer);
    const auto colliders = t.GetComponents<engine::Collider>();
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_EQ(colliders.front()->isTrigger, c.trigger);
    const engine::GameObject* effect = nullptr;
    if (const auto* e = t.GetComponent<game::ObstaclesExplosion>()) effect = e->particle.get();
    if (const auto* d = t.GetComponent<game::ObstacleDestroy>()) effect = d->particle.get();
    if (const auto* s = t.GetComponent<game::ObstacleParticleSpawn>()) effect = s->particle.get();
    if (c.effect == nullptr) {
      EXPECT_EQ(effect, nullptr);
      continue;
    }
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->name(), c.effect);
    // Nothing in the level removes an effect's copy yet: each plays once and falls quiet.
    const auto systems = effect->GetComponentsInChildren<engine::ParticleSystem>(true);
    ASSERT_FALSE(systems.empty());
    for (const engine::ParticleSystem* p : systems) EXPECT_FALSE(p->settings.looping) << p->gameObject().name();
  }
  EXPECT_NE(Template("StandPine").GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_NE(Template("TreeActivator").GetComponent<game::TreeActivator>(), nullptr);
}

TEST(ObstacleTemplates, ABarrelTheCarDrivesIntoKillsTheZombiesInReachAndThrowsTheCarWithAQuarterOfItsForce) {
  WeaponBench bench;
  game::StaticScript::Reset();
  const glm::vec3 at(0.0f, 0.0f, 0.0f);
  engine::GameObject& barrel = Place("ExplosiveBarrel", at);
  // The barrel is freed with the frame it goes off in: what the test reads of it is taken now.
  const auto* explosive = barrel.GetComponent<game::ObstaclesExplosion>();
  const struct {
    float overlapRadius;
    int force;
    int explosionRadius;
  } blast{explosive->overlapRadius, explosive->force, explosive->explosionRadius};
  const engine::Ref<engine::GameObject> barrelLeft = &barrel;
  struct Victim {
    glm::vec3 at;
    bool dies;
  };
  const std::vector<Victim> victims = {{{2.0f, 0.0f, 1.0f}, true},
                                       {{-blast.overlapRadius + 0.8f, 0.0f, 0.0f}, true},
                                       {{0.0f, 0.0f, -blast.overlapRadius - 2.0f}, false}};
  std::vector<game::Zombie*> zombies;
  for (const Victim& v : victims) zombies.push_back(&bench.ZombieAt(v.at));
  // The car comes from the side far from the last zombie, and overlaps the barrel's volume.
  const float mass = 1000.0f;
  engine::GameObject& car = DrivenCar({0.0f, 0.0f, 2.5f}, mass);
  bench.Steps(1);
  ASSERT_FALSE(barrelLeft) << "the car's touch sets it off";
  EXPECT_EQ(CountClones("BarrelBlast"), 1);
  bench.Steps(1);
  for (std::size_t i = 0; i < victims.size(); ++i) EXPECT_EQ(zombies[i]->triggered, victims[i].dies) << i;
  EXPECT_EQ(game::StaticScript::combatTally.kills(game::CombatTally::Cause::Explosion), 2);
  EXPECT_EQ(game::StaticScript::killedZombies, 0) << "the explosion's kills are not the results' kills";

  // The push: force / 4 as an impulse, falling off with the distance within the explosion's radius,
  // along the line from the barrel lowered by the upward modifier of 3 to the car's centre of mass.
  const auto* body = car.GetComponent<engine::Rigidbody>();
  const glm::vec3 centre = body->worldCenterOfMass();
  const glm::vec3 from = at - glm::vec3(0.0f, 3.0f, 0.0f);
  const float falloff = 1.0f - glm::distance(at, centre) / float(blast.explosionRadius);
  // The blast pushes the body once for each of its colliders it finds: here the car's box and its
  // trigger, both well within reach.
  const float pushes = float(car.GetComponents<engine::Collider>().size());
  const float expected = pushes * float(blast.force / 4) * falloff / mass;
  EXPECT_NEAR(glm::length(body->velocity()), expected, expected * 0.05f);
  EXPECT_GT(glm::dot(glm::normalize(body->velocity()), glm::normalize(centre - from)), 0.99f);
}

TEST(ObstacleTemplates, FencesCratesAndSignsBurstIntoTheirEffectWhenTheCarReachesThem) {
  struct Case {
    const char* name;
    const char* effect;
  };
  for (const Case& c : {Case{"Fence", "Splinters"}, Case{"BreakableCrate", "Splinters"}, Case{"BreakableSign", "MetalShards"}}) {
    SCOPED_TRACE(c.name);
    WeaponBench bench;
    const engine::Ref<engine::GameObject> prop = &Place(c.name, {0.0f, 0.0f, 0.0f}, 90.0f);
    DrivenCar({0.0f, 0.0f, -5.0f});
    bench.Steps(2);
    EXPECT_TRUE(prop) << "nothing reached it yet";
    DrivenCar({0.0f, 0.0f, 1.5f});
    bench.Steps(1);
    EXPECT_FALSE(prop) << "it burst and is gone with the frame";
    EXPECT_EQ(CountClones(c.effect), 1);
  }
}

// What the rail itself hears of the car's collision, beside its own behaviour.
class ContactCount : public engine::Behaviour {
 public:
  int carContacts = 0;
  void OnCollisionEnter(const engine::Collision& collision) override {
    for (const engine::ContactPoint& p : collision.contacts)
      if (p.otherCollider != nullptr && p.otherCollider->gameObject().layer() == 9) ++carContacts;
  }
};

TEST(ObstacleTemplates, ARailThrowsItsSparksAtEachPointTheCarScrapes) {
  WeaponBench bench;
  engine::GameObject& rail = Place("GuardRail", {0.0f, 0.0f, 0.0f});
  auto* heard = rail.AddComponent<ContactCount>();
  // The car slides sideways into the rail's face, turned a little so it strikes at its corner
  // and along its side.
  engine::GameObject& car = DrivenCar({0.0f, 0.0f, 2.3f});
  car.transform().SetLocalEulerAngles({0.0f, 80.0f, 0.0f});
  car.GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 0.0f, -6.0f});
  bench.Steps(30);
  ASSERT_GT(heard->carContacts, 0) << "the car reached the rail";
  EXPECT_EQ(CountClones("RailSparks"), heard->carContacts);
}

TEST(ObstacleTemplates, AStandTreeStandsOnItsOwnAndLiesWithoutPhysicsOnceThrownOutOfItsActivator) {
  struct Case {
    const char* what;
    glm::vec3 throwTo;  // where the tree is knocked to
    bool stripped;
  };
  const std::vector<Case> cases = {{"knocked out of the stand", {16.0f, 0.0f, 0.0f}, true},
                                   {"knocked over within it", {2.0f, 0.0f, 0.0f}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponBench bench;
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<engine::BoxCollider>()->size = {80.0f, 1.0f, 80.0f};
    engine::GameObject& tree = Place("StandPine", {0.0f, 0.0f, 0.0f});
    Place("TreeActivator", {0.0f, -2.0f, 0.0f});
    bench.Steps(150);
    ASSERT_NE(tree.GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_GT(tree.transform().up().y, 0.99f) << "three seconds on, it still stands";
    EXPECT_LT(glm::length(tree.transform().position()), 0.05f);
    tree.transform().SetPosition(c.throwTo + glm::vec3(0.0f, 0.3f, 0.0f));
    tree.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    bench.Steps(3);
    EXPECT_EQ(tree.GetComponent<engine::Rigidbody>() == nullptr, c.stripped);
    EXPECT_EQ(tree.GetComponents<engine::Collider>().empty(), c.stripped);
    EXPECT_FALSE(tree.destroyPending()) << "the tree itself stays";
  }
}

}  // namespace
}  // namespace combat_test
