#pragma once

#include <string>

namespace bd {

class SceneObject;

// A loading cover for any scene: a full-screen panel, hidden until its scene shows it,
// with a "Loading" caption and a percentage that a `LoadingCounter` on the panel counts
// from 0 to 100 each time the panel is shown. The counter's label is named "counterText"
// after the field, the percent sign beside it "Percent".
SceneObject& buildLoadingCover(SceneObject& parent, std::string name);

}  // namespace bd
