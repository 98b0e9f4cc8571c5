/*
 * Writes the store at most once a frame, however often it changed.
 */
#include "engine/app/preference_autosave.h"

#include "engine/prefs/preference_store.h"

namespace engine {

void PreferenceAutosave::EndOfFrame() {
  if (store_.dirty()) store_.Save();
}

}  // namespace engine
