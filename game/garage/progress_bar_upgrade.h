// ProgressBarUpgrade: an upgrade's step bar, one indicator per step, each indicator's first child
// its fill. The upgrade buttons' bars decide how many steps each upgrade has; the upgrade panel's
// longer bar shows as many indicators as the button it stands for.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace game {

class ProgressBarUpgrade : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> allIndicator;
  /// The level shown last.
  int curLevel = 0;

  /// Fills the first `level` indicators and empties the rest.
  void SetLevel(int level);
  /// Shows the first `length` indicators, all empty, and hides the rest. The level is unchanged.
  void SetIndicatorsLength(int length);
  int indicatorCount() const { return static_cast<int>(allIndicator.size()); }
};

}  // namespace game
