// The game's zombie template as it ships: it loads, wakes and sleeps with the activation volume,
// speaks one of its first two voices, and dies into its ragdoll leaving a blood decal from the
// decal template, in ice once frozen.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/content.h"
#include "engine/reflect/template_library.h"
#include "engine/render/decal.h"
#include "engine/render/particle_system.h"
#include "game/state/static_script.h"
#include "game/zombies/zombie.h"

namespace {

// Runs the shipped content in a real runtime with physics. The runtime and the physics world are
// separate members, so the physics must be added before a zombie is made and taken out before
// either is destroyed.
class TemplateBench {
 public:
  TemplateBench() : content_(*engine::Content::Open(engine::Content::DefaultRoot())) {
    // The same length as a frame in Steps, so frames and physics steps advance together.
    runtime_.time().fixedDeltaTime = 0.02f;
    runtime_.random().InitState(3);
    runtime_.AddSubsystem(&physics_);
    // The script's state is static and outlives a bench, so it is reset at both ends: no test
    // starts with another's values or leaves its own behind.
    game::StaticScript::Reset();
  }
  ~TemplateBench() {
    // The objects go first, while the physics world their bodies and colliders belong to is still
    // registered.
    runtime_.scenes().UnloadAll();
    runtime_.RemoveSubsystem(&physics_);
    game::StaticScript::Reset();
  }
  // The template must carry its Zombie on the root object, because the component found there is
  // dereferenced at once.
  game::Zombie& Make() {
    engine::GameObject* go = content_->templates().Instantiate("ZombieSimple", glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    return *go->GetComponent<game::Zombie>();
  }
  engine::Collider& Volume() {
    engine::GameObject* go = engine::GameObject::Create("TriggerForZombies");
    go->SetLayer(game::Zombie::kActivationLayer);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    return *box;
  }
  void Steps(int n) { runtime_.RunFrames(n, 0.02); }

 private:
  engine::Runtime runtime_;
  engine::PhysicsWorld physics_;
  std::unique_ptr<engine::Content> content_;
};

TEST(ZombieTemplate, LoadsWakesAndDiesAsTheGameShipsIt) {
  TemplateBench bench;
  std::set<std::string> voices;
  // The voice is read straight after creation with no frame in between, so it has to be chosen by
  // then. Forty zombies make it all but certain that both voices turn up, and the comparison of
  // sets rules out a third.
  for (int n = 0; n < 40; ++n) voices.insert(bench.Make().audioSource->clip.path());
  EXPECT_EQ(voices, (std::set<std::string>{"sounds/zombie_simple1", "sounds/zombie_simple2"}));

  game::Zombie& zombie = bench.Make();
  ASSERT_TRUE(zombie.animator);
  ASSERT_TRUE(zombie.navMeshAgent);
  EXPECT_GE(zombie.animator->GetInteger("State"), 1);
  EXPECT_LE(zombie.animator->GetInteger("State"), 5);
  engine::Collider& volume = bench.Volume();
  // Leaving comes before entering, so the checks after the entry see a real change from asleep to
  // awake.
  zombie.OnTriggerExit(volume);
  EXPECT_FALSE(zombie.animator->enabled());
  EXPECT_FALSE(zombie.curSkin->activeSelf());
  zombie.OnTriggerEnter(volume);
  EXPECT_TRUE(zombie.animator->enabled());
  EXPECT_TRUE(zombie.audioSource->enabled());

  // Taken just before the death, with the shadow decals of the zombies made so far already in it.
  // The death hides one shadow and adds one blood decal, so the total must come out unchanged.
  const std::size_t decals = engine::GameObject::FindObjectsOfType<engine::Decal>().size();
  zombie.Damage(glm::vec3(2.0f, 0.0f, 0.0f), 500.0f, 100, game::Zombie::ParticleType::Blood);
  EXPECT_TRUE(zombie.blood->isPlaying());
  EXPECT_TRUE(zombie.colliders->activeSelf());
  EXPECT_FALSE(zombie.shadow->activeSelf());
  // The shadow's decal goes out as the blood's comes in.
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<engine::Decal>().size(), decals);
  // The decal template is drawn at random, so either name will do.
  EXPECT_TRUE(engine::GameObject::Find("BloodDecal(Clone)") || engine::GameObject::Find("BloodSmear(Clone)"));

  game::Zombie& frozen = bench.Make();
  frozen.Freezed();
  // Read before the blow, while the frozen body is still whole.
  EXPECT_EQ(frozen.curSkin->GetComponent<engine::SkinnedMeshRenderer>()->sharedMaterial.path(), "materials/zombie_frozen");
  // Blood is asked for, but a frozen zombie answers with ice whatever the killer requests.
  frozen.Damage(glm::vec3(0.0f), 0.0f, 100, game::Zombie::ParticleType::Blood);
  EXPECT_TRUE(frozen.Ice->isPlaying());
  EXPECT_FALSE(frozen.blood->isPlaying());
  // Lets the physics and the pending removals run on both corpses; the test only has to get
  // through these steps.
  bench.Steps(5);
}

}  // namespace
