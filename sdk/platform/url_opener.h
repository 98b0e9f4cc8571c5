// Opening an address in the system's browser, which also reaches the store page on a phone. Only
// absolute http and https addresses are opened; anything else (file:, javascript:, a bare path, an
// address with spaces or control bytes, or with a user name in it) is refused and logged, so that no
// text from settings or saved data can make the system run or open something else.
// SdlUrlOpener opens; RecordingUrlOpener only records, for headless runs and tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sdk {

class UrlOpener {
 public:
  static constexpr std::size_t kMostUrlBytes = 4096;

  /// The service the program started, or null (a test that starts none, a stripped-down tool).
  static UrlOpener* Get() { return current_; }
  static void SetCurrent(UrlOpener* service) { current_ = service; }

  virtual ~UrlOpener() = default;

  /// True when the address was handed on; false when refused or when the system could not open it.
  bool OpenUrl(std::string_view url);
  /// "http://" or "https://" (any case), a host, and printable ASCII only, at most kMostUrlBytes.
  static bool IsOpenable(std::string_view url);

 private:
  /// Called with addresses that passed IsOpenable only.
  virtual bool Open(const std::string& url) = 0;
  static inline UrlOpener* current_ = nullptr;
};

}  // namespace sdk
