// Opening an address in the system's browser, which also reaches the store page on a phone. Only
// absolute http and https addresses are opened; anything else (file:, javascript:, a bare path, an
// address with spaces or control bytes, or with a user name in it) is refused and logged, so that no
// text from settings or saved data can make the system run or open something else.
// SdlUrlOpener opens; RecordingUrlOpener only records, for headless runs and tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/service.h"

namespace sdk {

/// Game code reaches the program's service through UrlOpener::Get() (null when none is installed); the
/// program installs it with a Service<UrlOpener>::Scope for its run, tests their recorder.
class UrlOpener : public engine::Service<UrlOpener> {
 public:
  static constexpr std::size_t kMostUrlBytes = 4096;

  virtual ~UrlOpener() = default;

  /// True when the address was handed on; false when refused or when the system could not open it.
  bool OpenUrl(std::string_view url);
  /// "http://" or "https://" (any case), a host, and printable ASCII only, at most kMostUrlBytes.
  static bool IsOpenable(std::string_view url);

  /// The game's own page in the store (the project's "storePage" setting), which the game opens
  /// without knowing the project's settings; empty when none is set.
  const std::string& storePage() const { return storePage_; }
  void SetStorePage(std::string url) { storePage_ = std::move(url); }

 private:
  std::string storePage_;
  /// Called with addresses that passed IsOpenable only.
  virtual bool Open(const std::string& url) = 0;
};

}  // namespace sdk
