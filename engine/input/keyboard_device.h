// KeyboardDevice: the held state of every key of one keyboard, addressed by the control names that
// action bindings use ("w", "space", "leftShift", "upArrow"). The platform layer feeds the physical
// one from window events; on-screen buttons feed a virtual one.
#pragma once

#include <string_view>
#include <vector>

namespace engine {

class KeyboardDevice {
 public:
  KeyboardDevice();

  /// The index of a key control name (case-insensitive, as binding paths are), or -1.
  static int KeyIndex(std::string_view name);
  static std::string_view KeyName(int index);
  static int keyCount();

  /// False, and nothing changes, for a name that is no key: the platform may know keys we do not.
  bool SetKey(std::string_view keyName, bool down);
  bool IsDown(std::string_view keyName) const;
  /// 1 while the key is held, and for the whole frame of a press that was let go again before
  /// the frame began (a quick tap is never lost); the either-side keys ("shift", "ctrl", "alt")
  /// read both sides.
  float Read(int index) const;
  void ReleaseAll();
  /// The input system calls this at the start of every frame, before anything reads the keys:
  /// presses since the last frame start count for this frame.
  void BeginFrame();

 private:
  bool Held(std::size_t index) const { return down_[index] || tapped_[index]; }
  std::vector<bool> down_;
  // Pressed since the last frame start, and what that gave for the frame now running.
  std::vector<bool> pressed_;
  std::vector<bool> tapped_;
};

}  // namespace engine
