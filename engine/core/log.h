// The engine's debug log: one process-wide log with a level, written to stderr through spdlog, each
// line stamped with the game frame and game time. Tests and tools can listen to what is logged.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Trace, Debug, Info, Warn, Error, Off };

class Log {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  static void SetLevel(LogLevel level);
  static LogLevel level();
  /// Reads "trace", "debug", "info", "warn", "error" or "off"; false for anything else.
  static bool ParseLevel(std::string_view text, LogLevel& out);
  static bool Enabled(LogLevel level) { return level >= level_ && level_ != LogLevel::Off; }

  static void Write(LogLevel level, std::string_view message);

  template <class... A> static void Trace(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Trace, f, std::forward<A>(a)...); }
  template <class... A> static void Debug(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Debug, f, std::forward<A>(a)...); }
  template <class... A> static void Info(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Info, f, std::forward<A>(a)...); }
  template <class... A> static void Warn(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Warn, f, std::forward<A>(a)...); }
  template <class... A> static void Error(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Error, f, std::forward<A>(a)...); }

  /// Listeners see every line at or above the log level, after it is written. Returns an id for removal.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  /// The frame loop stamps each line with the frame number and game time.
  static void SetClock(std::uint64_t frame, double gameTime);

 private:
  template <class... A> static void Emit(LogLevel level, fmt::format_string<A...> f, A&&... a) {
    if (Enabled(level)) Write(level, fmt::format(f, std::forward<A>(a)...));
  }
  static inline LogLevel level_ = LogLevel::Info;
};

/// Keeps every logged line while alive; for tests that check what the engine reported.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::string& text() const { return text_; }
  bool Contains(std::string_view part) const { return text_.find(part) != std::string::npos; }

 private:
  int id_;
  std::string text_;
};

}  // namespace engine
