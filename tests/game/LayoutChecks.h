#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// Checks of the screens as laid out, shared by the scenes' layout tests.

namespace bd::test {

struct Screen {
    float width, height;
};
// 16:9, 19.5:9 and 4:3.
inline const Screen kAspects[] = {{1280, 720}, {2340, 1080}, {1024, 768}};

inline bool overlap(const UiRect& a, const UiRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

inline bool within(const SceneObject* o, const SceneObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// What a player reads or presses: labels with text, buttons, fields and sliders.
inline bool readOrPressed(const SceneObject& o) {
    const auto* label = o.getComponent<Text>();
    return (label && !label->text().empty()) || o.getComponent<Button>() ||
           o.getComponent<InputField>() || o.getComponent<Slider>();
}

// On the screen under `root`, at every aspect: no two things a player reads or presses lie
// over each other (a caption on its own button, or a mark on its card, is one thing), and
// each lies wholly on the screen.
inline void expectNothingOverlaps(const Engine& engine, const SceneObject& root, const std::string& screen) {
    for (const Screen& s : kAspects) {
        InterfaceLayout layout;
        layout.update(engine, s.width, s.height);
        std::vector<const InterfaceLayout::Placed*> shown;
        for (const auto& p : layout.widgets()) {
            if (within(p.object, root) && readOrPressed(*p.object)) shown.push_back(&p);
        }
        ASSERT_FALSE(shown.empty()) << screen;
        const std::string where = screen + " at " + std::to_string(static_cast<int>(s.width)) + "x" +
                                  std::to_string(static_cast<int>(s.height)) + ": ";
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const UiRect& r = shown[i]->rect;
            EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= s.width && r.y1 <= s.height)
                << where << shown[i]->object->path() << " leaves the screen";
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const SceneObject* a = shown[i]->object;
                const SceneObject* b = shown[j]->object;
                if (within(a, *b) || within(b, *a)) continue;
                EXPECT_FALSE(overlap(r, shown[j]->rect)) << where << a->path() << " over " << b->path();
            }
        }
    }
}

// A finger's width: 48 density-independent pixels of a landscape phone, some 411 of them
// high, in reference pixels.
inline constexpr float kFingerReference = 48.0f * 1080.0f / 411.0f;

// Every control under `root` that can be used now is at least a finger's width each way,
// at every aspect.
inline void expectFingerSized(const Engine& engine, const SceneObject& root, const std::string& screen) {
    for (const Screen& s : kAspects) {
        InterfaceLayout layout;
        layout.update(engine, s.width, s.height);
        const float finger = kFingerReference * layout.scale() - 0.5f;
        for (const auto& p : layout.widgets()) {
            if (!within(p.object, root) || !layout.controlAt(p.rect.centerX(), p.rect.centerY())) continue;
            if (layout.controlAt(p.rect.centerX(), p.rect.centerY()) != p.object) continue;
            EXPECT_GE(std::min(p.rect.width(), p.rect.height()), finger)
                << screen << " at " << s.width << "x" << s.height << ": " << p.object->path()
                << " is too small to tap";
        }
    }
}

}  // namespace bd::test
