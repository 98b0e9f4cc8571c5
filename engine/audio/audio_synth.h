// AudioSynth: makes the game's sound effects from a few parameters at load time, so the content
// holds small JSON recipes instead of recordings. Each kind ("engine_loop", "shot", "zombie_voice",
// ...) is a short recipe of oscillators, noise, filters and envelopes, seeded from the file so the
// same file always gives the same samples. Music tracks are MusicSynth's.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/reflect/json.h"

namespace engine {

class AudioSynth {
 public:
  /// `json` holds "synth" and its parameters; throws LoadError naming `shownName` when unusable.
  static AudioClip Generate(const Json& json, const std::string& name, const std::string& shownName);
  /// The kinds Generate knows, for error messages and tests.
  static const char* const* Kinds();
};

}  // namespace engine
