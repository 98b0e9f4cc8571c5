// Car1's health as the game ships it: the effects it shows as it is hurt and wrecked wait switched
// off, the blood and sparks it leaves are templates, every armour piece can break off with a shape
// of its own, the project's layers let the car meet zombies and props but keep the activation
// volume to the zombies, and the volume rides with the car and wakes the zombies it reaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/anim/animator.h"
#include "engine/reflect/content.h"
#include "engine/reflect/project_settings.h"
#include "engine/reflect/template_library.h"
#include "engine/render/decal.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "health_bench.h"

namespace combat_test {
namespace {

// Renamed when the zombie kinds arrive; every use below goes through it.
constexpr const char* kZombieTemplate = "ZombieSimple";

TEST(CarHealthContent, TheCarsEffectsWaitSwitchedOffAndItsMarksAreTemplates) {
  HealthBench bench({3, true, std::nullopt});
  game::CarWeapons& health = bench.weapons();
  for (engine::GameObject* effect : {health.engineFire.get(), health.defeatFire.get(), health.defeatExplosion.get()}) {
    ASSERT_NE(effect, nullptr);
    SCOPED_TRACE(effect->name());
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_TRUE(effect->transform().IsChildOf(bench.car().transform()));
    EXPECT_NE(effect->GetComponent<engine::ParticleSystem>(), nullptr);
  }
  EXPECT_GT(health.engineFire->transform().localPosition().z, 0.5f) << "over the bonnet";
  // The wreck's fire lays its own rate over the fire preset and keeps the rest of it.
  const auto& wreckFire = health.defeatFire->GetComponent<engine::ParticleSystem>()->settings;
  const auto& engineFire = health.engineFire->GetComponent<engine::ParticleSystem>()->settings;
  EXPECT_GT(wreckFire.rateOverTime, engineFire.rateOverTime);
  EXPECT_TRUE(wreckFire.looping);
  EXPECT_EQ(wreckFire.colorOverLife.size(), engineFire.colorOverLife.size());
  ASSERT_TRUE(health.explosionSound);
  EXPECT_FALSE(health.explosionSound->clip.path().empty());
  EXPECT_TRUE(health.explosionSound->clip);
  EXPECT_FALSE(health.explosionSound->playOnAwake);

  ASSERT_TRUE(health.bloodDecal);
  const auto* stain = health.bloodDecal->GetComponent<engine::Decal>();
  ASSERT_NE(stain, nullptr);
  EXPECT_GT(stain->lifetime, 0.0f) << "blood on the car fades, so a long run does not pile it up";
  ASSERT_TRUE(health.sparksParticle);
  const auto* sparks = health.sparksParticle->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(sparks, nullptr);
  EXPECT_FALSE(sparks->settings.looping) << "each copy burns out and goes";
}

TEST(CarHealthContent, EveryArmourPieceCanBreakOffWithAShapeOfItsOwn) {
  HealthBench bench({3, true, std::nullopt});
  ASSERT_EQ(bench.stats().armorObj.size(), 3u);
  for (const auto& plate : bench.stats().armorObj) {
    SCOPED_TRACE(plate->name());
    ASSERT_GT(plate->transform().childCount(), 0u);
    for (engine::Transform* piece : plate->transform().children()) {
      const auto* renderer = piece->gameObject().GetComponent<engine::MeshRenderer>();
      ASSERT_NE(renderer, nullptr) << piece->name();
      ASSERT_TRUE(renderer->mesh) << piece->name();
      EXPECT_GE(renderer->mesh->data().positions.size(), 4u) << piece->name();
    }
  }
}

TEST(CarHealthContent, TheCarMeetsZombiesAndPropsWhileTheVolumeMeetsOnlyZombies) {
  HealthBench bench;
  auto content = engine::Content::Open(engine::Content::DefaultRoot());
  ASSERT_TRUE(content);
  const engine::ProjectSettings& project = (*content)->project();
  struct Case {
    const char* a;
    const char* b;
    bool meet;
  };
  const std::vector<Case> cases = {
      {"PlayerCar", "Zombie", true},         {"PlayerCar", "SparkSurface", true},
      {"PlayerCar", "StaticProp", true},     {"PlayerCar", "LooseProp", true},
      {"ActivationVolume", "Zombie", true},  {"ActivationVolume", "PlayerCar", false},
      {"ActivationVolume", "Default", false}, {"ActivationVolume", "StaticProp", false},
      {"ActivationVolume", "LooseProp", false}, {"ActivationVolume", "SparkSurface", false},
      {"ActivationVolume", "Water", false},  {"ActivationVolume", "Toxic", false},
      // A zombie walking into a guard rail or a stand tree does not die of it; a prop knocked
      // loose still kills.
      {"Zombie", "SparkSurface", false},     {"Zombie", "StaticProp", false},
      {"Zombie", "LooseProp", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " and " + c.b);
    const int a = project.LayerIndex(c.a);
    const int b = project.LayerIndex(c.b);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(project.LayersCollide(a, b), c.meet);
  }
  EXPECT_EQ(project.LayerIndex("PlayerCar"), 9);
  EXPECT_EQ(project.LayerIndex("Zombie"), game::CarWeapons::kZombieLayer);
  EXPECT_EQ(project.LayerIndex("LooseProp"), game::CarWeapons::kLoosePropLayer);
  EXPECT_EQ(project.LayerIndex("SparkSurface"), game::CarWeapons::kSparkLayer);
  EXPECT_EQ(project.LayerIndex("ActivationVolume"), 21);
  EXPECT_EQ(project.LayerIndex("StaticProp"), game::CarWeapons::kStaticPropLayer);
}

TEST(CarHealthContent, TheVolumeLeavesTheCarFollowsItAndWakesTheZombiesItReaches) {
  HealthBench bench;
  engine::Transform* volume = bench.weapons().activatorCollider.get();
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->name(), game::CarWeapons::kActivationVolumeName);
  EXPECT_EQ(volume->parent(), nullptr);
  EXPECT_EQ(volume->gameObject().layer(), 21);
  engine::SphereCollider* sphere = volume->gameObject().GetComponent<engine::SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_TRUE(sphere->isTrigger);
  // Bodiless zombie capsules meet only colliders that ride on a body.
  ASSERT_NE(volume->gameObject().GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_TRUE(volume->gameObject().GetComponent<engine::Rigidbody>()->isKinematic);

  bench.car().transform().SetPosition({40, 0.1f, 300});
  bench.drive().Steps(1);
  EXPECT_LT(glm::distance(volume->position(), bench.car().transform().position()), 1e-3f);

  // Zombies put to sleep, one within the volume's reach and one beyond it.
  struct Case {
    float distance;
    bool wakes;
  };
  const std::vector<Case> cases = {{sphere->radius - 5.0f, true}, {sphere->radius + 10.0f, false}};
  std::vector<game::Zombie*> zombies;
  for (const Case& c : cases) {
    engine::GameObject* go = bench.drive().content().templates().Instantiate(
        kZombieTemplate, bench.car().transform().position() + glm::vec3(c.distance, 0, 0), glm::quat(1, 0, 0, 0));
    auto* zombie = go->GetComponent<game::Zombie>();
    zombie->OnTriggerExit(*sphere);
    ASSERT_FALSE(zombie->animator->enabled());
    zombies.push_back(zombie);
  }
  bench.drive().Steps(2);
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(zombies[i]->animator->enabled(), cases[i].wakes) << "at " << cases[i].distance << " m";
}

}  // namespace
}  // namespace combat_test
