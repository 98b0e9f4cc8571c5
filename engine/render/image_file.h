// ImageFile: a PNG under content/ (a texture, a painted sprite) decoded to RGBA rows, top first.
// Its sides are read from the header before anything is decoded, so a small file that claims a
// huge picture is refused instead of filling memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class ImageFile {
 public:
  /// The largest side any GPU the game runs on takes.
  static constexpr int kLargestSide = 8192;

  /// Throws the LoadError naming `shownName` when the file is unreadable or too large.
  static ImageFile Read(const std::filesystem::path& file, const std::string& shownName);

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

}  // namespace engine
