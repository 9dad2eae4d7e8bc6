#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ChangeFeed.h"

namespace bd {

// The questions a script's expectations will ask of a run's record, gathered while the
// script is parsed: which log lines and which events with which parameters. A record that
// knows them keeps a yes or no for each, not the lines themselves, so a run of any length
// holds the same few bytes.
struct RecordQuestions {
    std::set<std::pair<std::string, std::string>> logs;  // level, text
    std::set<std::pair<std::string, std::vector<std::string>>> events;  // name, k=v wanted

    // The questions of the script being parsed on this thread, or null (text play).
    static RecordQuestions* gathering();

    // Sets where the parsers put their questions for as long as it lives.
    class Gather {
      public:
        explicit Gather(RecordQuestions& into);
        Gather(const Gather&) = delete;
        Gather& operator=(const Gather&) = delete;
        ~Gather();

      private:
        RecordQuestions* before_;
    };
};

// What one run of the app sent out, kept from its change feed for the expectations that
// look back over the run: log lines, ad SDK calls, analytics events and preference writes.
// Counts and last values are kept for every name; the lines themselves only as the
// answers to the run's questions (a script's), or else (text play, where anything may be
// asked next) as a window of the latest kWindow of each kind.
class RunRecord {
  public:
    struct Entry {
        std::string subject;
        std::string value;
    };
    static constexpr std::size_t kWindow = 256;

    RunRecord() = default;
    explicit RunRecord(std::shared_ptr<const RecordQuestions> questions);

    void note(const Change& change);

    // Logs: subject is the level ("info", "warning", "error"), value the text.
    bool logWritten(const std::string& level, const std::string& text) const;
    std::optional<std::string> lastLog(const std::string& level) const;

    // Analytics: the event name and its parameters as "k=v;k=v".
    std::size_t eventCount(const std::string& name) const;
    // An event NAME carrying every wanted "k=v" was sent.
    bool eventSent(const std::string& name, const std::vector<std::string>& wanted) const;
    std::optional<std::string> lastEventParameters(const std::string& name) const;

    // Ad calls: the format ("interstitial" ...) and the call's first word.
    std::size_t adCallCount(const std::string& format, const std::string& call) const;
    // The unit of the format's last load; none when there was no load.
    std::optional<std::string> lastLoadUnit(const std::string& format) const;

    // Preferences: whether KEY was set in this run, and whether a save came after its
    // last set (so the value is kept as a save keeps it, not only written through).
    bool prefWritten(const std::string& key) const;
    bool prefSavedSinceSet(const std::string& key) const;
    bool anySave() const { return lastSave_ > 0; }

    // An estimate of the bytes held, to show that it stays the same however long a run.
    std::size_t bytesHeld() const;

  private:
    struct EventTally {
        std::size_t count = 0;
        std::string lastParameters;
    };
    void keep(std::deque<Entry>& window, const Change& change);

    std::shared_ptr<const RecordQuestions> questions_;
    std::set<std::pair<std::string, std::string>> logsSeen_;
    std::set<std::pair<std::string, std::vector<std::string>>> eventsSeen_;
    std::map<std::string, std::string, std::less<>> lastLogs_;
    std::map<std::string, EventTally, std::less<>> events_;
    std::map<std::pair<std::string, std::string>, std::size_t> adCalls_;
    std::map<std::string, std::string, std::less<>> lastUnits_;
    std::map<std::string, std::uint64_t, std::less<>> prefSets_;  // key, order of last set
    std::uint64_t order_ = 0;
    std::uint64_t lastSave_ = 0;
    std::deque<Entry> logWindow_, eventWindow_;
};

// The parameters of an event, "k=v;k=v", hold every wanted "k=v".
bool hasParameters(const std::string& parameters, const std::vector<std::string>& wanted);

}  // namespace bd
