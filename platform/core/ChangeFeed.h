#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace bd {

// One observable change of a run: what kind of thing changed, which one, and its new
// value, all as text. Components report here; the scenario runner's trace and the text
// play's screen listen. Costs one branch when nobody listens.
struct Change {
    std::string_view kind;     // "scene", "active", "label", "sound-play", "pref-set", ...
    std::string_view subject;  // an object path, a key, a format ...
    std::string_view value;
};

class ChangeFeed {
  public:
    using Listener = std::function<void(const Change&)>;
    void subscribe(Listener listener) { listeners_.push_back(std::move(listener)); }
    bool listened() const { return !listeners_.empty(); }
    void emit(std::string_view kind, std::string_view subject, std::string_view value = {}) const {
        if (listeners_.empty()) return;
        const Change change{kind, subject, value};
        // A listener may subscribe others while it hears this: they hear from the next
        // change on. A deque keeps the listeners in place as it grows.
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) listeners_[i](change);
    }

  private:
    std::deque<Listener> listeners_;
};

}  // namespace bd
