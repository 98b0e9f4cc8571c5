/*
 * Turns a string, or a term looked up in Localization, into glyph quads. The term's translation
 * overwrites `text`, on enabling, on SetTerm and whenever the language listener is called. Build
 * then has Lines decode and wrap that text and places each glyph from the font's metrics. Lines,
 * Build and texture all take the font from UsedFont, so the quads' uvs belong to the atlas that is
 * bound.
 */
#include "engine/ui/text.h"

#include "engine/locale/localization.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Length 0 is a stray continuation byte or an impossible lead; a sequence cut off by the end
    // of the string is also refused, which keeps the loop below inside it. Skipping one byte lets
    // decoding pick up at the next character.
    if (length == 0 || i + std::size_t(length) > utf8.size()) {
      out.push_back(0xFFFD);  // a broken byte shows as the replacement mark, never as garbage
      ++i;
      continue;
    }
    // The shift strips the lead byte's length bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t code = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
    out.push_back(code);
    i += std::size_t(length);
  }
  return out;
}

}  // namespace

VORNHAUL_COMPONENT(Text, Graphic) {
  VORNHAUL_FIELD(text);
  VORNHAUL_FIELD(term);
  VORNHAUL_FIELD(font);
  VORNHAUL_FIELD(fontSize);
  VORNHAUL_FIELD(alignment);
  VORNHAUL_FIELD(wrap);
  VORNHAUL_FIELD(lineSpacing);
}

// The listener captures `this`, so it must be gone before the object is.
Text::~Text() { StopListening(); }

void Text::OnEnable() {
  if (term.empty()) return;
  // Shown again after a while hidden: the language may have changed meanwhile.
  ApplyTerm();
  StartListening();
}

void Text::OnDisable() { StopListening(); }

void Text::StartListening() {
  // 0 stands for no listener, so repeated calls from OnEnable and SetTerm register only one.
  if (languageListener_.value == 0) languageListener_.value = Localization::AddLanguageListener([this] { ApplyTerm(); });
}

void Text::StopListening() {
  if (languageListener_.value == 0) return;
  Localization::RemoveLanguageListener(languageListener_.value);
  languageListener_.value = 0;
}

void Text::SetTerm(std::string newTerm) {
  term = std::move(newTerm);
  // Clearing the term leaves the last text showing.
  if (term.empty()) {
    StopListening();
    return;
  }
  ApplyTerm();
  // A disabled text is translated now but listens only once OnEnable runs.
  if (isActiveAndEnabled()) StartListening();
}

void Text::ApplyTerm() {
  if (term.empty()) return;
  // Without the game's texts loaded (a tool, a small test) the term itself reads as English.
  const Localization* texts = Localization::Get();
  text = texts != nullptr ? texts->Translate(term) : term;
}

const Font* Text::UsedFont() const { return font ? font.get() : Font::Default(); }

const Sprite* Text::texture() const {
  const Font* f = UsedFont();
  return f != nullptr ? &f->atlas() : nullptr;
}

std::vector<std::u32string> Text::Lines(float width) const {
  std::vector<std::u32string> lines;
  const Font* f = UsedFont();
  if (f == nullptr) return lines;
  const float scale = fontSize / f->pixelHeight();
  auto advance = [&](const std::u32string& s) {
    float w = 0.0f;
    for (char32_t c : s) w += f->GlyphFor(c).advance * scale;
    return w;
  };
  std::u32string all = Decode(text);
  std::u32string line;
  std::size_t start = 0;
  // Runs one past the end so the last paragraph is closed like the others; empty text gives one
  // empty line.
  for (std::size_t i = 0; i <= all.size(); ++i) {
    if (i < all.size() && all[i] != U'\n') continue;
    const std::u32string paragraph = all.substr(start, i - start);
    start = i + 1;
    if (!wrap) {
      lines.push_back(paragraph);
      continue;
    }
    // Greedy wrapping at spaces; a word longer than the line stands alone.
    line.clear();
    std::size_t w = 0;
    while (w <= paragraph.size()) {
      std::size_t end = paragraph.find(U' ', w);
      if (end == std::u32string::npos) end = paragraph.size();
      const std::u32string word = paragraph.substr(w, end - w);
      const std::u32string candidate = line.empty() ? word : line + U' ' + word;
      // With advances of 10 and a width of 50, "ab cd ef" breaks into "ab cd" (exactly 50 still
      // fits) and "ef". Without the empty check, an overlong first word would push a blank line
      // ahead of itself.
      if (!line.empty() && advance(candidate) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      w = end + 1;
    }
    lines.push_back(line);
  }
  return lines;
}

void Text::Build(const UiRect& rect, std::vector<UiVertex>& out) const {
  const Font* f = UsedFont();
  if (f == nullptr || text.empty()) return;
  const float scale = fontSize / f->pixelHeight();
  const float lineHeight = f->lineHeight() * scale * lineSpacing;
  const std::vector<std::u32string> lines = Lines(rect.size().x);
  // Alignments count row by row: 5 is column 2, row 1, so right and middle.
  const int a = int(alignment);
  const int column = a % 3;  // 0 left, 1 centre, 2 right
  const int row = a / 3;     // 0 upper, 1 middle, 2 lower
  const float block = lineHeight * float(lines.size());
  // For a rectangle 0 to 100 high and two lines of 20, top starts at 100, 70 or 40.
  float top = row == 0 ? rect.max.y : row == 1 ? rect.center().y + block * 0.5f : rect.min.y + block;
  const glm::vec4 tint(color.r, color.g, color.b, color.a);
  for (const std::u32string& line : lines) {
    float width = 0.0f;
    for (char32_t c : line) width += f->GlyphFor(c).advance * scale;
    float pen = column == 0 ? rect.min.x : column == 1 ? rect.center().x - width * 0.5f : rect.max.x - width;
    const float baseline = top - f->ascent() * scale;
    for (char32_t c : line) {
      const Font::Glyph& g = f->GlyphFor(c);
      // A space draws no quad but still moves the pen, matching the width measured above.
      if (c != U' ') {
        // Glyph offsets run y down from the baseline; the canvas runs y up.
        const glm::vec2 min(pen + g.offsetMin.x * scale, baseline - g.offsetMax.y * scale);
        const glm::vec2 max(pen + g.offsetMax.x * scale, baseline - g.offsetMin.y * scale);
        Quad(out, min, max, g.uvMin, g.uvMax, tint);
      }
      pen += g.advance * scale;
    }
    top -= lineHeight;
  }
}

}  // namespace engine
