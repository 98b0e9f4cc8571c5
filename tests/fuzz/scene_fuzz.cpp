// Fuzzes the scene and template readers through the scene tool's validation, against the game's
// own content folder (opened once): the first byte picks what the rest stands in for, a scene, a
// template or project.json. Any bytes either pass or are refused with a message; nothing else may
// happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>

#include "scene_tool.h"

namespace {

const char* const kStandsFor[] = {"scenes/Fuzz.json", "templates/Fuzz.json", "project.json"};

// The reports are looked at, not kept: one stream emptied after every input.
std::ostringstream& Reports() {
  static std::ostringstream reports;
  return reports;
}

tools::SceneTool& Tool() {
  static tools::SceneTool tool(std::filesystem::path(VORNHAUL_CONTENT_DIR), Reports(), Reports());
  return tool;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* relative = kStandsFor[data[0] % (sizeof kStandsFor / sizeof kStandsFor[0])];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int code = Tool().ValidateText(VORNHAUL_CONTENT_DIR, relative, text);
  // A refusal says why; a pass says nothing.
  if (code != 0 && Reports().str().empty()) std::abort();
  if (code != 0 && code != 1) std::abort();
  Reports().str({});
  return 0;
}
