// ReplayFile: a recorded run as the program writes and reads it, one JSON object a line. The first
// line names the format and its version with what the run was started with (the seed, the content
// hash, the scene, the settings and the program's options); then, in frame order, the time step
// from a frame on ({"f":1,"dt":0.0166}), every input event with the frame and the point of the
// frame it entered at ({"f":9,"s":"platform","e":"key","k":"w","d":1}), and each outside-service
// completion with the frame it was delivered on ({"f":40,"c":"service"}); the last line is the
// frame the run ended after ({"end":1800}). From version 2 the header also holds the data files the
// run started from (the save, each with its own hash), and every frame played through is marked as
// it ends ({"done":41}), so a run that was killed or crashed leaves a file that plays back up to its
// last whole frame: a last line cut off in the middle is dropped, and without the end line the
// recording ends at the last frame marked done. The file is outside input: anything else malformed,
// out of order or out of bounds is refused with the line it is on.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One input event of a recording. `kind` says which fields mean something (see InputFeed::Apply).
struct ReplayEvent {
  std::int64_t frame = 0;
  std::string source;  // where in the frame it entered: "platform" (the window, the pads), "autopilot"
  std::string kind;
  std::string name;    // a key, a mouse button, an on-screen control path, a note's name
  int id = 0;          // a pointer id, a gamepad control
  float x = 0.0f;
  float y = 0.0f;
  bool down = false;
  std::vector<std::string> args;  // a note's values
  bool operator==(const ReplayEvent&) const = default;
};

class ReplayFile {
 public:
  static constexpr int kVersion = 2;
  /// A starting data file larger than this is not one of the game's.
  static constexpr std::size_t kMaxStartFile = std::size_t(4) << 20;
  /// A recording larger than this is refused before it is read.
  static constexpr std::size_t kMaxBytes = std::size_t(512) << 20;
  /// No run is longer than this many frames (over three years at 60 frames a second).
  static constexpr std::int64_t kMaxFrames = std::int64_t(1) << 33;

  struct Step {
    std::int64_t frame = 0;  // the first frame this step is used on
    double dt = 0.0;
  };
  struct Completion {
    std::int64_t frame = 0;
    std::string service;
  };
  /// A data file as the run found it at its start: its bytes, or that there was none.
  struct StartFile {
    bool present = false;
    std::string bytes;
    bool operator==(const StartFile&) const = default;
  };

  std::uint64_t seed = 0;
  std::string contentHash;
  std::string scene;
  std::map<std::string, std::string> settings;
  std::map<std::string, std::string> program;
  /// Played in a window of one's own: with the gamepads and their menu navigation.
  bool windowed = false;
  std::vector<Step> steps;
  std::vector<ReplayEvent> events;
  std::vector<Completion> completions;
  /// The frame the run ended after; for a run that did not finish, its last frame played through.
  std::int64_t endFrame = 0;
  /// False when the end line is missing: the recorded run was killed or crashed after endFrame.
  bool finished = true;
  /// Whether the recording says what the data files below were at the start (older ones do not).
  bool recordsStart = false;
  /// By file name (a bare name in the data directory): the save and what else decides the run.
  std::map<std::string, StartFile> startFiles;
  /// Bytes of a last line cut off in the middle, dropped on reading.
  std::size_t droppedBytes = 0;

  /// Reads a recording; false with `error` (naming the line) for anything that is not one.
  static bool Parse(std::string_view text, ReplayFile& out, std::string& error);
  /// Reads the file at `path` (a regular file of at most kMaxBytes).
  static bool Load(const std::string& path, ReplayFile& out, std::string& error);

  /// The time step of `frame` (from 1): the last step line at or before it.
  double StepOf(std::int64_t frame) const;

  // The lines of a recording, without their line break, as the recorder writes them one by one.
  std::string HeaderLine() const;
  static std::string StepLine(const Step& step);
  static std::string EventLine(const ReplayEvent& event);
  static std::string CompletionLine(const Completion& completion);
  static std::string EndLine(std::int64_t frame);
  /// Frame `frame` has been played through: every line of it is written above.
  static std::string DoneLine(std::int64_t frame);
  /// A starting file's name must be a bare file name: it is written into a data directory.
  static bool IsStartFileName(std::string_view name);
  /// FNV-1a (64 bits) of a starting file's bytes, as sixteen hex digits.
  static std::string HashOf(std::string_view bytes);
  /// The whole file, as the recorder would have written it.
  std::string Text() const;
};

}  // namespace engine
