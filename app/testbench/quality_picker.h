// QualityPicker: lets test-scene controls switch the quality level by index (a toggle group wired
// to SetLevel with each toggle's level as the argument).
#pragma once

#include "engine/core/behaviour.h"

namespace app {

class QualityPicker : public engine::Behaviour {
 public:
  void SetLevel(int level);
};

}  // namespace app
