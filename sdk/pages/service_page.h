// ServicePage: the root of one full-screen page of an outside service (a house advert, the sign-in
// prompt, the saved-game list, the rating dialog), built by PageBuilder. It keeps handles to the
// page's parts so the service can fill them in, and lets tests and the inspector find what is open.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sdk {

class ServicePage : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> panel;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> body;
  /// The panel's free area between the body text and the button row, for the page's own rows.
  engine::Ref<engine::RectTransform> content;
  /// The bottom row that PageBuilder::AddRowButton lays buttons out in.
  engine::Ref<engine::RectTransform> buttonRow;

  /// The first active button or text on an object of that name under the page, or null.
  engine::Button* FindButton(std::string_view objectName) const;
  engine::Text* FindText(std::string_view objectName) const;
  /// The page's active buttons in hierarchy order.
  std::vector<engine::Button*> Buttons() const;

  /// False once Close has run (or the page's object is gone).
  bool isOpen() const { return !closed_ && gameObject().activeInHierarchy(); }
  /// Takes the page off the screen at once; its objects are freed at the end of the frame.
  void Close();

  /// The open page of that object name, or null.
  static ServicePage* Find(std::string_view name);
  static std::vector<ServicePage*> OpenPages();

 private:
  bool closed_ = false;
};

}  // namespace sdk
