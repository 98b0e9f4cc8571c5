/*
 * Gives the end-to-end tests scratch folders, blocking runs of the game through the shell, and the
 * contents of files left behind.
 */
#include "game_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace e2e {

std::filesystem::path FreshDirectory(const std::string& prefix) {
  const std::string pattern = ::testing::TempDir() + prefix + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp needs a terminated, writable string, as it replaces the X's in place.
  buffer.push_back('\0');
  const char* made = mkdtemp(buffer.data());
  return made != nullptr ? std::filesystem::path(made) : std::filesystem::path();
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int RunGame(const std::string& arguments, const std::filesystem::path& log) {
  // The shell splits `arguments` into options; 2>&1 must come last so stderr follows stdout into
  // the log.
  const std::string command = std::string(VORNHAUL_BINARY) + " " + arguments + " > " + log.string() + " 2>&1";
  const int status = std::system(command.c_str());
  // The wait status packs the code: on Linux exit code 2 arrives as 512.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace e2e
