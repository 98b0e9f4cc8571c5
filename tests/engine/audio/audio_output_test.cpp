/*
 * Renders sound through OpenAL's loopback and measures its RMS level, so mixer, source and
 * listener settings are judged by what would be heard. The usual path is to add the device to a
 * runtime, start a looping tone, run a frame so that changes reach OpenAL, then render and
 * measure. The last test covers outputs that render nothing, where playback state must still
 * advance with the game clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioOutput;
using engine::AudioSource;
using engine::GameObject;

namespace {

// One second of a 440 Hz tone at half scale, mono.
engine::AssetRef<AudioClip> Tone(double seconds = 1.0) {
  // The default second holds 440 whole cycles and the half second 220, so a looped tone joins up
  // without a click. The clip is built in memory and its path needs no file behind it.
  const int rate = 22050;
  std::vector<std::int16_t> samples(std::size_t(seconds * rate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = std::int16_t(16000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * double(i) / rate));
  }
  return {"sounds/test_tone", std::make_shared<AudioClip>("test_tone", rate, 1, std::move(samples))};
}

// Takes the level over both interleaved channels. Each call renders the next stretch of output, so
// calling it twice measures two successive stretches.
double Rms(AudioDevice& device, int frames = 4410) {
  std::vector<float> stereo(std::size_t(frames) * 2);
  EXPECT_TRUE(device.RenderLoopback(frames, stereo.data()));
  double sum = 0.0;
  for (float s : stereo) sum += double(s) * s;
  return std::sqrt(sum / double(stereo.size()));
}

AudioSource* AddSource(GameObject* object, const std::string& group, float spatialBlend) {
  auto* source = object->AddComponent<AudioSource>();
  // Turned off so that the explicit Play below, made after the fields are set, is what starts the
  // sound. Looping keeps it going however much a test renders.
  source->playOnAwake = false;
  source->clip = Tone();
  source->loop = true;
  source->outputGroup = group;
  source->spatialBlend = spatialBlend;
  source->Play();
  return source;
}

}  // namespace

TEST(AudioDevice, MusicGroupDecibelsReachTheRenderedOutput) {
  struct Case {
    const char* group;
    float musicDb;
    bool audible;
  };
  const Case cases[] = {
      {"Music", 0.0f, true},
      {"Music", -80.0f, false},
      {"Other", -80.0f, true},  // the music slider leaves effects alone
  };
  for (const Case& c : cases) {
    engine::Runtime runtime;
    AudioDevice device(AudioOutput::Loopback);
    ASSERT_TRUE(device.mixing()) << "this OpenAL has no ALC_SOFT_loopback";
    runtime.AddSubsystem(&device);
    GameObject::Create("Ears")->AddComponent<engine::AudioListener>();
    AudioSource* source = AddSource(GameObject::Create("Radio"), c.group, 0.0f);
    // Set after the source has started, so the level has to reach a sound already playing.
    device.mixer().SetFloat("Music", c.musicDb);
    EXPECT_FLOAT_EQ(device.mixer().GetFloat("Music"), c.musicDb);
    runtime.RunFrames(1);
    EXPECT_TRUE(source->isPlaying());
    const double rms = Rms(device);
    if (c.audible) {
      EXPECT_GT(rms, 0.05) << c.group << " at " << c.musicDb << " dB";
    } else {
      EXPECT_LT(rms, 1e-4) << c.group << " at " << c.musicDb << " dB";
    }
    // The device is declared after the runtime and so destroyed first; removing it here keeps the
    // runtime from holding a pointer to a dead subsystem.
    runtime.RemoveSubsystem(&device);
  }
}

TEST(AudioDevice, HalvingTheGroupInDecibelsHalvesTheOutput) {
  engine::Runtime runtime;
  AudioDevice device(AudioOutput::Loopback);
  ASSERT_TRUE(device.mixing());
  runtime.AddSubsystem(&device);
  AddSource(GameObject::Create("Radio"), "Music", 0.0f);
  runtime.RunFrames(1);
  const double unity = Rms(device);
  // About -6.02 dB, the decibel value of a linear gain of one half.
  device.mixer().SetFloat("Music", 20.0f * std::log10(0.5f));
  runtime.RunFrames(1);
  Rms(device);  // OpenAL ramps gain changes over a few milliseconds; measure after the ramp
  // Dividing by the level at unity cancels the tone's own loudness and leaves only the change in
  // gain.
  EXPECT_NEAR(Rms(device) / unity, 0.5, 0.03);
  runtime.RemoveSubsystem(&device);
}

TEST(AudioDevice, A3dSourceIsLouderNearTheListenerAndFollowsItsTransform) {
  engine::Runtime runtime;
  AudioDevice device(AudioOutput::Loopback);
  ASSERT_TRUE(device.mixing());
  runtime.AddSubsystem(&device);
  GameObject* ears = GameObject::Create("Ears");
  ears->AddComponent<engine::AudioListener>();
  // The listener stands away from the origin on purpose. Distances measured from the origin would
  // be 101, 104 and 140, nearly equal, and the level checks below would fail.
  ears->transform().SetPosition({100.0f, 0.0f, 0.0f});
  GameObject* car = GameObject::Create("Car");
  AudioSource* engineSound = AddSource(car, "Other", 1.0f);
  engineSound->minDistance = 1.0f;
  engineSound->maxDistance = 500.0f;
  std::vector<double> levels;
  for (const float distance : {1.0f, 4.0f, 40.0f}) {
    car->transform().SetPosition({100.0f + distance, 0.0f, 0.0f});
    runtime.RunFrames(1);
    // Thrown away, as above, so that the gain ramp from the previous distance is not measured.
    Rms(device);
    levels.push_back(Rms(device));
  }
  // An inverse-distance falloff gives ratios of 4 and 10 for these steps; the factors 2 and 3
  // leave room for smoothing, and the last check shows the far source is still heard.
  EXPECT_GT(levels[0], levels[1] * 2.0);
  EXPECT_GT(levels[1], levels[2] * 3.0);
  EXPECT_GT(levels[2], 1e-4);
  runtime.RemoveSubsystem(&device);
}

TEST(AudioDevice, DisablingTheSourceOrItsObjectSilencesIt) {
  for (const bool wholeObject : {false, true}) {
    engine::Runtime runtime;
    AudioDevice device(AudioOutput::Loopback);
    ASSERT_TRUE(device.mixing());
    runtime.AddSubsystem(&device);
    GameObject* radio = GameObject::Create("Radio");
    AudioSource* source = AddSource(radio, "Other", 0.0f);
    runtime.RunFrames(1);
    // Proves the source was audible first, or the silence below would mean nothing.
    EXPECT_GT(Rms(device), 0.05);
    if (wholeObject) {
      radio->SetActive(false);
    } else {
      source->SetEnabled(false);
    }
    runtime.RunFrames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(Rms(device), 1e-4) << (wholeObject ? "object" : "component");
    runtime.RemoveSubsystem(&device);
  }
}

TEST(AudioDevice, WithoutSoundSourcesKeepTheirStateOnTheGameClock) {
  // None is the headless run; Speakers on this machine has no card and falls back to silence.
  for (const AudioOutput output : {AudioOutput::None, AudioOutput::Speakers}) {
    engine::Runtime runtime;
    AudioDevice device(output);
    runtime.AddSubsystem(&device);
    std::vector<float> stereo(8);
    EXPECT_FALSE(device.RenderLoopback(4, stereo.data()));
    GameObject::Create("Ears")->AddComponent<engine::AudioListener>();
    auto* source = GameObject::Create("Shot")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = Tone(0.5);
    source->pitch = 2.0f;  // half a second at double speed: over after a quarter of a second
    source->Play();
    device.mixer().SetFloat("Other", -12.0f);
    EXPECT_FLOAT_EQ(device.mixer().GetFloat("Other"), -12.0f);
    runtime.RunFrames(6);  // 0.1 s
    EXPECT_TRUE(source->isPlaying());
    // The position counts clip seconds, so 0.1 s at double pitch is about 0.2 s into the
    // half-second clip.
    EXPECT_GT(source->time(), 0.1f);
    runtime.RunFrames(18);  // 0.4 s in all
    EXPECT_FALSE(source->isPlaying());
    // Play starts a finished source again; Pause then makes isPlaying false, and UnPause restores
    // it with no frame run in between.
    source->Play();
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    runtime.RemoveSubsystem(&device);
  }
}
