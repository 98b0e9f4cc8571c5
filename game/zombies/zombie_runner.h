// ZombieRunner: keeps its navigation agent aimed at the car of the run, refreshing the destination
// only every tenth physics step so a crowd of runners costs little path planning.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class ZombieRunner : public engine::Behaviour {
 public:
  static constexpr int kStepsPerRefresh = 10;
  /// The running clip.
  static constexpr int kRunState = 2;

  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  /// Optional.
  engine::Ref<engine::Animator> animator;

  /// Physics steps since the last refresh.
  int i = 0;

 protected:
  void Start() override;

 private:
  engine::Routine Run();
};

}  // namespace game
