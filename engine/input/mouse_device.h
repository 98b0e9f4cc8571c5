// MouseDevice: one mouse as the actions see it: the movement and wheel scroll of the current frame
// and the held buttons. Movement and scroll arrive as events between frames and are summed; each
// frame start makes the sum the frame's value and starts a new one, so a still mouse reads 0.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

class MouseDevice {
 public:
  enum class Control { kDelta, kDeltaX, kDeltaY, kScroll, kScrollX, kScrollY, kLeftButton, kRightButton,
                       kMiddleButton, kForwardButton, kBackButton };

  /// The control of a path's control part ("delta", "scroll/y", "rightButton"); case-insensitive.
  static std::optional<Control> ControlOf(std::string_view name);
  static bool IsVector(Control control) { return control == Control::kDelta || control == Control::kScroll; }
  static bool IsButton(Control control) { return control >= Control::kLeftButton; }

  void AddDelta(glm::vec2 delta) { pendingDelta_ += delta; }
  void AddScroll(glm::vec2 scroll) { pendingScroll_ += scroll; }
  void AddScroll(float y) { pendingScroll_.y += y; }
  /// False for a name that is no button ("leftButton", "rightButton", "middleButton", ...).
  bool SetButton(std::string_view buttonName, bool down);
  void SetButton(Control button, bool down);

  /// The frame boundary: what arrived since the last one becomes this frame's delta and scroll.
  void BeginFrame();
  glm::vec2 delta() const { return delta_; }
  glm::vec2 scroll() const { return scroll_; }
  /// Scalar controls read into x; buttons read 1 while held.
  glm::vec2 Read(Control control) const;
  void Reset();

 private:
  glm::vec2 pendingDelta_{0.0f};
  glm::vec2 pendingScroll_{0.0f};
  glm::vec2 delta_{0.0f};
  glm::vec2 scroll_{0.0f};
  std::array<bool, 5> buttons_{};
};

}  // namespace engine
