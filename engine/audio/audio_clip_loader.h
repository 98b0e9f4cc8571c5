// AudioClipLoader: turns a sound file into an AudioClip and registers the "sounds" asset kind.
// A sound asset is content/sounds/NAME.json: either a synthesis recipe ({"synth": "shot", ...}) or
// a pointer to a recording beside it ({"file": "horn.ogg"}), since an asset folder has one file
// extension. WAV and OGG files can also be loaded directly by path.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/reflect/load_result.h"

namespace engine {

class AudioClipLoader {
 public:
  /// By extension: .wav, .ogg or .json; or the error naming `shownName`.
  static LoadResult<std::shared_ptr<AudioClip>> Load(const std::filesystem::path& file, const std::string& shownName);

 private:
  static std::shared_ptr<AudioClip> LoadNow(const std::filesystem::path& file, const std::string& shownName);
  static AudioClip ReadOgg(const std::filesystem::path& file, const std::string& shownName);
};

}  // namespace engine
