// A content folder in a test's own temporary directory, filled file by file, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

#include "engine/prefs/temp_data_dir.h"

namespace reflect_test {

class TempContent {
 public:
  TempContent();

  const std::filesystem::path& root() const { return dir_.path(); }
  /// Writes `text` to root/relative, creating folders.
  void Write(const std::string& relative, const std::string& text) const;

 private:
  engine::TempDataDir dir_;
};

}  // namespace reflect_test
