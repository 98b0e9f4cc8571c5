#include "temp_content.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace reflect_test {

TempContent::TempContent() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vornhaul-content-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
  root_ = pattern;
  Write("project.json", R"({"scenes": ["Main"], "layers": ["Default", "", "", "", "", "", "", "", "", "PlayerCar"]})");
}

TempContent::~TempContent() {
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void TempContent::Write(const std::string& relative, const std::string& text) const {
  const std::filesystem::path file = root_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace reflect_test
