// A headless-free world for the services' tests: an engine runtime, a 1920 × 1080 screen (so a
// page's canvas units are pixels) and the interface event system, with helpers that press a page's
// buttons through the pointer path and advance the engine clock by frames.
#pragma once

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "sdk/pages/page_builder.h"

namespace test {

class ServiceTest : public testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  ServiceTest() {
    engine::Canvas::SetScreenSize({1920.0f, 1080.0f});
    sdk::PageBuilder::SetHeadless(false);
  }
  ~ServiceTest() override { sdk::PageBuilder::SetHeadless(false); }

  void Frames(int count) { runtime_.RunFrames(count, kFrame); }
  /// Frames until `seconds` of engine time have passed (rounded up to whole frames).
  void Seconds(double seconds) { Frames(int(seconds / kFrame + 0.999)); }

  /// A press and release at the button's centre, as a finger would.
  void Click(const engine::Button* button) {
    ASSERT_NE(button, nullptr);
    const glm::vec2 c = button->GetComponent<engine::RectTransform>()->WorldRect().center();
    const glm::vec2 screen{c.x, 1080.0f - c.y};  // canvas y runs up, the screen's down
    events_.PointerDown(0, screen);
    events_.PointerUp(0, screen);
  }

  /// True when called on the thread that runs the test (the engine's main thread here).
  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

  engine::Runtime runtime_;
  engine::EventSystem events_;
  std::thread::id mainThread_ = std::this_thread::get_id();
};

}  // namespace test
