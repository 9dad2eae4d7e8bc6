#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bd {

class Engine;

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

struct FormError {
    int code = 0;
    std::string message;
};

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };

// The consent part of the simulated ad network. Whether consent is required, and whether
// the update or the form fails, comes from ConsentSettings; once the user has answered a
// form, consent is obtained and no form is required again in this run. Outcomes reach the
// game on the main thread after ConsentSettings::latency (and a shown form after the
// user's answer time). Engine service; main thread only.
class ConsentInformation {
  public:
    using Done = std::function<void(const std::optional<FormError>&)>;

    explicit ConsentInformation(Engine& engine) : engine_(engine) {}

    void update(const ConsentRequestParameters& parameters, Done onUpdated);
    // Loads and shows the form only when the last update found consent required.
    void loadAndShowConsentFormIfRequired(Done onDismissed);

    ConsentStatus status() const { return status_; }
    bool formShowing() const { return formShowing_; }
    const std::optional<ConsentRequestParameters>& lastParameters() const { return last_; }
    // Every call the game made, in order: "update", "load-form".
    const std::vector<std::string>& calls() const { return calls_; }

  private:
    void record(std::string_view what);
    void event(std::string_view what);

    Engine& engine_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool obtained_ = false;
    bool formShowing_ = false;
    std::optional<ConsentRequestParameters> last_;
    std::vector<std::string> calls_;
};

}  // namespace bd
