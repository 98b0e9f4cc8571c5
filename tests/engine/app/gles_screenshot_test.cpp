// The Showcase drawn offscreen through an OpenGL ES 3.0 context, as a phone draws it, against the
// same frame from desktop GL: the same scene and interface renderers and shader sources must give
// the same picture, up to the last bit of a driver's rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/image_file.h"
#include "program_run.h"

namespace {

constexpr const char* kNoEs = "cannot create an OpenGL ES 3.0 context";

struct Shot {
  ProgramRun run;
  engine::ImageFile image;
};

Shot TakeShowcase(const std::string& name, const std::string& extra) {
  const std::string file = testing::TempDir() + "vornhaul-" + name + ".png";
  std::filesystem::remove(file);
  Shot shot{RunProgram("--offscreen --scene Showcase --seed 11 --resolution 480x270 --after-seconds 0.5 --screenshot " +
                       file + " " + extra),
            {}};
  if (shot.run.exitCode == 0) shot.image = engine::ImageFile::Read(file, name);
  std::filesystem::remove(file);
  return shot;
}

TEST(GlesScreenshot, TheShowcaseUnderOpenGlEsMatchesTheDesktopFrame) {
  const Shot es = TakeShowcase("showcase-gles", "--gles");
  if (es.run.exitCode != 0 && es.run.output.find(kNoEs) != std::string::npos)
    GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here:\n" << es.run.output;
  ASSERT_EQ(es.run.exitCode, 0) << es.run.output;
  EXPECT_NE(es.run.output.find("OpenGL ES 3"), std::string::npos) << es.run.output;
  const Shot desktop = TakeShowcase("showcase-desktop", "");
  ASSERT_EQ(desktop.run.exitCode, 0) << desktop.run.output;
  EXPECT_EQ(desktop.run.output.find("OpenGL ES"), std::string::npos) << desktop.run.output;

  ASSERT_EQ(es.image.width, 480);
  ASSERT_EQ(es.image.height, 270);
  ASSERT_EQ(desktop.image.width, es.image.width);
  ASSERT_EQ(desktop.image.height, es.image.height);
  // A frame with the scene in it: sky, grass, road and interface give many colours, not one.
  int changes = 0;
  for (std::size_t i = 4; i < desktop.image.rgba.size(); i += 4) changes += desktop.image.rgba[i] != desktop.image.rgba[i - 4];
  EXPECT_GT(changes, 5000);

  // A driver may round a shade differently or put a triangle's edge one pixel over: a channel may
  // be off by two steps anywhere, by more only on a sliver of the pixels. An 8-bit HDR frame on
  // the ES side (bands in the sky, glows clipped) is already more than that: 1% of the pixels off
  // by more than two steps, 0.6 steps on average.
  constexpr int kSmall = 2;
  const std::size_t pixels = std::size_t(es.image.width) * std::size_t(es.image.height);
  std::size_t off = 0;
  long long total = 0;
  int worst = 0;
  for (std::size_t p = 0; p < pixels; ++p) {
    int d = 0;
    for (std::size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(es.image.rgba[p * 4 + c]) - int(desktop.image.rgba[p * 4 + c])));
    worst = std::max(worst, d);
    total += d;
    if (d > kSmall) ++off;
  }
  EXPECT_LT(double(off) / double(pixels), 0.002) << off << " pixels differ by more than " << kSmall << "; worst " << worst;
  EXPECT_LT(double(total) / double(pixels), 0.3) << "worst " << worst;
}

// A phone build asks for ES through the project's setting; the command line is not there.
TEST(GlesScreenshot, TheProjectSettingAsksForOpenGlEsAsTheFlagDoes) {
  const ProgramRun run = RunProgram("--offscreen --seconds 0.1 --set gles=1");
  if (run.exitCode != 0 && run.output.find(kNoEs) != std::string::npos)
    GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here:\n" << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("OpenGL ES 3"), std::string::npos) << run.output;
}

}  // namespace
