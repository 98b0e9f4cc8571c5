/*
 * Runs a shell command against a throwaway data directory, reads its merged output to the end,
 * then decodes its wait status.
 */
#include "program_run.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

ProgramRun RunProgram(const std::string& args, const std::string& binary) {
  std::string dir = ::testing::TempDir() + "vornhaul-cli-XXXXXX";
  // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(dir.begin(), dir.end());
  buffer.push_back('\0');
  const char* made = mkdtemp(buffer.data());
  std::string command = binary + " --data-dir " + made + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char chunk[512];
  while (std::size_t n = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
  // Waits for the command to end, so its directory is removed only afterwards.
  int status = pclose(pipe);
  std::filesystem::remove_all(made);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
