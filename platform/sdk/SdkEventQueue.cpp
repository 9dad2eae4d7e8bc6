/*
 * Keeps delayed reports in a heap and delivers the due ones from a host event, which is queued
 * again while reports remain.
 */
#include "platform/sdk/SdkEventQueue.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace bd {

void SdkEventQueue::post(double delaySeconds, std::function<void()> report) {
    const Ticks due = engine_.clock().realTicks() + secondsToTicks(std::max(delaySeconds, 0.0));
    items_.push_back({due, order_++, std::move(report)});
    std::push_heap(items_.begin(), items_.end(), later);
    schedulePump();
}

void SdkEventQueue::schedulePump() {
    if (pumpQueued_) return;
    pumpQueued_ = true;
    engine_.queueHostEvent([this] { pump(); });
}

void SdkEventQueue::pump() {
    // Cleared before delivery so that a handler's post() can queue the next pump.
    pumpQueued_ = false;
    const Ticks now = engine_.clock().realTicks();
    const std::uint64_t postedBefore = order_;
    // Reports posted by a handler during this delivery carry a later order and wait.
    std::vector<Item> deferred;
    while (!items_.empty() && items_.front().due <= now) {
        std::pop_heap(items_.begin(), items_.end(), later);
        // The item leaves the heap before it runs, because its report may post and so reallocate
        // items_.
        Item item = std::move(items_.back());
        items_.pop_back();
        if (item.order >= postedBefore) {
            // Set aside until the loop ends; pushed straight back, a due item could return to the
            // front and the loop would not finish.
            deferred.push_back(std::move(item));
            continue;
        }
        item.report();
    }
    for (auto& item : deferred) {
        items_.push_back(std::move(item));
        std::push_heap(items_.begin(), items_.end(), later);
    }
    if (!items_.empty()) schedulePump();
}

}  // namespace bd
