// Fuzzes the reader of recorded runs: any bytes either read as a recording whose every frame has a
// step and whose lines are in frame order, whose starting files have bare names and bounded sizes,
// and which writes out and reads back as the same (a run that did not finish as one that did not,
// ending on the same frame), or are refused with a message; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/app/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::ReplayFile file;
  std::string error;
  if (!engine::ReplayFile::Parse(text, file, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (file.endFrame > 0 && file.StepOf(1) < 0.0) std::abort();
  for (std::size_t i = 1; i < file.events.size(); ++i)
    if (file.events[i].frame < file.events[i - 1].frame) std::abort();
  for (const auto& [name, start] : file.startFiles)
    if (!engine::ReplayFile::IsStartFileName(name) || start.bytes.size() > engine::ReplayFile::kMaxStartFile ||
        (!start.present && !start.bytes.empty()))
      std::abort();
  engine::ReplayFile again;
  if (!engine::ReplayFile::Parse(file.Text(), again, error)) std::abort();
  if (again.Text() != file.Text() || again.finished != file.finished || again.endFrame != file.endFrame ||
      again.startFiles != file.startFiles || again.droppedBytes != 0)
    std::abort();
  return 0;
}
