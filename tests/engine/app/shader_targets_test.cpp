// Every shader program the window's renderers build, compiled and linked by glslangValidator for
// desktop GL 3.3 core and for OpenGL ES 3.0: a source that only one of the two accepts would show
// up on a phone first, as a black screen. The sources come from the lists the renderers build from.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/debug_overlay.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shader_program.h"
#include "engine/ui/ui_renderer.h"

namespace {

using engine::ShaderProgram;
using engine::ShaderSource;
using engine::ShaderTarget;

struct Validation {
  int exitCode;
  std::string output;
};

std::string FileName(const std::string& name) {
  std::string out;
  for (char c : name) out += (c == ' ' ? '_' : c);
  return out;
}

class ShaderTargets : public testing::Test {
 protected:
  void SetUp() override {
    if (std::string(GLSLANG_VALIDATOR).empty())
      GTEST_SKIP() << "glslangValidator is not installed (scripts/deps installs Debian's glslang-tools)";
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("vornhaul-shaders-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  // Both stages with `vertexHeader` / `fragmentHeader` in front, compiled and linked together.
  Validation Validate(const ShaderSource& source, const std::string& tag, const std::string& vertexHeader,
                      const std::string& fragmentHeader) const {
    const std::filesystem::path vert = folder_ / (FileName(source.name) + "." + tag + ".vert");
    const std::filesystem::path frag = folder_ / (FileName(source.name) + "." + tag + ".frag");
    std::ofstream(vert) << vertexHeader << source.vertex;
    std::ofstream(frag) << fragmentHeader << source.fragment;
    const std::string command =
        std::string(GLSLANG_VALIDATOR) + " -l '" + vert.string() + "' '" + frag.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char chunk[512];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
  }

  static std::vector<ShaderSource> EveryProgram() {
    std::vector<ShaderSource> all = engine::SceneRenderer::ShaderSources();
    for (const ShaderSource& s : engine::UiRenderer::ShaderSources()) all.push_back(s);
    for (const ShaderSource& s : engine::DebugOverlay::ShaderSources()) all.push_back(s);
    return all;
  }

  std::filesystem::path folder_;
};

TEST_F(ShaderTargets, EveryProgramCompilesAndLinksForDesktopGlAndForOpenGlEs) {
  const std::vector<ShaderSource> programs = EveryProgram();
  // The scene's eight, the interface's and the debug overlay's.
  ASSERT_EQ(programs.size(), 10u);
  struct Target {
    ShaderTarget target;
    const char* tag;
  };
  for (const Target t : {Target{ShaderTarget::kDesktop, "desktop"}, Target{ShaderTarget::kEs, "es"}}) {
    const std::string prelude = ShaderProgram::Prelude(t.target);
    for (const ShaderSource& program : programs) {
      const Validation v = Validate(program, t.tag, prelude, prelude);
      EXPECT_EQ(v.exitCode, 0) << "the " << program.name << " program for " << t.tag << ":\n" << v.output;
    }
  }
}

// The check has teeth: the ES rules the prelude answers are enforced. Without its precision lines
// the surface's fragment shader (floats, a shadow sampler) is refused for ES, and a vertex output
// the fragment stage reads with another type fails the link.
TEST_F(ShaderTargets, TheValidatorRefusesWhatAPhonesCompilerWould) {
  const ShaderSource surface = engine::SceneRenderer::ShaderSources().front();
  ASSERT_EQ(surface.name, "surface");
  const std::string es = ShaderProgram::Prelude(ShaderTarget::kEs);
  const Validation bare = Validate(surface, "bare-es", es, "#version 300 es\n");
  EXPECT_NE(bare.exitCode, 0) << bare.output;
  EXPECT_NE(bare.output.find("precision"), std::string::npos) << bare.output;

  ShaderSource mismatched = surface;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"out vec2 vUv;", "out vec3 vUv;"},
                                 std::pair<std::string, std::string>{"vUv = aUv;", "vUv = vec3(aUv, 0.0);"}}) {
    const std::size_t at = mismatched.vertex.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    mismatched.vertex.replace(at, from.size(), to);
  }
  const std::string desktop = ShaderProgram::Prelude(ShaderTarget::kDesktop);
  const Validation link = Validate(mismatched, "mismatched", desktop, desktop);
  EXPECT_NE(link.exitCode, 0) << link.output;
  EXPECT_NE(link.output.find("Linking"), std::string::npos) << link.output;
}

}  // namespace
