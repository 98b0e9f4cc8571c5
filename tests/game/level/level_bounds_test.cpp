// Level-1 as shipped keeps a car that leaves the world from falling for ever: a Drowned end trigger
// lies under the whole ground and a kilometre past its rim, so a car through a seam of the terrain,
// or thrown far over the rim by a blast, ends its run there instead of adding every metre of an
// endless fall to its distance and its pay.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/heightfield_collider.h"
#include "game/level/finish_pos.h"
#include "level_one.h"

TEST(LevelBounds, LevelOneHasADrownedTriggerUnderAllOfItsGroundAndFarBeyond) {
  level_test::LevelOne level;
  std::string error;
  ASSERT_TRUE(level.Load(error)) << error;
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const engine::HeightfieldCollider* tile : engine::GameObject::FindObjectsOfType<engine::HeightfieldCollider>()) {
    const glm::vec3 corner = tile->transform().position();
    lo = glm::min(lo, corner);
    hi = glm::max(hi, corner + tile->size);
  }
  ASSERT_LT(lo.x, hi.x) << "the level has its ground";
  // A car leaving the rim at 40 m/s from the highest ground falls past the trigger within a few
  // hundred metres of it.
  const float beyond = 1000.0f;
  bool covered = false;
  for (const game::FinishPos* end : engine::GameObject::FindObjectsOfType<game::FinishPos>()) {
    const auto* box = end->GetComponent<engine::BoxCollider>();
    if (end->endState != game::GameEndState::Drowned || box == nullptr || !box->isTrigger) continue;
    const glm::vec3 centre = end->transform().position() + box->center;
    const glm::vec3 half = box->size * 0.5f;
    covered |= centre.x - half.x <= lo.x - beyond && centre.x + half.x >= hi.x + beyond &&
               centre.z - half.z <= lo.z - beyond && centre.z + half.z >= hi.z + beyond && centre.y + half.y < 0.0f;
  }
  EXPECT_TRUE(covered);
}
