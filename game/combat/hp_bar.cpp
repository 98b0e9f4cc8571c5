#include "game/combat/hp_bar.h"

#include <algorithm>

#include "engine/reflect/type_registry.h"
#include "engine/ui/image.h"

namespace game {

VORNHAUL_COMPONENT(HpBar, engine::Behaviour) {
  VORNHAUL_FIELD(hp1);
  VORNHAUL_FIELD(hpLight);
  VORNHAUL_FIELD(hp2);
  VORNHAUL_FIELD(changeSpeed);
  VORNHAUL_FIELD(standartHp);
}

void HpBar::DecreaseHp(int hp) {
  StopAllRoutines();
  StartRoutine(ShowHealth(hp));
}

engine::Routine HpBar::ShowHealth(int hp) {
  // Without a full health there is no fraction to show: the bar reads empty rather than dividing
  // by nothing.
  const float fraction = standartHp > 0.0f ? static_cast<float>(hp) / standartHp : 0.0f;
  engine::Image* current = hp1.get();
  if (current != nullptr) current->SetFillAmount(fraction);
  if (engine::Image* light = hpLight.get()) light->SetFillAmount(current != nullptr ? current->fillAmount() : fraction);
  co_await engine::WaitSeconds(kHoldSeconds);
  while (true) {
    // An empty trailing bar has nothing left to lose: a blow past zero health ends the drain
    // there instead of waiting for ever on a bar that cannot fall below it.
    engine::Image* trailing = hp2.get();
    if (trailing == nullptr || trailing->fillAmount() < fraction || trailing->fillAmount() <= 0.0f) break;
    co_await engine::WaitSeconds(std::max(changeSpeed, 0.0f));
    if (engine::Image* after = hp2.get()) after->SetFillAmount(after->fillAmount() - kDrainStep);
  }
}

}  // namespace game
