// Fuzzes the cloud saved-game decoder: any bytes either decode or are refused with a reason, and a
// decoded game encodes to bytes that decode to the same game. The input is the file without its
// checksum, which the harness appends, so the fuzzer gets past it into the sections; an input whose
// first byte is odd is laid out by the harness too (metadata up to the first NUL, then the cover and
// the data halves), so the metadata reader is reached without forging lengths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "sdk/games/saved_game_file.h"

namespace {

void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

std::vector<std::uint8_t> LaidOut(std::span<const std::uint8_t> rest) {
  std::size_t metadataEnd = 0;
  while (metadataEnd < rest.size() && rest[metadataEnd] != 0) ++metadataEnd;
  const std::span<const std::uint8_t> metadata = rest.first(metadataEnd);
  const std::span<const std::uint8_t> after = rest.subspan(metadataEnd < rest.size() ? metadataEnd + 1 : metadataEnd);
  const std::span<const std::uint8_t> cover = after.first(after.size() / 2);
  const std::span<const std::uint8_t> data = after.subspan(after.size() / 2);
  std::vector<std::uint8_t> out = {'V', 'O', 'R', 'N', 'S', 'A', 'V', 'E'};
  Put(out, sdk::SavedGameFile::kFormat, 4);
  Put(out, metadata.size(), 4);
  Put(out, cover.size(), 4);
  Put(out, data.size(), 8);
  for (auto section : {metadata, cover, data}) out.insert(out.end(), section.begin(), section.end());
  return out;
}

bool Same(const sdk::SavedGameRecord& a, const sdk::SavedGameRecord& b) {
  return a.name == b.name && a.description == b.description && a.playedTimeMs == b.playedTimeMs &&
         a.modifiedMs == b.modifiedMs && a.version == b.version && a.cover == b.cover && a.data == b.data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  std::vector<std::uint8_t> file;
  if (!input.empty() && (input[0] & 1u) != 0) {
    file = LaidOut(input.subspan(1));
  } else {
    file.assign(input.begin(), input.end());
  }
  Put(file, sdk::SavedGameFile::Checksum(file), 4);

  sdk::SavedGameRecord record;
  std::string error;
  if (!sdk::SavedGameFile::Decode(file, record, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  sdk::SavedGameRecord again;
  if (!sdk::SavedGameFile::Decode(sdk::SavedGameFile::Encode(record), again, error)) std::abort();
  if (!Same(record, again)) std::abort();
  return 0;
}
