/*
 * Turns TrueType data into one white RGBA atlas and a table of glyph quads, all at construction. A
 * font arrives either through the "fonts" asset kind, whose JSON names a file, or through Default,
 * which loads a fixed system font. Both read the whole file into memory and pass the bytes to the
 * Font constructor, which reports failure through its error string. Afterwards GlyphFor only looks
 * up the finished table, so a code point outside the baked ranges never gets a glyph of its own.
 */
#include "engine/ui/font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/reflect/asset_registry.h"
#include "engine/reflect/json_file.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/read_context.h"
#include "engine/reflect/value_types.h"

namespace engine {
namespace {

constexpr int kAtlasSize = 1024;
constexpr float kBakedHeight = 48.0f;
const char* const kSystemFonts = "/usr/share/fonts/truetype/dejavu";

struct Range {
  char32_t first;
  int count;
};
// Each entry is a first code point and a count, so {32, 95} covers 32 to 126. The constructor
// looks up 0xFFFD as its replacement glyph, so that entry has to stay for the lookup to succeed.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x400, 0x60}, {0x2010, 0x30}, {0x20BD, 1}, {0x2190, 4}, {0xFFFD, 1}};

// An empty file counts as a failure, the same as one that can't be opened.
bool ReadAll(const std::filesystem::path& file, std::vector<std::uint8_t>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

// The content folder comes first, so a font there wins over a system one of the same name. The
// error_code overload makes a missing folder a plain "no" instead of an exception; an empty path
// means neither place has the file.
std::filesystem::path FindFontFile(const std::filesystem::path& contentRoot, const std::string& file) {
  for (const std::filesystem::path& dir : {contentRoot / "fonts", std::filesystem::path(kSystemFonts)}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(dir / file, ec)) return dir / file;
  }
  return {};
}

// The initialiser runs the registration during static initialisation; the constant's value itself
// is not needed.
[[maybe_unused]] const bool kFontKind = [] {
  AssetRegistry::RegisterKind({"fonts", ".json", std::type_index(typeid(Font)), "Font",
                               [](const std::filesystem::path& path, const std::string& shown, AssetRegistry& registry) {
                                 const Json json = Unwrap(JsonFile::Read(path, shown));
                                 ReadContext context(shown);
                                 // The size test also rejects extra keys, so a misspelt or
                                 // unsupported setting is reported and not ignored.
                                 if (!json.is_object() || !json.contains("file") || !json["file"].is_string() || json.size() != 1)
                                   context.Fail("a font file is {\"file\": \"Name.ttf\"}");
                                 const std::string file = json["file"].get<std::string>();
                                 if (!ContentDirectory::IsPlainPath(file) || file.find('/') != std::string::npos)
                                   context.Fail("'" + file + "' is not a plain font file name");
                                 const std::filesystem::path found = FindFontFile(registry.content().root(), file);
                                 std::vector<std::uint8_t> ttf;
                                 if (found.empty() || !ReadAll(found, ttf)) context.Fail("the font file '" + file + "' is not installed");
                                 std::string error;
                                 auto font = std::make_shared<Font>(file, ttf, kBakedHeight, error);
                                 if (!error.empty()) context.Fail(error);
                                 return std::static_pointer_cast<void>(font);
                               },
                               {".ttf", ".otf"}});
  return true;
}();

}  // namespace

// On failure this returns with `error` set and atlas_ still null, which atlas() would dereference,
// so check the error before using the font.
Font::Font(std::string name, const std::vector<std::uint8_t>& ttf, float pixelHeight, std::string& error)
    : name_(std::move(name)), pixelHeight_(pixelHeight) {
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    error = "'" + name_ + "' is not a TrueType font";
    return;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  ascent_ = float(ascent) * scale;
  // The descent is negative in stb_truetype, so subtracting it adds. With ascent 1900, descent
  // -500 and no gap, a height of 48 gives scale 0.02, ascent 38 and line height 48.
  lineHeight_ = float(ascent - descent + gap) * scale;

  std::vector<std::uint8_t> alpha(std::size_t(kAtlasSize) * kAtlasSize);
  stbtt_pack_context pack;
  stbtt_PackBegin(&pack, alpha.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr);
  // Glyphs are rasterised at twice the resolution on both axes for smoother sampling; the quads
  // read back below are still in pixelHeight units.
  stbtt_PackSetOversampling(&pack, 2, 2);
  std::vector<std::vector<stbtt_packedchar>> packed;
  for (const Range& r : kRanges) {
    // packed[k] has to line up with kRanges[k], since the loop below pairs them by index.
    packed.emplace_back(std::size_t(r.count));
    stbtt_PackFontRange(&pack, ttf.data(), 0, pixelHeight, int(r.first), r.count, packed.back().data());
  }
  stbtt_PackEnd(&pack);
  for (std::size_t k = 0; k < std::size(kRanges); ++k) {
    for (int i = 0; i < kRanges[k].count; ++i) {
      const char32_t code = kRanges[k].first + char32_t(i);
      // Glyph index 0 means the font lacks the character, so it is left out and GlyphFor falls
      // back to missing_. The space is exempt because its advance is needed.
      if (stbtt_FindGlyphIndex(&info, int(code)) == 0 && code != 32) continue;
      float x = 0, y = 0;
      stbtt_aligned_quad q;
      // The pen starts at 0,0, so the quad's corners come out as offsets from it and x ends up as
      // the advance. The final 0 turns off rounding to whole pixels.
      stbtt_GetPackedQuad(packed[k].data(), kAtlasSize, kAtlasSize, i, &x, &y, &q, 0);
      glyphs_[code] = {{q.s0, q.t0}, {q.s1, q.t1}, {q.x0, q.y0}, {q.x1, q.y1}, x};
    }
  }
  if (auto it = glyphs_.find(0xFFFD); it != glyphs_.end()) missing_ = it->second;
  else if (auto q = glyphs_.find('?'); q != glyphs_.end()) missing_ = q->second;
  // White glyphs whose alpha is the coverage, so a Text's colour tints them.
  std::vector<std::uint8_t> rgba(alpha.size() * 4, 255);
  for (std::size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
  atlas_ = std::make_shared<Sprite>(name_ + " atlas", kAtlasSize, kAtlasSize, std::move(rgba));
}

// If the font has neither 0xFFFD nor '?', missing_ is a default Glyph with no size and no advance.
const Font::Glyph& Font::GlyphFor(char32_t codePoint) const {
  const auto it = glyphs_.find(codePoint);
  return it != glyphs_.end() ? it->second : missing_;
}

// The static is initialised once, so a failure is remembered too: it is logged a single time and
// later calls return null without trying again.
const Font* Font::Default() {
  static const std::shared_ptr<Font> font = [] {
    std::vector<std::uint8_t> ttf;
    std::string error;
    if (!ReadAll(std::filesystem::path(kSystemFonts) / "DejaVuSans.ttf", ttf)) {
      Log::Error("the interface font {}/DejaVuSans.ttf is missing: texts will not show", kSystemFonts);
      return std::shared_ptr<Font>();
    }
    auto f = std::make_shared<Font>("DejaVuSans.ttf", ttf, kBakedHeight, error);
    if (!error.empty()) {
      Log::Error("{}", error);
      return std::shared_ptr<Font>();
    }
    return f;
  }();
  return font.get();
}

}  // namespace engine
