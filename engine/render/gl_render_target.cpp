/*
 * Builds the framebuffer for HDR colour or for a shadow map and keeps it until a request differs.
 * Both Ensure methods compare the request with the stored kind and size, and on a change call
 * Release before making new GL objects. They leave framebuffer 0 bound, so a caller has to bind
 * the target itself before drawing.
 */
#include "engine/render/gl_render_target.h"

#include <epoxy/gl.h>

namespace engine {

GlRenderTarget::~GlRenderTarget() { Release(); }

void GlRenderTarget::Release() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (colorBuffer_ != 0) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
  // Assigning an empty texture frees the old one, and zeroing the names below lets Release run
  // again without harm.
  texture_ = GlTexture();
  framebuffer_ = colorBuffer_ = depth_ = 0;
  kind_ = Kind::kNone;
  width_ = height_ = samples_ = 0;
  complete_ = false;
}

bool GlRenderTarget::EnsureColor(int width, int height, int samples, bool withDepth) {
  // A refused combination is remembered as well: asking again returns false without another try at
  // the driver.
  if (kind_ == Kind::kColor && width_ == width && height_ == height && samples_ == samples && hasDepth() == withDepth)
    return complete_;
  Release();
  kind_ = Kind::kColor;
  width_ = width;
  height_ = height;
  samples_ = samples;
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // Multisampled colour goes to a renderbuffer and texture_ stays empty, so it cannot be sampled
  // directly.
  if (samples > 1) {
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GlTexture::HdrColorFormat(), width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  } else {
    texture_ = GlTexture::Blank(width, height, TextureStorage::kHdrColor);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_.handle(), 0);
  }
  if (withDepth) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // The depth buffer needs the same sample count as the colour, or the framebuffer is
    // incomplete.
    if (samples > 1) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete_;
}

void GlRenderTarget::EnsureShadowDepth(int size) {
  if (kind_ == Kind::kShadow && width_ == size) return;
  Release();
  if (size <= 0) return;
  kind_ = Kind::kShadow;
  width_ = height_ = size;
  texture_ = GlTexture::Blank(size, size, TextureStorage::kShadowDepth);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_.handle(), 0);
  // Depth only: no colour is written or read.
  const GLenum none = GL_NONE;
  // Draw and read buffers are state of the bound framebuffer, so they are set before it is
  // unbound.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
