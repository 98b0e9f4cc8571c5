/*
 * Checks the life of particles: emission by rate, burst or direct call, ageing and death,
 * movement, drawing, and the budget that all systems share. A test makes its systems with Quiet,
 * switches on the settings it is about, runs frames of a known length and counts what is left.
 * Budget and total are static, so they span all systems; that is why the fixture resets the budget
 * around each test, and why loops that create a system per case destroy it before the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/render/effect_batch.h"
#include "engine/render/particle_system.h"

using engine::GameObject;
using engine::ParticleBurst;
using engine::ParticleShape;
using engine::ParticleSpace;
using engine::ParticleSystem;
using engine::Runtime;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Every test owns the global budget while it runs and hands it back as it found it.
class ParticleSystemTest : public testing::Test {
 protected:
  void SetUp() override { ParticleSystem::SetBudget(ParticleSystem::kDefaultBudget); }
  void TearDown() override { ParticleSystem::SetBudget(ParticleSystem::kDefaultBudget); }

  // A system that emits nothing until a test says so: no rate, no bursts, fixed lifetimes.
  static ParticleSystem* Quiet(GameObject* object, float lifetime = 10.0f) {
    // The system plays from the start, which is why bursts go off below without a call to Play; a
    // test that needs it idle calls Stop.
    auto* system = object->AddComponent<ParticleSystem>();
    system->SetRandomSeed(7);
    system->settings.rateOverTime = 0.0f;
    // Equal ends take the randomness out of the lifetime. The default of 10 s outlasts the tests
    // that count emissions, so no deaths disturb their numbers.
    system->settings.startLifetime = {lifetime, lifetime};
    system->settings.maxParticles = 1000;
    return system;
  }

  Runtime runtime;
};

// Settings changed by code after the file's check still never ask for more than memory holds.
TEST_F(ParticleSystemTest, SettingsBeyondTheirRangeAtRunTimeStayWithinTheBound) {
  ParticleSystem* system = Quiet(GameObject::Create("Flood"));
  system->settings.maxParticles = 2000000000;
  system->settings.rateOverTime = 1e20f;
  // With both settings far out of range, the shared budget is what ends the emission, long before
  // the two billion asked for.
  ASSERT_NO_THROW(runtime.RunFrames(2, kFrame));
  EXPECT_EQ(system->particleCount(), ParticleSystem::kDefaultBudget);
}

TEST_F(ParticleSystemTest, ABurstEmitsExactlyItsCountAndTheParticlesDieAfterTheirLifetime) {
  ParticleSystem* system = Quiet(GameObject::Create("Burst"), 0.5f);
  system->settings.looping = false;
  system->settings.bursts = {ParticleBurst{0.0f, 30}};
  runtime.RunFrames(1, kFrame);
  EXPECT_EQ(system->particleCount(), 30);
  // A lifetime of 0.5 s is 30 frames. Counting at ages of 27 and 33 frames leaves three to either
  // side, so the exact frame of death does not matter.
  runtime.RunFrames(27, kFrame);  // 0.45 s old
  EXPECT_EQ(system->particleCount(), 30);
  runtime.RunFrames(6, kFrame);  // 0.55 s old
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_EQ(ParticleSystem::totalParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ALoopingSystemRepeatsItsBurstsAndAnotherStopsAfterOneCycle) {
  struct Case {
    bool looping;
    int particles;
    bool playing;
  };
  for (const Case c : {Case{true, 15, true}, Case{false, 5, false}}) {
    ParticleSystem* system = Quiet(GameObject::Create("Cycle"));
    system->settings.looping = c.looping;
    system->settings.duration = 1.0f;
    system->settings.bursts = {ParticleBurst{0.0f, 5}};
    // Three bursts of 5 make 15 when looping, a single one makes 5. The particles live 10 s, so
    // even the system that no longer plays is still alive.
    runtime.RunFrames(150, kFrame);  // 2.5 s: bursts at 0, 1 and 2 s when looping
    EXPECT_EQ(system->particleCount(), c.particles) << "looping " << c.looping;
    EXPECT_EQ(system->isPlaying(), c.playing) << "looping " << c.looping;
    EXPECT_TRUE(system->isAlive());
    engine::Object::DestroyImmediate(&system->gameObject());
  }
}

TEST_F(ParticleSystemTest, StopLetsTheParticlesLiveOutTheirLivesAndClearRemovesThem) {
  ParticleSystem* system = Quiet(GameObject::Create("Stream"), 1.0f);
  system->settings.rateOverTime = 60.0f;
  runtime.RunFrames(30, kFrame);
  const int alive = system->particleCount();
  // Half a second at 60 a second is 30; one fewer is allowed for a fraction not yet emitted.
  EXPECT_GE(alive, 29);
  system->Stop();
  EXPECT_FALSE(system->isPlaying());
  runtime.RunFrames(1, kFrame);
  EXPECT_EQ(system->particleCount(), alive) << "stopping ends emission, not the particles";
  // With the frame above this makes 62 since Stop, more than the 60 that the youngest particle has
  // to live.
  runtime.RunFrames(61, kFrame);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_FALSE(system->isAlive());

  system->Play();
  runtime.RunFrames(30, kFrame);
  EXPECT_GT(system->particleCount(), 0);
  system->Clear();
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_TRUE(system->isPlaying()) << "clearing does not stop";
  runtime.RunFrames(30, kFrame);
  EXPECT_GT(system->particleCount(), 0);
  system->Stop(true);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_EQ(ParticleSystem::totalParticleCount(), 0);
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsItsCountOverASecond) {
  struct Case {
    float rate;
    double frame;
    int frames;
  };
  // Each case adds up to one second. At a rate of 37 and 30 frames a second, 1.23 particles are
  // due per frame, so dropping the fraction each time would give only 30. At 7.5 and frames of 0.1
  // s, 0.75 are due, and dropping it would give none.
  for (const Case c : {Case{10.0f, kFrame, 60}, Case{37.0f, 1.0 / 30.0, 30}, Case{100.0f, 0.02, 50}, Case{7.5f, 0.1, 10}}) {
    ParticleSystem* system = Quiet(GameObject::Create("Rate"));
    system->settings.rateOverTime = c.rate;
    runtime.RunFrames(c.frames, c.frame);
    EXPECT_NEAR(system->particleCount(), c.rate, 1.0) << "rate " << c.rate << " at frames of " << c.frame << " s";
    engine::Object::DestroyImmediate(&system->gameObject());
  }
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhereTheyWereBornAndLocalOnesFollowTheEmitter) {
  struct Case {
    ParticleSpace space;
    float expectedX;
  };
  for (const Case c : {Case{ParticleSpace::kWorld, 0.0f}, Case{ParticleSpace::kLocal, 10.0f}}) {
    GameObject* emitter = GameObject::Create("Emitter");
    ParticleSystem* system = Quiet(emitter);
    system->settings.simulationSpace = c.space;
    // No speed and a point shape put the particles exactly on the emitter, so only its own move
    // can shift them.
    system->settings.startSpeed = {0.0f, 0.0f};
    system->settings.shape = ParticleShape::kPoint;
    // Has to come before the move: particles born after it would be at x = 10 in either space.
    system->Emit(5);
    emitter->transform().SetPosition({10.0f, 0.0f, 0.0f});
    emitter->transform().SetRotation(engine::Transform::EulerToQuat({0.0f, 90.0f, 0.0f}));
    runtime.RunFrames(3, kFrame);
    ASSERT_EQ(system->particleCount(), 5);
    for (const ParticleSystem::Particle& p : system->particles()) {
      EXPECT_NEAR(system->WorldPosition(p).x, c.expectedX, 1e-4f);
      EXPECT_NEAR(system->WorldPosition(p).z, 0.0f, 1e-4f);
    }
    // What is drawn is where the particles are.
    engine::EffectBatch batch;
    system->Collect(engine::EffectView{}, batch);
    ASSERT_EQ(batch.quadCount(), 5u);
    // A vertex is a corner of the quad and not its centre, so it may be off by up to the largest
    // size.
    EXPECT_NEAR(batch.groups()[0].vertices[0].position.x, c.expectedX, system->settings.startSize.max);
    engine::Object::DestroyImmediate(emitter);
  }
}

TEST_F(ParticleSystemTest, TheBudgetCapsTheParticlesOfAllSystemsTogether) {
  ParticleSystem::SetBudget(50);
  ParticleSystem* a = Quiet(GameObject::Create("A"), 0.5f);
  ParticleSystem* b = Quiet(GameObject::Create("B"), 0.5f);
  a->Emit(40);
  b->Emit(40);
  EXPECT_EQ(a->particleCount(), 40);
  // The other system holds 40 of the 50. The 30 that find no room are dropped for good, as the
  // total of zero after the next 40 frames, 0.67 s, shows.
  EXPECT_EQ(b->particleCount(), 10);
  EXPECT_EQ(ParticleSystem::totalParticleCount(), 50);
  runtime.RunFrames(40, kFrame);
  EXPECT_EQ(ParticleSystem::totalParticleCount(), 0);
  b->Emit(40);
  EXPECT_EQ(b->particleCount(), 40) << "dead particles give their share back";
  b->settings.maxParticles = 45;
  b->Emit(40);
  // The budget still has room for 10 more, but the system's own limit leaves 45 - 40 = 5.
  EXPECT_EQ(b->particleCount(), 45) << "a system's own limit holds too";
  engine::Object::DestroyImmediate(&b->gameObject());
  EXPECT_EQ(ParticleSystem::totalParticleCount(), 0) << "a destroyed system gives its particles back";
}

TEST_F(ParticleSystemTest, ChildSystemsPlayAndStopWithTheParent) {
  GameObject* parent = GameObject::Create("Explosion");
  GameObject* child = GameObject::Create("Smoke", &parent->transform());
  GameObject* grandchild = GameObject::Create("Debris", &child->transform());
  std::vector<ParticleSystem*> systems;
  for (GameObject* object : {parent, child, grandchild}) {
    ParticleSystem* system = Quiet(object);
    // Every system must be idle first, otherwise the children would be playing by themselves and
    // Play on the parent would prove nothing. The grandchild shows that the call reaches below
    // direct children.
    system->Stop();
    system->settings.rateOverTime = 30.0f;
    systems.push_back(system);
  }
  systems[0]->Play();
  runtime.RunFrames(30, kFrame);
  for (ParticleSystem* system : systems) {
    EXPECT_TRUE(system->isPlaying()) << system->gameObject().name();
    EXPECT_GT(system->particleCount(), 0) << system->gameObject().name();
  }
  systems[0]->Stop(true);
  for (ParticleSystem* system : systems) EXPECT_FALSE(system->isAlive()) << system->gameObject().name();
}

TEST_F(ParticleSystemTest, SizeAndColourOverLifeReachTheirEndValues) {
  ParticleSystem* system = Quiet(GameObject::Create("Fade"), 1.0f);
  system->settings.startSize = {0.5f, 0.5f};
  // The keys are factors on startSize, so the size ends at 0.5 * 3 = 1.5. Colour is multiplied in
  // the same way: green stays at 0.5 * 1.
  system->settings.sizeOverLife.keys = {{0.0f, 1.0f}, {1.0f, 3.0f}};
  system->settings.startColor = {1.0f, 0.5f, 1.0f, 1.0f};
  system->settings.colorOverLife = {{0.0f, {1.0f, 1.0f, 1.0f, 1.0f}}, {1.0f, {0.2f, 1.0f, 0.0f, 0.0f}}};
  system->Emit(1);
  ASSERT_EQ(system->particleCount(), 1);
  EXPECT_FLOAT_EQ(system->CurrentSize(system->particles()[0]), 0.5f);
  EXPECT_FLOAT_EQ(system->CurrentColor(system->particles()[0]).a, 1.0f);
  // One frame short of the full second, because the particle must still be there to be measured.
  // Taken linearly, its size is then 0.5 * (1 + 2 * 59/60) = 1.48 and its alpha 1/60 = 0.017, both
  // within tolerance.
  runtime.RunFrames(59, kFrame);  // 59/60 of its life
  ASSERT_EQ(system->particleCount(), 1);
  const ParticleSystem::Particle& p = system->particles()[0];
  EXPECT_NEAR(system->CurrentSize(p), 1.5f, 0.05f);
  const engine::Color c = system->CurrentColor(p);
  EXPECT_NEAR(c.r, 0.2f, 0.02f);
  EXPECT_NEAR(c.g, 0.5f, 0.02f);
  EXPECT_NEAR(c.b, 0.0f, 0.02f);
  EXPECT_NEAR(c.a, 0.0f, 0.02f);
  engine::EffectBatch batch;
  system->Collect(engine::EffectView{}, batch);
  ASSERT_EQ(batch.quadCount(), 1u);
  const auto& vertices = batch.groups()[0].vertices;
  const auto [low, high] = std::minmax_element(vertices.begin(), vertices.end(),
                                               [](const auto& a, const auto& b) { return a.position.x < b.position.x; });
  EXPECT_NEAR(high->position.x - low->position.x, 1.5f, 0.05f) << "the quad is as wide as the particle";
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDownAndACopyStartsWithoutParticles) {
  GameObject* emitter = GameObject::Create("Drop");
  ParticleSystem* system = Quiet(emitter);
  system->settings.startSpeed = {0.0f, 0.0f};
  system->settings.gravityModifier = 1.0f;
  system->Emit(3);
  runtime.RunFrames(60, kFrame);
  for (const ParticleSystem::Particle& p : system->particles()) {
    // After one second the speed is kGravity and the fall half of it. Moving in steps of 1/60 s
    // can miss the exact fall by about kGravity / 120, hence the wider tolerance on the position.
    EXPECT_NEAR(p.velocity.y, -ParticleSystem::kGravity, 0.01f);
    EXPECT_NEAR(p.position.y, -0.5f * ParticleSystem::kGravity, 0.1f);
  }
  // The copy takes over the settings but no particles, so the shared total must not change.
  const int before = ParticleSystem::totalParticleCount();
  GameObject* copy = engine::Object::Instantiate(*emitter);
  EXPECT_EQ(copy->GetComponent<ParticleSystem>()->particleCount(), 0);
  EXPECT_FLOAT_EQ(copy->GetComponent<ParticleSystem>()->settings.gravityModifier, 1.0f);
  EXPECT_EQ(ParticleSystem::totalParticleCount(), before);
}

}  // namespace
