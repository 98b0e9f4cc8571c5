// AudioSynth: makes the game's sound effects from a few parameters at load time, so the content
// holds small JSON recipes instead of recordings. Each kind ("engine_loop", "shot", "zombie_voice",
// ...) is a short recipe of oscillators, noise, filters and envelopes, seeded from the file so the
// same file always gives the same samples. Music tracks are MusicSynth's.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/reflect/json.h"
#include "engine/reflect/load_result.h"

namespace engine {

class AudioSynth {
 public:
  /// `json` holds "synth" and its parameters; the error names `shownName` and the field when unusable.
  static LoadResult<AudioClip> Generate(const Json& json, const std::string& name, const std::string& shownName);
  /// The kinds Generate knows, for error messages and tests.
  static const char* const* Kinds();

 private:
  static AudioClip GenerateNow(const Json& json, const std::string& name, const std::string& shownName);
};

}  // namespace engine
