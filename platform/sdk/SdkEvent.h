#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace bd {

// An event an SDK object raises: any number of handlers, called in the order they were
// added. A handler added while the event is being raised hears the next raise only.
template <class... Args>
class SdkEvent {
  public:
    using Handler = std::function<void(Args...)>;

    void add(Handler handler) { handlers_.push_back(std::move(handler)); }
    void clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }

    void raise(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& h : snapshot) h(args...);
    }

  private:
    std::vector<Handler> handlers_;
};

}  // namespace bd
