/*
 * Takes the game's analytics calls, notes each in the recent calls, and then acts on it. A logged
 * event may raise, be dropped or be kept, checked in that order. A kept event goes to the change
 * feed, then to the file, then into memory. The dependency check answers later through the SDK
 * event queue.
 */
#include "platform/sdk/Analytics.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Json.h"
#include "platform/sdk/DataFolder.h"
#include "platform/sdk/SdkEventQueue.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/store/PrivateFiles.h"

namespace bd {

namespace {
std::string valueText(const AnalyticsParameter& p) {
    if (const double* d = std::get_if<double>(&p.value)) return formatDouble(*d);
    return std::get<std::string>(p.value);
}
}  // namespace

std::string formatParameters(const std::vector<AnalyticsParameter>& parameters) {
    std::string out;
    for (const auto& p : parameters) {
        if (!out.empty()) out += ';';
        out += p.name + "=" + valueText(p);
    }
    return out;
}

Analytics::Analytics(Engine& engine) : engine_(engine) {
    // Only the path is settled here. The file is opened by the first kept event, and without a
    // data folder the path stays empty, which turns writing off.
    if (const DataFolder* folder = engine.findService<DataFolder>()) {
        file_ = folder->path / kEventsFileName;
    }
}

void Analytics::checkAndFixDependencies(std::function<void(DependencyStatus)> continuation) {
    calls_.push("check-dependencies");
    const AnalyticsSettings& s = sdkSettings(engine_).analytics;
    // A device that cannot run the SDK most often lacks the services it needs.
    const DependencyStatus status =
        s.available ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    // The status is fixed at the time of the call, so settings changed during the delay do not
    // alter it. An empty continuation is allowed.
    engine_.service<SdkEventQueue>().post(s.delay, [status, done = std::move(continuation)] {
        if (done) done(status);
    });
}

void Analytics::logEvent(const std::string& name) {
    logEvent(name, {});
}

void Analytics::setAnalyticsCollectionEnabled(bool enabled) {
    calls_.push(enabled ? "collection on" : "collection off");
    collecting_ = enabled;
}

void Analytics::logEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    // The text is built and recorded first, so calls that raise or are dropped still show up, and
    // before the parameters are moved away.
    std::string call = "log " + name;
    if (!parameters.empty()) call += " " + formatParameters(parameters);
    calls_.push(std::move(call));
    // Checked ahead of the collection switch, so it raises even while collection is off.
    if (sdkSettings(engine_).analytics.raise) {
        throw AnalyticsError("analytics is not able to log the event " + name);
    }
    if (!collecting_) return;
    keep({name, std::move(parameters)});
}

void Analytics::keep(AnalyticsEvent event) {
    engine_.changes().emit("analytics", event.name, formatParameters(event.parameters));
    writeLine(event);
    // Last, because the move empties the event that the two steps above read.
    events_.push(std::move(event));
}

void Analytics::writeLine(const AnalyticsEvent& event) {
    // Once writing has failed it is not tried again, so the warning appears once.
    if (file_.empty() || fileFailed_) return;
    if (!out_.is_open()) {
        std::error_code ec;
        // The data folder's files are the player's alone, as the store's are.
        createPrivateFolders(file_.parent_path(), ec);
        // Made before the stream opens it, because ofstream would create a missing file with
        // default permissions.
        createPrivateFile(file_);
        out_.open(file_, std::ios::app);
        if (!out_) {
            return giveUpFile();
        }
    }
    Json params = Json::object();
    for (const auto& p : event.parameters) {
        if (const double* d = std::get_if<double>(&p.value)) {
            params[p.name] = jsonNumber(*d);
        } else {
            params[p.name] = std::get<std::string>(p.value);
        }
    }
    const std::string line = jsonLine(Json{{"event", event.name}, {"params", params}}) + "\n";
    // Flushed at once: the file is for a person to follow while the game runs.
    out_ << line << std::flush;
    // The flush above brings a write error to light here, on the event that met it.
    if (!out_) giveUpFile();
}

void Analytics::giveUpFile() {
    fileFailed_ = true;
    engine_.log().warning("Analytics events file " + file_.string() +
                          " cannot be written; the latest events are kept in memory only");
}

}  // namespace bd
