// Reads a whole file the game keeps in its data directory (the save, its backup, cloud saved games,
// caches) without trusting what sits at that path: a FIFO must not hang the start, a link to a device
// must not be read until memory runs out. Only a regular file of at most the given size is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class BoundedFile {
 public:
  enum class ReadStatus {
    kRead,     ///< the whole file is in `bytes`
    kMissing,  ///< nothing at that path
    kFailed,   ///< something is there but is not a readable regular file of at most `maxBytes`; see `error`
  };
  /// Whether a symbolic link at the path itself is followed (to a regular file) or refused.
  enum class Links { kFollow, kRefuse };

  static ReadStatus Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
                         std::string& error, Links links = Links::kFollow);
  static ReadStatus Read(const std::filesystem::path& file, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                         std::string& error, Links links = Links::kFollow);
};

}  // namespace engine
