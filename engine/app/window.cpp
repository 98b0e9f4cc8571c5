/*
 * Opens a window or a hidden surface with an OpenGL context, turns what SDL reports into input
 * events, and draws the frame. Open has to succeed before FrameStart and Render are of use, and
 * Close releases what it made. FrameStart sends keys, mouse, touches and screen size through the
 * input feed as the platform source, and passes event types it does not handle to the gamepads.
 * The drawable size in pixels is shared state: FrameStart refreshes it on a resize and scales
 * pointers by it, and Render draws at it.
 */
#include "engine/app/window.h"

#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation_system.h"

#include <SDL.h>

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/keyboard.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/screenshot.h"
#include "engine/app/key_names.h"
#include "engine/app/gamepad_input.h"
#include "engine/app/input_feed.h"
#include "engine/ui/canvas.h"
#include "engine/input/cursor.h"
#include "engine/input/input_system.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The GL driver keeps a few allocations until the process ends and is unloaded before the leak check
// runs, so the sanitizer could only report them as coming from an unknown module. Keeping every library
// loaded at this point mapped to the end lets the suppression file name the driver instead.
void KeepDriverLibrariesLoaded() {
  // Visits each loaded library. RTLD_NOLOAD opens nothing new and RTLD_NODELETE marks the library
  // to stay mapped, so the returned handle is not needed. Entries without a name, such as the main
  // program, are skipped.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        // Zero tells dl_iterate_phdr to go on to the next library.
        return 0;
      },
      nullptr);
}
#else
void KeepDriverLibrariesLoaded() {}
#endif

}  // namespace

Window::~Window() { Close(); }

bool Window::Open(const std::string& title, int width, int height, bool offscreen, std::string& error, bool gles) {
  offscreen_ = offscreen;
  // The driver is chosen while video starts, so both hints have to be set before
  // SDL_InitSubSystem.
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // On X11 an ES context could also come from GLX; EGL is what a phone has, so EGL it is.
  // (The offscreen driver always uses EGL.)
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, gles ? "1" : "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  // Attributes outlive a window; the reset keeps an earlier Open's choices out of this one. They
  // must all be set before the window is created.
  SDL_GL_ResetAttributes();
  if (gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  // A hidden surface is neither resizable nor high-DPI.
  Uint32 flags = SDL_WINDOW_OPENGL | (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    error = std::string(gles ? "cannot create an OpenGL ES 3.0 context: " : "cannot create an OpenGL 3.3 core context: ") +
            SDL_GetError();
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  KeepDriverLibrariesLoaded();
  // Waits for the display's refresh in a real window; an offscreen run does not ask for that wait.
  if (!offscreen) SDL_GL_SetSwapInterval(1);
  // These come after the context is made current and stop at the first failure, which leaves its
  // reason in error.
  if (!renderer_.Initialise(error) || !scene_.Initialise(error) || !ui_.Initialise(error) || !overlay_.Initialise(error)) {
    Close();
    return false;
  }
  // Pixels, not the requested size: on a high-DPI display, 1280 by 720 may give 2560 by 1440.
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  Keyboard::SetConnected(!offscreen);
  Log::Info("{} {}x{}: {}", offscreen ? "offscreen surface" : "window", width_, height_, renderer_.description());
  return true;
}

void Window::Close() {
  Keyboard::SetConnected(false);
  // The renderers let go of their resources while the context still exists, so this must stay
  // ahead of deleting it.
  if (context_ != nullptr) {
    scene_.Release();
    ui_.Release();
    overlay_.Release();
  }
  if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (context_ != nullptr || window_ != nullptr || SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Cleared so that the destructor, running after an explicit Close, does not destroy them a
  // second time.
  context_ = nullptr;
  window_ = nullptr;
}

void Window::FrameStart() {
  // What the game sees of the window goes through the input feed, so a recorded run keeps it: the
  // keys, the mouse, the touches, and the size the interface was laid out for.
  constexpr const char* kSource = InputFeed::kPlatform;
  // Sent ahead of this frame's window events, and only when it differs from the size last sent, so
  // an unchanged size adds no lines to a recording.
  if (const glm::vec2 screen = Canvas::screenSize(); screen != sentScreen_) {
    sentScreen_ = screen;
    ReplayEvent event;
    event.kind = "screen";
    event.x = screen.x;
    event.y = screen.y;
    InputFeed::Send(kSource, event);
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT: {
        ReplayEvent quit;
        quit.kind = "quit";
        InputFeed::Send(kSource, quit);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        // Repeats from a held key are dropped, as are keys KeyNames has no name for; the feed sees
        // one press and one release.
        if (event.key.repeat == 0) {
          const std::string name = KeyNames::Of(event.key.keysym.sym);
          if (!name.empty()) InputFeed::Send(kSource, InputFeed::Key(name, down));
        }
        // Escape asks to quit in addition to the key event sent above.
        if (down && event.key.keysym.sym == SDLK_ESCAPE) {
          ReplayEvent quit;
          quit.kind = "quit";
          InputFeed::Send(kSource, quit);
        }
        // The panel and full-screen keys act directly on this window, not through the feed. F4 has
        // no repeat check, so holding it keeps stepping through the panel, backwards with Shift.
        if (debugKeys && down && event.key.keysym.sym == SDLK_F3 && event.key.repeat == 0) panel_.visible = !panel_.visible;
        if (debugKeys && down && event.key.keysym.sym == SDLK_F4) panel_.SelectNext((event.key.keysym.mod & KMOD_SHIFT) ? -1 : 1);
        if (down && event.key.keysym.sym == SDLK_F11 && !offscreen_ && event.key.repeat == 0) {
          const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          // Read again at once, because pointer events still waiting in this loop are scaled by
          // the new size.
          SDL_GL_GetDrawableSize(window_, &width_, &height_);
        }
        break;
      }
      // Pointers go to the interface in drawable pixels (HiDPI windows report points).
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION: {
        int windowW = 1, windowH = 1;
        SDL_GetWindowSize(window_, &windowW, &windowH);
        // Pixels per point: a window 1280 points wide with 2560 pixels gives 2, so x = 100 becomes
        // 200. The lower bound of 1 avoids dividing by zero.
        const float sx = float(width_) / float(std::max(windowW, 1));
        const float sy = float(height_) / float(std::max(windowH, 1));
        if (event.type == SDL_MOUSEMOTION) {
          // Actions read the mouse with y up, as the cameras expect.
          ReplayEvent delta;
          delta.kind = "mouseDelta";
          delta.x = float(event.motion.xrel);
          delta.y = -float(event.motion.yrel);
          InputFeed::Send(kSource, delta);
          // Unlike the movement above, the position keeps SDL's y, which grows downward. The mouse
          // is pointer 0.
          InputFeed::Send(kSource, InputFeed::Pointer("pointerMove", 0, float(event.motion.x) * sx, float(event.motion.y) * sy));
          break;
        }
        const char* button = event.button.button == SDL_BUTTON_LEFT    ? "leftButton"
                             : event.button.button == SDL_BUTTON_RIGHT ? "rightButton"
                             : event.button.button == SDL_BUTTON_MIDDLE ? "middleButton"
                                                                        : nullptr;
        // Other mouse buttons have no name here and send nothing.
        if (button != nullptr) {
          ReplayEvent press;
          press.kind = "mouseButton";
          press.name = button;
          press.down = event.type == SDL_MOUSEBUTTONDOWN;
          InputFeed::Send(kSource, press);
        }
        // The left button is sent twice, as a button for actions and as a pointer press for the
        // interface; right and middle are buttons only.
        if (event.button.button == SDL_BUTTON_LEFT)
          InputFeed::Send(kSource, InputFeed::Pointer(event.type == SDL_MOUSEBUTTONDOWN ? "pointerDown" : "pointerUp", 0,
                                                      float(event.button.x) * sx, float(event.button.y) * sy));
        break;
      }
      case SDL_MOUSEWHEEL: {
        ReplayEvent scroll;
        scroll.kind = "scroll";
        // One wheel step becomes 120, and two steps the other way become -240.
        scroll.y = float(event.wheel.y) * 120.0f;
        InputFeed::Send(kSource, scroll);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // Touch ids start above the mouse's 0; positions come as fractions of the window.
        const int id = int(event.tfinger.fingerId % 1000000) + 1;
        const char* kind = event.type == SDL_FINGERDOWN ? "pointerDown" : event.type == SDL_FINGERUP ? "pointerUp" : "pointerMove";
        // A touch at 0.5 across a 1920-pixel width lands at x = 960, the same units as the scaled
        // mouse. Finger 7 becomes pointer 8.
        InputFeed::Send(kSource, InputFeed::Pointer(kind, id, event.tfinger.x * float(width_), event.tfinger.y * float(height_)));
        break;
      }
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SDL_GL_GetDrawableSize(window_, &width_, &height_);
        break;
      default:
        // Controllers plugged in, pulled out, pressed and pushed: the gamepads' own input.
        if (GamepadInput* pads = GamepadInput::Get()) pads->Handle(event);
        break;
    }
  }
}

void Window::ApplyCursor() {
  if (offscreen_) return;
  SDL_ShowCursor(Cursor::visible() ? SDL_ENABLE : SDL_DISABLE);
  // In relative mode SDL keeps reporting movement after the cursor would have hit the window's
  // edge, which a locked cursor needs.
  SDL_SetRelativeMouseMode(Cursor::lockState() == CursorLockMode::kLocked ? SDL_TRUE : SDL_FALSE);
}

void Window::Render() {
  ApplyCursor();
  // Measured from one Render to the next, ahead of the early return, so frames that are not drawn
  // count too. At 10,000,000 ticks a second, 166,000 ticks are 16.6 ms. The first call has no
  // earlier reading and leaves frameMs_ alone.
  const std::uint64_t now = SDL_GetPerformanceCounter();
  if (lastCounter_ != 0) frameMs_ = float(double(now - lastCounter_) * 1000.0 / double(SDL_GetPerformanceFrequency()));
  lastCounter_ = now;
  // A pending capture gets its frame drawn even while drawing is off.
  if (!drawing_ && capturePath_.empty()) return;
  // The overlay shows the navigation mesh the agents walk on.
  const NavigationSystem* navigation = NavigationSystem::Get();
  // The triangles are handed over again only when the mesh version changes. While the panel is
  // hidden this is put off, and the next visible frame catches up.
  if (panel_.visible && navigation != nullptr && navigation->navMeshVersion() != shownNavMesh_) {
    const NavMesh* mesh = navigation->navMesh();
    // No mesh gives an empty list, which replaces the triangles of the one before.
    scene_.SetDebugTriangles(mesh != nullptr ? mesh->Triangles() : std::vector<glm::vec3>{});
    shownNavMesh_ = navigation->navMeshVersion();
  }
  scene_.ShowDebugTriangles(panel_.visible);
  scene_.Render(width_, height_);
  ui_.Render(width_, height_);
  if (panel_.visible) overlay_.Draw(width_, height_, panel_.Lines(scene_.stats(), physics, frameMs_));
  if (!capturePath_.empty()) {
    // Read before the swap, since the back buffer's contents are undefined after it. The interface
    // and a visible panel are already drawn, so they are in the picture.
    const std::vector<std::uint8_t> pixels = renderer_.ReadPixels(width_, height_);
    captured_ = Screenshot::WritePng(capturePath_, width_, height_, pixels, captureError_);
    // Makes sure a failed capture has a reason even when the writer gave none.
    if (!captured_ && captureError_.empty()) captureError_ = "cannot write " + capturePath_;
    if (captured_) Log::Info("screenshot {} ({}x{}): {} draw calls, {} triangles", capturePath_, width_, height_,
                             scene_.stats().drawCalls, scene_.stats().triangles);
    // One request takes one picture, whether or not it could be written.
    capturePath_.clear();
  }
  SDL_GL_SwapWindow(window_);
}

}  // namespace engine
