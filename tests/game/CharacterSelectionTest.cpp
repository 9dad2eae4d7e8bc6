/*
 * Tests character selection in a bare scene and in the real one. The paging test builds a scene
 * from three numbers, turns one step and compares the index, the entries left active and the
 * warnings logged. Of the tests on the real selection scene, one compares its list sizes with
 * those of the gameplay scene, and the other selects twice and counts gameplay loads as time
 * passes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/CharacterSelection.h"
#include "Scripts/GameManager.h"
#include "Scripts/SavedKeys.h"
#include "content/CharacterSelectionScene.h"
#include "content/GamePlayScene.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PreferenceStore.h"
#include "tests/game/GameFixture.h"

namespace bd::test {
namespace {

// `count` characters with `cards` information cards and as many effects, the entries at
// `start` shown as built, as a scene would set them.
struct Ring {
    // cards may differ from count and start may lie outside the ring; that is how the faulty
    // scenes are described.
    int count, cards, start;
};

// Builds the scene and runs one frame in the constructor, so a test can page straight away. The
// engine's scene owns the component that sel points to.
class SelectionRun : public GameRun {
  public:
    explicit SelectionRun(Ring ring) {
        engine.scenes().addToBuild("Ring", [this, ring](Scene& s) {
            sel = &s.createRoot("Selection").addComponent<CharacterSelection>();
            sel->currentIndex = ring.start;
            SceneObject& root = s.createRoot("Entries");
            auto fill = [&](std::vector<SceneObject*>& list, const char* field, int n) {
                for (int i = 0; i < n; ++i) {
                    SceneObject& e = root.addChild(field + std::to_string(i));
                    // A start outside the list matches no entry, so a start of 6 in a ring of 4
                    // leaves everything hidden at first.
                    e.setActive(i == ring.start);
                    list.push_back(&e);
                }
            };
            fill(sel->characters, "c", ring.count);
            fill(sel->information, "i", ring.cards);
            // The effects take the card count too, which lets shown() index both lists after
            // checking the bound of one.
            fill(sel->particle, "p", ring.cards);
        });
        engine.start();
        host.runFrames(1);
    }
    // The characters shown; every card and effect there is must match its character.
    std::vector<int> shown() const {
        std::vector<int> on;
        for (std::size_t i = 0; i < sel->characters.size(); ++i) {
            const bool active = sel->characters[i]->activeSelf();
            if (active) on.push_back(static_cast<int>(i));
            // With 4 characters and 2 cards, characters 2 and 3 have no card or effect, so only
            // their own state is read.
            if (i < sel->information.size()) {
                EXPECT_EQ(sel->information[i]->activeSelf(), active) << "card " << i;
                EXPECT_EQ(sel->particle[i]->activeSelf(), active) << "effect " << i;
            }
        }
        return on;
    }
    int warnings() const {
        int n = 0;
        // The bare scene has no wallet labels; only the lists' warnings count here.
        for (const auto& line : logLines->lines())
            n += line.level == LogLevel::Warning && line.text.find("'coin'") == std::string::npos &&
                 line.text.find("'dimond'") == std::string::npos;
        return n;
    }
    CharacterSelection* sel = nullptr;
};

TEST(CharacterSelectionPaging, PagesAroundTheRingAndGuardsListsThatDoNotMatch) {
    struct Case {
        const char* what;
        Ring ring;
        bool next;
        int index;
        std::vector<int> shown;
        bool warns;
    };
    // For the starts outside the ring the expected index is what wrapping gives: 6 and -2 both
    // fall on 2 in a ring of 4, and one step on is 3. The short card list moves from 1 to 2, where
    // there is a character but only cards 0 and 1, hence its warning.
    const Case cases[] = {
        {"after the last comes the first", {4, 4, 3}, true, 0, {0}, false},
        {"before the first comes the last", {4, 4, 0}, false, 3, {3}, false},
        {"one step on", {4, 4, 1}, true, 2, {2}, false},
        {"one step back", {4, 4, 2}, false, 1, {1}, false},
        {"a lone character stays shown going on", {1, 1, 0}, true, 0, {0}, false},
        {"a lone character stays shown going back", {1, 1, 0}, false, 0, {0}, false},
        // Scene faults: warned about and skipped instead of reaching past a list.
        {"a short card list", {4, 2, 1}, true, 2, {2}, true},
        {"a starting index past the ring", {4, 4, 6}, true, 3, {3}, true},
        {"a starting index below the ring", {4, 4, -2}, true, 3, {3}, true},
        {"no characters at all", {0, 0, 0}, true, 0, {}, true},
        {"no characters at all, going back", {0, 0, 0}, false, 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectionRun run(c.ring);
        if (c.next) {
            run.sel->NextCharacter();
        } else {
            run.sel->PreviousCharacter();
        }
        EXPECT_EQ(run.sel->currentIndex, c.index);
        EXPECT_EQ(run.shown(), c.shown);
        // Only the presence of a warning is compared, so how often a fault is reported does not
        // matter.
        EXPECT_EQ(run.warnings() > 0, c.warns);
    }
}

TEST(CharacterSelectionScene, OffersAsManyDriversAsTheGameplaySceneSeats) {
    GameRun run;
    run.engine.scenes().addToBuild("CharachterSelection", buildCharacterSelectionScene);
    run.engine.scenes().addToBuild("GamePlay", buildGamePlayScene);
    run.engine.start();
    auto* sel = run.engine.findObjectOfType<CharacterSelection>(true);
    ASSERT_NE(sel, nullptr);
    const std::size_t drivers = sel->characters.size();
    EXPECT_EQ(sel->information.size(), drivers);
    EXPECT_EQ(sel->particle.size(), drivers);

    // The size was copied into drivers beforehand, so nothing below reads sel once the next scene
    // is loaded.
    run.engine.scenes().loadNow(run.engine.scenes().buildIndexOf("GamePlay"));
    auto* gm = run.engine.findObjectOfType<GameManager>(true);
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->characters.size(), drivers);
    for (const auto& bus : gm->buses) EXPECT_EQ(bus.drivers.size(), drivers);
}

TEST(CharacterSelectionScene, SelectingTwiceLoadsTheGameplaySceneOnceAtEightSeconds) {
    GameRun run;
    run.engine.scenes().addToBuild("CharachterSelection", buildCharacterSelectionScene);
    int gamePlayLoads = 0;
    // This builder only counts, so loads can be observed without building the real gameplay scene.
    run.engine.scenes().addToBuild("GamePlay", [&](Scene&) { ++gamePlayLoads; });
    run.engine.start();
    run.host.runFrames(1);
    auto* sel = run.engine.findObjectOfType<CharacterSelection>();
    sel->SelectCharacter();
    run.host.runSeconds(1);
    sel->NextCharacter();
    sel->SelectCharacter();
    // The later selection overwrites the saved one: one page on from the start gives 1.
    EXPECT_EQ(prefs(run.engine).getInt(keys::SelectedCharacter), 1);
    // This makes 8 seconds since the first selection but only 7 since the second, whose own load
    // would fall at second 9. The last check, at second 10, is past that.
    run.host.runSeconds(7);
    EXPECT_EQ(gamePlayLoads, 1);
    // The second sequence went with the scene.
    run.host.runSeconds(2);
    EXPECT_EQ(gamePlayLoads, 1);
}

}  // namespace
}  // namespace bd::test
