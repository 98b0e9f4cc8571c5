// AudioSource: a component that plays one clip, as a 2D sound (music, UI) or from its object's
// place in the world (engines, shots, zombies). The game drives `pitch` from rpm for the engine
// loop. It plays through a mixer group ("Music" or "Other") whose slider scales it. Disabling the
// component or its object silences it. Without an audio device it keeps its state on the game
// clock, so the game behaves the same with and without sound.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/reflect/asset_ref.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  AssetRef<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  /// 0 plays as 2D (no position, no fall-off), 1 from the object's position; the half-way mark
  /// decides, as OpenAL has no blend between the two.
  float spatialBlend = 0.0f;
  /// Full volume within minDistance; it falls off as minDistance / distance up to maxDistance.
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  std::string outputGroup = "Other";

  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  /// From the start; nothing while the component is not active and enabled or has no clip.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  /// Seconds into the clip.
  float time() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioDevice;
  unsigned handle_ = 0;                 // the device's source, 0 while it has none
  const AudioClip* boundClip_ = nullptr;  // the clip whose buffer the device source holds
  bool playing_ = false;                // playing or paused, as the game asked
  bool paused_ = false;
  double clockTime_ = 0.0;              // the play head when no device mixes
};

}  // namespace engine
