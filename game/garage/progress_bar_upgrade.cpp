/*
 * Paints an upgrade's step bar by switching indicator objects and their fills on and off. Null
 * indicators and ones without a child are passed over.
 */
#include "game/garage/progress_bar_upgrade.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"

namespace game {

VORNHAUL_COMPONENT(ProgressBarUpgrade, engine::Behaviour) {
  VORNHAUL_FIELD(allIndicator);
  VORNHAUL_FIELD(curLevel);
}

namespace {
engine::GameObject* FillOf(engine::GameObject& indicator) {
  engine::Transform& t = indicator.transform();
  engine::Transform* first = t.GetChild(0);
  return first != nullptr ? &first->gameObject() : nullptr;
}
}  // namespace

// With five indicators, level 3 fills indexes 0 to 2 and empties 3 and 4; zero or less empties the
// bar.
void ProgressBarUpgrade::SetLevel(int level) {
  curLevel = level;
  for (int i = 0; i < indicatorCount(); ++i)
    if (engine::GameObject* indicator = allIndicator[static_cast<std::size_t>(i)].get())
      if (engine::GameObject* fill = FillOf(*indicator)) fill->SetActive(i < level);
}

// Also wipes the fills, so SetLevel has to follow for a level to show.
void ProgressBarUpgrade::SetIndicatorsLength(int length) {
  for (int i = 0; i < indicatorCount(); ++i) {
    engine::GameObject* indicator = allIndicator[static_cast<std::size_t>(i)].get();
    if (indicator == nullptr) continue;
    if (engine::GameObject* fill = FillOf(*indicator)) fill->SetActive(false);
    indicator->SetActive(i < length);
  }
}

}  // namespace game
