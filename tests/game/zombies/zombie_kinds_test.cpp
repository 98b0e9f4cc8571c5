// The five zombie kinds as they ship: each is made with its kind's choices (animation state, skin,
// voice), stands on a skeleton that agrees with its own figure, grabs the car where it should,
// and the numbers that make the kinds differ hold against each other.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/ragdoll.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/content.h"
#include "engine/reflect/template_library.h"
#include "engine/render/decal.h"
#include "engine/render/mesh.h"
#include "game/state/static_script.h"
#include "game/zombies/zombie.h"
#include "game/zombies/zombie_hand.h"

namespace {

using Kind = game::Zombie::ZombieType;

struct KindCase {
  const char* name;
  Kind kind;
  // The marks its death may leave.
  std::set<std::string> marks;
  // The animation states its creation may choose; empty keeps the template's own.
  std::set<int> states;
  // The skins its creation may show; empty for a kind that wears the one it has.
  std::set<std::string> skins;
  bool grabs;
};

const KindCase kKinds[] = {
    {"ZombieRunner", Kind::Runer, {"BloodDecal", "BloodSmear"}, {10}, {}, false},
    {"ZombieToxic", Kind::Toxic, {"ToxicOoze"}, {}, {}, false},
    {"ZombieBoss", Kind::Boss, {"BloodDecal", "BloodSmear"}, {1, 2, 3, 4, 5}, {"Skin", "Skin2"}, true},
    {"ZombieSimple", Kind::Simple, {"BloodDecal", "BloodSmear"}, {1, 2, 3, 4, 5}, {"Skin", "Skin2"}, true},
    {"ZombieJumper", Kind::Jumper, {"BloodDecal", "BloodSmear"}, {1, 2, 3, 4, 5}, {}, true},
};

class KindBench {
 public:
  KindBench() : content_(*engine::Content::Open(engine::Content::DefaultRoot())) {
    runtime_.random().InitState(11);
    runtime_.AddSubsystem(&physics_);
    game::StaticScript::Reset();
  }
  ~KindBench() {
    runtime_.scenes().UnloadAll();
    runtime_.RemoveSubsystem(&physics_);
    game::StaticScript::Reset();
  }
  game::Zombie& Make(const std::string& name) {
    engine::GameObject* go = content_->templates().Instantiate(name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    return *go->GetComponent<game::Zombie>();
  }
  engine::GameObject& Template(const std::string& name) { return content_->templates().Get(name); }

 private:
  engine::Runtime runtime_;
  engine::PhysicsWorld physics_;
  std::unique_ptr<engine::Content> content_;
};

std::string Stem(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

TEST(ZombieKinds, EachIsMadeWithItsKindsChoices) {
  KindBench bench;
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    std::set<int> states;
    std::set<std::string> skins, voices;
    for (int n = 0; n < 40; ++n) {
      game::Zombie& z = bench.Make(c.name);
      ASSERT_EQ(z.zombieType, c.kind);
      ASSERT_TRUE(z.animator && z.navMeshAgent && z.audioSource && z.curSkin);
      states.insert(z.animator->GetInteger("State"));
      skins.insert(z.curSkin->name());
      voices.insert(Stem(z.audioSource->clip.path()));
      // Only the drawn skin is worn; the others stay in the wardrobe.
      for (const auto& variant : z.SkinVariant) EXPECT_EQ(variant->activeSelf(), variant.get() == z.curSkin.get());
      // It stands asleep: no path planning or voice until the car comes near.
      EXPECT_FALSE(z.navMeshAgent->enabled());
      EXPECT_FALSE(z.audioSource->enabled());
    }
    EXPECT_EQ(states, c.states.empty() ? std::set<int>{0} : c.states);
    EXPECT_EQ(skins, c.skins.empty() ? std::set<std::string>{"Skin"} : c.skins);
    // Every kind has a voice set of its own, of which the first two are heard.
    const std::string own = "zombie_" + [&] {
      std::string s = std::string(c.name).substr(6);
      std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
      return s;
    }();
    EXPECT_EQ(voices, (std::set<std::string>{own + "1", own + "2"}));
  }
}

TEST(ZombieKinds, EachSkeletonRagdollAndHandsAgreeWithItsFigure) {
  KindBench bench;
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    engine::GameObject& t = bench.Template(c.name);
    EXPECT_EQ(t.layer(), 10);
    std::vector<engine::SkinnedMeshRenderer*> skins = t.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    ASSERT_FALSE(skins.empty());
    for (engine::SkinnedMeshRenderer* skin : skins) {
      ASSERT_TRUE(skin->mesh);
      const auto& meshBones = skin->mesh->data().bones;
      ASSERT_EQ(skin->bones.size(), meshBones.size());
      for (std::size_t i = 0; i < meshBones.size(); ++i)
        EXPECT_LT(glm::distance(skin->bones[i]->localPosition(), meshBones[i].position), 1e-3f)
            << skin->gameObject().name() << " " << meshBones[i].name;
    }
    auto* ragdoll = t.GetComponentInChildren<engine::Ragdoll>(true);
    ASSERT_NE(ragdoll, nullptr);
    for (const engine::RagdollLimb& limb : ragdoll->limbs)
      EXPECT_LT(glm::distance(limb.body->transform().position(), limb.bone->position()), 1e-3f);
    // The capsule the car finds it by covers the figure from its feet to the top of its head.
    auto* capsule = t.GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->isTrigger);
    float top = 0.0f;
    for (const glm::vec3& p : skins.front()->mesh->data().positions) top = std::max(top, p.y);
    EXPECT_NEAR(capsule->center.y + capsule->height / 2, top, 0.05f);
    // A hand needs a body of its own to feel the car and to hang on by.
    std::vector<game::ZombieHand*> hands = t.GetComponentsInChildren<game::ZombieHand>(true);
    EXPECT_EQ(hands.size(), c.grabs ? 1u : 0u) << "one forearm grabs";
    for (game::ZombieHand* hand : hands) EXPECT_NE(hand->GetComponent<engine::Rigidbody>(), nullptr);
  }
}

TEST(ZombieKinds, EachDeathLeavesOneOfItsKindsMarksFlatOnTheGround) {
  KindBench bench;
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    std::set<std::string> left;
    for (int n = 0; n < 16; ++n) {
      game::Zombie& z = bench.Make(c.name);
      const std::vector<engine::Decal*> before = engine::GameObject::FindObjectsOfType<engine::Decal>();
      z.Damage(glm::vec3(0.0f, 0.5f, 1.0f), 100.0f, 100, game::Zombie::ParticleType::Blood);
      const engine::Decal* mark = nullptr;
      for (engine::Decal* d : engine::GameObject::FindObjectsOfType<engine::Decal>())
        if (std::find(before.begin(), before.end(), d) == before.end()) mark = d;
      ASSERT_NE(mark, nullptr);
      ASSERT_NE(mark->transform().parent(), nullptr);
      const std::string name = mark->transform().parent()->gameObject().name();
      left.insert(name.substr(0, name.find("(Clone)")));
      EXPECT_GT(mark->transform().up().y, 0.999f) << "the mark stands up instead of lying on the ground";
    }
    EXPECT_EQ(left, c.marks);
  }
}

struct Stats {
  float strength, speed, height;
  int damage;
};

TEST(ZombieKinds, TheBossBrakesAndHurtsMostAndTheRunnerIsFastest) {
  KindBench bench;
  std::map<Kind, Stats> stats;
  for (const KindCase& c : kKinds) {
    engine::GameObject& t = bench.Template(c.name);
    const auto* z = t.GetComponent<game::Zombie>();
    const auto* agent = t.GetComponent<engine::NavMeshAgent>();
    const auto* capsule = t.GetComponent<engine::CapsuleCollider>();
    stats[c.kind] = {z->strength, agent->speed, capsule->height, z->damage};
    // Some of the car's speed always survives and every ram costs some health.
    EXPECT_GT(z->strength, 0.0f) << c.name;
    EXPECT_LT(z->strength, 1.0f) << c.name;
    EXPECT_GT(z->damage, 0) << c.name;
  }
  for (const auto& [kind, s] : stats) {
    if (kind != Kind::Boss) {
      EXPECT_LT(stats[Kind::Boss].strength, s.strength) << int(kind);
      EXPECT_GT(stats[Kind::Boss].damage, s.damage) << int(kind);
      EXPECT_GT(stats[Kind::Boss].height, s.height) << int(kind);
    }
    if (kind != Kind::Runer) {
      EXPECT_GT(stats[Kind::Runer].speed, s.speed) << int(kind);
    }
    // A zombie never outruns the car at speed.
    EXPECT_LT(s.speed, 10.0f) << int(kind);
  }
}

}  // namespace
