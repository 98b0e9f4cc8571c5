// Shared by the vehicle tests: the smallest world the controls need: a runtime whose frames run
// the input step, the input system with its keyboard, mouse and on-screen devices, and the game's
// content open, so CarController::Open() reads the real asset. Frames advance the engine clock only.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/reflect/content.h"

namespace vehicle_test {

class InputBench {
 public:
  InputBench() : contentOwner_(*engine::Content::Open(engine::Content::DefaultRoot())), content_(*contentOwner_) { runtime_.AddSubsystem(&input_); }
  ~InputBench() { runtime_.RemoveSubsystem(&input_); }
  InputBench(const InputBench&) = delete;
  InputBench& operator=(const InputBench&) = delete;

  engine::Runtime& runtime() { return runtime_; }
  engine::InputSystem& input() { return input_; }

  /// One frame of 1/60 s; the actions read the devices at its start.
  void Frame() { runtime_.Frame(1.0 / 60.0); }
  void Keys(const std::vector<std::string>& names, bool down) {
    for (const std::string& name : names) EXPECT_TRUE(input_.keyboard().SetKey(name, down)) << "no key " << name;
  }

 private:
  engine::Runtime runtime_;
  engine::InputSystem input_;
  std::unique_ptr<engine::Content> contentOwner_;
  engine::Content& content_;
};

}  // namespace vehicle_test
