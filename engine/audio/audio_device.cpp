/*
 * Plays AudioSources through OpenAL, or keeps their play state on the game clock when no context
 * exists. A source gets its OpenAL handle on its first Start with a clip, and clips are uploaded
 * once into buffers that sources share. After each late update the listener and the sources with a
 * handle are brought in line with their objects. The null test on context_ chooses between the two
 * modes throughout, and OpenAL work is preceded by MakeCurrent because al* calls act on whichever
 * context is current.
 */
#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

// Our transforms are left-handed (+Z forward), OpenAL's right-handed: mirroring Z keeps left and
// right where the player sees them.
void ToAl(const glm::vec3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// Said once per process: a test suite or a game restarting the device should not repeat it.
void LogOnce(bool& said, const char* message) {
  if (said) return;
  said = true;
  Log::Info("{}", message);
}
bool gSaidFallback = false;
bool gSaidNoLoopback = false;

}  // namespace

AudioDevice::AudioDevice(AudioOutput output) : output_(output) {
  if (output_ == AudioOutput::Speakers) {
    if (ALCdevice* device = alcOpenDevice(nullptr)) {
      if (ALCcontext* context = alcCreateContext(device, nullptr)) {
        // Both members are set together, after both calls succeed, so a device without a context
        // is never kept.
        device_ = device;
        context_ = context;
      } else {
        alcCloseDevice(device);
      }
    }
    if (context_ == nullptr) {
      silentFallback_ = OpenLoopback();
      if (silentFallback_) LogOnce(gSaidFallback, "audio: no output device opens; mixing silently on the game clock");
    }
  } else if (output_ == AudioOutput::Loopback) {
    OpenLoopback();
  }
  if (context_ == nullptr && output_ != AudioOutput::None) {
    LogOnce(gSaidNoLoopback, "audio: OpenAL has no loopback device either; playing without sound");
  }
  if (context_ != nullptr) {
    MakeCurrent();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Doppler from teleports (respawns, camera cuts) would whine; the game does not need it.
    alDopplerFactor(0.0f);
  }
}

// The order matters: sources go first, because OpenAL refuses to delete a buffer still attached to
// one, then the buffers, the context and at last the device. Handles are zeroed even without a
// context, so a source that outlives this device holds no stale id.
AudioDevice::~AudioDevice() {
  for (AudioSource* source : sources_) {
    if (source->handle_ != 0 && context_ != nullptr) {
      MakeCurrent();
      ALuint id = source->handle_;
      alSourceStop(id);
      alDeleteSources(1, &id);
    }
    source->handle_ = 0;
    source->boundClip_ = nullptr;
  }
  if (context_ != nullptr) {
    MakeCurrent();
    for (auto& [clip, entry] : buffers_) {
      ALuint id = entry.second;
      alDeleteBuffers(1, &id);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
  }
  if (device_ != nullptr) alcCloseDevice(Dev(device_));
}

// Opens a device that mixes into memory on request. The members are written only on success, so a
// failure leaves the object as it was. The entry points belong to an extension and have to be
// looked up at run time. The float stereo format set here is what fixes the two floats per frame
// that callers of render_ must provide.
bool AudioDevice::OpenLoopback() {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return false;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (open == nullptr || render == nullptr) return false;
  ALCdevice* device = open(nullptr);
  if (device == nullptr) return false;
  // HRTF off: tests measure plain panned stereo, and headphone filtering is a player's choice.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, kLoopbackRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (context == nullptr) {
    alcCloseDevice(device);
    return false;
  }
  device_ = device;
  context_ = context;
  render_ = reinterpret_cast<void*>(render);
  return true;
}

void AudioDevice::MakeCurrent() const {
  // The current context is shared by the process, so another AudioDevice may have taken it since
  // the last call.
  if (context_ != nullptr && alcGetCurrentContext() != Ctx(context_)) alcMakeContextCurrent(Ctx(context_));
}

bool AudioDevice::RenderLoopback(int frames, float* stereo) {
  // Testing output_ and not just render_ shuts out the silent fallback, which has a render
  // function too but is drained by AfterLateUpdate.
  if (output_ != AudioOutput::Loopback || render_ == nullptr || frames <= 0) return false;
  MakeCurrent();
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_)(Dev(device_), stereo, frames);
  return true;
}

void AudioDevice::Attach(AudioSource& source) {
  // Start attaches on every call, so a source already in the list must not be added twice. The
  // list doesn't own its sources: each must be detached before it is destroyed.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioDevice::Detach(AudioSource& source) {
  const auto it = std::find(sources_.begin(), sources_.end(), &source);
  if (it == sources_.end()) return;
  sources_.erase(it);
  if (source.handle_ != 0 && context_ != nullptr) {
    MakeCurrent();
    ALuint id = source.handle_;
    alSourceStop(id);
    alDeleteSources(1, &id);
  }
  source.handle_ = 0;
  source.boundClip_ = nullptr;
}

unsigned AudioDevice::BufferOf(const std::shared_ptr<const AudioClip>& clip) {
  // Entries stay until the device is destroyed, so a clip is uploaded once however many sources
  // play it. The upload is also where a lazy clip gets rendered, if nothing has read its samples
  // before.
  if (const auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.second;
  ALuint id = 0;
  alGenBuffers(1, &id);
  const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(id, format, clip->samples().data(), ALsizei(clip->samples().size() * sizeof(std::int16_t)),
               clip->sampleRate());
  buffers_.emplace(clip.get(), std::make_pair(clip, unsigned(id)));
  return id;
}

void AudioDevice::Start(AudioSource& source) {
  // Attaching comes before the context test because the clock in AfterLateUpdate walks this list
  // when there is no OpenAL.
  Attach(source);
  if (context_ == nullptr || !source.clip) return;
  MakeCurrent();
  if (source.handle_ == 0) {
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) return;  // out of voices: the sound is skipped, not the game
    // OpenAL caps a source's gain at 1 by default; without a higher cap, a boost above 0 dB would
    // be lost.
    alSourcef(id, AL_MAX_GAIN, AudioMixer::DbToGain(AudioMixer::kMaxDb));
    source.handle_ = id;
  }
  // OpenAL rejects a change of buffer on a playing or paused source, so it is stopped first.
  alSourceStop(source.handle_);
  if (source.boundClip_ != source.clip.get()) {
    alSourcei(source.handle_, AL_BUFFER, ALint(BufferOf(source.clip.shared())));
    source.boundClip_ = source.clip.get();
  }
  // Syncing before play keeps the first samples from sounding with the volume, pitch or position
  // of an earlier use.
  Sync(source);
  alSourceRewind(source.handle_);
  alSourcePlay(source.handle_);
}

void AudioDevice::Halt(AudioSource& source, bool pause) {
  if (context_ == nullptr || source.handle_ == 0) return;
  MakeCurrent();
  if (pause) {
    alSourcePause(source.handle_);
  } else {
    alSourceStop(source.handle_);
  }
}

void AudioDevice::Resume(AudioSource& source) {
  if (context_ == nullptr || source.handle_ == 0) return;
  MakeCurrent();
  // A paused source goes on from where it was; one that was stopped begins again from the start.
  alSourcePlay(source.handle_);
}

bool AudioDevice::IsPlaying(const AudioSource& source) const {
  if (context_ == nullptr || source.handle_ == 0) return source.playing_ && !source.paused_;
  MakeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(source.handle_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

float AudioDevice::PlayHead(const AudioSource& source) const {
  // The clock advances by pitch, so both branches return a position within the clip, not the real
  // time since Start.
  if (context_ == nullptr || source.handle_ == 0) return float(source.clockTime_);
  MakeCurrent();
  ALfloat seconds = 0.0f;
  alGetSourcef(source.handle_, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void AudioDevice::SetListener(AudioListener* listener, bool enabled) {
  // Removing first prevents duplicates and moves a re-enabled listener to the end. With A then B
  // enabled, B hears; disabling B hands the role back to A.
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
  if (!enabled) return;
  listeners_.push_back(listener);
  if (listeners_.size() > 1) {
    Log::Warn("audio: {} audio listeners are enabled; the last one enabled hears", listeners_.size());
  }
}

// Needs a non-zero handle and the current context, which both callers ensure.
void AudioDevice::Sync(AudioSource& source) {
  const ALuint id = source.handle_;
  alSourcef(id, AL_GAIN, std::max(0.0f, source.volume) * mixer_.GroupGain(source.outputGroup));
  // OpenAL takes no zero or negative pitch; the engine loop never goes that low anyway.
  alSourcef(id, AL_PITCH, std::clamp(source.pitch, 0.01f, 10.0f));
  alSourcei(id, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
  // Blending is a switch here: 0.4 plays flat and 0.5 is fully spatial. A flat source sits at the
  // listener's own position with no rolloff, so distance and direction don't affect it.
  const bool spatial = source.spatialBlend >= 0.5f;
  alSourcei(id, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
  ALfloat position[3] = {0.0f, 0.0f, 0.0f};
  if (spatial) ToAl(source.transform().position(), position);
  alSourcefv(id, AL_POSITION, position);
  // Under the clamped inverse model, gain is min / (min + rolloff × (distance - min)). With min 2
  // and max 10, a source 8 away plays at 2 / (2 + 6) = 0.25, and beyond 10 it stays at 0.2 and
  // doesn't fade to silence. Max is raised to min if smaller, so the clamp range can't invert.
  const float minDistance = std::max(0.01f, source.minDistance);
  alSourcef(id, AL_REFERENCE_DISTANCE, minDistance);
  alSourcef(id, AL_MAX_DISTANCE, std::max(minDistance, source.maxDistance));
  alSourcef(id, AL_ROLLOFF_FACTOR, spatial ? 1.0f : 0.0f);
}

void AudioDevice::SyncListener() {
  ALfloat position[3] = {0.0f, 0.0f, 0.0f};
  // Forward, then up, already in OpenAL's axes: with no listener enabled, the ears are at the
  // origin facing our +Z.
  ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
  if (!listeners_.empty()) {
    const Transform& t = listeners_.back()->transform();
    ToAl(t.position(), position);
    ToAl(t.forward(), orientation);
    ToAl(t.up(), orientation + 3);
  }
  alListenerfv(AL_POSITION, position);
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioDevice::AfterLateUpdate(float /*dt*/) {
  // Sound runs on unscaled time: a paused game (time scale 0) still plays its menu clicks.
  const double seconds = Time::unscaledDeltaTime();
  if (context_ == nullptr) {
    for (AudioSource* source : sources_) {
      if (!source->playing_ || source->paused_ || !source->clip) continue;
      source->clockTime_ += seconds * std::clamp(double(source->pitch), 0.01, 10.0);
      const double length = source->clip->length();
      if (source->clockTime_ < length) continue;
      // The overshoot is kept so that loops don't drift: a 2 s clip at 1.99 s, pitch 1.5 and a
      // 0.02 s frame reaches 2.02 and wraps to 0.02. An empty clip stops even when looping, as
      // fmod by zero gives NaN.
      if (source->loop && length > 0.0) {
        source->clockTime_ = std::fmod(source->clockTime_, length);
      } else {
        source->playing_ = false;
        source->clockTime_ = 0.0;
      }
    }
    return;
  }
  MakeCurrent();
  SyncListener();
  for (AudioSource* source : sources_) {
    if (source->handle_ != 0) Sync(*source);
  }
  if (silentFallback_) {
    // Nobody listens, but sources must still reach their end on time, as they would on speakers.
    pendingFrames_ += seconds * kLoopbackRate;
    // Whole frames are mixed and the fraction is carried over. At 0.016 s per update, 705.6 frames
    // are due: 705 are mixed, then 0.6 + 705.6 = 706.2 gives 706.
    const int frames = int(pendingFrames_);
    pendingFrames_ -= frames;
    scratch_.resize(std::size_t(frames) * 2);
    if (frames > 0) reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_)(Dev(device_), scratch_.data(), frames);
  }
}

}  // namespace engine
