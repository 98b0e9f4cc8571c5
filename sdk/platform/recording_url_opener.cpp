/*
 * Stores and logs each accepted address and reports success, as a working browser would.
 */
#include "sdk/platform/recording_url_opener.h"

#include "engine/core/log.h"

namespace sdk {

bool RecordingUrlOpener::Open(const std::string& url) {
  opened_.push_back(url);
  engine::Log::Debug("would open {} (addresses are recorded, not opened, in this run)", url);
  return true;
}

}  // namespace sdk
