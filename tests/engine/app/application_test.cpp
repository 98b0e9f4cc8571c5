#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/locale/localization.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_store.h"
#include "engine/reflect/content.h"
#include "engine/ui/text.h"
#include "game/state/balance_display.h"

namespace {

std::filesystem::path MakeTempDir() {
  std::string dir = ::testing::TempDir() + "vornhaul-app-XXXXXX";
  std::vector<char> buffer(dir.begin(), dir.end());
  buffer.push_back('\0');
  return mkdtemp(buffer.data());
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Counts its frames into the preference store, the way game code keeps progress.
struct FrameCounter : engine::Behaviour {
  void Update() override { engine::PlayerPrefs::SetInt("frames", engine::PlayerPrefs::GetInt("frames") + 1); }
};

// Keeps what the player did up to the moment the game closes, as the garage does with its odometer.
struct SavesOnQuit : engine::Behaviour {
  void OnDestroy() override { engine::PlayerPrefs::SetInt("closedCleanly", 1); }
};

// The locale variables of one test, put back as they were afterwards.
class LocaleEnvironment {
 public:
  explicit LocaleEnvironment(const char* lang) {
    for (const char* name : kNames) {
      const char* value = getenv(name);
      saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    setenv("LANG", lang, 1);
  }
  ~LocaleEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
    }
  }

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// A headless start in the garage that plays a few frames.
engine::AppOptions GarageBriefly(const std::filesystem::path& dir) {
  engine::AppOptions options;
  options.headless = true;
  options.dataDir = dir.string();
  options.scene = "Garage";
  options.seconds = 0.05;
  return options;
}

// Whoever pays outside the garage's own screens (a rewarded advertisement) asks the garage on screen
// to show the balance again; the balance is not redrawn every frame.
TEST(Application, TheGarageShowsTheBalanceWhenAskedAgain) {
  const std::filesystem::path dir = MakeTempDir();
  engine::Application app(GarageBriefly(dir));
  ASSERT_EQ(app.Run(), 0);
  engine::Text* balance = engine::GameObject::Find("Money")->GetComponent<engine::Text>();
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(balance->text, "0");
  engine::PlayerPrefs::SetInt("Money", 120);
  EXPECT_EQ(balance->text, "0");
  game::BalanceDisplay::RefreshInScene();
  EXPECT_EQ(balance->text, "120");
  std::filesystem::remove_all(dir);
}

}  // namespace

TEST(Application, RunsTheFirstSceneAndSavesWhatChanged) {
  std::filesystem::path dir = MakeTempDir();
  engine::AppOptions options;
  options.headless = true;
  options.dataDir = dir.string();
  options.seconds = 0.5;
  {
    engine::Application app(options);
    app.runtime().scenes().Register("Garage", [](engine::Scene&, std::string&) {
      engine::GameObject::Create("Counter")->AddComponent<FrameCounter>();
      return true;
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.runtime().scenes().activeSceneName(), "Garage");
    EXPECT_EQ(app.runtime().time().frameCount, 30u);
    EXPECT_FALSE(app.prefs().dirty()) << "each frame's change was saved at its end";
  }
  std::string file = ReadFile(dir / "com.Tobrik.Vornhaul.v2.playerprefs.xml");
  EXPECT_NE(file.find("<int name=\"frames\" value=\"30\" />"), std::string::npos) << file;

  // The next start reads the saved progress back.
  engine::Application again(options);
  again.runtime().scenes().Register("Garage", [](engine::Scene&, std::string&) {
    engine::GameObject::Create("Counter")->AddComponent<FrameCounter>();
    return true;
  });
  EXPECT_EQ(again.Run(), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("frames"), 60);
  std::filesystem::remove_all(dir);
}

// What changes after the last frame (a scene's objects writing their state as they are destroyed at
// exit) is saved by the application on its way out; nothing else would save it.
TEST(Application, TheLastChangesAtExitReachTheDisk) {
  const std::filesystem::path dir = MakeTempDir();
  {
    engine::AppOptions options;
    options.headless = true;
    options.dataDir = dir.string();
    options.seconds = 0.05;
    engine::Application app(options);
    app.runtime().scenes().Register("Garage", [](engine::Scene&, std::string&) {
      engine::GameObject::Create("Quitter")->AddComponent<SavesOnQuit>();
      return true;
    });
    ASSERT_EQ(app.Run(), 0);
    EXPECT_FALSE(app.prefs().HasKey("closedCleanly")) << "the change must come after the last frame's save";
  }
  const std::string file = ReadFile(dir / "com.Tobrik.Vornhaul.v2.playerprefs.xml");
  EXPECT_NE(file.find("<int name=\"closedCleanly\" value=\"1\" />"), std::string::npos) << file;
  std::filesystem::remove_all(dir);
}

// A scene with bake settings gets its navigation mesh at load: baked the first time, then from
// the cache, and baked again once the scene's file has changed.
TEST(Application, BakesAScenesNavigationMeshOnceAndRebakesWhenTheSceneChanges) {
  const std::filesystem::path dir = MakeTempDir();
  const std::filesystem::path content = dir / "content";
  std::filesystem::copy(engine::Content::DefaultRoot(), content, std::filesystem::copy_options::recursive);
  engine::AppOptions options;
  options.headless = true;
  options.dataDir = (dir / "data").string();
  options.contentDir = content.string();
  options.scene = "Showcase";
  options.seconds = 0.05;
  auto cached = [&] {
    std::vector<std::pair<std::filesystem::path, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data" / "navcache"))
      files.emplace_back(entry.path(), entry.last_write_time());
    return files;
  };
  {
    engine::Application app(options);
    ASSERT_EQ(app.Run(), 0);
  }
  const auto first = cached();
  ASSERT_EQ(first.size(), 1u);
  {
    engine::Application app(options);
    ASSERT_EQ(app.Run(), 0);
  }
  EXPECT_EQ(cached(), first) << "the second load used the cache and wrote nothing";

  std::ofstream(content / "scenes" / "Showcase.json", std::ios::app) << "\n";
  {
    engine::Application app(options);
    ASSERT_EQ(app.Run(), 0);
  }
  EXPECT_EQ(cached().size(), 2u) << "an edited scene is baked again under a new key";
  std::filesystem::remove_all(dir);
}

// The first start reads the language from the system and keeps it; the garage's texts show it.
TEST(Application, TheFirstStartSpeaksTheSystemsLanguageAndKeepsIt) {
  const std::filesystem::path dir = MakeTempDir();
  const engine::AppOptions options = GarageBriefly(dir);
  auto title = [] {
    engine::GameObject* object = engine::GameObject::Find("PlayLabel");
    engine::Text* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text : std::string("<no title>");
  };
  {
    LocaleEnvironment russian("ru_RU.UTF-8");
    engine::Application app(options);
    ASSERT_EQ(app.Run(), 0);
    EXPECT_EQ(engine::Localization::Get()->currentLanguage().name(), "Russian");
    EXPECT_EQ(title(), "Играть");
    ASSERT_TRUE(engine::Localization::Get()->SetCurrentLanguage("English"));
    EXPECT_EQ(title(), "Play") << "the shown text follows the change at once";
    ASSERT_TRUE(engine::Localization::Get()->SetCurrentLanguage("Russian"));
  }
  EXPECT_NE(ReadFile(dir / "com.Tobrik.Vornhaul.v2.playerprefs.xml").find("<string name=\"Language\">Russian</string>"),
            std::string::npos);
  {
    LocaleEnvironment english("en_US.UTF-8");
    engine::Application app(options);
    ASSERT_EQ(app.Run(), 0);
    EXPECT_EQ(engine::Localization::Get()->currentLanguage().name(), "Russian") << "the kept choice wins";
    EXPECT_EQ(title(), "Играть");
  }
  std::filesystem::remove_all(dir);
}

namespace {

// Finds its content broken in Awake, in Start or in its fifth Update (as a copy made in play can).
struct BrokenContentFinder : engine::Behaviour {
  explicit BrokenContentFinder(int when) : when(when) {}
  int when;  // 0: Awake, 1: Start, 5: the fifth Update
  int updates = 0;
  void Awake() override { FindAt(0); }
  void Start() override { FindAt(1); }
  void Update() override { FindAt(++updates == 5 ? 5 : -1); }
  void FindAt(int now) {
    if (now == when) ReportBrokenContent("input/Controls.json: line 3: unexpected end");
  }
};

}  // namespace

// Content a scene's components find broken stops the program with 1, naming the file, at the end
// of the frame it was found in; found as the first scene wakes, before any frame runs.
TEST(Application, BrokenContentAScenesComponentsFindStopsTheGame) {
  const std::pair<int, std::uint64_t> cases[] = {{0, 0u}, {1, 1u}, {5, 5u}};
  for (const auto& [when, frames] : cases) {
    SCOPED_TRACE(when);
    const std::filesystem::path dir = MakeTempDir();
    engine::AppOptions options;
    options.headless = true;
    options.dataDir = dir.string();
    options.seconds = 1.0;
    engine::Application app(options);
    app.runtime().scenes().Register("Garage", [when = when](engine::Scene&, std::string&) {
      engine::GameObject::Create("Car")->AddComponent<BrokenContentFinder>(when);
      return true;
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.Run(), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("'Car': input/Controls.json: line 3: unexpected end"), std::string::npos) << said;
    EXPECT_NE(said.find("the scene 'Garage' did not"), std::string::npos) << said;
    EXPECT_EQ(app.runtime().time().frameCount, frames);
    std::filesystem::remove_all(dir);
  }
}
