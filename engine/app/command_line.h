// CommandLine: reads the options of the vornhaul program into AppOptions. Bad input gets a clear
// message and the exit code 2; --help prints the options and exits with 0.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {

class ReplayFile;

struct AppOptions {
  bool headless = false;   // simulation only: no window, no GL, no audio; fixed 1/60 s frames
  bool offscreen = false;  // real rendering without a window; fixed 1/60 s frames
  bool gles = false;       // an OpenGL ES 3.0 context, as on a phone (also the project's "gles" setting)
  std::string dataDir;     // empty: the usual place (see DataDirectory)
  std::string contentDir;  // empty: $VORNHAUL_CONTENT_DIR, else the source tree's content/
  std::string scene;       // empty: the first scene of the build order
  std::optional<double> seconds;  // stop after this much game time and exit 0
  std::optional<std::uint64_t> seed;
  LogLevel logLevel = LogLevel::Info;
  int width = 1280;
  int height = 720;
  std::string screenshot;  // write the frame at `afterSeconds` of game time to this PNG, then exit 0
  double afterSeconds = 0.0;
  bool overlay = false;    // start with the F3 debug overlay shown
  /// --frame-steps: the frames are timed as a window's clock times them, its counter moving by these
  /// seconds in turn, in place of the machine's clock or the fixed 1/60 s (uneven frames without a
  /// display).
  std::vector<double> frameSteps;
  /// Set by the program, never by the command line: false in a shipping build, which refuses the
  /// developer scenes (the project's "developerScenes" setting) and has no debug overlay keys.
  bool developerTools = true;
  /// Project settings to use instead of content/project.json's ("adFillRate" -> "0"), from
  /// --set KEY=VALUE; --remote-config FILE sets "remoteConfigSource".
  std::map<std::string, std::string> settings;
  /// The program's own options (see ProgramOption), by name without the dashes; a flag given
  /// reads "1".
  std::map<std::string, std::string> program;
  /// The program's options that decide what is played (see ProgramOption::ofTheRun): a recording
  /// keeps them, a replay takes them from its file.
  std::map<std::string, std::string> runProgram;
  /// --record FILE: the run is written down to this file as it is played.
  std::string recordFile;
  /// --replay FILE: the recording read from it (its seed, scene, settings and the program's options
  /// of the run are in the options above already); the run is played back from it.
  std::shared_ptr<const ReplayFile> replay;
  std::string replayFile;
};

/// An option the program adds to the engine's, e.g. {"level", "Level to start in", "NAME"}; an
/// empty value name makes it a flag.
struct ProgramOption {
  std::string name;
  std::string help;
  std::string valueName;
  /// Checks a value before the program starts: empty when it is good, else what is wrong with it.
  std::function<std::string(const std::string&)> check = {};
  /// Whether it decides what is played (a level, a car, the autopilot), so a recording keeps it and
  /// a replay takes it from the file; false for what only says where results go (a report file).
  bool ofTheRun = true;
};

class CommandLine {
 public:
  /// Fills `options`; returns the exit code when the program should stop at once (help, errors).
  static std::optional<int> Parse(int argc, const char* const* argv, AppOptions& options,
                                  const std::vector<ProgramOption>& programOptions = {});
  /// For options that name a file the program writes (--screenshot, the game's --report): empty
  /// when `path` can be written, else why not. It is asked before the run, so a long run does
  /// not end by losing what it was for; an existing file is left as it is.
  static std::string CheckWritableFile(const std::string& path);
};

}  // namespace engine
