// The engine core's costs per frame: behaviour callbacks, routine resumes, cloning, and the run
// report's time histograms.
#include <benchmark/benchmark.h>

#include "engine/core/behaviour.h"
#include "engine/core/log_histogram.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace {

struct Ticker : engine::Behaviour {
  int fixed = 0;
  int frames = 0;
  void FixedUpdate() override { ++fixed; }
  void Update() override { ++frames; }
};

struct Waiter : engine::Behaviour {
  int resumes = 0;
  engine::Routine Loop() {
    for (;;) {
      ++resumes;
      co_await engine::NextFrame();
    }
  }
  void Start() override { StartRoutine(Loop()); }
};

struct Linked : engine::Behaviour {
  engine::Ref<engine::GameObject> root;
  engine::Ref<Linked> next;
  float tuning[8] = {};
};

// A frame with one physics step: every behaviour gets FixedUpdate and Update.
void BM_FrameLoop5000Behaviours(benchmark::State& state) {
  engine::Runtime runtime;
  for (int i = 0; i < 5000; ++i) engine::GameObject::Create("Ticker")->AddComponent<Ticker>();
  runtime.Frame(0.02);
  for (auto _ : state) runtime.Frame(0.02);
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_FrameLoop5000Behaviours);

void BM_RoutineResumedPerFrame5000(benchmark::State& state) {
  engine::Runtime runtime;
  for (int i = 0; i < 5000; ++i) engine::GameObject::Create("Waiter")->AddComponent<Waiter>();
  runtime.Frame(1.0 / 60.0);
  for (auto _ : state) runtime.Frame(0.0);  // no physics step: the frame is the resumes
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_RoutineResumedPerFrame5000);

// A 50-object template (a root, 7 branches of 7), each object with a behaviour whose handles
// point inside it; cloned into the scene, then destroyed and freed at the end of a frame.
void BM_InstantiateDestroy50(benchmark::State& state) {
  engine::Runtime runtime;
  engine::GameObject* prefab = engine::GameObject::CreateTemplate("Prefab");
  Linked* last = prefab->AddComponent<Linked>();
  last->root = prefab;
  for (int b = 0; b < 7; ++b) {
    engine::GameObject* branch = engine::GameObject::Create("Branch", &prefab->transform());
    for (int l = 0; l < 7; ++l) {
      engine::GameObject* go = l == 0 ? branch : engine::GameObject::Create("Leaf", &branch->transform());
      Linked* link = go->AddComponent<Linked>();
      link->root = prefab;
      link->next = last;
      last = link;
    }
  }
  for (auto _ : state) {
    engine::GameObject* copy = engine::Object::Instantiate(*prefab);
    engine::Object::Destroy(copy);
    runtime.Frame(0.0);
  }
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_InstantiateDestroy50);

// What a report adds to each frame: a sample for each of its three time histograms.
void BM_LogHistogramAdd(benchmark::State& state) {
  engine::LogHistogram histogram;
  engine::Random random(3);
  double samples[256];
  for (double& s : samples) s = 0.05 + double(random.value());
  std::size_t i = 0;
  for (auto _ : state) histogram.Add(samples[i++ & 255]);
  benchmark::DoNotOptimize(histogram.count());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogHistogramAdd);

}  // namespace
