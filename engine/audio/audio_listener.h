// AudioListener: the ears of the scene, on the camera or the car. There is one; the device places
// it at its object's transform every frame, so 3D sources pan and fall off around it.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  AudioListener() = default;
  AudioListener(const AudioListener& other) : Behaviour(other) {}
  ~AudioListener() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
