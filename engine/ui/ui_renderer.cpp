/*
 * Draws each canvas in two stages. Collect walks the object tree and appends vertices to one
 * shared array, along with a list of runs that say which slice to draw, with which picture and at
 * which mask depth. Render then uploads the array once and replays the runs in order, using the
 * stencil buffer as a count of the masks covering each pixel. Initialise must succeed before the
 * first Render, and uploaded pictures stay cached in Impl until Release.
 */
#include "engine/ui/ui_renderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat2x2.hpp>

#include <cmath>
#include <cstddef>

#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/gl_buffer.h"
#include "engine/render/gl_texture.h"
#include "engine/render/gl_vertex_array.h"
#include "engine/render/shader_program.h"
#include "engine/render/vertex_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/sprite.h"

namespace engine {
namespace {

constexpr const char* kVertex = R"glsl(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)glsl";

constexpr const char* kFragment = R"glsl(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAlphaClip;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  // A mask's shape is where its picture is visible, not its whole quad.
  if (c.a < uAlphaClip) discard;
  fragColor = c;
}
)glsl";

}  // namespace

struct UiRenderer::Impl {
  ShaderProgram program;
  GlVertexArray vao = GlVertexArray::Create();
  GlBuffer buffer = GlBuffer::Create();
  GlTexture white;
  // Keyed by sprite id and kept until Release, so a picture is uploaded once; pixels changed later
  // under the same id do not reach the GPU.
  std::unordered_map<std::uint64_t, GlTexture> textures;
  std::vector<UiVertex> vertices;
  // What to draw, in order: graphics, and the shapes that open and close masks.
  struct Run {
    enum Kind { kDraw, kMaskOpen, kMaskClose } kind;
    GLuint texture;
    std::size_t first;
    std::size_t count;
    int depth;                     // masks enclosing it
    StencilComparison comparison;  // for draws
    bool visible;                  // for mask shapes
  };
  std::vector<Run> runs;
  int depth = 0;

  // Sprites are drawn at about their own size and never tiled: one level, clamped, rows as they
  // are (the interface's uv 0,0 is the picture's top-left).
  GLuint TextureOf(const Sprite* sprite) {
    if (sprite == nullptr) return white.handle();
    auto it = textures.find(sprite->id());
    if (it != textures.end()) return it->second.handle();
    GlTexture uploaded = GlTexture::FromRgba(sprite->width(), sprite->height(), sprite->rgba().data(), TextureSampling{});
    return textures.emplace(sprite->id(), std::move(uploaded)).first->second.handle();
  }

  // A turn of the canvas plane (gauge needles, spinning icons): p -> linear * p + offset.
  struct Turn {
    glm::mat2 linear{1.0f};
    glm::vec2 offset{0.0f};
    bool identity = true;
    glm::vec2 Apply(const glm::vec2& p) const { return linear * p + offset; }
  };

  // Depth first, children in order: later elements draw over earlier ones. An element turned
  // about its z axis turns its own pictures and its children's about its pivot.
  void Collect(GameObject& object, const UiRect& parentRect, const Turn& parentTurn) {
    if (!object.activeInHierarchy()) return;
    UiRect rect = parentRect;
    Turn turn = parentTurn;
    // The canvas's own object keeps the rectangle RectFor gave it, and its rotation is not
    // applied.
    if (const RectTransform* rt = object.GetComponent<RectTransform>(); rt != nullptr && object.GetComponent<Canvas>() == nullptr) {
      rect = rt->RectIn(parentRect);
      const glm::quat q = object.transform().localRotation();
      if (std::abs(q.z) > 1e-6f) {
        // The angle comes from z and w alone: w = z = 0.7071 gives 2 * 45 = 90 degrees.
        const float angle = 2.0f * std::atan2(q.z, q.w);
        const float c = std::cos(angle), sn = std::sin(angle);
        // glm fills matrices by column, so this is the counter-clockwise turn; at 90 degrees it
        // takes (1, 0) to (0, 1).
        const glm::mat2 spin(c, sn, -sn, c);
        // The pivot is in unturned canvas units, since rectangles are laid out as if nothing were
        // turned and only the finished vertices are moved.
        const glm::vec2 pivot = rect.min + rect.size() * rt->pivot;
        // Parent's turn after this element's turn about its own pivot.
        turn.linear = parentTurn.linear * spin;
        // Keeps the pivot where the parent's turn puts it. With an unturned parent, a pivot of
        // (10, 0) and 90 degrees, the offset is (10, 0) - (0, 10) = (10, -10), so the point (12,
        // 0) lands on (10, 2).
        turn.offset = parentTurn.linear * (pivot - spin * pivot) + parentTurn.offset;
        turn.identity = false;
      }
    }
    const Mask* mask = object.GetComponent<Mask>();
    if (mask != nullptr && !mask->enabled()) mask = nullptr;
    std::size_t maskFirst = 0, maskCount = 0;
    GLuint maskTexture = white.handle();
    for (Graphic* g : object.GetComponents<Graphic>()) {
      if (!g->enabled()) continue;
      const std::size_t before = vertices.size();
      g->Build(rect, vertices);
      // A graphic that added no vertices gets no run, and its picture is not uploaded.
      if (vertices.size() == before) continue;
      if (!turn.identity)
        for (std::size_t v = before; v < vertices.size(); ++v) vertices[v].position = turn.Apply(vertices[v].position);
      const GLuint texture = TextureOf(g->texture());
      // The first enabled graphic that yields vertices becomes the mask's shape; a disabled or
      // empty one before it is passed over.
      if (mask != nullptr && maskCount == 0) {
        // The masking graphic draws its shape into the stencil (and, if shown, to the screen).
        maskFirst = before;
        maskCount = vertices.size() - before;
        maskTexture = texture;
        runs.push_back({Run::kMaskOpen, texture, before, maskCount, depth, StencilComparison::Default, mask->showMaskGraphic});
        continue;
      }
      // Runs join only when they are neighbours in the vertex array and agree on picture, depth
      // and comparison: a run at 0 with 6 vertices takes in 6 more starting at 6 and becomes 12. A
      // mask shape in between ends the run, because the stencil changes there.
      if (!runs.empty() && runs.back().kind == Run::kDraw && runs.back().texture == texture && runs.back().depth == depth &&
          runs.back().comparison == g->stencilComparison && runs.back().first + runs.back().count == before) {
        runs.back().count += vertices.size() - before;
      } else {
        runs.push_back({Run::kDraw, texture, before, vertices.size() - before, depth, g->stencilComparison, true});
      }
    }
    // A mask that produced no shape leaves the depth alone, so its children are clipped only by
    // the masks outside it.
    if (maskCount > 0) ++depth;
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) Collect(object.transform().GetChild(i)->gameObject(), rect, turn);
    if (maskCount > 0) {
      --depth;
      // Closing draws the same vertices with the same picture as opening, so exactly the pixels
      // that were raised are lowered again. The depth is restored first, so both runs carry the
      // same value.
      runs.push_back({Run::kMaskClose, maskTexture, maskFirst, maskCount, depth, StencilComparison::Default, false});
    }
  }
};

// Defaulted here rather than in the header because unique_ptr needs the complete Impl to destroy
// it.
UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;

std::vector<ShaderSource> UiRenderer::ShaderSources() { return {{"interface", kVertex, kFragment}}; }

bool UiRenderer::Initialise(std::string& error) {
  impl_ = std::make_unique<Impl>();
  Impl& s = *impl_;
  if (!s.program.Build(ShaderSources().front(), error)) return false;
  // The attribute numbers and float counts must match the layout locations in kVertex.
  s.vao.Attach(s.buffer, VertexLayout(sizeof(UiVertex))
                             .Floats(0, 2, offsetof(UiVertex, position))
                             .Floats(1, 2, offsetof(UiVertex, uv))
                             .Floats(2, 4, offsetof(UiVertex, color)));
  GlVertexArray::Unbind();
  const std::uint8_t white[4] = {255, 255, 255, 255};
  // Graphics without a sprite sample this single white texel, so the shader's multiplication
  // leaves their plain vertex colour.
  s.white = GlTexture::FromRgba(1, 1, white, TextureSampling{});
  return true;
}

// After this Render returns early, until Initialise builds a new Impl.
void UiRenderer::Release() { impl_.reset(); }

void UiRenderer::Render(int width, int height) {
  // Reset before the early return, so a skipped frame reports no draws.
  drawCalls_ = 0;
  if (!impl_ || width <= 0 || height <= 0) return;
  Impl& s = *impl_;
  const glm::vec2 screen{float(width), float(height)};
  Canvas::SetScreenSize(screen);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // Order alone decides what covers what, so the depth test must stay off while the runs are
  // replayed.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  s.program.Use();
  s.vao.Bind();
  glActiveTexture(GL_TEXTURE0);
  for (Canvas* canvas : Canvas::All()) {
    s.vertices.clear();
    s.runs.clear();
    s.depth = 0;
    const UiRect rect = canvas->RectFor(screen);
    s.Collect(canvas->gameObject(), rect, Impl::Turn{});
    if (s.vertices.empty()) continue;
    // Canvas units to pixels: the scale, with y up as GL's window space has it.
    const float scale = canvas->ScaleFor(screen);
    // On a 1920 by 1080 screen with a scale of 1.5 the window spans 1280 by 720 canvas units, with
    // 0, 0 at the bottom left.
    const glm::mat4 projection = glm::ortho(0.0f, screen.x / scale, 0.0f, screen.y / scale, -1.0f, 1.0f);
    s.program.Set("uProjection", projection);
    s.buffer.Upload(s.vertices, BufferUsage::kStream);
    // Every canvas starts from a count of zero, so one canvas's masks cannot clip another's.
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    for (const Impl::Run& run : s.runs) {
      if (run.count == 0) continue;
      glBindTexture(GL_TEXTURE_2D, run.texture);
      if (run.kind == Impl::Run::kDraw) {
        // Indexed by the enumerator's value, so the order here must follow StencilComparison.
        static const GLenum kFunctions[] = {GL_EQUAL, GL_ALWAYS, GL_EQUAL, GL_NOTEQUAL, GL_LESS, GL_LEQUAL, GL_GREATER, GL_GEQUAL};
        // GL puts the reference on the left: GL_LESS passes where the run's depth is less than the
        // stored count.
        glStencilFunc(kFunctions[int(run.comparison)], run.depth, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Zero discards nothing, so faint pixels still blend.
        s.program.Set("uAlphaClip", 0.0f);
      } else {
        // Picture alpha times vertex alpha must reach 0.5 to count as part of the shape. A mask
        // graphic tinted to alpha 0.4 therefore marks nothing, even where its picture is solid.
        s.program.Set("uAlphaClip", 0.5f);
        // Open: raise the stencil inside the shape where the enclosing masks already allow; close: lower it back.
        const bool open = run.kind == Impl::Run::kMaskOpen;
        // For an outermost mask, depth 0: opening raises 0 to 1 inside the shape, children at
        // depth 1 can test for equality with 1, and closing finds 1 and lowers it to 0.
        glStencilFunc(GL_EQUAL, open ? run.depth : run.depth + 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, open ? GL_INCR : GL_DECR);
        const GLboolean show = open && run.visible ? GL_TRUE : GL_FALSE;
        glColorMask(show, show, show, show);
      }
      // Vertices are drawn without an index buffer, so each Build must append whole triangles.
      glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
      ++drawCalls_;
    }
    // A closing mask leaves colour writes off, which would also block later drawing and colour
    // clears.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
  }
  GlVertexArray::Unbind();
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
