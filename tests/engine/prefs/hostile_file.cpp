/*
 * Plants the bad file for a test, failing that test without stopping it when the filesystem
 * refuses.
 */
#include "engine/prefs/hostile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <system_error>

namespace engine {

std::vector<HostileFile::Case> HostileFile::All() {
  return {{"Fifo", Kind::kFifo}, {"DevZeroLink", Kind::kDevZeroLink}, {"Directory", Kind::kDirectory},
          {"Oversize", Kind::kOversize}};
}

void HostileFile::Plant(Kind kind, const std::filesystem::path& file, std::uintmax_t size) {
  std::error_code ec;
  switch (kind) {
    case Kind::kFifo:
      // mkfifo reports through its return value, not ec, so this case checks itself and skips the
      // shared check below.
      EXPECT_EQ(::mkfifo(file.c_str(), 0644), 0) << "cannot make a FIFO at " << file;
      return;
    case Kind::kDevZeroLink:
      std::filesystem::create_symlink("/dev/zero", file, ec);
      break;
    case Kind::kDirectory:
      std::filesystem::create_directories(file / "inside", ec);
      break;
    case Kind::kOversize:
      { std::ofstream create(file, std::ios::binary); }
      // Extends the empty file without writing data; a limit of 100 gives 101 bytes.
      std::filesystem::resize_file(file, size + 1, ec);
      break;
  }
  EXPECT_FALSE(ec) << "cannot plant at " << file << ": " << ec.message();
}

}  // namespace engine
