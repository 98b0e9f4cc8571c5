#include "engine/app/application.h"

#include "engine/anim/ragdoll.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/anim/ragdoll.h"
#include "engine/app/content_hash.h"
#include "engine/app/frame_clock.h"
#include "engine/app/gamepad_input.h"
#include "engine/app/input_feed.h"
#include "engine/app/replay_file.h"
#include "engine/app/replay_player.h"
#include "engine/app/replay_recorder.h"
#include "engine/app/replay_start_files.h"
#include "engine/app/menu_navigation.h"
#include "engine/app/preference_autosave.h"
#include "engine/app/window.h"
#include "engine/core/data_directory.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/audio/audio_device.h"
#include "engine/input/input_system.h"
#include "engine/locale/localization.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/render/virtual_camera_system.h"
#include "engine/ui/event_system.h"
#include "engine/reflect/content.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/project_settings.h"
#include "engine/prefs/preference_store.h"

namespace engine {
namespace {
constexpr double kFixedFrame = 1.0 / 60.0;
// Game time drawn before an offscreen screenshot; the frames before it are only simulated.
constexpr double kDrawnBeforeScreenshot = 0.25;

void AppendFile(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  // In blocks, not a character at a time: a level's files come to megabytes and are read again on
  // every load of the level, the restart of a run among them.
  char block[1 << 16];
  while (in.read(block, sizeof(block)) || in.gcount() > 0) out.append(block, std::size_t(in.gcount()));
}

// What a scene's static geometry is made of: its own file, and the templates and meshes any scene
// may place. Hashing them all means an edited prop or terrain rebakes too, not only an edited scene.
std::string SceneSources(const ContentDirectory& content, const std::string& scene) {
  std::string bytes;
  AppendFile(content.root() / "scenes" / (scene + ".json"), bytes);
  for (const char* folder : {"templates", "meshes", "terrain"}) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(content.root() / folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file()) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      bytes += file.lexically_relative(content.root()).generic_string();
      bytes += '\0';
      AppendFile(file, bytes);
    }
  }
  return bytes;
}
}  // namespace

void Application::LoadNavMesh(const Scene& scene) {
  // Scenes that have no walkers (the garage, the menus) carry no bake settings and get no mesh.
  if (GameObject::FindObjectOfType<NavMeshSettings>() == nullptr) {
    if (navigation_->navMesh() != nullptr) navigation_->SetNavMesh(nullptr);
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  NavMeshBaker baker(dataDir_);
  auto key = navKeys_.find(scene.name());
  if (key == navKeys_.end())
    key = navKeys_.emplace(scene.name(), NavMeshBaker::HashBytes(SceneSources(content_->directory(), scene.name()))).first;
  std::unique_ptr<NavMesh> mesh = baker.Load(key->second);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (mesh == nullptr) {
    Log::Warn("navmesh: the scene '{}' gave no walkable surface; its agents will stand still", scene.name());
  } else {
    Log::Info("navmesh: scene '{}', {} triangles, {} in {:.0f} ms", scene.name(), mesh->Triangles().size() / 3,
              baker.loadedFromCache() ? "from the cache" : "baked", ms);
  }
  navigation_->SetNavMesh(std::move(mesh));
}

Application::Application(AppOptions options) : options_(std::move(options)) {
  Log::SetLevel(options_.logLevel);
  runtime_ = std::make_unique<Runtime>();
  if (options_.replay != nullptr && options_.dataDir.empty()) {
    // The recording brings its own save: played into the player's data directory it would take the
    // place of their own. A new one, said where, unless --data-dir names one.
    const std::filesystem::path fresh = ReplayStartFiles::FreshDirectory(freshDataDirError_);
    if (!fresh.empty()) {
      options_.dataDir = fresh.string();
      madeDataDir_ = fresh;
      std::cerr << "vornhaul: the replay plays in the new data directory " << fresh.string()
                << " (--data-dir chooses another)\n";
    }
  }
  std::filesystem::path dataDir = DataDirectory::Resolve(options_.dataDir);
  prefs_ = std::make_unique<PreferenceStore>(dataDir);
  autosave_ = std::make_unique<PreferenceAutosave>(*prefs_);
}

Application::~Application() {
  // The program's services go while the world they post to still stands; then the scenes unload
  // (their OnDestroy may still write preferences), then the last changes reach the disk.
  for (auto it = onStopping_.rbegin(); it != onStopping_.rend(); ++it) (*it)(*this);
  runtime_.reset();
  player_.reset();
  recorder_.reset();
  feed_.reset();
  cameras_.reset();
  navigation_.reset();
  menus_.reset();
  gamepads_.reset();
  input_.reset();
  audio_.reset();
  localizationScope_.reset();
  localization_.reset();
  qualityScope_.reset();
  quality_.reset();
  physics_.reset();
  content_.reset();
  if (prefs_ && prefs_->dirty()) prefs_->Save();
  prefsScope_.reset();
  window_.reset();
  events_.reset();
  SDL_Quit();
  // A replay refused before it played leaves no empty folder behind (remove takes only an empty one).
  std::error_code ec;
  if (!madeDataDir_.empty()) std::filesystem::remove(madeDataDir_, ec);
}

bool Application::Start(int& exitCode) {
  if (!freshDataDirError_.empty()) {
    std::cerr << "vornhaul: no data directory for the replay: " << freshDataDirError_ << "\n";
    exitCode = 1;
    return false;
  }
  const std::filesystem::path dataDir = DataDirectory::Resolve(options_.dataDir);
  if (!DataDirectory::Ensure(dataDir)) {
    exitCode = 1;
    return false;
  }
  Log::Info("data directory: {}", dataDir.string());
  dataDir_ = dataDir;

  std::uint64_t seed = options_.seed ? *options_.seed : (std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
  runtime_->random().InitState(seed);
  Log::Info("random seed: {} (repeat this run with --seed {})", seed, seed);

  const std::filesystem::path contentDir =
      options_.contentDir.empty() ? Content::DefaultRoot() : std::filesystem::path(options_.contentDir);
  LoadResult<std::unique_ptr<Content>> opened = Content::Open(contentDir);
  if (!opened) {
    std::cerr << "vornhaul: the content in " << contentDir.string() << " is broken: " << opened.error().what() << "\n";
    Log::Error("the content in {} is broken: {}", contentDir.string(), opened.error().what());
    exitCode = 1;
    return false;
  }
  content_ = std::move(*opened);
  for (const auto& [key, value] : options_.settings) {
    // A misspelt key or a value of the wrong kind would be ignored without a word: refused.
    if (const std::string refused = content_->project().Override(key, value); !refused.empty()) {
      std::cerr << "vornhaul: --set " << key << "=" << value << ": " << refused << "\n";
      exitCode = 2;
      return false;
    }
    Log::Info("setting {} = {} (from the command line)", key, value);
  }
  // Every input reaches the game through the feed; a recorded run writes it down, a replay feeds it.
  feed_ = std::make_unique<InputFeed>();
  if (!options_.recordFile.empty() || options_.replay != nullptr) {
    const std::string hash = ContentHash::Of(contentDir);
    if (hash.empty()) {
      std::cerr << "vornhaul: the content in " << contentDir.string() << " cannot be read to tell what it is\n";
      exitCode = 1;
      return false;
    }
    if (options_.replay != nullptr && options_.replay->contentHash != hash) {
      // Other levels, templates or balance play another game: the recording cannot be followed.
      std::cerr << "vornhaul: the replay " << options_.replayFile << " was recorded with other content (content hash "
                << options_.replay->contentHash << "; this build's is " << hash << "), so it cannot be played back\n";
      exitCode = 2;
      return false;
    }
    if (options_.replay != nullptr) {
      feed_->CloseToLiveInput();
      player_ = std::make_unique<ReplayPlayer>(*options_.replay, *feed_);
      Log::Info("replaying {}: {} frames, {} input events", options_.replayFile, options_.replay->endFrame,
                options_.replay->events.size());
    } else {
      recordingStart_ = std::make_unique<ReplayFile>();
      ReplayFile& start = *recordingStart_;
      start.recordsStart = true;
      start.seed = seed;
      start.contentHash = hash;
      start.scene = options_.scene;
      start.settings = options_.settings;
      start.program = options_.runProgram;
      start.windowed = !options_.headless && !options_.offscreen;
      recorder_ = std::make_unique<ReplayRecorder>(options_.recordFile);
      if (!recorder_->good()) {
        std::cerr << "vornhaul: cannot write the recording " << options_.recordFile << "\n";
        exitCode = 1;
        return false;
      }
      feed_->RecordTo(recorder_.get());
    }
  }
  // The save the run starts from goes into the recording, or comes back from it, before it is read.
  if (!KeepSave()) {
    exitCode = 1;
    return false;
  }
  prefs_->Load();
  prefsScope_.emplace(*prefs_);
  runtime_->time().fixedDeltaTime = static_cast<float>(content_->project().fixedTimestep());
  runtime_->time().maximumDeltaTime = runtime_->time().fixedDeltaTime * 5.0f;
  LoadResult<QualitySettings> quality = QualitySettings::FromProject(content_->project());
  if (!quality) {
    std::cerr << "vornhaul: " << quality.error().what() << "\n";
    exitCode = 1;
    return false;
  }
  quality_ = std::make_unique<QualitySettings>(std::move(*quality));
  qualityScope_.emplace(*quality_);
  LoadResult<Localization> terms = Localization::Load(content_->directory());
  if (!terms) {
    std::cerr << "vornhaul: " << terms.error().what() << "\n";
    exitCode = 1;
    return false;
  }
  localization_ = std::make_unique<Localization>(std::move(*terms));
  localizationScope_.emplace(*localization_);
  // Headless runs open no sound device; elsewhere a machine without one mixes silently.
  audio_ = std::make_unique<AudioDevice>(options_.headless ? AudioOutput::None : AudioOutput::Speakers);
  physics_ = std::make_unique<PhysicsWorld>();
  // However many fall at once, only so many of the dead are simulated; the rest lie asleep.
  Ragdoll::SetAwakeLimit(int(content_->project().GetNumber("awakeRagdolls").value_or(0.0)));
  std::array<std::uint32_t, 32> masks{};
  for (int layer = 0; layer < 32; ++layer) masks[std::size_t(layer)] = content_->project().CollisionMask(layer);
  physics_->SetLayerMasks(masks);
  runtime_->AddSubsystem(physics_.get());
  // Agents move after Update; a scene brings its navigation mesh (baked or from the cache).
  navigation_ = std::make_unique<NavigationSystem>();
  runtime_->AddSubsystem(navigation_.get());
  // The view settles after LateUpdate, before the window draws it or the ears follow it; headless
  // runs too, for game code that reads where the camera stands.
  cameras_ = std::make_unique<VirtualCameraSystem>();
  runtime_->AddSubsystem(cameras_.get());

  SceneManager& scenes = runtime_->scenes();
  scenes.AddLoadedListener([this](Scene& scene) { LoadNavMesh(scene); });
  content_->RegisterScenes(scenes);
  if (const LoadResult<void> files = content_->CheckSceneFiles(); !files) {
    std::cerr << "vornhaul: the content in " << contentDir.string() << " is broken: " << files.error().what() << "\n";
    exitCode = 1;
    return false;
  }
  LoadResult<std::vector<std::string>> developer = ReadDeveloperScenes(content_->project());
  if (!developer) {
    std::cerr << "vornhaul: the content in " << contentDir.string() << " is broken: " << developer.error().what() << "\n";
    exitCode = 1;
    return false;
  }
  const std::vector<std::string>& developerScenes = *developer;
  // A shipping build has the developer scenes' names but not their components: it says so and
  // stops before a window opens, instead of failing to load them.
  const auto inThisBuild = [&](const std::string& name) {
    return options_.developerTools || std::find(developerScenes.begin(), developerScenes.end(), name) == developerScenes.end();
  };
  const auto notInThisBuild = [&](const std::string& name) {
    std::cerr << "vornhaul: the scene '" << name << "' is not in this build\n";
    exitCode = 2;
    return false;
  };
  int startScene = scenes.sceneCount() > 0 ? 0 : -1;
  if (!options_.scene.empty()) {
    startScene = scenes.IndexOf(options_.scene);
    if (startScene < 0) {
      std::string known;
      for (int i = 0; i < scenes.sceneCount(); ++i)
        if (inThisBuild(scenes.NameAt(i))) known += (known.empty() ? "" : ", ") + scenes.NameAt(i);
      std::cerr << "vornhaul: unknown scene '" << options_.scene << "'"
                << (known.empty() ? std::string(" (no scenes are registered)") : "; the scenes are: " + known) << "\n";
      exitCode = 2;
      return false;
    }
    if (!inThisBuild(options_.scene)) return notInThisBuild(options_.scene);
  }

  // Pointers reach the interface through it: the window's mouse and touches, the autopilot's taps.
  events_ = std::make_unique<EventSystem>();
  if (!options_.headless) {
    window_ = std::make_unique<Window>();
    std::string error;
    // The project's "gles" setting asks for OpenGL ES as --gles does (a phone build sets it).
    const bool gles = options_.gles || content_->project().GetNumber("gles").value_or(0.0) != 0.0;
    if (!window_->Open("Vornhaul", options_.width, options_.height, options_.offscreen, error, gles)) {
      std::cerr << "vornhaul: " << error << "\n";
      Log::Error("{}", error);
      exitCode = 1;
      return false;
    }
    window_->physics = physics_.get();
    window_->debugKeys = options_.developerTools;
    window_->debugPanel().visible = options_.overlay && options_.developerTools;
    // The renderer and the effects follow the quality level, also when the game switches it.
    Window* window = window_.get();
    auto apply = [window](const QualityLevelSettings& level) {
      window->sceneRenderer().SetQuality(level);
      ParticleSystem::SetBudget(level.particleBudget);
    };
    apply(quality_->current());
    quality_->AddListener([apply](const QualityLevelSettings& level) { apply(level); });
    runtime_->AddSubsystem(window_.get());
  }
  // The recorded window's and pads' events come in where the window's would.
  if (player_ != nullptr) runtime_->AddSubsystem(&player_->Slot(InputFeed::kPlatform));
  // After the window: keys and pointers of this frame are in before the actions read them.
  input_ = std::make_unique<InputSystem>();
  // Game controllers play in a window of one's own; headless and offscreen runs replay exactly
  // and read nothing a person holds, as they read no keyboard.
  if (window_ != nullptr && !options_.offscreen) {
    gamepads_ = std::make_unique<GamepadInput>();
    runtime_->AddSubsystem(gamepads_.get());
  }
  // The menus follow the pad, played live or from a recording.
  if ((window_ != nullptr && !options_.offscreen) || (player_ != nullptr && player_->file().windowed)) {
    LoadResult<std::unique_ptr<MenuNavigation>> menus = MenuNavigation::Open(content_->directory());
    if (!menus) {
      std::cerr << "vornhaul: " << menus.error().what() << "\n";
      exitCode = 1;
      return false;
    }
    menus_ = std::move(*menus);
  }
  runtime_->AddSubsystem(input_.get());
  runtime_->AddSubsystem(audio_.get());
  runtime_->AddSubsystem(autosave_.get());
  // The program's own services start last, with everything they may reach already there.
  for (const Hook& hook : onStarted_) hook(*this);
  if (stopBeforeStart_) {
    exitCode = *stopBeforeStart_;
    return false;
  }
  if (recorder_ != nullptr) recorder_->Begin(*recordingStart_);
  if (player_ != nullptr) {
    const ReplayFile& file = player_->file();
    if (!file.recordsStart)
      Log::Warn("the replay {} does not hold the save its run started from (an older recording): it plays from what "
                "the data directory {} holds", options_.replayFile, dataDir_.string());
    for (const auto& entry : file.startFiles)
      if (!restoredStartFiles_.count(entry.first))
        Log::Warn("the replay {} holds the starting file {}, which this build does not read", options_.replayFile,
                  entry.first);
  }
  if (!startSceneOverride_.empty()) {
    startScene = scenes.IndexOf(startSceneOverride_);
    if (startScene < 0) {
      std::cerr << "vornhaul: unknown scene '" << startSceneOverride_ << "'\n";
      exitCode = 2;
      return false;
    }
    if (!inThisBuild(startSceneOverride_)) return notInThisBuild(startSceneOverride_);
  }

  if (startScene >= 0) {
    std::string error;
    if (!scenes.LoadNow(startScene, &error)) {
      std::cerr << "vornhaul: the scene '" << scenes.NameAt(startScene) << "' did not load: " << error << "\n";
      exitCode = 1;
      return false;
    }
  }
  if (StoppedOnBrokenContent()) {
    exitCode = 1;
    return false;
  }
  return true;
}

bool Application::StoppedOnBrokenContent() {
  const std::vector<SceneManager::BrokenContent>& faults = runtime_->scenes().brokenContent();
  if (faults.empty()) return false;
  // A later level that wakes broken, or a Start that finds its content broken, stops the game
  // as a broken first scene does, rather than leaving it running half-made.
  const SceneManager::BrokenContent& first = faults.front();
  std::cerr << "vornhaul: the scene '" << first.scene << "' did not start: " << first.what << "\n";
  return true;
}

bool Application::KeepSave() {
  // The backup goes with the save: a run whose save was broken started from its backup.
  for (const std::filesystem::path& file : {prefs_->filePath(), prefs_->backupPath()})
    if (!KeepStartFile(file.filename().string())) return false;
  return true;
}

bool Application::KeepStartFile(const std::string& name) {
  if (!ReplayFile::IsStartFileName(name)) {
    // A recording names it, and a replay writes it into a data dir: a path is not one of these.
    if (recorder_ == nullptr && player_ == nullptr) return true;
    std::cerr << "vornhaul: '" << name << "' cannot travel in a recording: it is not a bare file name\n";
    return false;
  }
  if (recorder_ != nullptr && recordingStart_ != nullptr) {
    std::string error;
    if (!ReplayStartFiles::Take(dataDir_, name, recordingStart_->startFiles[name], error)) {
      std::cerr << "vornhaul: cannot take " << name << " from " << dataDir_.string() << " into the recording: " << error
                << "\n";
      return false;
    }
    return true;
  }
  if (player_ == nullptr || !player_->file().recordsStart) return true;
  restoredStartFiles_.insert(name);
  const auto recorded = player_->file().startFiles.find(name);
  // Not in the recording: the run had none of it when it started.
  const ReplayFile::StartFile none;
  const ReplayFile::StartFile& file = recorded != player_->file().startFiles.end() ? recorded->second : none;
  std::string setAside, error;
  if (!ReplayStartFiles::Restore(dataDir_, name, file, setAside, error)) {
    std::cerr << "vornhaul: cannot put the recorded " << name << " into " << dataDir_.string() << ": " << error << "\n";
    return false;
  }
  if (!setAside.empty())
    std::cerr << "vornhaul: the replay starts from the recorded " << name << "; the one that was in its place is now "
              << setAside << "\n";
  return true;
}

Subsystem* Application::ReplaySource(const std::string& source) {
  return player_ != nullptr ? &player_->Slot(source) : nullptr;
}

void Application::ServiceCompleted(const std::string& service) {
  if (recorder_ != nullptr) recorder_->Completion(service);
  if (player_ != nullptr) player_->Completion(std::int64_t(runtime_->time().frameCount), service);
}

double Application::NextFrameDelta() {
  // Uneven steps asked for are timed as a window's clock would time them.
  if (!options_.frameSteps.empty()) {
    if (clock_ == nullptr) clock_ = std::make_unique<FrameClock>(FrameClock::Stepped(options_.frameSteps));
    return clock_->Next(Time::targetFrameRate());
  }
  // Headless and offscreen runs advance a fixed 1/60 s per frame, so they replay exactly.
  if (options_.headless || options_.offscreen) return kFixedFrame;
  if (clock_ == nullptr)
    clock_ = std::make_unique<FrameClock>([] { return std::uint64_t(SDL_GetPerformanceCounter()); },
                                          std::uint64_t(SDL_GetPerformanceFrequency()),
                                          [](std::uint32_t ms) { SDL_Delay(ms); });
  return clock_->Next(Time::targetFrameRate());
}

LoadResult<std::vector<std::string>> Application::ReadDeveloperScenes(const ProjectSettings& project) {
  std::vector<std::string> names;
  const std::string setting = project.GetString("developerScenes").value_or("");
  std::size_t at = 0;
  while ((at = setting.find_first_not_of(", ", at)) != std::string::npos) {
    const std::size_t end = std::min(setting.find_first_of(", ", at), setting.size());
    names.push_back(setting.substr(at, end - at));
    at = end;
    const std::vector<std::string>& scenes = project.scenes();
    if (std::find(scenes.begin(), scenes.end(), names.back()) == scenes.end()) {
      return LoadError("project.json", "", "",
                       "the setting developerScenes names '" + names.back() + "', which is not one of the project's scenes");
    }
  }
  return names;
}

int Application::Run() {
  int exitCode = 0;
  if (!Start(exitCode)) return exitCode;
  bool captureAsked = false;
  while (!runtime_->quitRequested()) {
    if (options_.seconds && runtime_->time().unscaledTime + 1e-9 >= *options_.seconds) break;
    const std::int64_t frame = std::int64_t(runtime_->time().frameCount) + 1;
    // A replay ends where the recorded run did, each frame as long as it was.
    if (player_ != nullptr && player_->Done(frame)) break;
    const double dt = player_ != nullptr ? player_->StepOf(frame) : NextFrameDelta();
    if (recorder_ != nullptr) recorder_->Step(frame, dt);
    // Offscreen on the way to a late screenshot, only the last few frames are drawn: software GL
    // draws a level many times slower than the game plays, and nothing drawn carries over from one
    // frame to the next (particles, trails and poses move in the simulation), so the picture is the
    // same to the byte as one drawn frame by frame.
    if (!options_.screenshot.empty() && window_ && options_.offscreen)
      window_->SetDrawing(runtime_->time().unscaledTime + kDrawnBeforeScreenshot >= options_.afterSeconds);
    // The frame that reaches --after-seconds is the one written.
    if (!options_.screenshot.empty() && window_ && !captureAsked &&
        runtime_->time().unscaledTime + dt + 1e-9 >= options_.afterSeconds) {
      window_->CaptureNextFrame(options_.screenshot);
      captureAsked = true;
    }
    runtime_->Frame(dt);
    if (StoppedOnBrokenContent()) {
      exitCode = 1;
      break;
    }
    if (recorder_ != nullptr) recorder_->Played(frame);
    if (captureAsked) {
      if (!window_->captured()) {
        std::cerr << "vornhaul: " << window_->captureError() << "\n";
        exitCode = 1;
      }
      break;
    }
  }
  Log::Info("stopped after {} frames, {:.2f} s of game time", runtime_->time().frameCount,
            runtime_->time().unscaledTime);
  if (recorder_ != nullptr) recorder_->Finish(std::int64_t(runtime_->time().frameCount));
  if (player_ != nullptr) {
    if (!player_->Done(std::int64_t(runtime_->time().frameCount) + 1) && exitCode == 0) {
      std::cerr << "vornhaul: the replay stopped after " << runtime_->time().frameCount << " frames; the recorded run played "
                << player_->file().endFrame << "\n";
      exitCode = 1;
    } else if (const std::string divergence = player_->Divergence(); !divergence.empty()) {
      // The outside services answered on other frames: from there on this is not the recorded run.
      std::cerr << "vornhaul: the replay left the recorded run at " << divergence << "\n";
      exitCode = 1;
    } else if (!player_->file().finished && exitCode == 0) {
      // Played as far as the recorded run got: what follows is the world as it stood then.
      const std::string message = "the recording ends at frame " + std::to_string(player_->file().endFrame) +
                                  " without its end line: the recorded run did not finish";
      std::cerr << "vornhaul: " << message << "\n";
      exitCode = kUnfinishedReplay;
    }
  }
  return exitCode;
}

}  // namespace engine
