/*
 * Loads 16-bit PCM WAV data, mono or stereo, into an AudioClip. Read takes the whole file into
 * memory and passes it to Parse, which runs ParseNow under GuardLoadOf; ParseNow reports bad input
 * by throwing LoadError. It walks the chunks in file order, needs the format before the data and
 * returns at the first data chunk, so nothing after that is looked at.
 */
#include "engine/audio/wav_reader.h"

#include <fstream>
#include <iterator>

#include "engine/reflect/load_error.h"

namespace engine {
namespace {

constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 192000;

// Little-endian, built from bytes so that host byte order and alignment do not matter. The caller
// must have checked that at + 3 is in range.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint16_t(b[at] | b[at + 1] << 8);
}

// "sfx/horn.loud.wav" gives "horn.loud": only the last extension goes.
std::string StemOf(const std::string& shownName) {
  std::string name = shownName;
  if (const auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(0, dot);
  return name;
}

}  // namespace

LoadResult<AudioClip> WavReader::Read(const std::filesystem::path& file, const std::string& shownName) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return LoadError(shownName, "", "", "cannot be opened");
  // The extra parentheses keep this from being read as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(bytes, shownName);
}

LoadResult<AudioClip> WavReader::Parse(const std::vector<std::uint8_t>& bytes, const std::string& shownName) {
  return GuardLoadOf(shownName, [&] { return ParseNow(bytes, shownName); });
}

AudioClip WavReader::ParseNow(const std::vector<std::uint8_t>& bytes, const std::string& shownName) {
  auto fail = [&](const std::string& message) { throw LoadError(shownName, "", "", message); };
  // The size test comes first, as the two comparisons read up to byte 12.
  if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
      std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
    fail("is not a WAV file (no RIFF/WAVE header)");
  }
  int channels = 0, sampleRate = 0, bits = 0;
  bool haveFormat = false;
  // Chunks come in any order and editors add their own (LIST, bext); only fmt and data matter.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + 4));
    const std::uint32_t size = U32(bytes, at + 4);
    const std::size_t body = at + 8;
    // The loop condition keeps `body` within the file, so this subtraction cannot wrap, where body
    // + size could with a 32-bit size_t.
    if (size > bytes.size() - body) fail("chunk '" + id + "' runs past the end of the file");
    if (id == "fmt ") {
      // The last field read, the bit depth, ends at byte 16.
      if (size < 16) fail("has a format chunk that is too short");
      const std::uint16_t format = U16(bytes, body);
      channels = U16(bytes, body + 2);
      // A rate too large for int turns negative and fails the range check below, whose message
      // prints the unsigned value.
      sampleRate = int(U32(bytes, body + 4));
      bits = U16(bytes, body + 14);
      // 0xFFFE (extensible) carries plain PCM too; its sub-format is not checked beyond that.
      if (format != 1 && format != 0xFFFE) fail("is not PCM (format " + std::to_string(format) + ")");
      if (bits != 16) fail("has " + std::to_string(bits) + "-bit samples; only 16-bit PCM is read");
      if (channels != 1 && channels != 2) fail("has " + std::to_string(channels) + " channels; only mono or stereo");
      // Sounds are mixed at the device's rate; one beyond anything recorded would step through
      // a clip by millions of samples a frame, or none at all.
      if (sampleRate < kLowestRate || sampleRate > kHighestRate)
        fail("has a sample rate of " + std::to_string(U32(bytes, body + 4)) + "; a recording's is 8000 to 192000");
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) fail("has its data before its format");
      // Keeps whole frames only: 11 bytes of stereo hold 5 samples, cut to 4. haveFormat ensures
      // `channels` is 1 or 2 here, never a zero divisor.
      const std::size_t count = size / 2 / std::size_t(channels) * std::size_t(channels);
      std::vector<std::int16_t> samples(count);
      for (std::size_t i = 0; i < count; ++i) samples[i] = std::int16_t(U16(bytes, body + i * 2));
      return AudioClip(StemOf(shownName), sampleRate, channels, std::move(samples));
    }
    // A 5-byte chunk with its body at 20 puts the next header at 26.
    at = body + size + (size & 1u);  // chunks are padded to an even size
  }
  fail(haveFormat ? "has no data chunk" : "has no format chunk");
  // Not reached, since `fail` throws.
  return {};
}

}  // namespace engine
