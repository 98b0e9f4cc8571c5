#include "game/combat/tree_activator.h"

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "game/combat/combat_layers.h"

namespace game {

VORNHAUL_COMPONENT(TreeActivator, engine::Behaviour) {}

void TreeActivator::OnTriggerExit(engine::Collider& other) {
  engine::GameObject& prop = other.gameObject();
  if (prop.layer() != CombatLayers::kStaticProps) return;
  engine::Rigidbody* body = prop.GetComponent<engine::Rigidbody>();
  // A prop without a body of its own is scenery that never moved: it keeps its colliders.
  if (body == nullptr) return;
  engine::Object::Destroy(body);
  for (engine::Collider* collider : prop.GetComponents<engine::Collider>()) engine::Object::Destroy(collider);
}

}  // namespace game
