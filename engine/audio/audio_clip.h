// AudioClip: a sound as the game plays it, 16-bit PCM samples (interleaved when stereo) at one
// sample rate. Loaded from WAV or OGG, or synthesised from the parameters of a sounds/*.json file.
// Clips are shared, immutable assets; each audio device makes its own buffer from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
      : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  std::size_t frames() const { return channels_ > 0 ? samples_.size() / std::size_t(channels_) : 0; }
  /// Seconds at pitch 1.
  double length() const { return sampleRate_ > 0 ? double(frames()) / sampleRate_ : 0.0; }

 private:
  std::string name_;
  int sampleRate_ = 0;
  int channels_ = 1;
  std::vector<std::int16_t> samples_;
};

}  // namespace engine
