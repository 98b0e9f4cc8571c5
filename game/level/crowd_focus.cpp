#include "game/level/crowd_focus.h"

#include "engine/anim/animator.h"
#include "engine/anim/ragdoll.h"
#include "engine/core/game_object.h"
#include "engine/nav/navigation_system.h"
#include "engine/reflect/type_registry.h"
#include "game/state/static_script.h"

namespace game {

VORNHAUL_COMPONENT(CrowdFocus, engine::Behaviour) {}

void CrowdFocus::Update() {
  // Asked every frame: a restarted run brings a new car, and the crowd moves right after Update.
  engine::GameObject* car = StaticScript::curCarForLevel.get();
  engine::Transform* focus = car != nullptr ? &car->transform() : nullptr;
  engine::Animator::SetDetailFocus(focus);
  engine::Ragdoll::SetFocus(focus);
  if (engine::NavigationSystem* navigation = engine::NavigationSystem::Get()) navigation->SetFocus(focus);
}

void CrowdFocus::OnDisable() {
  engine::Animator::SetDetailFocus(nullptr);
  engine::Ragdoll::SetFocus(nullptr);
  if (engine::NavigationSystem* navigation = engine::NavigationSystem::Get()) navigation->SetFocus(nullptr);
}

}  // namespace game
