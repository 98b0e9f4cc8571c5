// Keyboard: which of a few keys are held, as the window last reported. A plain key read for test
// benches and debug keys; the game's controls go through the input actions instead.
#pragma once

#include <array>

namespace engine {

class Keyboard {
 public:
  enum class Key { kUp, kDown, kLeft, kRight, kSpace, kCount };

  static bool IsDown(Key key) { return down_[static_cast<std::size_t>(key)]; }
  /// True while a window delivers key events (not in headless runs or tools).
  static bool connected() { return connected_; }
  static void SetConnected(bool connected) { connected_ = connected; }
  /// The window calls this for every key change it sees.
  static void Set(Key key, bool down) { down_[static_cast<std::size_t>(key)] = down; }

 private:
  static inline std::array<bool, static_cast<std::size_t>(Key::kCount)> down_{};
  static inline bool connected_ = false;
};

}  // namespace engine
