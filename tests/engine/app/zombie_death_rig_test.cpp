// The developer scenes' death rig: it kills its zombie when its time comes and not before, in the
// death asked for, and an ice death freezes the zombie first and shatters it at the kill.
#include <gtest/gtest.h>

#include <memory>

#include "app/testbench/zombie_death_rig.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/content.h"
#include "engine/reflect/template_library.h"
#include "engine/render/particle_system.h"
#include "game/state/static_script.h"
#include "game/zombies/zombie.h"

namespace {

using Death = game::Zombie::ParticleType;

TEST(ZombieDeathRig, KillsItsZombieOnTimeInTheDeathAskedFor) {
  struct Case {
    Death death;
    bool frozenHalfway;
  };
  const Case cases[] = {{Death::Blood, false}, {Death::Fire, false}, {Death::Electro, false}, {Death::Ice, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.death));
    engine::Runtime runtime;
    engine::PhysicsWorld physics;
    runtime.AddSubsystem(&physics);
    // Reset runs before the zombie is made and again once its scene is gone, so one death cannot
    // hand script state to the next case.
    game::StaticScript::Reset();
    {
      std::unique_ptr<engine::Content> content = *engine::Content::Open(engine::Content::DefaultRoot());
      engine::GameObject* body = content->templates().Instantiate("ZombieSimple", glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
      auto* zombie = body->GetComponent<game::Zombie>();
      auto* rig = engine::GameObject::Create("Rig")->AddComponent<app::ZombieDeathRig>();
      rig->zombie = zombie;
      rig->death = c.death;
      rig->killAt = 1.0f;
      rig->frozenFor = 0.6f;
      // Stops 0.3 s short of killAt but well inside the 0.6 s of freezing before it, so only the
      // ice case is frozen here.
      runtime.RunFrames(35, 0.02);  // 0.7 s
      EXPECT_FALSE(zombie->triggered);
      EXPECT_EQ(zombie->frozen(), c.frozenHalfway);
      // Now 1.1 s in all, five frames past killAt, so rounding in the summed steps cannot decide
      // the result.
      runtime.RunFrames(20, 0.02);
      EXPECT_TRUE(zombie->triggered);
      // The order must match the numeric values of ParticleType, because the loop compares the
      // index with int(c.death). Checking all four also catches an extra effect playing.
      const engine::Ref<engine::ParticleSystem>* shown[] = {&zombie->blood, &zombie->fire, &zombie->electro, &zombie->Ice};
      for (int d = 0; d < 4; ++d) EXPECT_EQ((*shown[d])->isPlaying(), d == int(c.death)) << "effect " << d;
      // Scenes are unloaded while the content is still alive; it is destroyed at the closing
      // brace.
      runtime.scenes().UnloadAll();
    }
    game::StaticScript::Reset();
    runtime.RemoveSubsystem(&physics);
  }
}

}  // namespace
