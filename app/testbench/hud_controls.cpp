/*
 * Links interface widgets to the engine's mixer and on-screen input, and prints one action's value
 * every frame. Start loads and enables the action asset that Update reads; until that succeeds,
 * the readout is left untouched. The volume and key methods do not depend on the asset.
 */
#include "app/testbench/hud_controls.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/input/input_action.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_system.h"
#include "engine/reflect/content.h"
#include "engine/reflect/load_error.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/text.h"

namespace app {

using engine::Behaviour;

VORNHAUL_COMPONENT(HudControls, Behaviour) {
  VORNHAUL_FIELD(onScreenPath);
  VORNHAUL_FIELD(actionAsset);
  VORNHAUL_FIELD(action);
  VORNHAUL_FIELD(readout);
  VORNHAUL_METHOD(SetMusicVolume);
  VORNHAUL_METHOD(PressKey);
  VORNHAUL_METHOD(ReleaseKey);
}

HudControls::HudControls() = default;
// The owned asset cannot be copied, so a copy begins without one and loads its own in Start.
HudControls::HudControls(const HudControls& other)
    : Behaviour(other), onScreenPath(other.onScreenPath), actionAsset(other.actionAsset), action(other.action),
      readout(other.readout) {}
HudControls::~HudControls() = default;

void HudControls::SetMusicVolume(float level) {
  engine::AudioDevice* device = engine::AudioDevice::Get();
  if (device == nullptr) return;
  // A slider's 0..1 heard as loudness: 0 is silence (−80 dB), 1 is full level.
  const float clamped = std::clamp(level, 0.0f, 1.0f);
  // A level of 0.5 gives about -6 dB and 0.1 gives -20 dB. The logarithm of 0 is minus infinity,
  // hence the floor, which meets the curve at 0.0001, exactly -80 dB.
  device->mixer().SetFloat("Music", clamped <= 0.0001f ? -80.0f : 20.0f * std::log10(clamped));
}

void HudControls::PressKey() {
  if (engine::InputSystem* input = engine::InputSystem::Get()) input->onScreen().Press(onScreenPath);
}

// Reads the path afresh, so changing onScreenPath while the button is held would release a
// different key from the one pressed.
void HudControls::ReleaseKey() {
  if (engine::InputSystem* input = engine::InputSystem::Get()) input->onScreen().Release(onScreenPath);
}

void HudControls::Start() {
  if (actionAsset.empty() || engine::AssetRegistry::Get() == nullptr) return;
  const auto& content = engine::AssetRegistry::Get()->content();
  std::filesystem::path file;
  std::string error;
  // Controls that do not load would leave a panel that reads nothing: the scene does not start.
  if (!content.Resolve("", actionAsset, "", file, error)) {
    ReportBrokenContent(actionAsset + ": " + error);
    return;
  }
  engine::LoadResult<std::unique_ptr<engine::InputActionAsset>> loaded = engine::InputActionAsset::Load(file, actionAsset);
  if (!loaded) {
    ReportBrokenContent(loaded.error().what());
    return;
  }
  asset_ = std::move(*loaded);
  asset_->Enable();
}

void HudControls::Update() {
  engine::Text* text = readout.get();
  if (text == nullptr || !asset_) return;
  // Looked up by name each frame, so a changed action takes effect at once; an unknown name reads
  // as 0.00.
  const engine::InputAction* a = asset_->FindAction(action);
  text->text = fmt::format("{}: {:.2f}", action, a != nullptr ? a->ReadFloat() : 0.0f);
}

}  // namespace app
