// ContentDirectory: the content/ folder and the checked way from a path in scene data
// ("templates/cars/car1", "curves/pitch") to a file in it. A path is relative, made of plain names;
// nothing in a content file can name a file outside the folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class ContentDirectory {
 public:
  explicit ContentDirectory(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }
  /// `folder/path + extension` under the root; false with `error` for a path that is not plain.
  bool Resolve(std::string_view folder, std::string_view path, std::string_view extension, std::filesystem::path& file,
               std::string& error) const;
  /// The path relative to the root with '/' separators, or empty when the file is not inside it.
  std::string Relative(const std::filesystem::path& file) const;

  /// Names of letters, digits, spaces and "_-.()" separated by single '/', none of them "." or "..".
  static bool IsPlainPath(std::string_view path);

 private:
  std::filesystem::path root_;
};

}  // namespace engine
