#include "sdk/platform/native_bridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/preference_store.h"

namespace sdk {
namespace {

// The cloud save appends "/" and the file name to the bridge's answer; that must name the very file the
// preference store keeps, however the data directory was written.
TEST(NativeBridgeTest, PrefsFileNamesTheDirectoryOfThePreferenceStoresFile) {
  for (const char* dataDir : {"/home/player/.local/share/vornhaul", "/home/player/.local/share/vornhaul/",
                              "/home/player/.local/share//vornhaul//", "/home/player/./.local/share/vornhaul"}) {
    SCOPED_TRACE(dataDir);
    const NativeBridge bridge(dataDir);
    const std::string directory = bridge.PrefsFile();
    EXPECT_EQ(directory, "/home/player/.local/share/vornhaul");
    const engine::PreferenceStore store{std::filesystem::path(dataDir)};
    EXPECT_EQ(std::filesystem::path(directory + "/" + std::string(engine::PreferenceStore::kFileName)),
              store.filePath().lexically_normal());
  }
}

}  // namespace
}  // namespace sdk
