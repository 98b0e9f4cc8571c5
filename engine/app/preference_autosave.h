// PreferenceAutosave: saves the preference store at the end of every frame in which it changed,
// so that progress reaches the disk without the game asking for it.
#pragma once

#include "engine/core/subsystem.h"

namespace engine {

class PreferenceStore;

class PreferenceAutosave final : public Subsystem {
 public:
  explicit PreferenceAutosave(PreferenceStore& store) : store_(store) {}
  void EndOfFrame() override;

 private:
  PreferenceStore& store_;
};

}  // namespace engine
