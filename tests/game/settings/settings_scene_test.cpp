// The settings as the game ships them: every level and the garage place the settings with the gear
// that opens the panel (the garage without the two buttons that leave a run), and a language
// button of the shipped garage turns every text on screen, the open panel's included, into that
// language at once and back; a controller's Start opens and closes the panel, once the start-up
// loading screen has gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/gamepad_input.h"
#include "engine/app/menu_navigation.h"
#include "engine/app/virtual_gamepad.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/input/gamepad_device.h"
#include "engine/input/input_system.h"
#include "engine/locale/localization.h"
#include "engine/prefs/preference_store.h"
#include "engine/reflect/content.h"
#include "engine/reflect/json_file.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focusable.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/text.h"
#include "game/settings/settings.h"
#include "game/settings/settings_shortcut.h"
#include "game/ui/animator_controller_for_ui.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
#include "support/focus_path.h"

namespace {

std::unique_ptr<engine::Content> OpenContent() { return *engine::Content::Open(engine::Content::DefaultRoot()); }

// The object of `scene` placed from the settings template, or null.
const engine::Json* SettingsInstance(const engine::Json& scene) {
  for (const engine::Json& object : scene["objects"])
    if (object.value("template", "") == "Settings") return &object;
  return nullptr;
}

// Whether `instance` switches off the object at `path` of the template.
bool Hides(const engine::Json& instance, const std::string& path) {
  for (const engine::Json& o : instance.value("overrides", engine::Json::array()))
    if (o.value("path", "") == path && o.contains("active") && o["active"] == false) return true;
  return false;
}

TEST(SettingsScene, EveryLevelAndTheGaragePlaceTheSettingsWithTheirGear) {
  const std::unique_ptr<engine::Content> content = OpenContent();
  const std::filesystem::path root = engine::Content::DefaultRoot();
  // The template's gear opens the panel.
  const engine::Json settings = *engine::JsonFile::Read(root / "templates" / "Settings.json", "templates/Settings.json");
  EXPECT_NE(settings.dump().find("\"OpenSettingsMenu\""), std::string::npos);
  std::vector<std::string> scenes;
  for (const std::string& scene : content->project().scenes())
    if (scene == "Garage" || scene.rfind("Level-", 0) == 0) scenes.push_back(scene);
  ASSERT_GE(scenes.size(), 7u) << "the garage and six levels";
  const std::string card = "SettingsCanvas/SettingsPanel/Card/";
  for (const std::string& name : scenes) {
    SCOPED_TRACE(name);
    const std::string file = "scenes/" + name + ".json";
    const engine::Json scene = *engine::JsonFile::Read(root / file, file);
    const engine::Json* instance = SettingsInstance(scene);
    ASSERT_NE(instance, nullptr) << "no settings in the scene";
    EXPECT_FALSE(Hides(*instance, "SettingsCanvas/SettingsButton")) << "the gear shows";
    // A level restarts or leaves its run from the panel; the garage has no run to leave.
    EXPECT_EQ(Hides(*instance, card + "Restart"), name == "Garage");
    EXPECT_EQ(Hides(*instance, card + "Garage"), name == "Garage");
  }
}

// Every text of the scene on screen that names a term, with what it shows.
std::vector<std::pair<engine::Text*, std::string>> TermTexts() {
  std::vector<std::pair<engine::Text*, std::string>> out;
  for (engine::Text* text : engine::GameObject::FindObjectsOfType<engine::Text>())
    if (!text->term.empty() && text->enabled()) out.emplace_back(text, text->text);
  return out;
}

// The shipped garage loaded in a headless world of its own, in English, from an empty save.
class ShippedGarage : public testing::Test {
 protected:
  void SetUp() override {
    runtime.AddSubsystem(&input);
    content->RegisterScenes(runtime.scenes());
    store.DeleteAll();
    game::StaticScript::Reset();
    std::string error;
    ASSERT_TRUE(runtime.scenes().LoadNow(runtime.scenes().IndexOf("Garage"), &error)) << error;
  }
  void TearDown() override {
    runtime.scenes().UnloadAll();
    runtime.RemoveSubsystem(&input);
    game::StaticScript::Reset();
  }

  engine::Runtime runtime;
  engine::InputSystem input;
  const std::unique_ptr<engine::Content> content = OpenContent();
  engine::PreferenceStore store{std::filesystem::path(testing::TempDir()) /
                                ("settings-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))};
  engine::Service<engine::PreferenceStore>::Scope prefs{store};
  engine::Localization texts = *engine::Localization::Load(content->directory(), "en_GB.UTF-8");
  engine::Service<engine::Localization>::Scope textsScope{texts};
};

TEST_F(ShippedGarage, ALanguageButtonTranslatesEveryTextOnScreenAtOnce) {
  runtime.Frame(0.02f);
  // Past the start-up loading screen, with the settings panel open over the garage.
  runtime.RunFrames(200, 0.02f);
  engine::Transform* gear = nullptr;
  for (engine::Button* button : engine::GameObject::FindObjectsOfType<engine::Button>())
    if (button->gameObject().name() == "SettingsButton") gear = &button->transform();
  ASSERT_NE(gear, nullptr);
  gear->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
  runtime.RunFrames(60, 0.02f);

  const std::vector<std::pair<engine::Text*, std::string>> english = TermTexts();
  ASSERT_GE(english.size(), 10u);
  engine::Button* russian = nullptr;
  engine::Button* back = nullptr;
  for (engine::Button* button : engine::GameObject::FindObjectsOfType<engine::Button>()) {
    if (button->gameObject().name() == "Russian") russian = button;
    if (button->gameObject().name() == "English") back = button;
  }
  ASSERT_NE(russian, nullptr);
  ASSERT_NE(back, nullptr);
  russian->onClick.Invoke();
  EXPECT_EQ(texts.currentLanguage().name(), "Russian");
  EXPECT_EQ(store.GetString(engine::Localization::kLanguageKey), "Russian");
  int changed = 0;
  const std::vector<std::string> terms = texts.Terms();
  for (const auto& [text, was] : english) {
    SCOPED_TRACE(text->term);
    // A term the table lacks would show itself in every language.
    EXPECT_NE(std::find(terms.begin(), terms.end(), text->term), terms.end());
    EXPECT_EQ(text->text, texts.Translate(text->term)) << "no frame has to pass";
    changed += text->text != was ? 1 : 0;
  }
  // Most terms read differently in Russian (a few, like the game's name, do not).
  EXPECT_GE(changed, int(english.size()) / 2);
  back->onClick.Invoke();
  for (const auto& [text, was] : english) EXPECT_EQ(text->text, was) << text->term;
}

TEST_F(ShippedGarage, AControllersStartOpensAndClosesThePanelOnceTheLoadingScreenHasGone) {
  const auto* shortcut = engine::GameObject::FindObjectOfType<game::SettingsShortcut>();
  ASSERT_NE(shortcut, nullptr) << "the settings carry the controller's shortcut";
  const game::AnimatorControllerForUi* panel = shortcut->panel.get();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->gameObject().name(), "SettingsPanel");
  const auto start = [&] {
    input.gamepad().SetButton(engine::GamepadDevice::Control::kStart, true);
    runtime.RunFrames(3, 0.02f);  // held: one press
    input.gamepad().SetButton(engine::GamepadDevice::Control::kStart, false);
    runtime.RunFrames(40, 0.02f);
  };
  runtime.RunFrames(10, 0.02f);
  start();
  EXPECT_FALSE(panel->isOpen()) << "under the loading screen the menu takes nothing";
  runtime.RunFrames(200, 0.02f);
  start();
  EXPECT_TRUE(panel->isOpen());
  start();
  EXPECT_FALSE(panel->isOpen());
  start();
  EXPECT_TRUE(panel->isOpen()) << "and again";
}

template <class T>
T* Named(const std::string& name) {
  for (T* found : engine::GameObject::FindObjectsOfType<T>())
    if (found->gameObject().name() == name) return found;
  return nullptr;
}

// A controller alone works the real panel over the shipped garage: Start opens it, the d-pad
// walks the highlighted focus to a quality toggle and A picks it, then on to the music slider,
// which left turns down a tenth a push, and down leaves for the sound slider untouched. The save
// has what was chosen.
TEST_F(ShippedGarage, AControllerPicksTheQualityAndTurnsTheMusicDownOnThePanel) {
  engine::Canvas::SetScreenSize({1920, 1080});
  engine::GamepadInput pads;
  ASSERT_TRUE(pads.available());
  runtime.AddSubsystem(&pads);
  engine::EventSystem events;
  auto menus = engine::MenuNavigation::Open(content->directory());
  ASSERT_TRUE(menus) << menus.error().what();
  gamepad_test::VirtualGamepad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  const auto tap = [&](SDL_GameControllerButton button) {
    pad.Button(button, true);
    runtime.RunFrames(2, 0.02f);
    pad.Button(button, false);
    runtime.RunFrames(2, 0.02f);
  };
  const auto walkTo = [&](const engine::Component& wanted) {
    for (int push = 0; push < 20 && events.focused() != &wanted; ++push) tap(test::PushToward(events.focused(), wanted));
    return events.focused() == &wanted;
  };
  runtime.RunFrames(220, 0.02f);  // past the start-up loading screen
  tap(SDL_CONTROLLER_BUTTON_START);
  runtime.RunFrames(60, 0.02f);
  const auto* shortcut = engine::GameObject::FindObjectOfType<game::SettingsShortcut>();
  ASSERT_TRUE(shortcut != nullptr && shortcut->panel && shortcut->panel->isOpen());

  engine::Toggle* low = Named<engine::Toggle>("QualityLow");
  engine::Toggle* high = Named<engine::Toggle>("QualityHigh");
  engine::Slider* music = Named<engine::Slider>("MusicSlider");
  engine::Slider* sound = Named<engine::Slider>("SoundSlider");
  ASSERT_TRUE(low && high && music && sound);
  ASSERT_TRUE(high->isOn());
  ASSERT_TRUE(walkTo(*low)) << "the quality toggles take the focus";
  EXPECT_EQ(low->targetGraphic->color, low->focusedColor);
  EXPECT_FALSE(low->isOn()) << "the focus alone picks nothing";
  tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(low->isOn());
  EXPECT_FALSE(high->isOn());
  EXPECT_EQ(store.GetInt(std::string(game::SaveKeys::kQuality)), 0);

  ASSERT_TRUE(walkTo(*music)) << "down from the toggles to the slider";
  EXPECT_EQ(low->targetGraphic->color, low->normalColor);
  EXPECT_EQ(music->targetGraphic->color, music->focusedColor);
  EXPECT_EQ(music->value(), 1.0f);
  for (int push = 0; push < 3; ++push) tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(events.focused(), music) << "left and right are the slider's own";
  EXPECT_NEAR(music->value(), 0.7f, 1e-5f);
  EXPECT_NEAR(store.GetFloat(std::string(game::SaveKeys::kMusic)), 0.7f, 1e-5f);
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(events.focused(), sound);
  EXPECT_EQ(sound->value(), 1.0f);
  EXPECT_EQ(store.GetFloat(std::string(game::SaveKeys::kOther)), 1.0f);

  // Start closes the panel; the garage's buttons behind it take the focus again.
  tap(SDL_CONTROLLER_BUTTON_START);
  runtime.RunFrames(60, 0.02f);
  EXPECT_FALSE(shortcut->panel->isOpen());
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_NE(dynamic_cast<engine::Button*>(events.focused()), nullptr);
  runtime.RemoveSubsystem(&pads);
}

// The gear is Start's: the d-pad walks every way round the garage and never rests on it, since in
// a run a focus left there would open the settings at every shot of A.
TEST_F(ShippedGarage, TheDpadNeverFocusesTheGearThatStartPresses) {
  engine::Canvas::SetScreenSize({1920, 1080});
  engine::EventSystem events;
  runtime.RunFrames(220, 0.02f);  // past the start-up loading screen
  engine::Button* gear = Named<engine::Button>("SettingsButton");
  ASSERT_NE(gear, nullptr);
  EXPECT_TRUE(engine::EventSystem::CanPressNow(*gear)) << "Start still presses it";
  int focusedSomething = 0;
  for (const glm::vec2 way : {glm::vec2(0, 1), glm::vec2(1, 0), glm::vec2(0, -1), glm::vec2(-1, 0)})
    for (int push = 0; push < 12; ++push) {
      focusedSomething += events.MoveFocus(way) != nullptr ? 1 : 0;
      EXPECT_NE(events.focused(), gear);
    }
  EXPECT_GT(focusedSomething, 0) << "the garage's own buttons still take the focus";
}

// Every control of the shipped garage and its settings panel that a finger works, shown or
// waiting in a closed panel, a controller's focus can work too: nothing there is for the pointer
// alone.
TEST_F(ShippedGarage, EveryControlAFingerWorksTheControllerCanFocus) {
  std::vector<std::string> pointerOnly;
  int controls = 0;
  std::vector<engine::GameObject*> open(runtime.scenes().activeScene().rootObjects());
  while (!open.empty()) {
    engine::GameObject* object = open.back();
    open.pop_back();
    for (std::size_t i = 0; i < object->componentCount(); ++i) {
      engine::Component* c = object->GetComponentAt(i);
      if (dynamic_cast<engine::PointerHandler*>(c) == nullptr) continue;
      ++controls;
      if (dynamic_cast<engine::Focusable*>(c) == nullptr) pointerOnly.push_back(object->name());
    }
    for (std::size_t i = 0; i < object->transform().childCount(); ++i) open.push_back(&object->transform().GetChild(i)->gameObject());
  }
  EXPECT_GE(controls, 50) << "the garage's buttons, the panel's toggles and sliders";
  EXPECT_EQ(pointerOnly, std::vector<std::string>{});
}

}  // namespace
