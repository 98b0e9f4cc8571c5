/*
 * Registers the page's reflected fields and implements its lookups and closing. Searches walk the
 * live objects on each call instead of a stored list. A closed page therefore drops out of
 * OpenPages, and so out of Find, before its object is freed.
 */
#include "sdk/pages/service_page.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"

namespace sdk {

VORNHAUL_COMPONENT(ServicePage, engine::Behaviour) {
  VORNHAUL_FIELD(panel);
  VORNHAUL_FIELD(title);
  VORNHAUL_FIELD(body);
  VORNHAUL_FIELD(content);
  VORNHAUL_FIELD(buttonRow);
}

namespace {

// Names must match exactly, and the first match in the returned order hides later ones of the same
// name.
template <class T>
T* FindNamed(engine::GameObject& root, std::string_view name) {
  for (T* t : root.GetComponentsInChildren<T>())
    if (t->gameObject().name() == name) return t;
  return nullptr;
}

}  // namespace

engine::Button* ServicePage::FindButton(std::string_view objectName) const {
  return FindNamed<engine::Button>(gameObject(), objectName);
}

engine::Text* ServicePage::FindText(std::string_view objectName) const {
  return FindNamed<engine::Text>(gameObject(), objectName);
}

std::vector<engine::Button*> ServicePage::Buttons() const { return gameObject().GetComponentsInChildren<engine::Button>(); }

void ServicePage::Close() {
  // A second call, such as a double press, does nothing, so Destroy is requested once per page.
  if (closed_) return;
  closed_ = true;
  // Hidden first: the free waits for the end of the frame, and until then a closed page must
  // neither draw nor catch the pointer.
  gameObject().SetActive(false);
  engine::Object::Destroy(&gameObject());
}

ServicePage* ServicePage::Find(std::string_view name) {
  for (ServicePage* page : OpenPages())
    if (page->gameObject().name() == name) return page;
  return nullptr;
}

std::vector<ServicePage*> ServicePage::OpenPages() {
  std::vector<ServicePage*> open;
  for (ServicePage* page : engine::GameObject::FindObjectsOfType<ServicePage>())
    if (page->isOpen()) open.push_back(page);
  return open;
}

}  // namespace sdk
