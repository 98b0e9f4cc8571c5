// Shared by the input tests: a runtime with the input step, the test action asset, and frames
// driven by the engine clock, so values and notifications are checked exactly as the game sees them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/runtime.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_system.h"
#include "engine/reflect/content.h"

namespace input_test {

inline std::filesystem::path TestAssetFile() { return engine::Content::DefaultRoot() / "input" / "Test.json"; }

inline std::unique_ptr<engine::InputActionAsset> LoadTestAsset() {
  return *engine::InputActionAsset::Load(TestAssetFile(), "input/Test.json");
}

// What the platform layer or a screen button does before a frame.
struct Event {
  enum class Kind { kKey, kMouseButton, kMouseDelta, kScroll, kScreenPress, kScreenRelease };
  Kind kind = Kind::kKey;
  std::string name;
  bool down = false;
  glm::vec2 amount{0.0f};
};

inline Event Key(std::string name, bool down) { return {Event::Kind::kKey, std::move(name), down, {}}; }
inline Event MouseButton(std::string name, bool down) { return {Event::Kind::kMouseButton, std::move(name), down, {}}; }
inline Event Delta(float x, float y) { return {Event::Kind::kMouseDelta, "", false, {x, y}}; }
inline Event Scroll(float y) { return {Event::Kind::kScroll, "", false, {0.0f, y}}; }
inline Event ScreenPress(std::string path) { return {Event::Kind::kScreenPress, std::move(path), true, {}}; }
inline Event ScreenRelease(std::string path) { return {Event::Kind::kScreenRelease, std::move(path), false, {}}; }

class Bench {
 public:
  Bench() { runtime_.AddSubsystem(&input_); }
  ~Bench() { runtime_.RemoveSubsystem(&input_); }

  engine::InputSystem& input() { return input_; }
  engine::Runtime& runtime() { return runtime_; }

  void Apply(const Event& event) {
    switch (event.kind) {
      case Event::Kind::kKey: input_.keyboard().SetKey(event.name, event.down); break;
      case Event::Kind::kMouseButton: input_.mouse().SetButton(event.name, event.down); break;
      case Event::Kind::kMouseDelta: input_.mouse().AddDelta(event.amount); break;
      case Event::Kind::kScroll: input_.mouse().AddScroll(event.amount.y); break;
      case Event::Kind::kScreenPress: input_.onScreen().Press(event.name); break;
      case Event::Kind::kScreenRelease: input_.onScreen().Release(event.name); break;
    }
  }
  /// One engine frame of 1/60 s; the input step runs at its start.
  void Frame(const std::vector<Event>& events = {}) {
    for (const Event& event : events) Apply(event);
    runtime_.Frame(1.0 / 60.0);
  }

 private:
  engine::Runtime runtime_;
  engine::InputSystem input_;
};

}  // namespace input_test
