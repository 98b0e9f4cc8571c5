// An extra level on the level built in code, with the game's own pickup template: the run places
// its pickups, fills the tank and counts down; the car collects parts into the save as it drives
// through them, and what it collected stays whatever ends the run.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "game/level/part_catcher.h"
#include "game/state/cars_stats.h"
#include "run_fixture.h"

using level_test::RunBench;

namespace {

// A run of the extra level with `places` candidate places 20 m apart down the road ahead of the
// start, `count` pickups and the parts going to Car3.
class ExtraRun {
 public:
  // Sets the shared state and the seed at once, but builds the places only in the configure
  // callback, which needs the manager. A test can still change the static flags or the store
  // between constructing the run and calling bench.Start().
  ExtraRun(int places, int count, std::uint64_t seed = 1, int seconds = 60) {
    game::StaticScript::extraLevel = true;
    game::StaticScript::extraLevelCarName = "Car3";
    // The draw of places comes from the shared generator, so the same seed gives the same places
    // and a test can compare two seeds.
    engine::Random::Get()->InitState(seed);
    // The numbers are captured by value, but the bench is reached through this, so the ExtraRun
    // has to stay where it was built until the callback has run.
    bench.configure = [=, this](game::GameManager& manager) {
      engine::GameObject* holder = engine::GameObject::Create("PartPositions");
      for (int k = 0; k < places; ++k) {
        engine::GameObject* place = engine::GameObject::Create("PartPos_" + std::to_string(k), &holder->transform());
        // x cycles through 2, 3 and 4 while z grows by 20 m: k = 4 gives x = 3 + 1 - 1 = 3 and z =
        // 40 + 80 = 120. Whole metres let PlacesOf round without merging two places.
        place->transform().SetPosition({3.0f + float(k % 3) - 1.0f, 1.0f, 40.0f + 20.0f * float(k)});
      }
      manager.extraLevelPartsPos = holder;
      manager.extraLevelPartObj = &bench.content().templates().Get("PartCatcher");
      manager.extraLevelPartsCountForCatch = count;
      manager.extraLevelTime = seconds;
    };
  }

  // Looks at the scene's root objects only, so a pickup parented to something else would not be
  // counted. The pointers are raw and hold only while the pickups live; take a new list after one
  // may have been destroyed.
  std::vector<game::PartCatcher*> Pickups() {
    std::vector<game::PartCatcher*> out;
    for (engine::GameObject* root : bench.runtime().scenes().activeScene().rootObjects())
      if (auto* catcher = root->GetComponent<game::PartCatcher>()) out.push_back(catcher);
    return out;
  }
  /// The car brought to a stop right on the pickup, as a car driving through it would be.
  void DriveInto(game::PartCatcher& pickup) {
    engine::GameObject& car = bench.car();
    // Kinematic, so that gravity and the car's own speed don't carry it off the pickup during the
    // steps that follow.
    car.GetComponent<engine::Rigidbody>()->SetKinematic(true);
    car.transform().SetPosition(pickup.transform().position() - glm::vec3(0, 0.6f, 0));
    bench.Steps(2);
  }

  RunBench bench;
};

// Positions rounded to whole metres, as (x, z). The set drops duplicates, so a result smaller than
// the list means that two pickups share a place.
std::set<std::pair<int, int>> PlacesOf(const std::vector<game::PartCatcher*>& pickups) {
  std::set<std::pair<int, int>> out;
  for (const game::PartCatcher* p : pickups) {
    const glm::vec3 at = p->transform().position();
    out.emplace(int(std::lround(at.x)), int(std::lround(at.z)));
  }
  return out;
}

}  // namespace

TEST(ExtraLevel, PlacesExactlyItsCountAtPlacesOfTheirOwnShowingTheCarsPart) {
  std::set<std::pair<int, int>> first;
  for (const std::uint64_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    ExtraRun run(10, 6, seed);
    run.bench.Start();
    const std::vector<game::PartCatcher*> pickups = run.Pickups();
    ASSERT_EQ(pickups.size(), 6u);
    const std::set<std::pair<int, int>> places = PlacesOf(pickups);
    EXPECT_EQ(places.size(), 6u) << "no two pickups share a place";
    for (const auto& [x, z] : places) EXPECT_EQ((z - 40) % 20, 0) << "each stands on a candidate place";
    // Ten places less the six drawn leaves four: a used place is taken out of the list.
    EXPECT_TRUE(run.bench.manager().tempPartsPosList.size() == 4u) << "the places left unused";
    for (game::PartCatcher* pickup : pickups) {
      EXPECT_EQ(pickup->gameManager.get(), &run.bench.manager());
      // Compares two flags, so it fails both when Car3's model is hidden and when another car's
      // model shows.
      for (engine::Transform* model : pickup->cars->transform().children())
        EXPECT_EQ(model->gameObject().activeSelf(), model->gameObject().name() == "Car3") << model->gameObject().name();
    }
    if (seed == 1) first = places;
    else EXPECT_NE(places, first) << "another seed draws other places";
  }
}

TEST(ExtraLevel, TheRunHasAFullTankTheCountdownAndNoProgressBar) {
  struct Case {
    bool extra;
    int fuelLevel;
  };
  for (const Case c : {Case{false, 0}, Case{false, 3}, Case{true, 0}, Case{true, 3}}) {
    SCOPED_TRACE(testing::Message() << "extra " << c.extra << " fuel level " << c.fuelLevel);
    ExtraRun run(4, 2);
    // Overrides the flag the constructor switched on; it has to come before Start, as does the
    // fuel level in the store.
    game::StaticScript::extraLevel = c.extra;
    run.bench.store().SetInt("Car1Fuel", c.fuelLevel);
    run.bench.Start();
    const auto* stats = run.bench.car().GetComponent<game::CarsStats>();
    // The extra level's tank is the same at fuel levels 0 and 3, while a normal run takes its tank
    // from the table at the saved level.
    if (c.extra) EXPECT_EQ(stats->fuel, 10000.0f);
    else EXPECT_EQ(stats->fuel, stats->fuelLevels[std::size_t(c.fuelLevel)]);
    EXPECT_EQ(run.bench.manager().distanceRealTime->gameObject().activeSelf(), !c.extra);
    EXPECT_EQ(run.Pickups().size(), c.extra ? 2u : 0u) << "a normal run of the level places none";
    if (c.extra) {
      EXPECT_TRUE(run.bench.manager().extraLevelTimer->gameObject().activeSelf());
      EXPECT_EQ(run.bench.manager().extraLevelTimer->text, "60");
      EXPECT_EQ(run.bench.manager().extraLevelPartsCount->text, "0");
    }
  }
}

TEST(ExtraLevel, OnlyTheCarCollectsAndEachPickupCountsIntoTheSaveAtOnce) {
  ExtraRun run(3, 3);
  // One short of thirty, so the first pickup reaches 30 and the second shows that counting goes on
  // past it.
  run.bench.store().SetInt("Car3parts", 29);
  run.bench.Start();
  std::vector<game::PartCatcher*> pickups = run.Pickups();
  ASSERT_EQ(pickups.size(), 3u);
  // Nearest first, since the draw decides the order they come in. Places differ in z by at least
  // 20 m, so there are no ties.
  std::sort(pickups.begin(), pickups.end(),
            [](auto* a, auto* b) { return a->transform().position().z < b->transform().position().z; });

  // A zombie, or anything else off the car's layer, walks through and collects nothing.
  engine::GameObject* walker = engine::GameObject::Create("Walker");
  walker->SetLayer(10);
  auto* body = walker->AddComponent<engine::Rigidbody>();
  body->SetKinematic(true);
  walker->AddComponent<engine::BoxCollider>()->size = {1, 2, 1};
  walker->transform().SetPosition(pickups[0]->transform().position());
  run.bench.Steps(3);
  EXPECT_FALSE(pickups[0]->collected());
  EXPECT_EQ(run.bench.store().GetInt("Car3parts"), 29);
  engine::Object::Destroy(walker);

  run.DriveInto(*pickups[0]);
  EXPECT_TRUE(pickups[0]->collected());
  EXPECT_EQ(run.bench.store().GetInt("Car3parts"), 30) << "the thirtieth part opens the car in the garage";
  EXPECT_EQ(run.bench.manager().totalParts, 1);
  EXPECT_EQ(run.bench.manager().extraLevelPartsCount->text, "1");
  EXPECT_FALSE(pickups[0]->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(pickups[0]->audio->isPlaying());
  engine::GameObject* burst = pickups[0]->particleExp.get();
  ASSERT_NE(burst, nullptr);
  EXPECT_TRUE(burst->activeSelf());
  EXPECT_EQ(burst->transform().parent(), nullptr) << "the burst stays where the pickup was";

  // The car's several colliders sit in the volume for more steps: still one part.
  run.bench.Steps(10);
  EXPECT_EQ(run.bench.store().GetInt("Car3parts"), 30);
  run.DriveInto(*pickups[1]);
  EXPECT_EQ(run.bench.store().GetInt("Car3parts"), 31) << "no cap at 30";

  // Gone 0.8 s after it was taken (the first one 12 steps of 0.02 s ago).
  engine::Ref<game::PartCatcher> first = pickups[0];
  // Twelve steps are 0.24 s, counted from the end of the first DriveInto. Another 0.54 s makes
  // 0.78 s, just short of 0.8 s; the 0.06 s after that makes 0.84 s, just past it.
  run.bench.Seconds(0.8 - 0.26);
  EXPECT_NE(first.get(), nullptr);
  run.bench.Seconds(0.06);
  EXPECT_EQ(first.get(), nullptr);
  // The second pickup was taken only about 0.6 s ago and is still there, along with the untouched
  // third.
  EXPECT_EQ(run.Pickups().size(), 2u);
}

TEST(ExtraLevel, PartsPickedUpStayCountedWhateverEndsTheRun) {
  for (const game::GameEndState end : {game::GameEndState::Dead, game::GameEndState::Drowned, game::GameEndState::TimeEnd}) {
    SCOPED_TRACE(int(end));
    // Four places for four pickups, seed 1, and a countdown of just 3 s so that the TimeEnd case
    // can run it out.
    ExtraRun run(4, 4, 1, 3);
    run.bench.Start();
    std::vector<game::PartCatcher*> pickups = run.Pickups();
    ASSERT_EQ(pickups.size(), 4u);
    run.DriveInto(*pickups[0]);
    run.DriveInto(*pickups[1]);
    // TimeEnd comes from the countdown itself; the other two ends are set directly through Finish.
    if (end == game::GameEndState::TimeEnd) run.bench.Seconds(3.0);
    else run.bench.manager().Finish(end);
    EXPECT_EQ(run.bench.manager().endState(), end);
    run.bench.UntilResults();
    EXPECT_EQ(run.bench.store().GetInt("Car3parts"), 2);
    EXPECT_EQ(run.bench.Line("PartsCount").text, "2");
    // Leaving for the garage after the results must neither add the two parts a second time nor
    // drop them.
    run.bench.manager().Garage();
    run.bench.Steps(2);
    EXPECT_EQ(run.bench.store().GetInt("Car3parts"), 2);
  }
}

TEST(ExtraLevel, MorePickupsThanPlacesPutOneOnEachPlaceAndSaySo) {
  std::vector<std::string> warnings;
  const int listener = engine::Log::AddListener([&](engine::LogLevel level, std::string_view line) {
    // Keeps only warnings about part pickups, so an unrelated warning during the start doesn't
    // upset the count below.
    if (level == engine::LogLevel::Warn && line.find("part pickups") != std::string_view::npos) warnings.emplace_back(line);
  });
  ExtraRun run(3, 5);
  run.bench.Start();
  // Removed before the first ASSERT, which would leave the test early with the listener still
  // holding a reference to the local warnings.
  engine::Log::RemoveListener(listener);
  EXPECT_EQ(run.Pickups().size(), 3u);
  EXPECT_EQ(PlacesOf(run.Pickups()).size(), 3u);
  // One line for the whole shortfall, not one for each of the two pickups without a place.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("5 part pickups asked for and 3 places"), std::string::npos) << warnings[0];
}
