/*
 * Creates GL textures from pixels or as blank storage and sets their sampling at once. FromRgba
 * and Blank each generate a name, bind it, allocate and wrap it in the owning object. Both, like
 * UploadFloatRows, bind on whichever texture unit is active and leave the texture bound there.
 */
#include "engine/render/gl_texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Works on the texture bound at the moment. GL's default minifying filter expects mipmaps, so a
// texture with one level would be incomplete without this.
void SetSampling(GLint minFilter, GLint wrap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

GlTexture::~GlTexture() {
  if (name_ != 0) glDeleteTextures(1, &name_);
}

// The source is left with name 0, so its destructor deletes nothing.
GlTexture::GlTexture(GlTexture&& other) noexcept : name_(std::exchange(other.name_, 0)) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
  if (this != &other) {
    if (name_ != 0) glDeleteTextures(1, &name_);
    name_ = std::exchange(other.name_, 0);
  }
  return *this;
}

GlTexture GlTexture::FromRgba(int width, int height, const std::uint8_t* rgba, const TextureSampling& sampling) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Declared outside the branch because rgba points into it until glTexImage2D has copied the
  // pixels.
  std::vector<std::uint8_t> flipped;
  if (sampling.flipRows) {
    const std::size_t row = std::size_t(width) * 4;
    flipped.resize(row * std::size_t(height));
    // With height 3, row 0 is taken from source row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
      std::copy_n(rgba + std::size_t(height - 1 - y) * row, row, flipped.data() + std::size_t(y) * row);
    rgba = flipped.data();
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  if (sampling.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  // The mipmap filter is chosen only when the levels were generated above.
  SetSampling(sampling.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR, sampling.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  return GlTexture(name);
}

// Asks the current context, so one must be current when this is called.
bool GlTexture::HdrRenderable() {
  return epoxy_is_desktop_gl() || epoxy_has_gl_extension("GL_EXT_color_buffer_float") ||
         epoxy_has_gl_extension("GL_EXT_color_buffer_half_float");
}

unsigned GlTexture::HdrColorFormat() { return HdrRenderable() ? GL_RGBA16F : GL_RGBA8; }

GlTexture GlTexture::Blank(int width, int height, TextureStorage storage) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  switch (storage) {
    case TextureStorage::kHdrColor:
      // The same test decides HdrColorFormat, which keeps a multisampled colour buffer and this
      // texture in matching formats.
      if (HdrRenderable()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
      } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      }
      SetSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
      break;
    case TextureStorage::kShadowDepth:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
      SetSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
      // Linear filtering of the comparison softens the shadow's edge for free.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      break;
    case TextureStorage::kFloatData:
      // A float texture set to filter is incomplete on devices that cannot filter floats, and an
      // incomplete texture reads as zeros: nearest both ways, as the data is fetched texel by texel.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
      SetSampling(GL_NEAREST, GL_CLAMP_TO_EDGE);
      // Has to follow SetSampling, which sets the magnifying filter to linear.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      break;
  }
  return GlTexture(name);
}

void GlTexture::UploadFloatRows(int width, int rows, const float* rgba) const {
  // Nothing to send, so the texture binding is left alone too.
  if (rows <= 0) return;
  glBindTexture(GL_TEXTURE_2D, name_);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, rows, GL_RGBA, GL_FLOAT, rgba);
}

void GlTexture::Bind(int unit) const {
  glActiveTexture(GLenum(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, name_);
}

}  // namespace engine
