#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bd {

// A behaviour's guard for scene references and list entries that an operation needs: a
// missing one is warned about once, naming the behaviour and the field, and the step that
// needed it is skipped.
class MissingRefs {
  public:
    explicit MissingRefs(std::string owner) : owner_(std::move(owner)) {}

    // Whether the reference is set; warns the first time it is not.
    bool has(const void* reference, std::string_view field);

    // The entry at `index` of a list of pointers, or none with a warning when the list has
    // no such entry or the entry is not set.
    template <class List>
    auto* entry(const List& list, int index, std::string_view field) {
        using Entry = decltype(std::to_address(list.front()));
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
            noEntry(field, index, list.size());
            return Entry{};
        }
        Entry found = std::to_address(list[static_cast<std::size_t>(index)]);
        if (!found) entryNotSet(field, index);
        return found;
    }

  private:
    void noEntry(std::string_view field, int index, std::size_t size);
    void entryNotSet(std::string_view field, int index);
    void warnOnce(std::string text);

    std::string owner_;
    std::set<std::string> warned_;
};

}  // namespace bd
