#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Time.h"

namespace bd {

class Engine;

// The simulated SDKs' main thread. What an SDK reports (a load finished, an ad closed,
// the analytics check is done) is posted here with a delay in real time; once that time
// has passed, the report is handed to the game at the start of the next frame, among the
// host events, as a real SDK's callback is posted to the app's main thread. So every SDK
// event reaches the game on the main thread, inside a frame, never during a call the game
// is still making. Reports posted while the queue is being delivered wait for the next
// frame, so a handler that calls the SDK again never re-enters it.
class SdkEventQueue {
  public:
    explicit SdkEventQueue(Engine& engine) : engine_(engine) {}
    SdkEventQueue(const SdkEventQueue&) = delete;
    SdkEventQueue& operator=(const SdkEventQueue&) = delete;

    void post(double delaySeconds, std::function<void()> report);
    std::size_t pending() const { return items_.size(); }

  private:
    struct Item {
        Ticks due;
        std::uint64_t order;
        std::function<void()> report;
    };
    static bool later(const Item& a, const Item& b) {
        // std::push_heap keeps the greatest on top; this puts the earliest report there.
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
    void schedulePump();
    void pump();

    Engine& engine_;
    std::vector<Item> items_;  // a min-heap on (due, order)
    std::uint64_t order_ = 0;
    bool pumpQueued_ = false;
};

}  // namespace bd
