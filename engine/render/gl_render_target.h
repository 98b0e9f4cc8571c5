// GlRenderTarget: a framebuffer the scene draws into instead of the window: HDR colour (a
// texture, or a multisampled renderbuffer to be resolved into one) with depth if asked, or the
// sun's depth-only shadow map. Made again only when its size or kind changes; freed with the
// object (needs the context that made it).
#pragma once

#include "engine/render/gl_texture.h"

namespace engine {

class GlRenderTarget {
 public:
  GlRenderTarget() = default;
  ~GlRenderTarget();
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;

  /// HDR colour of `width` × `height`, multisampled when `samples` > 1, with a depth and
  /// stencil buffer when `withDepth`. False when the driver refuses the combination.
  bool EnsureColor(int width, int height, int samples, bool withDepth);
  /// A square depth map of `size` texels for shadow lookups; size 0 frees it.
  void EnsureShadowDepth(int size);
  void Release();

  unsigned framebuffer() const { return framebuffer_; }
  /// What a later pass samples: the colour, or the shadow map's depth. Empty when multisampled.
  const GlTexture& texture() const { return texture_; }
  bool hasDepth() const { return depth_ != 0; }
  bool complete() const { return complete_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  enum class Kind { kNone, kColor, kShadow };
  unsigned framebuffer_ = 0;
  GlTexture texture_;
  unsigned colorBuffer_ = 0;  // multisampled colour renderbuffer
  unsigned depth_ = 0;        // depth and stencil renderbuffer
  Kind kind_ = Kind::kNone;
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  bool complete_ = false;
};

}  // namespace engine
