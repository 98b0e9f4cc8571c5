// RatingPage: the in-game dialog that stands in for the store's review screen: five stars, "Rate"
// (pressable once a star is chosen) and "Not now". The local review service owns it while shown.
#pragma once

#include <functional>

#include "engine/core/ref.h"
#include "sdk/pages/service_dispatch.h"
#include "sdk/pages/service_page.h"

namespace sdk {

class RatingPage {
 public:
  static constexpr const char* kPage = "RatingPage";
  static constexpr const char* kStarPrefix = "Star";  // "Star1" to "Star5"
  static constexpr const char* kRateButton = "Rate";
  static constexpr const char* kNotNowButton = "NotNow";
  static constexpr int kStars = 5;

  /// `rate` gets the chosen number of stars.
  RatingPage(std::function<void(int stars)> rate, std::function<void()> notNow);
  /// Takes the dialog off the screen.
  ~RatingPage();
  RatingPage(const RatingPage&) = delete;
  RatingPage& operator=(const RatingPage&) = delete;

  /// Lights the first `stars` stars (1 to 5) and makes "Rate" pressable.
  void Choose(int stars);
  int chosen() const { return chosen_; }
  ServicePage* page() const { return page_.get(); }

 private:
  std::function<void(int)> rate_;
  std::function<void()> notNow_;
  int chosen_ = 0;
  engine::Ref<ServicePage> page_;
  ServiceDispatch guard_;
};

}  // namespace sdk
