// AudioDevice: the sound output, a subsystem the app creates and adds to the runtime. It owns the
// OpenAL device and context, the mixer, one buffer per clip and one OpenAL source per playing
// AudioSource, and after LateUpdate it moves the listener and the 3D sources to where their objects
// now are and applies volume, pitch and mixer gains.
//
// Speakers: the system's default output. Where there is none (a machine without a sound card) it
// logs that once and mixes into a loopback device instead, paced by the game clock: the game
// runs the same, silently. Loopback: mixes only when RenderLoopback asks, for tests that measure the
// output. None: no OpenAL at all (headless runs); sources keep their play state on the game clock.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/service.h"
#include "engine/core/subsystem.h"

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;

enum class AudioOutput { Speakers, Loopback, None };

class AudioDevice : public Subsystem, public Service<AudioDevice> {
 public:
  static constexpr int kLoopbackRate = 44100;

  explicit AudioDevice(AudioOutput output = AudioOutput::Speakers);
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// What was asked for, and whether OpenAL mixes at all (false for None, or when nothing opened).
  AudioOutput output() const { return output_; }
  bool mixing() const { return context_ != nullptr; }
  /// True when the speakers could not be opened and the silent loopback stands in.
  bool silentFallback() const { return silentFallback_; }

  AudioMixer& mixer() { return mixer_; }
  const AudioMixer& mixer() const { return mixer_; }

  /// Mixes `frames` stereo frames of float samples into `stereo` (2 * frames values) at
  /// kLoopbackRate. Only for AudioOutput::Loopback; false otherwise, leaving `stereo` alone.
  bool RenderLoopback(int frames, float* stereo);

  void AfterLateUpdate(float dt) override;

 private:
  friend class AudioSource;
  friend class AudioListener;
  void Attach(AudioSource& source);
  void Detach(AudioSource& source);
  void Start(AudioSource& source);
  void Halt(AudioSource& source, bool pause);
  void Resume(AudioSource& source);
  bool IsPlaying(const AudioSource& source) const;
  float PlayHead(const AudioSource& source) const;
  void SetListener(AudioListener* listener, bool enabled);

  bool OpenLoopback();
  unsigned BufferOf(const std::shared_ptr<const AudioClip>& clip);
  void Sync(AudioSource& source);
  void SyncListener();
  void MakeCurrent() const;

  AudioOutput output_;
  bool silentFallback_ = false;
  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  void* render_ = nullptr;  // alcRenderSamplesSOFT
  double pendingFrames_ = 0.0;
  std::vector<float> scratch_;
  AudioMixer mixer_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;  // the last enabled one hears
  // Holding the clip keeps its address from being reused by another clip while the buffer lives.
  std::map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, unsigned>> buffers_;
  // AudioDevice::Get(), the device that sources and listeners talk to, is the newest one alive.
  Scope installed_{*this};
};

}  // namespace engine
