#include "sdk/analytics/crash_reporter.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "sdk/analytics/temp_data_dir.h"

namespace sdk {
namespace {

using ::testing::HasSubstr;

struct ChildEnd {
  pid_t pid = -1;
  bool signaled = false;
  int signal = 0;
  int exitCode = -1;
};

// Runs `body` in a child process, as the game would crash, and says how the child ended. The child's
// stderr (the library's own last words) goes nowhere.
ChildEnd RunChild(const std::function<void()>& body) {
  ChildEnd end;
  end.pid = ::fork();
  if (end.pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    body();
    ::_exit(0);
  }
  int status = 0;
  if (end.pid < 0 || ::waitpid(end.pid, &status, 0) != end.pid) {
    ADD_FAILURE() << "the child could not be run";
    return end;
  }
  end.signaled = WIFSIGNALED(status);
  if (end.signaled) end.signal = WTERMSIG(status);
  if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
  return end;
}

std::vector<std::filesystem::path> Reports(const std::filesystem::path& dataDir) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path dir = dataDir / CrashReporter::kDirectoryName;
  if (!std::filesystem::exists(dir)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
  return files;
}

// "crash-<yyyymmdd>T<hhmmss>Z-<pid>.txt"
bool IsReportName(const std::string& name, pid_t pid) {
  const std::string tail = "Z-" + std::to_string(pid) + ".txt";
  const std::string pattern = "crash-########T######";
  if (name.size() != pattern.size() + tail.size() || name.compare(pattern.size(), tail.size(), tail) != 0) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const bool digit = name[i] >= '0' && name[i] <= '9';
    if (pattern[i] == '#' ? !digit : name[i] != pattern[i]) return false;
  }
  return true;
}

// The one report a crashed child left, checked for its name and its backtrace.
std::string OnlyReport(const std::filesystem::path& dataDir, pid_t pid) {
  const std::vector<std::filesystem::path> files = Reports(dataDir);
  EXPECT_EQ(files.size(), 1u);
  if (files.size() != 1) return {};
  const std::string name = files[0].filename().string();
  EXPECT_TRUE(IsReportName(name, pid)) << name;
  const std::string text = TempDataDir::Read(files[0]);
  const std::size_t backtrace = text.find("backtrace:\n");
  EXPECT_NE(backtrace, std::string::npos) << text;
  if (backtrace != std::string::npos) {
    int frames = 0;
    for (const std::string& line : TempDataDir::Lines(files[0])) frames += line.find("[0x") != std::string::npos;
    EXPECT_GE(frames, 2) << text;
  }
  return text;
}

[[noreturn]] void CrashWith(const std::filesystem::path& dataDir, int signal) {
  CrashReporter reporter(dataDir);
  reporter.SetCrashReportsEnabled(true);
  ::raise(signal);
  ::_exit(3);  // only if the signal did not end the process
}

TEST(CrashReporterTest, EachFatalSignalLeavesAReportNamingItAndTheProcessStillDiesOfIt) {
  struct Case {
    int signal;
    const char* cause;
  };
  const Case cases[] = {
      {SIGSEGV, "cause: signal SIGSEGV (11)"}, {SIGABRT, "cause: signal SIGABRT (6)"}, {SIGBUS, "cause: signal SIGBUS (7)"},
      {SIGFPE, "cause: signal SIGFPE (8)"},    {SIGILL, "cause: signal SIGILL (4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    TempDataDir dir;
    const ChildEnd end = RunChild([&] { CrashWith(dir.path(), c.signal); });
    ASSERT_TRUE(end.signaled) << "exit code " << end.exitCode;
    EXPECT_EQ(end.signal, c.signal);
    const std::string report = OnlyReport(dir.path(), end.pid);
    EXPECT_THAT(report, HasSubstr(c.cause));
    EXPECT_THAT(report, HasSubstr("pid: " + std::to_string(end.pid) + "\n"));
  }
}

volatile bool gKeepRecursing = true;
// Read at run time, so the compiler cannot tell the write below goes nowhere.
volatile std::uintptr_t gUnmappedAddress = 16;

[[gnu::noinline]] int RecurseForever(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (gKeepRecursing) return RecurseForever(depth + 1) + frame[0];
  return frame[0];
}

// Real faults rather than raised signals: a write to an address that is not mapped, which has its
// address in the report, and a stack overflow, which only a handler on a stack of its own can report.
TEST(CrashReporterTest, RealFaultsAreReportedEvenAStackOverflow) {
  struct Case {
    const char* name;
    std::function<void()> fault;
    const char* expected;
  };
  const Case cases[] = {
      {"unmapped write", [] { *reinterpret_cast<volatile int*>(gUnmappedAddress) = 1; }, "address: 0x0000000000000010"},
      {"stack overflow", [] { static_cast<void>(RecurseForever(0)); }, "cause: signal SIGSEGV (11)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataDir dir;
    const ChildEnd end = RunChild([&] {
      CrashReporter reporter(dir.path());
      reporter.SetCrashReportsEnabled(true);
      c.fault();
      ::_exit(3);
    });
    ASSERT_TRUE(end.signaled) << "exit code " << end.exitCode;
    EXPECT_EQ(end.signal, SIGSEGV);
    EXPECT_THAT(OnlyReport(dir.path(), end.pid), HasSubstr(c.expected));
  }
}

// The exception's own words make the report, and the abort that follows is not a second one. It is
// thrown on a thread of its own, where nothing (not the test framework either) can catch it.
TEST(CrashReporterTest, AnUncaughtExceptionIsReportedOnceWithWhatItSaid) {
  TempDataDir dir;
  const ChildEnd end = RunChild([&] {
    CrashReporter reporter(dir.path());
    reporter.SetCrashReportsEnabled(true);
    std::thread([] { throw std::runtime_error("gearbox jammed at 7000 rpm"); }).join();
  });
  ASSERT_TRUE(end.signaled) << "exit code " << end.exitCode;
  EXPECT_EQ(end.signal, SIGABRT);
  const std::string report = OnlyReport(dir.path(), end.pid);
  EXPECT_THAT(report, HasSubstr("cause: uncaught exception\n"));
  EXPECT_THAT(report, HasSubstr("exception: std::runtime_error: gearbox jammed at 7000 rpm\n"));
}

// Off, the process ends exactly as one that never had a reporter (under a sanitizer, that is the
// sanitizer's own handler), and leaves no report.
TEST(CrashReporterTest, NoReportWhileOffAndTheProcessDiesAsWithoutUs) {
  const ChildEnd without = RunChild([] {
    ::raise(SIGSEGV);
    ::_exit(3);
  });
  struct Case {
    const char* name;
    bool switchOnFirst;
  };
  for (const Case& c : {Case{"never on", false}, Case{"on, then off again", true}}) {
    SCOPED_TRACE(c.name);
    TempDataDir dir;
    const ChildEnd end = RunChild([&] {
      CrashReporter reporter(dir.path());
      if (c.switchOnFirst) {
        reporter.SetCrashReportsEnabled(true);
        reporter.SetCrashReportsEnabled(false);
      }
      ::raise(SIGSEGV);
      ::_exit(3);
    });
    EXPECT_EQ(end.signaled, without.signaled);
    EXPECT_EQ(end.signal, without.signal);
    EXPECT_EQ(end.exitCode, without.exitCode);
    EXPECT_NE(end.exitCode, 3) << "the signal went unhandled";
    EXPECT_TRUE(Reports(dir.path()).empty());
  }
}

void CustomFpeHandler(int) {}
[[noreturn]] void CustomTerminate() { std::abort(); }

// Switching off hands the process back exactly as it was: the handlers that were there come back.
TEST(CrashReporterTest, SwitchingOffRestoresTheHandlersThatWereThere) {
  struct sigaction custom {};
  custom.sa_handler = CustomFpeHandler;
  sigemptyset(&custom.sa_mask);
  struct sigaction original {};
  ASSERT_EQ(::sigaction(SIGFPE, &custom, &original), 0);
  const std::terminate_handler originalTerminate = std::set_terminate(CustomTerminate);
  {
    TempDataDir dir;
    CrashReporter reporter(dir.path());
    reporter.SetCrashReportsEnabled(true);
    EXPECT_TRUE(reporter.crashReportsEnabled());
    struct sigaction now {};
    ::sigaction(SIGFPE, nullptr, &now);
    EXPECT_NE(now.sa_handler, CustomFpeHandler);
    EXPECT_NE(std::get_terminate(), CustomTerminate);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "crashes"));

    reporter.SetCrashReportsEnabled(false);
    ::sigaction(SIGFPE, nullptr, &now);
    EXPECT_EQ(now.sa_handler, CustomFpeHandler);
    EXPECT_EQ(std::get_terminate(), CustomTerminate);
  }
  ::sigaction(SIGFPE, &original, nullptr);
  std::set_terminate(originalTerminate);
}

// Signal handlers belong to the process, so only one reporter may own them.
TEST(CrashReporterTest, ASecondReporterRefusesToSwitchOn) {
  TempDataDir dir;
  CrashReporter first(dir.path());
  engine::LogCapture log;
  {
    CrashReporter second(dir.path());
    second.SetCrashReportsEnabled(true);
    EXPECT_FALSE(second.crashReportsEnabled());
  }
  EXPECT_TRUE(log.Contains("already exists"));
  first.SetCrashReportsEnabled(true);
  EXPECT_TRUE(first.crashReportsEnabled()) << "the refused one took nothing from the first";
  first.SetCrashReportsEnabled(false);
}

}  // namespace
}  // namespace sdk
