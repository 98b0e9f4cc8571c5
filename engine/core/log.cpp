/*
 * Turns messages that are already formatted into stamped lines on stderr and passes the same text
 * on to listeners. Write drops what is below the level, hands the rest to one spdlog logger built
 * on first use, then calls the listeners in id order under their lock. The clock sits in two
 * atomics that the formatter reads as it writes a line, so the stamp is whatever SetClock stored
 * last. LogCapture is a listener tied to the lifetime of its object.
 */
#include "engine/core/log.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace engine {
namespace {

std::atomic<std::uint64_t> gFrame{0};
std::atomic<double> gGameTime{0.0};

// Writes "f<frame> <time>s" so a line can be matched to the frame that logged it.
class GameClockFlag final : public spdlog::custom_flag_formatter {
 public:
  void format(const spdlog::details::log_msg&, const std::tm&, spdlog::memory_buf_t& dest) override {
    // Frame 120 at 2 seconds gives "f120 2.000s".
    fmt::format_to(std::back_inserter(dest), "f{} {:.3f}s", gFrame.load(std::memory_order_relaxed),
                   gGameTime.load(std::memory_order_relaxed));
  }
  std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<GameClockFlag>(); }
};

struct Listeners {
  std::mutex mutex;
  std::map<int, Log::Listener> byId;
  int nextId = 1;
};

Listeners& listeners() {
  static Listeners l;
  return l;
}

spdlog::logger& logger() {
  static std::shared_ptr<spdlog::logger> instance = [] {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto log = std::make_shared<spdlog::logger>("vornhaul", sink);
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    // The flag must be added first, because set_pattern compiles the pattern and looks up '*'
    // then. A line comes out as "[f120 2.000s] [info] message", with the level coloured.
    formatter->add_flag<GameClockFlag>('*').set_pattern("[%*] [%^%l%$] %v");
    log->set_formatter(std::move(formatter));
    log->set_level(spdlog::level::trace);  // filtering happens in Log, before formatting
    return log;
  }();
  return *instance;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Trace: return spdlog::level::trace;
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warn: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    case LogLevel::Off: return spdlog::level::off;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::SetLevel(LogLevel level) { level_ = level; }
LogLevel Log::level() { return level_; }

bool Log::ParseLevel(std::string_view text, LogLevel& out) {
  static const std::pair<std::string_view, LogLevel> kNames[] = {
      {"trace", LogLevel::Trace}, {"debug", LogLevel::Debug}, {"info", LogLevel::Info},
      {"warn", LogLevel::Warn},   {"error", LogLevel::Error}, {"off", LogLevel::Off}};
  for (const auto& [name, level] : kNames) {
    // Only an exact, lower-case match counts; on failure `out` keeps its old value.
    if (text == name) {
      out = level;
      return true;
    }
  }
  return false;
}

void Log::Write(LogLevel level, std::string_view message) {
  if (!Enabled(level)) return;
  // Passed as an argument, so braces in the message are not read as format fields.
  logger().log(ToSpd(level), "{}", message);
  Listeners& l = listeners();
  std::lock_guard lock(l.mutex);
  // The lock is held while listeners run and is not recursive, so a listener must not log, add or
  // remove listeners.
  for (auto& [id, listener] : l.byId) listener(level, message);
}

int Log::AddListener(Listener listener) {
  Listeners& l = listeners();
  std::lock_guard lock(l.mutex);
  int id = l.nextId++;
  l.byId.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  Listeners& l = listeners();
  std::lock_guard lock(l.mutex);
  l.byId.erase(id);
}

void Log::SetClock(std::uint64_t frame, double gameTime) {
  gFrame.store(frame, std::memory_order_relaxed);
  gGameTime.store(gameTime, std::memory_order_relaxed);
}

LogCapture::LogCapture()
    : id_(Log::AddListener([this](LogLevel, std::string_view line) {
        text_.append(line);
        text_.push_back('\n');
      })) {}

// Waits for the lock that Write holds during delivery, so no call can reach text_ once this
// returns.
LogCapture::~LogCapture() { Log::RemoveListener(id_); }

}  // namespace engine
