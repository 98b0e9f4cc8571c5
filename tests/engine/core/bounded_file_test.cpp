// The one reader of the data dir's files: what it reads, what it calls missing, what it refuses.
#include "engine/core/bounded_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <system_error>

namespace engine {
namespace {

using Status = BoundedFile::ReadStatus;
using Links = BoundedFile::Links;

// The framework builds a new fixture for each test, so each test gets a directory of its own and
// nothing planted by one can be seen by another.
class BoundedFileTest : public ::testing::Test {
 protected:
  BoundedFileTest() {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "vornhaul-bounded-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern must be a writable string and dir_ can
    // take its value only afterwards. ADD_FAILURE is used because the ASSERT macros return, which
    // a constructor does not allow.
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create " << pattern;
    dir_ = pattern;
  }
  ~BoundedFileTest() override {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void Write(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before a test reads it.
    std::ofstream(file, std::ios::binary) << bytes;
  }

  std::filesystem::path dir_;
};

TEST_F(BoundedFileTest, ReadsOnlyRegularFilesWithinTheLimit) {
  constexpr std::size_t kLimit = 100;
  const std::string atTheLimit(kLimit, 'x');
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> plant;
    Links links;
    Status status;
    std::string bytes;
  } cases[] = {
      {"empty file", [&](const auto& f) { Write(f, ""); }, Links::kFollow, Status::kRead, ""},
      {"file at the limit", [&](const auto& f) { Write(f, atTheLimit); }, Links::kFollow, Status::kRead, atTheLimit},
      {"one byte past it", [&](const auto& f) { Write(f, atTheLimit + "y"); }, Links::kFollow, Status::kFailed, ""},
      {"nothing there", [](const auto&) {}, Links::kFollow, Status::kMissing, ""},
      {"a dangling link", [&](const auto& f) { std::filesystem::create_symlink(dir_ / "gone", f); }, Links::kFollow,
       Status::kMissing, ""},
      {"link to a file, followed",
       [&](const auto& f) {
         Write(dir_ / "target", "abc");
         std::filesystem::create_symlink(dir_ / "target", f);
       },
       Links::kFollow, Status::kRead, "abc"},
      {"link to a file, refused",
       [&](const auto& f) {
         Write(dir_ / "target", "abc");
         std::filesystem::create_symlink(dir_ / "target", f);
       },
       Links::kRefuse, Status::kFailed, ""},
      {"a pipe", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, Links::kFollow, Status::kFailed, ""},
      {"link to /dev/zero", [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); }, Links::kFollow,
       Status::kFailed, ""},
      {"a directory", [](const auto& f) { std::filesystem::create_directory(f); }, Links::kFollow, Status::kFailed, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir_ / "file";
    // Each row reuses the same path, so whatever the last one planted has to go first. remove_all
    // takes a directory as well as a file, and removes a link itself, not what it points to.
    std::filesystem::remove_all(file);
    std::filesystem::remove(dir_ / "target");
    c.plant(file);
    // The text left here shows that a missing or refused file empties the output: 101 bytes
    // against a limit of 100 give "", not the first 100.
    std::string bytes = "left over";
    std::string error;
    EXPECT_EQ(BoundedFile::Read(file, kLimit, bytes, error, c.links), c.status);
    EXPECT_EQ(bytes, c.bytes);
    if (c.status == Status::kFailed) {
      EXPECT_NE(error.find(file.string()), std::string::npos) << "the error names the file: " << error;
    }
  }
}

TEST_F(BoundedFileTest, APathThroughAPlainFileIsMissing) {
  Write(dir_ / "plain", "x");
  std::vector<std::uint8_t> bytes;
  std::string error;
  // The parent is a file, not a directory, which the system reports differently from an absent
  // name; both have to count as missing.
  EXPECT_EQ(BoundedFile::Read(dir_ / "plain" / "save.xml", 10, bytes, error), Status::kMissing);
}

}  // namespace
}  // namespace engine
