// ContentHash: what a build's content is, as one number: FNV-1a (64 bits) over every regular file
// under the content folder in sorted order of their paths, each as its path relative to the folder
// ('/' between names), a zero byte, its size as eight bytes and its bytes. A recording names the
// content it was played with, and a replay refuses any other: another level file, template or
// balance table plays another game.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class ContentHash {
 public:
  /// Sixteen hex digits, or empty when the folder cannot be read.
  static std::string Of(const std::filesystem::path& contentDir);
};

}  // namespace engine
