#include <gtest/gtest.h>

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

namespace bd::test {
namespace {

bool overlap(const UiRect& a, const UiRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// What the player can press on the screen as laid out: pressable buttons and touch controls.
std::vector<const InterfaceLayout::Placed*> pressables(const InterfaceLayout& layout) {
    std::vector<const InterfaceLayout::Placed*> found;
    for (const auto& p : layout.widgets()) {
        const Button* b = p.object->getComponent<Button>();
        if ((b && b->pressable()) || p.object->getComponent<TouchControl>()) found.push_back(&p);
    }
    return found;
}

// Driving, with each control mode shown, on a wide, a usual and a narrow screen: no two
// things the player presses lie over each other.
TEST(GamePlayLayout, WhileDrivingNoTwoControlsOverlapInAnyControlModeOrAspect) {
    GamePlayRun run;
    run.store().setInt(keys::Intro, 1);
    run.startLevel(mode::City, 0);
    run.host.runFrames(1);
    GameManager& gm = run.gm();
    gm.vihcleIndex = 0;
    gm.PickVihcles();
    gm.kivoUI->setActive(true);
    if (gm.carOneBtn) gm.carOneBtn->setActive(true);
    struct Screen {
        float width, height;
    };
    const Screen screens[] = {{1920, 1080}, {2340, 1080}, {1440, 1080}, {1280, 720}};
    struct Mode {
        const char* name;
        void (GameManager::*choose)();
    };
    for (const Mode& m : {Mode{"wheel", &GameManager::Steering}, Mode{"buttons", &GameManager::Touch},
                          Mode{"tilt", &GameManager::Tilt}}) {
        (gm.*m.choose)();
        for (const Screen& s : screens) {
            InterfaceLayout layout;
            layout.update(run.engine, s.width, s.height);
            const auto controls = pressables(layout);
            ASSERT_GT(controls.size(), 10u) << m.name;
            for (std::size_t i = 0; i < controls.size(); ++i) {
                for (std::size_t j = i + 1; j < controls.size(); ++j) {
                    EXPECT_FALSE(overlap(controls[i]->rect, controls[j]->rect))
                        << m.name << " at " << s.width << "x" << s.height << ": "
                        << controls[i]->object->name() << " over " << controls[j]->object->name();
                }
            }
        }
    }
}

}  // namespace
}  // namespace bd::test
