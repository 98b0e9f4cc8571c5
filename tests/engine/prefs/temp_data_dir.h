// A data directory of its own for one test, removed afterwards, so no test ever sees a player's real
// save or another test's files. Also reads and writes the files in it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TempDataDir {
 public:
  TempDataDir();
  ~TempDataDir();
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// The whole file; fails the test when it cannot be read.
  static std::string Read(const std::filesystem::path& file);
  static void Write(const std::filesystem::path& file, std::string_view bytes);
  /// File names in the directory, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

}  // namespace engine
