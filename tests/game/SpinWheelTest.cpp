#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "Scripts/MainMenuManager.h"
#include "Scripts/SavedKeys.h"
#include "platform/core/LocalClock.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "tests/game/MainMenuFixture.h"

namespace bd::test {
namespace {

constexpr std::int64_t kSecond = calendar::kTicksPerSecond;

// The wheel's turn about z in degrees, within [0, 360).
float wheelAngle(const SceneObject& wheel) {
    const Quat q = wheel.rotation();
    float deg = 2.0f * std::atan2(q.z, q.w) * 180.0f / 3.14159265f;
    deg = std::fmod(deg, 360.0f);
    return deg < 0 ? deg + 360.0f : deg;
}

class SpinWheel : public ::testing::Test {
  protected:
    void SetUp() override {
        run.store().setInt(keys::Privacy, 1);
        run.store().setInt(keys::ProSave, 1);
        run.store().setInt(keys::TotalCash, 1000);
    }
    // Opens the spin screen and taps the wheel with the drawn angle r degrees.
    void spin(float r) {
        run.engine.random().forceNext(static_cast<double>(r) / 360.0);
        run.menu().SpinButton();
        run.menu().OnSpinButton();
    }
    std::string timer() { return run.menu().timerText->text(); }

    MainMenuRun run;
};

TEST_F(SpinWheel, ANewPlayerMaySpinAtOnce) {
    run.startMenu();
    EXPECT_EQ(timer(), "Ready!");
    EXPECT_TRUE(run.shown("spinButton"));
}

TEST_F(SpinWheel, TurnsAtConstantSpeedThenPaysTheSegmentAndStartsTheCooldown) {
    run.startMenu();
    MainMenuManager& menu = run.menu();
    spin(100.0f);  // segment 2 of the scene's 8
    EXPECT_TRUE(menu.isSpinning);
    run.host.runFrames(120);  // halfway: 950 of the 1900 degrees, turned clockwise
    EXPECT_NEAR(wheelAngle(*menu.wheel), 130.0f, 0.5f);
    EXPECT_EQ(run.store().getInt(keys::TotalCash, 0), 1000);

    int frames = 120;
    while (menu.isSpinning && frames < 300) {
        run.host.runFrames(1);
        ++frames;
    }
    EXPECT_GE(frames, 239);  // four seconds of game time, to the frame
    EXPECT_LE(frames, 241);
    const std::int64_t paidAt = run.clock->localNowTicks();
    EXPECT_FALSE(menu.isSpinning);
    EXPECT_EQ(menu.coinReward->text(), std::to_string(menu.cashPrizes[2]));
    const int balance = 1000 + menu.cashPrizes[2];
    EXPECT_EQ(menu.totalCash, balance);
    EXPECT_EQ(run.store().getInt(keys::TotalCash, 0), balance);
    for (Text* label : menu.coinText) EXPECT_EQ(label->text(), std::to_string(balance));
    EXPECT_EQ(run.store().getString(keys::NextSpinTime),
              std::to_string(spintime::encodeLocal(paidAt + calendar::kTicksPerDay, *run.clock)));
    EXPECT_NEAR(wheelAngle(*menu.wheel), 260.0f, 0.01f);  // −1900° is −100°

    run.host.runFrames(1);
    EXPECT_EQ(timer(), "23:59:59");
    EXPECT_FALSE(run.shown("spinButton"));
    EXPECT_FALSE(run.shown("spinCongratePanel"));
    run.host.runSeconds(1.5);
    EXPECT_TRUE(run.shown("spinCongratePanel"));
    EXPECT_FALSE(run.shown("spinRollPanel"));
}

TEST_F(SpinWheel, ATapWhileTurningPaysNothingMore) {
    run.startMenu();
    spin(10.0f);
    run.menu().OnSpinButton();
    run.host.runFrames(60);
    run.menu().OnSpinButton();
    run.host.runSeconds(6);
    EXPECT_EQ(run.store().getInt(keys::TotalCash, 0), 1000 + run.menu().cashPrizes[0]);
}

TEST_F(SpinWheel, LeavingTheMenuMidSpinPaysAndStoresNothing) {
    run.startMenu();
    spin(100.0f);
    run.host.runFrames(60);
    run.engine.scenes().loadScene("CharachterSelection");
    run.host.runSeconds(6);
    EXPECT_EQ(run.store().getInt(keys::TotalCash, 0), 1000);
    EXPECT_FALSE(run.store().hasKey(keys::NextSpinTime));
}

TEST_F(SpinWheel, AnEmptyPrizeListPaysNothingAndLeavesTheSpinAvailable) {
    run.startMenu();
    run.menu().cashPrizes.clear();
    spin(100.0f);
    run.host.runSeconds(6);
    EXPECT_FALSE(run.menu().isSpinning);
    EXPECT_EQ(run.store().getInt(keys::TotalCash, 0), 1000);
    EXPECT_FALSE(run.store().hasKey(keys::NextSpinTime));
    EXPECT_EQ(timer(), "Ready!");
    EXPECT_TRUE(run.logged(LogLevel::Warning,
                           "MainMenuManager: 'cashPrizes' is empty; the spin pays nothing"));
}

TEST_F(SpinWheel, ABalanceAtTheTopOfItsRangeStaysThere) {
    run.store().setInt(keys::TotalCash, 2147483600);
    run.startMenu();
    spin(100.0f);
    run.host.runSeconds(5);
    EXPECT_EQ(run.store().getInt(keys::TotalCash, 0), 2147483647);
}

struct Stored {
    const char* name;
    std::int64_t remaining;  // from now, in local time; 0 for a text that is no time
    const char* text;        // stored instead, when given
    const char* shown;
};

TEST(SpinCountdown, TheStoredNextSpinTimeDrivesTheCountdown) {
    const Stored cases[] = {
        {"one hour", 3600 * kSecond + kSecond / 2, nullptr, "01:00:00"},
        {"clock moved back",
         calendar::kTicksPerDay + (2 * 3600 + 3 * 60 + 4) * kSecond + 9 * kSecond / 10, nullptr,
         "02:03:04"},
        {"already past", -kSecond, nullptr, "Ready!"},
        {"not a number", 0, "soon", "Ready!"},
    };
    for (const Stored& c : cases) {
        SCOPED_TRACE(c.name);
        MainMenuRun one;
        one.store().setInt(keys::Privacy, 1);
        if (c.text) {
            one.store().setString(keys::NextSpinTime, c.text);
        } else {
            writeNextSpinTime(one.store(), *one.clock, one.clock->localNowTicks() + c.remaining);
        }
        // The first frame's step has passed by the time the countdown runs.
        one.engine.start();
        one.engine.scenes().loadNow(one.engine.scenes().buildIndexOf("MainMenu"));
        one.host.runFrames(1);
        EXPECT_EQ(one.menu().timerText->text(), c.shown);
        EXPECT_EQ(one.shown("spinButton"), std::string(c.shown) == "Ready!");
    }
}

// The wheel as a player sees it: each segment's amount is written on it and turns with it,
// and once the wheel has stopped, the amount at the pointer's tip is the prize paid, at
// every window size.
TEST_F(SpinWheel, TheAmountAtThePointerIsThePrizePaidAtEveryWindowSize) {
    run.startMenu();
    SceneObject& wheel = run.named("wheel");
    SceneObject& pointer = run.named("pointer");
    // Inside a segment each time: on a boundary the tip points between two.
    for (float r : {10.0f, 100.0f, 170.0f, 235.0f, 300.0f, 350.0f}) {
        spin(r);
        // Paid after 4 s; the prize message takes the wheel's place 1.5 s later.
        run.host.runFrames(250);
        ASSERT_FALSE(run.menu().isSpinning) << r;
        const std::string paid = run.menu().coinReward->text();
        for (auto [w, h] : {std::pair{1280.0f, 720.0f}, {2340.0f, 1080.0f}, {1024.0f, 768.0f}}) {
            InterfaceLayout layout;
            layout.update(run.engine, w, h);
            const auto* dial = layout.find(wheel);
            const auto* tip = layout.find(pointer);
            ASSERT_TRUE(dial && tip);
            const float tipX = tip->rect.centerX(), tipY = tip->rect.y0 + tip->rect.height() * 0.1f;
            // The prize label drawn nearest the tip.
            const InterfaceLayout::Placed* nearest = nullptr;
            float best = 1e9f;
            for (const auto& p : layout.widgets()) {
                if (p.object->parent() != &wheel) continue;
                float cx = p.rect.centerX(), cy = p.rect.centerY();
                p.turn.apply(cx, cy);
                if (const float d = std::hypot(cx - tipX, cy - tipY); d < best) best = d, nearest = &p;
            }
            ASSERT_NE(nearest, nullptr);
            const auto* label = nearest->object->getComponent<Text>();
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), paid) << "r " << r << " at " << w << "x" << h;
            // Each label lies inside the wheel's coloured disc, tall enough to read.
            const float radius = dial->rect.width() * 0.45f;
            for (const auto& p : layout.widgets()) {
                if (p.object->parent() != &wheel) continue;
                EXPECT_GE(p.rect.height(), 24) << p.object->name() << " at " << w << "x" << h;
                for (float x : {p.rect.x0, p.rect.x1}) {
                    for (float y : {p.rect.y0, p.rect.y1}) {
                        EXPECT_LT(std::hypot(x - dial->rect.centerX(), y - dial->rect.centerY()), radius)
                            << p.object->name();
                    }
                }
            }
        }
        run.host.runFrames(100);
        run.menu().OKButton();
    }
}

}  // namespace
}  // namespace bd::test
