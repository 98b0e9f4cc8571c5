// Music: the scene's background music, its tracks played one after another in random order. The
// last track of the list is never drawn while there are two or more (the list's last entry is
// the scene's spare), and the same track may come twice in a row. It lives and ends with its scene.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class AudioSource;
}

namespace game {

class Music : public engine::Behaviour {
 public:
  /// One audio source per track.
  std::vector<engine::Ref<engine::AudioSource>> music;

  /// Plays a newly drawn track from its start and waits out its length before the next. A
  /// track already playing is not stopped.
  void StartNextMusic();

  /// The track drawn last, or -1 before the first.
  int current() const { return current_; }

 protected:
  void Start() override;

 private:
  engine::Routine Rotate();
  engine::RoutineHandle routine_;
  int current_ = -1;
};

}  // namespace game
