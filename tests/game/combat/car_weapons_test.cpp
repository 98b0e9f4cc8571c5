// The car's health on the real Car1: armour plates breaking off one per blow in fitting order as
// debris, the engine fire from half health, the wreck ending the run once; how much a zombie's
// blow slows the car by its armour, which touches count and which hurt; the garage's car that no
// blow reaches; the armour strengths read past their end; the props the car knocks loose.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "health_bench.h"

namespace combat_test {
namespace {

// Counts how often part occurs in text. The search resumes one character past the start of each
// match, so overlapping matches would count separately. The armour strength tests use it to tell
// one warning from several, which a plain check for the text could not.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each case fits a new car, deals its blows in order and checks the state they leave. The
// thresholds differ at their edge: the fire lights at exactly half, 500 of 1000, while the first
// plate holds at exactly 70 %, 1260 of 1800, and breaks at 1259. One blow breaks at most one
// plate, however far the health falls.
TEST(CarHealth, BlowsLightTheEngineAtHalfBreakPlatesBelowTheirShareAndWreckTheCarAtNone) {
  struct Case {
    const char* what;
    int armorLevel;
    std::vector<int> blows;
    // Health after the last blow, which may be below zero: 1000 - 600 - 600 = -200, and the third
    // 600 takes nothing because the car is already wrecked.
    int health;
    bool engineFire;
    bool wrecked;
    int platesLeft;
  };
  // Car1 has 1000 health without armour and 1800 with all three plates.
  const std::vector<Case> cases = {
      {"a blow to just above half", 0, {499}, 501, false, false, 0},
      {"a blow to exactly half lights the engine", 0, {500}, 500, true, false, 0},
      {"a blow to exactly none wrecks the car", 0, {1000}, 0, true, true, 0},
      {"blows past none wreck it once and cost nothing more", 0, {600, 600, 600}, -200, true, true, 0},
      {"exactly at 70 % the first plate holds", 3, {540}, 1260, false, false, 3},
      {"just below 70 % it breaks", 3, {541}, 1259, false, false, 2},
      {"one blow to 20 % breaks only the first plate", 3, {1440}, 360, true, false, 2},
      {"each later blow breaks the next", 3, {1440, 1, 1}, 358, true, false, 0},
      {"with every plate gone the blows only hurt", 3, {1440, 1, 1, 1}, 357, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The true fits the health bar, without which no blow would cost health; nullopt keeps the
    // strengths Car1 ships with.
    HealthBench bench({c.armorLevel, true, std::nullopt});
    ASSERT_EQ(bench.PlatesLeft(), c.armorLevel);
    for (int blow : c.blows) bench.weapons().Damage(blow);
    EXPECT_EQ(bench.stats().hP, c.health);
    EXPECT_EQ(bench.weapons().engineFire->activeSelf(), c.engineFire);
    EXPECT_EQ(bench.weapons().defeat, c.wrecked);
    EXPECT_EQ(bench.weapons().defeatExplosion->activeSelf(), c.wrecked);
    // Comparing the whole list also catches a second end sent by blows after the wreck, which the
    // defeat flag alone would not show.
    EXPECT_EQ(bench.ends(), c.wrecked ? std::vector<game::GameEndState>{game::GameEndState::Dead}
                                      : std::vector<game::GameEndState>{});
    EXPECT_EQ(bench.PlatesLeft(), c.platesLeft);
  }
}

// Breaks the three plates in turn. After each blow the plate must be switched off and empty, its
// pieces must be free bodies, and the car must have moved on to the next factor.
TEST(CarHealth, ABrokenPlateLeavesItsPiecesAsDebrisAndHandsTheCarTheNextArmourFactor) {
  HealthBench bench({3, true, std::nullopt});
  // Car1's strengths 0.45, 0.6, 0.8, 1: all three plates start at entry 0, and each broken
  // plate k leaves entry k + 1.
  EXPECT_FLOAT_EQ(bench.weapons().curArmorStrength, 0.45f);
  // Set before the first blow so the pieces have a speed to inherit. The drive is not stepped
  // until the loop is over, so the same 12 is expected of all three plates' pieces.
  bench.body().SetVelocity({0, 0, 12});
  const std::vector<float> factors = {0.6f, 0.8f, 1.0f};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    engine::GameObject& plate = *bench.stats().armorObj[k];
    // Taken before the blow, because afterwards the plate has no children left through which to
    // find them.
    const std::vector<engine::Transform*> pieces = plate.transform().children();
    ASSERT_FALSE(pieces.empty());
    // 1440 of 1800 leaves 360, or 20 %, which is below every plate's share, so a blow of 1 is
    // enough for each of the other two.
    bench.weapons().Damage(k == 0 ? 1440 : 1);
    EXPECT_FALSE(plate.activeSelf());
    EXPECT_EQ(plate.transform().childCount(), 0u);
    EXPECT_FLOAT_EQ(bench.weapons().curArmorStrength, factors[k]);
    for (engine::Transform* piece : pieces) {
      SCOPED_TRACE(piece->name());
      EXPECT_EQ(piece->parent(), nullptr) << "left in the scene";
      auto* hull = piece->gameObject().GetComponent<engine::MeshCollider>();
      ASSERT_NE(hull, nullptr);
      EXPECT_TRUE(hull->convex);
      // One hull vertex for each mesh position: the debris collides with the shape of the whole
      // piece.
      EXPECT_EQ(hull->vertices.size(), piece->gameObject().GetComponent<engine::MeshRenderer>()->mesh->data().positions.size());
      auto* body = piece->gameObject().GetComponent<engine::Rigidbody>();
      ASSERT_NE(body, nullptr);
      EXPECT_FLOAT_EQ(body->velocity().z, 12.0f) << "it leaves at the car's speed";
    }
  }
  // Lets the car and its loose debris run on together for a second. The car still has 358 health,
  // so nothing here may end the run.
  bench.drive().Seconds(1.0);
  EXPECT_EQ(bench.ends().size(), 0u);
}

// The share of speed kept is 1 - armour * (1 - strength). With 0.5 and 0.5 that is 1 - 0.25 =
// 0.75, so 20 ahead becomes 15 and 2 sideways becomes 1.5; both are checked because the velocity
// shrinks without turning.
TEST(CarHealth, AZombiesBlowSlowsTheCarByTheArmourFactor) {
  struct Case {
    float armour;
    float strength;
    float speedKept;
  };
  const std::vector<Case> cases = {
      {0.0f, 0.3f, 1.0f},   // no braking reaches the car
      {1.0f, 0.0f, 0.0f},   // a zombie of no strength stops it dead
      {1.0f, 0.9f, 0.9f},   // all of the zombie's braking
      {0.5f, 0.5f, 0.75f},  // half of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "armour " << c.armour << ", strength " << c.strength);
    HealthBench bench;
    // Replaces the factor chosen at the car's start, so each case depends on its own numbers and
    // not on the armour fitted.
    bench.weapons().curArmorStrength = c.armour;
    bench.body().SetVelocity({2, 0, 20});
    bench.weapons().OnTriggerEnter(bench.Zombie(c.strength, 5));
    const glm::vec3 v = bench.body().velocity();
    EXPECT_NEAR(v.x, 2.0f * c.speedKept, 1e-5f);
    EXPECT_NEAR(v.z, 20.0f * c.speedKept, 1e-5f);
  }
}

// The cases fit one rule: a touch counts if that zombie is not already touching the car and was
// not the last one counted. In "ABABaabbA" the first A and B count, the second pair does not, and
// the last A does, since both have left and B was counted last.
TEST(CarHealth, AZombieCountsAndHurtsOncePerTouchAndNeverTwiceInARow) {
  struct Case {
    const char* what;
    const char* touches;  // A or B meets one of the car's colliders, a or b leaves it
    int counted;
  };
  const std::vector<Case> cases = {
      {"two zombies alternating into the car", "AaBbAaBb", 4},
      {"one zombie twice in a row", "AaA", 1},
      {"one zombie, another, the first again", "AaBbA", 3},
      // A crowd: each zombie meets the car's trigger, then its body, the meetings interleaved.
      {"two zombies through two of the car's colliders each", "ABAB", 2},
      {"and again once both have left it", "ABABaabbA", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HealthBench bench;
    engine::Collider* zombies[] = {&bench.Zombie(0.9f, 7), &bench.Zombie(0.9f, 7)};
    bench.body().SetVelocity({0, 0, 10});
    for (const char* t = c.touches; *t != '\0'; ++t) {
      // The letter without its case gives the index, A or a being 0 and B or b being 1; the case
      // then chooses between entering and leaving.
      engine::Collider& zombie = *zombies[std::tolower(*t) - 'a'];
      if (std::isupper(*t)) {
        bench.weapons().OnTriggerEnter(zombie);
      } else {
        bench.weapons().OnTriggerExit(zombie);
      }
    }
    EXPECT_EQ(game::StaticScript::killedZombies, c.counted);
    EXPECT_EQ(bench.stats().hP, 1000 - 7 * c.counted);
    // Without armour the factor is 1, so each counted touch keeps the full 0.9 of the speed: four
    // touches leave 10 * 0.6561 = 6.561, and 972 health.
    EXPECT_NEAR(bench.body().velocity().z, 10.0f * std::pow(0.9f, float(c.counted)), 1e-4f);
  }
}

TEST(CarHealth, FrozenZombiesAndTheWreckStillBrakeAndCountButCostNoHealth) {
  struct Case {
    const char* what;
    bool frozen;
    bool wrecked;
    bool hurts;
  };
  const std::vector<Case> cases = {
      {"an awake zombie", false, false, true},
      {"a frozen zombie", true, false, false},
      {"any zombie after the wreck", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HealthBench bench;
    // The wreck comes before the readings below, so they show only what the zombie's touch
    // changes.
    if (c.wrecked) bench.weapons().Damage(1000);
    const int health = bench.stats().hP;
    const float bar = bench.bar().hp1->fillAmount();
    bench.weapons().curArmorStrength = 1.0f;
    bench.body().SetVelocity({0, 0, 10});
    bench.weapons().OnTriggerEnter(bench.Zombie(0.5f, 40, c.frozen));
    EXPECT_NEAR(bench.body().velocity().z, 5.0f, 1e-5f);
    EXPECT_EQ(game::StaticScript::killedZombies, 1);
    EXPECT_EQ(bench.stats().hP, c.hurts ? health - 40 : health);
    EXPECT_EQ(bench.bar().hp1->fillAmount() < bar, c.hurts);
    // The wrecked car's single end comes from the blow that set up the case; the zombie must not
    // add another.
    EXPECT_EQ(bench.ends().size(), c.wrecked ? 1u : 0u);
  }
}

// Both ways of being hurt are tried, a zombie's touch and a direct blow. Each is worth 4000, more
// than the 1800 of a fully armoured car, so a blow that got through would wreck it.
TEST(CarHealth, ACarWithoutAHealthBarIsNeverHurtButStillBrakesAndCounts) {
  HealthBench bench({3, false, std::nullopt});
  EXPECT_EQ(bench.weapons().standartHp, 0);
  const int health = bench.stats().hP;
  bench.body().SetVelocity({0, 0, 10});
  bench.weapons().OnTriggerEnter(bench.Zombie(0.5f, 4000));
  bench.weapons().Damage(4000);
  EXPECT_EQ(bench.stats().hP, health);
  EXPECT_EQ(bench.PlatesLeft(), 3);
  EXPECT_FALSE(bench.weapons().defeat);
  EXPECT_FALSE(bench.weapons().engineFire->activeSelf());
  EXPECT_TRUE(bench.ends().empty());
  EXPECT_EQ(game::StaticScript::killedZombies, 1);
  EXPECT_LT(bench.body().velocity().z, 10.0f);
}

// The start reads entry 3 - level and breaking plate k reads entry k + 1, with an index outside
// the table moved to its nearer end. Level 0 with two entries asks for entry 3 and gets entry 1,
// 0.7; level 5 asks for entry -2 and gets entry 0.
TEST(CarHealth, ArmourStrengthsReadPastTheirEndTakeTheNearestEntryWithOneWarning) {
  struct Case {
    const char* what;
    std::vector<float> strengths;
    int armorLevel;         // saved; 3 - level is read at the start
    float start;            // the factor the run starts with
    float afterTwoPlates;   // after plates 0 and 1 broke (entries 1 and 2), when fitted
    int warnings;
  };
  const std::vector<Case> cases = {
      {"four entries", {0.45f, 0.6f, 0.8f, 1.0f}, 3, 0.45f, 0.8f, 0},
      {"two entries at level 0 read the last", {0.5f, 0.7f}, 0, 0.7f, 0.0f, 1},
      {"two entries with every plate: entry 2 reads the last", {0.5f, 0.7f}, 3, 0.5f, 0.7f, 1},
      {"a stored level above 3 reads the first", {0.45f, 0.6f, 0.8f, 1.0f}, 5, 0.45f, 0.8f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opened before the bench, because the car's start already reads the table and may warn while
    // the bench is being built.
    engine::LogCapture log;
    HealthBench bench({c.armorLevel, true, c.strengths});
    EXPECT_FLOAT_EQ(bench.weapons().curArmorStrength, c.start);
    // At level 0 there are no plates to break, so that row's afterTwoPlates is not compared.
    if (bench.PlatesLeft() == 3) {
      bench.weapons().Damage(1440);
      bench.weapons().Damage(1);
      EXPECT_FLOAT_EQ(bench.weapons().curArmorStrength, c.afterTwoPlates);
    }
    EXPECT_EQ(Count(log.text(), "armour strengths"), c.warnings) << log.text();
  }
}

// An empty table has no nearest entry to fall back on, so neither the start nor a broken plate
// changes the factor. The plate itself still breaks.
TEST(CarHealth, WithoutArmourStrengthsTheFactorStaysAsItWas) {
  engine::LogCapture log;
  HealthBench bench({3, true, std::vector<float>{}});
  // What the car's first start gave it, unarmoured: Car1's last entry, 1.
  EXPECT_FLOAT_EQ(bench.weapons().curArmorStrength, 1.0f);
  bench.weapons().Damage(1440);
  EXPECT_FLOAT_EQ(bench.weapons().curArmorStrength, 1.0f);
  EXPECT_EQ(bench.PlatesLeft(), 2);
  // One warning in all, though both the start and the broken plate ask for a strength.
  EXPECT_EQ(Count(log.text(), "armour strengths"), 1) << log.text();
}

TEST(CarHealth, TheCarKnocksStaticPropsLooseAndLeavesTheOthers) {
  struct Case {
    const char* what;
    int layer;
    bool trigger;
    bool ownBody;
    bool loosened;
  };
  const std::vector<Case> cases = {
      {"a static prop's trigger", game::CarWeapons::kStaticPropLayer, true, false, true},
      {"a static prop's solid collider", game::CarWeapons::kStaticPropLayer, false, false, true},
      {"a static prop that already has a body", game::CarWeapons::kStaticPropLayer, true, true, false},
      {"a prop on another layer", 0, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HealthBench bench;
    engine::GameObject* prop = engine::GameObject::Create("Barrel");
    prop->SetLayer(c.layer);
    auto* box = prop->AddComponent<engine::BoxCollider>();
    box->isTrigger = c.trigger;
    // A mass of its own lets the check below show that the car left an existing body alone.
    if (c.ownBody) prop->AddComponent<engine::Rigidbody>()->mass = 3.0f;
    bench.weapons().OnTriggerEnter(*box);
    const auto* body = prop->GetComponent<engine::Rigidbody>();
    if (c.loosened) {
      // A loosened prop must be solid even if it began as a trigger, or it would pass through what
      // it hits.
      EXPECT_FALSE(box->isTrigger);
      ASSERT_NE(body, nullptr);
      EXPECT_FLOAT_EQ(body->mass, game::CarWeapons::kLoosePropMass);
      EXPECT_FLOAT_EQ(body->sleepThreshold, game::CarWeapons::kLoosePropSleep);
      EXPECT_EQ(prop->layer(), game::CarWeapons::kLoosePropLayer);
    } else {
      EXPECT_EQ(box->isTrigger, c.trigger);
      EXPECT_EQ(body != nullptr, c.ownBody);
      if (body != nullptr) {
        EXPECT_FLOAT_EQ(body->mass, 3.0f);
      }
      EXPECT_EQ(prop->layer(), c.layer);
    }
  }
}

TEST(CarHealth, APropOnItsWayOutIsLeftWithTheFaultInTheLog) {
  HealthBench bench;
  engine::GameObject* prop = engine::GameObject::Create("Crate");
  prop->SetLayer(game::CarWeapons::kStaticPropLayer);
  auto* box = prop->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  // Removed this frame (a blast took it), its contact still arrives.
  engine::Object::Destroy(prop);
  // Opened after the removal, so the logged text can only come from the contact itself.
  engine::LogCapture log;
  bench.weapons().OnTriggerEnter(*box);
  EXPECT_TRUE(log.Contains("Что-то пошло не так")) << log.text();
  // The refusal must come before any change: the prop keeps its trigger and layer and gains no
  // body.
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(prop->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(prop->layer(), game::CarWeapons::kStaticPropLayer);
}

}  // namespace
}  // namespace combat_test
