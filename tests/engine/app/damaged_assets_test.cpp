// Every asset kind read from a JSON file (materials, meshes, particle presets, sprites, fonts,
// sounds, action assets, animation clips, curves, and whatever else registers one), each given
// damaged files through the registry's door: each is a LoadError naming the file, and the field
// where the reader stopped, never a crash and never an exception out of the loader.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/runtime.h"
#include "engine/reflect/asset_registry.h"

using testing::HasSubstr;

namespace {

struct Damage {
  const char* label;
  const char* text;
  const char* place;  // what the message names besides the file
};

const Damage kDamages[] = {
    {"number beyond double", R"j({"name": "x", "speed": 1e999})j", "field 'speed'"},
    {"huge exponent in a list", R"j({"values": [1, 55e774]})j", "field 'values[1]'"},
    {"truncated", "{\n  \"name\": \"x\",\n  \"size\": [1, 2", "line 3"},
    {"not an object", R"j([1, 2, 3])j", ""},
    {"empty", "", "line 1"},
};

}  // namespace

TEST(DamagedAssets, EveryJsonKindAnswersWithALoadErrorNamingTheFile) {
  engine::Runtime runtime;
  const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "damaged-assets";
  int kinds = 0;
  for (const engine::AssetRegistry::Kind* kind : engine::AssetRegistry::Kinds()) {
    if (kind->extension != ".json") continue;
    ++kinds;
    for (const Damage& d : kDamages) {
      SCOPED_TRACE(kind->folder + ": " + d.label);
      std::filesystem::remove_all(root);
      std::filesystem::create_directories(root / kind->folder);
      std::ofstream(root / kind->folder / "broken.json") << d.text;
      engine::AssetRegistry registry{engine::ContentDirectory(root)};
      const std::string path = kind->folder + "/broken.json";
      const engine::LoadResult<void> loaded = registry.LoadFile(path);
      ASSERT_FALSE(loaded.ok());
      EXPECT_EQ(loaded.error().file(), path) << loaded.error().what();
      EXPECT_THAT(loaded.error().what(), HasSubstr(d.place));
    }
  }
  std::filesystem::remove_all(root);
  // The engine's own kinds at least: curves, materials, meshes, particles, sprites, fonts, sounds,
  // action assets and animation clips.
  EXPECT_GE(kinds, 9);
}
