// Cursor: whether the mouse pointer is shown and whether it is locked to the window's centre (for
// mouse-look, as the free camera does). Game code sets it; the platform layer reads it each frame
// and applies it to the window.
#pragma once

namespace engine {

enum class CursorLockMode { kNone, kLocked, kConfined };

class Cursor {
 public:
  static bool visible() { return visible_; }
  static void SetVisible(bool visible) { visible_ = visible; }
  static CursorLockMode lockState() { return lockState_; }
  static void SetLockState(CursorLockMode mode) { lockState_ = mode; }
  /// Back to a shown, free pointer: what a new run (or a test) starts with.
  static void Reset() {
    visible_ = true;
    lockState_ = CursorLockMode::kNone;
  }

 private:
  static inline bool visible_ = true;
  static inline CursorLockMode lockState_ = CursorLockMode::kNone;
};

}  // namespace engine
