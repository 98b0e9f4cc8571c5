/*
 * Checks that the buffer holds four bytes for each pixel, then lets stb compress it, either
 * straight to a path or through a callback into a byte vector.
 */
#include "engine/render/screenshot.h"

#include <stb/stb_image_write.h>

namespace engine {

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                          std::string& error) {
  // Widened to size_t before multiplying, so large sizes do not overflow int. A 2 × 2 frame needs
  // 16 bytes.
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

std::vector<std::uint8_t> Screenshot::EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> png;
  if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) return png;
  // Appends, so output arriving in several pieces stays in order.
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  // Drops partial output, so a failure reads as empty.
  if (stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0) png.clear();
  return png;
}

}  // namespace engine
