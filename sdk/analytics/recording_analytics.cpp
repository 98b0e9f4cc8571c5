/*
 * Keeps events and switch flips in two vectors and answers queries with copies taken from them.
 * One mutex covers both vectors and the flag, so a flip and its entry in the list are seen
 * together.
 */
#include "sdk/analytics/recording_analytics.h"

#include <algorithm>

namespace sdk {

void RecordingAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
  switches_.push_back(enabled);
}

bool RecordingAnalytics::analyticsCollectionEnabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

std::vector<RecordingAnalytics::Event> RecordingAnalytics::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::size_t RecordingAnalytics::Count(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) { return e.name == name; }));
}

std::vector<bool> RecordingAnalytics::collectionSwitches() const {
  std::lock_guard lock(mutex_);
  return switches_;
}

void RecordingAnalytics::Clear() {
  std::lock_guard lock(mutex_);
  // The collection flag is left alone: after a switch to off, Clear empties both lists but Record
  // still drops events.
  events_.clear();
  switches_.clear();
}

void RecordingAnalytics::Record(std::string_view name, std::span<const AnalyticsParameter> parameters) {
  std::lock_guard lock(mutex_);
  if (!enabled_) return;
  events_.push_back(Event{std::string(name), {parameters.begin(), parameters.end()}});
}

}  // namespace sdk
