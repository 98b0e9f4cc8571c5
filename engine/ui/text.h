// Text: UTF-8 text in the element's rectangle: size in canvas units, colour, one of nine
// alignments, and wrapping at spaces to the rectangle's width. Latin and Cyrillic glyphs come from
// the font's atlas; a character the font lacks shows as the replacement mark.
#pragma once

#include <string>

#include "engine/reflect/asset_ref.h"
#include "engine/reflect/value_types.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
VORNHAUL_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight)

class Text : public Graphic {
 public:
  std::string text;
  /// Empty: the default interface font.
  AssetRef<Font> font;
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;

  const Sprite* texture() const override;
  void Build(const UiRect& rect, std::vector<UiVertex>& out) const override;
  /// The lines the text breaks into for a rectangle this wide, as laid out.
  std::vector<std::u32string> Lines(float width) const;

 private:
  const Font* UsedFont() const;
};

}  // namespace engine
