/*
 * Keeps the device's listener list in step with this component: enabling puts it last, where it is
 * the one heard from, and disabling takes it out.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_device.h"
#include "engine/reflect/type_registry.h"

namespace engine {

VORNHAUL_COMPONENT(AudioListener, Behaviour) {}

// Removes the raw pointer the device may still hold; harmless if OnDisable already did.
AudioListener::~AudioListener() {
  if (AudioDevice* device = AudioDevice::Get()) device->SetListener(this, false);
}

void AudioListener::OnEnable() {
  if (AudioDevice* device = AudioDevice::Get()) device->SetListener(this, true);
}

void AudioListener::OnDisable() {
  if (AudioDevice* device = AudioDevice::Get()) device->SetListener(this, false);
}

}  // namespace engine
