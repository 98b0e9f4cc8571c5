// AtomicFile: whole-file reads and crash-safe replacement for the cloud folder. A write goes to a
// temporary file beside the target, is flushed to the disk, renamed over the target and the folder
// is flushed too, so a crash or power cut leaves the old file or the new one, never a torn one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace sdk {

class AtomicFile {
 public:
  enum class ReadResult { Read, Missing, Failed };

  /// False with `error` when the new file is not safely in place (the old one is then untouched).
  static bool Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& error);
  /// The whole file. A symbolic link is refused (Failed): nothing in the cloud folder is one. So is
  /// anything but a regular file (a pipe must not hang the game) and a file longer than `maxBytes`,
  /// which no saved game can be.
  static ReadResult Read(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes, std::string& error,
                         std::size_t maxBytes = std::size_t(64) << 20);
};

}  // namespace sdk
