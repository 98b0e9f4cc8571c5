// A zombie in a headless world: the choices a zombie makes as it is created, by kind; waking and
// sleeping by the car's activation volume; each kind of death, the frozen zombie's ice and its one
// kill; the contacts that kill; the decal; removal ten seconds after death; the templates that
// leave out voices or decals.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/zombies/zombie_bench.h"

namespace zombie_test {
namespace {

// Enough draws to see every value of a small range: one given state out of five stays unseen with
// a chance of 0.8 to the 300th power, which is practically zero.
constexpr int kDraws = 300;

// Gives the index of the first active variant, or -1 when none is active, which also covers a
// zombie without variants.
int SkinShown(const game::Zombie& zombie) {
  for (std::size_t s = 0; s < zombie.SkinVariant.size(); ++s)
    if (zombie.SkinVariant[s]->activeSelf()) return int(s);
  return -1;
}

// Compares paths, so the voices of a zombie must have different ones for the index to mean
// anything; -1 says that the clip is none of them.
int VoiceChosen(const game::Zombie& zombie) {
  for (std::size_t s = 0; s < zombie.sounds.size(); ++s)
    if (zombie.audioSource->clip.path() == zombie.sounds[s].path()) return int(s);
  return -1;
}

// Makes 300 zombies of each layout and compares the sets of choices seen with the expected ones.
// Equal sets prove two things at once: no choice falls outside its range, and every choice within
// it does occur.
TEST(ZombieCreation, EachKindMakesItsOwnChoicesWithinTheirRanges) {
  struct Case {
    const char* what;
    Layout layout;
    std::set<int> states;  // the "State" values seen, 7 being the template's own
    std::set<int> skins;   // the skin variants shown, -1 for none
    std::set<int> voices;
  };
  // A layout lists kind, voices, skins, decals, agent and animator, in that order. The last voice
  // or skin is left out of a draw unless it is the only one: three voices give 0 or 1, and one
  // voice gives 0. A toxic zombie with two voices therefore always has voice 0.
  const std::vector<Case> cases = {
      {"a runner runs", {Kind::Runer, 3, 3}, {10}, {-1}, {0, 1}},
      {"a runner without an agent keeps its template's state", {Kind::Runer, 1, 0, 1, false}, {7}, {-1}, {0}},
      {"a toxic zombie keeps its template's state and skin", {Kind::Toxic, 2, 3}, {7}, {-1}, {0}},
      {"a boss never shows its last skin", {Kind::Boss, 3, 3}, {1, 2, 3, 4, 5}, {0, 1}, {0, 1}},
      {"a simple zombie with one skin shows it", {Kind::Simple, 1, 1}, {1, 2, 3, 4, 5}, {0}, {0}},
      {"a simple zombie without skins keeps its own", {Kind::Simple, 1, 0}, {1, 2, 3, 4, 5}, {-1}, {0}},
      {"a jumper chooses a clip but no skin", {Kind::Jumper, 1, 3}, {1, 2, 3, 4, 5}, {-1}, {0}},
      {"a jumper without an animator is left alone", {Kind::Jumper, 1, 0, 1, true, false}, {}, {-1}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZombieBench bench;
    std::set<int> states, skins, voices;
    for (int n = 0; n < kDraws; ++n) {
      game::Zombie& zombie = bench.Make(c.layout);
      // A zombie without an animator adds no state, so its expected set is empty.
      if (engine::Animator* body = zombie.animator.get()) states.insert(body->GetInteger("State"));
      skins.insert(SkinShown(zombie));
      voices.insert(VoiceChosen(zombie));
      if (SkinShown(zombie) >= 0) {
        // curSkin must be the variant on show, since waking, sleeping and shattering are all
        // judged by it in the tests below.
        EXPECT_EQ(zombie.curSkin.get(), zombie.SkinVariant[std::size_t(SkinShown(zombie))].get());
      }
      EXPECT_FALSE(zombie.navMeshAgent && zombie.navMeshAgent->updateRotation) << "the zombie turns itself";
    }
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(skins, c.skins);
    EXPECT_EQ(voices, c.voices);
  }
}

// Missing voices are logged and not fatal: the zombie is still made and can still be killed
// without a clip.
TEST(ZombieCreation, AZombieWithoutVoicesIsCreatedSilentAndSaysSo) {
  ZombieBench bench;
  engine::LogCapture log;
  game::Zombie& zombie = bench.Make({Kind::Simple, 0});
  EXPECT_FALSE(zombie.audioSource->clip);
  EXPECT_NE(log.text().find("no voices"), std::string::npos);
  zombie.Damage(glm::vec3(0.0f), 0.0f, 100, Death::Blood);
  EXPECT_TRUE(zombie.triggered);
}

// The four things that sleeping switches off, compared as one value, so a check fails if a single
// one is out of step.
struct Awake {
  bool animator, skin, agent, audio;
  bool operator==(const Awake&) const = default;
};
Awake Seen(const game::Zombie& zombie) {
  // Only the animator is checked for null, because death clears that reference. Skin, agent and
  // audio source are dereferenced directly, so this may be used only on a layout that has all
  // three.
  return {zombie.animator && zombie.animator->enabled(), zombie.curSkin->activeSelf(), zombie.navMeshAgent->enabled(),
          zombie.audioSource->enabled()};
}
constexpr Awake kOn{true, true, true, true};
constexpr Awake kOff{false, false, false, false};

// Calls the trigger methods in sequence and compares all four switches after each stage. The
// foreign trigger comes while the zombie sleeps, which is when a wrong wake-up would show.
TEST(ZombieSleep, TheActivationVolumeWakesAndSleepsAZombieAndNothingElseDoes) {
  ZombieBench bench;
  game::Zombie& zombie = bench.Make({});
  engine::Collider& volume = bench.Volume();
  zombie.OnTriggerExit(volume);
  EXPECT_EQ(Seen(zombie), kOff) << "asleep, it costs no animation, navigation or sound";
  zombie.OnTriggerEnter(bench.Toucher(12, true));
  zombie.OnTriggerExit(bench.Toucher(12, true));
  EXPECT_EQ(Seen(zombie), kOff) << "another trigger neither wakes it nor kills it";
  EXPECT_FALSE(zombie.triggered);
  zombie.OnTriggerEnter(volume);
  EXPECT_EQ(Seen(zombie), kOn);
  zombie.OnTriggerExit(volume);
  EXPECT_EQ(Seen(zombie), kOff);
}

// Freezing turns off everything but the skin. Leaving the volume then hides the skin as well, and
// coming back, which wakes an ordinary zombie, changes nothing.
TEST(ZombieSleep, AFrozenZombieLeftByTheVolumeStaysHiddenForGood) {
  ZombieBench bench;
  game::Zombie& zombie = bench.Make({});
  engine::Collider& volume = bench.Volume();
  zombie.OnTriggerEnter(volume);
  zombie.Freezed();
  EXPECT_EQ(Seen(zombie), (Awake{false, true, false, false})) << "it stands frozen, still seen";
  zombie.OnTriggerExit(volume);
  zombie.OnTriggerEnter(volume);
  EXPECT_EQ(Seen(zombie), kOff);
}

// Death takes the zombie out of the volume's control in both directions: leaving does not hide the
// corpse, and entering does not switch its agent back on.
TEST(ZombieSleep, ADeadZombieIgnoresTheActivationVolume) {
  ZombieBench bench;
  game::Zombie& zombie = bench.Make({});
  engine::Collider& volume = bench.Volume();
  zombie.OnTriggerEnter(volume);
  zombie.Damage(glm::vec3(2.0f, 0.0f, 0.0f), 10.0f, 100, Death::Blood);
  zombie.OnTriggerExit(volume);
  EXPECT_TRUE(zombie.curSkin->activeSelf()) << "the ragdoll stays in sight while it lies";
  EXPECT_TRUE(zombie.audioSource->enabled());
  zombie.OnTriggerEnter(volume);
  EXPECT_FALSE(zombie.navMeshAgent->enabled()) << "a dead zombie never walks again";
}

// Each row compares the death asked for with the one shown. Only the effect of the shown kind may
// play, so every effect is checked in every row and not just the expected one.
TEST(ZombieDeath, EachKillerShowsItsKindOfDeathAndAFrozenZombieShattersInIce) {
  struct Case {
    const char* what;
    bool frozenFirst;
    Death requested;
    Death shown;
  };
  const std::vector<Case> cases = {
      {"run over or shot", false, Death::Blood, Death::Blood},
      {"rocket or flame", false, Death::Fire, Death::Fire},
      {"electro ball", false, Death::Electro, Death::Electro},
      {"frozen, then run over", true, Death::Blood, Death::Ice},
      {"frozen, then burnt", true, Death::Fire, Death::Ice},
      {"frozen, then shocked", true, Death::Electro, Death::Ice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZombieBench bench;
    game::Zombie& zombie = bench.Make({});
    engine::GameObject& root = zombie.gameObject();
    // Must precede the blow: freezing is what turns the requested kind into ice.
    if (c.frozenFirst) zombie.Freezed();
    zombie.Damage(glm::vec3(2.0f, 0.0f, 0.0f), 100.0f, 100, c.requested);
    EXPECT_EQ(zombie.particleTypeStandart, c.shown);
    EXPECT_TRUE(zombie.triggered);
    EXPECT_EQ(zombie.blood->isPlaying(), c.shown == Death::Blood);
    EXPECT_EQ(zombie.fire->isPlaying(), c.shown == Death::Fire);
    EXPECT_EQ(zombie.electro->isPlaying(), c.shown == Death::Electro);
    EXPECT_EQ(zombie.electro->gameObject().activeSelf(), c.shown == Death::Electro);
    EXPECT_EQ(zombie.Ice->isPlaying(), c.shown == Death::Ice);
    // Taking the ice off the zombie lets the shards outlive the body, which is removed later, and
    // keeps them in sight when the skin is hidden.
    EXPECT_EQ(zombie.Ice->gameObject().transform().parent() == nullptr, c.shown == Death::Ice)
        << "the shards are left in the world";
    EXPECT_EQ(zombie.curSkin->activeSelf(), c.shown != Death::Ice) << "a shattered body vanishes";
    // The ragdoll takes over.
    EXPECT_TRUE(zombie.colliders->activeSelf());
    EXPECT_FALSE(zombie.shadow->activeSelf());
    // The reference to the animator is cleared by the blow itself, while the component leaves the
    // root object only with the step below.
    EXPECT_FALSE(zombie.animator);
    EXPECT_FALSE(zombie.enabled());
    bench.Steps(1);
    EXPECT_EQ(root.GetComponent<engine::CapsuleCollider>(), nullptr) << "nothing finds the body any more";
    EXPECT_EQ(root.GetComponent<engine::Animator>(), nullptr);
  }
}

// Each row puts the zombie into one state before the same blow. The lambdas capture nothing, so
// they fit the plain function pointer in the table.
TEST(ZombieDeath, OnlyAnAwakeZombieCriesOutAsItDies) {
  struct Case {
    const char* what;
    void (*before)(ZombieBench&, game::Zombie&);
    bool cries;
  };
  const std::vector<Case> cases = {
      {"awake", [](ZombieBench& b, game::Zombie& z) { z.OnTriggerEnter(b.Volume()); }, true},
      {"asleep", [](ZombieBench& b, game::Zombie& z) { z.OnTriggerExit(b.Volume()); }, false},
      {"frozen", [](ZombieBench&, game::Zombie& z) { z.Freezed(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZombieBench bench;
    game::Zombie& zombie = bench.Make({Kind::Simple, 2});
    c.before(bench, zombie);
    zombie.Damage(glm::vec3(0.0f), 0.0f, 100, Death::Blood);
    EXPECT_EQ(zombie.audioSource->isPlaying(), c.cries);
  }
}

// The kill is counted at the freezing and not at the later blow, so a frozen zombie that is then
// shattered does not count twice. The expected values need the counter to stand at zero when the
// test starts.
TEST(ZombieDeath, FreezingCountsOneKillHowEverOftenTheSprayHits) {
  ZombieBench bench;
  game::Zombie& zombie = bench.Make({});
  game::Zombie& other = bench.Make({});
  zombie.Freezed();
  zombie.Freezed();
  EXPECT_EQ(game::StaticScript::killedZombies, 1);
  other.Freezed();
  EXPECT_EQ(game::StaticScript::killedZombies, 2);
  other.Damage(glm::vec3(0.0f), 0.0f, 100, Death::Blood);
  EXPECT_EQ(game::StaticScript::killedZombies, 2) << "killing leaves the count to the killer";
  EXPECT_FALSE(zombie.triggered) << "a frozen zombie stands until it is hit";
  EXPECT_FALSE(zombie.navMeshAgent->enabled());
}

// Whether the collider is a trigger decides, not its layer alone: the solid prop kills and the
// triggers do not. A body on the car's layer still kills when no driving model is there to give a
// speed.
TEST(ZombieDeath, SolidBodiesKillOnContactAndTheDeadAreNotKilledAgain) {
  struct Case {
    const char* what;
    int layer;
    bool trigger;
    bool kills;
  };
  const std::vector<Case> cases = {
      {"a loose prop", 12, false, true},
      {"a car body without its driving model", game::Zombie::kCarLayer, false, true},
      {"the activation volume", game::Zombie::kActivationLayer, true, false},
      {"another trigger", 19, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZombieBench bench;
    game::Zombie& zombie = bench.Make({});
    engine::Collider& toucher = bench.Toucher(c.layer, c.trigger);
    zombie.OnTriggerEnter(toucher);
    EXPECT_EQ(zombie.triggered, c.kills);
    // Holds in the rows without a kill too, because blood is also what a living zombie is set to.
    EXPECT_EQ(zombie.particleTypeStandart, Death::Blood);
    // Each blow leaves one decal, so the number of decals tells how often the zombie was killed;
    // the second contact below must not raise it.
    EXPECT_EQ(ZombieBench::Decals().size(), c.kills ? 1u : 0u);
    zombie.OnTriggerEnter(toucher);
    EXPECT_EQ(ZombieBench::Decals().size(), c.kills ? 1u : 0u) << "a second contact leaves no second decal";
  }
}

// Kills 300 zombies in one world and looks at the newest decal after each, collecting the
// templates and the yaws seen on the way.
TEST(ZombieDeath, TheDecalLiesFlatTurnedAWholeDegreeAndIsDrawnAmongAllTemplates) {
  ZombieBench bench;
  std::set<int> templates;
  std::set<int> yaws;
  for (int n = 0; n < kDraws; ++n) {
    game::Zombie& zombie = bench.Make({Kind::Simple, 1, 0, 3});
    zombie.Damage(glm::vec3(0.0f), 0.0f, 100, Death::Blood);
    std::vector<engine::Decal*> decals = ZombieBench::Decals();
    ASSERT_EQ(decals.size(), std::size_t(n + 1));
    // Decals pile up, one for each zombie, and taking the last relies on the search listing them
    // in the order they were made.
    const engine::Decal& decal = *decals.back();
    templates.insert(bench.DecalIndex(decal));
    const engine::Transform& at = decal.gameObject().transform();
    EXPECT_EQ(at.position(), zombie.bloodSpawnPos->transform().position());
    const glm::vec3 scale = at.localScale();
    // One factor between 0.5 and 1 scales both sides of the decal, and y stays at 1, so the stain
    // keeps its proportions.
    EXPECT_EQ(scale.x, scale.z);
    EXPECT_EQ(scale.y, 1.0f);
    EXPECT_GE(scale.x, 0.5f);
    EXPECT_LE(scale.x, 1.0f);
    // Find the yaw the decal was laid with among the whole degrees.
    int yaw = -1;
    // Tries each whole degree with the same 90 degree pitch. The dot product is the cosine of half
    // the angle between the two rotations: a neighbour one degree off gives about 0.99996, below
    // the limit, so only the right degree matches. If none does, yaw stays -1 and the lower bound
    // after the loop fails.
    for (int y = 0; y < 360 && yaw < 0; ++y) {
      const glm::quat q = engine::Transform::EulerToQuat(glm::vec3(90.0f, float(y), 0.0f));
      if (std::abs(glm::dot(q, at.rotation())) > 0.99999f) yaw = y;
    }
    yaws.insert(yaw);
  }
  EXPECT_EQ(templates, (std::set<int>{0, 1, 2})) << "unlike voices and skins, the last decal is drawn too";
  EXPECT_GE(*yaws.begin(), 0);
  EXPECT_LE(*yaws.rbegin(), 179);
  // With 300 even draws from 180 values about 146 different ones are to be expected, so 100 leaves
  // ample room for chance.
  EXPECT_GT(yaws.size(), 100u);
}

// An empty decal list must not be drawn from; the death goes on without a stain and the log says
// why.
TEST(ZombieDeath, AZombieWithoutDecalsDiesWithoutOneAndSaysSo) {
  ZombieBench bench;
  engine::LogCapture log;
  game::Zombie& zombie = bench.Make({Kind::Simple, 1, 0, 0});
  zombie.Damage(glm::vec3(0.0f), 0.0f, 100, Death::Blood);
  EXPECT_TRUE(zombie.triggered);
  EXPECT_TRUE(ZombieBench::Decals().empty());
  EXPECT_NE(log.text().find("no blood decals"), std::string::npos);
}

// Only the capsule finds a living zombie, and the first blow removes it; a killer that still holds
// the body (a projectile's own list, an explosion's overlap) may strike again, and the corpse takes it.
TEST(ZombieDeath, ASecondBlowOnACorpseRepeatsItsEffectsAndLeavesTheRagdollSound) {
  ZombieBench bench;
  game::Zombie& zombie = bench.Make({});
  // A reference that turns false once its object is destroyed, so the test can ask about the body
  // after its removal.
  engine::Ref<engine::GameObject> body = &zombie.gameObject();
  zombie.OnTriggerEnter(bench.Volume());
  zombie.Damage(glm::vec3(0.0f), 0.0f, 100, Death::Blood);
  // Lets the first death's removals take effect, so the second blow meets a corpse that has
  // already lost its capsule and animator.
  bench.Steps(1);
  zombie.audioSource->Stop();
  zombie.Damage(glm::vec3(2.0f, 0.0f, 0.0f), 50.0f, 100, Death::Fire);
  EXPECT_EQ(ZombieBench::Decals().size(), 2u);
  EXPECT_EQ(zombie.particleTypeStandart, Death::Fire);
  EXPECT_TRUE(zombie.fire->isPlaying());
  EXPECT_TRUE(zombie.colliders->activeSelf()) << "still a ragdoll";
  bench.Steps(505);
  EXPECT_FALSE(body) << "removed on the first death's schedule";
}

// Looks at the body shortly before and shortly after the ten seconds. The zombie is frozen first
// because only ice leaves shards behind.
TEST(ZombieDeath, TheBodyIsRemovedTenSecondsAfterDeathAndItsShardsAndDecalStay) {
  ZombieBench bench;
  game::Zombie& zombie = bench.Make({});
  engine::Ref<engine::GameObject> body = &zombie.gameObject();
  zombie.Freezed();
  zombie.Damage(glm::vec3(0.0f), 0.0f, 100, Death::Blood);
  // Has to be taken while the body exists, as the way to the shards leads through the zombie's own
  // component.
  engine::Ref<engine::GameObject> shards = &zombie.Ice->gameObject();
  bench.Steps(495);  // 9.9 s
  EXPECT_TRUE(body) << "the ragdoll lies for ten seconds";
  // Ten more steps of 0.02 s bring the time since death from 9.9 s to 10.1 s.
  bench.Steps(10);
  EXPECT_FALSE(body);
  EXPECT_TRUE(shards);
  EXPECT_EQ(ZombieBench::Decals().size(), 1u);
}

}  // namespace
}  // namespace zombie_test
