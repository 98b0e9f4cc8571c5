// vornhaul: the game. Reads the command line, starts the outside services' local stand-ins with
// the engine's application, readies the level and car to play (--level, --car; by default the
// project's start level), and runs it, with the autopilot driving and a report written when asked.
// Built without the developer tools (VORNHAUL_DEVELOPER_TOOLS=0) it is the game as shipped.
#include <iostream>
#include <map>
#include <memory>

#include "app/run/autopilot.h"
#include "app/run/run_report.h"
#include "engine/app/application.h"
#include "engine/app/command_line.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/reflect/content.h"
#include "game/level/level_launcher.h"
#include "sdk/services/local_services.h"

namespace {
// The developer scenes, their components and the debug overlay's keys are in this build.
constexpr bool kDeveloperTools = VORNHAUL_DEVELOPER_TOOLS != 0;
}  // namespace

int main(int argc, char** argv) {
  engine::AppOptions options;
  const std::vector<engine::ProgramOption> programOptions = {
      {"level", "Level to play, e.g. Level-1 (an extra level ends in E); default: the project's start level", "NAME"},
      {"car", "Car template to drive (default: the project's start car)", "NAME"},
      {"autopilot", "A bot plays: drives the level, leaves the results, starts the next run", ""},
      {"report", "Write what was played to this JSON file at exit", "FILE"},
  };
  if (auto exitCode = engine::CommandLine::Parse(argc, argv, options, programOptions)) return *exitCode;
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
  // With no scene asked for, the game starts in a level (the garage comes later).
  std::string level = option("level");
  const bool playLevel = !level.empty() || options.scene.empty();

  // Declared before the application, so they are still there when the application's ending takes
  // them down (while the world they post to stands).
  std::unique_ptr<sdk::LocalServices> services;
  std::unique_ptr<app::Autopilot> autopilot;
  std::unique_ptr<app::RunReport> report;
  bool badLaunch = false;
  const std::string reportFile = option("report");
  engine::Application application(std::move(options));
  application.OnStarted([&](engine::Application& app) {
    const engine::ProjectSettings& project = app.content()->project();
    sdk::LocalServicesSetup setup;
    setup.dataDir = app.dataDirectory();
    setup.remoteConfigFile = project.GetString("remoteConfigSource").value_or("remote_config.json");
    setup.headless = app.options().headless;
    services = std::make_unique<sdk::LocalServices>(setup, project, app.runtime().dispatcher(), app.runtime().random());
    if (playLevel) {
      if (level.empty()) level = project.GetString("startLevel").value_or("Level-1");
      std::string car = option("car");
      if (car.empty()) car = project.GetString("startCar").value_or("Car1");
      const std::string scene = game::LevelLauncher::Prepare(level, car);
      if (!scene.empty()) app.SetStartScene(scene);
      if (scene.empty()) {
        std::cerr << "vornhaul: cannot start '" << level << "' with the car '" << car << "'\n";
        badLaunch = true;
        app.runtime().RequestQuit();
      }
    }
    if (!option("autopilot").empty()) {
      autopilot = std::make_unique<app::Autopilot>();
      app.runtime().AddSubsystem(autopilot.get());
    }
    if (!reportFile.empty()) {
      report = std::make_unique<app::RunReport>();
      app.runtime().AddSubsystem(report.get());
    }
  });
  application.OnStopping([&](engine::Application& app) {
    if (report) {
      std::string error;
      if (!report->Write(reportFile, error)) std::cerr << "vornhaul: " << error << "\n";
      app.runtime().RemoveSubsystem(report.get());
    }
    if (autopilot) app.runtime().RemoveSubsystem(autopilot.get());
    services.reset();
  });
  const int exitCode = application.Run();
  return badLaunch ? 2 : exitCode;
}
