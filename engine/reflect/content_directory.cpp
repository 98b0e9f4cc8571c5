/*
 * Checks paths named by content, joins them to the root, and turns file paths back into
 * root-relative ones. Resolve puts its path through IsPlainPath before joining and does not look
 * for the file on disk.
 */
#include "engine/reflect/content_directory.h"

namespace engine {

bool ContentDirectory::IsPlainPath(std::string_view path) {
  if (path.empty() || path.size() > 255) return false;
  std::size_t start = 0;
  // The bound is <= so that a trailing slash is caught: in "a/" the second part starts at 2, the
  // size, and is empty. "cars/car1" ends with start at 10, past its size of 9.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                         c == '-' || c == '.' || c == ' ' || c == '(' || c == ')';
      if (!plain) return false;
    }
    start = end + 1;
  }
  return true;
}

bool ContentDirectory::Resolve(std::string_view folder, std::string_view path, std::string_view extension,
                               std::filesystem::path& file, std::string& error) const {
  if (!IsPlainPath(path)) {
    error = "'" + std::string(path) + "' is not a content path (plain names separated by '/')";
    return false;
  }
  // The extension is appended, not replaced, so "car.v2" becomes "car.v2.json".
  file = root_ / std::string(folder) / (std::string(path) + std::string(extension));
  return true;
}

std::string ContentDirectory::Relative(const std::filesystem::path& file) const {
  std::error_code ec;
  const std::filesystem::path absoluteRoot = std::filesystem::weakly_canonical(root_, ec);
  const std::filesystem::path absoluteFile = std::filesystem::weakly_canonical(file, ec);
  const std::filesystem::path relative = absoluteFile.lexically_relative(absoluteRoot);
  if (relative.empty() || *relative.begin() == "..") return {};
  return relative.generic_string();
}

}  // namespace engine
