/*
 * Forwards playback requests to the audio device when there is one, while playing_, paused_ and
 * clockTime_ record the same state so the component can answer without it. Play, Stop, Pause and
 * UnPause change those fields first and then tell the device, which is looked up afresh and may be
 * null. Enabling attaches before it plays, and disabling stops before it detaches.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_device.h"
#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(AudioSource, Behaviour) {
  VORNHAUL_FIELD(clip);
  VORNHAUL_FIELD(volume);
  VORNHAUL_FIELD(pitch);
  VORNHAUL_FIELD(loop);
  VORNHAUL_FIELD(playOnAwake);
  VORNHAUL_FIELD(spatialBlend);
  VORNHAUL_FIELD(minDistance);
  VORNHAUL_FIELD(maxDistance);
  VORNHAUL_FIELD(outputGroup);
  VORNHAUL_METHOD(Play);
  VORNHAUL_METHOD(Stop);
  VORNHAUL_METHOD(Pause);
  VORNHAUL_METHOD(UnPause);
}

// A copy gets the settings; what is playing stays with the original.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      outputGroup(other.outputGroup) {}

AudioSource::~AudioSource() {
  if (AudioDevice* device = AudioDevice::Get()) device->Detach(*this);
}

void AudioSource::OnEnable() {
  if (AudioDevice* device = AudioDevice::Get()) device->Attach(*this);
  // playOnAwake acts on every enable, so switching the component off and on starts the clip from
  // the beginning.
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (AudioDevice* device = AudioDevice::Get()) device->Detach(*this);
}

void AudioSource::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  playing_ = true;
  paused_ = false;
  // Play on a source that is already playing or paused rewinds it; a refused Play leaves the
  // earlier state as it was.
  clockTime_ = 0.0;
  if (AudioDevice* device = AudioDevice::Get()) device->Start(*this);
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  clockTime_ = 0.0;
  if (AudioDevice* device = AudioDevice::Get()) device->Halt(*this, false);
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  // playing_ stays true, which is how UnPause tells a paused source from a stopped one.
  paused_ = true;
  if (AudioDevice* device = AudioDevice::Get()) device->Halt(*this, true);
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  if (AudioDevice* device = AudioDevice::Get()) device->Resume(*this);
}

bool AudioSource::isPlaying() const {
  // The device answers only for a source that holds a handle; otherwise the flags do.
  if (const AudioDevice* device = AudioDevice::Get(); device != nullptr && handle_ != 0) {
    return device->IsPlaying(*this);
  }
  return playing_ && !paused_;
}

float AudioSource::time() const {
  if (const AudioDevice* device = AudioDevice::Get(); device != nullptr && handle_ != 0) {
    return device->PlayHead(*this);
  }
  return float(clockTime_);
}

}  // namespace engine
