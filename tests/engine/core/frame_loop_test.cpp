/*
 * Drives a Runtime with frames of chosen length and checks how many physics steps run, what the
 * clock shows and when posted work is carried out; a last test checks the seeded random numbers.
 * StepCounter is registered as a subsystem and DeltaProbe sits on an object as a component, so
 * both see a frame from the inside. Time is read through static functions, so its values are those
 * left by the frame just run.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/behaviour.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/subsystem.h"

using engine::GameObject;
using engine::Runtime;
using engine::Time;

namespace {

// Relies on the order within a frame: the count is cleared at the start, raised by each step and
// stored at the end, so a frame without steps still adds a 0 to perFrame.
struct StepCounter : engine::Subsystem {
  int steps = 0;
  int frameSteps = 0;
  std::vector<int> perFrame;
  void FrameStart() override { frameSteps = 0; }
  void PhysicsStep(float dt) override {
    EXPECT_FLOAT_EQ(dt, Time::fixedDeltaTime());
    ++steps;
    ++frameSteps;
  }
  void EndOfFrame() override { perFrame.push_back(frameSteps); }
};

struct DeltaProbe : engine::Behaviour {
  float fixedDelta = 0, frameDelta = 0;
  void FixedUpdate() override { fixedDelta = Time::deltaTime(); }
  void Update() override { frameDelta = Time::deltaTime(); }
};

}  // namespace

TEST(FrameLoop, FixedStepsPerFrameFollowTheClock) {
  struct Case {
    double frame;
    int frames;
    std::vector<int> expected;
  };
  // Time short of a 0.02 s step carries over. At 1/30 s the first frame runs one step and keeps
  // 0.0133 s; the second has 0.0467 s, runs two and keeps 0.0067 s; the third has 0.04 s and runs
  // two. Uncapped, 0.25 s would give twelve.
  const Case cases[] = {
      {1.0 / 60.0, 7, {0, 1, 1, 1, 1, 1, 0}},  // 60 fps on 50 steps per second
      {0.02, 3, {1, 1, 1}},                    // one step a frame
      {0.25, 2, {5, 5}},                       // a long frame is capped at five steps
      {1.0 / 30.0, 3, {1, 2, 2}},
  };
  for (const Case& c : cases) {
    // Declared before the runtime, which holds a pointer to it, and so destroyed after it.
    StepCounter counter;
    Runtime runtime;
    runtime.AddSubsystem(&counter);
    runtime.RunFrames(c.frames, c.frame);
    EXPECT_EQ(counter.perFrame, c.expected) << "frame " << c.frame;
  }
}

TEST(FrameLoop, ClockAdvancesWithTimeScaleAndDeltaReadsTheStepInFixedUpdate) {
  Runtime runtime;
  auto* probe = GameObject::Create("Probe")->AddComponent<DeltaProbe>();
  runtime.RunFrames(3, 0.02);
  EXPECT_FLOAT_EQ(probe->fixedDelta, 0.02f);
  EXPECT_FLOAT_EQ(probe->frameDelta, 0.02f);
  EXPECT_NEAR(Time::time(), 0.06, 1e-6);
  EXPECT_EQ(Time::frameCount(), 3u);
  // Half speed turns a 0.02 s frame into 0.01 s of game time: 0.06 becomes 0.07, while the
  // unscaled clock goes on to 0.08.
  Time::SetTimeScale(0.5f);
  runtime.Frame(0.02);
  EXPECT_FLOAT_EQ(probe->frameDelta, 0.01f);
  EXPECT_NEAR(Time::time(), 0.07, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 0.08, 1e-6);
  Time::SetTimeScale(0.0f);
  StepCounter counter;
  runtime.AddSubsystem(&counter);  // removed again below: it dies before the runtime
  runtime.RunFrames(10, 0.02);
  EXPECT_EQ(counter.steps, 0) << "a paused game takes no physics steps";
  runtime.RemoveSubsystem(&counter);
}

TEST(FrameLoop, OtherThreadsPostToTheMainThreadAtStepTwo) {
  Runtime runtime;
  std::vector<int> order;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) runtime.dispatcher().Post([&order, i] { order.push_back(i); });
  });
  // After the join all 100 posts are queued and only this thread touches the vector.
  worker.join();
  EXPECT_TRUE(order.empty()) << "nothing runs on the worker";
  // The outer job runs in the next frame and only queues the inner one, so that frame ends with
  // 100 entries and the -1 comes a frame later.
  runtime.dispatcher().Post([&] { runtime.dispatcher().Post([&] { order.push_back(-1); }); });
  runtime.Frame(0.02);
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  runtime.Frame(0.02);
  EXPECT_EQ(order.back(), -1) << "work posted while dispatching waits for the next frame";
}

TEST(Random, SeededSequencesRepeatAndRangesHold) {
  engine::Random a(1234), b(1234), c(99);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    int x = a.Range(-3, 4);
    EXPECT_EQ(x, b.Range(-3, 4));
    EXPECT_GE(x, -3);
    EXPECT_LT(x, 4);
    int y = c.RangeInclusive(1, 6);
    EXPECT_GE(y, 1);
    EXPECT_LE(y, 6);
    float f = c.value();
    EXPECT_GE(f, 0.0f);
    EXPECT_LT(f, 1.0f);
    differs |= a.NextUInt() != c.NextUInt();
    // Matches the extra draw a made above, or the two equal seeds would fall out of step.
    b.NextUInt();
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Range(5, 5), 5);
}
