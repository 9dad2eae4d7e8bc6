#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace bd {

// The latest entries of a list that grows for as long as the game runs (the calls the game
// made on an SDK, the events it logged), kept up to a fixed number so that an evening of
// play holds what a minute does. total() counts every entry ever added.
template <class T>
class RecentWindow {
  public:
    static constexpr std::size_t kKept = 256;
    using value_type = T;
    using const_iterator = typename std::deque<T>::const_iterator;
    using iterator = const_iterator;

    void push(T entry) {
        entries_.push_back(std::move(entry));
        if (entries_.size() > kKept) entries_.pop_front();
        ++total_;
    }

    std::uint64_t total() const { return total_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const T& back() const { return entries_.back(); }
    // The i-th of those kept, oldest first; i must be below size().
    const T& operator[](std::size_t i) const { return entries_[i]; }

    friend bool operator==(const RecentWindow& window, const std::vector<T>& list) {
        return std::equal(window.begin(), window.end(), list.begin(), list.end());
    }

  private:
    std::deque<T> entries_;
    std::uint64_t total_ = 0;
};

}  // namespace bd
