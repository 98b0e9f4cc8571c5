// Records the addresses the game would open, and opens none: for headless runs, where no browser may
// appear, and for tests. Refused addresses never get here (UrlOpener refuses them first).
#pragma once

#include <string>
#include <vector>

#include "sdk/platform/url_opener.h"

namespace sdk {

class RecordingUrlOpener final : public UrlOpener {
 public:
  /// Every address that passed, in order.
  const std::vector<std::string>& openedUrls() const { return opened_; }
  void Clear() { opened_.clear(); }

 private:
  bool Open(const std::string& url) override;

  std::vector<std::string> opened_;
};

}  // namespace sdk
