#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/subsystem.h"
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

namespace {

// A behaviour that reads what its Start found when input reaches it.
struct InputReader : engine::Behaviour {
  Journal* journal = nullptr;
  bool ready = false;
  void Start() override { ready = true; }
  void Hear() { journal->push_back(ready ? "Reader.heard-started" : "Reader.heard-unstarted"); }
};

// Stands in for the input step: at each frame start it notes itself and notifies every reader, as
// an input action notifies the behaviour that subscribed to it.
struct InputStep : engine::Subsystem {
  Journal* journal = nullptr;
  void FrameStart() override {
    journal->push_back("Input");
    for (InputReader* reader : GameObject::FindObjectsOfType<InputReader>()) reader->Hear();
  }
};

}  // namespace

TEST(Scenes, ALoadedSceneStartsBeforeItsFirstFrameHearsInput) {
  Journal j;  // outlives the runtime, whose teardown still writes to it
  InputStep input;
  input.journal = &j;
  Runtime runtime;
  runtime.AddSubsystem(&input);
  SceneManager& scenes = runtime.scenes();
  RegisterScenes(scenes, j);
  scenes.Register("Reading", [&j](Scene&, std::string&) {
    GameObject* car = GameObject::Create("Car");
    test::AddRecorder(*car, j, "Car");
    car->AddComponent<InputReader>()->journal = &j;
    return true;
  });
  ASSERT_TRUE(scenes.LoadNow(0));
  runtime.RunFrames(2);
  j.clear();

  scenes.LoadScene("Reading");
  runtime.Frame(1.0 / 60.0);  // the switch, at the end of this frame
  j.clear();
  runtime.Frame(1.0 / 60.0);
  ASSERT_GE(j.size(), 3u);
  EXPECT_EQ((Journal{j[0], j[1], j[2]}), (Journal{"Car.Start", "Input", "Reader.heard-started"}))
      << "the first frame of a scene starts its behaviours, then delivers input";

  // The same for objects made between frames, outside any load.
  GameObject* late = GameObject::Create("Late");
  test::AddRecorder(*late, j, "Late");
  j.clear();
  runtime.Frame(1.0 / 60.0);
  ASSERT_GE(j.size(), 2u);
  EXPECT_EQ(j[0], "Late.Start");
  EXPECT_EQ(j[1], "Input");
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

namespace {

enum class Callback { Awake, OnEnable, Start };

// A behaviour whose content (its controls, a template) turns out broken in one of its callbacks.
struct BrokenContentUser : engine::Behaviour {
  BrokenContentUser(Callback when, Journal* journal) : when(when), journal(journal) {}
  Callback when;
  Journal* journal;
  void Awake() override { Fail(Callback::Awake); }
  void OnEnable() override { Fail(Callback::OnEnable); }
  void Start() override { Fail(Callback::Start); }
  void OnDestroy() override { journal->push_back("User.OnDestroy"); }
  void Fail(Callback now) {
    if (now == when) ReportBrokenContent("input/Controls.json: line 3: unexpected end");
  }
};

void RegisterFaulty(SceneManager& scenes, Journal& j, Callback when) {
  scenes.Register("Faulty", [&j, when](Scene&, std::string&) {
    GameObject* root = GameObject::Create("Car");
    test::AddRecorder(*GameObject::Create("Wheel", &root->transform()), j, "Wheel");
    root->AddComponent<BrokenContentUser>(when, &j);
    return true;
  });
}

}  // namespace

// A scene whose content turns out broken as it wakes does not start: the load fails with the
// fault, naming the file and the object, and nothing of the scene stays to run half-made.
TEST(Scenes, BrokenContentFoundAsTheSceneWakesFailsItsLoad) {
  for (const Callback when : {Callback::Awake, Callback::OnEnable}) {
    for (const bool async : {false, true}) {
      SCOPED_TRACE(std::string(when == Callback::Awake ? "Awake" : "OnEnable") + (async ? ", async" : ""));
      Journal j;
      Runtime runtime;
      SceneManager& scenes = runtime.scenes();
      RegisterScenes(scenes, j);
      RegisterFaulty(scenes, j, when);
      ASSERT_TRUE(scenes.LoadNow(0));
      std::string error;
      if (async) {
        auto op = scenes.LoadSceneAsync("Faulty");
        runtime.RunFrames(2);
        ASSERT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
        error = op->error();
      } else {
        j.clear();
        EXPECT_FALSE(scenes.LoadNow(scenes.IndexOf("Faulty"), &error));
      }
      EXPECT_EQ(error, "'Car': input/Controls.json: line 3: unexpected end");
      ASSERT_EQ(scenes.brokenContent().size(), 1u);
      EXPECT_EQ(scenes.brokenContent()[0].scene, "Faulty");
      EXPECT_EQ(scenes.activeSceneName(), "");
      EXPECT_EQ(GameObject::Find("Car"), nullptr);
      EXPECT_EQ(GameObject::Find("Wheel"), nullptr);
      EXPECT_NE(std::find(j.begin(), j.end(), "User.OnDestroy"), j.end()) << "what woke is taken down with callbacks";
      runtime.RunFrames(2);
      EXPECT_EQ(std::count(j.begin(), j.end(), "Wheel.Start"), 0) << "nothing of it runs on";
    }
  }
}

// Found in Start, the scene is already running: the fault waits for the program to stop on.
TEST(Scenes, BrokenContentFoundInStartIsKeptForTheProgram) {
  Journal j;
  Runtime runtime;
  SceneManager& scenes = runtime.scenes();
  RegisterFaulty(scenes, j, Callback::Start);
  ASSERT_TRUE(scenes.LoadNow(0));
  EXPECT_TRUE(scenes.brokenContent().empty());
  runtime.Frame(1.0 / 60.0);
  ASSERT_EQ(scenes.brokenContent().size(), 1u);
  EXPECT_EQ(scenes.brokenContent()[0].scene, "Faulty");
  EXPECT_EQ(scenes.brokenContent()[0].what, "'Car': input/Controls.json: line 3: unexpected end");
}

// A level tool opens a scene to run its operations: searches see it as a run would, its own objects
// and the copies it makes are active, and nothing in it wakes, so what is written back is what was
// read plus the tool's edits.
TEST(Scenes, AnEditedSceneIsActiveAndSearchedButNeverWakes) {
  Journal j;
  Runtime runtime;
  SceneManager& scenes = runtime.scenes();
  RegisterScenes(scenes, j);
  ASSERT_TRUE(scenes.LoadNow(0));
  j.clear();
  std::vector<std::string> copies;
  runtime.SetInstantiateObserver(
      [&](const GameObject& original, GameObject& copy) { copies.push_back(original.name() + ">" + copy.name()); });
  GameObject* edited = nullptr;
  scenes.EditOffstage([&](Scene& scene) {
    edited = GameObject::Create("Edited");
    test::AddRecorder(*edited, j, "E");
    GameObject* hidden = GameObject::Create("Hidden", &edited->transform());
    hidden->SetActive(false);
    scenes.Activate(*edited);
    EXPECT_TRUE(edited->activeInHierarchy());
    EXPECT_FALSE(hidden->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("Edited"), edited);
    EXPECT_EQ(GameObject::Find("GRoot"), nullptr) << "only the edited scene is searched";
    GameObject* copy = engine::Object::Instantiate(*edited);
    EXPECT_TRUE(copy->activeInHierarchy());
    edited->SetActive(false);
    edited->SetActive(true);
    EXPECT_EQ(scene.rootObjects().size(), 2u);
  });
  EXPECT_EQ(j, Journal{}) << "no callback ran, not even as the scene was freed";
  EXPECT_EQ(copies, (std::vector<std::string>{"Edited>Edited(Clone)"}));
  EXPECT_NE(GameObject::Find("GRoot"), nullptr) << "the loaded scene is searched again";
  runtime.SetInstantiateObserver({});
}
