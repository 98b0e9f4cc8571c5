// ColorMenu: the paint shop of the garage. The arrows try the car's paints on the car on show,
// a paint other than the one the car owns can be bought for a fixed price, and leaving the menu
// puts the owned paint back. It sits beside the Garage, whose car it paints and whose balance it
// refreshes.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace game {

class Garage;

class ColorMenu : public engine::Behaviour {
 public:
  engine::Ref<Garage> garage;
  /// The price of one paint.
  int colorPrice = 0;
  /// The buy button, shown for a paint the car does not own.
  engine::Ref<engine::GameObject> ByButton;
  /// The paint on the car now, as chosen with the arrows.
  std::string curMaterialName;

  void OpenColorMenu();
  /// The arrows: the next paint (`direct`) or the previous one.
  void SwitchColor(bool direct);
  void ByColor();
  void ExitInColorMenu();

 protected:
  void Start() override;
};

}  // namespace game
