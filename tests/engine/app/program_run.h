// RunProgram: runs a built program of the game (by default the game itself) with its output
// captured and a fresh temporary data dir, for the tests that check the program from outside.
#pragma once

#include <string>

struct ProgramRun {
  int exitCode;  // -1 when the program did not exit normally (a crash)
  std::string output;
};

ProgramRun RunProgram(const std::string& args, const std::string& binary = VORNHAUL_BINARY);
