#include "engine/app/command_line.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace engine {

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, AppOptions& options,
                                      const std::vector<ProgramOption>& programOptions) {
  CLI::App app{"Vornhaul: drive through the zombie levels, upgrade the car in the garage.", "vornhaul"};
  auto* headless = app.add_flag("--headless", options.headless, "Simulation only: no window, no GL, no sound");
  app.add_flag("--offscreen", options.offscreen, "Render with OpenGL but without a window")->excludes(headless);
  app.add_option("--data-dir", options.dataDir, "Where the save and other game data live");
  app.add_option("--content-dir", options.contentDir, "The content folder (scenes, templates, assets, project.json)");
  app.add_option("--scene", options.scene, "Scene to start in (default: the first of the build order)");
  const CLI::Validator secondsCheck(
      [](std::string& text) -> std::string {
        double value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0))
          return "expects a number of seconds, 0 or more, not '" + text + "'";
        return {};
      },
      "SECONDS");
  double seconds = 0;
  auto* secondsOption = app.add_option("--seconds", seconds, "Stop after this many seconds of game time")->check(secondsCheck);
  auto* screenshot = app.add_option("--screenshot", options.screenshot, "Write a frame to this PNG file, then exit")
                         ->excludes(headless);
  app.add_option("--after-seconds", options.afterSeconds, "Game time of the --screenshot frame (default 0)")
      ->check(secondsCheck)
      ->needs(screenshot);
  app.add_flag("--overlay", options.overlay, "Start with the debug overlay (F3) shown")->excludes(headless);
  std::vector<std::string> settings;
  app.add_option("--set", settings, "Use VALUE for the project setting KEY (KEY=VALUE), e.g. --set adFillRate=0")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            const std::size_t eq = text.find('=');
            if (eq == std::string::npos || eq == 0) return "expects KEY=VALUE, not '" + text + "'";
            return {};
          },
          "KEY=VALUE"));
  std::string remoteConfig;
  app.add_option("--remote-config", remoteConfig, "Fetch the remote configuration from this JSON file");
  std::vector<std::string> programValues(programOptions.size());
  std::vector<CLI::Option*> programFlags(programOptions.size(), nullptr);
  for (std::size_t i = 0; i < programOptions.size(); ++i) {
    const ProgramOption& option = programOptions[i];
    if (option.valueName.empty()) programFlags[i] = app.add_flag("--" + option.name, option.help);
    else app.add_option("--" + option.name, programValues[i], option.help)->type_name(option.valueName);
  }
  std::string resolution;
  auto* resolutionOption =
      app.add_option("--resolution", resolution, "Window or offscreen size, WIDTHxHEIGHT")
          ->check(CLI::Validator(
              [](std::string& text) -> std::string {
                int w = 0, h = 0;
                char x = 0, rest = 0;
                if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 320 ||
                    h < 240 || w > 7680 || h > 4320)
                  return "expects WIDTHxHEIGHT between 320x240 and 7680x4320, not '" + text + "'";
                return {};
              },
              "WxH"));
  std::uint64_t seed = 0;
  auto* seedOption = app.add_option("--seed", seed, "Seed of the game's random numbers, for repeatable runs");
  std::string level = "info";
  app.add_option("--log-level", level, "trace, debug, info, warn, error or off")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
  app.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(320, 7680));
  app.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(240, 4320));

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "vornhaul: " << e.what() << "\nRun 'vornhaul --help' for the options.\n";
    return 2;
  }
  if (secondsOption->count() > 0) options.seconds = seconds;
  if (resolutionOption->count() > 0) {
    char x = 0;
    std::sscanf(resolution.c_str(), "%d%c%d", &options.width, &x, &options.height);
  }
  if (seedOption->count() > 0) options.seed = seed;
  for (const std::string& setting : settings) {
    const std::size_t eq = setting.find('=');
    options.settings[setting.substr(0, eq)] = setting.substr(eq + 1);
  }
  if (!remoteConfig.empty()) options.settings["remoteConfigSource"] = remoteConfig;
  for (std::size_t i = 0; i < programOptions.size(); ++i) {
    if (programFlags[i] != nullptr) {
      if (programFlags[i]->count() > 0) options.program[programOptions[i].name] = "1";
    } else if (!programValues[i].empty()) {
      options.program[programOptions[i].name] = programValues[i];
    }
  }
  Log::ParseLevel(level, options.logLevel);
  return std::nullopt;
}

}  // namespace engine
