// Texture: an RGBA image asset ("textures/asphalt", a PNG under content/textures/), decoded once
// and uploaded by the renderer on first use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
      : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)) {}

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  /// Rows top first, four bytes per pixel.
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }
  std::uint64_t id() const { return id_; }

 private:
  static std::uint64_t NextId() {
    static std::uint64_t next = 1;
    return next++;
  }
  std::string name_;
  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
  std::uint64_t id_ = NextId();
};

}  // namespace engine
