// The game's own program as the end-to-end tests run it: each run in a folder of its own, with its
// log kept there, and the files it leaves read back whole.
#pragma once

#include <filesystem>
#include <string>

namespace e2e {

/// A new, empty folder under the test's temporary directory, its name starting with `prefix`.
std::filesystem::path FreshDirectory(const std::string& prefix);
/// A file's whole text, or the empty string when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);
/// Runs the game with `arguments` (the program's path goes first), writing its output to `log`;
/// its exit code, or -1 when it did not exit by itself.
int RunGame(const std::string& arguments, const std::filesystem::path& log);

}  // namespace e2e
