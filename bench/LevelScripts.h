#pragma once
// What the benchmarks play: city level 0 as the scenario runner plays it.
#include <string_view>

#include "app/CommandTable.h"
#include "app/Session.h"
#include "app/Words.h"

namespace bench {

// Runs the script's lines; false at the first expectation that does not hold.
inline bool run(bd::Session& session, std::string_view script) {
    std::size_t at = 0;
    while (at < script.size()) {
        std::size_t end = script.find('\n', at);
        if (end == std::string_view::npos) end = script.size();
        const auto split = bd::splitWords(script.substr(at, end - at));
        at = end + 1;
        if (split.words.empty()) continue;
        if (bd::parseCommand(split.words)(session)) return false;
    }
    return true;
}

// City level 0 up to the moment the driver has taken the bus.
constexpr std::string_view kToTheBus = R"(set SpeedFineTrigger.speedLimit 140
pref int Mode 1
start GamePlay
frames 1
wait 3
tap skipButton
wait 3.1
walk-to dumyBusOne[0]
tap pickVihcle
wait 3.1
)";

// From the bus to the complete panel. Fixed waits, not wait-until: the runner's search for
// a named object every frame would cost more than the game's frame.
constexpr std::string_view kToTheEnd = R"(drive 80
wait 7.2
tap doorBtn
wait 16
expect visible doorCloseBtn
tap doorCloseBtn
wait 20
expect visible completePanel
)";

}  // namespace bench
