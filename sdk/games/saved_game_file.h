// SavedGameFile: the bytes of one saved game on disk. A fixed header ("VORNSAVE", format, the three
// section lengths), the metadata as JSON, the cover PNG, the game's data, and a CRC-32 of all of it,
// so a damaged or cut-off file is recognised and refused rather than half read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sdk {

struct SavedGameRecord {
  std::string name;
  std::string description;
  std::int64_t playedTimeMs = 0;
  std::int64_t modifiedMs = 0;  // since the Unix epoch
  std::uint64_t version = 0;
  std::vector<std::uint8_t> cover;  // PNG bytes; empty for none
  std::vector<std::uint8_t> data;
};

class SavedGameFile {
 public:
  static constexpr std::uint32_t kFormat = 1;
  static constexpr std::size_t kMaxDataBytes = std::size_t(16) << 20;
  static constexpr std::size_t kMaxCoverBytes = std::size_t(4) << 20;
  static constexpr std::size_t kMaxMetadataBytes = std::size_t(64) << 10;

  static std::vector<std::uint8_t> Encode(const SavedGameRecord& record);
  /// False with `error` saying what is wrong (header, a length, the checksum, the metadata).
  static bool Decode(std::span<const std::uint8_t> bytes, SavedGameRecord& record, std::string& error);
  /// The CRC-32 that closes a file, over everything before it.
  static std::uint32_t Checksum(std::span<const std::uint8_t> bytes);
  /// Whether `bytes` start like a PNG file.
  static bool LooksLikePng(std::span<const std::uint8_t> bytes);
};

}  // namespace sdk
