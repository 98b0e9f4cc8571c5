// Level-1 as the game ships it, drawn offscreen at 1280×720 at High quality from the car's own
// camera, with 300 of the game's zombies awake in front of it (the level's mix of kinds, the
// level's own population cleared): the draw calls and triangles of that frame, which are what a
// phone pays for, beside those of the same view without the horde. Frame time here is software GL.
// With VORNHAUL_BENCH_SCREENSHOT=FILE.png the measured frame is also written out, to look at.
#include <benchmark/benchmark.h>


#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/window.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/reflect/content.h"
#include "engine/reflect/project_settings.h"
#include "engine/reflect/template_library.h"
#include "engine/render/camera.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/virtual_camera_system.h"
#include "game/state/static_script.h"
#include "level_one_stage.h"
#include "game/zombies/zombie.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kHorde = 300;
constexpr const char* kQuality = "High";
// What a level view may cost with every zombie in it.
constexpr int kDrawCallBudget = 150;
constexpr double kTriangleBudget = 300000;
constexpr std::uint64_t kSceneHash = 0x3e7e1;
constexpr std::uint64_t kPlacementSeed = 20261226u;
constexpr double kFrame = 1.0 / 60.0;
// Level-1's own mix of kinds, out of 300: its spawn points name 444 plain zombies, 49 jumpers,
// 40 runners, 23 toxic ones and 16 bosses.
struct Kind {
  const char* name;
  int count;
};
constexpr std::array<Kind, 5> kKinds{{{"ZombieSimple", 233}, {"ZombieJumper", 26}, {"ZombieRunner", 21}, {"ZombieToxic", 12}, {"ZombieBoss", 8}}};
// Where the horde stands: ahead of the camera, within this many metres of it, and no nearer the
// car than a zombie that must not reach it before the frame is drawn.
constexpr float kNearest = 12.0f;
constexpr float kFarthest = 70.0f;
constexpr float kClearOfCar = 8.0f;
constexpr float kBodyMiddle = bench::LevelOneStage::kBodyMiddle;
// Frames after the wake: every zombie walking, its animation under way.
constexpr int kWarmupFrames = 20;

class HordeView {
 public:
  HordeView() {
    engine::Log::SetLevel(engine::LogLevel::Error);
    runtime_.random().InitState(kPlacementSeed);
    if (!window_.Open("bench", kWidth, kHeight, true, problem_)) {
      problem_ = "no offscreen GL surface: " + problem_;
      return;
    }
    auto opened = engine::Content::Open(engine::Content::DefaultRoot());
    if (!opened) {
      problem_ = std::string("the content did not open: ") + opened.error().what();
      return;
    }
    content_ = std::move(*opened);
    auto levels = engine::QualitySettings::FromProject(content_->project());
    if (!levels) {
      problem_ = levels.error().what();
      return;
    }
    quality_ = std::make_unique<engine::QualitySettings>(std::move(*levels));
    if (!quality_->SetLevel(kQuality)) {
      problem_ = std::string("the project has no quality level ") + kQuality;
      return;
    }
    window_.sceneRenderer().SetQuality(quality_->current());
    std::array<std::uint32_t, 32> masks{};
    for (int layer = 0; layer < 32; ++layer) masks[std::size_t(layer)] = content_->project().CollisionMask(layer);
    physics_.SetLayerMasks(masks);
    // In the game's order: physics, navigation, the controls, then the cameras posed for the frame.
    runtime_.AddSubsystem(&physics_);
    runtime_.AddSubsystem(&nav_);
    runtime_.AddSubsystem(&input_);
    runtime_.AddSubsystem(&cameras_);
    std::vector<std::string> kinds;
    for (const Kind& kind : kKinds) kinds.push_back(kind.name);
    car_ = bench::LevelOneStage::Set(runtime_, *content_, nav_, kinds, bench::LevelOneStage::CacheDir("bench_horde_view"), kSceneHash, problem_);
    if (car_ == nullptr) return;
    // The level's colliders join the physics queries, the camera settles behind the car.
    for (int i = 0; i < 30; ++i) runtime_.Frame(kFrame);
    if (engine::Camera::main() == nullptr) {
      problem_ = "Level-1 has no camera";
      return;
    }
    Draw();
    levelDrawCalls_ = window_.sceneRenderer().stats().drawCalls;
    levelTriangles_ = double(window_.sceneRenderer().stats().triangles);
    Place();
    if (!problem_.empty()) return;
    WakeAll();
    for (int i = 0; i < kWarmupFrames; ++i) runtime_.Frame(kFrame);
    if (const int shown = InView(); shown != kHorde)
      problem_ = std::to_string(shown) + " of " + std::to_string(kHorde) + " zombies awake in view after the warm-up";
  }
  ~HordeView() {
    runtime_.scenes().UnloadAll();
    game::StaticScript::Reset();
    runtime_.RemoveSubsystem(&cameras_);
    runtime_.RemoveSubsystem(&input_);
    runtime_.RemoveSubsystem(&nav_);
    runtime_.RemoveSubsystem(&physics_);
    content_.reset();
    window_.Close();
  }
  HordeView(const HordeView&) = delete;
  HordeView& operator=(const HordeView&) = delete;

  const std::string& problem() const { return problem_; }
  engine::Window& window() { return window_; }
  int levelDrawCalls() const { return levelDrawCalls_; }
  double levelTriangles() const { return levelTriangles_; }

  /// One frame of the view, waited for.
  void Draw() {
    window_.sceneRenderer().Render(kWidth, kHeight);
    window_.renderer().ReadPixels(1, 1);
  }

  /// Zombies alive, awake, their skin shown and their middle inside the picture.
  int InView() const {
    const glm::mat4 viewProjection = ViewProjection();
    int shown = 0;
    for (const engine::Ref<game::Zombie>& ref : horde_) {
      const game::Zombie* zombie = ref.get();
      if (zombie == nullptr || zombie->triggered || !zombie->awake() || !zombie->curSkin || !zombie->curSkin->activeSelf()) continue;
      if (Inside(viewProjection, zombie->transform().position() + glm::vec3(0.0f, kBodyMiddle, 0.0f), 1.0f)) ++shown;
    }
    return shown;
  }

 private:
  static glm::mat4 ViewProjection() {
    const engine::Camera& camera = *engine::Camera::main();
    return camera.ProjectionMatrix(float(kWidth) / float(kHeight)) * camera.ViewMatrix();
  }
  static bool Inside(const glm::mat4& viewProjection, const glm::vec3& point, float edge) {
    const glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
    if (clip.w <= 0.0f) return false;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return std::abs(ndc.x) < edge && std::abs(ndc.y) < edge && std::abs(ndc.z) < 1.0f;
  }

  // Points on the navigation mesh ahead of the camera, well inside the picture (they walk a little
  // before the frame), clear of the car and of solid props.
  void Place() {
    const engine::NavMesh& mesh = *nav_.navMesh();
    const engine::Camera& camera = *engine::Camera::main();
    const glm::mat4 viewProjection = ViewProjection();
    const glm::vec3 eye = camera.transform().position();
    glm::vec3 forward = camera.transform().forward();
    forward.y = 0.0f;
    forward = glm::normalize(forward);
    const glm::vec3 right(forward.z, 0.0f, -forward.x);
    const glm::vec3 car = car_->transform().position();
    const float halfWidth = std::tan(glm::radians(camera.fieldOfView) * 0.5f) * float(kWidth) / float(kHeight);
    const glm::vec3 reach(1.0f, 10.0f, 1.0f);
    engine::Random dice(kPlacementSeed);
    std::size_t kind = 0;
    int ofKind = 0;
    for (int tries = 0; int(horde_.size()) < kHorde && tries < kHorde * 100; ++tries) {
      const float ahead = dice.Range(kNearest, kFarthest);
      const float side = dice.Range(-1.0f, 1.0f) * ahead * halfWidth * 0.8f;
      glm::vec3 wanted = eye + forward * ahead + right * side;
      wanted.y = car.y;
      glm::vec3 at;
      if (!mesh.SamplePosition(wanted, reach, at) || glm::distance(at, car) < kClearOfCar) continue;
      if (!Inside(viewProjection, at + glm::vec3(0.0f, kBodyMiddle, 0.0f), 0.85f) || bench::LevelOneStage::Blocked(physics_, at, overlaps_)) continue;
      const float turn = dice.Range(0.0f, glm::two_pi<float>());
      engine::GameObject* body =
          content_->templates().Instantiate(kKinds[kind].name, at, glm::angleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f)));
      game::Zombie* zombie = body != nullptr ? body->GetComponent<game::Zombie>() : nullptr;
      if (zombie == nullptr) {
        problem_ = std::string("the ") + kKinds[kind].name + " template made no zombie";
        return;
      }
      horde_.emplace_back(zombie);
      if (++ofKind == kKinds[kind].count) {
        ++kind;
        ofKind = 0;
      }
    }
    if (int(horde_.size()) < kHorde)
      problem_ = "room for only " + std::to_string(horde_.size()) + " of " + std::to_string(kHorde) + " zombies in view";
  }

  // As the game wakes them: an activation volume (a trigger sphere on a kinematic body) over the
  // car, wide enough for the whole view.
  void WakeAll() {
    engine::GameObject* volume = engine::GameObject::Create("HordeViewActivation");
    volume->SetLayer(game::Zombie::kActivationLayer);
    volume->transform().SetPosition(car_->transform().position());
    auto* sphere = volume->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = kFarthest + 20.0f;
    volume->AddComponent<engine::Rigidbody>()->isKinematic = true;
    runtime_.Frame(kFrame);
  }

  engine::Runtime runtime_;
  engine::Window window_;
  engine::PhysicsWorld physics_;
  engine::NavigationSystem nav_;
  engine::InputSystem input_;
  engine::VirtualCameraSystem cameras_;
  std::vector<engine::Collider*> overlaps_;
  std::unique_ptr<engine::Content> content_;
  std::unique_ptr<engine::QualitySettings> quality_;
  std::string problem_;
  engine::GameObject* car_ = nullptr;
  std::vector<engine::Ref<game::Zombie>> horde_;
  int levelDrawCalls_ = 0;
  double levelTriangles_ = 0.0;
};

void BM_LevelOneHordeInView(benchmark::State& state) {
  HordeView view;
  if (!view.problem().empty()) {
    state.SkipWithError(view.problem().c_str());
    return;
  }
  for (auto _ : state) view.Draw();
  const engine::RenderStats& stats = view.window().sceneRenderer().stats();
  state.SetLabel(kQuality);
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = double(stats.triangles);
  state.counters["zombies_in_view"] = view.InView();
  state.counters["level_draw_calls"] = view.levelDrawCalls();
  state.counters["level_triangles"] = view.levelTriangles();
  if (const char* path = std::getenv("VORNHAUL_BENCH_SCREENSHOT"); path != nullptr && *path != '\0') {
    std::string error;
    if (!engine::Screenshot::WritePng(path, kWidth, kHeight, view.window().renderer().ReadPixels(kWidth, kHeight), error))
      state.SkipWithError(("the frame was not written: " + error).c_str());
  }
  if (stats.drawCalls >= kDrawCallBudget || double(stats.triangles) >= kTriangleBudget)
    state.SkipWithError((std::to_string(stats.drawCalls) + " draw calls and " + std::to_string(stats.triangles) +
                         " triangles: over the level view's budget")
                            .c_str());
}

}  // namespace

BENCHMARK(BM_LevelOneHordeInView)->Unit(benchmark::kMillisecond);
