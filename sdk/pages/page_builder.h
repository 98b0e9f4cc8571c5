// PageBuilder: builds the full-screen in-game pages that stand in for the outside services' own
// screens, in the game's look: a canvas above every game canvas that survives scene loads, a dimmed
// backdrop that keeps the pointer off the game, a dark rounded panel with a title, a body text, a
// free content area and a row of bold buttons. Laid out against 1080 units of height, so the same
// page reads at 1280 × 720, 1920 × 1080 and on wide phones.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/reflect/asset_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "sdk/pages/service_page.h"

namespace sdk {

class PageBuilder {
 public:
  /// Above every canvas of the game's scenes.
  static constexpr int kSortingOrder = 30000;

  static constexpr engine::Color kBackdrop{0.02f, 0.02f, 0.03f, 0.78f};
  static constexpr engine::Color kPanel{0.10f, 0.11f, 0.14f, 0.98f};
  static constexpr engine::Color kRow{0.16f, 0.17f, 0.21f, 1.0f};
  static constexpr engine::Color kAccent{1.0f, 0.62f, 0.10f, 1.0f};
  static constexpr engine::Color kText{0.96f, 0.96f, 0.97f, 1.0f};
  static constexpr engine::Color kMutedText{0.70f, 0.72f, 0.78f, 1.0f};
  static constexpr engine::Color kSecondary{0.27f, 0.29f, 0.35f, 1.0f};
  static constexpr engine::Color kDanger{0.80f, 0.20f, 0.18f, 1.0f};
  static constexpr engine::Color kButtonText{0.08f, 0.08f, 0.10f, 1.0f};

  static constexpr float kTitleSize = 60.0f;
  static constexpr float kBodySize = 38.0f;
  static constexpr float kButtonTextSize = 40.0f;
  static constexpr float kSmallTextSize = 30.0f;

  /// Primary is the accent colour with dark text; Secondary a quiet grey; Danger red (deleting);
  /// Row a dark list row that is pressed as a whole.
  enum class ButtonKind { Primary, Secondary, Danger, Row };

  /// Where an element sits in its parent, as a RectTransform takes it.
  struct Place {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
    /// Anchored at one point of the parent (pivot on the same point), `size` big.
    static Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    /// The parent's whole rectangle, `inset` units in from each edge.
    static Place Fill(float inset = 0.0f);
  };

  /// A new open page named `name`, whose panel is `panelSize` canvas units (at most 1400 × 1000
  /// reads well on every screen shape the game supports). An empty body leaves its space to the
  /// content area.
  static ServicePage* Open(std::string name, std::string_view title, std::string_view body, glm::vec2 panelSize);

  static engine::Text* AddText(engine::Transform& parent, std::string name, std::string_view text, float fontSize,
                               const Place& place, engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft,
                               engine::Color color = kText);
  /// A tinted picture: the rounded panel picture unless another is given (an empty one: plain colour).
  static engine::Image* AddImage(engine::Transform& parent, std::string name, const Place& place, engine::Color color,
                                 const engine::AssetRef<engine::Sprite>* sprite = nullptr);
  /// A labelled button; `onClick` runs on the click. The label's object is "Label" (none for an
  /// empty label).
  static engine::Button* AddButton(engine::Transform& parent, std::string name, std::string_view label, ButtonKind kind,
                                   const Place& place, std::function<void()> onClick);
  /// A button in the page's bottom row; the row's buttons share its width evenly, in the order added.
  static engine::Button* AddRowButton(ServicePage& page, std::string name, std::string_view label, ButtonKind kind,
                                      std::function<void()> onClick);

  /// The term in the player's language when the game's texts are loaded, else the term itself
  /// (the terms are the English texts).
  static std::string Tr(std::string_view term);

  /// Whether pages can be shown at all: false in headless runs, where the services finish their
  /// screens by themselves. The program sets it once at start.
  static bool headless() { return headless_; }
  static void SetHeadless(bool headless) { headless_ = headless; }

 private:
  static inline bool headless_ = false;
};

}  // namespace sdk
