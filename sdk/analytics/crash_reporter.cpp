#include "sdk/analytics/crash_reporter.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/log.h"

// Everything reached from a signal handler below uses only async-signal-safe calls (open, write, close,
// clock_gettime, getpid, gettid, nanosleep, sigaction, raise, backtrace once warmed up) and memory that
// was prepared before the handler was installed. Nothing there allocates or takes a lock.

namespace sdk {
namespace {

struct FatalSignal {
  int number;
  const char* name;
};
constexpr FatalSignal kFatalSignals[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}};
constexpr int kSignalCount = static_cast<int>(std::size(kFatalSignals));
constexpr int kMostFrames = 64;
constexpr std::size_t kPathCapacity = 4096;
// Room after the prefix for "<yyyymmddThhmmssZ>-<pid>.txt".
constexpr std::size_t kNameRoom = 48;

// Who is writing a report: nobody, the thread with that id, or nobody any more because one is written.
constexpr long kNoWriter = 0;
constexpr long kReportWritten = -1;

struct CrashState {
  std::mutex switchMutex;  // never touched from a handler
  const CrashReporter* owner = nullptr;
  bool installed = false;
  struct sigaction previous[kSignalCount];
  std::terminate_handler previousTerminate = nullptr;
  stack_t previousStack{};
  bool replacedStack = false;
  char pathPrefix[kPathCapacity] = {};  // "<dir>/crash-"
  std::size_t pathPrefixLength = 0;
  std::atomic<long> writer{kNoWriter};
};

CrashState& state() {
  static CrashState s;
  return s;
}

// --- async-signal-safe text ---

std::size_t Length(const char* text) {
  std::size_t n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

void WriteBytes(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

void WriteText(int fd, const char* text) { WriteBytes(fd, text, Length(text)); }

// Appends `value` in decimal, zero-padded to `width`, at `out`; returns the end.
char* PutDecimal(char* out, std::uint64_t value, int width = 1) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n < width) digits[n++] = '0';
  while (n > 0) *out++ = digits[--n];
  return out;
}

char* PutText(char* out, const char* text) {
  while (*text != '\0') *out++ = *text++;
  return out;
}

void WriteDecimal(int fd, std::uint64_t value) {
  char buffer[24];
  WriteBytes(fd, buffer, static_cast<std::size_t>(PutDecimal(buffer, value) - buffer));
}

void WriteHex(int fd, std::uintptr_t value) {
  char buffer[2 + 2 * sizeof value];
  buffer[0] = '0';
  buffer[1] = 'x';
  for (std::size_t i = 0; i < 2 * sizeof value; ++i) {
    buffer[2 + i] = "0123456789abcdef"[(value >> (4 * (2 * sizeof value - 1 - i))) & 0xF];
  }
  WriteBytes(fd, buffer, sizeof buffer);
}

struct UtcTime {
  std::int64_t year;
  unsigned month, day, hour, minute, second;
};

// Calendar date of a count of days since 1970-01-01 (proleptic Gregorian), without the C library,
// which has no async-signal-safe way to do it.
UtcTime UtcFromEpochSeconds(std::int64_t seconds) {
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  days += 719468;  // days from 0000-03-01 to 1970-01-01
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;  // March = 0
  UtcTime t{};
  t.day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  t.month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  t.year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (t.month <= 2 ? 1 : 0);
  t.hour = static_cast<unsigned>(rest / 3600);
  t.minute = static_cast<unsigned>(rest / 60 % 60);
  t.second = static_cast<unsigned>(rest % 60);
  return t;
}

// --- the report ---

struct Cause {
  int signal = 0;  // 0: an uncaught exception
  const char* signalName = nullptr;
  const void* address = nullptr;
  bool hasAddress = false;
  const char* exceptionType = nullptr;
  const char* exceptionWhat = nullptr;
};

void WriteReport(const Cause& cause) {
  CrashState& s = state();
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const UtcTime t = UtcFromEpochSeconds(now.tv_sec);
  const auto pid = static_cast<std::uint64_t>(::getpid());

  char path[kPathCapacity + kNameRoom];
  char* end = path;
  std::memcpy(end, s.pathPrefix, s.pathPrefixLength);
  end += s.pathPrefixLength;
  end = PutDecimal(end, static_cast<std::uint64_t>(t.year < 0 ? 0 : t.year), 4);
  end = PutDecimal(end, t.month, 2);
  end = PutDecimal(end, t.day, 2);
  *end++ = 'T';
  end = PutDecimal(end, t.hour, 2);
  end = PutDecimal(end, t.minute, 2);
  end = PutDecimal(end, t.second, 2);
  end = PutText(end, "Z-");
  end = PutDecimal(end, pid);
  end = PutText(end, ".txt");
  *end = '\0';

  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    WriteText(STDERR_FILENO, "vornhaul: fatal error; the crash report could not be created: ");
    WriteText(STDERR_FILENO, path);
    WriteText(STDERR_FILENO, "\n");
    return;
  }
  WriteText(fd, "Vornhaul crash report\ncause: ");
  if (cause.signal != 0) {
    WriteText(fd, "signal ");
    WriteText(fd, cause.signalName);
    WriteText(fd, " (");
    WriteDecimal(fd, static_cast<std::uint64_t>(cause.signal));
    WriteText(fd, ")\n");
    if (cause.hasAddress) {
      WriteText(fd, "address: ");
      WriteHex(fd, reinterpret_cast<std::uintptr_t>(cause.address));
      WriteText(fd, "\n");
    }
  } else {
    WriteText(fd, "uncaught exception\nexception: ");
    WriteText(fd, cause.exceptionType != nullptr ? cause.exceptionType : "none (terminate was called without one)");
    if (cause.exceptionWhat != nullptr) {
      WriteText(fd, ": ");
      WriteText(fd, cause.exceptionWhat);
    }
    WriteText(fd, "\n");
  }
  char stamp[32];
  char* at = stamp;
  at = PutDecimal(at, static_cast<std::uint64_t>(t.year < 0 ? 0 : t.year), 4);
  *at++ = '-';
  at = PutDecimal(at, t.month, 2);
  *at++ = '-';
  at = PutDecimal(at, t.day, 2);
  *at++ = 'T';
  at = PutDecimal(at, t.hour, 2);
  *at++ = ':';
  at = PutDecimal(at, t.minute, 2);
  *at++ = ':';
  at = PutDecimal(at, t.second, 2);
  at = PutText(at, "Z\n");
  WriteText(fd, "time: ");
  WriteBytes(fd, stamp, static_cast<std::size_t>(at - stamp));
  WriteText(fd, "pid: ");
  WriteDecimal(fd, pid);
  WriteText(fd, "\nthread: ");
  WriteDecimal(fd, static_cast<std::uint64_t>(::syscall(SYS_gettid)));
  WriteText(fd, "\nbacktrace:\n");
  void* frames[kMostFrames];
  const int count = ::backtrace(frames, kMostFrames);
  ::backtrace_symbols_fd(frames, count, fd);
  ::close(fd);

  WriteText(STDERR_FILENO, "vornhaul: fatal error; crash report written to ");
  WriteText(STDERR_FILENO, path);
  WriteText(STDERR_FILENO, "\n");
}

// Takes the right to write the one report of this crash. False when this thread crashed again inside its
// own report, or a report is already written: then there is nothing left to write.
bool ClaimReport() {
  CrashState& s = state();
  const long self = ::syscall(SYS_gettid);
  for (int waited = 0;; ++waited) {
    long expected = kNoWriter;
    if (s.writer.compare_exchange_strong(expected, self)) return true;
    if (expected == self || expected == kReportWritten) return false;
    // Another thread is writing; give it a few seconds to finish and take the process down.
    if (waited >= 300) return false;
    const timespec pause{0, 10'000'000};
    ::nanosleep(&pause, nullptr);
  }
}

void FinishReport() { state().writer.store(kReportWritten); }

void DieOf(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  // Blocked while this handler runs, the signal is delivered on return, with the default action.
  ::raise(signal);
}

void OnFatalSignal(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  if (ClaimReport()) {
    Cause cause;
    cause.signal = signal;
    cause.signalName = "unknown";
    for (const FatalSignal& fatal : kFatalSignals) {
      if (fatal.number == signal) cause.signalName = fatal.name;
    }
    // A raised signal has no faulting address; a hardware fault does.
    cause.hasAddress = info != nullptr && info->si_code > 0 && signal != SIGABRT;
    if (cause.hasAddress) cause.address = info->si_addr;
    WriteReport(cause);
    FinishReport();
  }
  errno = savedErrno;
  DieOf(signal);
}

[[noreturn]] void OnTerminate() {
  CrashState& s = state();
  // Outside a signal handler, so the exception may be looked at with the ordinary library.
  std::string type;
  std::string what;
  bool haveWhat = false;
  if (const std::type_info* thrown = abi::__cxa_current_exception_type()) {
    int status = 0;
    char* readable = abi::__cxa_demangle(thrown->name(), nullptr, nullptr, &status);
    type = status == 0 && readable != nullptr ? readable : thrown->name();
    std::free(readable);
    try {
      std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
      what = e.what();
      haveWhat = true;
    } catch (...) {
    }
  }
  if (ClaimReport()) {
    Cause cause;
    cause.exceptionType = type.empty() ? nullptr : type.c_str();
    cause.exceptionWhat = haveWhat ? what.c_str() : nullptr;
    WriteReport(cause);
    FinishReport();
  }
  // The abort that follows is this same crash: it must not be reported a second time.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(SIGABRT, &fallback, nullptr);
  // The library's own handler still says on stderr what was thrown.
  if (s.previousTerminate != nullptr && s.previousTerminate != OnTerminate) s.previousTerminate();
  std::abort();
}

std::size_t SignalStackSize() { return std::max<std::size_t>(64 * 1024, static_cast<std::size_t>(SIGSTKSZ)); }

}  // namespace

CrashReporter::CrashReporter(std::filesystem::path dataDir) : directory_(std::move(dataDir) / kDirectoryName) {
  CrashState& s = state();
  std::lock_guard lock(s.switchMutex);
  if (s.owner != nullptr) {
    engine::Log::Error("crash reports: a crash reporter already exists; this one will stay off");
    return;
  }
  s.owner = this;
  owner_ = true;
  signalStackSize_ = SignalStackSize();
  signalStack_ = std::make_unique<char[]>(signalStackSize_);
  stack_t ours{};
  ours.ss_sp = signalStack_.get();
  ours.ss_size = signalStackSize_;
  ours.ss_flags = 0;
  if (::sigaltstack(&ours, &s.previousStack) == 0) {
    s.replacedStack = true;
  } else {
    engine::Log::Warn("crash reports: no signal stack ({}); a stack overflow will not be reported", std::strerror(errno));
    signalStack_.reset();
  }
}

CrashReporter::~CrashReporter() {
  if (!owner_) return;
  SetCrashReportsEnabled(false);
  CrashState& s = state();
  std::lock_guard lock(s.switchMutex);
  if (s.replacedStack) {
    stack_t current{};
    ::sigaltstack(nullptr, &current);
    if (current.ss_sp == signalStack_.get()) {
      stack_t previous = s.previousStack;
      if (previous.ss_sp == nullptr) previous.ss_flags = SS_DISABLE;
      if (::sigaltstack(&previous, nullptr) != 0) {
        // The thread still points at our memory; keeping it is better than a stack of freed memory.
        static_cast<void>(signalStack_.release());
      }
    }
    s.replacedStack = false;
  }
  s.owner = nullptr;
}

void CrashReporter::SetCrashReportsEnabled(bool enabled) {
  CrashState& s = state();
  std::lock_guard lock(s.switchMutex);
  if (!owner_) {
    if (enabled) engine::Log::Error("crash reports: another crash reporter owns the handlers; nothing switched on");
    return;
  }
  if (enabled == s.installed) return;
  if (enabled) {
    Install();
  } else {
    Uninstall();
  }
}

void CrashReporter::Install() {
  CrashState& s = state();
  const std::string prefix = (directory_ / "crash-").string();
  if (prefix.size() + kNameRoom > kPathCapacity) {
    engine::Log::Error("crash reports: the folder path is too long ({} bytes); reports stay off", prefix.size());
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  if (ec) engine::Log::Error("crash reports: cannot create {}: {}; a crash will only be noted on stderr", directory_.string(), ec.message());
  std::memcpy(s.pathPrefix, prefix.data(), prefix.size());
  s.pathPrefix[prefix.size()] = '\0';
  s.pathPrefixLength = prefix.size();
  s.writer.store(kNoWriter);

  // The first backtrace loads the unwinder, which allocates; that must happen now, not in a handler.
  void* warmUp[1];
  static_cast<void>(::backtrace(warmUp, 1));

  struct sigaction handler {};
  handler.sa_sigaction = OnFatalSignal;
  handler.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&handler.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) ::sigaction(kFatalSignals[i].number, &handler, &s.previous[i]);
  s.previousTerminate = std::set_terminate(OnTerminate);
  s.installed = true;
  enabled_.store(true);
}

void CrashReporter::Uninstall() {
  CrashState& s = state();
  for (int i = 0; i < kSignalCount; ++i) ::sigaction(kFatalSignals[i].number, &s.previous[i], nullptr);
  std::set_terminate(s.previousTerminate);
  s.previousTerminate = nullptr;
  s.installed = false;
  enabled_.store(false);
}

}  // namespace sdk
