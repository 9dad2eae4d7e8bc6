/*
 * Keeps what expectations ask about a run without keeping the whole run. Each change goes through
 * note(), which updates tallies, last values and order numbers; the queries only read these. Exact
 * log lines and event parameters are handled in one of two ways: with questions gathered
 * beforehand, the record marks those that come true; without them, it searches a window of recent
 * entries. With questions given, the windows stay empty, so a log or event question must have been
 * gathered to be answered.
 */
#include "app/RunRecord.h"

namespace bd {

namespace {
thread_local RecordQuestions* gatheringQuestions = nullptr;

std::string firstWord(std::string_view call) {
    return std::string(call.substr(0, call.find(' ')));
}
}  // namespace

RecordQuestions* RecordQuestions::gathering() {
    return gatheringQuestions;
}

// Remembers the previous target and restores it on destruction, so gatherings can nest as long as
// they end in reverse order. The target is per thread and must outlive this object.
RecordQuestions::Gather::Gather(RecordQuestions& into) : before_(gatheringQuestions) {
    gatheringQuestions = &into;
}

RecordQuestions::Gather::~Gather() {
    gatheringQuestions = before_;
}

bool hasParameters(const std::string& parameters, const std::vector<std::string>& wanted) {
    // The added semicolons make each match cover a whole parameter: "a=1" is found in "a=1;b=2"
    // but not in "a=10". An empty wanted list matches any event.
    const std::string padded = ";" + parameters + ";";
    for (const std::string& w : wanted) {
        if (padded.find(";" + w + ";") == std::string::npos) return false;
    }
    return true;
}

RunRecord::RunRecord(std::shared_ptr<const RecordQuestions> questions)
    : questions_(std::move(questions)) {}

void RunRecord::keep(std::deque<Entry>& window, const Change& change) {
    // With questions, the answers are kept as sets of what was seen, so no window is needed.
    if (questions_) return;
    window.push_back({std::string(change.subject), std::string(change.value)});
    if (window.size() > kWindow) window.pop_front();
}

void RunRecord::note(const Change& change) {
    // Counts every change, of whatever kind, so that the numbers kept for sets and saves can be
    // compared.
    ++order_;
    if (change.kind == "log") {
        lastLogs_[std::string(change.subject)] = std::string(change.value);
        if (questions_) {
            std::pair<std::string, std::string> line{std::string(change.subject),
                                                     std::string(change.value)};
            // Only lines that were asked about are kept, so this set cannot outgrow the questions
            // however much the run logs.
            if (questions_->logs.count(line)) logsSeen_.insert(std::move(line));
        }
        keep(logWindow_, change);
    } else if (change.kind == "analytics") {
        EventTally& tally = events_[std::string(change.subject)];
        ++tally.count;
        tally.lastParameters = std::string(change.value);
        if (questions_) {
            for (const auto& q : questions_->events) {
                // All wanted parameters must be on this one event; they are not collected across
                // several.
                if (q.first == change.subject && hasParameters(tally.lastParameters, q.second)) {
                    eventsSeen_.insert(q);
                }
            }
        }
        keep(eventWindow_, change);
    } else if (change.kind == "ad-call") {
        const std::string call = firstWord(change.value);
        ++adCalls_[{std::string(change.subject), call}];
        if (call == "load") {
            // Skips the five characters of "load ", so "load abc" gives "abc". A bare "load" gives
            // an empty unit, which still differs from never having loaded.
            lastUnits_[std::string(change.subject)] =
                change.value.size() > 5 ? std::string(change.value.substr(5)) : std::string();
        }
    } else if (change.kind == "pref-set" || change.kind == "pref-delete") {
        // Overwrites the earlier number: only the latest set or delete matters for whether a save
        // came after it.
        prefSets_[std::string(change.subject)] = order_;
    } else if (change.kind == "pref-save") {
        lastSave_ = order_;
    }
}

bool RunRecord::logWritten(const std::string& level, const std::string& text) const {
    // A gathered question is answered for the whole run. Otherwise the window decides, and a line
    // pushed out of it counts as not written.
    if (questions_ && questions_->logs.count({level, text})) return logsSeen_.count({level, text});
    for (const Entry& e : logWindow_) {
        if (e.subject == level && e.value == text) return true;
    }
    return false;
}

std::optional<std::string> RunRecord::lastLog(const std::string& level) const {
    const auto it = lastLogs_.find(level);
    if (it == lastLogs_.end()) return std::nullopt;
    return it->second;
}

std::size_t RunRecord::eventCount(const std::string& name) const {
    const auto it = events_.find(name);
    return it == events_.end() ? 0 : it->second.count;
}

bool RunRecord::eventSent(const std::string& name, const std::vector<std::string>& wanted) const {
    // The lookup needs the same parameters in the same order as gathered, though the match against
    // an event ignores order.
    if (questions_ && questions_->events.count({name, wanted})) {
        return eventsSeen_.count({name, wanted}) > 0;
    }
    for (const Entry& e : eventWindow_) {
        if (e.subject == name && hasParameters(e.value, wanted)) return true;
    }
    return false;
}

std::optional<std::string> RunRecord::lastEventParameters(const std::string& name) const {
    const auto it = events_.find(name);
    if (it == events_.end()) return std::nullopt;
    return it->second.lastParameters;
}

std::size_t RunRecord::adCallCount(const std::string& format, const std::string& call) const {
    const auto it = adCalls_.find({format, call});
    return it == adCalls_.end() ? 0 : it->second;
}

std::optional<std::string> RunRecord::lastLoadUnit(const std::string& format) const {
    const auto it = lastUnits_.find(format);
    if (it == lastUnits_.end()) return std::nullopt;
    return it->second;
}

bool RunRecord::prefWritten(const std::string& key) const {
    return prefSets_.find(key) != prefSets_.end();
}

bool RunRecord::prefSavedSinceSet(const std::string& key) const {
    const auto it = prefSets_.find(key);
    // A set at 5 and a save at 8 give true; setting the key again at 9 gives false until the next
    // save.
    return it != prefSets_.end() && lastSave_ > it->second;
}

// An estimate that grows with the contents, not an exact size: the shared questions, the record
// object itself and the deques' own overhead are left out.
std::size_t RunRecord::bytesHeld() const {
    // Map and set nodes are counted at a few pointers each, strings at their capacity.
    constexpr std::size_t kNode = 4 * sizeof(void*);
    std::size_t n = 0;
    const auto text = [](const std::string& s) { return sizeof(std::string) + s.capacity(); };
    for (const auto& [k, v] : lastLogs_) n += kNode + text(k) + text(v);
    for (const auto& [k, v] : events_) n += kNode + text(k) + text(v.lastParameters);
    for (const auto& [k, v] : adCalls_) n += kNode + text(k.first) + text(k.second) + sizeof v;
    for (const auto& [k, v] : lastUnits_) n += kNode + text(k) + text(v);
    for (const auto& [k, v] : prefSets_) n += kNode + text(k) + sizeof v;
    for (const auto& [level, line] : logsSeen_) n += kNode + text(level) + text(line);
    for (const auto& [name, wanted] : eventsSeen_) {
        n += kNode + text(name);
        for (const std::string& w : wanted) n += text(w);
    }
    for (const auto* window : {&logWindow_, &eventWindow_}) {
        for (const Entry& e : *window) n += text(e.subject) + text(e.value);
    }
    return n;
}

}  // namespace bd
