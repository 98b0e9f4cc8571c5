/*
 * Turns a saved-game record into one block of bytes and back. Encoding writes the fixed header,
 * then metadata, cover and data, and closes with a checksum over everything before it. Decoding
 * goes from cheap tests to costly ones: size and magic, format, section lengths, checksum, and
 * only then the JSON. Each step relies on the ones before it, so their order matters.
 */
#include "sdk/games/saved_game_file.h"

#include <array>
#include <cstring>

#include "engine/reflect/json.h"

namespace sdk {
namespace {

constexpr char kMagic[8] = {'V', 'O', 'R', 'N', 'S', 'A', 'V', 'E'};
// magic, format, metadata length, cover length, data length
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 4 + 8;
// The header takes 28 bytes: format at 8, metadata length at 12, cover length at 16, data length
// at 20. Decode reads at these same offsets, so a change of layout must be made in both places.
constexpr std::size_t kChecksumBytes = 4;

// Writes the low `bytes` bytes, least significant first, whatever the machine's own order: 0x0102
// in 4 bytes becomes 02 01 00 00. Higher bits are dropped, so the value must fit.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

// The reverse of Put. It does no bounds check; the caller must know that `at + bytes` lies within
// the input.
std::uint64_t Get(std::span<const std::uint8_t> in, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= std::uint64_t(in[at + std::size_t(i)]) << (8 * i);
  return value;
}

bool ReadMetadata(std::string_view text, SavedGameRecord& record, std::string& error) {
  // With exceptions off, broken JSON gives a discarded value, which is not an object and so fails
  // the next test.
  const engine::Json json = engine::Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) {
    error = "its metadata is not a JSON object";
    return false;
  }
  auto field = [&](const char* key) -> const engine::Json* {
    const auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
  };
  const engine::Json* name = field("name");
  const engine::Json* description = field("description");
  const engine::Json* played = field("playedTimeMs");
  const engine::Json* modified = field("modifiedMs");
  const engine::Json* version = field("version");
  // Types are tested before any get, which would throw on a mismatch. The version must be
  // unsigned, so a negative one is refused here; a negative played time passes as an integer and
  // is caught below.
  if (name == nullptr || !name->is_string() || description == nullptr || !description->is_string() ||
      played == nullptr || !played->is_number_integer() || modified == nullptr || !modified->is_number_integer() ||
      version == nullptr || !version->is_number_unsigned()) {
    error = "its metadata lacks a field or has one of the wrong type";
    return false;
  }
  record.name = name->get<std::string>();
  record.description = description->get<std::string>();
  record.playedTimeMs = played->get<std::int64_t>();
  record.modifiedMs = modified->get<std::int64_t>();
  record.version = version->get<std::uint64_t>();
  if (record.playedTimeMs < 0) {
    error = "its played time is negative";
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> SavedGameFile::Encode(const SavedGameRecord& record) {
  const std::string metadata = engine::Json{{"name", record.name},
                                            {"description", record.description},
                                            {"playedTimeMs", record.playedTimeMs},
                                            {"modifiedMs", record.modifiedMs},
                                            {"version", record.version}}
                                   // Text that is not UTF-8 is replaced rather than thrown over.
                                   .dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderBytes + metadata.size() + record.cover.size() + record.data.size() + kChecksumBytes);
  for (char c : kMagic) out.push_back(std::uint8_t(c));
  Put(out, kFormat, 4);
  // The lengths are not checked against the kMax limits here; the caller keeps within them, as
  // Decode refuses anything longer.
  Put(out, metadata.size(), 4);
  Put(out, record.cover.size(), 4);
  Put(out, record.data.size(), 8);
  // Sections are copied into room made first: GCC 12 misreads inserts of a few bytes as overflows.
  auto append = [&out](const void* bytes, std::size_t size) {
    const std::size_t at = out.size();
    out.resize(at + size);
    if (size > 0) std::memcpy(out.data() + at, bytes, size);
  };
  append(metadata.data(), metadata.size());
  append(record.cover.data(), record.cover.size());
  append(record.data.data(), record.data.size());
  // The checksum is computed before Put appends its bytes, so it does not cover itself.
  Put(out, Checksum(out), 4);
  return out;
}

bool SavedGameFile::Decode(std::span<const std::uint8_t> bytes, SavedGameRecord& record, std::string& error) {
  // Cleared first, so nothing from an earlier use survives. After a failure the record may be
  // partly filled and should not be used.
  record = {};
  // The size test comes first: at least 32 bytes are needed, which keeps the comparison and the
  // header reads below in bounds.
  if (bytes.size() < kHeaderBytes + kChecksumBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "it is not a saved game (bad header)";
    return false;
  }
  if (Get(bytes, 8, 4) != kFormat) {
    error = "it is of an unknown format " + std::to_string(Get(bytes, 8, 4));
    return false;
  }
  const std::uint64_t metadataLength = Get(bytes, 12, 4);
  const std::uint64_t coverLength = Get(bytes, 16, 4);
  const std::uint64_t dataLength = Get(bytes, 20, 8);
  // Each length is bounded before any sum, so a forged length cannot wrap the arithmetic around.
  if (metadataLength > kMaxMetadataBytes || coverLength > kMaxCoverBytes || dataLength > kMaxDataBytes ||
      kHeaderBytes + metadataLength + coverLength + dataLength + kChecksumBytes != bytes.size()) {
    error = "its section lengths do not match its size (cut off or damaged)";
    return false;
  }
  // The checksum is tested before the JSON is parsed, so accidental damage is reported as such and
  // not as odd metadata.
  const std::size_t body = bytes.size() - kChecksumBytes;
  if (Checksum(bytes.first(body)) != std::uint32_t(Get(bytes, body, 4))) {
    error = "its checksum does not match (damaged)";
    return false;
  }
  // With 100 bytes of metadata, no cover and 10 of data, the file has 142 bytes: metadata at 28,
  // cover and data both at 128, checksum at 138. An empty cover simply gives an empty range.
  const std::size_t metadataAt = kHeaderBytes;
  const std::size_t coverAt = metadataAt + metadataLength;
  const std::size_t dataAt = coverAt + coverLength;
  const std::string_view metadata(reinterpret_cast<const char*>(bytes.data() + metadataAt), metadataLength);
  if (!ReadMetadata(metadata, record, error)) return false;
  record.cover.assign(bytes.begin() + std::ptrdiff_t(coverAt), bytes.begin() + std::ptrdiff_t(dataAt));
  record.data.assign(bytes.begin() + std::ptrdiff_t(dataAt), bytes.begin() + std::ptrdiff_t(body));
  return true;
}

// Looks at the eight signature bytes only; the rest of the picture may still be broken. Shorter
// input is false.
bool SavedGameFile::LooksLikePng(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

// The usual reflected CRC-32, a byte at a time. The table is built once, on the first call, and
// initialising a function's static is thread-safe. Empty input gives 0.
std::uint32_t SavedGameFile::Checksum(std::span<const std::uint8_t> bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace sdk
