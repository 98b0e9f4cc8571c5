// GlTexture: one GL texture, freed with the object (move-only; needs the context that made it).
// Made from RGBA pixels (pictures, sprites, the one-pixel white) or as blank storage that a
// framebuffer draws into (HDR colour, the shadow map's depth).
#pragma once

#include <cstdint>

namespace engine {

/// How a picture is sampled and which way up it lies.
struct TextureSampling {
  /// Minified through mipmaps (ground and walls far away); else one level only.
  bool mipmaps = false;
  /// Wraps past 0..1 (tiled materials); else clamped to the edge (sprites, glyph atlases).
  bool repeat = false;
  /// Meshes put uv (0,0) at the picture's bottom, so their rows go up flipped; the interface
  /// takes them as they are, top row at v = 0.
  bool flipRows = false;
};

/// What a blank texture holds.
enum class TextureStorage {
  kHdrColor,     ///< RGBA half floats, linear, clamped: a frame before tone mapping (8-bit where
                 ///< the GL cannot draw into floats, see HdrRenderable)
  kShadowDepth,  ///< 24-bit depth compared in the lookup (sampler2DShadow), linear, clamped
  kFloatData,    ///< RGBA 32-bit floats read texel by texel (texelFetch): data, not a picture
};

class GlTexture {
 public:
  GlTexture() = default;
  ~GlTexture();
  GlTexture(GlTexture&& other) noexcept;
  GlTexture& operator=(GlTexture&& other) noexcept;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  /// `rgba`: `width` × `height` pixels, four bytes each, rows top first.
  static GlTexture FromRgba(int width, int height, const std::uint8_t* rgba, const TextureSampling& sampling);
  static GlTexture Blank(int width, int height, TextureStorage storage);
  /// Whether the current context draws into half-float colour: always on desktop GL, on OpenGL ES
  /// 3.0 only with EXT_color_buffer_(half_)float. Without it the HDR frame is 8-bit: the picture
  /// stays, bright glows are clipped at white before the bloom.
  static bool HdrRenderable();
  /// The sized colour format of the HDR frame for the current context.
  static unsigned HdrColorFormat();

  /// Replaces rows 0 to `rows` - 1 of a kFloatData texture `width` texels wide with `rgba`.
  void UploadFloatRows(int width, int rows, const float* rgba) const;
  /// Binds it to texture unit `unit` (and leaves that unit active).
  void Bind(int unit) const;
  unsigned handle() const { return name_; }
  explicit operator bool() const { return name_ != 0; }

 private:
  explicit GlTexture(unsigned name) : name_(name) {}
  unsigned name_ = 0;
};

}  // namespace engine
