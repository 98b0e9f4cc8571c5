// MusicSynth: composes and renders a music track from a few parameters (tempo, key, mode, chord
// progression, seed): a pad on the chords, bass, an arpeggio, a lead that wanders over the scale and
// a drum kit, arranged in sections so a minute of it does not feel like one bar on repeat.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/reflect/json.h"

namespace engine {

class MusicSynth {
 public:
  /// At least `duration` seconds (default 64), a whole number of bars, mono at `sampleRate`.
  static AudioClip Generate(const Json& json, const std::string& name, int sampleRate, std::uint64_t seed, float peak,
                            const std::string& shownName);
};

}  // namespace engine
