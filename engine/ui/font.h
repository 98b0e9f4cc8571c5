// Font: a TrueType font baked once into a glyph atlas (Latin, Latin-1 and Cyrillic, so English and
// Russian texts both show), with the metrics text layout needs. Fonts are assets
// ("fonts/dejavu_sans": {"file": "DejaVuSans.ttf"}), the file looked up in content/fonts/ and then
// in the system's DejaVu folder that the fonts-dejavu-core package fills.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/sprite.h"

namespace engine {

class Font {
 public:
  struct Glyph {
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    /// Offsets from the pen on the baseline to the quad's corners, y down, in baked pixels.
    glm::vec2 offsetMin{0.0f}, offsetMax{0.0f};
    float advance = 0.0f;
  };

  /// Bakes `ttf` at `pixelHeight`. Empty error on success.
  Font(std::string name, const std::vector<std::uint8_t>& ttf, float pixelHeight, std::string& error);

  const std::string& name() const { return name_; }
  float pixelHeight() const { return pixelHeight_; }
  float ascent() const { return ascent_; }
  float lineHeight() const { return lineHeight_; }
  /// The glyph for a code point, or the replacement mark's when the font has none.
  const Glyph& GlyphFor(char32_t codePoint) const;
  const Sprite& atlas() const { return *atlas_; }

  /// The default interface font, loaded on first use (null with a logged error when missing).
  static const Font* Default();

 private:
  std::string name_;
  float pixelHeight_;
  float ascent_ = 0.0f;
  float lineHeight_ = 0.0f;
  std::unordered_map<char32_t, Glyph> glyphs_;
  Glyph missing_;
  std::shared_ptr<Sprite> atlas_;
};

}  // namespace engine
