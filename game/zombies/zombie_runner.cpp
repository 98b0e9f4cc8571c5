#include "game/zombies/zombie_runner.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/reflect/type_registry.h"
#include "game/state/static_script.h"

namespace game {

VORNHAUL_COMPONENT(ZombieRunner, engine::Behaviour) {
  VORNHAUL_FIELD(navMeshAgent);
  VORNHAUL_FIELD(animator);
}

void ZombieRunner::Start() {
  if (engine::Animator* body = animator.get()) body->SetState(kRunState);
  StartRoutine(Run());
}

// Runs for as long as the runner exists; a sleeping or lost agent is simply not re-aimed.
engine::Routine ZombieRunner::Run() {
  i = 0;
  for (;;) {
    co_await engine::WaitFixedStep{};
    if (++i < kStepsPerRefresh) continue;
    engine::NavMeshAgent* agent = navMeshAgent.get();
    engine::GameObject* car = StaticScript::curCarForLevel.get();
    if (agent != nullptr && agent->enabled() && agent->pathStatus() == engine::NavMeshPathStatus::Complete &&
        car != nullptr)
      agent->SetDestination(car->transform().position());
    i = 0;
  }
}

}  // namespace game
