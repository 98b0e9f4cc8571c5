/*
 * Turns a binary file of terrain heights into a HeightGrid and back. Read checks the header first,
 * then the exact size, then each height, and leaves with a LoadError at the first fault, so a
 * returned grid is square and has all its samples within 0..1. Bytes writes the same layout
 * without those checks. Static initialisation at the end registers Read with AssetRegistry as the
 * loader for the ".heights" extension.
 */
#include "engine/reflect/height_grid.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/reflect/asset_registry.h"
#include "engine/reflect/load_error.h"

namespace engine {
namespace {

static_assert(std::endian::native == std::endian::little, "the grid files are read as they lie in memory");
constexpr std::size_t kHeader = 8 + 4;

}  // namespace

HeightGrid HeightGrid::Read(const std::filesystem::path& file, const std::string& shownName) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(shownName, "", "", "cannot be read");
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size test must come first: it guarantees the twelve header bytes that the copy of the
  // resolution below reads from.
  if (bytes.size() < kHeader || bytes.compare(0, 8, kMagic) != 0)
    throw LoadError(shownName, "", "", "is not a height grid (it does not start with \"VHGRID01\")");
  std::uint32_t resolution = 0;
  std::memcpy(&resolution, bytes.data() + 8, 4);
  // Compared while still unsigned, so a huge value cannot turn negative in the cast to int. The
  // upper limit also bounds the allocation: 4097 × 4097 floats are about 67 MB.
  if (resolution < 2 || resolution > std::uint32_t(kMaxResolution))
    throw LoadError(shownName, "", "", "has a resolution of " + std::to_string(resolution) + ", not 2 to " +
                                           std::to_string(kMaxResolution));
  const std::size_t count = std::size_t(resolution) * resolution;
  // The size must match exactly, which keeps the bulk copy below inside the buffer. A resolution
  // of 3 needs 9 heights, so 12 + 36 = 48 bytes.
  if (bytes.size() != kHeader + count * 4)
    throw LoadError(shownName, "", "", "holds " + std::to_string((bytes.size() - kHeader) / 4) + " heights for a resolution of " +
                                           std::to_string(resolution) + ", which needs " + std::to_string(count));
  HeightGrid grid;
  grid.resolution = int(resolution);
  grid.heights.resize(count);
  std::memcpy(grid.heights.data(), bytes.data() + kHeader, count * 4);
  // NaN compares false with both limits, so it needs the separate finite test. The reported index
  // counts row by row: with a resolution of 3, sample 5 is row 1, column 2.
  for (std::size_t i = 0; i < count; ++i)
    if (!std::isfinite(grid.heights[i]) || grid.heights[i] < 0.0f || grid.heights[i] > 1.0f)
      throw LoadError(shownName, "", "", "has the height " + std::to_string(grid.heights[i]) + " at sample " +
                                             std::to_string(i) + ", outside 0..1");
  return grid;
}

// The inverse of Read, which accepts the result only if `heights` holds resolution × resolution
// values within 0..1.
std::string HeightGrid::Bytes(const HeightGrid& grid) {
  std::string out(kMagic, 8);
  const auto resolution = std::uint32_t(grid.resolution);
  out.append(reinterpret_cast<const char*>(&resolution), 4);
  out.append(reinterpret_cast<const char*>(grid.heights.data()), grid.heights.size() * 4);
  return out;
}

[[maybe_unused]] const bool kHeightGridKind = [] {
  AssetRegistry::RegisterKind({"terrain", ".heights", std::type_index(typeid(HeightGrid)), "HeightGrid",
                               [](const std::filesystem::path& file, const std::string& shown, AssetRegistry&) {
                                 return std::static_pointer_cast<void>(std::make_shared<HeightGrid>(HeightGrid::Read(file, shown)));
                               }});
  return true;
}();

}  // namespace engine
