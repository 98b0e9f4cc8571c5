// AudioClipLoader: turns a sound file into an AudioClip and registers the "sounds" asset kind.
// A sound asset is content/sounds/NAME.json: either a synthesis recipe ({"synth": "shot", ...}) or
// a pointer to a recording beside it ({"file": "horn.ogg"}), since an asset folder has one file
// extension. WAV and OGG files can also be loaded directly by path.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioClipLoader {
 public:
  /// By extension: .wav, .ogg or .json. Throws LoadError naming `shownName`.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, const std::string& shownName);
  static AudioClip ReadOgg(const std::filesystem::path& file, const std::string& shownName);
};

}  // namespace engine
