#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/sdk/RecentWindow.h"

namespace bd {

class Engine;

// The result of the analytics SDK's dependency check: 0 is available, every other value
// a reason it is not.
enum class DependencyStatus {
    Available = 0,
    UnavailableMissing = 1,
    UnavailableOutdated = 2,
    UnavailableDisabled = 3,
    UnavailableUpdating = 4,
    UnavailableInvalid = 5,
    UnavailablePermission = 6,
    UnavailableOther = 7,
};
template <>
struct EnumNames<DependencyStatus> {
    static constexpr std::pair<DependencyStatus, std::string_view> table[] = {
        {DependencyStatus::Available, "Available"},
        {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
        {DependencyStatus::UnavailableOutdated, "UnavailableOutdated"},
        {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
        {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
        {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
        {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
        {DependencyStatus::UnavailableOther, "UnavailableOther"},
    };
};
inline std::string_view dependencyStatusName(DependencyStatus status) {
    return enumName(status);
}

// A named event parameter: a double-precision number or a text.
struct AnalyticsParameter {
    std::string name;
    std::variant<double, std::string> value;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

// "value=0.00075;currency=USD": numbers in their shortest exact form, texts as they are.
std::string formatParameters(const std::vector<AnalyticsParameter>& parameters);

// What the SDK raises when told to (AnalyticsSettings::raise).
class AnalyticsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The simulated analytics SDK. The dependency check runs asynchronously and its
// continuation runs on the main thread once the check's delay has passed; the status it
// reports comes from AnalyticsSettings. Every event logged is written with its parameters
// as a JSON line in "analytics-events.jsonl" in the data folder (when the run has one) and
// reported on the change feed as kind "analytics"; the latest events and calls are kept in
// memory, so a run of any length holds the same. Engine service; main thread only.
class Analytics {
  public:
    static constexpr std::string_view kEventsFileName = "analytics-events.jsonl";

    explicit Analytics(Engine& engine);
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    void checkAndFixDependencies(std::function<void(DependencyStatus)> continueOnMainThread);
    // On from the start; events logged while it is off are dropped.
    void setAnalyticsCollectionEnabled(bool enabled);
    bool collectionEnabled() const { return collecting_; }

    // Raise AnalyticsError when the settings say so.
    void logEvent(const std::string& name);
    void logEvent(const std::string& name, std::vector<AnalyticsParameter> parameters);

    // The latest events received and kept, oldest first; total() counts them all.
    const RecentWindow<AnalyticsEvent>& events() const { return events_; }
    // The latest calls the game made, in order, whatever became of them: "check-dependencies",
    // "collection on|off", "log NAME k=v;k=v" (also an event that raised or was dropped).
    const RecentWindow<std::string>& calls() const { return calls_; }
    // Where the events file is written; empty when the run has no data folder.
    const std::filesystem::path& eventsFile() const { return file_; }

  private:
    void keep(AnalyticsEvent event);
    void writeLine(const AnalyticsEvent& event);
    void giveUpFile();

    Engine& engine_;
    bool collecting_ = true;
    RecentWindow<AnalyticsEvent> events_;
    RecentWindow<std::string> calls_;
    std::filesystem::path file_;
    std::ofstream out_;
    bool fileFailed_ = false;
};

}  // namespace bd
