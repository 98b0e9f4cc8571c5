#include "game/state/save_keys.h"

namespace game {

namespace {
constexpr std::string_view kCloneSuffix = "(Clone)";
}

std::string SaveKeys::CarName(std::string_view objectName) {
  std::string name(objectName);
  // Search again from the start after each removal: taking one "(Clone)" out of the middle of a
  // name can join the pieces of another, and no key may ever carry one.
  for (std::size_t at = name.find(kCloneSuffix); at != std::string::npos; at = name.find(kCloneSuffix))
    name.erase(at, kCloneSuffix.size());
  return name;
}

std::string SaveKeys::CarKey(std::string_view carObjectName, std::string_view suffix) {
  std::string key = CarName(carObjectName);
  key += suffix;
  return key;
}

std::vector<std::string> SaveKeys::CarKeys(std::string_view carObjectName) {
  std::vector<std::string> keys;
  for (std::string_view suffix : kUpgradeSuffixes) keys.push_back(CarKey(carObjectName, suffix));
  for (std::string_view suffix : {kOpen, kParts, kMaterial}) keys.push_back(CarKey(carObjectName, suffix));
  return keys;
}

std::string SaveKeys::AttachmentKey(std::string_view parentName, std::string_view attachmentName) {
  std::string key = CarName(parentName);
  key += CarName(attachmentName);
  return key;
}

bool SaveKeys::IsExtraLevel(std::string_view levelName) { return !levelName.empty() && levelName.back() == 'E'; }

std::string SaveKeys::BaseLevelName(std::string_view levelName) {
  if (IsExtraLevel(levelName)) levelName.remove_suffix(1);
  return std::string(levelName);
}

std::string SaveKeys::LevelKey(std::string_view prefix, std::string_view levelName) {
  std::string key(prefix);
  key += BaseLevelName(levelName);
  return key;
}

std::string_view SaveKeys::TutorialKey(std::string_view sequence) { return sequence.substr(0, sequence.find(',')); }

}  // namespace game
