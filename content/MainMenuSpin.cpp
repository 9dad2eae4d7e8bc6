#include "Scripts/MainMenuManager.h"
#include "content/MainMenuParts.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The wheel inside the spin screen. The artwork puts segment k under the fixed pointer
// when the wheel stands between minus k × 45 and minus (k + 1) × 45 degrees, so the prize shown is
// the prize paid.

namespace bd {

void buildSpinContents(MainMenuBuild& build) {
    MainMenuManager& menu = build.menu;
    SceneObject& roll = *menu.spinRollPanel;
    SceneObject& wheel = roll.addChild("wheel");
    wheel.addComponent<Image>().sprite = "wheel_8_segments";
    menu.wheel = &wheel;
    roll.addChild("pointer").addComponent<Image>().sprite = "wheel_pointer";
    menu.cashPrizes = {100, 500, 200, 1000, 150, 300, 250, 2000};
    menu.timerText = &menuLabel(roll, "timerText", "Ready!");
    menu.spinButton = &menuButton(roll, "spinButton", "Spin", menu, "OnSpinButton").object();
    menu.coinReward = &menuLabel(*menu.spinCongratePanel, "coinReward", "0");
}

}  // namespace bd
