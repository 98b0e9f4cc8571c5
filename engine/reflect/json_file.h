// JsonFile: reads and writes the JSON content files. A file that does not parse is a LoadError
// naming the line, the column and the field it stopped in (a number beyond double, a cut-off file,
// lists nested deeper than kMaxDepth); writing is atomic, so an interrupted save never leaves half
// a scene.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/reflect/json.h"
#include "engine/reflect/load_result.h"

namespace engine {

class JsonFile {
 public:
  /// Lists and objects inside each other: far deeper than any content needs, and shallow enough that
  /// everything that walks a document (copying, comparing, writing) stays clear of the stack's end.
  static constexpr std::size_t kMaxDepth = 256;

  /// `shownName` is how errors name the file (its path under content/).
  static LoadResult<Json> Read(const std::filesystem::path& file, const std::string& shownName);
  static LoadResult<Json> Parse(const std::string& text, const std::string& shownName);
  /// Two-space indentation, a newline at the end. False with `error` when it cannot be written.
  static bool Write(const std::filesystem::path& file, const Json& json, std::string& error);
  static std::string Format(const Json& json);
};

}  // namespace engine
