// Window: the SDL window (or, offscreen, a windowless surface) with its OpenGL context, driven by
// the frame loop: it pumps platform events at the start of a frame and presents at render time.
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/app/debug_panel.h"
#include "engine/core/subsystem.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/ui_renderer.h"

struct SDL_Window;

namespace engine {
class PhysicsWorld;
}

namespace engine {

class Window final : public Subsystem {
 public:
  Window() = default;
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens a window of the given size, or an offscreen surface through SDL's offscreen driver,
  /// with an OpenGL 3.3 core context, or with `gles` an OpenGL ES 3.0 one made through EGL, as a
  /// phone makes it.
  bool Open(const std::string& title, int width, int height, bool offscreen, std::string& error, bool gles = false);
  void Close();

  int width() const { return width_; }
  int height() const { return height_; }
  bool offscreen() const { return offscreen_; }
  Renderer& renderer() { return renderer_; }
  SceneRenderer& sceneRenderer() { return scene_; }
  UiRenderer& uiRenderer() { return ui_; }
  DebugPanel& debugPanel() { return panel_; }
  /// The physics world the overlay reports on (may be null).
  const PhysicsWorld* physics = nullptr;
  /// F3 (the overlay) and F4 (its inspector) answer; a shipping build turns them off.
  bool debugKeys = true;
  /// Reads the next rendered frame back and writes it to `path` as PNG before it is shown.
  void CaptureNextFrame(std::string path) { capturePath_ = std::move(path); }
  /// After a capture: empty when it was written, else what went wrong.
  bool captured() const { return captured_; }
  /// Off: frames are simulated but not drawn (an offscreen run on its way to a late screenshot).
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  const std::string& captureError() const { return captureError_; }

  void FrameStart() override;
  void Render() override;

 private:
  void ApplyCursor();
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  int width_ = 0;
  int height_ = 0;
  Renderer renderer_;
  SceneRenderer scene_;
  UiRenderer ui_;
  DebugOverlay overlay_;
  DebugPanel panel_;
  std::uint64_t lastCounter_ = 0;
  float frameMs_ = 0.0f;
  // The navigation mesh last handed to the renderer's debug layer.
  std::uint64_t shownNavMesh_ = 0;
  std::string capturePath_;
  std::string captureError_;
  bool captured_ = false;
  bool drawing_ = true;
  // The interface's screen size last told to the input feed.
  glm::vec2 sentScreen_{-1.0f, -1.0f};
};

}  // namespace engine
