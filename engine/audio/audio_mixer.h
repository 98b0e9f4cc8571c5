// AudioMixer: the mixer groups every source plays through ("Master", with "Music" and "Other" under
// it) and their exposed volume parameters, set and read in decibels as the settings screen's sliders
// do: 0 dB is unity, -80 dB and below is silence. A group's gain is its own times its parents'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer {
 public:
  static constexpr float kSilentDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;

  /// Master (exposing "MasterVolume"), Music and Other (exposing "Music" and "Other", the names the
  /// settings screen sets), all at 0 dB.
  AudioMixer();

  /// Adds a group under `parent` with the exposed parameter `parameter`; false if the name exists
  /// or the parent does not.
  bool AddGroup(std::string name, std::string_view parent, std::string parameter);

  /// Sets an exposed parameter, clamped to [-80, 20] dB; false for an unknown name.
  bool SetFloat(std::string_view parameter, float decibels);
  /// False for an unknown name, leaving `decibels` alone.
  bool GetFloat(std::string_view parameter, float& decibels) const;
  /// The parameter's value in dB, or -80 for an unknown name.
  float GetFloat(std::string_view parameter) const;

  bool HasGroup(std::string_view group) const { return Find(group) >= 0; }
  /// The linear gain a source in `group` gets: the product down from Master. An unknown group plays
  /// as "Other", so a mistyped name is still under the effects slider rather than unmixed.
  float GroupGain(std::string_view group) const;

  static float DbToGain(float decibels);
  static float GainToDb(float gain);

 private:
  struct Group {
    std::string name;
    int parent;
    std::string parameter;
    float decibels = 0.0f;
  };
  int Find(std::string_view group) const;
  int FindParameter(std::string_view parameter) const;
  std::vector<Group> groups_;
};

}  // namespace engine
