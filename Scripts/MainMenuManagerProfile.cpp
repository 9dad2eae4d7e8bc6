#include <string>

#include "Scripts/MainMenuManager.h"
#include "Scripts/ProfileAge.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

// The player profile: six pages stepped through in order, every choice and every name
// stored the moment it is made, and a save that only marks the profile as complete.

namespace bd {

namespace {
// Entries the restore and the save show when the player never chose one.
constexpr int kDefaultFlag = 3;
constexpr int kDefaultCompany = 2;
constexpr int kRestoredAvatar = 1;
constexpr int kSavedAvatar = 2;

// A choice's stored index, or the entry shown when none was made.
int storedOr(const PreferenceStore& store, const char* key, int fallback) {
    return store.hasKey(key) ? store.getInt(key, 0) : fallback;
}
}  // namespace

void MainMenuManager::buildProfileAvatarPanels() {
    profileAvtarPanels = {&Panel1Avatars, &Panel2Avatars, &Panel3Avatars, &Panel4Avatars,
                          &Panel5Avatars, &Panel6Avatars, &Panel7Avatars};
}

void MainMenuManager::showProfilePage(int page, bool shown) {
    if (SceneObject* p = missing_.entry(Profile, page, "Profile")) p->setActive(shown);
}

// A stored index the list does not reach selects nothing; the warning names the list.
void MainMenuManager::showEntry(const std::vector<SceneObject*>& list, int index,
                                const char* field) {
    if (SceneObject* entry = missing_.entry(list, index, field)) entry->setActive(true);
}

// Lists of any length are allowed: an index a list does not reach leaves it all hidden.
void MainMenuManager::showOnly(const std::vector<SceneObject*>& list, int index,
                               const char* field) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (missing_.has(list[i], field)) list[i]->setActive(static_cast<int>(i) == index);
    }
}

// Pages.

void MainMenuManager::OpenProfile() {
    showProfilePage(0, true);
    showProfilePage(1, false);
    showProfilePage(2, false);
    show(ProfilePanel, true, "ProfilePanel");
}

void MainMenuManager::ProfileButton() {
    show(ProfilePanel, true, "ProfilePanel");
    show(MainMenuPannel, false, "MainMenuPannel");
    showProfilePage(0, true);
    showProfilePage(5, false);
}

void MainMenuManager::proNext() {
    showProfilePage(0, false);
    showProfilePage(1, true);
}
void MainMenuManager::proNext2() {
    showProfilePage(1, false);
    showProfilePage(2, true);
}
void MainMenuManager::proNext3() {
    showProfilePage(2, false);
    showProfilePage(3, true);
}
void MainMenuManager::proNext4() {
    startSequence(Delay());
}
void MainMenuManager::proNext5() {
    showProfilePage(4, false);
    showProfilePage(5, true);
}

// Page 4 comes after the loading cover and its interstitial request, like the menu's
// other covers.
Sequence MainMenuManager::Delay() {
    return coverWithInterstitial(&MainMenuManager::showProfilePageFour);
}

void MainMenuManager::showProfilePageFour() {
    showProfilePage(3, false);
    showProfilePage(4, true);
}

// Choices.

void MainMenuManager::Female() {
    showOnly(GenderTick, 0, "GenderTick");
    prefs(engine()).setInt(keys::Gender, 0);
}

void MainMenuManager::Male() {
    showOnly(GenderTick, 1, "GenderTick");
    prefs(engine()).setInt(keys::Gender, 1);
}

void MainMenuManager::AvatarSelect(int AIndex) {
    showOnly(AvatarTick, AIndex, "AvatarTick");
    static constexpr const char* kPlaces[] = {"Panel1Avatars", "Panel2Avatars", "Panel3Avatars",
                                              "Panel4Avatars", "Panel5Avatars", "Panel6Avatars",
                                              "Panel7Avatars"};
    for (std::size_t i = 0; i < profileAvtarPanels.size(); ++i) {
        showOnly(*profileAvtarPanels[i], AIndex, i < 7 ? kPlaces[i] : "profileAvtarPanels");
    }
    prefs(engine()).setInt(keys::Avatar, AIndex);
}

void MainMenuManager::flagSelect(int FIndex) {
    showOnly(FlagSelection, -1, "FlagSelection");
    showEntry(FlagSelection, FIndex, "FlagSelection");
    prefs(engine()).setInt(keys::Flag, FIndex);
}

void MainMenuManager::ForceSelect(int FIndex) {
    showOnly(companySelect, -1, "companySelect");
    showEntry(companySelect, FIndex, "companySelect");
    prefs(engine()).setInt(keys::Force, FIndex);
}

// Inputs. Names are stored on every edit, the empty text too; the age only when it reads
// as a number, so clearing the field keeps the last age stored.

void MainMenuManager::OnNameChanged(const std::string& newName) {
    prefs(engine()).setString(keys::NameFirst, newName);
    setTexts(firstNameMain, newName);
}

void MainMenuManager::OnNameChangedLast(const std::string& newName) {
    prefs(engine()).setString(keys::NameLast, newName);
    setTexts(lastNameMain, newName);
}

void MainMenuManager::OnNameChangedAge(const std::string& newAges) {
    const std::optional<int> age = parseAge(newAges);
    if (!age) return;
    prefs(engine()).setInt(keys::Age, *age);
    if (missing_.has(AgeText, "AgeText")) AgeText->setText(std::to_string(*age));
}

// Start-up.

// Only the choices are shown again; entries not named keep what the scene gave them.
void MainMenuManager::restoreProfile() {
    PreferenceStore& store = prefs(engine());
    if (!store.hasKey(keys::ProSave)) return;  // the panel is already asked for
    showEntry(FlagSelection, storedOr(store, keys::Flag, kDefaultFlag), "FlagSelection");
    showEntry(companySelect, storedOr(store, keys::Force, kDefaultCompany), "companySelect");
    showEntry(GenderTick, store.getInt(keys::Gender, 0), "GenderTick");
    if (store.hasKey(keys::Avatar)) {
        const int avatar = store.getInt(keys::Avatar, 0);
        showEntry(AvatarTick, avatar, "AvatarTick");
        showEntry(Avatar, avatar, "Avatar");
        AvatarSelect(avatar);
    } else {
        showEntry(AvatarTick, kRestoredAvatar, "AvatarTick");
        showEntry(Avatar, kRestoredAvatar, "Avatar");
    }
}

// The stored texts go back into the fields before the handlers listen, so the restore
// writes nothing back.
void MainMenuManager::restoreNamesAndWireInputs() {
    PreferenceStore& store = prefs(engine());
    if (store.hasKey(keys::NameFirst)) {
        const std::string name = store.getString(keys::NameFirst);
        if (missing_.has(firstNameInput, "firstNameInput")) firstNameInput->setText(name);
        setTexts(firstNameMain, name);
    }
    if (store.hasKey(keys::NameLast)) {
        const std::string name = store.getString(keys::NameLast);
        if (missing_.has(lastNameInput, "lastNameInput")) lastNameInput->setText(name);
        setTexts(lastNameMain, name);
    }
    if (store.hasKey(keys::Age)) {
        const std::string age = std::to_string(store.getInt(keys::Age, 0));
        if (missing_.has(ageInput, "ageInput")) ageInput->setText(age);
        if (missing_.has(AgeText, "AgeText")) AgeText->setText(age);
    }
    // The fields may outlive this behaviour within the scene: a handler of a destroyed
    // menu does nothing.
    const Handle<MainMenuManager> self = handleAs<MainMenuManager>();
    using Handler = void (MainMenuManager::*)(const std::string&);
    const auto listen = [&](InputField* field, const char* name, Handler handler) {
        if (!missing_.has(field, name)) return;
        field->addOnValueChanged([self, handler](const std::string& text) {
            if (MainMenuManager* menu = self.get()) (menu->*handler)(text);
        });
    };
    listen(firstNameInput, "firstNameInput", &MainMenuManager::OnNameChanged);
    listen(lastNameInput, "lastNameInput", &MainMenuManager::OnNameChangedLast);
    listen(ageInput, "ageInput", &MainMenuManager::OnNameChangedAge);
    if (ageInput) ageInput->setContentType(InputField::ContentType::IntegerNumber);
}

// The save looks at nothing the player typed: a profile may be saved with empty names,
// no age and no choice made.
void MainMenuManager::proSave() {
    PreferenceStore& store = prefs(engine());
    const int avatar = storedOr(store, keys::Avatar, kSavedAvatar);
    showEntry(AvatarTick, avatar, "AvatarTick");
    showEntry(Avatar, avatar, "Avatar");
    showEntry(FlagSelection, storedOr(store, keys::Flag, kDefaultFlag), "FlagSelection");
    show(ProfilePanel, false, "ProfilePanel");
    show(MainMenuPannel, true, "MainMenuPannel");
    store.setInt(keys::ProSave, 1);
    store.save();
}

}  // namespace bd
