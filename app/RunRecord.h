#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ChangeFeed.h"

namespace bd {

// What one run of the app sent out, kept from its change feed for the expectations that
// look back over the run: log lines, ad SDK calls and analytics events.
class RunRecord {
  public:
    struct Entry {
        std::string subject;
        std::string value;
    };

    void note(const Change& change);

    // Subject: the level ("info", "warning", "error"); value: the text.
    const std::vector<Entry>& logs() const { return logs_; }
    // Subject: the format ("interstitial" ...); value: the call ("load UNIT", "show" ...).
    const std::vector<Entry>& adCalls() const { return adCalls_; }
    // Subject: the event name; value: its parameters as "k=v;k=v".
    const std::vector<Entry>& events() const { return events_; }

  private:
    std::vector<Entry> logs_;
    std::vector<Entry> adCalls_;
    std::vector<Entry> events_;
};

}  // namespace bd
