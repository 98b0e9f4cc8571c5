// CutoutMaskUi: an overlay image with a hole. It draws only where the stencil differs from the
// depth of the masks around it, so under a Mask it covers everything except the mask's shape: the
// tutorial darkens the screen and leaves the control it points at in the clear.
#pragma once

#include "engine/ui/image.h"

namespace game {

class CutoutMaskUi : public engine::Image {
 public:
  CutoutMaskUi();

 protected:
  void OnEnable() override;
};

}  // namespace game
