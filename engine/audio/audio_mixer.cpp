/*
 * Holds a tree of volume groups, each with a decibel level set through a named parameter, and
 * turns a group's level into a linear gain by multiplying up to the root. Levels are clamped when
 * set, so the gain calculation can rely on their range.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::AudioMixer() {
  // Master is added directly because AddGroup demands an existing parent.
  groups_.push_back({"Master", -1, "MasterVolume"});
  AddGroup("Music", "Master", "Music");
  AddGroup("Other", "Master", "Other");
}

bool AudioMixer::AddGroup(std::string name, std::string_view parent, std::string parameter) {
  const int parentIndex = Find(parent);
  // Since a parent must already exist, its index is below the new group's, so a walk up the
  // parents can't loop.
  if (parentIndex < 0 || Find(name) >= 0 || FindParameter(parameter) >= 0) return false;
  groups_.push_back({std::move(name), parentIndex, std::move(parameter)});
  return true;
}

int AudioMixer::Find(std::string_view group) const {
  for (std::size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].name == group) return int(i);
  return -1;
}

int AudioMixer::FindParameter(std::string_view parameter) const {
  for (std::size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].parameter == parameter) return int(i);
  return -1;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  const int i = FindParameter(parameter);
  if (i < 0) return false;
  // std::clamp would let NaN through, so it becomes 0 dB, which is gain 1.
  groups_[std::size_t(i)].decibels = std::isnan(decibels) ? 0.0f : std::clamp(decibels, kSilentDb, kMaxDb);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  const int i = FindParameter(parameter);
  if (i < 0) return false;
  decibels = groups_[std::size_t(i)].decibels;
  return true;
}

float AudioMixer::GetFloat(std::string_view parameter) const {
  float value = kSilentDb;
  GetFloat(parameter, value);
  return value;
}

float AudioMixer::GroupGain(std::string_view group) const {
  int i = Find(group);
  // Unknown names play through "Other", so a mistyped group is still heard.
  if (i < 0) i = Find("Other");
  float gain = 1.0f;
  // Music at -6 dB under Master at -6 dB gives 0.501 × 0.501 ≈ 0.25, the same as -12 dB. One
  // silent ancestor makes the product 0.
  for (; i >= 0; i = groups_[std::size_t(i)].parent) gain *= DbToGain(groups_[std::size_t(i)].decibels);
  return gain;
}

float AudioMixer::DbToGain(float decibels) {
  // -80 dB would still be 1e-4; the sliders' bottom must be true silence.
  if (decibels <= kSilentDb) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::GainToDb(float gain) {
  // 1e-4 is exactly -80 dB; this also keeps zero and negative gains away from log10.
  if (gain <= 1e-4f) return kSilentDb;
  return std::max(kSilentDb, 20.0f * std::log10(gain));
}

}  // namespace engine
