/*
 * Builds the one-line text of a LoadError, leaving out empty parts, as in "a.json: Root/HUD: field
 * 'size': too large".
 */
#include "engine/reflect/load_error.h"

namespace engine {
namespace {
std::string Compose(const std::string& file, const std::string& path, const std::string& field,
                    const std::string& message) {
  std::string text = file.empty() ? std::string("<no file>") : file;
  if (!path.empty()) text += ": " + path;
  if (!field.empty()) text += ": field '" + field + "'";
  return text + ": " + message;
}
}  // namespace

// The base class is initialised first, so Compose reads the four strings before the members move
// them away.
LoadError::LoadError(std::string file, std::string objectPath, std::string field, std::string message)
    : std::runtime_error(Compose(file, objectPath, field, message)),
      file_(std::move(file)),
      objectPath_(std::move(objectPath)),
      field_(std::move(field)),
      message_(std::move(message)) {}

}  // namespace engine
