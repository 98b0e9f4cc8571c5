/*
 * Turns the program's arguments into AppOptions in two stages. First the options are declared on a
 * CLI11 app, whose checks refuse bad text during the parse; then the checked strings are converted
 * into numbers, maps and, for --replay, a loaded recording. The small readers at the top serve
 * both stages: a check calls one to judge the text, and the code after the parse calls it again
 * for the value. The replay step comes last, because it compares what was given with what the
 * recording holds and then overwrites seed, scene, settings and the program's options of the run.
 */
#include "engine/app/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/replay_file.h"

namespace engine {
namespace {

// A CLI11 check from a function that answers empty for a good value, else what is wrong.
CLI::Validator Check(std::function<std::string(const std::string&)> check, std::string name) {
  // CLI11 hands a validator the text by mutable reference and takes an empty answer as success.
  // Passing it on as const means a check here can only judge the value, never rewrite it. The name
  // is what the help shows for the value.
  return CLI::Validator([check = std::move(check)](std::string& text) { return check(text); }, std::move(name));
}

// An empty value would quietly stand for the default (the player's own save, the source tree's
// content): whoever typed the option meant something else.
std::string NotEmpty(const std::string& text) { return text.empty() ? "expects a value, not an empty one" : std::string(); }

// The whole text must be one number. from_chars stops at the first character it cannot use, so
// "5s" ends one short and is refused; it also reads "inf" and "nan" as numbers, which is why
// isfinite is asked as well.
std::string Seconds(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || !(value >= 0))
    return "expects a number of seconds, 0 or more, not '" + text + "'";
  return {};
}

// Digits only: a sign or a value past 64 bits would otherwise wrap into some other seed, and the
// run would not be the one asked for.
std::optional<std::uint64_t> ReadSeed(const std::string& text) {
  std::uint64_t value = 0;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // The text is all digits by now, so what can still fail is the range: 18446744073709551616, one
  // past the largest seed, comes back as an error instead of wrapping to 0.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// At most a thousand steps, each above 0 and at most a second (a window's frame, a stall at worst).
bool ReadSteps(const std::string& text, std::vector<double>& steps) {
  // Cleared first, so that the list holds this text's steps alone. After a false return it may
  // hold the steps read before the bad one.
  steps.clear();
  std::size_t at = 0;
  // The test is <= so that an empty last item is seen. For "0.1," the first round leaves at = 4,
  // equal to the size; the second finds comma == at and refuses the text. For "0.1" at becomes 4,
  // past the size of 3, and the loop ends.
  while (at <= text.size()) {
    // Without another comma find gives npos, and min turns that into the end of the text, so the
    // last item is read like the others.
    const std::size_t comma = std::min(text.find(',', at), text.size());
    double value = 0;
    auto [end, ec] = std::from_chars(text.data() + at, text.data() + comma, value);
    if (comma == at || ec != std::errc() || end != text.data() + comma || !std::isfinite(value) || !(value > 0) ||
        value > 1.0 || steps.size() >= 1000)
      return false;
    steps.push_back(value);
    at = comma + 1;
  }
  return !steps.empty();
}

// Splits at the first x, so "1280x720" gives 1280 and 720, while "1280x720x2" fails on its second
// part, "720x2". Width and height may already be written when the answer is false, so they count
// only after true.
bool ReadSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  auto whole = [](std::string_view part, int& value) {
    // Digits only, since from_chars would take a minus sign for an int. An empty part, as in
    // "1280x", is refused here too.
    if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos) return false;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    return ec == std::errc() && end == part.data() + part.size();
  };
  const std::string_view all(text);
  return whole(all.substr(0, x), width) && whole(all.substr(x + 1), height) && width >= 320 && height >= 240 &&
         width <= 7680 && height <= 4320;
}

}  // namespace

// Finds out by opening the file for writing, which takes permissions, read-only disks and the like
// into account without asking for each. An existing file is opened and left alone; a missing one
// is created and removed again.
std::string CommandLine::CheckWritableFile(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return "expects a file name";
  const fs::path file(path);
  std::error_code ec;
  // A link counts as the file it is, even one that points nowhere: the check never removes it.
  if (fs::exists(fs::symlink_status(file, ec))) {
    // Unlike the test above, status follows links: a link to a regular file passes, while a folder
    // or a link that points nowhere is refused.
    if (!fs::is_regular_file(fs::status(file, ec))) return "'" + path + "' is not a file that can be written";
    // Append mode matters: a plain output stream would empty the existing file as it opened.
    std::ofstream out(file, std::ios::binary | std::ios::app);  // opened, not changed
    return out ? std::string() : "cannot write '" + path + "'";
  }
  // A bare name such as "run.png" has an empty parent path, which stands for the current folder.
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (!fs::is_directory(folder, ec)) return "cannot write '" + path + "': there is no folder '" + folder.string() + "'";
  bool made = false;
  {
    // The inner block closes the stream before the file is removed, as some systems do not delete
    // a file that is still open.
    std::ofstream out(file, std::ios::binary);
    made = static_cast<bool>(out);
  }
  if (!made) return "cannot write '" + path + "'";
  fs::remove(file, ec);
  return {};
}

// An empty result means the program should go on. With an exit code, `options` may be partly
// filled, since CLI11 writes straight into its fields while parsing, so the caller should use it
// only when nothing is returned.
std::optional<int> CommandLine::Parse(int argc, const char* const* argv, AppOptions& options,
                                      const std::vector<ProgramOption>& programOptions) {
  CLI::App app{"Vornhaul: drive through the zombie levels, upgrade the car in the garage.", "vornhaul"};
  const CLI::Validator notEmpty = Check(NotEmpty, "");
  const CLI::Validator writable = Check(CheckWritableFile, "FILE");
  // The pointer is kept for the options below that need a picture: each excludes --headless, and
  // CLI11 then refuses the pair in either order.
  auto* headless = app.add_flag("--headless", options.headless, "Simulation only: no window, no GL, no sound");
  app.add_flag("--offscreen", options.offscreen, "Render with OpenGL but without a window")->excludes(headless);
  app.add_flag("--gles", options.gles, "Render with OpenGL ES 3.0, as on a phone")->excludes(headless);
  app.add_option("--data-dir", options.dataDir, "Where the save and other game data live")
      ->check(notEmpty)
      ->check(Check(
          [](const std::string& text) -> std::string {
            // A path that does not exist yet passes; only something that is there and is not a
            // folder is refused. The error code keeps status from throwing on a path it cannot
            // look up.
            std::error_code ec;
            const auto status = std::filesystem::status(text, ec);
            if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
              return "'" + text + "' is not a folder";
            return {};
          },
          "DIR"));
  app.add_option("--content-dir", options.contentDir, "The content folder (scenes, templates, assets, project.json)")
      ->check(notEmpty)
      ->check(CLI::ExistingDirectory);
  app.add_option("--scene", options.scene, "Scene to start in (default: the first of the build order)")->check(notEmpty);
  const CLI::Validator secondsCheck = Check(Seconds, "SECONDS");
  // Read into a local, because options.seconds is an optional: it is filled after the parse only
  // if the option was given, so "no limit" stays distinct from --seconds 0.
  double seconds = 0;
  auto* secondsOption = app.add_option("--seconds", seconds, "Stop after this many seconds of game time")->check(secondsCheck);
  auto* screenshot = app.add_option("--screenshot", options.screenshot, "Write a frame to this PNG file, then exit")
                         ->check(writable)
                         ->excludes(headless);
  app.add_option("--after-seconds", options.afterSeconds, "Game time of the --screenshot frame (default 0)")
      ->check(secondsCheck)
      ->needs(screenshot);
  app.add_flag("--overlay", options.overlay, "Start with the debug overlay (F3) shown")->excludes(headless);
  std::string frameSteps;
  auto* frameStepsOption =
      app.add_option("--frame-steps", frameSteps,
                     "Time the frames as a window's clock would, moving by these seconds in turn (comma-separated)")
          ->check(Check(
              [](const std::string& text) -> std::string {
                std::vector<double> steps;
                if (!ReadSteps(text, steps)) return "expects seconds above 0 and at most 1, between commas, not '" + text + "'";
                return {};
              },
              "S1,S2,..."));
  std::vector<std::string> settings;
  app.add_option("--set", settings, "Use VALUE for the project setting KEY (KEY=VALUE), e.g. --set adFillRate=0")
      ->check(Check(
          [](const std::string& text) -> std::string {
            // Only the key must be there: "adFillRate=" passes and sets an empty value, "=0" is
            // refused.
            const std::size_t eq = text.find('=');
            if (eq == std::string::npos || eq == 0) return "expects KEY=VALUE, not '" + text + "'";
            return {};
          },
          "KEY=VALUE"));
  std::string remoteConfig;
  app.add_option("--remote-config", remoteConfig, "Fetch the remote configuration from this JSON file")
      ->check(notEmpty)
      ->check(CLI::ExistingFile);
  // CLI11 keeps a reference to each element as the target of its option, so this vector gets its
  // full size here and must not grow before the parse is over.
  std::vector<std::string> programValues(programOptions.size());
  // An entry stays null for an option that takes a value; the loop after the parse tells flags
  // from values by that.
  std::vector<CLI::Option*> programFlags(programOptions.size(), nullptr);
  for (std::size_t i = 0; i < programOptions.size(); ++i) {
    const ProgramOption& option = programOptions[i];
    if (option.valueName.empty()) {
      programFlags[i] = app.add_flag("--" + option.name, option.help);
      continue;
    }
    // As an empty value is refused here, an empty string after the parse can only mean that the
    // option was not given.
    CLI::Option* added = app.add_option("--" + option.name, programValues[i], option.help)->check(notEmpty);
    if (option.check) added->check(Check(option.check, ""));
    added->type_name(option.valueName);
  }
  std::string resolution;
  auto* resolutionOption =
      app.add_option("--resolution", resolution, "Window or offscreen size, WIDTHxHEIGHT")
          ->check(Check(
              [](const std::string& text) -> std::string {
                int w = 0, h = 0;
                if (!ReadSize(text, w, h)) return "expects WIDTHxHEIGHT between 320x240 and 7680x4320, not '" + text + "'";
                return {};
              },
              "WxH"));
  std::string seed;
  auto* seedOption = app.add_option("--seed", seed, "Seed of the game's random numbers, for repeatable runs")
                         ->check(Check(
                             [](const std::string& text) -> std::string {
                               if (!ReadSeed(text)) return "expects a whole number from 0 to 18446744073709551615, not '" + text + "'";
                               return {};
                             },
                             "SEED"));
  std::string recordFile, replayFile;
  auto* recordOption = app.add_option("--record", recordFile, "Write the run down to this file, to replay it with --replay")
                           ->check(writable);
  auto* replayOption = app.add_option("--replay", replayFile, "Play back a run recorded with --record (headless unless --offscreen)")
                           ->check(notEmpty)
                           ->check(CLI::ExistingFile)
                           ->excludes(recordOption);
  // The member check below lets only these six names through, so ParseLevel after the parse gets a
  // name from that list.
  std::string level = "info";
  app.add_option("--log-level", level, "trace, debug, info, warn, error or off")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
  // One size, given once: the later of two would win without a word.
  app.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(320, 7680))->excludes(resolutionOption);
  app.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(240, 4320))->excludes(resolutionOption);

  // CallForHelp is itself a ParseError, so its handler has to stand first; in the other order
  // --help would print an error and exit with 2.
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
  // The run ends at --seconds: a screenshot asked for later would never be taken.
  if (options.seconds && screenshot->count() > 0 && options.afterSeconds > *options.seconds) {
    std::cerr << "vornhaul: --after-seconds " << options.afterSeconds << " is past the end of the run (--seconds "
              << *options.seconds << ")\nRun 'vornhaul --help' for the options.\n";
    return 2;
  }
  // The result can be ignored, as the option's check has already accepted this same text; the same
  // goes for ReadSeed and ReadSteps below.
  if (resolutionOption->count() > 0) ReadSize(resolution, options.width, options.height);
  if (seedOption->count() > 0) options.seed = ReadSeed(seed);
  for (const std::string& setting : settings) {
    // Split at the first '=', so "a=b=c" sets "a" to "b=c". When a key is given twice the later
    // value stands.
    const std::size_t eq = setting.find('=');
    options.settings[setting.substr(0, eq)] = setting.substr(eq + 1);
  }
  // A file named on the command line is where the player stands, not under the data dir.
  if (!remoteConfig.empty()) options.settings["remoteConfigSource"] = std::filesystem::absolute(remoteConfig).string();
  for (std::size_t i = 0; i < programOptions.size(); ++i) {
    if (programFlags[i] != nullptr) {
      if (programFlags[i]->count() > 0) options.program[programOptions[i].name] = "1";
    } else if (!programValues[i].empty()) {
      options.program[programOptions[i].name] = programValues[i];
    }
  }
  Log::ParseLevel(level, options.logLevel);
  // Picks out the options that decide what is played. It has to run before the replay step, which
  // reads runProgram to find options that clash with the recording.
  for (std::size_t i = 0; i < programOptions.size(); ++i) {
    const auto it = options.program.find(programOptions[i].name);
    if (it != options.program.end() && programOptions[i].ofTheRun) options.runProgram.insert(*it);
  }
  if (!frameSteps.empty()) ReadSteps(frameSteps, options.frameSteps);
  options.recordFile = recordFile;
  if (replayOption->count() > 0) {
    // What is played comes from the recording; an option that would change it is a mistake, and
    // dropping either side without a word would replay something else.
    std::vector<std::string> clashing;
    // Options that only say where or how the run is shown, such as --data-dir or --resolution, are
    // not in this list and may go with --replay.
    for (CLI::Option* given : {seedOption, secondsOption, app.get_option("--scene"), app.get_option("--set"),
                               app.get_option("--remote-config"), frameStepsOption})
      if (given->count() > 0) clashing.push_back(given->get_name());
    for (const auto& [name, value] : options.runProgram) clashing.push_back("--" + name);
    if (!clashing.empty()) {
      std::string names;
      for (const std::string& name : clashing) names += (names.empty() ? "" : ", ") + name;
      std::cerr << "vornhaul: --replay plays the run as its file recorded it; it cannot be given " << names
                << "\nRun 'vornhaul --help' for the options.\n";
      return 2;
    }
    auto replay = std::make_shared<ReplayFile>();
    std::string error;
    if (!ReplayFile::Load(replayFile, *replay, error)) {
      std::cerr << "vornhaul: --replay " << replayFile << " is not a recording this build can play: " << error << "\n";
      return 2;
    }
    // A recorded option must be one the program still declares, and declares as part of the run;
    // otherwise the replay would start without something that shaped the recorded game.
    for (const auto& entry : replay->program) {
      const std::string& name = entry.first;
      const bool known = std::any_of(programOptions.begin(), programOptions.end(),
                                     [&name](const ProgramOption& o) { return o.name == name && o.ofTheRun; });
      if (!known) {
        std::cerr << "vornhaul: --replay " << replayFile << " was recorded with --" << name
                  << ", which this build does not have\n";
        return 2;
      }
      options.program[name] = entry.second;
    }
    // Whole maps are replaced, not merged. Nothing given is lost, since --set, --remote-config and
    // the run's own options were refused above.
    options.runProgram = replay->program;
    options.seed = replay->seed;
    options.scene = replay->scene;
    options.settings = replay->settings;
    // Played back without a window: no one plays along. Offscreen when asked, or for a screenshot.
    if (!options.screenshot.empty()) options.offscreen = true;
    // Parsing has already refused --headless together with --offscreen or --screenshot, so the two
    // modes cannot both be on here.
    if (!options.offscreen) options.headless = true;
    // Drawn, the interface is laid out for the surface's size: unless another is asked for, the one
    // the recorded run's interface had (a headless run's is the interface's own 1920x1080), or the
    // replayed taps would land elsewhere.
    const bool sized = resolutionOption->count() > 0 || app.get_option("--width")->count() > 0 ||
                       app.get_option("--height")->count() > 0;
    if (options.offscreen && !sized) {
      options.width = 1920;
      options.height = 1080;
      // The first "screen" event decides, held to the limits of --width and --height: 8000 by 200
      // becomes 7680 by 240. Without such an event 1920x1080 stays.
      for (const ReplayEvent& event : replay->events) {
        if (event.kind != "screen") continue;
        options.width = std::clamp(int(event.x), 320, 7680);
        options.height = std::clamp(int(event.y), 240, 4320);
        break;
      }
    }
    options.replayFile = replayFile;
    // Set last, once every refusal is behind: a non-null replay is what makes the Application
    // count as replaying.
    options.replay = std::move(replay);
  }
  return std::nullopt;
}

}  // namespace engine
