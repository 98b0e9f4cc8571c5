// HeightGrid: a terrain's heights as one binary asset ("terrain/level1/tile_0_0"), read once and
// shared by the terrain's collider and its mesh, so a level's ground is neither written twice nor
// parsed from decimal text. The file: the eight bytes "VHGRID01", the resolution as a little-endian
// 32-bit integer, then resolution × resolution little-endian 32-bit floats, row by row along +Z,
// each 0..1 of the terrain's height.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class HeightGrid {
 public:
  static constexpr char kMagic[9] = "VHGRID01";
  /// 4097 × 4097 is a terrain of 16 million samples, the largest a collider takes.
  static constexpr int kMaxResolution = 4097;

  int resolution = 0;
  std::vector<float> heights;

  /// Reads a grid file; throws LoadError naming `shownName` and what is wrong.
  static HeightGrid Read(const std::filesystem::path& file, const std::string& shownName);
  /// The file's bytes for a grid (what the level generator writes).
  static std::string Bytes(const HeightGrid& grid);
};

}  // namespace engine
