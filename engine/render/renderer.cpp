/*
 * Checks that the current context is new enough, clears the target for a frame and reads pixels
 * back from it. The only state kept here is the description, so the right context must be current
 * at each call.
 */
#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <cstring>

namespace engine {
namespace {
std::string GlString(GLenum name) {
  // glGetString returns null on an error, and a std::string must not be built from null.
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text != nullptr ? text : "?";
}
}  // namespace

bool Renderer::Initialise(std::string& error) {
  // epoxy gives ten times the major version plus the minor, so 3.3 is 33. The description is
  // filled before the checks and is there for the log even when the context is refused.
  const int version = epoxy_gl_version();
  const bool es = !epoxy_is_desktop_gl();
  // An ES context's version string already reads "OpenGL ES 3.x ...".
  description_ = GlString(GL_RENDERER) + " (" + GlString(GL_VENDOR) + "), " + (es ? "" : "OpenGL ") + GlString(GL_VERSION);
  if (es && version < 30) {
    error = "OpenGL ES 3.0 or newer is needed; this context has " + GlString(GL_VERSION);
    return false;
  }
  if (!es && version < 33) {
    error = "OpenGL 3.3 or newer is needed; this context has " + GlString(GL_VERSION);
    return false;
  }
  return true;
}

void Renderer::BeginFrame(int width, int height, const glm::vec4& clearColour) {
  glViewport(0, 0, width, height);
  glClearColor(clearColour.r, clearColour.g, clearColour.b, clearColour.a);
  // The viewport does not limit a clear, but the scissor box and the write masks do, so a pass
  // that narrows them must restore them before the next frame.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) const {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
  // Rows must come without padding to fit the buffer; the setting stays in the context afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glFinish();
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's first row is the bottom one; images start at the top.
  std::vector<std::uint8_t> line(row);
  // With 5 rows, 0 and 4 swap, then 1 and 3, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::memcpy(line.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, line.data(), row);
  }
  return pixels;
}

}  // namespace engine
