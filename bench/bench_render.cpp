// One rendered frame of the Showcase scene at 1280×720 with 500 humanoids and 2,000 props placed
// round the road, at each quality level of the project. Frame time here is software GL and only
// compares levels; draw calls and triangles (the counters) are what a phone pays for.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "engine/app/window.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/reflect/content.h"
#include "engine/reflect/load_error.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/virtual_camera_system.h"

namespace {

// Holds the populated scene and what draws it. The constructor does all the setup in order:
// window, content, quality levels, scene, then the extra objects. Each early return leaves ready
// false, so a caller must check ready before touching quality or the renderer; quality is still
// null if the setup stopped before it was made.
struct Level {
  engine::Runtime runtime;
  engine::Window window;
  engine::VirtualCameraSystem cameras;
  std::unique_ptr<engine::Content> content;
  std::unique_ptr<engine::QualitySettings> quality;
  bool ready = false;
  std::string error;  // why it is not ready

  Level() {
    if (!window.Open("bench", 1280, 720, true, error)) return;
    runtime.AddSubsystem(&cameras);  // the frames are drawn from the scene's camera rig
    auto opened = engine::Content::Open(engine::Content::DefaultRoot());
    if (!opened) {
      error = opened.error().what();
      return;
    }
    content = std::move(*opened);
    auto levels = engine::QualitySettings::FromProject(content->project());
    if (!levels) {
      error = levels.error().what();
      return;
    }
    quality = std::make_unique<engine::QualitySettings>(std::move(*levels));
    content->RegisterScenes(runtime.scenes());
    const int showcase = runtime.scenes().IndexOf("Showcase");
    if (showcase < 0) {
      error = "the content has no scene 'Showcase'";
      return;
    }
    if (!runtime.scenes().LoadNow(showcase, &error)) return;
    engine::AssetRegistry& assets = content->assets();
    const auto figure = engine::AssetRef<engine::Mesh>("meshes/humanoid", *assets.Load<engine::Mesh>("meshes/humanoid"));
    const auto plain = engine::AssetRef<engine::Material>("materials/plain", *assets.Load<engine::Material>("materials/plain"));
    const char* props[] = {"meshes/tree", "meshes/rock", "meshes/barrel", "meshes/crate", "meshes/lamp_post"};
    // The fixed seed repeats the same sequence of positions on each run, so the counters can be
    // compared between runs. The order of the place calls is part of the layout: adding one
    // earlier shifts every object after it.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-90.0f, 90.0f);
    auto place = [&](const engine::AssetRef<engine::Mesh>& mesh, const char* name) {
      engine::GameObject* go = engine::GameObject::Create(name);
      // Braces evaluate left to right, so x always takes the first draw and z the second.
      go->transform().SetPosition({spread(random), 3.0f, spread(random)});
      auto* r = go->AddComponent<engine::MeshRenderer>();
      r->mesh = mesh;
      r->sharedMaterial = plain;
    };
    for (int i = 0; i < 500; ++i) place(figure, "Zombie");
    // The remainder cycles through the five meshes, 400 of each: i = 7 gives index 2, the barrel.
    for (int i = 0; i < 2000; ++i) {
      const char* path = props[i % 5];
      place(engine::AssetRef<engine::Mesh>(path, *assets.Load<engine::Mesh>(path)), "Prop");
    }
    runtime.RunFrames(10, 1.0 / 60.0);
    ready = true;
  }
};

// Built on the first call and kept, so the quality levels share one scene and its setup is paid
// once. A failed setup is kept too, and each run then skips with the same error.
Level& TheLevel() {
  static Level level;
  return level;
}

void BM_ShowcaseFrame(benchmark::State& state) {
  Level& level = TheLevel();
  if (!level.ready) {
    state.SkipWithError(("the Showcase scene did not open: " + level.error).c_str());
    return;
  }
  const int index = int(state.range(0));
  if (index >= int(level.quality->levels().size())) {
    state.SkipWithError("no such quality level");
    return;
  }
  // The level is shared, so the quality of the previous run is still set until both the settings
  // and the renderer are given the new one.
  level.quality->SetLevel(index);
  engine::SceneRenderer& renderer = level.window.sceneRenderer();
  renderer.SetQuality(level.quality->current());
  // The runtime is not advanced here, so each iteration draws the same still scene and no game
  // update is timed.
  for (auto _ : state) {
    renderer.Render(1280, 720);
    level.window.renderer().ReadPixels(1, 1);  // waits for the frame to finish
  }
  state.SetLabel(level.quality->current().name);
  // Read once after the loop, so these are the renderer's latest figures, not divided by the
  // iterations.
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["triangles"] = double(renderer.stats().triangles);
  state.counters["shown"] = renderer.stats().visibleRenderers;
}
// Four runs, with arguments 0 to 3; a project with three levels skips the last.
BENCHMARK(BM_ShowcaseFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
