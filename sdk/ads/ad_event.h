// AdEvent: one advert event the game subscribes to (loaded, closed, earned reward...). Handlers run
// in the order they subscribed, on the main thread. A handler may subscribe, unsubscribe or drop
// the advert that raised the event (the controller replaces a closed advert from its own handler).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace sdk {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint32_t;

  Id Subscribe(Handler handler) {
    handlers_.push_back({++lastId_, std::move(handler)});
    return lastId_;
  }
  void Unsubscribe(Id id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { handlers_.clear(); }
  std::size_t handlerCount() const { return handlers_.size(); }

  /// Nothing of the event is touched once the first handler runs: it may be gone by then.
  void Raise(Args... args) const {
    const std::vector<Entry> handlers = handlers_;
    for (const Entry& entry : handlers) entry.handler(args...);
  }

 private:
  struct Entry {
    Id id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  Id lastId_ = 0;
};

}  // namespace sdk
