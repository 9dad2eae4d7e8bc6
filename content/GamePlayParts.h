#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace bd {

class GameManager;
class Scene;
class SceneObject;
class SoundSource;

// What the parts of the gameplay scene's builder share: the scene and the controller whose
// references they fill in.
struct GamePlayBuild {
    Scene& scene;
    GameManager& gm;
    // The "keep right" hint the levels' traffic shows (built with the interface).
    SceneObject* wrongSideUi = nullptr;
};

void buildLevels(GamePlayBuild& build);
void buildVehicles(GamePlayBuild& build);
void buildWalkers(GamePlayBuild& build);
void buildInterface(GamePlayBuild& build);
// The interface's places on the screen, once its widgets are built.
void layOutGamePlay(GamePlayBuild& build, SceneObject& canvas);
void buildAudio(GamePlayBuild& build);
void buildWeather(GamePlayBuild& build);
void buildCutScenes(GamePlayBuild& build);
// After the levels and the interface: the speed cameras and the fine panels' buttons.
void buildSpeedCameras(GamePlayBuild& build);
// Last: equips the stops, failure zones and stop buttons the other parts made.
void buildStops(GamePlayBuild& build);
// After everything: the looks of what the others made, and each level's world.
void buildWorld(GamePlayBuild& build);

// Objects a field references are named after the field; list entries after the field and
// the index ("levels[3]"), entries of a list inside a record list with both
// ("passengerLevels[6].passengers[2]").
// Bus b's paints, in the order of its paint list and its paint buttons: its own paint
// first (the one it wears at every start, like its parked twin), then the others.
inline constexpr int kBusPaints = 4;
const char* busPaintName(int bus, int index);
Color busPaintColor(int bus, int index);

std::string entryName(std::string_view field, int index);
std::string recordEntryName(std::string_view field, int index, std::string_view inner,
                            int innerIndex);

SceneObject& addObject(SceneObject& parent, std::string name, Vec3 localPosition = {},
                       float yaw = 0);
SceneObject& addInactive(SceneObject& parent, std::string name, Vec3 localPosition = {},
                         float yaw = 0);
// The turn that points an object's forward axis (+Z) from `from` at `to`, level sideways:
// a heading and a tilt up or down, no roll.
Quat lookingAt(Vec3 from, Vec3 to);
// A trigger volume: a box of `size` along the object's own axes.
SceneObject& addTriggerVolume(SceneObject& parent, std::string name, std::string tag,
                              Vec3 localPosition, float yaw, Vec3 size);
// A figure on foot that trigger volumes notice: a kinematic body, a sphere collider and an
// animation controller in the state "Idle".
SceneObject& addFigure(SceneObject& parent, std::string name, std::string tag, Vec3 localPosition,
                       bool trigger);
SoundSource& addSound(SceneObject& parent, std::string name, std::string clip, double seconds,
                      bool loop = false);

// Passengers walking through a bus's door, in the frame of the bus (or of a stop pose,
// which the bus takes at arrival): the door is on the right, 4 m ahead of the centre.
inline constexpr Vec3 kDoorTriggerCentre{1.4f, 1.0f, 4.0f};
inline constexpr Vec3 kDoorTriggerSize{1.0f, 2.0f, 1.6f};
// Adds `count` passengers tagged "Passenger" to a group, each with a disabled path
// follower; boarding ones start on the kerb and walk in, alighting ones start inside and
// walk out. `rank` moves the whole group further from the door.
void addPassengers(SceneObject& group, int count, bool boarding, int rank);

}  // namespace bd
