// SynthDsp: the building blocks the sound synthesis is made of (oscillators, filters, envelopes,
// the loop seam and the conversion to 16-bit). Kept tiny and header-only so every generator reads
// as a short recipe; nothing here allocates per sample.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/random.h"

namespace engine {

class SynthDsp {
 public:
  static constexpr float kTwoPi = 6.28318530718f;

  /// Phase in [0, 1) to waveform.
  static float Sine(float phase) { return std::sin(kTwoPi * phase); }
  static float Saw(float phase) { return 2.0f * phase - 1.0f; }
  static float Square(float phase, float duty = 0.5f) { return phase < duty ? 1.0f : -1.0f; }
  static float Triangle(float phase) { return 4.0f * std::abs(phase - 0.5f) - 1.0f; }
  static float Noise(Random& random) { return random.Range(-1.0f, 1.0f); }
  static float Wrap(float phase) { return phase - std::floor(phase); }
  static float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

  /// Attack-then-exponential-decay; `t` seconds since the note began.
  static float Percussive(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
  }

  /// One-pole low-pass: cheap smoothing for rumble and flame noise.
  struct OnePole {
    float state = 0.0f;
    float Low(float in, float cutoffHz, float sampleRate) {
      const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / sampleRate);
      state += a * (in - state);
      return state;
    }
  };

  /// State-variable filter (Chamberlin): band-pass formants and resonant sweeps. Stable while the
  /// cutoff stays below about a sixth of the sample rate, which the callers keep to.
  struct Svf {
    float low = 0.0f, band = 0.0f, high = 0.0f;
    void Run(float in, float cutoffHz, float q, float sampleRate) {
      const float f = 2.0f * std::sin(3.14159265f * std::min(cutoffHz, sampleRate / 6.0f) / sampleRate);
      low += f * band;
      high = in - low - band / q;
      band += f * high;
    }
  };

  /// Makes `gen` (length frames + fade) loop without a click: its tail is cross-faded into its head.
  static std::vector<float> Loop(const std::vector<float>& gen, std::size_t frames) {
    const std::size_t fade = gen.size() - frames;
    std::vector<float> out(gen.begin(), gen.begin() + std::ptrdiff_t(frames));
    for (std::size_t i = 0; i < fade && i < frames; ++i) {
      const float w = float(i) / float(fade);
      out[i] = gen[i] * w + gen[frames + i] * (1.0f - w);
    }
    return out;
  }

  /// Scales to `peak` of full range and rounds to 16 bits; silence stays silence.
  static std::vector<std::int16_t> ToPcm(const std::vector<float>& in, float peak) {
    float max = 0.0f;
    for (float s : in) max = std::max(max, std::abs(s));
    const float scale = max > 1e-9f ? peak / max : 0.0f;
    std::vector<std::int16_t> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      out[i] = std::int16_t(std::lround(std::clamp(in[i] * scale, -1.0f, 1.0f) * 32767.0f));
    }
    return out;
  }
};

}  // namespace engine
