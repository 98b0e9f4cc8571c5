/*
 * Backs each test with a uniquely named directory that lives as long as the object, and moves raw
 * bytes in and out in binary mode so comparisons are exact.
 */
#include "engine/prefs/temp_data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

TempDataDir::TempDataDir() {
  std::string pattern = (std::filesystem::path(::testing::TempDir()) / "vornhaul-prefs-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a directory like " << pattern;
  path_ = pattern;
}

TempDataDir::~TempDataDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDataDir::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << file;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TempDataDir::Write(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out.good()) << "cannot write " << file;
}

std::vector<std::string> TempDataDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().string());
  // Directory iteration has no defined order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
