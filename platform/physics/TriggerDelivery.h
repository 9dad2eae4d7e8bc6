#pragma once

namespace bd {

class Collider;

// Tells the behaviours of one side of a trigger pair: those on the collider's object and,
// when the collider's body sits on another object, those on the body's object too.
// Disabled behaviours hear it; behaviours of inactive objects do not.
void deliverTriggerEnter(Collider& side, Collider& other);
void deliverTriggerExit(Collider& side, Collider& other);

}  // namespace bd
