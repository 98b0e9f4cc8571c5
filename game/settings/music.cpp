#include "game/settings/music.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/reflect/type_registry.h"

namespace game {

VORNHAUL_COMPONENT(Music, engine::Behaviour) {
  VORNHAUL_FIELD(music);
  VORNHAUL_METHOD(StartNextMusic);
}

// At Start rather than on waking: the tracks (often children of this object) wake after it.
void Music::Start() { StartNextMusic(); }

void Music::StartNextMusic() {
  if (routine_) StopRoutine(routine_);
  routine_ = StartRoutine(Rotate());
}

engine::Routine Music::Rotate() {
  for (;;) {
    if (music.empty()) co_return;
    // From 0 up to but not including the count less one: with one track that is track 0.
    const int count = static_cast<int>(music.size());
    current_ = engine::Random::Get()->Range(0, count - 1);
    engine::AudioSource* track = music[static_cast<std::size_t>(current_)].get();
    const engine::AudioClip* clip = track != nullptr ? track->clip.get() : nullptr;
    if (track != nullptr) track->Play();
    // A track without a clip has no length to wait for; waiting a frame keeps a list of such
    // tracks from spinning within one frame.
    const double length = clip != nullptr ? clip->length() : 0.0;
    if (length > 0.0) co_await engine::WaitSeconds(static_cast<float>(length));
    else co_await engine::NextFrame();
  }
}

}  // namespace game
