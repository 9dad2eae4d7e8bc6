/*
 * Checks the main menu's profile panel: what a saved profile shows when the menu starts, how typed
 * names and ages and picked entries reach the store, and how the pages follow one another. Saved
 * values have to be in the store before startMenu, because the restore happens while the menu
 * starts. From there the tests call the menu's operations or type into its fields, then compare
 * the store with what the scene shows. Lists of marks and pictures are read through shownEntry,
 * which reduces a whole list to the one entry visible in it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Scripts/MainMenuManager.h"
#include "Scripts/SavedKeys.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/game/MainMenuFixture.h"

namespace bd::test {
namespace {

// Builds the name a list entry goes by in the scene: entry("AvatarTick", 4) gives "AvatarTick[4]".
std::string entry(const char* field, int index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

// The one shown entry of a list the scene builds with `count` entries, or none.
std::optional<int> shownEntry(MainMenuRun& run, const char* field, int count) {
    // The result has three forms: an index, empty when all entries are hidden, and -1 when two or
    // more show. No test expects -1, so a choice that forgets to hide the previous entry fails
    // every comparison.
    std::optional<int> shown;
    for (int i = 0; i < count; ++i) {
        if (!run.shown(entry(field, i))) continue;
        if (shown) return -1;  // more than one: never what a choice shows
        shown = i;
    }
    return shown;
}

// Counts over all the lines logged so far in the run, so a caller wanting an exact number needs a
// fresh run.
int noEntryWarnings(const MainMenuRun& run) {
    int n = 0;
    for (const LogLine& line : run.logLines->lines())
        n += line.level == LogLevel::Warning && line.text.find("has no entry") != std::string::npos;
    return n;
}

// Valid indices run from 0 to one less than the count, which makes kAvatars itself, 6, the first
// avatar index beyond the lists.
constexpr int kAvatars = 6, kFlags = 6, kCompanies = 4;
constexpr const char* kAvatarPlaces[] = {"Panel1Avatars", "Panel2Avatars", "Panel3Avatars",
                                         "Panel4Avatars", "Panel5Avatars", "Panel6Avatars",
                                         "Panel7Avatars"};

// The first row of optionals is what goes into the store, an empty one leaving its key unwritten.
// The second row is what shownEntry must return, an empty one meaning that nothing in that list
// shows.
struct Restore {
    const char* name;
    std::optional<int> avatar, flag, force, gender;
    std::optional<int> tick, image, places, flagShown, companyShown, genderShown;
    bool warns;
};

// With nothing chosen, the ticks and pictures fall back to entry 1, the flag to 3, the company to
// 2 and the gender to 0, but the seven avatar places stay empty. The "every choice" row stores 0
// for the avatar to show that 0 is a real choice and not taken for a missing one.
TEST(ProfileRestore, ASavedProfileShowsItsChoicesOrTheDefaultEntries) {
    const Restore cases[] = {
        {"nothing chosen", {}, {}, {}, {}, 1, 1, {}, 3, 2, 0, false},
        {"avatar 4", 4, {}, {}, {}, 4, 4, 4, 3, 2, 0, false},
        {"every choice", 0, 5, 3, 1, 0, 0, 0, 5, 3, 1, false},
        // Stored indices the lists do not reach select nothing, with a warning.
        {"indices beyond the lists", 99, 6, -1, 2, {}, {}, {}, {}, {}, {}, true},
    };
    for (const Restore& c : cases) {
        SCOPED_TRACE(c.name);
        MainMenuRun run;
        // This key is what makes the menu restore the choices; without it, a stored avatar is not
        // shown at all.
        run.store().setInt(keys::ProSave, 1);
        run.store().setInt(keys::Privacy, 1);
        if (c.avatar) run.store().setInt(keys::Avatar, *c.avatar);
        if (c.flag) run.store().setInt(keys::Flag, *c.flag);
        if (c.force) run.store().setInt(keys::Force, *c.force);
        if (c.gender) run.store().setInt(keys::Gender, *c.gender);
        run.startMenu();
        EXPECT_EQ(shownEntry(run, "AvatarTick", kAvatars), c.tick);
        EXPECT_EQ(shownEntry(run, "Avatar", kAvatars), c.image);
        for (const char* place : kAvatarPlaces)
            EXPECT_EQ(shownEntry(run, place, kAvatars), c.places) << place;
        EXPECT_EQ(shownEntry(run, "FlagSelection", kFlags), c.flagShown);
        EXPECT_EQ(shownEntry(run, "companySelect", kCompanies), c.companyShown);
        EXPECT_EQ(shownEntry(run, "GenderTick", 2), c.genderShown);
        EXPECT_TRUE(run.shown("ProfilePanel"));  // a later app start greets with it
        // AvatarTick, Avatar, FlagSelection, companySelect and GenderTick each say so.
        EXPECT_EQ(noEntryWarnings(run), c.warns ? 5 : 0);
    }
}

// Avatar 3 is stored but the profile was never marked complete, so the restore is skipped: no
// avatar tick and no flag show, not even the default ones.
TEST(ProfileRestore, WithoutASaveOnlyThePanelIsAskedFor) {
    MainMenuRun run;
    run.store().setInt(keys::Privacy, 1);
    run.store().setInt(keys::Avatar, 3);
    run.startMenu();
    EXPECT_TRUE(run.shown("ProfilePanel"));
    EXPECT_EQ(shownEntry(run, "AvatarTick", kAvatars), std::nullopt);
    EXPECT_EQ(shownEntry(run, "FlagSelection", kFlags), std::nullopt);
}

TEST(ProfileInputs, NamesAreStoredOnEveryEditAndTheAgeOnlyAsANumber) {
    MainMenuRun run;
    run.startMenu();
    MainMenuManager& menu = run.menu();
    menu.firstNameInput->userEdit("Ann");
    menu.lastNameInput->userEdit("Lee");
    EXPECT_EQ(run.store().getString(keys::NameFirst), "Ann");
    EXPECT_EQ(run.store().getString(keys::NameLast), "Lee");
    for (Text* label : menu.firstNameMain) EXPECT_EQ(label->text(), "Ann");
    for (Text* label : menu.lastNameMain) EXPECT_EQ(label->text(), "Lee");
    // Clearing a name is an edit like any other: the key stays in the store with an empty value,
    // and every label is emptied too. The age behaves differently below.
    menu.firstNameInput->userEdit("");
    EXPECT_TRUE(run.store().hasKey(keys::NameFirst));
    EXPECT_EQ(run.store().getString(keys::NameFirst), "");
    for (Text* label : menu.firstNameMain) EXPECT_EQ(label->text(), "");

    struct Edit {
        const char* typed;
        const char* field;  // what the integer-only field keeps
        int stored;
        const char* shown;
    };
    // The rows run in order on one menu, so each starts from the age the row before it left. That
    // is why the last three expect -5: it was stored by the "-5" row and none of them holds a
    // number to replace it.
    const Edit edits[] = {
        {"0042", "0042", 42, "42"},  // the field keeps what was typed
        {"42", "42", 42, "42"},     {"-5", "-5", -5, "-5"},
        {"", "", -5, "-5"},    // clearing keeps the last age
        {"-", "-", -5, "-5"},  // a lone sign is no number
        {"ab", "", -5, "-5"},  // filtered to nothing
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.typed);
        menu.ageInput->userEdit(e.typed);
        EXPECT_EQ(menu.ageInput->text(), e.field);
        // No row expects 999, so an age that was never stored cannot pass for a stored one.
        EXPECT_EQ(run.store().getInt(keys::Age, 999), e.stored);
        EXPECT_EQ(menu.AgeText->text(), e.shown);
    }
}

// Filling the fields from the store must not count as the user typing, or every start would write
// the same values back.
TEST(ProfileInputs, TheRestoreFillsTheFieldsAndWritesNothingBack) {
    MainMenuRun run;
    run.store().setString(keys::NameFirst, "Ann");
    run.store().setString(keys::NameLast, "");
    run.store().setInt(keys::Age, 42);
    std::vector<std::string> written;
    // Set after the test's own writes, which would otherwise be recorded, and before startMenu,
    // whose writes are the ones of interest. Save events are left out because they are not writes
    // to a key.
    run.store().setObserver([&](const PrefChange& c) {
        if (c.kind != PrefChangeKind::Save) written.push_back(c.key);
    });
    run.startMenu();
    MainMenuManager& menu = run.menu();
    EXPECT_EQ(menu.firstNameInput->text(), "Ann");
    EXPECT_EQ(menu.lastNameInput->text(), "");
    EXPECT_EQ(menu.ageInput->text(), "42");
    EXPECT_EQ(menu.AgeText->text(), "42");
    for (Text* label : menu.firstNameMain) EXPECT_EQ(label->text(), "Ann");
    // The start may write other keys; only the three that the fields edit are barred.
    for (const std::string& key : written) {
        EXPECT_NE(key, keys::NameFirst);
        EXPECT_NE(key, keys::NameLast);
        EXPECT_NE(key, keys::Age);
    }
    EXPECT_EQ(menu.ageInput->contentType, InputField::ContentType::IntegerNumber);
}

// A choice both moves the mark and stores the index, and the index is stored even when the list
// has no such entry: 6 for the avatar and 9 for the force.
TEST(ProfileChoices, EachChoiceShowsOnlyItsMarkAndStoresItsIndex) {
    MainMenuRun run;
    run.startMenu();
    MainMenuManager& menu = run.menu();
    menu.AvatarSelect(5);
    EXPECT_EQ(shownEntry(run, "AvatarTick", kAvatars), 5);
    for (const char* place : kAvatarPlaces) EXPECT_EQ(shownEntry(run, place, kAvatars), 5);
    EXPECT_EQ(shownEntry(run, "Avatar", kAvatars), std::nullopt);  // not the choice's to show
    menu.AvatarSelect(kAvatars);  // beyond the lists: every entry hidden, no warning
    EXPECT_EQ(shownEntry(run, "AvatarTick", kAvatars), std::nullopt);
    EXPECT_EQ(run.store().getInt(keys::Avatar, 0), kAvatars);

    // Two picks in a row, so that the first mark has to be hidden again. Were entry 1 still
    // showing beside 4, shownEntry would return -1.
    menu.flagSelect(1);
    menu.flagSelect(4);
    EXPECT_EQ(shownEntry(run, "FlagSelection", kFlags), 4);
    EXPECT_EQ(run.store().getInt(keys::Flag, 0), 4);
    menu.ForceSelect(3);
    EXPECT_EQ(shownEntry(run, "companySelect", kCompanies), 3);
    menu.ForceSelect(9);  // hidden all, warned, stored as the button passed it
    EXPECT_EQ(shownEntry(run, "companySelect", kCompanies), std::nullopt);
    EXPECT_EQ(run.store().getInt(keys::Force, 0), 9);
    EXPECT_TRUE(run.logged(LogLevel::Warning,
                           "MainMenuManager: 'companySelect' has no entry 9 (it has 4); nothing is "
                           "selected"));

    // Male is stored as 1 and Female as 0. Each read passes the opposite value as its default, so
    // a missing key would fail the check.
    menu.Male();
    EXPECT_EQ(shownEntry(run, "GenderTick", 2), 1);
    EXPECT_EQ(run.store().getInt(keys::Gender, 0), 1);
    menu.Female();
    EXPECT_EQ(shownEntry(run, "GenderTick", 2), 0);
    EXPECT_EQ(run.store().getInt(keys::Gender, 1), 0);
}

TEST(ProfileSave, MarksTheProfileCompleteAndSavesTheStore) {
    MainMenuRun run;
    run.startMenu();
    int saves = 0;
    // Watching starts only after the menu is up, so the count holds the saves made by proSave
    // alone.
    run.store().setObserver([&](const PrefChange& c) { saves += c.kind == PrefChangeKind::Save; });
    run.menu().proSave();
    // With no avatar chosen, saving shows entry 2, whereas a restore at start falls back to entry
    // 1. The fallback is only shown: the Avatar key stays unwritten.
    EXPECT_EQ(shownEntry(run, "AvatarTick", kAvatars), 2);  // never chosen: entry 2 here
    EXPECT_EQ(shownEntry(run, "Avatar", kAvatars), 2);
    EXPECT_EQ(shownEntry(run, "FlagSelection", kFlags), 3);
    EXPECT_FALSE(run.store().hasKey(keys::Avatar));
    EXPECT_EQ(run.store().getInt(keys::ProSave, 0), 1);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(run.shown("ProfilePanel"));
    EXPECT_TRUE(run.shown("MainMenuPannel"));
}

// Page 3 stays under the cover for 8 s, with an interstitial asked for at the 4th second.
TEST(ProfilePages, TheFourthPageComesAfterTheLoadingCover) {
    MainMenuRun run;
    run.startMenu();
    MainMenuManager& menu = run.menu();
    menu.proNext();
    menu.proNext2();
    menu.proNext3();
    ASSERT_TRUE(run.shown("Profile[3]"));
    // Counted from here, so that any interstitial shown on the way to page 3 does not matter.
    const int before = run.interstitialsShown;
    menu.proNext4();
    EXPECT_TRUE(run.shown("loadingPanel"));
    // At 60 frames a second, 240 frames are the 4 s after which the interstitial is due. The next
    // 239 bring the total to 479, one short of 8 s, so page 3 must still be there; the 480th frame
    // lifts the cover and turns the page.
    run.host.runFrames(240);
    EXPECT_EQ(run.interstitialsShown, before + 1);
    run.host.runFrames(239);
    EXPECT_TRUE(run.shown("Profile[3]"));
    run.host.runFrames(1);
    EXPECT_FALSE(run.shown("loadingPanel"));
    EXPECT_FALSE(run.shown("Profile[3]"));
    EXPECT_TRUE(run.shown("Profile[4]"));
    menu.proNext5();
    EXPECT_TRUE(run.shown("Profile[5]"));
    // ProfileButton goes from the last page straight back to the first, hiding the one it left.
    menu.ProfileButton();
    EXPECT_TRUE(run.shown("Profile[0]"));
    EXPECT_FALSE(run.shown("Profile[5]"));
}

// Going two pages in first gives OpenProfile something to undo. No frame runs before the checks,
// so the panel and its pages have to switch within the call itself.
TEST(ProfilePages, OpenProfileStartsAgainOnTheFirstPage) {
    MainMenuRun run;
    run.startMenu();
    MainMenuManager& menu = run.menu();
    menu.BackProfile();
    menu.proNext();
    menu.proNext2();
    menu.OpenProfile();
    EXPECT_TRUE(run.shown("ProfilePanel"));
    EXPECT_TRUE(run.shown("Profile[0]"));
    EXPECT_FALSE(run.shown("Profile[1]"));
    EXPECT_FALSE(run.shown("Profile[2]"));
}

// The fields are wired to the menu that started; once it is gone an edit reaches nothing.
TEST(ProfileInputs, AFieldThatOutlivesItsMenuWritesNothing) {
    MainMenuRun run;
    run.startMenu();
    // Taken while the menu still exists, since run.menu() is no way to reach the field afterwards.
    // The field is an object apart from the menu's, so the pointer stays good when that one is
    // destroyed.
    InputField* first = run.menu().firstNameInput;
    run.named("MainMenuManager").destroy();
    // Gives the destruction a frame to take effect before the edit.
    run.host.runFrames(1);
    first->userEdit("Ann");
    EXPECT_FALSE(run.store().hasKey(keys::NameFirst));
}

}  // namespace
}  // namespace bd::test
