// GarageStandIn: the garage until the real one is built: it shows the player's balance (refreshed
// when the garage opens and whenever BalanceDisplay::RefreshInScene asks) and a button that starts
// the level again with the same car (`car` before any was played), so a run can be played,
// finished and played again.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "game/state/balance_display.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace app {

class GarageStandIn : public game::BalanceDisplay {
 public:
  engine::Ref<engine::Text> balance;
  engine::Ref<engine::RectTransform> launchButton;
  std::string level = "Level-1";
  std::string car = "Car1";

  /// The launch button's click.
  void Launch();
  void RefreshMoney() override;

 protected:
  void Start() override;
};

}  // namespace app
