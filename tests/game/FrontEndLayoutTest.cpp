/*
 * Holds the front end's screens against two shared layout checks, one for elements that overlap
 * and one for controls big enough for a finger. The main menu test opens one panel at a time and
 * goes through the profile page by page, while the character selection test checks its whole
 * canvas at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/MainMenuManager.h"
#include "Scripts/SavedKeys.h"
#include "content/CharacterSelectionScene.h"
#include "platform/core/SceneObject.h"
#include "tests/game/LayoutChecks.h"
#include "tests/game/MainMenuFixture.h"

namespace bd::test {
namespace {

// Each panel of the main menu shown alone, as its button shows it.
TEST(FrontEndLayout, EveryMainMenuScreenHasItsTextAndControlsApartAndFingerSizedAtAnyAspect) {
    MainMenuRun run;
    // These values are saved before startMenu so that the menu finds them when it starts.
    run.store().setInt(keys::Privacy, 1);
    run.store().setInt(keys::ProSave, 1);
    run.store().setInt(keys::Profile, 1);
    run.startMenu();
    MainMenuManager& menu = run.menu();
    std::vector<SceneObject*> panels = {menu.MainMenuPannel, menu.ProfilePanel, menu.privacyPannel,
                                        menu.modePanel,      menu.weatherPanel, menu.levelPanel,
                                        menu.levelPanelTwo,  menu.settingPanel, menu.exitPanel,
                                        menu.spinPannel};
    // A panel that is not set ends the test here, before showOnly dereferences it.
    for (SceneObject* p : panels) ASSERT_NE(p, nullptr);
    const auto showOnly = [&](SceneObject* shown) {
        for (SceneObject* p : panels) p->setActive(p == shown);
    };
    for (SceneObject* p : panels) {
        // The profile is left out because its pages have to be opened one by one, which the loop
        // at the end does.
        if (p == menu.ProfilePanel) continue;
        showOnly(p);
        expectNothingOverlaps(run.engine, *p, p->name());
        expectFingerSized(run.engine, *p, p->name());
    }
    // The profile, page by page.
    showOnly(menu.ProfilePanel);
    for (SceneObject* page : menu.Profile) {
        // The checks take in the whole profile panel, so the other pages are hidden to keep them
        // from counting as overlaps.
        for (SceneObject* other : menu.Profile) other->setActive(other == page);
        expectNothingOverlaps(run.engine, *menu.ProfilePanel, page->name());
        expectFingerSized(run.engine, *menu.ProfilePanel, page->name());
    }
}

TEST(FrontEndLayout, CharacterSelectionHasItsTextAndControlsApartAndFingerSizedAtAnyAspect) {
    GameRun run;
    run.engine.scenes().addToBuild("CharachterSelection", buildCharacterSelectionScene);
    run.engine.start();
    run.host.runFrames(1);
    SceneObject* canvas = run.engine.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    expectNothingOverlaps(run.engine, *canvas, "character selection");
    expectFingerSized(run.engine, *canvas, "character selection");
}

}  // namespace
}  // namespace bd::test
