// GarageStandIn: the garage until the real one is built: it shows the player's balance and a
// button that starts the level again with the same car, so a run can be played, finished and
// played again.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace app {

class GarageStandIn : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> balance;
  engine::Ref<engine::RectTransform> launchButton;
  std::string level = "Level-1";
  std::string car = "Car1";

  /// The launch button's click.
  void Launch();

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace app
