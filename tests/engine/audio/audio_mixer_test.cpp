/*
 * Checks the mixer alone, with no device or sound. Decibels go in by parameter name and come out
 * as linear group gains, 10^(dB/20) multiplied by the gain of each parent group.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_mixer.h"

using engine::AudioMixer;

TEST(AudioMixer, ExposedParametersReadBackInDecibelsAndScaleTheirGroupAndChildren) {
  struct Case {
    const char* parameter;
    float decibels;
    float readBack;
    float musicGain;
    float otherGain;
  };
  // The floor of -80 dB must give a gain of exactly silence: the plain formula would give 0.0001,
  // outside the 1e-5 tolerance.
  const Case cases[] = {
      {"Music", 0.0f, 0.0f, 1.0f, 1.0f},
      {"Music", -6.0f, -6.0f, std::pow(10.0f, -6.0f / 20.0f), 1.0f},
      {"Music", -80.0f, -80.0f, 0.0f, 1.0f},
      {"Music", -200.0f, -80.0f, 0.0f, 1.0f},  // clamped to the slider's bottom
      {"Other", -20.0f, -20.0f, 1.0f, 0.1f},
      {"MasterVolume", -20.0f, -20.0f, 0.1f, 0.1f},  // the master scales every group
      {"MasterVolume", -80.0f, -80.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    AudioMixer mixer;
    ASSERT_TRUE(mixer.SetFloat(c.parameter, c.decibels)) << c.parameter;
    // A value no case expects, so a read that succeeds without writing is caught.
    float value = 123.0f;
    ASSERT_TRUE(mixer.GetFloat(c.parameter, value));
    EXPECT_FLOAT_EQ(value, c.readBack) << c.parameter << " " << c.decibels;
    EXPECT_NEAR(mixer.GroupGain("Music"), c.musicGain, 1e-5f) << c.parameter << " " << c.decibels;
    EXPECT_NEAR(mixer.GroupGain("Other"), c.otherGain, 1e-5f) << c.parameter << " " << c.decibels;
  }
}

TEST(AudioMixer, UnknownParametersAreRefusedAndUnknownGroupsPlayAsOther) {
  AudioMixer mixer;
  EXPECT_FALSE(mixer.SetFloat("Volume", -10.0f));
  float value = 5.0f;
  EXPECT_FALSE(mixer.GetFloat("Volume", value));
  EXPECT_EQ(value, 5.0f);
  mixer.SetFloat("Other", -20.0f);
  EXPECT_NEAR(mixer.GroupGain("Sfx"), 0.1f, 1e-6f);
  EXPECT_TRUE(mixer.AddGroup("Voices", "Other", "VoicesVolume"));
  EXPECT_FALSE(mixer.AddGroup("Voices", "Master", "Voices2Volume"));
  mixer.SetFloat("VoicesVolume", -20.0f);
  // Own gain times parent gain, 0.1 × 0.1. Had the refused second AddGroup moved the group under
  // Master, this would be 0.1.
  EXPECT_NEAR(mixer.GroupGain("Voices"), 0.01f, 1e-6f);
}
