// The Showcase scene's interface, driven through the event system as a player's pointer would:
// the on-screen Fire button presses the key its action asset binds, and the music slider reaches
// the mixer's decibel parameter.
#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/reflect/content.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

glm::vec2 ScreenCentre(const char* objectName) {
  engine::GameObject* go = engine::GameObject::Find(objectName);
  EXPECT_NE(go, nullptr) << objectName;
  const engine::UiRect r = go->GetComponent<engine::RectTransform>()->WorldRect();
  return {r.center().x, 1080.0f - r.center().y};  // the canvas is 1920 × 1080 here
}

TEST(ShowcaseHud, TheOnScreenButtonDrivesTheBoundActionAndTheSliderTheMusicLevel) {
  engine::Runtime runtime;
  engine::InputSystem input;
  engine::AudioDevice audio(engine::AudioOutput::None);
  runtime.AddSubsystem(&input);
  runtime.AddSubsystem(&audio);
  std::unique_ptr<engine::Content> contentOwner = *engine::Content::Open(engine::Content::DefaultRoot());
  engine::Content& content = *contentOwner;
  content.RegisterScenes(runtime.scenes());
  std::string error;
  ASSERT_TRUE(runtime.scenes().LoadNow(runtime.scenes().IndexOf("Showcase"), &error)) << error;
  engine::Canvas::SetScreenSize({1920, 1080});
  runtime.RunFrames(2, 1.0 / 60.0);
  engine::Text* readout = engine::GameObject::Find("FireReadout")->GetComponent<engine::Text>();
  EXPECT_EQ(readout->text, "Drive/Fire: 0.00");

  engine::EventSystem events;
  const glm::vec2 fire = ScreenCentre("Fire");
  events.PointerDown(1, fire);
  runtime.RunFrames(1, 1.0 / 60.0);
  EXPECT_EQ(readout->text, "Drive/Fire: 1.00");
  events.PointerUp(1, fire);
  runtime.RunFrames(1, 1.0 / 60.0);
  EXPECT_EQ(readout->text, "Drive/Fire: 0.00");

  // The slider's left quarter: the music goes down by about 12 dB.
  const engine::UiRect slider = engine::GameObject::Find("MusicSlider")->GetComponent<engine::RectTransform>()->WorldRect();
  const glm::vec2 quarter{slider.min.x + slider.size().x * 0.25f, 1080.0f - slider.center().y};
  events.PointerDown(0, quarter);
  events.PointerUp(0, quarter);
  EXPECT_NEAR(audio.mixer().GetFloat("Music"), -12.04f, 0.2f);
  runtime.RemoveSubsystem(&audio);
  runtime.RemoveSubsystem(&input);
}

}  // namespace
