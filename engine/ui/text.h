// Text: UTF-8 text in the element's rectangle: size in canvas units, colour, one of nine
// alignments, and wrapping at spaces to the rectangle's width. Latin and Cyrillic glyphs come from
// the font's atlas; a character the font lacks shows as the replacement mark. A text that names a
// localisation term shows the term's translation in the current language, and follows a change.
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
  /// The words shown. With a term they are the term's translation, written when the text is enabled
  /// and again whenever the language changes; code that shows its own words (numbers, a headline made
  /// at run time) uses a text without a term.
  std::string text;
  /// A localisation term of content/locale/terms.csv, or empty.
  std::string term;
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

  /// Names a term and shows its translation at once (empty: keeps the words shown and stops following
  /// the language).
  void SetTerm(std::string newTerm);

  ~Text() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const Font* UsedFont() const;
  void ApplyTerm();
  void StartListening();
  void StopListening();

  // The language listener while enabled. A copy of the text starts without one: it is not enabled yet,
  // and the original's listener stays the original's.
  struct ListenerId {
    int value = 0;
    ListenerId() = default;
    ListenerId(const ListenerId&) {}
    ListenerId& operator=(const ListenerId&) { return *this; }
  };
  ListenerId languageListener_;
};

}  // namespace engine
