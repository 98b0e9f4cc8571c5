/*
 * Replaces a whole file by way of a temporary one, and reads one back through BoundedFile. Write
 * runs in a fixed order: fill the temporary file, flush it, close it, rename it over the target,
 * flush the folder. Until the rename the target is untouched, so a failed write just deletes the
 * temporary file and reports the errno behind it.
 */
#include "sdk/games/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/bounded_file.h"

namespace sdk {
namespace {

std::string Problem(const std::string& what, const std::filesystem::path& file, int err) {
  return what + " " + file.string() + ": " + std::strerror(err);
}

// Filesystems that cannot sync (some test and network mounts) say so; that is not a failed write.
bool SyncUnsupported(int err) { return err == EINVAL || err == ENOTSUP || err == EROFS; }

// A single write may take fewer bytes than offered: of 10 bytes it may take 4, and the next turn
// offers the 6 from offset 4. Empty input makes no call and succeeds, so AtomicFile::Write then
// leaves an empty file.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& error) {
  // Staying in the same folder keeps the rename within one filesystem. A target `save` gets
  // `save.tmp`, and O_TRUNC empties one left by a crash.
  const std::filesystem::path temporary = file.string() + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = Problem("cannot create", temporary, errno);
    return false;
  }
  bool ok = WriteAll(fd, bytes);
  // Saved at once because close may overwrite errno before the message is built.
  int err = errno;
  if (ok && ::fsync(fd) != 0 && !SyncUnsupported(errno)) {
    ok = false;
    err = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    error = Problem("cannot write", temporary, err);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    error = Problem("cannot rename " + temporary.string() + " to", file, errno);
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself lives in the folder: flush it too, or a power cut may bring the old name back.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

AtomicFile::ReadResult AtomicFile::Read(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes,
                                        std::string& error, std::size_t maxBytes) {
  switch (engine::BoundedFile::Read(file, maxBytes, bytes, error, engine::BoundedFile::Links::kRefuse)) {
    case engine::BoundedFile::ReadStatus::kRead: return ReadResult::Read;
    case engine::BoundedFile::ReadStatus::kMissing: return ReadResult::Missing;
    case engine::BoundedFile::ReadStatus::kFailed: break;
  }
  return ReadResult::Failed;
}

}  // namespace sdk
