#pragma once

#include <string>
#include <vector>

#include "app/ObjectLookup.h"

namespace bd {

class Behaviour;
class Engine;

// Field values a script gives before their behaviour exists: they stand in the scene, so
// every behaviour they name gets them just before its created hook, also when a reload
// creates it afresh. Values that no behaviour took by the end of a script are a mistake
// in it, reported as such.
class SceneValues {
  public:
    struct Value {
        MemberRef ref;
        std::string text;
        std::string where;  // "FILE:LINE" of the set
        bool applied = false;
    };

    void add(MemberRef ref, std::string text, std::string where);
    void apply(Behaviour& behaviour, Engine& engine);
    // What went wrong while applying, each "FILE:LINE: message"; cleared by taking.
    std::vector<std::string> takeErrors();
    std::vector<const Value*> unapplied() const;

  private:
    std::vector<Value> values_;
    std::vector<std::string> errors_;
};

}  // namespace bd
