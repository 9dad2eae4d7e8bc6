/*
 * Pairs string names with GameManager's methods and fields in one table, and defines how three of
 * its record types turn into text and back. Writing goes from a record's toText() down to
 * namesText(), which joins the object names; reading goes from fromText() down to namesFromText(),
 * which splits them and hands each piece to the codec for a single scene object. Readers build
 * their result aside and return false on the first bad piece, so a failed read leaves the target
 * as it was. The table is built on the first call of typeInfo() and shared from then on.
 */
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/GameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/AnimationController.h"
#include "platform/media/Material.h"
#include "platform/media/SoundSource.h"
#include "platform/media/Texture.h"
#include "platform/ui/Text.h"

namespace bd {

namespace {
// A record's list of objects as text: names separated by ';' (a ',' already separates the
// records of a list).
std::string namesText(const std::vector<SceneObject*>& objects) {
    // An empty list gives an empty text, which namesFromText() turns back into an empty list.
    std::string out;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The separator goes before each entry but the first, so two objects A and B give "A;B"
        // with no trailing ';', which the reader would take as one more entry.
        if (i) out += ';';
        // Null entries are written too instead of being skipped: a list's positions carry meaning,
        // and leaving one out would shift those behind it.
        out += objectNameOrNone(objects[i]);
    }
    return out;
}

// Reverses namesText(): cuts the text at each ';' and resolves the pieces in order, so positions
// in the list match positions in the text. There is no escape, so each ';' ends a name. The
// context is passed on untouched to the codec for a single object, which does the actual lookup.
// Returns false as soon as one piece is refused.
bool namesFromText(std::string_view text, std::vector<SceneObject*>& out, const FieldContext& ctx) {
    // Collected apart from the caller's list, so that a refusal at the third name does not leave
    // the first two behind in it.
    std::vector<SceneObject*> parsed;
    std::size_t start = 0;
    // The text never changes inside the loop, so this test only decides whether to enter: an empty
    // text means no entries, not one entry with an empty name. The way out of a text with content
    // is the break below, or a refused name.
    while (!text.empty()) {
        // For "A;B" the first round finds 1 and takes "A", then starts again at 2; the second
        // finds nothing and takes "B". After a trailing ';' the start equals the length, which
        // find() and substr() both accept, and the last piece is empty.
        const std::size_t stop = text.find(';', start);
        SceneObject* o = nullptr;
        // With no further ';' the stop is npos, and npos less start is still a huge length;
        // substr() cuts it to what is left, so the last name needs no case of its own.
        if (!FieldCodec<SceneObject*>::fromText(text.substr(start, stop - start), o, ctx))
            return false;
        // Whatever object the codec accepted is kept, even a null one, so that later entries stay
        // at their index.
        parsed.push_back(o);
        // Must come before the start is moved on: npos + 1 wraps round to 0, and the loop would
        // read the first name again without end.
        if (stop == std::string_view::npos) break;
        start = stop + 1;
    }
    // Replaces the old contents instead of adding to them, so reading the same text twice gives
    // the same list.
    out = std::move(parsed);
    return true;
}

// A passenger record as "levelName|name;name;...".
template <class Record, std::vector<SceneObject*> Record::*Passengers>
struct PassengerRecordCodec {
    // The list is reached through the member pointer given as template argument, which lets one
    // codec serve records whose lists have different names. A record must still have a levelName
    // member. Level "L1" with passengers A and B gives "L1|A;B"; with no passengers it gives
    // "L1|", keeping the bar that the reader insists on.
    static std::string toText(const Record& r) {
        return r.levelName + "|" + namesText(r.*Passengers);
    }
    // Splits at the first '|' only, so a level name cannot hold one, while any later bar is left
    // in the passenger part. Both halves are read into a fresh record, and the target is assigned
    // once the passengers have resolved too: a bad passenger name cannot leave a new level name
    // beside an old list.
    static bool fromText(std::string_view text, Record& out, const FieldContext& ctx) {
        const std::size_t bar = text.find('|');
        // The bar is required even when there are no passengers. Without it there is no telling a
        // level name from a list, so the text is refused.
        if (bar == std::string_view::npos) return false;
        Record parsed;
        parsed.levelName = std::string(text.substr(0, bar));
        // When the bar is the last character, bar + 1 equals the length and substr() returns an
        // empty view, which reads as an empty passenger list.
        if (!namesFromText(text.substr(bar + 1), parsed.*Passengers, ctx)) return false;
        out = std::move(parsed);
        return true;
    }
};
}  // namespace

// A bus is written as its drivers alone, with no level name and no bar: "A;B" is the whole record.
// These specializations stand ahead of typeInfo() because C++ wants one declared before the first
// use that would otherwise instantiate the general template.
template <>
struct FieldCodec<GameManager::Bus> {
    static std::string toText(const GameManager::Bus& bus) { return namesText(bus.drivers); }
    static bool fromText(std::string_view text, GameManager::Bus& out, const FieldContext& ctx) {
        // Can write straight into the record without a temporary, since the drivers are the only
        // part read and namesFromText() changes them only on success.
        return namesFromText(text, out.drivers, ctx);
    }
};
// Inherits both conversions from the shared codec; the member pointer picks the list to use.
template <>
struct FieldCodec<GameManager::PassengerLevel>
    : PassengerRecordCodec<GameManager::PassengerLevel, &GameManager::PassengerLevel::passengers> {
};
// Has the same text layout as the record above and differs only in the list's member name, so a
// change to the shared codec changes both formats together.
template <>
struct FieldCodec<GameManager::PassengerLevelModeTwo>
    : PassengerRecordCodec<GameManager::PassengerLevelModeTwo,
                           &GameManager::PassengerLevelModeTwo::passengersModeTwo> {};

// Each entry ties a string to a member pointer, and the compiler checks only the pointer: a
// mistyped string still builds but is registered under the wrong name. Unusual spellings such as
// "vihcleIndex", "rigthMirror" and "ControlChang" are therefore part of the names and must stay in
// step with whatever looks them up. Renaming a C++ member does not require its string to change.
// Internal helpers such as toggleMirror(), modeMusic() and paint() are not registered, so a new
// method or field needs its own line here to become reachable by name.
const TypeInfo& GameManager::typeInfo() const {
    // A function-local static is built on the first call, exactly once even if threads arrive
    // together. The table describes the class and not one object: it holds member pointers, so all
    // instances can share it.
    static const TypeInfo info =
        TypeBuilder<GameManager>("GameManager")
            .op("CntrlSet", &GameManager::CntrlSet)
            .op("Steering", &GameManager::Steering)
            .op("Touch", &GameManager::Touch)
            .op("Tilt", &GameManager::Tilt)
            .op("Day", &GameManager::Day)
            .op("Night", &GameManager::Night)
            .op("Rain", &GameManager::Rain)
            .op("Snow", &GameManager::Snow)
            .op("ResetWeather", &GameManager::ResetWeather)
            .op("PickVihcles", &GameManager::PickVihcles)
            .op("SetActiveDoor", &GameManager::SetActiveDoor)
            .op("BlackTranstion", &GameManager::BlackTranstion)
            .op("WaitingSound", &GameManager::WaitingSound)
            .op("Skip", &GameManager::Skip)
            .op("DelaySkip", &GameManager::DelaySkip)
            .op("Transtion", &GameManager::Transtion)
            .op("Yes", &GameManager::Yes)
            .op("No", &GameManager::No)
            .op("PayFine", &GameManager::PayFine)
            .op("PayFineShow", &GameManager::PayFineShow)
            .op("WatchAd", &GameManager::WatchAd)
            .op("Complete", &GameManager::Complete)
            .op("Next", &GameManager::Next)
            .op("OpenDoor", &GameManager::OpenDoor)
            .op("CloseDoor", &GameManager::CloseDoor)
            .op("Coin", &GameManager::Coin)
            .op("Comments", &GameManager::Comments)
            .op("PauseGame", &GameManager::PauseGame)
            .op("ResumeGame", &GameManager::ResumeGame)
            .op("Home", &GameManager::Home)
            .op("RestartGame", &GameManager::RestartGame)
            .op("PlayHorn", &GameManager::PlayHorn)
            .op("ControlChang", &GameManager::ControlChang)
            .op("LeftMirror", &GameManager::LeftMirror)
            .op("RightMirror", &GameManager::RightMirror)
            .op("InteriorMiror", &GameManager::InteriorMiror)
            .op("SoundOn", &GameManager::SoundOn)
            .op("SoundOff", &GameManager::SoundOff)
            .op("ChangeTexture", &GameManager::ChangeTexture)
            .op("ChangeCarTwoTextures", &GameManager::ChangeCarTwoTextures)
            .op("ChangeCarThreeTextures", &GameManager::ChangeCarThreeTextures)
            .op("ChangeCarFourTextures", &GameManager::ChangeCarFourTextures)
            .op("HeadLightOn", &GameManager::HeadLightOn)
            .op("HeadLightOff", &GameManager::HeadLightOff)
            .field("vihcleIndex", &GameManager::vihcleIndex)
            .field("currentDoor", &GameManager::currentDoor)
            .field("isAnimating", &GameManager::isAnimating)
            .field("animationDuration", &GameManager::animationDuration)
            .field("currentIndex", &GameManager::currentIndex)
            .field("stoppedCar", &GameManager::stoppedCar)
            .field("MirrorActive", &GameManager::MirrorActive)
            .field("RightActive", &GameManager::RightActive)
            .field("LeftActive", &GameManager::LeftActive)
            .field("sound", &GameManager::sound)
            .field("isHeadlightOn", &GameManager::isHeadlightOn)
            .field("levels", &GameManager::levels)
            .field("levelsOffRoad", &GameManager::levelsOffRoad)
            .field("cutSceneIntro", &GameManager::cutSceneIntro)
            .field("cutSceneIntroTwo", &GameManager::cutSceneIntroTwo)
            .field("tpsController", &GameManager::tpsController)
            .field("characters", &GameManager::characters)
            .field("tpsPostions", &GameManager::tpsPostions)
            .field("tpsPostionOffRoad", &GameManager::tpsPostionOffRoad)
            .field("kivoCamera", &GameManager::kivoCamera)
            .field("cameraFocus", &GameManager::cameraFocus)
            .field("busCamera", &GameManager::busCamera)
            .field("conffetiCamera", &GameManager::conffetiCamera)
            .field("kivoCars", &GameManager::kivoCars)
            .field("kivoBusOne", &GameManager::kivoBusOne)
            .field("kivoBusTwo", &GameManager::kivoBusTwo)
            .field("kivoBusThree", &GameManager::kivoBusThree)
            .field("kivoBusFour", &GameManager::kivoBusFour)
            .field("buses", &GameManager::buses)
            .field("busPostionOne", &GameManager::busPostionOne)
            .field("busPostionTwo", &GameManager::busPostionTwo)
            .field("busPostionThree", &GameManager::busPostionThree)
            .field("busPostionFour", &GameManager::busPostionFour)
            .field("busPostionOneOffRoad", &GameManager::busPostionOneOffRoad)
            .field("busPostionTwoOffRoad", &GameManager::busPostionTwoOffRoad)
            .field("busPostionThreeOffRoad", &GameManager::busPostionThreeOffRoad)
            .field("busPostionFourOffRoad", &GameManager::busPostionFourOffRoad)
            .field("dumyBusOne", &GameManager::dumyBusOne)
            .field("dumyBusTwo", &GameManager::dumyBusTwo)
            .field("dumyBusThree", &GameManager::dumyBusThree)
            .field("dumyBusFour", &GameManager::dumyBusFour)
            .field("dumyBusOneOffRoad", &GameManager::dumyBusOneOffRoad)
            .field("dumyBusTwoOffRoad", &GameManager::dumyBusTwoOffRoad)
            .field("dumyBusThreeOffRoad", &GameManager::dumyBusThreeOffRoad)
            .field("dumyBusFourOffRoad", &GameManager::dumyBusFourOffRoad)
            .field("miniMapRender", &GameManager::miniMapRender)
            .field("doors", &GameManager::doors)
            .field("rigthMirror", &GameManager::rigthMirror)
            .field("leftMirror", &GameManager::leftMirror)
            .field("interorMirror", &GameManager::interorMirror)
            .field("pickTriger", &GameManager::pickTriger)
            .field("conffetiParticle", &GameManager::conffetiParticle)
            .field("passengerPick", &GameManager::passengerPick)
            .field("passengerDrop", &GameManager::passengerDrop)
            .field("passengerLevels", &GameManager::passengerLevels)
            .field("passengerLevelsModeTwo", &GameManager::passengerLevelsModeTwo)
            .field("levelEndTriger", &GameManager::levelEndTriger)
            .field("levelEndTrigerTwo", &GameManager::levelEndTrigerTwo)
            .field("dumyPostions", &GameManager::dumyPostions)
            .field("dumyPostionsOffRoad", &GameManager::dumyPostionsOffRoad)
            .field("stopParticle", &GameManager::stopParticle)
            .field("stopParticleTwo", &GameManager::stopParticleTwo)
            .field("carOneMaterial", &GameManager::carOneMaterial)
            .field("carTwoMaterial", &GameManager::carTwoMaterial)
            .field("carThreeMaterial", &GameManager::carThreeMaterial)
            .field("carFourMaterial", &GameManager::carFourMaterial)
            .field("carOneTextures", &GameManager::carOneTextures)
            .field("carTwoTextures", &GameManager::carTwoTextures)
            .field("carThreeTextures", &GameManager::carThreeTextures)
            .field("carFourTextures", &GameManager::carFourTextures)
            .field("carOneBtn", &GameManager::carOneBtn)
            .field("carTwoBtn", &GameManager::carTwoBtn)
            .field("carThreeBtn", &GameManager::carThreeBtn)
            .field("carFourBtn", &GameManager::carFourBtn)
            .field("steer", &GameManager::steer)
            .field("arrow", &GameManager::arrow)
            .field("tilt", &GameManager::tilt)
            .field("kivoUI", &GameManager::kivoUI)
            .field("pickVihcle", &GameManager::pickVihcle)
            .field("blackTranstion", &GameManager::blackTranstion)
            .field("skipButton", &GameManager::skipButton)
            .field("driverInstruction", &GameManager::driverInstruction)
            .field("loadingPanel", &GameManager::loadingPanel)
            .field("pausePanel", &GameManager::pausePanel)
            .field("completePanel", &GameManager::completePanel)
            .field("failPanel", &GameManager::failPanel)
            .field("finePanel", &GameManager::finePanel)
            .field("watchAdPanel", &GameManager::watchAdPanel)
            .field("doorBtn", &GameManager::doorBtn)
            .field("doorCloseBtn", &GameManager::doorCloseBtn)
            .field("coinUi", &GameManager::coinUi)
            .field("comments", &GameManager::comments)
            .field("turnRightUi", &GameManager::turnRightUi)
            .field("turnLeftUi", &GameManager::turnLeftUi)
            .field("warningUi", &GameManager::warningUi)
            .field("speedUi", &GameManager::speedUi)
            .field("txt", &GameManager::txt)
            .field("coin", &GameManager::coin)
            .field("dimond", &GameManager::dimond)
            .field("displayText", &GameManager::displayText)
            .field("BgOne", &GameManager::BgOne)
            .field("BG", &GameManager::BG)
            .field("doorSound", &GameManager::doorSound)
            .field("turnRight", &GameManager::turnRight)
            .field("turnLeft", &GameManager::turnLeft)
            .field("reachDestination", &GameManager::reachDestination)
            .field("arriveDestination", &GameManager::arriveDestination)
            .field("excellentDrive", &GameManager::excellentDrive)
            .field("passengerWaiting", &GameManager::passengerWaiting)
            .field("saveJourney", &GameManager::saveJourney)
            .field("arrivalBell", &GameManager::arrivalBell)
            .field("victorySound", &GameManager::victorySound)
            .field("pictureCapture", &GameManager::pictureCapture)
            .field("speedLimit", &GameManager::speedLimit)
            .field("horns", &GameManager::horns)
            .field("levelOne", &GameManager::levelOne)
            .field("levelTwo", &GameManager::levelTwo)
            .field("levelThree", &GameManager::levelThree)
            .field("levelFour", &GameManager::levelFour)
            .field("levelFive", &GameManager::levelFive)
            .field("levelSix", &GameManager::levelSix)
            .field("levelSeven", &GameManager::levelSeven)
            .field("levelEight", &GameManager::levelEight)
            .field("levelNine", &GameManager::levelNine)
            .field("levelTen", &GameManager::levelTen)
            .field("textOne", &GameManager::textOne)
            .field("textTwo", &GameManager::textTwo)
            .field("textThree", &GameManager::textThree)
            .field("textFour", &GameManager::textFour)
            .field("textFive", &GameManager::textFive)
            .field("textSix", &GameManager::textSix)
            .field("textSeven", &GameManager::textSeven)
            .field("textEight", &GameManager::textEight)
            .field("textNine", &GameManager::textNine)
            .field("textTen", &GameManager::textTen)
            .field("sunnyDay", &GameManager::sunnyDay)
            .field("nightMoon", &GameManager::nightMoon)
            .field("rain", &GameManager::rain)
            .field("snow", &GameManager::snow)
            .field("sunnyLight", &GameManager::sunnyLight)
            .field("nightLight", &GameManager::nightLight)
            .field("rainStrom", &GameManager::rainStrom)
            .field("fleshLight", &GameManager::fleshLight)
            .field("snowLight", &GameManager::snowLight)
            .build();
    // The reference stays valid after the call because the table is static.
    return info;
}

}  // namespace bd
