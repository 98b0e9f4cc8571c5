#include "sdk/analytics/local_analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace sdk {
namespace {

using Json = nlohmann::ordered_json;

// The numbering carries on from the last line that reads back; a longer tail than this is never needed
// because one line is far shorter.
constexpr std::size_t kTailBytes = 64 * 1024;
constexpr std::string_view kRedacted = "[redacted]";

bool IsLocalPartChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || std::strchr("._%+-", c) != nullptr;
}
bool IsDomainChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-'; }

// An e-mail address (the sign-in's, say) must never reach the analytics file, whatever a caller passes:
// text with name@domain.tld anywhere in it is written as redacted.
bool HoldsEmailAddress(std::string_view text) {
  for (std::size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', at + 1)) {
    if (at == 0 || !IsLocalPartChar(text[at - 1])) continue;
    std::size_t end = at + 1;
    while (end < text.size() && IsDomainChar(text[end])) ++end;
    const std::string_view domain = text.substr(at + 1, end - at - 1);
    const std::size_t dot = domain.rfind('.');
    if (dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size()) return true;
  }
  return false;
}

std::string IsoTime(std::chrono::system_clock::time_point when) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  long long millis = ms % 1000;
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                     utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

Json ParameterJson(const AnalyticsParameter& parameter, bool& redacted) {
  Json out = Json::object();
  out["name"] = parameter.name;
  if (const auto* text = std::get_if<std::string>(&parameter.value)) {
    out["type"] = "string";
    if (HoldsEmailAddress(*text)) {
      out["value"] = kRedacted;
      redacted = true;
    } else {
      out["value"] = *text;
    }
  } else if (const auto* integer = std::get_if<std::int64_t>(&parameter.value)) {
    out["type"] = "int";
    out["value"] = *integer;
  } else {
    out["type"] = "double";
    out["value"] = std::get<double>(parameter.value);  // NaN and infinities have no JSON form: null
  }
  return out;
}

// The sequence number of the last complete line that reads back, or 0.
std::uint64_t LastSequence(std::string_view tail) {
  std::size_t end = tail.size();
  while (end > 0) {
    const std::size_t start = tail.rfind('\n', end - 1);
    const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
    const Json line = Json::parse(tail.substr(from, end - from), nullptr, false);
    if (line.is_object()) {
      const auto seq = line.find("seq");
      if (seq != line.end() && seq->is_number_unsigned()) return seq->get<std::uint64_t>();
    }
    if (start == std::string_view::npos) break;
    end = start;
  }
  return 0;
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::filesystem::path dataDir, Clock clock)
    : path_(std::move(dataDir) / kFileName), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
}

LocalAnalytics::~LocalAnalytics() {
  if (fd_ >= 0) ::close(fd_);
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { enabled_.store(enabled); }

bool LocalAnalytics::analyticsCollectionEnabled() const { return enabled_.load(); }

std::uint64_t LocalAnalytics::nextSequence() const {
  std::lock_guard lock(mutex_);
  return sequence_;
}

void LocalAnalytics::Record(std::string_view name, std::span<const AnalyticsParameter> parameters) {
  if (!enabled_.load()) return;
  std::lock_guard lock(mutex_);
  if (!OpenFile()) return;

  bool redacted = false;
  Json line = Json::object();
  line["seq"] = sequence_;
  line["time"] = IsoTime(clock_());
  line["event"] = std::string(name);
  Json list = Json::array();
  for (const AnalyticsParameter& parameter : parameters) list.push_back(ParameterJson(parameter, redacted));
  line["parameters"] = std::move(list);
  if (redacted && !personalDataReported_) {
    personalDataReported_ = true;
    engine::Log::Warn("analytics: event \"{}\" carried what looks like an e-mail address; it was not written", name);
  }

  // Text that is not UTF-8 is written with replacement characters rather than losing the event.
  std::string bytes = needsNewline_ ? "\n" : "";
  bytes += line.dump(-1, ' ', false, Json::error_handler_t::replace);
  bytes += '\n';
  if (WriteAll(bytes)) ++sequence_;
}

bool LocalAnalytics::OpenFile() {
  if (fd_ >= 0) return true;
  // O_NONBLOCK: a pipe at the path must not hang the open; anything but a regular file is refused.
  fd_ = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd_ < 0) {
    ReportFailure(fmt::format("cannot open {}: {}", path_.string(), std::strerror(errno)));
    return false;
  }
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && !S_ISREG(info.st_mode)) {
    ReportFailure(fmt::format("cannot write {}: it is not a regular file", path_.string()));
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  if (sequenceRead_) return true;
  if (::fstat(fd_, &info) != 0 || info.st_size <= 0) {
    sequenceRead_ = true;
    return true;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  std::string tail(std::min(size, kTailBytes), '\0');
  const ssize_t got = ::pread(fd_, tail.data(), tail.size(), static_cast<off_t>(size - tail.size()));
  if (got > 0) {
    tail.resize(static_cast<std::size_t>(got));
    needsNewline_ = tail.back() != '\n';
    sequence_ = LastSequence(tail) + 1;
  }
  sequenceRead_ = true;
  return true;
}

bool LocalAnalytics::WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ReportFailure(fmt::format("cannot write {}: {}", path_.string(), n < 0 ? std::strerror(errno) : "nothing written"));
      return false;
    }
    // Should the rest fail, the part in the file is a torn line that the next one must not join.
    needsNewline_ = bytes[static_cast<std::size_t>(n) - 1] != '\n';
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void LocalAnalytics::ReportFailure(const std::string& what) {
  if (failureReported_) return;
  failureReported_ = true;
  engine::Log::Error("analytics: {}; events are dropped until the file can be written", what);
}

}  // namespace sdk
