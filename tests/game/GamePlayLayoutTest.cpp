#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/SavedKeys.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/TouchControl.h"
#include "tests/game/GamePlayFixture.h"
#include "tests/game/LayoutChecks.h"

namespace bd::test {
namespace {

// What the player can press on the screen as laid out: pressable buttons and touch controls.
std::vector<const InterfaceLayout::Placed*> pressables(const InterfaceLayout& layout) {
    std::vector<const InterfaceLayout::Placed*> found;
    for (const auto& p : layout.widgets()) {
        const Button* b = p.object->getComponent<Button>();
        if ((b && b->pressable()) || p.object->getComponent<TouchControl>()) found.push_back(&p);
    }
    return found;
}

const Screen kScreens[] = {{1920, 1080}, {2340, 1080}, {1440, 1080}, {1280, 720}, {1024, 768}};
struct Mode {
    const char* name;
    void (GameManager::*choose)();
};
const Mode kModes[] = {{"wheel", &GameManager::Steering}, {"buttons", &GameManager::Touch},
                       {"tilt", &GameManager::Tilt}};

// A city level driven in bus one, its interface up with the control choice open.
class GamePlayLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        run.store().setInt(keys::Intro, 1);
        run.startLevel(mode::City, 0);
        run.host.runFrames(1);
        gm().vihcleIndex = 0;
        gm().PickVihcles();
        gm().kivoUI->setActive(true);
        if (gm().carOneBtn) gm().carOneBtn->setActive(true);
        if (SceneObject* strip = gm().kivoUI->findDescendant("OptionsPanel")) strip->setActive(true);
    }
    GameManager& gm() { return run.gm(); }
    // Lays the interface out in each control mode on each screen, and hands the check what
    // the player can press there.
    template <class Check>
    void inEveryModeAndScreen(Check check) {
        for (const Mode& m : kModes) {
            (gm().*m.choose)();
            for (const Screen& s : kScreens) {
                InterfaceLayout layout;
                layout.update(run.engine, s.width, s.height);
                check(std::string(m.name) + " at " + std::to_string(static_cast<int>(s.width)) + "x" +
                          std::to_string(static_cast<int>(s.height)),
                      layout, pressables(layout));
            }
        }
    }

    GamePlayRun run;
};

// Driving, with each control mode shown, on wide, usual and narrow screens: no two things
// the player presses lie over each other, and each is a finger's width at least.
TEST_F(GamePlayLayoutTest, WhileDrivingNoTwoControlsOverlapInAnyControlModeOrAspect) {
    inEveryModeAndScreen([](const std::string& where, const InterfaceLayout& layout, const auto& controls) {
        ASSERT_GT(controls.size(), 10u) << where;
        for (const auto* c : controls) {
            EXPECT_GE(std::min(c->rect.width(), c->rect.height()), kFingerReference * layout.scale() - 0.5f)
                << where << ": " << c->object->name() << " is too small to tap";
        }
        for (std::size_t i = 0; i < controls.size(); ++i) {
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(overlap(controls[i]->rect, controls[j]->rect))
                    << where << ": " << controls[i]->object->name() << " over "
                    << controls[j]->object->name();
            }
        }
    });
}

// The route's prompts, the pop-ups of the stop and the subtitles come up while the player
// drives: none of them may lie over a control, where it would hide it.
TEST_F(GamePlayLayoutTest, PromptsAndSubtitlesLieOverNoControl) {
    GameManager& gm = this->gm();
    std::vector<SceneObject*> prompts = {gm.turnRightUi, gm.turnLeftUi, gm.warningUi, gm.speedUi,
                                         gm.coinUi, gm.txt};
    for (SceneObject* c : gm.comments) prompts.push_back(c);
    for (SceneObject* p : prompts) {
        ASSERT_NE(p, nullptr);
        p->setActive(true);
    }
    inEveryModeAndScreen([&](const std::string& where, const InterfaceLayout& layout, const auto& controls) {
        for (SceneObject* p : prompts) {
            const auto* placed = layout.find(*p);
            ASSERT_NE(placed, nullptr) << p->name();
            for (const auto* c : controls) {
                EXPECT_FALSE(overlap(placed->rect, c->rect))
                    << where << ": " << p->name() << " over " << c->object->name();
            }
        }
    });
}

// The dialogs of the gameplay scene, each shown alone: nothing on them lies over anything
// else on them, and all of each is on the screen.
TEST_F(GamePlayLayoutTest, EveryDialogHasItsTextAndButtonsApartAndFingerSizedAtAnyAspect) {
    GameManager& gm = this->gm();
    const std::vector<SceneObject*> dialogs = {gm.pausePanel, gm.completePanel, gm.failPanel,
                                               gm.finePanel, gm.watchAdPanel, gm.driverInstruction};
    for (SceneObject* d : dialogs) ASSERT_NE(d, nullptr);
    for (SceneObject* d : dialogs) {
        for (SceneObject* other : dialogs) other->setActive(other == d);
        expectNothingOverlaps(run.engine, *d, d->name());
        expectFingerSized(run.engine, *d, d->name());
    }
}

}  // namespace
}  // namespace bd::test
