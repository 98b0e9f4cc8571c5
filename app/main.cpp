// vornhaul: the game. Reads the command line, starts the outside services' local stand-ins with
// the engine's application, and runs the game from its garage, or straight in a level when one is
// asked for (--level, --car; the project's start level or car stands in for the one not given),
// with the autopilot playing and a report written when asked.
// Built without the developer tools (VORNHAUL_DEVELOPER_TOOLS=0) it is the game as shipped.
#include <algorithm>
#include <charconv>
#include <iostream>
#include <map>
#include <memory>

#include "app/run/autopilot.h"
#include "app/run/run_report.h"
#include "engine/app/application.h"
#include "engine/app/command_line.h"
#include "engine/app/input_feed.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/content.h"
#include "game/level/level_launcher.h"
#include "game/state/save_keys.h"
#include "game/state/upgrade_steps.h"
#include "sdk/pages/service_completions.h"
#include "sdk/services/local_services.h"

namespace {
// The developer scenes, their components and the debug overlay's keys are in this build.
constexpr bool kDeveloperTools = VORNHAUL_DEVELOPER_TOOLS != 0;
// The one scene other than a level that takes a car: the test track puts it in place of its own.
constexpr const char* kCarTestScene = "CarTest";
constexpr int kMostUpgradeLevel = 20;

std::string CheckUpgradeLevel(const std::string& value) {
  const bool digits = !value.empty() && value.size() <= 2 && value.find_first_not_of("0123456789") == std::string::npos;
  if (!digits || std::stoi(value) > kMostUpgradeLevel)
    return "expects an upgrade level from 0 to " + std::to_string(kMostUpgradeLevel) + ", got '" + value + "'";
  return {};
}

// Every upgrade of `car` at `level`, or at its top step when it has fewer, as if bought.
void FitUpgrades(const std::string& car, int level) {
  const std::shared_ptr<const game::UpgradeSteps> steps = game::UpgradeSteps::Current();
  if (steps == nullptr) return;
  for (std::string_view upgrade : game::UpgradeSteps::Names())
    engine::PlayerPrefs::SetInt(game::SaveKeys::CarKey(car, upgrade), std::min(level, steps->StepsOf(upgrade)));
}
}  // namespace

int main(int argc, char** argv) {
  engine::AppOptions options;
  const std::vector<engine::ProgramOption> programOptions = {
      {"level", "Level to play straight away, e.g. Level-1 (an extra level ends in E); default: the garage, or with --car the project's start level", "NAME"},
      {"car", "Car template to drive (default: the project's start car)", "NAME"},
      {"autopilot", "A bot plays: drives the level, leaves the results, upgrades the car in the garage, starts the next run", ""},
      {"report", "Write what was played to this JSON file at exit", "FILE", engine::CommandLine::CheckWritableFile, false},
      {"upgrades", "Fit the level's car with every upgrade at this level (each at most its top step) in the save before it starts",
       "LEVEL", CheckUpgradeLevel},
  };
  if (auto exitCode = engine::CommandLine::Parse(argc, argv, options, programOptions)) return *exitCode;
  // --level starts a level and --scene a scene: given both, one would be dropped without a word,
  // as a car would be where no level is played.
  const bool levelAsked = options.program.count("level") != 0;
  if (levelAsked && !options.scene.empty()) {
    std::cerr << "vornhaul: --level and --scene both name where to start; give one of them\n";
    return 2;
  }
  // A level started as a bare scene has no car at its start line.
  if (game::LevelLauncher::IsLevelScene(options.scene)) {
    std::cerr << "vornhaul: '" << options.scene << "' is a level: play it with --level " << options.scene << "\n";
    return 2;
  }
  if (options.program.count("car") != 0 && !options.scene.empty() && options.scene != kCarTestScene) {
    std::cerr << "vornhaul: --car is the car of a level or of the " << kCarTestScene << " track; it has no use with --scene "
              << options.scene << "\n";
    return 2;
  }
  // Fitting writes the save: a way to try a car as a player further on would have it, not a cheat
  // to ship.
  if (options.program.count("upgrades") != 0 && (!kDeveloperTools || !options.scene.empty())) {
    std::cerr << "vornhaul: --upgrades " << (kDeveloperTools ? "fits the car of a level; it has no use with --scene"
                                                             : "is not in this build")
              << "\n";
    return 2;
  }
  if (options.overlay && !kDeveloperTools) {
    std::cerr << "vornhaul: the debug overlay is not in this build\n";
    return 2;
  }
  options.developerTools = kDeveloperTools;
  // The program's options, kept here: the application takes the rest.
  const std::map<std::string, std::string> program = options.program;
  const auto option = [&program](const char* name) {
    const auto it = program.find(name);
    return it != program.end() ? it->second : std::string();
  };
  // With no scene and no level asked for, the game starts where the player does: in the garage,
  // the project's first scene. A level, or a car or its upgrades without a scene, starts a run at
  // once.
  std::string level = option("level");
  const bool playLevel = !level.empty() || (options.scene.empty() && (!option("car").empty() || !option("upgrades").empty()));

  // Declared before the application, so they are still there when the application's ending takes
  // them down (while the world they post to stands).
  std::unique_ptr<sdk::LocalServices> services;
  std::unique_ptr<app::Autopilot> autopilot;
  std::unique_ptr<app::RunReport> report;
  // On a replay of the autopilot's run: its recorded taps and presses, fed where it would stand.
  engine::Subsystem* replayedAutopilot = nullptr;
  bool reportLost = false;
  const std::string reportFile = option("report");
  auto application = std::make_unique<engine::Application>(std::move(options));
  application->OnStarted([&](engine::Application& app) {
    const engine::ProjectSettings& project = app.content()->project();
    sdk::LocalServicesSetup setup;
    setup.dataDir = app.dataDirectory();
    setup.remoteConfigFile = project.GetString("remoteConfigSource").value_or("remote_config.json");
    // The remote values a run fetches decide it as much as its save: they travel in a recording.
    // (One given by --remote-config is read from its own place, named in the recording's settings.)
    if (setup.remoteConfigFile.is_relative() && setup.remoteConfigFile.has_filename() &&
        setup.remoteConfigFile == setup.remoteConfigFile.filename() && !app.KeepStartFile(setup.remoteConfigFile.string())) {
      app.StopBeforeStart(1);
      return;
    }
    setup.headless = app.options().headless;
    // A recorded run notes the frame each outside result reached the game on; a replay checks it.
    if (!app.options().recordFile.empty() || app.replaying())
      sdk::ServiceCompletions::SetListener([&app](const char* service) { app.ServiceCompleted(service); });
    services = std::make_unique<sdk::LocalServices>(setup, project, app.runtime().dispatcher(), app.runtime().random());
    if (playLevel) {
      if (level.empty()) level = project.GetString("startLevel").value_or("Level-1");
      std::string car = option("car");
      if (car.empty()) car = project.GetString("startCar").value_or("Car1");
      using Refusal = game::LevelLauncher::Refusal;
      const game::LevelLauncher::Plan plan = game::LevelLauncher::Prepare(level, car);
      if (plan.scene.empty()) {
        std::cerr << "vornhaul: cannot start '" << level << "' with the car '" << car << "': " << plan.reason << "\n";
        // An unknown level or car is a bad option, unless the project's own start level or car
        // named it: that, like a car template that does not load, is broken content.
        const bool badOption = (plan.refusal == Refusal::kUnknownLevel && !option("level").empty()) ||
                               (plan.refusal == Refusal::kUnknownCar && !option("car").empty());
        app.StopBeforeStart(badOption ? 2 : 1);
        return;
      }
      app.SetStartScene(plan.scene);
      if (const std::string upgrades = option("upgrades"); !upgrades.empty()) FitUpgrades(car, std::stoi(upgrades));
    } else if (const std::string car = option("car"); !car.empty()) {
      // The test track drives the chosen car in place of its own.
      const game::LevelLauncher::Plan plan = game::LevelLauncher::ChooseCar(car);
      if (plan.refusal != game::LevelLauncher::Refusal::kNone) {
        std::cerr << "vornhaul: cannot drive the car '" << car << "' on the track: " << plan.reason << "\n";
        app.StopBeforeStart(plan.refusal == game::LevelLauncher::Refusal::kBrokenContent ? 1 : 2);
        return;
      }
    }
    // Replayed, the bot does not play again: what it did is in the recording, and a bot that
    // has changed since would play another game.
    if (!option("autopilot").empty() && app.replaying()) {
      replayedAutopilot = app.ReplaySource(app::Autopilot::kSource);
      app.runtime().AddSubsystem(replayedAutopilot);
    } else if (!option("autopilot").empty()) {
      autopilot = std::make_unique<app::Autopilot>();
      app.runtime().AddSubsystem(autopilot.get());
    }
    if (!reportFile.empty()) {
      report = std::make_unique<app::RunReport>();
      app.runtime().AddSubsystem(report.get());
      if (autopilot) autopilot->SetReport(report.get());
      // What the bot saw its taps buy and earn, as it noted them in the recording.
      if (replayedAutopilot != nullptr && app.inputFeed() != nullptr)
        app.inputFeed()->SetNoteListener([&report](const std::string& note, const std::vector<std::string>& args) {
          const auto number = [](const std::string& text) {
            int value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            return ec == std::errc() && end == text.data() + text.size() ? value : 0;
          };
          if (report == nullptr) return;
          if (note == app::Autopilot::kPurchaseNote && args.size() == 4)
            report->RecordPurchase(args[0], args[1], number(args[2]), number(args[3]));
          if (note == app::Autopilot::kRewardNote && args.size() == 2) report->RecordReward(args[0], number(args[1]));
        });
    }
  });
  application->OnStopping([&](engine::Application& app) {
    if (report) {
      std::string error;
      if (!report->Write(reportFile, error)) {
        std::cerr << "vornhaul: " << error << "\n";
        reportLost = true;
      }
      app.runtime().RemoveSubsystem(report.get());
    }
    if (autopilot) app.runtime().RemoveSubsystem(autopilot.get());
    if (replayedAutopilot != nullptr) app.runtime().RemoveSubsystem(replayedAutopilot);
    if (app.inputFeed() != nullptr) app.inputFeed()->SetNoteListener(nullptr);
    services.reset();
    sdk::ServiceCompletions::SetListener(nullptr);
  });
  const int exitCode = application->Run();
  // The report is written as the application ends; a run whose report is lost did not succeed.
  application.reset();
  return reportLost && (exitCode == 0 || exitCode == engine::Application::kUnfinishedReplay) ? 1 : exitCode;
}
