#include <string>
#include <string_view>
#include <vector>

#include "Scripts/MainMenuManager.h"
#include "content/MainMenuParts.h"
#include "content/ScreenLayout.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

// The profile's six pages inside the profile panel, and the places around the menu that
// show the player's name and avatar. Entries of a list field are named after the field
// and the index ("AvatarTick[4]"); a choice's button carries its tick or highlight.

namespace bd {

namespace {

constexpr int kAvatars = 6;
constexpr int kFlags = 6;
constexpr int kCompanies = 4;
const char* const kFlagNames[kFlags] = {"Pakistan", "Turkey", "Brazil", "India", "Germany", "USA"};
const char* const kCompanyNames[kCompanies] = {"City Lines", "Mountain Coach", "Green Transit",
                                               "Star Express"};

InputField& inputField(SceneObject& parent, std::string name) {
    SceneObject& o = parent.addChild(std::move(name));
    o.addComponent<Image>().color = {1, 1, 1, 1};
    return o.addComponent<InputField>();
}

// A hidden marker per entry, the shape every tick, highlight and avatar place takes.
SceneObject& marker(SceneObject& parent, const char* field, int index,
                    std::vector<SceneObject*>& list) {
    SceneObject& o = parent.addChild(menuEntryName(field, index));
    o.setActive(false);
    // Avatar places show the avatar's picture over the whole place; every other marker is a
    // tick in its button's corner.
    const bool isAvatar = std::string_view(field).find("Avatar") != std::string_view::npos &&
                          std::string_view(field) != "AvatarTick";
    o.addComponent<Image>().sprite = isAvatar ? "avatar_" + std::to_string(index) : "tick";
    place(o, isAvatar ? filling() : at(1, 1, -12, -12, 64, 64));
    list.push_back(&o);
    return o;
}

// One avatar display place: an image per avatar, only the chosen one shown.
void avatarPlace(SceneObject& parent, const char* field, std::vector<SceneObject*>& list) {
    SceneObject& place = parent.addChild(field);
    for (int i = 0; i < kAvatars; ++i) marker(place, field, i, list);
}

void nameLabels(SceneObject& parent, MainMenuManager& menu) {
    menu.firstNameMain.push_back(&menuLabel(
        parent, menuEntryName("firstNameMain", static_cast<int>(menu.firstNameMain.size())), ""));
    menu.lastNameMain.push_back(&menuLabel(
        parent, menuEntryName("lastNameMain", static_cast<int>(menu.lastNameMain.size())), ""));
}

}  // namespace

void buildProfileContents(MainMenuBuild& build) {
    MainMenuManager& menu = build.menu;
    SceneObject& panel = *menu.ProfilePanel;
    std::vector<SceneObject*> pages;
    for (int i = 0; i < 6; ++i) {
        SceneObject& page = panel.addChild(menuEntryName("Profile", i));
        page.setActive(i == 0);
        pages.push_back(&page);
    }
    menu.Profile = pages;

    // 0: names.
    menuLabel(*pages[0], "Title", "Your name");
    menu.firstNameInput = &inputField(*pages[0], "firstNameInput");
    menu.firstNameInput->placeholder = "First name";
    menu.lastNameInput = &inputField(*pages[0], "lastNameInput");
    menu.lastNameInput->placeholder = "Last name";
    menuButton(*pages[0], "proNext", "Next", menu, "proNext");
    // 1: age.
    menuLabel(*pages[1], "Title", "Your age");
    menu.ageInput = &inputField(*pages[1], "ageInput");
    menu.ageInput->placeholder = "Age in years";
    menuButton(*pages[1], "proNext2", "Next", menu, "proNext2");
    // 2: gender.
    menuLabel(*pages[2], "Title", "You are");
    SceneObject& female = menuButton(*pages[2], "Female", "Female", menu, "Female").object();
    marker(female, "GenderTick", 0, menu.GenderTick);
    SceneObject& male = menuButton(*pages[2], "Male", "Male", menu, "Male").object();
    marker(male, "GenderTick", 1, menu.GenderTick);
    menuButton(*pages[2], "proNext3", "Next", menu, "proNext3");
    // 3: avatar, with one of the seven display places beside the picker.
    menuLabel(*pages[3], "Title", "Pick an avatar");
    for (int i = 0; i < kAvatars; ++i) {
        SceneObject& b = menuButton(*pages[3], menuEntryName("AvatarSelect", i),
                                    "Avatar " + std::to_string(i + 1), menu, "AvatarSelect", i)
                             .object();
        marker(b, "AvatarTick", i, menu.AvatarTick);
    }
    avatarPlace(*pages[3], "Panel1Avatars", menu.Panel1Avatars);
    menuButton(*pages[3], "proNext4", "Next", menu, "proNext4");
    // 4: flag.
    menuLabel(*pages[4], "Title", "Your flag");
    for (int i = 0; i < kFlags; ++i) {
        SceneObject& b = menuButton(*pages[4], menuEntryName("flagSelect", i), kFlagNames[i], menu,
                                    "flagSelect", i)
                             .object();
        marker(b, "FlagSelection", i, menu.FlagSelection);
    }
    avatarPlace(*pages[4], "Panel2Avatars", menu.Panel2Avatars);
    menuButton(*pages[4], "proNext5", "Next", menu, "proNext5");
    // 5: company and the summary.
    menuLabel(*pages[5], "Title", "Your company");
    for (int i = 0; i < kCompanies; ++i) {
        SceneObject& b = menuButton(*pages[5], menuEntryName("ForceSelect", i), kCompanyNames[i],
                                    menu, "ForceSelect", i)
                             .object();
        marker(b, "companySelect", i, menu.companySelect);
    }
    SceneObject& summary = pages[5]->addChild("Summary");
    for (int i = 0; i < kAvatars; ++i) marker(summary, "Avatar", i, menu.Avatar);
    avatarPlace(summary, "Panel3Avatars", menu.Panel3Avatars);
    nameLabels(summary, menu);
    menu.AgeText = &menuLabel(summary, "AgeText", "");
    menuButton(*pages[5], "proSave", "Save", menu, "proSave");

    // The rest of the places are around the menu, where the player sees who they are.
    SceneObject& card = menu.MainMenuPannel->addChild("PlayerCard");
    nameLabels(card, menu);
    avatarPlace(card, "Panel4Avatars", menu.Panel4Avatars);
    menuButton(card, "ProfileButton", "Edit profile", menu, "ProfileButton");
    avatarPlace(*menu.modePanel, "Panel5Avatars", menu.Panel5Avatars);
    avatarPlace(*menu.settingPanel, "Panel6Avatars", menu.Panel6Avatars);
    avatarPlace(*menu.spinPannel, "Panel7Avatars", menu.Panel7Avatars);
}

}  // namespace bd
