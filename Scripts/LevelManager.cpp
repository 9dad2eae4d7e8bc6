#include "Scripts/LevelManager.h"

#include "platform/core/Engine.h"

namespace bd {

int LevelManager::levelNo = 0;
int LevelManager::levelNoTwo = 0;

namespace {
const RunReset resetLevels([] {
    LevelManager::levelNo = 0;
    LevelManager::levelNoTwo = 0;
});
}  // namespace

const TypeInfo& LevelManager::typeInfo() const {
    static const TypeInfo info = [] {
        TypeInfo t("LevelManager");
        // The indices are process-wide; the registry reaches them through any instance.
        t.addField({"levelNo", [](const Behaviour&) { return std::to_string(levelNo); },
                    [](Behaviour&, std::string_view text, const FieldContext& ctx) {
                        return FieldCodec<int>::fromText(text, levelNo, ctx);
                    }});
        t.addField({"levelNoTwo", [](const Behaviour&) { return std::to_string(levelNoTwo); },
                    [](Behaviour&, std::string_view text, const FieldContext& ctx) {
                        return FieldCodec<int>::fromText(text, levelNoTwo, ctx);
                    }});
        return t;
    }();
    return info;
}

}  // namespace bd
