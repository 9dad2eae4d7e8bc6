#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "Scripts/MainMenuManager.h"
#include "Scripts/SpinRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

// The daily prize wheel: one free spin, then a cooldown of 24 hours from the payment. The
// cooldown is kept by hiding the spin control, the only thing bound to `OnSpinButton`.

namespace bd {

namespace {
constexpr double kPrizeMessageDelay = 1.5;
constexpr Vec3 kWheelAxis{0, 0, 1};
}  // namespace

// A new player, or a stored time that is no time (warned about), may spin at once.
void MainMenuManager::loadNextSpinTime() {
    Engine& e = engine();
    nextSpinTime = readNextSpinTime(prefs(e), e.localClock(), e.log())
                       .value_or(e.localClock().localNowTicks());
}

void MainMenuManager::onUpdate() {
    updateSpinCountdown();
}

// Runs whatever panel is shown, so the spin control is right the moment the spin screen
// opens.
void MainMenuManager::updateSpinCountdown() {
    const std::int64_t now = engine().localClock().localNowTicks();
    const bool ready = now >= nextSpinTime;
    show(spinButton, ready, "spinButton");
    if (missing_.has(timerText, "timerText"))
        timerText->setText(ready ? "Ready!" : spinCountdownText(nextSpinTime - now));
}

// The sequence's first step runs at once, so a second tap in the same frame finds
// `isSpinning` set.
void MainMenuManager::OnSpinButton() {
    if (!isSpinning) startSequence(SpinWheel());
}

Sequence MainMenuManager::SpinWheel() {
    Engine& e = engine();
    isSpinning = true;
    const float totalAngle = e.random().range(0.0f, 360.0f) + kSpinExtraTurns;
    float turned = 0;
    float elapsed = 0;
    // Constant speed, no easing: the first pass turns by nothing.
    while (elapsed < spinDuration) {
        const float t = std::clamp(elapsed / spinDuration, 0.0f, 1.0f);
        const float delta = t * totalAngle - turned;
        if (missing_.has(wheel, "wheel"))
            wheel->setLocalRotation(wheel->localRotation() * Quat::axisAngle(kWheelAxis, -delta));
        turned += delta;
        elapsed += e.clock().deltaTime();
        co_await WaitForNextFrame{};
    }
    if (missing_.has(wheel, "wheel")) wheel->setRotation(Quat::axisAngle(kWheelAxis, -totalAngle));

    // No prize list, no prize: nothing is paid and the spin stays available.
    const std::optional<std::size_t> segment = spinSegment(totalAngle, cashPrizes.size());
    if (!segment) {
        e.log().warning("MainMenuManager: 'cashPrizes' is empty; the spin pays nothing");
        isSpinning = false;
        co_return;
    }
    const int prize = cashPrizes[*segment];
    if (missing_.has(coinReward, "coinReward")) coinReward->setText(std::to_string(prize));

    PreferenceStore& store = prefs(e);
    // A balance at the top of 32 bits stays there rather than wrapping negative.
    totalCash = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{totalCash} + prize,
                                                          std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max()));
    setTexts(coinText, std::to_string(totalCash));
    store.setInt(keys::TotalCash, totalCash);

    nextSpinTime = e.localClock().localNowTicks() + calendar::kTicksPerDay;
    writeNextSpinTime(store, e.localClock(), nextSpinTime);
    isSpinning = false;

    co_await WaitForSeconds{kPrizeMessageDelay};
    show(spinRollPanel, false, "spinRollPanel");
    show(spinCongratePanel, true, "spinCongratePanel");
}

}  // namespace bd
