#include "sdk/pages/service_dispatch.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "sdk/pages/service_completions.h"

namespace sdk {
namespace {

// Clock sums of 1/60 s land a hair either side of round numbers; a microsecond of slack keeps
// "after 0.5 s" on frame 30 at 60 frames per second.
constexpr double kSlack = 1e-6;

void Schedule(std::weak_ptr<int> alive, std::shared_ptr<std::function<bool()>> tick) {
  engine::Runtime::Get()->dispatcher().Post([alive, tick] {
    if (alive.expired()) return;
    // The tick may destroy the service that owns it; nothing of the service is touched after it.
    if ((*tick)()) Schedule(alive, tick);
  });
}

}  // namespace

ServiceDispatch::ServiceDispatch() : alive_(std::make_shared<int>(0)) {}

ServiceDispatch::~ServiceDispatch() = default;

void ServiceDispatch::Post(std::function<void()> callback) {
  std::weak_ptr<int> alive = alive_;
  engine::Runtime::Get()->dispatcher().Post([alive, callback = std::move(callback)] {
    if (alive.expired()) return;
    ServiceCompletions::Delivered("service");
    callback();
  });
}

void ServiceDispatch::After(double seconds, std::function<void()> callback) {
  const double due = Now() + std::max(0.0, seconds);
  EveryFrame([due, callback = std::move(callback)] {
    if (Now() + kSlack < due) return true;
    ServiceCompletions::Delivered("service");
    callback();
    return false;
  });
}

void ServiceDispatch::EveryFrame(std::function<bool()> tick) {
  Schedule(alive_, std::make_shared<std::function<bool()>>(std::move(tick)));
}

std::function<void()> ServiceDispatch::Guarded(std::function<void()> callback) const {
  std::weak_ptr<int> alive = alive_;
  return [alive, callback = std::move(callback)] {
    if (!alive.expired()) callback();
  };
}

void ServiceDispatch::CancelAll() { alive_ = std::make_shared<int>(0); }

double ServiceDispatch::Now() { return engine::Runtime::Get()->time().unscaledTime; }

}  // namespace sdk
