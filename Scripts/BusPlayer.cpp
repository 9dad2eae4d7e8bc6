#include "Scripts/BusPlayer.h"

#include <array>
#include <string_view>

#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "Scripts/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/SoundSource.h"
#include "platform/physics/Collider.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace bd {

namespace {

// A marker that shows a panel, speaks its line unless it is still speaking, and is then
// switched off for the rest of the level.
struct Instruction {
    std::string_view tag;
    SceneObject* GameManager::*panel;
    std::string_view panelField;
    SoundSource* GameManager::*voice;
    std::string_view voiceField;
};

constexpr std::array<Instruction, 4> kInstructions = {{
    {"TurnRight", &GameManager::turnRightUi, "GameManager.turnRightUi", &GameManager::turnRight,
     "GameManager.turnRight"},
    {"TurnLeft", &GameManager::turnLeftUi, "GameManager.turnLeftUi", &GameManager::turnLeft,
     "GameManager.turnLeft"},
    {"ReachDestination", &GameManager::warningUi, "GameManager.warningUi",
     &GameManager::reachDestination, "GameManager.reachDestination"},
    {"SpeedLimit", &GameManager::speedUi, "GameManager.speedUi", &GameManager::speedLimit,
     "GameManager.speedLimit"},
}};

void hide(SceneObject* panel) {
    if (panel) panel->setActive(false);
}

}  // namespace

void BusPlayer::onStart() {
    GM = GameManager::Instance();
    currentMode = prefs(engine()).getInt(keys::Mode, mode::City);
}

void BusPlayer::onTriggerEnter(Collider& other) {
    const std::string& tag = other.object().tag();
    if (GM) {
        bool handled = false;
        for (const Instruction& i : kInstructions) {
            if (tag != i.tag) continue;
            handled = true;
            SceneObject* panel = GM->*i.panel;
            SoundSource* voice = GM->*i.voice;
            missing_.has(panel, i.panelField);
            missing_.has(voice, i.voiceField);
            ShowUI(panel, voice);
            DisableTrigger(other);
        }
        if (!handled && tag == "SaveJourney") {
            // Unlike the instructions, this line starts again if it is still playing.
            if (missing_.has(GM->saveJourney, "GameManager.saveJourney")) GM->saveJourney->play();
            DisableTrigger(other);
        }
        if (!handled && tag == "Convertion" && !isPlaying) {
            startSequence(PlaySequence());
            // A level without lines has already ended its conversation; its subtitle panel
            // stays hidden instead of covering the road with an empty subtitle.
            if (isPlaying && missing_.has(GM->txt, "GameManager.txt")) GM->txt->setActive(true);
        }
    }
    // Every marker entered starts a hide sequence of its own; none cancels another.
    startSequence(HideUIRoutine());
}

void BusPlayer::ShowUI(SceneObject* ui, SoundSource* sound) {
    if (ui) ui->setActive(true);
    if (sound && !sound->isPlaying()) sound->play();
}

// Inside its volume the marker sends no exit when it goes: the bus just drives on.
void BusPlayer::DisableTrigger(Collider& obj) {
    obj.setEnabled(false);
    obj.object().setActive(false);
}

Sequence BusPlayer::HideUIRoutine() {
    co_await uiHideDelay;
    if (GM) {
        hide(GM->turnRightUi);
        hide(GM->turnLeftUi);
    }
    co_await uiExtraDelay;
    if (GM) {
        hide(GM->warningUi);
        hide(GM->speedUi);
    }
}

Sequence BusPlayer::PlaySequence() {
    isPlaying = true;
    LevelAudio audio;
    if (currentMode == mode::OffRoad) audio = GetLevelAudio(LevelManager::levelNoTwo);
    if (currentMode == mode::City) audio = GetLevelAudio(LevelManager::levelNo);
    if (!audio.lines || audio.lines->empty()) {
        engine().log().warning("No audio for current level!");
        endConversation();
        co_return;
    }
    // The lists belong to the scene's controller, which outlives this bus's sequences; a
    // copy still keeps the walk safe from an edit of the list during the conversation.
    const std::vector<SoundSource*> lines = *audio.lines;
    const std::vector<std::string> subtitles = *audio.subtitles;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i < subtitles.size() && GM && GM->displayText) GM->displayText->setText(subtitles[i]);
        SoundSource* line = missing_.entry(lines, static_cast<int>(i), "conversation line");
        if (!line) continue;
        line->play();
        co_await WaitForSeconds{line->clip.length};
    }
    if (GM && GM->displayText) GM->displayText->setText("");
    endConversation();
}

void BusPlayer::endConversation() {
    isPlaying = false;
    if (GM) hide(GM->txt);
}

BusPlayer::LevelAudio BusPlayer::GetLevelAudio(int levelIndex) const {
    if (!GM || levelIndex < 0 || levelIndex > 9) return {};
    using Lines = std::vector<SoundSource*> GameManager::*;
    using Subtitles = std::vector<std::string> GameManager::*;
    static constexpr std::array<std::pair<Lines, Subtitles>, 10> kLevels = {{
        {&GameManager::levelOne, &GameManager::textOne},
        {&GameManager::levelTwo, &GameManager::textTwo},
        {&GameManager::levelThree, &GameManager::textThree},
        {&GameManager::levelFour, &GameManager::textFour},
        {&GameManager::levelFive, &GameManager::textFive},
        {&GameManager::levelSix, &GameManager::textSix},
        {&GameManager::levelSeven, &GameManager::textSeven},
        {&GameManager::levelEight, &GameManager::textEight},
        {&GameManager::levelNine, &GameManager::textNine},
        {&GameManager::levelTen, &GameManager::textTen},
    }};
    const auto& [lines, subtitles] = kLevels[static_cast<std::size_t>(levelIndex)];
    return {&(GM->*lines), &(GM->*subtitles)};
}

const TypeInfo& BusPlayer::typeInfo() const {
    static const TypeInfo info = TypeBuilder<BusPlayer>("BusPlayer")
                                     .field("isPlaying", &BusPlayer::isPlaying)
                                     .field("GM", &BusPlayer::GM)
                                     .field("currentMode", &BusPlayer::currentMode)
                                     .build();
    return info;
}

}  // namespace bd
