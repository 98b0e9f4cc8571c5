// LevelOne: Level-1 as the game ships it, loaded headless with Car1 chosen and a physics world,
// for the tests that look at the real level.
#pragma once

#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/content.h"
#include "engine/reflect/template_library.h"
#include "game/state/static_script.h"

namespace level_test {

class LevelOne {
 public:
  LevelOne() {
    runtime_.AddSubsystem(&physics_);
    content_ = *engine::Content::Open(engine::Content::DefaultRoot());
    game::StaticScript::Reset();
    game::StaticScript::curCar = &content_->templates().Get("Car1");
    content_->RegisterScenes(runtime_.scenes());
  }
  // The shared state would hold this level's car for the next test.
  ~LevelOne() {
    game::StaticScript::Reset();
    runtime_.RemoveSubsystem(&physics_);
  }
  LevelOne(const LevelOne&) = delete;
  LevelOne& operator=(const LevelOne&) = delete;

  /// False with `error` when the level does not load.
  bool Load(std::string& error) { return runtime_.scenes().LoadNow(runtime_.scenes().IndexOf("Level-1"), &error); }
  engine::Runtime& runtime() { return runtime_; }
  engine::Content& content() { return *content_; }

 private:
  engine::Runtime runtime_;
  engine::PhysicsWorld physics_;
  std::unique_ptr<engine::Content> content_;
};

}  // namespace level_test
