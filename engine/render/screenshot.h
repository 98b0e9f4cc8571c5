// Screenshot: writes a frame read back from GL (RGBA rows, top first) as a PNG file, or encodes
// such pixels as PNG bytes in memory (a saved game's cover picture).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
 public:
  /// False with `error` when the file cannot be written.
  static bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                       std::string& error);
  /// The PNG file's bytes; empty when there are no pixels to encode.
  static std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
};

}  // namespace engine
