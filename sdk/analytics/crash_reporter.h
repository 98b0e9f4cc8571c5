// Crash reports on this machine. While reports are on, a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
// SIGILL) or an uncaught exception writes <data dir>/crashes/crash-<time>-<pid>.txt with the cause and a
// backtrace, and the process then dies of it exactly as it would have without us. While off, the
// handlers that were there before are back. One reporter per process: the app makes it on the main
// thread, whose stack overflows it can report, and installs it for its run (CrashReporter::Get()).
// The switch may be flipped from any thread (the remote configuration's dependency check completes
// on its worker): Get() is an atomic read, the switch takes a lock, and the program keeps the
// reporter alive until every worker that may reach it has been joined.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/service.h"

namespace sdk {

class CrashReporter : public engine::Service<CrashReporter> {
 public:
  static constexpr std::string_view kDirectoryName = "crashes";

  /// Gives the constructing thread a stack of its own for signal handlers, so that even a stack
  /// overflow can be written down. Reports start off.
  explicit CrashReporter(std::filesystem::path dataDir);
  /// Switches reports off and gives the thread its previous signal stack back.
  ~CrashReporter();
  CrashReporter(const CrashReporter&) = delete;
  CrashReporter& operator=(const CrashReporter&) = delete;

  /// Creates the report folder when switched on. A second reporter in the process refuses, logged.
  void SetCrashReportsEnabled(bool enabled);
  bool crashReportsEnabled() const { return enabled_.load(); }
  const std::filesystem::path& directory() const { return directory_; }

 private:
  void Install();
  void Uninstall();

  std::filesystem::path directory_;
  std::unique_ptr<char[]> signalStack_;
  std::size_t signalStackSize_ = 0;
  bool owner_ = false;
  std::atomic<bool> enabled_{false};
};

}  // namespace sdk
