/*
 * Draws lines of text on a dark panel by turning every glyph into coloured rectangles, so no font
 * texture is needed. Initialise builds the shader and vertex layout and must come before Draw,
 * which does nothing without it. Each Draw rebuilds the vertex list on the CPU, uploads it and
 * issues one draw call into the default framebuffer.
 */
#include "engine/render/debug_overlay.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/render/gl_buffer.h"
#include "engine/render/gl_vertex_array.h"
#include "engine/render/shader_program.h"
#include "engine/render/vertex_layout.h"

// The font's functions are defined in its header; this is the only file that uses them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// The attribute locations 0 and 1 must match those passed to VertexLayout in Initialise.
constexpr const char* kVertex = R"glsl(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)glsl";

constexpr const char* kFragment = R"glsl(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)glsl";

// Uploaded as it is in memory: a new or moved member has to agree with the offsets and float
// counts in Initialise.
struct Vertex {
  float x, y;
  float r, g, b, a;
};

// Writes two triangles that share the diagonal 0-2, six vertices in all, because the draw uses no
// index buffer.
void Quad(std::vector<Vertex>& out, float x0, float y0, float x1, float y1, float r, float g, float b, float a) {
  const Vertex v[4] = {{x0, y0, r, g, b, a}, {x1, y0, r, g, b, a}, {x1, y1, r, g, b, a}, {x0, y1, r, g, b, a}};
  for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(v[i]);
}

}  // namespace

// The vertex array and buffer are created with the struct, so it may only be constructed while a
// GL context is current; Initialise does that, not the overlay's constructor.
struct DebugOverlay::Impl {
  ShaderProgram program;
  GlVertexArray vao = GlVertexArray::Create();
  GlBuffer buffer = GlBuffer::Create();
  std::vector<Vertex> vertices;
  // Holds the font's output for one line at a time: 64 bytes per quad leaves room for 1024 quads.
  std::vector<char> scratch = std::vector<char>(64 * 1024);
};

DebugOverlay::DebugOverlay() = default;
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
DebugOverlay::~DebugOverlay() = default;

std::vector<ShaderSource> DebugOverlay::ShaderSources() { return {{"debug overlay", kVertex, kFragment}}; }

bool DebugOverlay::Initialise(std::string& error) {
  impl_ = std::make_unique<Impl>();
  if (!impl_->program.Build(ShaderSources().front(), error)) return false;
  impl_->vao.Attach(impl_->buffer, VertexLayout(sizeof(Vertex)).Floats(0, 2, offsetof(Vertex, x)).Floats(1, 4, offsetof(Vertex, r)));
  GlVertexArray::Unbind();
  return true;
}

// Frees the GL objects now instead of at destruction. Draw then returns at once until Initialise
// runs again.
void DebugOverlay::Release() { impl_.reset(); }

void DebugOverlay::Draw(int width, int height, const std::vector<std::string>& lines, float scale) {
  if (!impl_ || lines.empty()) return;
  Impl& s = *impl_;
  s.vertices.clear();
  constexpr float kLine = 10.0f;
  float widest = 0.0f;
  for (const std::string& line : lines) widest = std::max(widest, float(stb_easy_font_width(const_cast<char*>(line.c_str()))));
  // The panel goes in first, so the text blends over it. Two lines at scale 2 make it (2 * 10 + 6)
  // * 2 = 52 pixels high.
  Quad(s.vertices, 0, 0, (widest + 8.0f) * scale, (float(lines.size()) * kLine + 6.0f) * scale, 0.0f, 0.0f, 0.0f, 0.6f);
  float y = 4.0f;
  for (const std::string& line : lines) {
    // The font takes a mutable, null-terminated string, hence the copy.
    std::vector<char> text(line.begin(), line.end());
    text.push_back('\0');
    const int quads = stb_easy_font_print(4.0f, y, text.data(), nullptr, s.scratch.data(), int(s.scratch.size()));
    // Four vertices of 16 bytes per quad: x, y, z and a colour we replace.
    for (int q = 0; q < quads; ++q) {
      // Glyph quads are axis-aligned rectangles, so opposite corners 0 and 2 are enough to rebuild
      // them at the wanted scale.
      float corner[4][2];
      for (int c = 0; c < 4; ++c) std::memcpy(corner[c], s.scratch.data() + (q * 4 + c) * 16, sizeof corner[c]);
      Quad(s.vertices, corner[0][0] * scale, corner[0][1] * scale, corner[2][0] * scale, corner[2][1] * scale, 0.92f, 0.96f, 0.9f, 1.0f);
    }
    y += kLine;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // Without the depth test, vertex order alone decides what lies on top.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  s.program.Use();
  // Bottom and top are swapped to put the origin at the top left with y downwards, in pixels, as
  // the font lays out its text.
  s.program.Set("uProjection", glm::ortho(0.0f, float(width), float(height), 0.0f, -1.0f, 1.0f));
  s.vao.Bind();
  s.buffer.Upload(s.vertices, BufferUsage::kStream);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(s.vertices.size()));
  GlVertexArray::Unbind();
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
