// ReviewManager: the store's in-app review service as the game sees it: ask for a review ticket,
// then launch the review flow with it. Both complete later, on the main thread, with an error code.
// Whether the player actually rated is never reported: the game goes on either way.
#pragma once

#include <functional>

#include "engine/core/service.h"
#include "sdk/review/review_info.h"

namespace sdk {

/// Game code reaches the program's service through ReviewManager::Get() (null when none is installed); the
/// program installs it with a Service<ReviewManager>::Scope for its run, tests their recorder.
class ReviewManager : public engine::Service<ReviewManager> {
 public:
  virtual ~ReviewManager() = default;

  virtual void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> callback) = 0;
  /// Each ticket launches one flow; a used or unknown one completes with InvalidRequest.
  virtual void LaunchReviewFlow(const ReviewInfo& ticket, std::function<void(ReviewErrorCode)> callback) = 0;
};

}  // namespace sdk
