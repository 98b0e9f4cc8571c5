/*
 * Reads and writes a recorded run as text with one JSON object a line: a header first, then time
 * steps, events, completions and marks of frames played through, and an end line. Parse checks
 * each line as it goes and stops at the first bad one with its line number; the helpers above it
 * each check one part and leave their reason in why. The Line functions write the single lines,
 * and Text joins them into a whole file. A field or kind added on the writing side must be added
 * to the reader with its bounds.
 */
#include "engine/app/replay_file.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/bounded_file.h"
#include "engine/reflect/json.h"

namespace engine {
namespace {

constexpr const char* kFormat = "vornhaulReplay";
// Names, sources and note values are short words; a longer one is not a recording of this game.
constexpr std::size_t kMaxText = 256;
constexpr std::size_t kMaxArgs = 16;
// The event kinds InputFeed applies.
constexpr const char* kKinds[] = {"key", "quit", "mouseButton", "mouseDelta", "scroll", "pointerDown", "pointerMove",
                                  "pointerUp", "padButton", "padAxis", "padRelease", "press", "screen", "note"};

// Reads a text of at most kMaxText bytes. A missing key is an error only when required; otherwise
// out keeps the value it had and the result is true.
bool ReadText(const Json& object, const char* key, std::string& out, bool required, std::string& why) {
  const auto it = object.find(key);
  if (it == object.end()) {
    if (required) why = std::string("it has no \"") + key + "\"";
    return !required;
  }
  if (!it->is_string() || it->get_ref<const std::string&>().size() > kMaxText) {
    why = std::string("\"") + key + "\" is not a short text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// Accepts whole numbers from 1 to kMaxFrames. The range is checked while the value is still
// unsigned, so the cast cannot overflow, and frame is left alone on failure.
bool ReadFrame(const Json& value, std::int64_t& frame) {
  if (!value.is_number_unsigned()) return false;
  const std::uint64_t f = value.get<std::uint64_t>();
  if (f < 1 || f > std::uint64_t(ReplayFile::kMaxFrames)) return false;
  frame = std::int64_t(f);
  return true;
}

// A missing key leaves out as it was. The bound is checked on the double, before it is narrowed to
// a float.
bool ReadFloat(const Json& object, const char* key, float& out, std::string& why) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_number() || !std::isfinite(it->get<double>()) || std::abs(it->get<double>()) > 1e9) {
    why = std::string("\"") + key + "\" is not a number in bounds";
    return false;
  }
  out = float(it->get<double>());
  return true;
}

// Optional like ReadFloat, but values may be up to 4096 bytes, longer than the short texts
// elsewhere.
bool ReadTextMap(const Json& object, const char* key, std::map<std::string, std::string>& out, std::string& why) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_object() || it->size() > 256) {
    why = std::string("\"") + key + "\" is not a list of names and values";
    return false;
  }
  for (const auto& [name, value] : it->items()) {
    if (!value.is_string() || name.size() > kMaxText || value.get_ref<const std::string&>().size() > 4096) {
      why = std::string("\"") + key + "\" holds a value that is not a text";
      return false;
    }
    out[name] = value.get<std::string>();
  }
  return true;
}

// Lower case only, which is what HeaderLine writes; "A" to "F" give -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A starting file: {"text": bytes} when they are UTF-8, else {"hex": bytes}, with "fnv1a" of them.
bool ReadStartFile(const std::string& name, const Json& value, ReplayFile::StartFile& out, std::string& why) {
  const std::string what = "the starting file \"" + name + "\"";
  if (value.is_null()) return true;  // there was none
  if (!value.is_object()) {
    why = what + " is neither null nor a file";
    return false;
  }
  const auto text = value.find("text");
  const auto hex = value.find("hex");
  const auto hash = value.find("fnv1a");
  // The two tests are equal when both "text" and "hex" are there or neither is, so exactly one
  // must be given.
  if ((text == value.end()) == (hex == value.end()) || hash == value.end() || !hash->is_string()) {
    why = what + " has not its bytes and their hash";
    return false;
  }
  const Json& bytes = text != value.end() ? *text : *hex;
  // Hex takes two characters a byte, hence twice the limit here; the decoded size is checked
  // against the real limit below.
  if (!bytes.is_string() || bytes.get_ref<const std::string&>().size() > 2 * ReplayFile::kMaxStartFile) {
    why = what + " is not a text of a save's size";
    return false;
  }
  out.present = true;
  if (text != value.end()) {
    out.bytes = text->get<std::string>();
  } else {
    const std::string& digits = hex->get_ref<const std::string&>();
    if (digits.size() % 2 != 0) {
      why = what + " is not written in pairs of hex digits";
      return false;
    }
    for (std::size_t i = 0; i < digits.size(); i += 2) {
      const int high = HexDigit(digits[i]), low = HexDigit(digits[i + 1]);
      if (high < 0 || low < 0) {
        why = what + " is not written in hex digits";
        return false;
      }
      // "4f" becomes 4 * 16 + 15 = 79.
      out.bytes.push_back(char(high * 16 + low));
    }
  }
  if (out.bytes.size() > ReplayFile::kMaxStartFile) {
    why = what + " is larger than a save can be";
    return false;
  }
  // The bytes are written back into a data directory: a changed or damaged copy is not the run's.
  if (hash->get_ref<const std::string&>() != ReplayFile::HashOf(out.bytes)) {
    why = what + " does not match its hash: the recording was changed or damaged";
    return false;
  }
  return true;
}

bool ReadStart(const Json& line, ReplayFile& out, std::string& why) {
  const auto start = line.find("start");
  if (start == line.end()) return true;
  if (!start->is_object() || start->size() > 16) {
    why = "\"start\" is not a short list of files";
    return false;
  }
  // Set even for an empty list, so a run that recorded having no files differs from one that
  // recorded nothing about them.
  out.recordsStart = true;
  for (const auto& [name, value] : start->items()) {
    // The name is checked before its bytes are looked at, since it later names a file in a data
    // directory.
    if (!ReplayFile::IsStartFileName(name)) {
      why = "\"start\" names a file that is not a bare file name";
      return false;
    }
    // Indexing the map makes the entry even when the value is null, so the file's absence is
    // itself kept.
    if (!ReadStartFile(name, value, out.startFiles[name], why)) return false;
  }
  return true;
}

// The version is the value of the kFormat key and goes back through number, because Parse treats
// version 1 differently. Missing "windowed", "scene", "settings" and "program" are accepted; the
// seed and the content hash are not.
bool ReadHeader(const Json& line, ReplayFile& out, int& number, std::string& why) {
  const auto version = line.find(kFormat);
  if (version == line.end()) {
    why = "it does not start as a Vornhaul replay";
    return false;
  }
  if (!version->is_number_unsigned() || version->get<std::uint64_t>() < 1 ||
      version->get<std::uint64_t>() > std::uint64_t(ReplayFile::kVersion)) {
    why = "it is a replay of another version (this build reads versions 1 to " + std::to_string(ReplayFile::kVersion) + ")";
    return false;
  }
  number = int(version->get<std::uint64_t>());
  const auto seed = line.find("seed");
  if (seed == line.end() || !seed->is_number_unsigned()) {
    why = "it has no seed";
    return false;
  }
  out.seed = seed->get<std::uint64_t>();
  if (const auto windowed = line.find("windowed"); windowed != line.end()) {
    if (!windowed->is_boolean()) {
      why = "\"windowed\" is neither true nor false";
      return false;
    }
    out.windowed = windowed->get<bool>();
  }
  // Stops at the first part that fails, so why holds that part's reason. "start" is read from
  // version 2 on and ignored in a version 1 header.
  return ReadText(line, "contentHash", out.contentHash, true, why) && ReadText(line, "scene", out.scene, false, why) &&
         ReadTextMap(line, "settings", out.settings, why) && ReadTextMap(line, "program", out.program, why) &&
         (number >= 2 ? ReadStart(line, out, why) : true);
}

// Builds the event aside and adds it to out only when the whole line has passed. Optional fields
// that are missing keep the defaults of ReplayEvent, which is what lets EventLine leave them out.
bool ReadEvent(const Json& line, std::int64_t frame, ReplayFile& out, std::string& why) {
  ReplayEvent event;
  event.frame = frame;
  if (!ReadText(line, "s", event.source, true, why) || !ReadText(line, "e", event.kind, true, why) ||
      !ReadText(line, "k", event.name, false, why) || !ReadFloat(line, "x", event.x, why) ||
      !ReadFloat(line, "y", event.y, why))
    return false;
  // Refused here because InputFeed would pass over an unknown kind without a word, and the replay
  // would drift from the run.
  if (std::find(std::begin(kKinds), std::end(kKinds), event.kind) == std::end(kKinds)) {
    why = "\"" + event.kind + "\" is not an input event";
    return false;
  }
  if (const auto id = line.find("i"); id != line.end()) {
    if (!id->is_number_integer() || id->get<std::int64_t>() < -1000000000 || id->get<std::int64_t>() > 1000000000) {
      why = "\"i\" is not a whole number in bounds";
      return false;
    }
    event.id = int(id->get<std::int64_t>());
  }
  if (const auto down = line.find("d"); down != line.end()) {
    if (!down->is_number_unsigned() || down->get<std::uint64_t>() > 1) {
      why = "\"d\" is neither 0 nor 1";
      return false;
    }
    event.down = down->get<std::uint64_t>() == 1;
  }
  if (const auto args = line.find("a"); args != line.end()) {
    if (!args->is_array() || args->size() > kMaxArgs) {
      why = "\"a\" is not a short list";
      return false;
    }
    for (const Json& arg : *args) {
      if (!arg.is_string() || arg.get_ref<const std::string&>().size() > kMaxText) {
        why = "\"a\" holds a value that is not a short text";
        return false;
      }
      event.args.push_back(arg.get<std::string>());
    }
  }
  out.events.push_back(std::move(event));
  return true;
}

Json TextMap(const std::map<std::string, std::string>& values) {
  Json object = Json::object();
  for (const auto& [name, value] : values) object[name] = value;
  return object;
}

}  // namespace

// Resets out first, then fills it line by line; after a failure it may hold the lines read so far,
// so use it only when the result is true. Frame order is enforced throughout, because StepOf
// searches the steps and Text merges the lists on the assumption that they are sorted.
bool ReplayFile::Parse(std::string_view text, ReplayFile& out, std::string& error) {
  out = ReplayFile{};
  std::int64_t number = 0;
  std::int64_t lastFrame = 0;
  std::int64_t lastDone = 0;
  int version = 0;
  bool ended = false;
  std::size_t at = 0;
  // A last line without its line break is where the writing stopped when the run was killed: the
  // recorder writes whole lines, so it holds nothing the lines above do not, and is dropped.
  const std::size_t lastBreak = text.rfind('\n');
  // For "ab\ncd" the last break is at 2, so 3 bytes are kept and 2 dropped. With no break at all
  // nothing is kept.
  const std::size_t whole = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
  out.droppedBytes = text.size() - whole;
  text = text.substr(0, whole);
  while (at < text.size()) {
    const std::size_t stop = text.find('\n', at);
    const std::string_view raw = text.substr(at, stop - at);
    at = stop + 1;
    ++number;
    const auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (ended) return fail("there is more after the end of the run");
    // Parsing with exceptions off: bad JSON comes back as a discarded value, not a throw.
    const Json line = Json::parse(raw.begin(), raw.end(), nullptr, false);
    if (line.is_discarded() || !line.is_object()) return fail("it is not a JSON object");
    std::string why;
    if (number == 1) {
      if (!ReadHeader(line, out, version, why)) return fail(why);
      continue;
    }
    if (const auto end = line.find("end"); end != line.end()) {
      // The end may equal the last frame seen but not come before it. ReadFrame refuses 0, so a
      // finished run has at least one frame.
      if (!ReadFrame(*end, out.endFrame) || out.endFrame < std::max(lastFrame, lastDone))
        return fail("the end is not a frame at or after the last one");
      ended = true;
      continue;
    }
    // In a version 1 file "done" has no meaning, and the line goes on to the checks for a frame
    // number.
    if (const auto done = line.find("done"); done != line.end() && version >= 2) {
      std::int64_t frame = 0;
      // With events up to frame 5, done 5 is accepted and done 4 refused; a second done 5 is
      // refused as well.
      if (!ReadFrame(*done, frame) || frame < lastFrame || frame <= lastDone)
        return fail("the frame played through is not one after the frames above");
      if (out.steps.empty()) return fail("a frame was played through before any time step");
      lastDone = frame;
      continue;
    }
    const auto f = line.find("f");
    std::int64_t frame = 0;
    if (f == line.end() || !ReadFrame(*f, frame)) return fail("it has no frame number from 1 on");
    if (frame < lastFrame) return fail("its frame comes before the line above's");
    // A done mark closes its frame: after done 5 the next line must be for frame 6 or later.
    if (frame <= lastDone) return fail("its frame was already played through");
    lastFrame = frame;
    if (const auto dt = line.find("dt"); dt != line.end()) {
      if (!dt->is_number() || !std::isfinite(dt->get<double>()) || dt->get<double>() < 0.0 || dt->get<double>() > 10.0)
        return fail("the time step is not a number of seconds from 0 to 10");
      // Every frame then has a step at or before it, so StepOf does not fall back to 0 within the
      // run.
      if (out.steps.empty() && frame != 1) return fail("the first time step is not the first frame's");
      out.steps.push_back({frame, dt->get<double>()});
    } else if (line.contains("c")) {
      Completion completion{frame, {}};
      if (!ReadText(line, "c", completion.service, true, why)) return fail(why);
      out.completions.push_back(std::move(completion));
    } else if (!ReadEvent(line, frame, out, why)) {
      return fail(why);
    }
  }
  // No whole line was read: either the file is empty or its only line lacks its break.
  if (number == 0) {
    error = out.droppedBytes > 0 ? "line 1 is cut short (the file ends in the middle of it)" : "the file is empty";
    return false;
  }
  if (!ended) {
    // Before frames were marked as played through, nothing tells how far a cut file's run got.
    if (version < 2) {
      error = "it has no end line: the recorded run did not finish writing it";
      return false;
    }
    out.finished = false;
    // Only frames marked done count. Lines of the frame the run was cut in stay in the lists, past
    // endFrame; with no mark at all endFrame is 0.
    out.endFrame = lastDone;
  }
  if (out.endFrame > 0 && out.steps.empty()) {
    error = "it has frames but no time steps";
    return false;
  }
  return true;
}

bool ReplayFile::Load(const std::string& path, ReplayFile& out, std::string& error) {
  std::string bytes;
  switch (BoundedFile::Read(path, kMaxBytes, bytes, error)) {
    case BoundedFile::ReadStatus::kRead: break;
    case BoundedFile::ReadStatus::kMissing: error = "there is no file '" + path + "'"; return false;
    case BoundedFile::ReadStatus::kFailed: return false;
  }
  return Parse(bytes, out, error);
}

// With steps at frame 1 (0.016) and frame 10 (0.033), frame 9 gives 0.016 and frame 10 gives
// 0.033. A frame before the first step gives 0. Needs the steps in frame order.
double ReplayFile::StepOf(std::int64_t frame) const {
  // Steps are few (a headless run has one); the last one at or before the frame.
  const auto after = std::upper_bound(steps.begin(), steps.end(), frame,
                                      [](std::int64_t f, const Step& step) { return f < step.frame; });
  return after == steps.begin() ? 0.0 : std::prev(after)->dt;
}

std::string ReplayFile::HeaderLine() const {
  Json line = Json::object();
  // The current version is written even for a run that was read from a version 1 file.
  line[kFormat] = kVersion;
  line["seed"] = seed;
  line["contentHash"] = contentHash;
  line["scene"] = scene;
  line["windowed"] = windowed;
  line["settings"] = TextMap(settings);
  line["program"] = TextMap(program);
  if (recordsStart) {
    Json start = Json::object();
    for (const auto& [name, file] : startFiles) {
      if (!file.present) {
        // Null stands for a file that was not there, as ReadStartFile reads it.
        start[name] = nullptr;
        continue;
      }
      Json entry = Json::object();
      // As text when it is UTF-8 (a save is XML), so it can be read; else byte for byte in hex.
      try {
        (void)Json(file.bytes).dump();
        // Reached only when the dump above did not throw, as it does on bytes that are not UTF-8.
        entry["text"] = file.bytes;
      } catch (const Json::exception&) {
        std::string hex;
        hex.reserve(file.bytes.size() * 2);
        // The cast matters where char is signed: byte 255 must come out as "ff", not as a negative
        // number.
        for (const char byte : file.bytes) hex += fmt::format("{:02x}", std::uint8_t(byte));
        entry["hex"] = hex;
      }
      // Taken over the raw bytes, not the hex, because the reader compares it after decoding.
      entry["fnv1a"] = HashOf(file.bytes);
      start[name] = entry;
    }
    line["start"] = start;
  }
  return line.dump();
}

std::string ReplayFile::StepLine(const Step& step) {
  // Seventeen digits: the step read back is the same double to the last bit.
  Json line = Json::object();
  line["f"] = step.frame;
  line["dt"] = step.dt;
  return line.dump();
}

// Fields at their default are left out to keep lines short, and ReadEvent fills them in again. A
// key release thus has no "d", while "f", "s" and "e" are written in every line because the reader
// demands them.
std::string ReplayFile::EventLine(const ReplayEvent& event) {
  Json line = Json::object();
  line["f"] = event.frame;
  line["s"] = event.source;
  line["e"] = event.kind;
  if (!event.name.empty()) line["k"] = event.name;
  if (event.id != 0) line["i"] = event.id;
  if (event.x != 0.0f) line["x"] = event.x;
  if (event.y != 0.0f) line["y"] = event.y;
  if (event.down) line["d"] = 1;
  if (!event.args.empty()) line["a"] = event.args;
  return line.dump();
}

std::string ReplayFile::CompletionLine(const Completion& completion) {
  Json line = Json::object();
  line["f"] = completion.frame;
  line["c"] = completion.service;
  return line.dump();
}

std::string ReplayFile::EndLine(std::int64_t frame) {
  Json line = Json::object();
  line["end"] = frame;
  return line.dump();
}

std::string ReplayFile::DoneLine(std::int64_t frame) { return "{\"done\":" + std::to_string(frame) + "}"; }

// Letters, digits, dot, underscore and dash only, so there is no path separator and the name stays
// inside its directory: "save_1.xml" passes, "a/b" does not. "." and ".." pass the character test
// and are therefore refused by name.
bool ReplayFile::IsStartFileName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
  });
}

// 64-bit FNV-1a: each byte is mixed in by xor, then multiplied, with overflow wrapping as unsigned
// arithmetic does. It detects damage; it is not a cryptographic hash.
std::string ReplayFile::HashOf(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : bytes) {
    hash ^= std::uint8_t(byte);
    hash *= 1099511628211ull;
  }
  // Padded to 16 digits, since the reader compares the hashes as text.
  return fmt::format("{:016x}", hash);
}

std::string ReplayFile::Text() const {
  // Merged in frame order, each frame as the recorder writes it: its step, its events, its completions.
  std::string text = HeaderLine() + "\n";
  // Positions in the three lists; each must be sorted by frame for the merge to work.
  std::size_t s = 0, e = 0, c = 0;
  bool doneWritten = false;
  for (;;) {
    // One past the largest frame means that all three lists are used up.
    std::int64_t next = kMaxFrames + 1;
    if (s < steps.size()) next = std::min(next, steps[s].frame);
    if (e < events.size()) next = std::min(next, events[e].frame);
    if (c < completions.size()) next = std::min(next, completions[c].frame);
    // A run that did not finish: its last whole frame is marked, the lines of the one it was in go after.
    if (!finished && next > endFrame && endFrame > 0 && !doneWritten) {
      // For a run cut in frame 5 with endFrame 4, the lines up to frame 4 come first, then done 4,
      // then those of frame 5. Parse reads endFrame 4 back from that one mark.
      text += DoneLine(endFrame) + "\n";
      doneWritten = true;
    }
    // Comes after the mark, so a run with no lines past endFrame still gets it.
    if (next > kMaxFrames) break;
    if (s < steps.size() && steps[s].frame == next) text += StepLine(steps[s++]) + "\n";
    while (e < events.size() && events[e].frame == next) text += EventLine(events[e++]) + "\n";
    while (c < completions.size() && completions[c].frame == next) text += CompletionLine(completions[c++]) + "\n";
  }
  // An unfinished run gets no end line, which is how Parse knows it again.
  return finished ? text + EndLine(endFrame) + "\n" : text;
}

}  // namespace engine
