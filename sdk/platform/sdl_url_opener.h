// Opens addresses in the system's browser through SDL (xdg-open on Linux, the store or browser on a
// phone). The windowed and offscreen runs use it; headless runs and tests record instead.
#pragma once

#include "sdk/platform/url_opener.h"

namespace sdk {

class SdlUrlOpener final : public UrlOpener {
 private:
  bool Open(const std::string& url) override;
};

}  // namespace sdk
