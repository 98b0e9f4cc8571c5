/*
 * Sorts a recording's events by source into slots that hand them to the input feed as frames
 * start, and compares service completions, in order, with the recorded list. The slots point into
 * the player's own copy of the recording, so its event list must stay as it is while they exist.
 * The first mismatch is kept as text and later ones leave it alone.
 */
#include "engine/app/replay_player.h"

#include <vector>

#include "engine/app/input_feed.h"
#include "engine/core/runtime.h"

namespace engine {

// One source's events in frame order, fed at the source's own point of the frame.
class ReplayPlayer::SourceSlot final : public Subsystem {
 public:
  SourceSlot(InputFeed& feed, std::vector<const ReplayEvent*> events) : feed_(feed), events_(std::move(events)) {}
  void FrameStart() override {
    // Takes what is due up to and including this frame: with events on 3, 3 and 5, frame 3 feeds
    // two, frame 4 none and frame 5 the last.
    const std::int64_t frame = std::int64_t(Runtime::Get()->time().frameCount);
    while (next_ < events_.size() && events_[next_]->frame <= frame) feed_.Apply(*events_[next_++]);
  }

 private:
  InputFeed& feed_;
  std::vector<const ReplayEvent*> events_;
  // Index of the first event not yet fed; it never goes back, so none is applied twice.
  std::size_t next_ = 0;
};

ReplayPlayer::ReplayPlayer(ReplayFile file, InputFeed& feed) : file_(std::move(file)), feed_(feed) {}

ReplayPlayer::~ReplayPlayer() = default;

Subsystem& ReplayPlayer::Slot(const std::string& source) {
  auto& slot = slots_[source];
  if (slot == nullptr) {
    std::vector<const ReplayEvent*> events;
    for (const ReplayEvent& event : file_.events)
      if (event.source == source) events.push_back(&event);
    slot = std::make_unique<SourceSlot>(feed_, std::move(events));
  }
  return *slot;
}

void ReplayPlayer::Completion(std::int64_t frame, const std::string& service) {
  // Completions are matched by position, not looked up by service, so a swapped order counts as a
  // divergence too.
  const std::size_t index = completions_++;
  if (!divergence_.empty()) return;
  if (index >= file_.completions.size()) {
    divergence_ = "frame " + std::to_string(frame) + ": a " + service + " completion was delivered that the recording does not have";
    return;
  }
  const ReplayFile::Completion& recorded = file_.completions[index];
  // The earlier frame leads the message: recorded on 40 but delivered on 43 is reported at frame
  // 40.
  if (recorded.frame != frame || recorded.service != service)
    divergence_ = "frame " + std::to_string(std::min(frame, recorded.frame)) + ": completion " + std::to_string(index + 1) +
                  " (" + recorded.service + ") was delivered on frame " + std::to_string(recorded.frame) +
                  " when recorded, and now (" + service + ") on frame " + std::to_string(frame);
}

std::string ReplayPlayer::Divergence() const {
  if (!divergence_.empty()) return divergence_;
  // A recording that did not finish may hold the start of the frame its run died in: not played.
  if (completions_ < file_.completions.size() && file_.completions[completions_].frame <= file_.endFrame) {
    const ReplayFile::Completion& missing = file_.completions[completions_];
    return "frame " + std::to_string(missing.frame) + ": the recording delivered a " + missing.service +
           " completion there that the replay never did";
  }
  return {};
}

}  // namespace engine
