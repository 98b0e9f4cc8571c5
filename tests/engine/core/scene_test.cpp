#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "support/recorder.h"

using engine::GameObject;
using engine::Runtime;
using engine::Scene;
using engine::SceneManager;
using test::Journal;

namespace {

// Registers "Garage" (index 0) and "Level-1": each builds a small hierarchy of recorders.
void RegisterScenes(SceneManager& scenes, Journal& j) {
  auto builder = [&j](const std::string& prefix) {
    return [&j, prefix](Scene&, std::string&) {
      const std::size_t before = j.size();
      GameObject* root = GameObject::Create(prefix + "Root");
      test::AddRecorder(*root, j, prefix + "Root");
      GameObject* child = GameObject::Create(prefix + "Child", &root->transform());
      test::AddRecorder(*child, j, prefix + "Child");
      GameObject* second = GameObject::Create(prefix + "Second");
      test::AddRecorder(*second, j, prefix + "Second");
      EXPECT_EQ(j.size(), before) << "nothing wakes while the scene is being built";
      return true;
    };
  };
  scenes.Register("Garage", builder("G"));
  scenes.Register("Level-1", builder("L"));
  scenes.Register("Broken", [](Scene&, std::string& error) {
    GameObject::Create("HalfBuilt");
    error = "Root/HUD/FuelArrow: unknown field 'colour'";
    return false;
  });
}

}  // namespace

TEST(Scenes, LoadsKeepPersistentObjectsAndWakeTheNewSceneInHierarchyOrder) {
  Journal j;  // outlives the runtime, whose teardown still writes to it
  Runtime runtime;
  SceneManager& scenes = runtime.scenes();
  RegisterScenes(scenes, j);
  ASSERT_TRUE(scenes.LoadNow(0));
  EXPECT_EQ(scenes.activeSceneName(), "Garage");
  EXPECT_EQ(j, (Journal{"GRoot.Awake", "GRoot.OnEnable", "GChild.Awake", "GChild.OnEnable", "GSecond.Awake",
                        "GSecond.OnEnable"}));
  GameObject* keeper = GameObject::Create("Keeper");
  test::AddRecorder(*keeper, j, "K");
  engine::Object::DontDestroyOnLoad(keeper);
  runtime.RunFrames(2);  // past everyone's first step
  j.clear();

  scenes.LoadScene("Level-1");
  EXPECT_EQ(scenes.activeSceneName(), "Garage") << "the switch waits for the end of the frame";
  runtime.Frame(1.0 / 60.0);
  EXPECT_EQ(scenes.activeSceneName(), "Level-1");
  EXPECT_EQ(scenes.activeScene().buildIndex(), 1);
  EXPECT_EQ(j, (Journal{"GRoot.OnDisable", "GRoot.OnDestroy", "GChild.OnDisable", "GChild.OnDestroy",
                        "GSecond.OnDisable", "GSecond.OnDestroy", "LRoot.Awake", "LRoot.OnEnable", "LChild.Awake",
                        "LChild.OnEnable", "LSecond.Awake", "LSecond.OnEnable"}));
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  EXPECT_EQ(GameObject::Find("GRoot"), nullptr);
  j.clear();
  runtime.Frame(1.0 / 60.0);
  EXPECT_EQ(j, (Journal{"LRoot.Start", "LChild.Start", "LSecond.Start", "LRoot.FixedUpdate", "LChild.FixedUpdate",
                        "LSecond.FixedUpdate", "LRoot.Update", "LChild.Update", "LSecond.Update"}))
      << "Start runs before the scene's first step";
}

TEST(Scenes, AsyncLoadReportsProgressThenSwitches) {
  Journal j;  // outlives the runtime, whose teardown still writes to it
  Runtime runtime;
  SceneManager& scenes = runtime.scenes();
  RegisterScenes(scenes, j);
  ASSERT_TRUE(scenes.LoadNow(0));
  bool completed = false;
  auto op = scenes.LoadSceneAsync("Level-1");
  op->OnCompleted([&](engine::AsyncOperation& o) {
    completed = true;
    EXPECT_EQ(SceneManager::Get()->activeSceneName(), "Level-1");
    EXPECT_FALSE(o.failed());
  });
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  runtime.Frame(1.0 / 60.0);
  EXPECT_FALSE(op->isDone());
  EXPECT_GT(op->progress(), 0.0f);
  EXPECT_EQ(scenes.activeSceneName(), "Garage");
  runtime.Frame(1.0 / 60.0);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

TEST(Scenes, AFailedBuildLeavesNothingAndKeepsTheCurrentScene) {
  Journal j;  // outlives the runtime, whose teardown still writes to it
  Runtime runtime;
  SceneManager& scenes = runtime.scenes();
  RegisterScenes(scenes, j);
  ASSERT_TRUE(scenes.LoadNow(0));
  std::size_t objects = runtime.objectCount();
  auto op = scenes.LoadSceneAsync("Broken");
  runtime.RunFrames(2);
  ASSERT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_NE(op->error().find("Root/HUD/FuelArrow"), std::string::npos);
  EXPECT_EQ(scenes.activeSceneName(), "Garage");
  EXPECT_EQ(runtime.objectCount(), objects);
  EXPECT_EQ(GameObject::Find("HalfBuilt"), nullptr);

  EXPECT_TRUE(scenes.LoadSceneAsync("Nowhere")->failed());
  EXPECT_EQ(scenes.IndexOf("Level-1"), 1);
  std::string error;
  EXPECT_FALSE(scenes.LoadNow(7, &error));
  EXPECT_FALSE(error.empty());
}
