// ReviewManager: the store's in-app review service as the game sees it: ask for a review ticket,
// then launch the review flow with it. Both complete later, on the main thread, with an error code.
// Whether the player actually rated is never reported: the game goes on either way.
#pragma once

#include <functional>

#include "sdk/review/review_info.h"

namespace sdk {

class ReviewManager {
 public:
  virtual ~ReviewManager() = default;

  virtual void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> callback) = 0;
  /// Each ticket launches one flow; a used or unknown one completes with InvalidRequest.
  virtual void LaunchReviewFlow(const ReviewInfo& ticket, std::function<void(ReviewErrorCode)> callback) = 0;

  /// The service game code reaches; the program owns it and clears it (nullptr) before deleting it.
  static ReviewManager* Get() { return current_; }
  static void SetCurrent(ReviewManager* manager) { current_ = manager; }

 private:
  static inline ReviewManager* current_ = nullptr;
};

}  // namespace sdk
