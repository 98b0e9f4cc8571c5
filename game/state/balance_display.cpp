/*
 * Refreshes whichever balance display the scene holds, found anew on each call.
 */
#include "game/state/balance_display.h"

#include "engine/core/game_object.h"

namespace game {

void BalanceDisplay::RefreshInScene() {
  if (BalanceDisplay* display = engine::GameObject::FindObjectOfType<BalanceDisplay>()) display->RefreshMoney();
}

}  // namespace game
