// ZombieSpawnDot: a place in a level where a zombie may stand. Each time something enters its
// trigger it draws; on 49 draws of 100 it turns into its zombie and is gone, so no two runs of a
// level meet the same crowd.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace game {

class ZombieSpawnDot : public engine::Behaviour {
 public:
  /// A draw from 0 to 99 above this spawns: 49 chances in 100.
  static constexpr int kSpawnAbove = 50;

  /// The zombie template this point turns into; an empty one never spawns.
  engine::Ref<engine::GameObject> zombiePrefab;

  void OnTriggerEnter(engine::Collider& other) override;

  bool spawned() const { return spawned_; }
  /// Zombies made by spawn points since the process started; a run counts its own as the
  /// difference from its start.
  static long spawnedCount() { return spawnedCount_; }

 private:
  // The point is removed at the end of the frame; a second entry in the same step must not make a
  // second zombie.
  bool spawned_ = false;
  static inline long spawnedCount_ = 0;
};

}  // namespace game
