/*
 * Checks how a post-process volume turns its fields into the settings for the image, and which
 * volume counts when there are several. Resolve blends one volume's look by profile and weight,
 * Active picks among the enabled volumes, and Current gives the picked one's resolved settings, or
 * neutral ones without a volume. Each test creates a Runtime before any GameObject.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/render/post_process_volume.h"

using engine::GameObject;
using engine::PostProcessSettings;
using engine::PostProcessVolume;

TEST(PostProcessVolume, ResolvesToNeutralForPlainAndBlendsTheGradedProfileByWeight) {
  engine::Runtime runtime;
  auto* volume = GameObject::Create("Volume")->AddComponent<PostProcessVolume>();
  volume->exposure = 1.0f;
  volume->bloomThreshold = 0.8f;
  volume->bloomIntensity = 0.5f;
  volume->vignetteIntensity = 0.4f;
  volume->saturation = 1.2f;
  volume->contrast = 0.9f;
  volume->colorFilter = {1.0f, 0.8f, 0.6f, 1.0f};

  const PostProcessSettings neutral;
  const PostProcessSettings full{true, 1.0f, 0.8f, 0.5f, 0.4f, 1.2f, 0.9f, {1.0f, 0.8f, 0.6f, 1.0f}};
  // At weight 0.5 each value goes halfway from its neutral one: exposure from 0 to 0.5, saturation
  // from 1 to 1.1, contrast from 1 to 0.95, the filter's green from 1 to 0.9. Tone mapping is on
  // in full, and the bloom threshold stays at 0.8 instead of being scaled.
  const PostProcessSettings half{true, 0.5f, 0.8f, 0.25f, 0.2f, 1.1f, 0.95f, {1.0f, 0.9f, 0.8f, 1.0f}};
  struct Case {
    int profile;
    float weight;
    PostProcessSettings expected;
  };
  // A weight above 1 counts as 1, so 3 gives the full look. Weight 0 and the unknown profile 7
  // both resolve to neutral.
  const Case cases[] = {
      {PostProcessVolume::kPlain, 1.0f, neutral}, {PostProcessVolume::kGraded, 1.0f, full},
      {PostProcessVolume::kGraded, 3.0f, full},   {PostProcessVolume::kGraded, 0.5f, half},
      {PostProcessVolume::kGraded, 0.0f, neutral}, {7, 1.0f, neutral},
  };
  for (const Case& c : cases) {
    volume->profile = c.profile;
    volume->weight = c.weight;
    const PostProcessSettings got = volume->Resolve();
    EXPECT_EQ(got.toneMapping, c.expected.toneMapping) << c.profile << " at " << c.weight;
    const float values[][2] = {{got.exposure, c.expected.exposure},
                               {got.bloomThreshold, c.expected.bloomThreshold},
                               {got.bloomIntensity, c.expected.bloomIntensity},
                               {got.vignetteIntensity, c.expected.vignetteIntensity},
                               {got.saturation, c.expected.saturation},
                               {got.contrast, c.expected.contrast},
                               {got.colorFilter.r, c.expected.colorFilter.r},
                               {got.colorFilter.g, c.expected.colorFilter.g},
                               {got.colorFilter.b, c.expected.colorFilter.b}};
    for (const auto& [value, expected] : values) EXPECT_NEAR(value, expected, 1e-6f) << c.profile << " at " << c.weight;
  }
  EXPECT_TRUE(neutral.neutral());
}

TEST(PostProcessVolume, TheRendererUsesTheHeaviestEnabledVolume) {
  engine::Runtime runtime;
  EXPECT_EQ(PostProcessVolume::Active(), nullptr);
  EXPECT_TRUE(PostProcessVolume::Current().neutral()) << "no volume: the plain image";
  auto* level = GameObject::Create("LevelLook")->AddComponent<PostProcessVolume>();
  level->weight = 0.6f;
  auto* toxic = GameObject::Create("ToxicCloud")->AddComponent<PostProcessVolume>();
  toxic->weight = 0.9f;
  toxic->saturation = 0.3f;
  EXPECT_EQ(PostProcessVolume::Active(), toxic);
  // Toxic wins with 0.9 against 0.6, and its own weight still blends it: 1 + (0.3 - 1) * 0.9 =
  // 0.37.
  EXPECT_NEAR(PostProcessVolume::Current().saturation, 1.0f + (0.3f - 1.0f) * 0.9f, 1e-6f);
  // A disabled volume drops out of the choice whatever its weight, so the lighter one takes over.
  toxic->SetEnabled(false);
  EXPECT_EQ(PostProcessVolume::Active(), level);
  level->profile = PostProcessVolume::kPlain;
  EXPECT_TRUE(PostProcessVolume::Current().neutral());
}
