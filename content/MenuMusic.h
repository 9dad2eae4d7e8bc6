#pragma once

namespace bd {

class Scene;
class SceneObject;

// The object carrying the menu music (`BackGroundMusic` and its sound source, named
// "Sound" after the field). The first one created keeps itself across loads; one built
// into a later scene removes itself when created.
SceneObject& buildMenuMusic(Scene& scene);

}  // namespace bd
