// Spawn points and the placement tool in a headless world: the 49-in-100 draw and the one zombie a
// point makes; the props re-created from their recorded lists as a run starts and as the level tool
// shows them; the level-building operations that turn placed zombies into spawn points and tidy
// the names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/zombies/zombie.h"
#include "game/zombies/zombie_dot_spawner.h"
#include "game/zombies/zombie_spawn_dot.h"

namespace zombie_spawn_test {
namespace {

using Material = engine::AssetRef<engine::Material>;

// Only the path tells these materials apart: the tests compare path() and never look into the
// default-made object behind it.
Material MaterialNamed(const std::string& path) { return Material(path, std::make_shared<engine::Material>()); }

// Owns the runtime a test's objects live in. The searches run over the whole scene rather than
// over one test's objects, so each test, and each case of a table, builds its own World.
class World {
 public:
  // Seeding comes before a test makes its first object, so each draw that follows can be repeated.
  explicit World(std::uint64_t seed = 1) { runtime_.random().InitState(seed); }
  // The destructor body runs before the members are destroyed, so the scenes are emptied while
  // runtime_ is still whole.
  ~World() { runtime_.scenes().UnloadAll(); }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Without a renderer the mesh argument is ignored and the template has no MeshRenderer at all, a
  // case the spawner must cope with too.
  static engine::GameObject* Template(const std::string& name, bool renderer = false,
                                      const std::string& mesh = "meshes/rock") {
    engine::GameObject* t = engine::GameObject::CreateTemplate(name);
    if (renderer) {
      auto* r = t->AddComponent<engine::MeshRenderer>();
      r->sharedMaterial = MaterialNamed("materials/template");
      // The reference has a path and a null mesh; the tests need the path alone and no geometry.
      r->mesh = engine::AssetRef<engine::Mesh>(mesh, nullptr);
    }
    return t;
  }
  // Matches the whole name, so "Runer" does not find "Runer(Clone)". It goes through the
  // transforms because every game object has one. The tests count on templates staying out of the
  // result: a "Fence" template exists where they expect no "Fence".
  static std::vector<engine::GameObject*> Named(const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* t : engine::GameObject::FindObjectsOfType<engine::Transform>())
      if (t->gameObject().name() == name) out.push_back(&t->gameObject());
    return out;
  }
  // No physics world is added to this runtime, so no contact arises by itself; the tests hand this
  // collider to OnTriggerEnter themselves.
  engine::Collider& Toucher() {
    engine::GameObject* go = engine::GameObject::Create("Toucher");
    go->SetLayer(21);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    return *box;
  }
  // The prefab is assigned only after the component sits on an active object, and it may be null,
  // which makes an empty point.
  game::ZombieSpawnDot& Dot(engine::GameObject* prefab, const glm::vec3& at = glm::vec3(0.0f)) {
    engine::GameObject* go = engine::GameObject::Create("ZombieDot");
    go->transform().SetPosition(at);
    auto* dot = go->AddComponent<game::ZombieSpawnDot>();
    dot->zombiePrefab = prefab;
    return *dot;
  }
  /// A spawner on an inactive object, so a test fills its lists before it first becomes active.
  game::ZombieDotSpawner& Spawner() {
    engine::GameObject* go = engine::GameObject::Create("Spawner");
    go->SetActive(false);
    return *go->AddComponent<game::ZombieDotSpawner>();
  }
  // The five lists run in parallel: index i of each describes the same prop. One push to each
  // keeps them equally long; a test that wants a torn record shortens a list afterwards.
  static void Record(game::ZombieDotSpawner& s, const std::string& name, const glm::vec3& at) {
    s.sceneObjectsName.push_back(name);
    s.sceneObjectsPos.push_back(at);
    // A quarter turn here and a scale of 2 below differ from a fresh object's values, so a copy
    // that missed either would show.
    s.sceneObjectsRotate.push_back(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    s.sceneObjectsScale.push_back(glm::vec3(2.0f));
    s.sceneObjectsMaterial.push_back(MaterialNamed("materials/recorded_" + name));
  }
  void Frames(int n) { runtime_.RunFrames(n, 0.02); }

 private:
  engine::Runtime runtime_;
};

// Every point is entered exactly once, so the number of spawned points measures the share of
// winning draws. The seed given to the world must equal the twin's, or the two sequences part at
// once.
TEST(ZombieSpawnDot, EachEntryTurnsThePointIntoItsZombieFortyNineTimesInAHundred) {
  constexpr int kPoints = 2000;
  World world(7);
  engine::GameObject* runer = World::Template("Runer");
  engine::Collider& car = world.Toucher();
  std::vector<game::ZombieSpawnDot*> dots;
  for (int p = 0; p < kPoints; ++p) dots.push_back(&world.Dot(runer, glm::vec3(float(p), 0.0f, 0.0f)));
  // The same seed replays the draws: a point spawns exactly on the values 51 to 99.
  engine::Random twin(7);
  int spawned = 0;
  for (game::ZombieSpawnDot* dot : dots) {
    dot->OnTriggerEnter(car);
    // The twin stays in step only while an entry takes exactly one draw from the runtime's
    // generator and making the zombie takes none; the bare "Runer" template has no component that
    // could draw. A draw of 50 leaves the point standing and 51 spawns.
    const int draw = twin.Range(0, 100);
    ASSERT_EQ(dot->spawned(), draw >= 51) << "draw " << draw;
    if (dot->spawned()) ++spawned;
  }
  // 49 % of 2000 is 980; three standard deviations are about 67.
  EXPECT_GT(spawned, 910);
  // The deviation is the square root of 2000 * 0.49 * 0.51, about 22.4, and three of them give 67,
  // rounded up here to 70 on either side of 980.
  EXPECT_LT(spawned, 1050);
  EXPECT_EQ(World::Named("Runer(Clone)").size(), std::size_t(spawned));
  // A point that spawned is only removed as a frame runs, so counting the remaining points before
  // this would still find all 2000.
  world.Frames(1);
  EXPECT_EQ(World::Named("ZombieDot").size(), std::size_t(kPoints - spawned)) << "a point that spawned is gone";
}

TEST(ZombieSpawnDot, APointMakesOneZombieAtMostAndAnEmptyOneNone) {
  World world(3);
  engine::GameObject* runer = World::Template("Runer");
  engine::Collider& car = world.Toucher();
  game::ZombieSpawnDot& dot = world.Dot(runer, glm::vec3(4.0f, 0.0f, 2.0f));
  dot.transform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
  // Stops at the first winning draw. Losing forty times in a row has a chance of 0.51 to the 40th
  // power, about 2 in a million million.
  for (int entry = 0; entry < 40 && !dot.spawned(); ++entry) dot.OnTriggerEnter(car);
  ASSERT_TRUE(dot.spawned()) << "forty losing draws in a row are beyond belief";
  for (int entry = 0; entry < 40; ++entry) dot.OnTriggerEnter(car);  // the same step: not removed yet
  const std::vector<engine::GameObject*> zombies = World::Named("Runer(Clone)");
  ASSERT_EQ(zombies.size(), 1u);
  EXPECT_EQ(zombies[0]->transform().position(), glm::vec3(4.0f, 0.0f, 2.0f));
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_GT(std::abs(glm::dot(zombies[0]->transform().rotation(), dot.transform().rotation())), 0.9999f);

  game::ZombieSpawnDot& empty = world.Dot(nullptr);
  // Forty entries all but surely include a winning draw, so it is the missing prefab and not bad
  // luck that keeps this point unspawned.
  for (int entry = 0; entry < 40; ++entry) empty.OnTriggerEnter(car);
  world.Frames(1);
  EXPECT_FALSE(empty.spawned());
  // The frame has removed the first point, which did spawn, so the one left is the empty one.
  EXPECT_EQ(World::Named("ZombieDot").size(), 1u) << "the empty point stays in place";
}

// Covers both sides of the match by name: two templates share "Rock", "Crate" is recorded without
// a template, and "Fence" is a template without a record.
TEST(ZombieDotSpawner, TheRunReCreatesEveryRecordedPropFromEachTemplateOfItsName) {
  World world;
  game::ZombieDotSpawner& spawner = world.Spawner();
  spawner.spawnedPrefabs = {World::Template("Rock", true), World::Template("Barrel"), World::Template("Rock", true),
                            World::Template("Fence")};
  World::Record(spawner, "Rock", glm::vec3(1.0f, 2.0f, 3.0f));
  World::Record(spawner, "Barrel", glm::vec3(5.0f, 0.0f, 0.0f));
  World::Record(spawner, "Crate", glm::vec3(9.0f, 0.0f, 0.0f));
  spawner.gameObject().SetActive(true);
  spawner.gameObject().SetActive(false);
  spawner.gameObject().SetActive(true);  // a second activation re-creates nothing

  const std::vector<engine::GameObject*> rocks = World::Named("Rock");
  ASSERT_EQ(rocks.size(), 2u) << "one copy of each template of the name";
  for (engine::GameObject* rock : rocks) {
    EXPECT_EQ(rock->tag(), "Spawned");
    EXPECT_EQ(rock->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(rock->transform().localScale(), glm::vec3(2.0f));
    EXPECT_GT(std::abs(glm::dot(rock->transform().rotation(), spawner.sceneObjectsRotate[0])), 0.9999f);
    EXPECT_EQ(rock->GetComponent<engine::MeshRenderer>()->sharedMaterial.path(), "materials/recorded_Rock");
  }
  // The barrel's template has no renderer to take the recorded material, and the prop is made all
  // the same.
  const std::vector<engine::GameObject*> barrels = World::Named("Barrel");
  ASSERT_EQ(barrels.size(), 1u);
  EXPECT_EQ(barrels[0]->tag(), "Spawned");
  EXPECT_TRUE(World::Named("Crate").empty()) << "a name no template bears makes nothing";
  EXPECT_TRUE(World::Named("Fence").empty()) << "a template nobody recorded makes nothing";
  // Copies bear the template's plain name, without the suffix a spawned zombie gets; the searches
  // for "Rock" above depend on that.
  EXPECT_TRUE(World::Named("Rock(Clone)").empty());
}

// The first spawner makes nothing, so every "Rock" found later comes from the torn one, though
// both share a world.
TEST(ZombieDotSpawner, NothingRecordedMakesNothingAndAShortListIsReportedNotOverrun) {
  World world;
  engine::LogCapture log;
  game::ZombieDotSpawner& empty = world.Spawner();
  empty.spawnedPrefabs = {World::Template("Rock", true)};
  empty.gameObject().SetActive(true);
  EXPECT_TRUE(World::Named("Rock").empty());

  game::ZombieDotSpawner& torn = world.Spawner();
  torn.spawnedPrefabs = {World::Template("Rock", true)};
  World::Record(torn, "Rock", glm::vec3(0.0f));
  World::Record(torn, "Rock", glm::vec3(1.0f));
  // This leaves two names, positions and rotations but one scale and no material. The shortest
  // transform list sets the count, so one prop is made; the empty material list does not lower it
  // to zero.
  torn.sceneObjectsScale.pop_back();
  torn.sceneObjectsMaterial.clear();
  torn.gameObject().SetActive(true);
  const std::vector<engine::GameObject*> rocks = World::Named("Rock");
  ASSERT_EQ(rocks.size(), 1u) << "only the prop recorded whole";
  EXPECT_EQ(rocks[0]->GetComponent<engine::MeshRenderer>()->sharedMaterial.path(), "materials/template")
      << "recorded without a material, it keeps its template's";
  EXPECT_NE(log.text().find("2 props recorded by name but only 1"), std::string::npos);
}

// The level tool goes by the length of the material list and not by whether a prop has an entry:
// with one material recorded, even the first rock keeps its template's.
TEST(ZombieDotSpawner, TheLevelToolShowsRecordedMaterialsOnlyWhenMoreThanOneWasRecorded) {
  struct Case {
    int materials;
    const char* shown;
  };
  for (const Case& c : std::vector<Case>{{0, "materials/template"}, {1, "materials/template"}, {2, "materials/recorded_Rock"}}) {
    SCOPED_TRACE(c.materials);
    World world;
    game::ZombieDotSpawner& spawner = world.Spawner();
    spawner.spawnedPrefabs = {World::Template("Rock", true)};
    World::Record(spawner, "Rock", glm::vec3(0.0f));
    World::Record(spawner, "Rock", glm::vec3(1.0f));
    spawner.sceneObjectsMaterial.resize(std::size_t(c.materials));
    // The spawner is still inactive, so the rocks come from this call and not from an activation.
    spawner.SpawnInEditor();
    const std::vector<engine::GameObject*> rocks = World::Named("Rock");
    ASSERT_EQ(rocks.size(), 2u);
    EXPECT_EQ(rocks[0]->GetComponent<engine::MeshRenderer>()->sharedMaterial.path(), c.shown);
    EXPECT_EQ(rocks[0]->tag(), "Spawned");
  }
}

// GetZombies gathers the placed zombies and SpawnZombiesDots uses that list up, so every round of
// conversion has to gather again first.
TEST(ZombieDotSpawner, PlacedZombiesBecomeSpawnPointsOnlyUnderATemplatesExactName) {
  World world;
  game::ZombieDotSpawner& spawner = world.Spawner();
  engine::GameObject* runer = World::Template("Runer");
  engine::GameObject* dotTemplate = World::Template("ZombieDot");
  dotTemplate->AddComponent<game::ZombieSpawnDot>();
  // "Boss" comes first, so taking the first template instead of the one with the matching name
  // would fail the prefab check below.
  spawner.zombiePrefabs = {World::Template("Boss"), runer};
  spawner.zombieDotObject = dotTemplate;
  auto place = [](const std::string& name, const glm::vec3& at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(at);
    // The turn of one radian is there so that the check for an unturned point can tell a copied
    // rotation from none.
    go->transform().SetRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    go->AddComponent<game::Zombie>();
    return go;
  };
  place("Runer", glm::vec3(1.0f, 0.0f, 0.0f));
  place("Runer (12)", glm::vec3(2.0f, 0.0f, 0.0f));
  place("Stranger", glm::vec3(3.0f, 0.0f, 0.0f));
  engine::GameObject* asleep = place("Runer", glm::vec3(4.0f, 0.0f, 0.0f));
  asleep->SetActive(false);

  spawner.GetZombies();
  ASSERT_EQ(spawner.allZombiesInTheScene.size(), 3u) << "only active zombies are gathered";
  spawner.SpawnZombiesDots();
  EXPECT_TRUE(spawner.allZombiesInTheScene.empty());
  // No frame runs between the conversion and these searches, so the placed zombies must be gone as
  // soon as the call returns.
  EXPECT_TRUE(World::Named("Runer (12)").empty()) << "the suffixed zombie is removed without a point";
  EXPECT_TRUE(World::Named("Stranger").empty());
  std::vector<engine::GameObject*> dots = World::Named("ZombieDot(Clone)");
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0]->transform().position(), glm::vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(dots[0]->transform().rotation(), glm::quat(1, 0, 0, 0)) << "a point stands unturned";
  // The point holds the template itself and not the placed zombie, which no longer exists.
  EXPECT_EQ(dots[0]->GetComponent<game::ZombieSpawnDot>()->zombiePrefab.get(), runer);

  place("Runer (13)", glm::vec3(5.0f, 0.0f, 0.0f));
  // Turns "Runer (13)" into "Runer", which now matches. The point from the first round is called
  // "ZombieDot(Clone)", has no space, and so keeps its name for the search below.
  spawner.FixName();
  spawner.GetZombies();
  spawner.SpawnZombiesDots();
  dots = World::Named("ZombieDot(Clone)");
  ASSERT_EQ(dots.size(), 2u) << "after the names are fixed the same zombie gets its point";
  // Index 1 relies on the search listing the older point first.
  EXPECT_EQ(dots[1]->transform().position(), glm::vec3(5.0f, 0.0f, 0.0f));
}

// The cut falls at the first space and not at the bracketed number, so "Big Rock (3)" ends as
// "Big" and a name that starts with a space ends empty.
TEST(ZombieDotSpawner, FixingNamesCutsEachActiveObjectsNameAtItsFirstSpace) {
  World world;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Runer (12)", "Runer"}, {"Runer", "Runer"}, {"Big Rock (3)", "Big"}, {" lead", ""}, {"", ""}};
  std::vector<engine::GameObject*> objects;
  for (const auto& c : cases) objects.push_back(engine::GameObject::Create(c.first));
  engine::GameObject* hidden = engine::GameObject::Create("Hidden (2)");
  hidden->SetActive(false);
  // This spawner is inactive and its lists are empty: the renaming works on the scene's objects
  // and not on anything the spawner was given.
  world.Spawner().FixName();
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(objects[i]->name(), cases[i].second) << cases[i].first;
  EXPECT_EQ(hidden->name(), "Hidden (2)") << "inactive objects keep their names";
}

TEST(ZombieDotSpawner, TheDetailedTemplatesAreThoseWithAMeshThatIsNoSimplification) {
  World world;
  game::ZombieDotSpawner& spawner = world.Spawner();
  engine::GameObject* rock = World::Template("Rock", true, "meshes/rock");
  engine::GameObject* house = World::Template("House", true, "meshes/house");
  spawner.spawnedPrefabs = {rock, World::Template("Fence"), World::Template("Far", true, "meshes/far_Simplification"),
                            house};
  // An entry from an earlier selection; the count of two below shows that the list is rebuilt and
  // not added to.
  spawner.nonSimpleObj = {World::Template("Stale")};
  spawner.SelectNonSimpleObj();
  ASSERT_EQ(spawner.nonSimpleObj.size(), 2u);
  EXPECT_EQ(spawner.nonSimpleObj[0].get(), rock);
  EXPECT_EQ(spawner.nonSimpleObj[1].get(), house);
}

}  // namespace
}  // namespace zombie_spawn_test
