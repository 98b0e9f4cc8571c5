#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "support/recorder.h"

using engine::GameObject;
using engine::Runtime;
using test::AddRecorder;
using test::Journal;

TEST(Lifecycle, CallbacksRunInOrderAndStartPrecedesTheFirstStep) {
  Journal j;  // outlives the runtime, whose teardown still writes to it
  Runtime runtime;
  GameObject* go = GameObject::Create("A");
  AddRecorder(*go, j, "A");
  EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable"})) << "Awake and OnEnable run inside AddComponent";
  runtime.Frame(1.0 / 60.0);  // 1/60 s: no physics step yet, so Update comes first
  runtime.Frame(1.0 / 60.0);  // now a step runs
  go->SetActive(false);
  engine::Object::Destroy(go);
  runtime.Frame(1.0 / 60.0);
  EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.FixedUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST(Lifecycle, StartRunsBeforeAFirstFixedUpdate) {
  Journal j;  // outlives the runtime, whose teardown still writes to it
  Runtime runtime;
  AddRecorder(*GameObject::Create("A"), j, "A");
  runtime.Frame(0.05);  // two steps in this frame
  EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update"}));
}

TEST(Lifecycle, ObjectUnderInactiveParentWakesWhenShown) {
  Journal j;  // outlives the runtime, whose teardown still writes to it
  Runtime runtime;
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", &parent->transform());
  auto* recorder = AddRecorder(*child, j, "C");
  runtime.RunFrames(3);
  EXPECT_TRUE(j.empty()) << "nothing runs under an inactive parent";
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(j, (Journal{"C.Awake", "C.OnEnable"}));
  runtime.Frame(1.0 / 60.0);
  EXPECT_EQ(j.back(), "C.Update");
  EXPECT_EQ(recorder->updates, 1);
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(j, (Journal{"C.Awake", "C.OnEnable", "C.Start", "C.FixedUpdate", "C.Update", "C.OnDisable", "C.OnEnable"}))
      << "Awake and Start run once only";
}

TEST(Lifecycle, DisabledBehaviourAwakesButDoesNotStartOrUpdate) {
  Journal j;  // outlives the runtime, whose teardown still writes to it
  Runtime runtime;
  GameObject* go = GameObject::Create("A");
  go->SetActive(false);
  auto* r = AddRecorder(*go, j, "A");
  r->SetEnabled(false);
  go->SetActive(true);
  runtime.RunFrames(3);
  EXPECT_EQ(j, (Journal{"A.Awake"}));
  EXPECT_EQ(r->updates, 0);
  r->SetEnabled(true);
  runtime.Frame(1.0 / 60.0);
  EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update"}));
}

TEST(Lifecycle, HierarchyOrderOnActivation) {
  Journal j;  // outlives the runtime, whose teardown still writes to it
  Runtime runtime;
  GameObject* root = GameObject::Create("R");
  root->SetActive(false);
  GameObject* a = GameObject::Create("A", &root->transform());
  GameObject* a1 = GameObject::Create("A1", &a->transform());
  GameObject* b = GameObject::Create("B", &root->transform());
  using Entry = std::pair<GameObject*, const char*>;
  for (auto [go, label] : std::initializer_list<Entry>{{root, "R"}, {b, "B"}, {a1, "A1"}, {a, "A"}})
    AddRecorder(*go, j, label);
  root->SetActive(true);
  EXPECT_EQ(j, (Journal{"R.Awake", "R.OnEnable", "A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "B.Awake",
                        "B.OnEnable"}));
}

namespace {
struct Thrower : engine::Behaviour {
  int updates = 0;
  void Update() override {
    ++updates;
    throw std::runtime_error("boom");
  }
};
}  // namespace

TEST(Lifecycle, ThrowingCallbackIsLoggedAndTheLoopGoesOn) {
  Journal j;
  Runtime runtime;
  engine::LogCapture log;
  auto* thrower = GameObject::Create("Bad")->AddComponent<Thrower>();
  auto* other = AddRecorder(*GameObject::Create("Good"), j, "G");
  runtime.RunFrames(2);
  EXPECT_EQ(thrower->updates, 2);
  EXPECT_EQ(other->updates, 2);
  EXPECT_TRUE(log.Contains("'Bad' Update threw: boom"));
}

namespace {
// A prop that only counts its frames: it takes Update and no other step.
struct Ticker : engine::Behaviour {
  int updates = 0;
  void Update() override { ++updates; }
};
// A figure that poses after the others: LateUpdate only.
struct Poser : engine::Behaviour {
  int lates = 0;
  void LateUpdate() override { ++lates; }
};
struct Still : engine::Behaviour {};
}  // namespace

// Only what overrides a step is called for it after its first frame, in the order enabled, and a
// behaviour re-enabled or copied does not come back to a step it never took.
TEST(Lifecycle, EachStepCallsOnlyTheBehavioursThatTakeIt) {
  Runtime runtime;
  engine::Lifecycle& life = runtime.lifecycle();
  GameObject* go = GameObject::Create("Props");
  auto* ticker = go->AddComponent<Ticker>();
  auto* poser = go->AddComponent<Poser>();
  auto* still = go->AddComponent<Still>();
  EXPECT_EQ(life.stepCount(engine::Lifecycle::kUpdateStep), 3u) << "not known until each has been called once";
  runtime.RunFrames(2, 0.02);
  runtime.lifecycle().Compact();
  EXPECT_EQ(life.stepCount(engine::Lifecycle::kFixedStep), 0u);
  EXPECT_EQ(life.stepCount(engine::Lifecycle::kUpdateStep), 1u);
  EXPECT_EQ(life.stepCount(engine::Lifecycle::kLateStep), 1u);
  EXPECT_EQ(ticker->updates, 2);
  EXPECT_EQ(poser->lates, 2);

  still->SetEnabled(false);
  still->SetEnabled(true);
  poser->SetEnabled(false);
  poser->SetEnabled(true);
  GameObject* copy = engine::Object::Instantiate(*go);
  EXPECT_EQ(life.stepCount(engine::Lifecycle::kUpdateStep), 2u) << "the ticker and its copy";
  EXPECT_EQ(life.stepCount(engine::Lifecycle::kLateStep), 2u) << "the poser, back, and its copy";
  runtime.RunFrames(3, 0.02);
  EXPECT_EQ(ticker->updates, 5);
  EXPECT_EQ(poser->lates, 5);
  EXPECT_EQ(copy->GetComponent<Ticker>()->updates, 2 + 3) << "copied with its count, then ticking on";
}

namespace {
// Sorts behaviours by the name of their object: "A…" into group 0, "B…" into 1, the rest past
// the groups a benchmark asked for.
int sortedCalls = 0;
std::size_t GroupByName(const engine::Behaviour& b) {
  ++sortedCalls;
  return b.name()[0] == 'A' ? 0 : b.name()[0] == 'B' ? 1 : 7;
}
}  // namespace

TEST(Lifecycle, ProfiledGroupsSortEachCallAndLeaveTheUngroupedUntimed) {
  Journal j;  // outlives the runtime, whose teardown still writes to it
  Runtime runtime;
  auto* a = AddRecorder(*GameObject::Create("A"), j, "A");
  auto* c = AddRecorder(*GameObject::Create("C"), j, "C");
  AddRecorder(*GameObject::Create("B"), j, "B");
  // A third slot past the two groups stays as it was: the ungrouped are not timed.
  engine::Lifecycle::GroupTime groups[3];
  groups[2].calls = -1;
  sortedCalls = 0;
  runtime.lifecycle().ProfileByGroup(&GroupByName, groups, 2);
  runtime.Frame(0.02);  // one physics step: FixedUpdate, Update and LateUpdate of three behaviours
  EXPECT_EQ(sortedCalls, 9);
  EXPECT_EQ(groups[0].calls, 3);
  EXPECT_EQ(groups[1].calls, 3);
  EXPECT_EQ(groups[2].calls, -1);
  EXPECT_EQ(groups[2].ms, 0.0);
  EXPECT_EQ(a->updates, 1);
  EXPECT_EQ(c->updates, 1) << "an ungrouped behaviour still runs";

  runtime.lifecycle().ProfileByGroup(nullptr, nullptr, 0);
  runtime.Frame(0.02);
  EXPECT_EQ(sortedCalls, 9) << "stopped, nothing is sorted any more";
  EXPECT_EQ(groups[0].calls, 3);
  EXPECT_EQ(a->updates, 2);
}
