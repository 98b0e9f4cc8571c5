// GooglePlay: the store's in-app review prompt. A control wired in the scene starts it: a review
// ticket is asked for, then the review flow runs with it. Failures of either step go to the error
// log and the game goes on; whether the player rated is never known.
#pragma once

#include "engine/core/behaviour.h"
#include "sdk/review/review_info.h"


namespace sdk {
class ReviewManager;
}

namespace game {

class GooglePlay : public engine::Behaviour {
 public:
  /// The review service, taken when the object first becomes active; null without one.
  sdk::ReviewManager* reviewManager = nullptr;
  /// The ticket of the flow under way; empty otherwise.
  sdk::ReviewInfo playReviewInfo;

  /// Starts a new review prompt; each call starts one of its own.
  void OpenReviewPanel();

 protected:
  void Awake() override;
};

}  // namespace game
