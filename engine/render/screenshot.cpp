#include "engine/render/screenshot.h"

#include <stb/stb_image_write.h>

namespace engine {

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                          std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
    error = "no frame to write";
    return false;
  }
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace engine
