// Shared by the zombie tests: a headless world (one 0.02 s physics step a frame) and a zombie
// built in code as its template would lay it out: the trigger capsule on layer 10, a body, an
// animator whose "State" starts at 7, a voice, skins, the four death effects, the ragdoll's limbs,
// a shadow and decal templates that carry a Decal, so the decals left in the world can be counted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/decal.h"
#include "engine/render/particle_system.h"
#include "game/state/static_script.h"
#include "game/zombies/zombie.h"

namespace zombie_test {

using Kind = game::Zombie::ZombieType;
using Death = game::Zombie::ParticleType;

/// What a template says before the zombie is created.
struct Layout {
  Kind kind = Kind::Simple;
  int sounds = 1;
  int skins = 0;
  int bloods = 1;
  bool agent = true;
  bool animator = true;
};

inline constexpr int kTemplateState = 7;

class ZombieBench {
 public:
  static constexpr double kStep = 0.02;

  explicit ZombieBench(std::uint64_t seed = 1) {
    runtime_.time().fixedDeltaTime = float(kStep);
    runtime_.random().InitState(seed);
    game::StaticScript::Reset();
  }
  ~ZombieBench() {
    runtime_.scenes().UnloadAll();
    game::StaticScript::Reset();
  }
  ZombieBench(const ZombieBench&) = delete;
  ZombieBench& operator=(const ZombieBench&) = delete;

  game::Zombie& Make(const Layout& layout) {
    engine::GameObject* root = engine::GameObject::Create("Zombie");
    root->SetActive(false);
    root->SetLayer(10);
    root->AddComponent<engine::CapsuleCollider>()->isTrigger = true;
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    if (layout.animator) root->AddComponent<engine::Animator>()->SetState(kTemplateState);
    root->AddComponent<engine::AudioSource>()->playOnAwake = false;
    engine::NavMeshAgent* agent = layout.agent ? root->AddComponent<engine::NavMeshAgent>() : nullptr;
    auto* zombie = root->AddComponent<game::Zombie>();
    zombie->zombieType = layout.kind;
    zombie->rb = body;
    zombie->navMeshAgent = agent;
    zombie->blood = Effect(*root, "Blood", true);
    zombie->fire = Effect(*root, "Fire", true);
    zombie->electro = Effect(*root, "Electro", false);
    zombie->Ice = Effect(*root, "Ice", false);
    zombie->colliders = Child(*root, "Colliders", false);
    zombie->curSkin = Child(*root, "Skin", true);
    zombie->shadow = Child(*root, "Shadow", true);
    zombie->bloodSpawnPos = Child(*root, "BloodPos", true);
    zombie->bloodSpawnPos->transform().SetLocalPosition(glm::vec3(0.0f, 0.05f, 0.0f));
    for (int s = 0; s < layout.skins; ++s) zombie->SkinVariant.push_back(Child(*root, "Skin" + std::to_string(s), false));
    for (int s = 0; s < layout.sounds; ++s) {
      clips_.push_back(std::make_shared<engine::AudioClip>());
      zombie->sounds.emplace_back("sounds/zombie" + std::to_string(s), clips_.back());
    }
    for (int b = 0; b < layout.bloods; ++b) zombie->bloods.push_back(DecalTemplate(b));
    root->SetActive(true);
    return *zombie;
  }

  /// A collider that reaches a zombie: the activation volume (layer 21, a trigger), a loose prop.
  engine::Collider& Toucher(int layer, bool trigger, const glm::vec3& at = glm::vec3(3.0f, 0.0f, 0.0f)) {
    engine::GameObject* go = engine::GameObject::Create("Toucher");
    go->SetLayer(layer);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = trigger;
    return *box;
  }
  engine::Collider& Volume() { return Toucher(game::Zombie::kActivationLayer, true); }

  /// Index of the decal template a decal in the world was copied from.
  int DecalIndex(const engine::Decal& decal) const {
    for (std::size_t b = 0; b < decalTemplates_.size(); ++b)
      if (decal.gameObject().name() == decalTemplates_[b]->name() + "(Clone)") return int(b);
    return -1;
  }
  static std::vector<engine::Decal*> Decals() { return engine::GameObject::FindObjectsOfType<engine::Decal>(); }

  void Steps(int n) { runtime_.RunFrames(n, kStep); }
  engine::Runtime& runtime() { return runtime_; }

 private:
  static engine::GameObject* Child(engine::GameObject& root, const std::string& name, bool active) {
    engine::GameObject* go = engine::GameObject::Create(name, &root.transform());
    go->SetActive(active);
    return go;
  }
  static engine::ParticleSystem* Effect(engine::GameObject& root, const std::string& name, bool active) {
    engine::GameObject* go = Child(root, name, true);
    auto* effect = go->AddComponent<engine::ParticleSystem>();
    effect->playOnAwake = false;
    go->SetActive(active);
    return effect;
  }
  engine::GameObject* DecalTemplate(int index) {
    while (decalTemplates_.size() <= std::size_t(index)) {
      engine::GameObject* t = engine::GameObject::CreateTemplate("Blood" + std::to_string(decalTemplates_.size()));
      t->AddComponent<engine::Decal>();
      decalTemplates_.push_back(t);
    }
    return decalTemplates_[std::size_t(index)];
  }

  engine::Runtime runtime_;
  std::vector<std::shared_ptr<engine::AudioClip>> clips_;
  std::vector<engine::GameObject*> decalTemplates_;
};

}  // namespace zombie_test
