// Application: the vornhaul program around the engine's frame loop. It resolves the data dir,
// loads the preference store, opens the window (unless headless), starts the first scene and
// runs frames until the player quits or `--seconds` of game time have passed.
#pragma once

#include <filesystem>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/app/command_line.h"
#include "engine/core/service.h"
#include "engine/reflect/load_result.h"

namespace engine {

class Content;
class EventSystem;
class FrameClock;
class GamepadInput;
class InputFeed;
class ReplayFile;
class ReplayPlayer;
class ReplayRecorder;
class Subsystem;
class MenuNavigation;
class PhysicsWorld;
class QualitySettings;
class AudioDevice;
class InputSystem;
class NavigationSystem;
class Localization;
class PreferenceStore;
class ProjectSettings;
class PreferenceAutosave;
class Runtime;
class Scene;
class VirtualCameraSystem;
class Window;

class Application {
 public:
  explicit Application(AppOptions options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// The world, for registering scenes and subsystems before Run.
  Runtime& runtime() { return *runtime_; }
  PreferenceStore& prefs() { return *prefs_; }
  const AppOptions& options() const { return options_; }
  /// The content folder, once Run has opened it.
  Content* content() { return content_.get(); }
  PhysicsWorld* physics() { return physics_.get(); }
  /// The window, or null when headless.
  Window* window() { return window_.get(); }

  using Hook = std::function<void(Application&)>;
  /// Runs once everything is up (content, window, input, audio) and before the first scene
  /// loads: where the program starts what the engine does not know of, its outside services.
  void OnStarted(Hook hook) { onStarted_.push_back(std::move(hook)); }
  /// Runs first when the application ends, in the opposite order, while the world still stands.
  void OnStopping(Hook hook) { onStopping_.push_back(std::move(hook)); }
  /// From an OnStarted hook: the scene to start in instead of --scene's or the first one.
  void SetStartScene(std::string name) { startSceneOverride_ = std::move(name); }
  /// From an OnStarted hook that has said why: no scene loads and Run returns `exitCode`.
  void StopBeforeStart(int exitCode) { stopBeforeStart_ = exitCode; }
  /// A replay: the subsystem that feeds the recorded events of `source` at its point of the frame,
  /// to be added where that source would stand (the autopilot's, in its place); null otherwise.
  Subsystem* ReplaySource(const std::string& source);
  bool replaying() const { return options_.replay != nullptr; }
  /// The program's outside services report each completion delivered, for the recording or the
  /// replay's check.
  void ServiceCompleted(const std::string& service);
  /// From an OnStarted hook, before the program reads it: `name`, a file of the data directory that
  /// decides what is played (the remote values' cache, say), travels in the recording as the run
  /// found it, and a replay puts it back. The save does so of itself. False (with the message
  /// written) when the file cannot be taken or put back; the hook should then stop the start.
  bool KeepStartFile(const std::string& name);
  /// The input door: what the window, the pads and the autopilot send goes through it.
  InputFeed* inputFeed() { return feed_.get(); }
  /// The data directory, once Run has resolved it.
  const std::filesystem::path& dataDirectory() const { return dataDir_; }

  /// A replay of a recording without its end line (the recorded run was killed or crashed) played
  /// through to the recording's last frame: the report and the save are of that frame.
  static constexpr int kUnfinishedReplay = 3;

  /// Returns the process exit code: 0 after a normal quit, 1 when start-up failed or content that
  /// a scene's components need turned out broken (or a replay left its recorded run), 2 for an
  /// unknown start scene or one that is not in this build, a --set the project refuses, a refused
  /// replay, or what an OnStarted hook stopped with, kUnfinishedReplay as it says. Scenes
  /// registered before Run come before the content's.
  int Run();

  /// The project's "developerScenes" setting: the scenes that exist to try the engine out, named
  /// with spaces or commas between, or the error for a name that is not one of the project's
  /// scenes, so a misspelt entry cannot let a developer scene into a shipping build unnoticed.
  static LoadResult<std::vector<std::string>> ReadDeveloperScenes(const ProjectSettings& project);

 private:
  bool Start(int& exitCode);
  bool KeepSave();
  /// True, with the message, once a component has reported content of its scene broken.
  bool StoppedOnBrokenContent();
  double NextFrameDelta();
  /// Gives the navigation system the loaded scene's mesh, from the cache when it is current.
  void LoadNavMesh(const Scene& scene);

  AppOptions options_;
  std::filesystem::path dataDir_;
  // The navigation cache's key of each scene loaded so far: the content does not change while the
  // program runs, and hashing the scene with every template and mesh is most of a reload's wait.
  std::map<std::string, std::uint64_t> navKeys_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<PreferenceAutosave> autosave_;
  std::unique_ptr<Content> content_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<QualitySettings> quality_;
  std::unique_ptr<Localization> localization_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<NavigationSystem> navigation_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<GamepadInput> gamepads_;
  std::unique_ptr<MenuNavigation> menus_;
  std::unique_ptr<VirtualCameraSystem> cameras_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<InputFeed> feed_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<ReplayPlayer> player_;
  // What the recording's header holds once the starting files are all taken.
  std::unique_ptr<ReplayFile> recordingStart_;
  // A replay that was not given a data directory plays in a new one, never in the player's.
  std::string freshDataDirError_;
  std::filesystem::path madeDataDir_;  // removed again at the end when nothing was written there
  std::set<std::string> restoredStartFiles_;
  // The services the program owns and installs for its run; the world objects install themselves.
  std::optional<Service<PreferenceStore>::Scope> prefsScope_;
  std::optional<Service<QualitySettings>::Scope> qualityScope_;
  std::optional<Service<Localization>::Scope> localizationScope_;
  std::unique_ptr<FrameClock> clock_;
  std::vector<Hook> onStarted_;
  std::string startSceneOverride_;
  std::optional<int> stopBeforeStart_;
  std::vector<Hook> onStopping_;
};

}  // namespace engine
