#include "game/level/crowd_focus.h"

#include "engine/core/game_object.h"
#include "engine/nav/navigation_system.h"
#include "engine/reflect/type_registry.h"
#include "game/state/static_script.h"

namespace game {

VORNHAUL_COMPONENT(CrowdFocus, engine::Behaviour) {}

void CrowdFocus::Update() {
  engine::NavigationSystem* navigation = engine::NavigationSystem::Get();
  if (navigation == nullptr) return;
  // Asked every frame: a restarted run brings a new car, and the crowd moves right after Update.
  engine::GameObject* car = StaticScript::curCarForLevel.get();
  navigation->SetFocus(car != nullptr ? &car->transform() : nullptr);
}

void CrowdFocus::OnDisable() {
  if (engine::NavigationSystem* navigation = engine::NavigationSystem::Get()) navigation->SetFocus(nullptr);
}

}  // namespace game
