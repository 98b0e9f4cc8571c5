// LoadError: a content file that cannot be used. It names the file, the object path inside it
// ("Root/HUD/FuelArrow") and the field, so whoever edits the file can go straight to the place.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class LoadError : public std::runtime_error {
 public:
  LoadError(std::string file, std::string objectPath, std::string field, std::string message);

  const std::string& file() const { return file_; }
  const std::string& objectPath() const { return objectPath_; }
  const std::string& field() const { return field_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  std::string objectPath_;
  std::string field_;
  std::string message_;
};

}  // namespace engine
