// SaveKeys: the names of every key the game keeps in the preference store, and the one place that
// forms them. Per-car keys are the car's name and a suffix with no separator; a car instance in a
// level is named after its template with "(Clone)" appended, which every car key function drops,
// so a level reads the same keys the garage writes. Per-level keys use the base level's name: an
// extra level ("Level-3E") plays and records as its base level ("Level-3").
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SaveKeys {
 public:
  // ---- global keys ----
  /// int: the balance; its absence marks the very first start.
  static constexpr std::string_view kMoney = "Money";
  /// string: the last open car the player switched to in the garage.
  static constexpr std::string_view kLastCar = "LastCar";
  /// int, presence: the rating panel has been offered once.
  static constexpr std::string_view kGooglePlayReview = "GooglePlayReview";
  /// int: 1 signs in to the game services without a prompt, 0 after a sign-out.
  static constexpr std::string_view kAuthenticate = "Authenticate";
  /// int: quality level; its absence marks the settings' first start.
  static constexpr std::string_view kQuality = "quality";
  /// int: post-processing profile.
  static constexpr std::string_view kVolume = "volume";
  /// float: music and sound-effect volumes, 0 to 1.
  static constexpr std::string_view kMusic = "Music";
  static constexpr std::string_view kOther = "Other";
  /// int, presence: the level-start hint; the garage and the level read it directly.
  static constexpr std::string_view kTutorial4 = "Tutorial-4";

  // ---- per-car suffixes (int levels; level 0 is the unupgraded car) ----
  static constexpr std::string_view kEngine = "Engine";
  static constexpr std::string_view kWheels = "Wheels";
  static constexpr std::string_view kWeapons = "Weapons";
  static constexpr std::string_view kArmor = "Armor";
  static constexpr std::string_view kFuel = "Fuel";
  static constexpr std::string_view kTransmission = "Transmission";
  static constexpr std::string_view kWheelBreakTorqueLevel = "wheelBreakTorqueLevel";
  static constexpr std::string_view kTurbo = "Turbo";
  /// The eight upgrades in the order a car's keys are created.
  static constexpr std::array<std::string_view, 8> kUpgradeSuffixes = {
      kWheels, kWeapons, kArmor, kFuel, kTransmission, kEngine, kWheelBreakTorqueLevel, kTurbo};
  /// int: 1 when the car may be driven.
  static constexpr std::string_view kOpen = "open";
  /// int: parts collected for the car on extra levels.
  static constexpr std::string_view kParts = "parts";
  /// string: the paint material the car wears.
  static constexpr std::string_view kMaterial = "material";

  // ---- per-level prefixes (the level's own key, with no prefix, marks it finished) ----
  static constexpr std::string_view kMaxRecord = "MaxRecord";
  static constexpr std::string_view kTime = "Time";
  static constexpr std::string_view kDistance = "Distance";
  static constexpr std::string_view kKillZombies = "KillZombies";
  static constexpr std::string_view kAirTime = "AirTime";

  /// The global keys whose names are fixed (the tutorials' keys come from their sequences).
  static constexpr std::array<std::string_view, 9> kGlobalKeys = {
      kMoney, kLastCar, kGooglePlayReview, kAuthenticate, kQuality, kVolume, kMusic, kOther, kTutorial4};

  /// Every key the game forms for the car of this name (its object name, "(Clone)" or not): the
  /// eight upgrade levels, "open", "parts" and "material". An attachment's fly-in flag must equal
  /// none of them, or the flag and the key would overwrite each other.
  static std::vector<std::string> CarKeys(std::string_view carObjectName);

  /// The name a car's keys are formed from: the object's name with every "(Clone)" removed.
  static std::string CarName(std::string_view objectName);
  /// Car name + suffix, e.g. CarKey("Car1(Clone)", kArmor) is "Car1Armor".
  static std::string CarKey(std::string_view carObjectName, std::string_view suffix);
  /// int, presence: an attachment's fly-in has played. The parent's name + the attachment's name,
  /// both without "(Clone)", so a copied car shares its original's flags.
  static std::string AttachmentKey(std::string_view parentName, std::string_view attachmentName);

  /// An extra level's name is its base level's followed by "E".
  static bool IsExtraLevel(std::string_view levelName);
  /// "Level-3E" -> "Level-3"; a base level's name is returned as it is.
  static std::string BaseLevelName(std::string_view levelName);
  /// Prefix + the base level's name, e.g. LevelKey(kMaxRecord, "Level-3E") is "MaxRecordLevel-3".
  static std::string LevelKey(std::string_view prefix, std::string_view levelName);
  /// int, presence: the level has been finished at least once.
  static std::string FinishedLevelKey(std::string_view levelName) { return LevelKey({}, levelName); }

  /// A tutorial is a comma-separated list of stages; its first stage is the key that marks it shown.
  static std::string_view TutorialKey(std::string_view sequence);
};

}  // namespace game
