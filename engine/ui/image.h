// Image: a sprite (or plain colour) in the element's rectangle, tinted by its colour. Filled images
// show only `fillAmount` of it, from one edge or round the centre: fuel gauges, health bars,
// progress towards the finish. The fill amount is always kept within 0..1.
#pragma once

#include "engine/reflect/asset_ref.h"
#include "engine/reflect/value_types.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
VORNHAUL_ENUM(ImageType, Simple, Filled)
enum class FillMethod { Horizontal, Vertical, Radial360 };
VORNHAUL_ENUM(FillMethod, Horizontal, Vertical, Radial360)

class Image : public Graphic {
 public:
  AssetRef<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Horizontal: 0 fills from the left, 1 from the right; vertical: 0 from the bottom, 1 from the top;
  /// radial: 0 starts at the top and runs clockwise, 1 anticlockwise.
  int fillOrigin = 0;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  const Sprite* texture() const override { return sprite.get(); }
  void Build(const UiRect& rect, std::vector<UiVertex>& out) const override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
