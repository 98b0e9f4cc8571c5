/*
 * Reads a data file into a recording's form and later puts that state back into a directory.
 * Restore works in a fixed order: check the name, keep a file that already matches, move anything
 * else aside, then write a temporary file and rename it into place. Failures come back as false,
 * or as an empty path from FreshDirectory, with the reason in the error text.
 */
#include "engine/app/replay_start_files.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/bounded_file.h"

namespace engine {

bool ReplayStartFiles::Take(const std::filesystem::path& dir, const std::string& name, ReplayFile::StartFile& out,
                            std::string& error) {
  out = ReplayFile::StartFile{};
  switch (BoundedFile::Read(dir / name, ReplayFile::kMaxStartFile, out.bytes, error)) {
    case BoundedFile::ReadStatus::kRead: out.present = true; return true;
    // A missing file is a successful answer: present stays false, which Restore later reads as
    // "nothing belongs here".
    case BoundedFile::ReadStatus::kMissing: out.bytes.clear(); return true;
    case BoundedFile::ReadStatus::kFailed: break;
  }
  out.bytes.clear();
  return false;
}

bool ReplayStartFiles::Restore(const std::filesystem::path& dir, const std::string& name,
                               const ReplayFile::StartFile& file, std::string& setAside, std::string& error) {
  namespace fs = std::filesystem;
  setAside.clear();
  if (!ReplayFile::IsStartFileName(name)) {
    error = "'" + name + "' is not a bare file name";
    return false;
  }
  const fs::path target = dir / name;
  std::error_code ec;
  // Looks at the name itself without following links, so a link that points nowhere still counts
  // as there and is moved aside.
  const bool there = fs::symlink_status(target, ec).type() != fs::file_type::not_found && !ec;
  if (there) {
    std::string bytes, why;
    const bool same = file.present && BoundedFile::Read(target, ReplayFile::kMaxStartFile, bytes, why,
                                                        BoundedFile::Links::kRefuse) == BoundedFile::ReadStatus::kRead &&
                      bytes == file.bytes;
    // Nothing is touched and setAside stays empty, so repeated replays from the same start pile up
    // no copies.
    if (same) return true;
    // Tries numbers upward: with 1 and 2 taken, the file becomes "<name>.before-replay-3". The
    // loop ends once setAside is filled.
    for (int n = 1; n <= 10000 && setAside.empty(); ++n) {
      const fs::path aside = dir / (name + ".before-replay-" + std::to_string(n));
      if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;
      fs::rename(target, aside, ec);
      if (ec) {
        error = "cannot move " + target.string() + " aside: " + ec.message();
        return false;
      }
      setAside = aside.string();
    }
    if (setAside.empty()) {
      error = "no free name to move " + target.string() + " aside to";
      return false;
    }
  }
  // Moving the old file aside has already made the name absent, as recorded.
  if (!file.present) return true;
  // Kept in the same directory so that the rename stays within one file system; a write that fails
  // halfway never shows under the real name.
  const fs::path temporary = dir / (name + ".replay-tmp");
  {
    // The inner block closes the stream before the rename below.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(file.bytes.data(), std::streamsize(file.bytes.size()));
    out.flush();
    if (!out) {
      error = "cannot write " + temporary.string();
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    error = "cannot put " + target.string() + " in place: " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

std::filesystem::path ReplayStartFiles::FreshDirectory(std::string& error) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) {
    error = "there is no temporary folder: " + ec.message();
    return {};
  }
  std::string pattern = (base / "vornhaul-replay-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so afterwards the pattern holds the path of
  // the folder it made.
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a folder in " + base.string() + ": " + std::strerror(errno);
    return {};
  }
  return pattern;
}

}  // namespace engine
