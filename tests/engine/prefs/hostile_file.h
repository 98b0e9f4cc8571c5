// Puts something other than a plain file of sane size where the game expects one of its own files in
// the data directory: what a damaged disk, another program or a curious player can leave there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

class HostileFile {
 public:
  enum class Kind {
    kFifo,           ///< a named pipe nobody writes to: a blocking open or read waits for ever
    kDevZeroLink,    ///< a link to /dev/zero: a read to the end never ends
    kDirectory,      ///< a directory, with something in it
    kOversize,       ///< a regular (sparse) file one byte past `size`
  };

  struct Case {
    const char* name;
    Kind kind;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
  };
  /// Every kind, named for test output.
  static std::vector<Case> All();

  /// Makes `file` of that kind; `size` is the reader's limit, for kOversize.
  static void Plant(Kind kind, const std::filesystem::path& file, std::uintmax_t size = 0);
};

}  // namespace engine
