// WavReader: reads RIFF/WAVE files of 16-bit PCM, mono or stereo, into an AudioClip. It is all the
// WAV support the game needs (recorded effects exported from an editor), so it stays this small.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/reflect/load_result.h"

namespace engine {

class WavReader {
 public:
  /// The clip, or the error naming `shownName` for anything that is not 16-bit PCM mono or stereo.
  static LoadResult<AudioClip> Read(const std::filesystem::path& file, const std::string& shownName);
  static LoadResult<AudioClip> Parse(const std::vector<std::uint8_t>& bytes, const std::string& shownName);

 private:
  static AudioClip ParseNow(const std::vector<std::uint8_t>& bytes, const std::string& shownName);
};

}  // namespace engine
