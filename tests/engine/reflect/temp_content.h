// A content folder in a temporary directory, filled file by file by a test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace reflect_test {

class TempContent {
 public:
  TempContent();
  ~TempContent();
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  const std::filesystem::path& root() const { return root_; }
  /// Writes `text` to root/relative, creating folders.
  void Write(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path root_;
};

}  // namespace reflect_test
