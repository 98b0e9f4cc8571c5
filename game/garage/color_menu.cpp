/*
 * Previews, sells and restores car paints in the garage. SwitchColor puts a paint on the shown car
 * and records its name in curMaterialName, ByColor stores that name under the car's material key,
 * and ExitInColorMenu repaints the car from the stored name. The store is thus the record of
 * ownership, while curMaterialName is just the preview.
 */
#include "game/garage/color_menu.h"

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/button.h"
#include "game/garage/garage.h"
#include "game/state/car_color.h"
#include "game/state/save_keys.h"
#include "game/state/static_script.h"
#include "sdk/analytics/analytics.h"

namespace game {

VORNHAUL_COMPONENT(ColorMenu, engine::Behaviour) {
  VORNHAUL_FIELD(garage);
  VORNHAUL_FIELD(colorPrice);
  VORNHAUL_FIELD(ByButton);
  VORNHAUL_FIELD(curMaterialName);
  VORNHAUL_METHOD(OpenColorMenu);
  VORNHAUL_METHOD(SwitchColor);
  VORNHAUL_METHOD(ByColor);
  VORNHAUL_METHOD(ExitInColorMenu);
}

namespace {

engine::GameObject* ShownCar(const Garage* garage) { return garage != nullptr ? garage->curCar.get() : nullptr; }

CarColor* PaintOf(engine::GameObject* car) { return car != nullptr ? car->GetComponent<CarColor>() : nullptr; }

std::string SavedPaint(const engine::GameObject& car) {
  return engine::PlayerPrefs::GetString(SaveKeys::CarKey(car.name(), SaveKeys::kMaterial));
}

}  // namespace

void ColorMenu::Start() {
  // A reference set in the scene wins; otherwise the Garage on the same object is used.
  if (!garage) garage = GetComponent<Garage>();
}

void ColorMenu::OpenColorMenu() {
  if (sdk::Analytics* analytics = sdk::Analytics::Get()) analytics->LogEvent("OpenColorMenu");
}

void ColorMenu::SwitchColor(bool direct) {
  engine::GameObject* car = ShownCar(garage.get());
  CarColor* paint = PaintOf(car);
  if (paint == nullptr) return;
  curMaterialName = paint->SwitchMaterial(direct);
  engine::GameObject* buy = ByButton.get();
  if (buy == nullptr) return;
  if (SavedPaint(*car) == curMaterialName) {
    buy->SetActive(false);
    return;
  }
  buy->SetActive(true);
  // For a paint not owned the button is shown even when the balance falls short, but then it
  // cannot be pressed.
  if (auto* button = buy->GetComponent<engine::Button>()) button->SetInteractable(StaticScript::CheckMoney(colorPrice));
}

void ColorMenu::ByColor() {
  engine::GameObject* car = ShownCar(garage.get());
  if (car == nullptr) return;
  StaticScript::SpendMoney(colorPrice);
  // RefreshMoney rereads the stored balance, so it has to follow the spending.
  if (Garage* g = garage.get()) g->RefreshMoney();
  if (CarColor* paint = PaintOf(car)) paint->SetMaterial(curMaterialName);
  engine::PlayerPrefs::SetString(SaveKeys::CarKey(car->name(), SaveKeys::kMaterial), curMaterialName);
  if (engine::GameObject* buy = ByButton.get()) buy->SetActive(false);
  if (sdk::Analytics* analytics = sdk::Analytics::Get()) analytics->LogEvent("ByColor", {{"ColorName", curMaterialName}});
}

void ColorMenu::ExitInColorMenu() {
  engine::GameObject* car = ShownCar(garage.get());
  // The car is dereferenced only when it has paint, and PaintOf gives none for a null car.
  if (CarColor* paint = PaintOf(car)) paint->SetMaterial(SavedPaint(*car));
}

}  // namespace game
