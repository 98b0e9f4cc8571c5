#include "engine/core/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace engine {
namespace {

std::string Problem(std::string_view action, const std::filesystem::path& file, int error) {
  return fmt::format("{} {}: {}", action, file.string(), std::strerror(error));
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

template <class Bytes>
BoundedFile::ReadStatus ReadInto(const std::filesystem::path& file, std::size_t maxBytes, Bytes& bytes,
                                 std::string& error, BoundedFile::Links links) {
  using Status = BoundedFile::ReadStatus;
  bytes.clear();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that never comes.
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (links == BoundedFile::Links::kRefuse) flags |= O_NOFOLLOW;
  const Descriptor fd(::open(file.c_str(), flags));
  if (fd.get() < 0) {
    // ENOTDIR: a path component is a plain file, so this file cannot exist either.
    if (errno == ENOENT || errno == ENOTDIR) return Status::kMissing;
    if (errno == ELOOP && links == BoundedFile::Links::kRefuse) {
      error = file.string() + " is a symbolic link";
      return Status::kFailed;
    }
    error = Problem("cannot open", file, errno);
    return Status::kFailed;
  }
  // The descriptor, not the path, is looked at: what was opened is what is read.
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    error = Problem("cannot look at", file, errno);
    return Status::kFailed;
  }
  if (!S_ISREG(info.st_mode)) {
    error = file.string() + " is " + KindOf(info.st_mode) + ", not a file";
    return Status::kFailed;
  }
  const auto tooLarge = [&] {
    error = fmt::format("{} holds more than the {} bytes such a file can have", file.string(), maxBytes);
    return Status::kFailed;
  };
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  // At most one byte past the limit: a file still growing while it is read is refused, not followed.
  char buffer[64 * 1024];
  for (;;) {
    const std::size_t left = maxBytes - bytes.size();
    const ssize_t got = ::read(fd.get(), buffer, left < sizeof buffer ? left + 1 : sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = Problem("cannot read", file, errno);
      bytes.clear();
      return Status::kFailed;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (bytes.size() > maxBytes) {
      bytes.clear();
      return tooLarge();
    }
  }
  return Status::kRead;
}

}  // namespace

BoundedFile::ReadStatus BoundedFile::Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
                                          std::string& error, Links links) {
  return ReadInto(file, maxBytes, bytes, error, links);
}

BoundedFile::ReadStatus BoundedFile::Read(const std::filesystem::path& file, std::size_t maxBytes,
                                          std::vector<std::uint8_t>& bytes, std::string& error, Links links) {
  return ReadInto(file, maxBytes, bytes, error, links);
}

}  // namespace engine
