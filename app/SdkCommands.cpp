// The simulated SDKs' settings: how the ad network, analytics and consent behave.
#include "app/CommandTable.h"
#include "app/Session.h"
#include "platform/sdk/SdkSettings.h"

namespace bd {

namespace {
using Change = std::function<void(AdFormatSettings&)>;

// The on/off settings and the settings in seconds, by their words in a script.
struct OnOffSetting {
    const char* name;
    // A pointer to member names the field without an object, so one row serves the settings of
    // every format.
    bool AdFormatSettings::*member;
};
// These words must also stand in the choice list of adSetting; a row missing there could not be
// reached from a script.
constexpr OnOffSetting kOnOff[] = {{"fill", &AdFormatSettings::fill},
                                   {"show-fail", &AdFormatSettings::showFail},
                                   {"reward", &AdFormatSettings::reward},
                                   {"background", &AdFormatSettings::background}};
struct SecondsSetting {
    const char* name;
    double AdFormatSettings::*member;
};
constexpr SecondsSetting kSeconds[] = {{"latency", &AdFormatSettings::latency},
                                       {"expire", &AdFormatSettings::expire},
                                       {"watch", &AdFormatSettings::watch}};

// Reads the arguments from the setting word on and returns a change that can be applied to one
// format or several. For "latency 2" it finds the latency row, reads 2 and returns a function that
// writes 2 into that member.
Change adSetting(Args& args) {
    const std::string setting = args.choice("SETTING", {"fill", "latency", "show-fail", "expire",
                                                        "paid", "watch", "reward", "background"});
    // The two tables hold seven of the eight words offered above, so whatever passes both loops is
    // "paid".
    for (const OnOffSetting& o : kOnOff) {
        if (setting != o.name) continue;
        const bool on = args.onOff("VALUE");
        // Captures copies, because the change runs with its step, after parsing has finished.
        return [on, member = o.member](AdFormatSettings& a) { a.*member = on; };
    }
    for (const SecondsSetting& o : kSeconds) {
        if (setting != o.name) continue;
        const double seconds = args.seconds("S");
        return [seconds, member = o.member](AdFormatSettings& a) { a.*member = seconds; };
    }
    // paid
    if (args.peek() == "none") {
        // peek only looked at "none"; this takes it, so it is not left over as an extra argument.
        args.word("MICROS");
        // Clears the amount alone; a currency set earlier stays in the settings.
        return [](AdFormatSettings& a) { a.paidMicros.reset(); };
    }
    // Amount and currency are both needed in this form and are stored together.
    const std::int64_t micros = args.count("MICROS");
    std::string currency = args.word("CURRENCY");
    return [micros, currency](AdFormatSettings& a) {
        a.paidMicros = micros;
        a.paidCurrency = currency;
    };
}

Step ads(Args& args) {
    const std::string format = args.word("FORMAT");
    // Gives nothing for "all" as well as for an unknown word. After the check below, an empty
    // value can only mean all formats.
    const auto one = parseAdFormat(format);
    if (!one && format != "all") {
        args.fail(
            "FORMAT must be one of banner, interstitial, app-open, rewarded, "
            "rewarded-interstitial, all, not \"" +
            format + "\"");
    }
    Change change = adSetting(args);
    return [one, change](Session& s) -> std::optional<Failure> {
        // Fetched when the step runs, not while parsing: no session exists then, and a restart
        // replaces the app.
        SdkSettings& sdk = s.app().sdk();
        if (one) {
            change(sdk.of(*one));
        } else {
            for (AdFormat f : kAdFormats) change(sdk.of(f));
        }
        return std::nullopt;
    };
}

// Each branch reads its own kind of value and leaves one function in change, so a single step
// serves all three settings. A malformed value is reported while parsing, before any step runs.
Step analytics(Args& args) {
    const std::string setting = args.choice("SETTING", {"status", "delay", "throw"});
    std::function<void(AnalyticsSettings&)> change;
    if (setting == "status") {
        const bool available = args.choice("VALUE", {"available", "unavailable"}) == "available";
        change = [available](AnalyticsSettings& a) { a.available = available; };
    } else if (setting == "delay") {
        const double s = args.seconds("S");
        change = [s](AnalyticsSettings& a) { a.delay = s; };
    } else {
        const bool on = args.onOff("VALUE");
        // The script's word "throw" is stored in the member raise.
        change = [on](AnalyticsSettings& a) { a.raise = on; };
    }
    return [change](Session& s) -> std::optional<Failure> {
        change(s.app().sdk().analytics);
        return std::nullopt;
    };
}

// The first two words are complete in themselves, while the error settings take a text as well.
// Each form writes one member, so "consent required" leaves an error text set earlier in place.
Step consent(Args& args) {
    const std::string what =
        args.choice("SETTING", {"required", "not-required", "update-error", "form-error"});
    std::function<void(ConsentSettings&)> change;
    if (what == "required" || what == "not-required") {
        // "not-required" gives false here, so one change covers both words.
        const bool required = what == "required";
        change = [required](ConsentSettings& c) { c.required = required; };
    } else {
        std::string text = args.word("TEXT");
        if (what == "update-error") {
            change = [text](ConsentSettings& c) { c.updateError = text; };
        } else {
            change = [text](ConsentSettings& c) { c.formError = text; };
        }
    }
    return [change](Session& s) -> std::optional<Failure> {
        change(s.app().sdk().consent);
        return std::nullopt;
    };
}
}  // namespace

// The functions above are local to the file, so scripts reach them only through these entries, by
// the first word of a line.
void addSdkCommands(CommandTable& t) {
    t.add({"ads",
           "ads FORMAT fill|show-fail|reward|background on|off, ads FORMAT "
           "latency|expire|watch S, ads FORMAT paid MICROS CURRENCY",
           "how the simulated ad network treats a format (or all)", ads});
    t.add({"analytics",
           "analytics status available|unavailable, analytics delay S, "
           "analytics throw on|off",
           "how the simulated analytics SDK behaves", analytics});
    t.add({"consent",
           "consent required|not-required, consent update-error TEXT, consent form-error TEXT",
           "how the simulated consent part behaves", consent});
}

}  // namespace bd
