// AudioClip: a sound as the game plays it, 16-bit PCM samples (interleaved when stereo) at one
// sample rate. Loaded from WAV or OGG, or synthesised from the parameters of a sounds/*.json file.
// Clips are shared assets that never change what they sound like (a synthesised track renders its
// samples the first time they are read); each audio device makes its own buffer from them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
      : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels),
        frames_(channels > 0 ? samples.size() / std::size_t(channels) : 0), samples_(std::move(samples)) {}
  /// Makes `frames` frames of samples.
  using Render = std::function<std::vector<std::int16_t>()>;
  /// A clip whose samples are made the first time they are asked for, by `render`, which gives
  /// exactly `frames` × `channels` of them, the same ones every time: a long synthesised track
  /// then costs its rendering only where something plays or reads it, never in a headless run,
  /// while its length is known at once. Main thread only, as every asset is.
  AudioClip(std::string name, int sampleRate, int channels, std::size_t frames, Render render)
      : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), frames_(frames), render_(std::move(render)) {}

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  /// The samples, rendering a lazy clip's on the first call. Main thread only: the first call
  /// writes the clip. The sound device copies them into its own buffer on the main thread, so
  /// its mixing thread never reads them.
  const std::vector<std::int16_t>& samples() const {
    if (render_) {
      samples_ = render_();
      samples_.resize(frames_ * std::size_t(channels_ > 0 ? channels_ : 0));
      render_ = nullptr;
    }
    return samples_;
  }
  std::size_t frames() const { return frames_; }
  /// Seconds at pitch 1.
  double length() const { return sampleRate_ > 0 ? double(frames()) / sampleRate_ : 0.0; }

 private:
  std::string name_;
  int sampleRate_ = 0;
  int channels_ = 1;
  std::size_t frames_ = 0;
  mutable std::vector<std::int16_t> samples_;
  mutable Render render_;
};

}  // namespace engine
