/*
 * Renders the engine's current state as plain text for reading and comparing. readScreen walks the
 * persistent scene, then the active one, and describe turns each active object into indented
 * lines, dropping branches without a widget. Lines for ads come last, as they lie over the game.
 */
#include "app/ScreenText.h"

#include "app/Words.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"
#include "platform/sdk/AdScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bd {

namespace {
// The order of the tests decides for objects with several widgets: a button uses the Text beside
// it as its label, and an input field hides a plain Text. An empty result means no widget.
std::string widgetLine(const SceneObject& o) {
    const auto* text = o.getComponent<Text>();
    if (const auto* button = o.getComponent<Button>()) {
        std::string line = "[" + o.name() + "]";
        if (text) line += " " + inQuotes(text->text());
        if (!button->interactable) line += " (not interactable)";
        return line;
    }
    if (const auto* field = o.getComponent<InputField>()) {
        return o.name() + ": input " + inQuotes(field->text());
    }
    if (text) return o.name() + ": " + inQuotes(text->text());
    if (const auto* slider = o.getComponent<Slider>()) {
        return o.name() + ": slider " + formatFloat(slider->value);
    }
    return {};
}

// The lines of a visible object and what it holds; nothing when it holds no widget.
std::string describe(const SceneObject& o, int depth) {
    // Children come first because an object without a widget is shown only when something inside
    // it is.
    std::string inner;
    for (const auto& c : o.children()) {
        if (c->activeInHierarchy()) inner += describe(*c, depth + 1);
    }
    std::string own = widgetLine(o);
    if (own.empty() && inner.empty()) return {};
    if (own.empty()) own = o.name();
    // Two spaces a level, so depth 2 is indented by four; inner already ends in its own newline.
    return std::string(static_cast<std::size_t>(depth) * 2, ' ') + own + "\n" + inner;
}
}  // namespace

// 2.5 prints as "2.500" and becomes "2.5"; 10 becomes "10.000", then "10.", then "10". The point
// stops the stripping, so the zero of 10 survives. A tiny negative such as -0.0001 rounds to "-0"
// and is shown as "0".
std::string formatSeconds(double seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", std::round(seconds * 1000) / 1000);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string ScreenText::header() const {
    return "== " + (scene.empty() ? std::string("no scene") : scene) + " (game time " +
           formatSeconds(gameTime) + " s) ==\n";
}

ScreenText readScreen(Engine& engine) {
    ScreenText screen;
    SceneManager& scenes = engine.scenes();
    if (const Scene* active = scenes.activeScene()) screen.scene = active->name();
    screen.gameTime = engine.clock().time();
    // The active scene may be null, before any scene is loaded; the persistent one is still shown
    // then.
    for (const Scene* scene : {&scenes.persistentScene(), scenes.activeScene()}) {
        if (!scene) continue;
        for (const auto& root : scene->roots()) {
            if (root->activeInHierarchy()) screen.body += describe(*root, 0);
        }
    }
    // Ads drawn over the game by the ad network.
    for (const std::string& line : adScreenLines(engine)) screen.body += line + "\n";
    return screen;
}

}  // namespace bd
