/*
 * Passes the first touch of the car's layer on to the game manager as this volume's end state.
 */
#include "game/level/finish_pos.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type_registry.h"
#include "game/combat/combat_layers.h"
#include "game/level/game_manager.h"

namespace game {

VORNHAUL_COMPONENT(FinishPos, engine::Behaviour) {
  VORNHAUL_FIELD(gameManager);
  VORNHAUL_FIELD(endState);
  VORNHAUL_FIELD(temp);
}

void FinishPos::OnTriggerEnter(engine::Collider& other) {
  // Every collider of the car enters; the first one counts.
  if (temp || other.gameObject().layer() != CombatLayers::kCar) return;
  // Set before Finish is called and even without a manager, so later colliders of the car stop at
  // the check above.
  temp = true;
  if (GameManager* manager = gameManager.get()) manager->Finish(endState);
}

}  // namespace game
