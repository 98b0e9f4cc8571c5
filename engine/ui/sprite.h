// Sprite: an interface picture: RGBA pixels from a PNG under content/sprites/ or drawn from a
// generator in a sprite file ({"generator": "rounded_rect", ...}), so gauges, needles and icons are
// data. `border` keeps that many pixels of each edge unstretched (nine-slice) when drawn larger.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Sprite {
 public:
  Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba, float border = 0.0f)
      : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)), border_(border) {}

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  /// Rows top first.
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }
  float border() const { return border_; }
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
  float border_;
  std::uint64_t id_ = NextId();
};

}  // namespace engine
