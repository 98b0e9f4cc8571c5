/*
 * Hashes a folder's files into one number by listing them, sorting the list and feeding names,
 * sizes and bytes through a running hash.
 */
#include "engine/app/content_hash.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr std::uint64_t kOffset = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

void Mix(std::uint64_t& hash, const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    // The cast matters where char is signed: a byte like 0xff would otherwise widen to all ones
    // and change the upper bits too.
    hash ^= std::uint8_t(bytes[i]);
    hash *= kPrime;
  }
}

}  // namespace

std::string ContentHash::Of(const std::filesystem::path& contentDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(contentDir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(contentDir));
  // A failed step ends the loop with the error set, so a partly listed folder gives no hash.
  if (ec) return {};
  // Directory order is unspecified; sorting makes equal folders hash equally.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.generic_string() < b.generic_string(); });
  std::uint64_t hash = kOffset;
  std::vector<char> block(1 << 16);
  for (const fs::path& file : files) {
    const std::string name = file.generic_string();
    Mix(hash, name.data(), name.size() + 1);  // with its terminating zero
    const std::uint64_t size = fs::file_size(contentDir / file, ec);
    if (ec) return {};
    char sizeBytes[8];
    // Lowest byte first on every machine: 258 becomes 2, 1, then six zeros.
    for (int i = 0; i < 8; ++i) sizeBytes[i] = char((size >> (8 * i)) & 0xff);
    Mix(hash, sizeBytes, 8);
    std::ifstream in(contentDir / file, std::ios::binary);
    if (!in) return {};
    while (in.read(block.data(), std::streamsize(block.size())) || in.gcount() > 0) Mix(hash, block.data(), std::size_t(in.gcount()));
  }
  return fmt::format("{:016x}", hash);
}

}  // namespace engine
