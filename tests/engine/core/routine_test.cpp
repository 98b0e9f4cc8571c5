/*
 * Checks in which frame a routine resumes, and what stopping, ending, deactivating and destroying
 * do to it. A behaviour leaves marks or raises a counter from inside its coroutines; each test
 * drives a Runtime frame by frame and compares that trace with the frame in which the wait should
 * be over. The Runtime is made before the first object, as GameObject::Create is given no world to
 * work in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"

using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::Runtime;
using engine::WaitFixedStep;
using engine::WaitSeconds;
using engine::WaitUntil;

namespace {

struct Host : engine::Behaviour {
  std::vector<std::string> marks;
  bool flag = false;

  // The frame number goes into the mark, so "next@2" proves both the order and the frame of a
  // resume.
  void Mark(const std::string& m) { marks.push_back(m + "@" + std::to_string(engine::Time::frameCount())); }

  Routine Steps() {
    Mark("begin");
    co_await NextFrame();
    Mark("next");
    co_await WaitSeconds(0.09f);
    Mark("seconds");
    co_await WaitUntil([this] { return flag; });
    Mark("until");
    co_await WaitFixedStep();
    Mark("fixed");
  }

  // Counts before it waits, so the start alone gives 1 and n more frames give 1 + n. It never ends
  // by itself, and the int must stay alive for as long as the routine can resume.
  Routine Counter(int* count) {
    for (;;) {
      ++*count;
      co_await NextFrame();
    }
  }

  // Has no wait, so it has ended by the time StartRoutine returns.
  Routine Immediate() {
    Mark("ran");
    co_return;
  }
};

}  // namespace

TEST(Routines, EachWaitResumesWhenItsTimeComes) {
  Runtime runtime;
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  runtime.Frame(1.0 / 60.0);  // frame 1
  RoutineHandle h = host->StartRoutine(host->Steps());
  EXPECT_EQ(host->marks, (std::vector<std::string>{"begin@1"})) << "runs synchronously to its first wait";
  runtime.Frame(1.0 / 60.0);  // frame 2: NextFrame resumes
  EXPECT_EQ(host->marks.back(), "next@2");
  runtime.RunFrames(5);  // t = 0.117 at frame 7; the wait began at t = 0.033 and ends at 0.123
  EXPECT_EQ(host->marks.back(), "next@2");
  runtime.RunFrames(1);  // frame 8, t = 0.133
  EXPECT_EQ(host->marks.back(), "seconds@8");
  // Frames 9 to 11: the marks are still begin, next and seconds.
  runtime.RunFrames(3);
  EXPECT_EQ(host->marks.size(), 3u) << "the predicate is false";
  host->flag = true;
  runtime.Frame(1.0 / 60.0);  // frame 12
  EXPECT_EQ(host->marks.back(), "until@12");
  // With 1/60 s frames and 0.02 s steps, frames 1, 7 and 13 take no physics step.
  runtime.Frame(1.0 / 60.0);  // frame 13: no physics step in this frame
  EXPECT_EQ(host->marks.back(), "until@12");
  runtime.Frame(1.0 / 60.0);  // frame 14: a step, then the routine resumes
  EXPECT_EQ(host->marks.back(), "fixed@14");
  EXPECT_TRUE(runtime.routines().IsEnded(h));
}

TEST(Routines, StopKeepsThePlaceAndStartResumesFromIt) {
  Runtime runtime;
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  int count = 0;
  RoutineHandle h = host->StartRoutine(host->Counter(&count));
  runtime.RunFrames(3);
  // One from the start and one from each of the three frames.
  EXPECT_EQ(count, 4);
  host->StopRoutine(h);
  runtime.RunFrames(5);
  EXPECT_EQ(count, 4);
  EXPECT_TRUE(runtime.routines().IsStopped(h));
  host->StartRoutine(h);  // resumes after its NextFrame at once, then waits again
  EXPECT_EQ(count, 5);
  runtime.RunFrames(2);
  EXPECT_EQ(count, 7);
}

TEST(Routines, AnEndedRoutineStaysEnded) {
  Runtime runtime;
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  RoutineHandle h = host->StartRoutine(host->Immediate());
  EXPECT_TRUE(runtime.routines().IsEnded(h));
  // Starting an ended routine does nothing, so "ran" is marked only once.
  host->StartRoutine(h);
  runtime.RunFrames(2);
  EXPECT_EQ(host->marks, (std::vector<std::string>{"ran@0"}));
  // Its slot is reused by the next routine; the old handle must not reach the new one.
  int count = 0;
  RoutineHandle other = host->StartRoutine(host->Counter(&count));
  EXPECT_EQ(other.index, h.index);
  host->StopRoutine(h);
  runtime.RunFrames(2);
  // 1 at the start plus 2 frames: the stop through the old handle did not reach the new routine,
  // although both have the same index.
  EXPECT_EQ(count, 3);
}

TEST(Routines, DeactivationStopsAndDestroyEndsThem) {
  Runtime runtime;
  GameObject* go = GameObject::Create("Host");
  auto* host = go->AddComponent<Host>();
  int count = 0;
  RoutineHandle h = host->StartRoutine(host->Counter(&count));
  go->SetActive(false);
  runtime.RunFrames(3);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(runtime.routines().IsStopped(h));
  go->SetActive(true);
  runtime.RunFrames(3);
  EXPECT_EQ(count, 1) << "reactivating does not restart it; StartRoutine does";
  host->StartRoutine(h);
  EXPECT_EQ(count, 2);
  engine::Object::Destroy(go);
  runtime.Frame(1.0 / 60.0);
  EXPECT_TRUE(runtime.routines().IsEnded(h));
  EXPECT_EQ(runtime.routines().liveCount(), 0u);
}

TEST(Routines, StopAllAndStartOnInactiveObject) {
  Runtime runtime;
  GameObject* go = GameObject::Create("Host");
  auto* host = go->AddComponent<Host>();
  int a = 0, b = 0;
  host->StartRoutine(host->Counter(&a));
  host->StartRoutine(host->Counter(&b));
  host->StopAllRoutines();
  runtime.RunFrames(2);
  // Each counter ran once as it was started, 1 + 1, and not in the two frames after the stop.
  EXPECT_EQ(a + b, 2);
  go->SetActive(false);
  int c = 0;
  // Calling Counter only creates the coroutine. The start is refused with a handle that tests
  // false, so the body never runs and c stays 0.
  EXPECT_FALSE(host->StartRoutine(host->Counter(&c)));
  EXPECT_EQ(c, 0);
}
