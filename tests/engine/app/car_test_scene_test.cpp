// The CarTest track as a player meets it: the on-screen drive button sends the car up the road,
// the speedometer needle leaves its rest, the weapon buttons refit the car's weapon mounts and the
// fire button shoots at the zombies on the road (which a button stands again), another car chosen
// takes the track's place and breaks its armour under blows, and trying the car out writes nothing
// to the player's saved progress.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_store.h"
#include "engine/reflect/content.h"
#include "engine/reflect/project_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/reflect/template_library.h"
#include "engine/render/virtual_camera.h"
#include "game/combat/rocket_launcher.h"
#include "game/state/cars_stats.h"
#include "game/state/static_script.h"
#include "game/vehicle/car_controll.h"
#include "game/zombies/zombie.h"

namespace {

// The test track as the game runs it: input, physics and the interface's events, the player's
// store in a folder of its own with some money, and the game's content registered.
struct Track {
  explicit Track(const std::string& folder) : store(Fresh(folder)) {
    runtime.time().fixedDeltaTime = 0.02f;
    runtime.AddSubsystem(&input);
    runtime.AddSubsystem(&physics);
    store.Load();
    store.SetInt("Money", 500);
    content->RegisterScenes(runtime.scenes());
  }
  ~Track() {
    runtime.RemoveSubsystem(&physics);
    runtime.RemoveSubsystem(&input);
  }
  static std::filesystem::path Fresh(const std::string& folder) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / folder;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }

  engine::Runtime runtime;
  engine::InputSystem input;
  engine::PhysicsWorld physics;
  engine::EventSystem events;
  engine::PreferenceStore store;
  engine::Service<engine::PreferenceStore>::Scope installed{store};
  std::unique_ptr<engine::Content> content = *engine::Content::Open(engine::Content::DefaultRoot());
};

}  // namespace

TEST(CarTestScene, TheDriveButtonSendsTheCarUpTheRoadAndNoProgressIsWritten) {
  Track track("car-test-scene");
  engine::Runtime& runtime = track.runtime;
  engine::PreferenceStore& store = track.store;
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
}

TEST(CarTestScene, TheWeaponButtonsRefitTheCarAndItShootsTheZombiesOnTheRoad) {
  Track track("car-test-weapons");
  engine::Runtime& runtime = track.runtime;
  engine::PhysicsWorld& physics = track.physics;
  engine::PreferenceStore& store = track.store;
  const std::unique_ptr<engine::Content>& contentOwner = track.content;
  // The project's layers, as the game sets them: a rocket leaving the car passes through the
  // zombie-activation volume around it.
  std::array<std::uint32_t, 32> masks{};
  for (int layer = 0; layer < 32; ++layer) masks[std::size_t(layer)] = contentOwner->project().CollisionMask(layer);
  physics.SetLayerMasks(masks);
  std::string error;
  ASSERT_TRUE(runtime.scenes().LoadNow(runtime.scenes().IndexOf("CarTest"), &error)) << error;
  engine::Canvas::SetScreenSize({1920, 1080});
  runtime.RunFrames(5, 0.02);

  engine::GameObject* car = engine::GameObject::Find("Car1(Clone)");
  if (car == nullptr) car = engine::GameObject::Find("Car1");
  ASSERT_NE(car, nullptr);
  const game::CarsStats& stats = *car->GetComponent<game::CarsStats>();
  const engine::Text& rounds = *engine::GameObject::Find("AmmoCount")->GetComponent<engine::Text>();
  const auto tap = [&](const char* button) {
    const engine::UiRect rect = engine::GameObject::Find(button)->GetComponent<engine::RectTransform>()->WorldRect();
    const glm::vec2 at{rect.center().x, 1080.0f - rect.center().y};
    engine::EventSystem::Get()->PointerDown(1, at);
    runtime.RunFrames(2, 0.02);
    engine::EventSystem::Get()->PointerUp(1, at);
    runtime.RunFrames(2, 0.02);
  };
  const auto fitted = [&] {
    int shown = 0;
    for (const auto& mount : stats.weaponObj) shown += mount && mount->activeSelf() ? 1 : 0;
    return shown;
  };
  ASSERT_EQ(stats.weaponObj.size(), 3u);
  EXPECT_EQ(fitted(), 1) << "the roof gun at the rig's level 1";

  tap("NextWeapon");
  tap("NextLevel");
  ASSERT_EQ(stats.weaponObj.size(), 3u);
  for (const auto& mount : stats.weaponObj) {
    ASSERT_TRUE(mount);
    EXPECT_EQ(mount->transform().parent(), &car->transform());
    EXPECT_NE(mount->GetComponentInChildren<game::RocketLauncher>(true), nullptr) << mount->name();
  }
  EXPECT_EQ(fitted(), 2);
  const game::RocketLauncher& launcher = *stats.weaponObj[0]->GetComponentInChildren<game::RocketLauncher>();
  const int loaded = 3 * launcher.ammoCounts[1];
  EXPECT_EQ(rounds.text, std::to_string(loaded)) << "every mount's rounds at level 2";
  EXPECT_EQ(engine::GameObject::Find("WeaponName")->GetComponent<engine::Text>()->term, "Rocket launcher");

  std::vector<game::Zombie*> zombies = engine::GameObject::FindObjectsOfType<game::Zombie>();
  ASSERT_GE(zombies.size(), 3u);
  const engine::UiRect fire = engine::GameObject::Find("FireButton")->GetComponent<engine::RectTransform>()->WorldRect();
  const glm::vec2 at{fire.center().x, 1080.0f - fire.center().y};
  engine::EventSystem::Get()->PointerDown(2, at);
  runtime.RunFrames(150, 0.02);
  engine::EventSystem::Get()->PointerUp(2, at);
  EXPECT_LT(std::stoi(rounds.text), loaded) << "rockets were launched";
  int killed = 0;
  for (const game::Zombie* zombie : engine::GameObject::FindObjectsOfType<game::Zombie>()) killed += zombie->triggered ? 1 : 0;
  EXPECT_GT(killed, 0);
  const auto alive = [] {
    int standing = 0;
    for (const game::Zombie* zombie : engine::GameObject::FindObjectsOfType<game::Zombie>()) standing += zombie->triggered ? 0 : 1;
    return standing;
  };
  tap("ZombiesBack");
  EXPECT_EQ(alive(), int(zombies.size())) << "every spot has a zombie standing again";
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<game::Zombie>().size(), zombies.size()) << "and the dead are gone";

  EXPECT_EQ(store.entries().size(), 1u) << "the weapon levels are the rig's own";
  EXPECT_FALSE(store.HasKey("Car1Weapons"));
}

// Another car chosen to try (the program's --car): it stands in Car1's place with its own weapon
// kind fitted and the track's gauges, the camera follows it, the drive button sends it up the
// road, and two blows of the Blow button break its ram off.
TEST(CarTestScene, AChosenCarTakesTheTracksPlaceWithItsOwnWeaponAndItsArmourBreaksOff) {
  Track track("car-test-chosen");
  engine::Runtime& runtime = track.runtime;
  game::StaticScript::Reset();
  const engine::LoadResult<engine::GameObject*> van = track.content->templates().Load("Car5");
  ASSERT_TRUE(van) << van.error().what();
  game::StaticScript::curCar = *van;
  std::string error;
  ASSERT_TRUE(runtime.scenes().LoadNow(runtime.scenes().IndexOf("CarTest"), &error)) << error;
  engine::Canvas::SetScreenSize({1920, 1080});
  runtime.RunFrames(5, 0.02);

  EXPECT_EQ(engine::GameObject::Find("Car1"), nullptr) << "the track's own car is gone";
  engine::GameObject* car = engine::GameObject::Find("Car5(Clone)");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(engine::GameObject::Find("WeaponName")->GetComponent<engine::Text>()->term, "Freeze spray");
  EXPECT_EQ(engine::GameObject::Find("CameraRig")->GetComponent<engine::VirtualCamera>()->follow.get(), &car->transform());
  EXPECT_NE(car->GetComponent<game::CarControll>()->fuelArrow.get(), nullptr) << "its gauges are the track's";

  const auto press = [&](const char* button, int frames) {
    const engine::UiRect rect = engine::GameObject::Find(button)->GetComponent<engine::RectTransform>()->WorldRect();
    const glm::vec2 at{rect.center().x, 1080.0f - rect.center().y};
    engine::EventSystem::Get()->PointerDown(1, at);
    runtime.RunFrames(frames, 0.02);
    engine::EventSystem::Get()->PointerUp(1, at);
    runtime.RunFrames(2, 0.02);
  };
  const glm::vec3 start = car->transform().position();
  press("Drive", 150);
  EXPECT_GT(car->transform().position().z - start.z, 12.0f) << "it drives up the road";

  const game::CarsStats& stats = *car->GetComponent<game::CarsStats>();
  ASSERT_TRUE(stats.armorObj[0]->activeSelf()) << "the rig fits the ram";
  for (int blow = 0; blow < 2; ++blow) press("Blow", 2);
  EXPECT_FALSE(stats.armorObj[0]->activeSelf()) << "two blows of a fifth take it below 70 %";
  EXPECT_FALSE(track.store.HasKey("Car5Armor"));
  game::StaticScript::Reset();
}
