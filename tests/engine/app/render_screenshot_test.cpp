// Offscreen frames of small scenes, checked for what a player must see rather than exact pixels.
#include <gmock/gmock.h>

#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/app/window.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/effect_batch.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/screenshot.h"
#include "engine/render/skinned_source.h"
#include "engine/render/virtual_camera.h"
#include "engine/render/virtual_camera_system.h"

using engine::GameObject;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// A unit cube, counter-clockwise from outside, as the generators make them.
engine::MeshData Cube() {
  engine::MeshData d;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    const glm::vec3 a = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 b = glm::cross(n, a);
    const auto base = std::uint32_t(d.positions.size());
    const glm::vec3 corners[4] = {n - a - b, n + a - b, n + a + b, n - a + b};
    for (const glm::vec3& c : corners) {
      d.positions.push_back(c * 0.5f);
      d.normals.push_back(n);
      d.uvs.push_back({0, 0});
    }
    // Seen from outside, corners 0, 2, 1 and 0, 3, 2 run counter-clockwise.
    for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) d.indices.push_back(base + i);
  }
  return d;
}

engine::QualityLevelSettings Quality(int shadowMapSize, float shadowDistance, int msaa) {
  engine::QualityLevelSettings q;
  q.shadowMapSize = shadowMapSize;
  q.shadowDistance = shadowDistance;
  q.msaa = msaa;
  q.drawDistance = 500.0f;
  return q;
}

struct Rgb {
  float r, g, b;
  float brightness() const { return (r + g + b) / 3.0f; }
};

class RenderTest : public testing::Test {
 protected:
  RenderTest() {
    std::string error;
    opened_ = window_.Open("test", kWidth, kHeight, true, error);
    EXPECT_TRUE(opened_) << error;
    cube_ = engine::AssetRef<engine::Mesh>("meshes/cube", std::make_shared<engine::Mesh>("cube", Cube()));
    engine::SceneRenderer& renderer = window_.sceneRenderer();
    renderer.SetQuality(Quality(1024, 60.0f, 0));
    GameObject* cam = GameObject::Create("Camera");
    camera_ = cam->AddComponent<engine::Camera>();
    cam->transform().SetPosition({0, 0, -6});
  }

  engine::AssetRef<engine::Material> Paint(const char* name, engine::Color color, bool lit = true) {
    auto m = std::make_shared<engine::Material>();
    m->SetName(name);
    m->color = color;
    m->lit = lit;
    return engine::AssetRef<engine::Material>(std::string("materials/") + name, m);
  }
  engine::MeshRenderer* Place(const char* name, const glm::vec3& at, const glm::vec3& scale,
                              const engine::AssetRef<engine::Material>& material) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = cube_;
    r->sharedMaterial = material;
    return r;
  }
  engine::Light* Sun(const glm::vec3& direction) {
    GameObject* go = GameObject::Create("Sun");
    go->transform().SetRotation(glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0)));
    return go->AddComponent<engine::Light>();
  }
  void Frame() {
    window_.sceneRenderer().Render(kWidth, kHeight);
    pixels_ = window_.renderer().ReadPixels(kWidth, kHeight);
    if (const char* dir = std::getenv("VORNHAUL_TEST_SHOTS")) {
      std::string error;
      engine::Screenshot::WritePng(std::string(dir) + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                                   kWidth, kHeight, pixels_, error);
    }
  }
  // Mean colour of a region given in fractions of the frame (top-left origin).
  Rgb At(float x0, float y0, float x1, float y1) const {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = int(y0 * kHeight); y < int(y1 * kHeight); ++y) {
      for (int x = int(x0 * kWidth); x < int(x1 * kWidth); ++x) {
        const std::uint8_t* p = &pixels_[(std::size_t(y) * kWidth + std::size_t(x)) * 4];
        r += p[0];
        g += p[1];
        b += p[2];
        ++n;
      }
    }
    return {float(r / n / 255.0), float(g / n / 255.0), float(b / n / 255.0)};
  }

  engine::Runtime runtime_;
  engine::Window window_;
  bool opened_ = false;
  engine::AssetRef<engine::Mesh> cube_;
  engine::Camera* camera_ = nullptr;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(RenderTest, ARedBoxInTheMiddleIsRed) {
  ASSERT_TRUE(opened_);
  Sun({0.3f, -1, 0.5f});
  Place("Box", {0, 0, 0}, {2, 2, 2}, Paint("red", {0.9f, 0.1f, 0.1f, 1}));
  Frame();
  const Rgb centre = At(0.45f, 0.45f, 0.55f, 0.55f);
  EXPECT_GT(centre.r, 0.3f);
  EXPECT_GT(centre.r, 2.0f * centre.g);
  EXPECT_GT(centre.r, 2.0f * centre.b);
  const Rgb corner = At(0.0f, 0.0f, 0.05f, 0.05f);  // the camera's background
  EXPECT_NEAR(corner.b, 0.85f, 0.05f);
}

TEST_F(RenderTest, TheShadowedGroundIsDarkerThanTheLitGround) {
  ASSERT_TRUE(opened_);
  camera_->transform().SetPosition({0, 6, -8});
  camera_->transform().LookAt({0, 0, 0});
  Sun({-1, -1, 0});  // from +X: the shadow falls towards -X
  Place("Ground", {0, -0.5f, 0}, {30, 1, 30}, Paint("grey", {0.7f, 0.7f, 0.7f, 1}));
  Place("Tower", {0, 1.5f, 0}, {1, 4, 1}, Paint("white", {1, 1, 1, 1}));
  Frame();
  // Left of the tower (its shadow) against right of it, at the same distance.
  const Rgb shadow = At(0.34f, 0.49f, 0.44f, 0.52f);
  const Rgb lit = At(0.58f, 0.49f, 0.68f, 0.52f);
  EXPECT_LT(shadow.brightness(), lit.brightness() * 0.8f) << shadow.brightness() << " vs " << lit.brightness();
}

TEST_F(RenderTest, FarAwayIsTheFogColour) {
  ASSERT_TRUE(opened_);
  Sun({0, -1, 1});
  auto* env = GameObject::Create("Env")->AddComponent<engine::Environment>();
  env->fogColor = {0.2f, 0.8f, 0.3f, 1};
  env->fogStart = 10;
  env->fogEnd = 100;
  Place("FarWall", {0, 0, 400}, {2000, 2000, 1}, Paint("blue", {0, 0, 1, 1}));
  Place("NearBox", {0, 0, 0}, {1, 1, 1}, Paint("blue", {0, 0, 1, 1}));
  Frame();
  const Rgb far = At(0.0f, 0.0f, 0.1f, 0.1f);
  EXPECT_NEAR(far.r, 0.2f, 0.03f);
  EXPECT_NEAR(far.g, 0.8f, 0.03f);
  EXPECT_NEAR(far.b, 0.3f, 0.03f);
  EXPECT_GT(At(0.48f, 0.48f, 0.52f, 0.52f).b, 0.3f);  // the near box keeps its own colour
}

TEST_F(RenderTest, AParticleBurstLightsUpItsRegion) {
  ASSERT_TRUE(opened_);
  GameObject* spot = GameObject::Create("Burst");
  auto* burst = spot->AddComponent<engine::ParticleSystem>();
  burst->settings.looping = false;
  burst->settings.bursts = {{0.0f, 40}};
  burst->settings.startLifetime = {2.0f, 2.0f};
  burst->settings.startSpeed = {0.0f, 0.3f};
  burst->settings.startSize = {0.5f, 0.7f};
  burst->settings.startColor = {1.0f, 0.6f, 0.1f, 1.0f};
  burst->settings.gravityModifier = 0.0f;
  burst->settings.blend = engine::EffectBlend::kAdditive;
  burst->Stop(true);
  Frame();
  const Rgb before = At(0.45f, 0.42f, 0.55f, 0.58f);
  burst->Play();
  runtime_.RunFrames(3, 1.0 / 60.0);
  Frame();
  const Rgb after = At(0.45f, 0.42f, 0.55f, 0.58f);
  EXPECT_GT(after.r, before.r + 0.05f) << before.r << " -> " << after.r;
  EXPECT_GT(window_.sceneRenderer().stats().effectQuads, 30);
  EXPECT_LT(At(0.0f, 0.0f, 0.1f, 0.1f).r, 0.5f);  // far from it, the background is untouched
}

TEST_F(RenderTest, ManyCopiesOfOneMeshAndMaterialTakeFewDrawCallsAndQualityPicksTheShadowMap) {
  ASSERT_TRUE(opened_);
  Sun({0.3f, -1, 0.5f});
  camera_->transform().SetPosition({0, 30, -40});
  camera_->transform().LookAt({0, 0, 0});
  const auto crate = Paint("crate", {0.6f, 0.4f, 0.2f, 1});
  for (int i = 0; i < 500; ++i) Place("Crate", {float(i % 25) * 2.0f - 25.0f, 0, float(i / 25) * 2.0f - 20.0f}, {1, 1, 1}, crate);
  Frame();
  const engine::RenderStats& stats = window_.sceneRenderer().stats();
  EXPECT_EQ(stats.visibleRenderers, 500);
  EXPECT_LE(stats.drawCalls, 3);  // shadow, colour, final
  EXPECT_GE(stats.triangles, 500u * 12u);
  EXPECT_EQ(stats.shadowMapSize, 1024);
  window_.sceneRenderer().SetQuality(Quality(512, 40.0f, 0));
  Frame();
  EXPECT_EQ(window_.sceneRenderer().stats().shadowMapSize, 512);
  const Rgb crates = At(0.45f, 0.45f, 0.55f, 0.55f);
  for (int samples : {4, 8}) {
    window_.sceneRenderer().SetQuality(Quality(0, 40.0f, samples));
    Frame();
    EXPECT_EQ(window_.sceneRenderer().stats().shadowMapSize, 0);
    EXPECT_LE(window_.sceneRenderer().stats().drawCalls, 2);
    // Multisampled, the same crates are still there.
    EXPECT_NEAR(At(0.45f, 0.45f, 0.55f, 0.55f).brightness(), crates.brightness(), 0.1f) << samples;
  }
}

TEST_F(RenderTest, AnInstanceMaterialIsNamedSoAndRepaintsOnlyItsObject) {
  ASSERT_TRUE(opened_);
  Sun({0, -1, 1});
  const auto red = Paint("car_red", {0.9f, 0.1f, 0.1f, 1}, false);
  engine::MeshRenderer* left = Place("Left", {-1.5f, 0, 0}, {1.5f, 1.5f, 1.5f}, red);
  Place("Right", {1.5f, 0, 0}, {1.5f, 1.5f, 1.5f}, red);
  engine::Material& paint = left->material();
  EXPECT_EQ(paint.name(), "car_red (Instance)");
  EXPECT_EQ(left->sharedMaterial->name(), "car_red");
  paint.color = {0.1f, 0.2f, 0.9f, 1};
  Frame();
  const Rgb l = At(0.33f, 0.45f, 0.4f, 0.55f);
  const Rgb r = At(0.6f, 0.45f, 0.67f, 0.55f);
  EXPECT_GT(l.b, l.r);
  EXPECT_GT(r.r, r.b);
}

}  // namespace

namespace {

// Two stacked cubes, the lower weighted to bone 0 and the upper to bone 1.
engine::MeshData SkinnedBar() {
  engine::MeshData bar;
  for (int part = 0; part < 2; ++part) {
    engine::MeshData cube = Cube();
    cube.boneIndices.assign(cube.positions.size(), glm::ivec4(part, 0, 0, 0));
    cube.boneWeights.assign(cube.positions.size(), glm::vec4(1, 0, 0, 0));
    if (part == 0) {
      bar = cube;
    } else {
      bar.Append(cube, {0, 1.2f, 0});
    }
  }
  return bar;
}

// A skinned figure as the renderer sees one: a mesh, a material, where it stands and two bones.
struct Figure : engine::SkinnedSource {
  Figure(const engine::Mesh* m, const engine::Material* paint, const glm::vec3& at = glm::vec3(0.0f),
         bool shadows = true)
      : mesh(m), material(paint), model(glm::translate(glm::mat4(1.0f), at)), castShadows(shadows) {
    RegisterSkinned();
  }
  ~Figure() override { UnregisterSkinned(); }
  Figure(const Figure&) = delete;
  Figure& operator=(const Figure&) = delete;
  bool Draw(engine::SkinnedDraw& out) override {
    out = {mesh, material, model, &skin, castShadows};
    return true;
  }
  const engine::Mesh* mesh;
  const engine::Material* material;
  glm::mat4 model;
  bool castShadows;
  std::vector<glm::mat4> skin = {glm::mat4(1.0f), glm::mat4(1.0f)};
};

// Moving bone 1's skin matrix moves only the upper cube, on the GPU.
TEST_F(RenderTest, SkinnedMeshesFollowTheirBones) {
  ASSERT_TRUE(opened_);
  Sun({0.3f, -1, 0.5f});
  auto mesh = std::make_shared<engine::Mesh>("bar", SkinnedBar());
  auto paint = Paint("red", {0.9f, 0.1f, 0.1f, 1}, false);
  Figure source(mesh.get(), paint.get());
  camera_->transform().SetPosition({0, 0.6f, -6});
  Frame();
  const float upperLeft = At(0.47f, 0.3f, 0.53f, 0.36f).r;
  EXPECT_GT(upperLeft, 0.5f);  // the upper cube over the lower one
  source.skin[1] = glm::translate(glm::mat4(1.0f), glm::vec3(2.0f, 0, 0));
  Frame();
  EXPECT_LT(At(0.47f, 0.3f, 0.53f, 0.36f).r, 0.5f);   // moved away
  EXPECT_GT(At(0.47f, 0.55f, 0.53f, 0.62f).r, 0.5f);  // the lower cube stayed
  EXPECT_GT(At(0.62f, 0.3f, 0.72f, 0.36f).r, 0.5f);   // now to the right
}

// A crowd of one kind is one draw however many there are, and each keeps its own pose: the left
// figure's upper cube is raised, the right one's is not.
TEST_F(RenderTest, ACrowdOfOneSkinnedMeshIsOneDrawWithEachFigureInItsOwnPose) {
  ASSERT_TRUE(opened_);
  Sun({0.3f, -1, 0.5f});
  auto mesh = std::make_shared<engine::Mesh>("bar", SkinnedBar());
  auto paint = Paint("red", {0.9f, 0.1f, 0.1f, 1}, false);
  std::vector<std::unique_ptr<Figure>> crowd;
  crowd.push_back(std::make_unique<Figure>(mesh.get(), paint.get(), glm::vec3(-1.5f, 0, 0)));
  crowd.back()->skin[1] = glm::translate(glm::mat4(1.0f), glm::vec3(0, 1.0f, 0));
  crowd.push_back(std::make_unique<Figure>(mesh.get(), paint.get(), glm::vec3(1.5f, 0, 0)));
  // The rest stand far behind, small in the frame but in view.
  for (int i = 0; i < 298; ++i)
    crowd.push_back(std::make_unique<Figure>(mesh.get(), paint.get(),
                                             glm::vec3(float(i % 30) * 3.0f - 45.0f, -4.0f, 80.0f + float(i / 30) * 3.0f)));
  camera_->transform().SetPosition({0, 0.6f, -6});
  Frame();
  const engine::RenderStats& stats = window_.sceneRenderer().stats();
  EXPECT_EQ(stats.visibleRenderers, 300);
  EXPECT_LE(stats.drawCalls, 3);  // shadow, colour, final
  // Left figure: its upper cube lifted off the lower one, a gap where they met.
  EXPECT_GT(At(0.35f, 0.2f, 0.4f, 0.3f).r, 0.5f);
  EXPECT_LT(At(0.35f, 0.4f, 0.4f, 0.47f).r, 0.5f);
  // Right figure: the two cubes touch, nothing up where the left one's top went.
  EXPECT_GT(At(0.6f, 0.4f, 0.65f, 0.47f).r, 0.5f);
  EXPECT_LT(At(0.6f, 0.2f, 0.65f, 0.3f).r, 0.5f);
}

// Far away a figure is drawn with its simpler skinned mesh; one whose simpler mesh is not skinned
// on the same bones keeps the full one, which would otherwise lose its pose.
TEST_F(RenderTest, FarFiguresUseTheirSimplerSkinnedMeshOnlyWhenItHasTheSameBones) {
  ASSERT_TRUE(opened_);
  auto skinned = [](engine::MeshData d, int bones) {
    d.boneIndices.assign(d.positions.size(), glm::ivec4(0));
    d.boneWeights.assign(d.positions.size(), glm::vec4(1, 0, 0, 0));
    d.bones.resize(std::size_t(bones));
    return d;
  };
  engine::MeshData detailed = Cube();
  for (int i = 1; i < 10; ++i) detailed.Append(Cube(), {0, 0, 0});  // ten cubes' worth of triangles
  struct Case {
    const char* what;
    int lodBones;
    bool lodSkinned;
    float distance;
    std::uint64_t triangles;
  };
  const std::vector<Case> cases = {{"near", 2, true, 10.0f, 120},
                                   {"far", 2, true, 60.0f, 12},
                                   {"far, simpler mesh on other bones", 3, true, 60.0f, 120},
                                   {"far, simpler mesh not skinned", 2, false, 60.0f, 120}};
  auto paint = Paint("grey", {0.5f, 0.5f, 0.5f, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto mesh = std::make_shared<engine::Mesh>("figure", skinned(detailed, 2));
    mesh->SetLod(25.0f, std::make_shared<engine::Mesh>("figure (lod)", c.lodSkinned ? skinned(Cube(), c.lodBones) : Cube()));
    Figure figure(mesh.get(), paint.get(), glm::vec3(0, 0, c.distance - 6.0f), false);
    Frame();
    EXPECT_EQ(window_.sceneRenderer().stats().triangles, c.triangles);
  }
}

}  // namespace

namespace {

// The camera itself looks away from the box; the live rig, posed after LateUpdate, looks at it.
TEST_F(RenderTest, TheFrameIsDrawnFromTheLiveVirtualCamera) {
  ASSERT_TRUE(opened_);
  Sun({0.3f, -1, 0.5f});
  engine::Transform& box = Place("Box", {20, 0, 0}, {2, 2, 2}, Paint("red", {0.9f, 0.1f, 0.1f, 1}, false))->transform();
  engine::VirtualCameraSystem cameras;
  runtime_.AddSubsystem(&cameras);
  auto* rig = GameObject::Create("Rig")->AddComponent<engine::VirtualCamera>();
  rig->follow = &box;
  rig->lookAt = &box;
  rig->followOffset = {0, 0, -6};
  runtime_.RunFrames(1);
  Frame();
  const Rgb centre = At(0.45f, 0.45f, 0.55f, 0.55f);
  EXPECT_GT(centre.r, 0.5f);
  EXPECT_GT(centre.r, 2.0f * centre.b);
  runtime_.RemoveSubsystem(&cameras);
}

}  // namespace
