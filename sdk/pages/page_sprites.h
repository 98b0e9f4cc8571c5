// PageSprites: the pictures the services' pages are drawn with, generated once in code in white so
// an Image's colour tints them: the rounded panel and button (nine-sliced, so one picture serves
// every size), a round badge and the rating star.
#pragma once

#include "engine/reflect/asset_ref.h"
#include "engine/ui/sprite.h"

namespace sdk {

class PageSprites {
 public:
  /// A rounded rectangle whose corners keep a radius of 24 canvas units at any size.
  static const engine::AssetRef<engine::Sprite>& Rounded();
  static const engine::AssetRef<engine::Sprite>& Circle();
  /// A five-pointed star, point up.
  static const engine::AssetRef<engine::Sprite>& Star();
};

}  // namespace sdk
