#include "game/settings/google_play.h"

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_registry.h"
#include "sdk/review/review_manager.h"

namespace game {

VORNHAUL_COMPONENT(GooglePlay, engine::Behaviour) { VORNHAUL_METHOD(OpenReviewPanel); }

void GooglePlay::Awake() { reviewManager = sdk::ReviewManager::Get(); }

void GooglePlay::OpenReviewPanel() {
  // The program's service, as it is now: a stand-in swapped since the object woke is not kept.
  reviewManager = sdk::ReviewManager::Get();
  if (reviewManager == nullptr) {
    engine::Log::Error("review: no review service in this build");
    return;
  }
  // The answers come later, on the main thread; a scene changed meanwhile has taken this object
  // with it, and the handle then reads null.
  engine::Ref<GooglePlay> self(this);
  reviewManager->RequestReviewFlow([self](sdk::ReviewErrorCode requested, sdk::ReviewInfo ticket) {
    GooglePlay* prompt = self.get();
    if (prompt == nullptr) return;
    if (requested != sdk::ReviewErrorCode::NoError) {
      engine::Log::Error("review: the review request failed: {}", sdk::ToString(requested));
      return;
    }
    prompt->playReviewInfo = ticket;
    if (sdk::ReviewManager* service = sdk::ReviewManager::Get())
      service->LaunchReviewFlow(ticket, [self](sdk::ReviewErrorCode launched) {
        if (GooglePlay* done = self.get()) done->playReviewInfo = sdk::ReviewInfo();
        if (launched != sdk::ReviewErrorCode::NoError)
          engine::Log::Error("review: the review flow failed: {}", sdk::ToString(launched));
      });
  });
}

}  // namespace game
