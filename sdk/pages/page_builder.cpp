/*
 * Assembles a page from game objects. Open makes the canvas, backdrop, panel, title, body, content
 * area and button row, and returns a ServicePage that points to the parts callers fill. The Add
 * functions then put elements into those parts, and their objects come from Element, which turns a
 * Place into a RectTransform. A button is an image with a Button component on the same object, and
 * AddRowButton lays the whole row out anew after adding one.
 */
#include "sdk/pages/page_builder.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/locale/localization.h"
#include "engine/ui/canvas.h"
#include "sdk/pages/page_sprites.h"

namespace sdk {
namespace {

constexpr float kMargin = 48.0f;
constexpr float kButtonRowHeight = 100.0f;
constexpr float kButtonRowBottom = 40.0f;
constexpr float kRowGap = 24.0f;

// Makes the object with its RectTransform only; whatever draws or reacts is added by the caller.
engine::GameObject* Element(engine::Transform& parent, std::string name, const PageBuilder::Place& place) {
  engine::GameObject* go = engine::GameObject::Create(std::move(name), &parent);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->anchorMin = place.anchorMin;
  rt->anchorMax = place.anchorMax;
  rt->pivot = place.pivot;
  rt->anchoredPosition = place.position;
  rt->sizeDelta = place.size;
  return go;
}

// Alpha is left as it is, so a pressed button darkens without turning see-through.
engine::Color Scaled(engine::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

engine::Color FaceOf(PageBuilder::ButtonKind kind) {
  switch (kind) {
    case PageBuilder::ButtonKind::Primary: return PageBuilder::kAccent;
    case PageBuilder::ButtonKind::Danger: return PageBuilder::kDanger;
    case PageBuilder::ButtonKind::Row: return PageBuilder::kRow;
    // Leaves the switch for the shared return, which also covers a value outside the enum.
    case PageBuilder::ButtonKind::Secondary: break;
  }
  return PageBuilder::kSecondary;
}

// Spreads the row's buttons over its width in child order, a gap between neighbours.
void LayOutRow(engine::RectTransform& row) {
  std::vector<engine::RectTransform*> cells;
  for (std::size_t i = 0; i < row.transform().childCount(); ++i) {
    engine::GameObject& child = row.transform().GetChild(i)->gameObject();
    // Children that are not buttons are passed over and take no share of the width.
    if (child.GetComponent<engine::Button>() != nullptr) cells.push_back(child.GetComponent<engine::RectTransform>());
  }
  const float n = float(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Of three buttons the second spans 1/3 to 2/3 of the width. n is 0 only when this loop does
    // not run, so it never divides by zero.
    cells[i]->anchorMin = {float(i) / n, 0.0f};
    cells[i]->anchorMax = {float(i + 1) / n, 1.0f};
    cells[i]->pivot = {0.5f, 0.5f};
    cells[i]->anchoredPosition = {0.0f, 0.0f};
    // With the pivot in the middle, 24 units less take 12 from each side, which makes 24 between
    // neighbours and 12 at the row's ends. A lone button keeps the full width.
    cells[i]->sizeDelta = {cells.size() > 1 ? -kRowGap : 0.0f, 0.0f};
  }
}

}  // namespace

PageBuilder::Place PageBuilder::Place::At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return {anchor, anchor, anchor, position, size};
}

PageBuilder::Place PageBuilder::Place::Fill(float inset) {
  // Between opposite anchors the size is added to the parent's: an inset of 8 gives -16, which is
  // 8 off each edge around the centred pivot.
  return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f * inset, -2.0f * inset}};
}

ServicePage* PageBuilder::Open(std::string name, std::string_view title, std::string_view body, glm::vec2 panelSize) {
  engine::GameObject* root = engine::GameObject::Create(std::move(name));
  // A service page outlives the scene that asked for it: an advert's reward may load the garage
  // while the advert is still on screen.
  engine::Object::DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = kSortingOrder;
  canvas->matchWidthOrHeight = 1.0f;  // always 1080 units high; wider screens get room at the sides
  root->AddComponent<engine::RectTransform>();

  // The backdrop is a raycast target over the whole screen, so no press reaches the game below.
  static const engine::AssetRef<engine::Sprite> kPlainColour;
  // The empty sprite is passed on purpose of a plain fill; a null pointer would select the rounded
  // picture instead.
  AddImage(root->transform(), "Backdrop", Place::Fill(), kBackdrop, &kPlainColour);

  engine::GameObject* panelObject = Element(root->transform(), "Panel", Place::At({0.5f, 0.5f}, {0.0f, 0.0f}, panelSize));
  auto* panelImage = panelObject->AddComponent<engine::Image>();
  panelImage->sprite = PageSprites::Rounded();
  panelImage->color = kPanel;

  auto* page = root->AddComponent<ServicePage>();
  page->panel = panelObject->GetComponent<engine::RectTransform>();
  const float inner = panelSize.x - 2.0f * kMargin;
  page->title = AddText(panelObject->transform(), "Title", title, kTitleSize,
                        Place::At({0.5f, 1.0f}, {0.0f, -36.0f}, {inner, 84.0f}), engine::TextAnchor::MiddleCenter, kText);
  AddImage(panelObject->transform(), "AccentBar", Place::At({0.5f, 1.0f}, {0.0f, -128.0f}, {140.0f, 8.0f}), kAccent);
  // Made for an empty body too, so page->body points to a label either way.
  page->body = AddText(panelObject->transform(), "Body", body, kBodySize,
                       Place::At({0.5f, 1.0f}, {0.0f, -156.0f}, {inner, 104.0f}), engine::TextAnchor::UpperCenter, kMutedText);

  // The body ends 156 + 104 = 260 units from the top, and 12 more keep the content off it. Without
  // a body the content starts where the body would have.
  const float top = body.empty() ? 156.0f : 272.0f;
  // The button row's top edge is at 140 units, and 24 more make 164.
  const float bottom = kButtonRowBottom + kButtonRowHeight + 24.0f;
  Place contentPlace = Place::Fill();
  contentPlace.size = {-2.0f * kMargin, -(top + bottom)};
  // Shifts the centred area by half the difference of its margins: without a body (164 - 156) / 2
  // = 4 units up, with one (164 - 272) / 2 = -54, so down. On a 1000-unit panel the area is then
  // 680 or 564 high.
  contentPlace.position = {0.0f, (bottom - top) * 0.5f};
  page->content = Element(panelObject->transform(), "Content", contentPlace)->GetComponent<engine::RectTransform>();
  page->buttonRow = Element(panelObject->transform(), "Buttons",
                            Place::At({0.5f, 0.0f}, {0.0f, kButtonRowBottom}, {inner, kButtonRowHeight}))
                        ->GetComponent<engine::RectTransform>();
  return page;
}

engine::Text* PageBuilder::AddText(engine::Transform& parent, std::string name, std::string_view text, float fontSize,
                                   const Place& place, engine::TextAnchor alignment, engine::Color color) {
  auto* label = Element(parent, std::move(name), place)->AddComponent<engine::Text>();
  label->text = std::string(text);
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  label->raycastTarget = false;  // words never take a press from the button or backdrop under them
  return label;
}

engine::Image* PageBuilder::AddImage(engine::Transform& parent, std::string name, const Place& place, engine::Color color,
                                     const engine::AssetRef<engine::Sprite>* sprite) {
  auto* image = Element(parent, std::move(name), place)->AddComponent<engine::Image>();
  // Only null means the default picture; a pointer to an empty reference is taken as given.
  image->sprite = sprite != nullptr ? *sprite : PageSprites::Rounded();
  image->color = color;
  return image;
}

engine::Button* PageBuilder::AddButton(engine::Transform& parent, std::string name, std::string_view label,
                                       ButtonKind kind, const Place& place, std::function<void()> onClick) {
  // The name goes to the object that holds both Image and Button; the label is a child of it.
  engine::Image* face = AddImage(parent, std::move(name), place, FaceOf(kind));
  auto* button = face->gameObject().AddComponent<engine::Button>();
  button->normalColor = FaceOf(kind);
  // A list row is dark already, so it lightens to the secondary grey when pressed. The others drop
  // to 78 % brightness, the accent's red from 1.0 to 0.78.
  button->pressedColor = kind == ButtonKind::Row ? kSecondary : Scaled(FaceOf(kind), 0.78f);
  button->disabledColor = {0.22f, 0.23f, 0.27f, 0.9f};
  button->targetGraphic = face;
  button->SetInteractable(true);  // tints the face now that it has its target
  if (!label.empty())
    AddText(face->transform(), "Label", label, kButtonTextSize, Place::Fill(8.0f), engine::TextAnchor::MiddleCenter,
            kind == ButtonKind::Primary ? kButtonText : kText);
  // An empty function is not added, since calling one throws std::bad_function_call.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  return button;
}

engine::Button* PageBuilder::AddRowButton(ServicePage& page, std::string name, std::string_view label, ButtonKind kind,
                                          std::function<void()> onClick) {
  engine::RectTransform* row = page.buttonRow.get();
  // Fill is only a starting place: LayOutRow then sets every button in the row, so adding a third
  // narrows the first two from a half to a third of the width.
  engine::Button* button = AddButton(row->transform(), std::move(name), label, kind, Place::Fill(), std::move(onClick));
  LayOutRow(*row);
  return button;
}

std::string PageBuilder::Tr(std::string_view term) {
  const engine::Localization* texts = engine::Localization::Get();
  // The result is a plain string, so a label made from it is not tied to the localization
  // afterwards.
  return texts != nullptr ? texts->Translate(term) : std::string(term);
}

}  // namespace sdk
