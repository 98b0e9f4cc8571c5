/*
 * Builds a throwaway content folder for tests: every instance starts out with a project file, and
 * further files join it through the same Write.
 */
#include "temp_content.h"

namespace reflect_test {

TempContent::TempContent() {
  Write("project.json", R"({"scenes": ["Main"], "layers": ["Default", "", "", "", "", "", "", "", "", "PlayerCar"]})");
}

void TempContent::Write(const std::string& relative, const std::string& text) const {
  const std::filesystem::path file = root() / relative;
  std::filesystem::create_directories(file.parent_path());
  engine::TempDataDir::Write(file, text);
}

}  // namespace reflect_test
