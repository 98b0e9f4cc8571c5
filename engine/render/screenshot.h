// Screenshot: writes a frame read back from GL (RGBA rows, top first) as a PNG file.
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
};

}  // namespace engine
