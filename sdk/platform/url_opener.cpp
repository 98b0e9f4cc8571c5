#include "sdk/platform/url_opener.h"

#include <cctype>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace sdk {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// Enough of a refused address to recognise it, without control bytes that would break the log, and
// without the rest, which may carry anything.
std::string Shown(std::string_view url) {
  constexpr std::size_t kMostShown = 64;
  std::string out;
  for (std::size_t i = 0; i < url.size() && i < kMostShown; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("\\x{:02x}", c);
    }
  }
  if (url.size() > kMostShown) out += "...";
  return out;
}

}  // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
  if (url.size() > kMostUrlBytes) return false;
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F) return false;
  }
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  const std::string_view authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
  // A user name or password in an address is a way to dress one site up as another.
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    host = host.substr(0, close + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return !host.empty() && host != "[]";
}

bool UrlOpener::OpenUrl(std::string_view url) {
  if (!IsOpenable(url)) {
    engine::Log::Warn("refused to open \"{}\": only http and https addresses are opened", Shown(url));
    return false;
  }
  return Open(std::string(url));
}

}  // namespace sdk
