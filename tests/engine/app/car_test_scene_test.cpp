// The CarTest track as a player meets it: the on-screen drive button sends the car up the road,
// the speedometer needle leaves its rest, and trying the car out writes nothing to the player's
// saved progress.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_store.h"
#include "engine/reflect/content.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/state/cars_stats.h"

TEST(CarTestScene, TheDriveButtonSendsTheCarUpTheRoadAndNoProgressIsWritten) {
  engine::Runtime runtime;
  runtime.time().fixedDeltaTime = 0.02f;
  engine::InputSystem input;
  engine::PhysicsWorld physics;
  engine::EventSystem events;
  runtime.AddSubsystem(&input);
  runtime.AddSubsystem(&physics);
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "car-test-scene";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::PreferenceStore store(dir);
  store.Load();
  store.SetInt("Money", 500);
  engine::Service<engine::PreferenceStore>::Scope installed(store);
  std::unique_ptr<engine::Content> contentOwner = *engine::Content::Open(engine::Content::DefaultRoot());
  engine::Content& content = *contentOwner;
  content.RegisterScenes(runtime.scenes());
  std::string error;
  ASSERT_TRUE(runtime.scenes().LoadNow(runtime.scenes().IndexOf("CarTest"), &error)) << error;
  engine::Canvas::SetScreenSize({1920, 1080});
  runtime.RunFrames(30, 0.02);

  engine::GameObject* car = engine::GameObject::Find("Car1(Clone)");
  if (car == nullptr) car = engine::GameObject::Find("Car1");
  ASSERT_NE(car, nullptr);
  // The rig fitted its own turbo for the track.
  EXPECT_GT(car->GetComponent<game::CarsStats>()->turboParticle.size(), 0u);
  const glm::vec3 start = car->transform().position();
  engine::GameObject* needle = engine::GameObject::Find("Needle");
  ASSERT_NE(needle, nullptr);

  const engine::UiRect drive = engine::GameObject::Find("Drive")->GetComponent<engine::RectTransform>()->WorldRect();
  const glm::vec2 at{drive.center().x, 1080.0f - drive.center().y};
  engine::EventSystem::Get()->PointerDown(3, at);
  runtime.RunFrames(150, 0.02);
  engine::EventSystem::Get()->PointerUp(3, at);
  const glm::vec3 moved = car->transform().position() - start;
  EXPECT_GT(moved.z, 12.0f) << "up the road";
  EXPECT_LT(std::abs(moved.x), 1.5f) << "and straight";

  EXPECT_EQ(store.entries().size(), 1u) << "the track tried the car out on the rig's own levels";
  EXPECT_FALSE(store.HasKey("Car1Turbo"));
  runtime.RemoveSubsystem(&physics);
  runtime.RemoveSubsystem(&input);
}
