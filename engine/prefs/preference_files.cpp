#include "engine/prefs/preference_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/bounded_file.h"

namespace engine {
namespace {

std::string Problem(std::string_view action, const std::filesystem::path& file, int error) {
  std::string text(action);
  text += ' ';
  text += file.string();
  text += ": ";
  text += std::strerror(error);
  return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::string name = file.string();
  name += suffix;
  return name;
}

// Some filesystems (FUSE mounts, some SD cards) cannot sync at all; a save there is as durable as it
// gets, and failing it would only mean never saving.
bool SyncUnsupported(int error) { return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP; }

bool SyncDirectory(const std::filesystem::path& directory, std::string& error) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = Problem("cannot open the directory", directory, errno);
    return false;
  }
  const bool synced = ::fsync(fd) == 0 || SyncUnsupported(errno);
  if (!synced) error = Problem("cannot sync the directory", directory, errno);
  ::close(fd);
  return synced;
}

// Writes a fresh file and makes sure its bytes are on the disk before anything renames it into place.
bool WriteDurably(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  // A leftover from a save that was cut short is never worth keeping: the main file was not touched.
  ::unlink(file.c_str());
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Problem("cannot create", file, errno);
    return false;
  }
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  bool ok = true;
  while (ok && left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = Problem("cannot write", file, written < 0 ? errno : EIO);
      ok = false;
      break;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  if (ok && ::fsync(fd) != 0 && !SyncUnsupported(errno)) {
    error = Problem("cannot sync", file, errno);
    ok = false;
  }
  // close() is where some network and FUSE filesystems finally report a failed write.
  if (::close(fd) != 0 && ok) {
    error = Problem("cannot close", file, errno);
    ok = false;
  }
  if (!ok) ::unlink(file.c_str());
  return ok;
}

}  // namespace

PreferenceFiles::PreferenceFiles(std::filesystem::path mainFile)
    : main_(std::move(mainFile)),
      backup_(WithSuffix(main_, ".bak")),
      temporary_(WithSuffix(main_, ".tmp")),
      backupTemporary_(WithSuffix(main_, ".bak.tmp")),
      directory_(main_.has_parent_path() ? main_.parent_path() : std::filesystem::path(".")) {}

PreferenceFiles::ReadStatus PreferenceFiles::Read(const std::filesystem::path& file, std::string& bytes,
                                                  std::string& error) {
  switch (BoundedFile::Read(file, kMostFileBytes, bytes, error)) {
    case BoundedFile::ReadStatus::kRead: return ReadStatus::kRead;
    case BoundedFile::ReadStatus::kMissing: return ReadStatus::kMissing;
    case BoundedFile::ReadStatus::kFailed: break;
  }
  return ReadStatus::kFailed;
}

bool PreferenceFiles::Replace(std::string_view bytes, const std::string* previousBytes, std::string& error,
                              std::string& backupProblem) const {
  if (!WriteDurably(temporary_, bytes, error)) return false;
  KeepBackup(previousBytes, backupProblem);
  if (::rename(temporary_.c_str(), main_.c_str()) != 0) {
    error = Problem("cannot rename " + temporary_.string() + " to", main_, errno);
    ::unlink(temporary_.c_str());
    return false;
  }
  // Until the directory is synced a power cut may bring back the old name; the new file is complete
  // either way, but the save is only reported once it will survive.
  return SyncDirectory(directory_, error);
}

void PreferenceFiles::KeepBackup(const std::string* previousBytes, std::string& problem) const {
  // The backup is replaced by a rename too, so a crash here never leaves a torn backup either.
  ::unlink(backupTemporary_.c_str());
  if (::link(main_.c_str(), backupTemporary_.c_str()) != 0) {
    const int linkError = errno;
    if (linkError == ENOENT) return;  // no main file yet, or it was set aside: the backup stays as it is
    if (previousBytes == nullptr) {
      problem = Problem("cannot link the backup from", main_, linkError);
      return;
    }
    if (!WriteDurably(backupTemporary_, *previousBytes, problem)) return;
  }
  if (::rename(backupTemporary_.c_str(), backup_.c_str()) != 0) {
    problem = Problem("cannot rename " + backupTemporary_.string() + " to", backup_, errno);
    ::unlink(backupTemporary_.c_str());
  }
}

bool PreferenceFiles::SetAside(const std::filesystem::path& file, std::filesystem::path& movedTo,
                               std::string& error) {
  for (int n = 1; n <= kMostSetAsideCopies; ++n) {
    const std::filesystem::path candidate = WithSuffix(file, ".broken-" + std::to_string(n));
    // link() refuses a name that is taken, so an earlier broken file is never replaced.
    if (::link(file.c_str(), candidate.c_str()) == 0) {
      if (::unlink(file.c_str()) != 0) {
        error = Problem("copied aside to " + candidate.string() + " but cannot remove", file, errno);
        movedTo = candidate;
        return false;
      }
      movedTo = candidate;
      std::string ignored;
      SyncDirectory(file.has_parent_path() ? file.parent_path() : ".", ignored);
      return true;
    }
    if (errno == EEXIST) continue;
    // No hard links here (or the "file" is a directory): take a name only when nothing holds it.
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(candidate, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
      error = Problem("cannot look at", candidate, ec.value());
      return false;
    }
    if (std::filesystem::exists(status)) continue;
    if (::rename(file.c_str(), candidate.c_str()) != 0) {
      error = Problem("cannot move " + file.string() + " to", candidate, errno);
      return false;
    }
    movedTo = candidate;
    std::string ignored;
    SyncDirectory(file.has_parent_path() ? file.parent_path() : ".", ignored);
    return true;
  }
  error = "every name " + file.string() + ".broken-1 to -" + std::to_string(kMostSetAsideCopies) + " is taken";
  return false;
}

}  // namespace engine
