// Expectations on the state of the run as it is now.
#include <cmath>

#include "app/CommandTable.h"
#include "app/ComponentFields.h"
#include "app/Fields.h"
#include "app/ObjectLookup.h"
#include "app/PrefText.h"
#include "app/ScreenText.h"
#include "app/ScriptError.h"
#include "app/Session.h"
#include "app/Words.h"
#include "platform/core/FieldCodec.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/SoundSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bd {

namespace {
// Turns a check into a Step's result: nothing when it holds, otherwise a Failure carrying both
// texts. Callers build both strings before the call, so the text of what was found must be
// computable even when the check passes.
std::optional<Failure> holds(bool ok, std::string expected, std::string found) {
    if (ok) return std::nullopt;
    return Failure{std::move(expected), std::move(found)};
}

// Reads its words while the command is parsed and returns a lambda that looks at the session
// later. The name is captured by value because the Step can outlive args; the other expectations
// here follow the same split.
Step scene(Args& args) {
    std::string name = args.word("NAME");
    return [name](Session& s) {
        const Scene* active = s.engine().scenes().activeScene();
        const std::string found = active ? "scene " + active->name() : "no scene loaded";
        // The null test comes first, so with no active scene the check fails with "no scene
        // loaded" instead of dereferencing a null pointer.
        return holds(active && active->name() == name, "scene " + name, found);
    };
}

// Why a hidden object is hidden: itself, or the first ancestor that is switched off.
std::string hiddenBecause(const SceneObject& o) {
    if (!o.activeSelf()) return "hidden (inactive itself)";
    // The walk goes upwards from the direct parent, so with several inactive ancestors the nearest
    // one is named.
    for (const SceneObject* p = o.parent(); p; p = p->parent()) {
        if (!p->activeSelf()) return "hidden (" + p->path() + " is inactive)";
    }
    return "hidden";
}

// Serves four commands: ownFlag picks the object's own flag or its state in the hierarchy, and
// wanted is the value that must be found. An object switched on under an inactive parent therefore
// satisfies both `expect active` and `expect hidden`.
Step flag(Args& args, bool ownFlag, bool wanted) {
    std::string name = args.word("OBJECT");
    return [name, ownFlag, wanted](Session& s) {
        const SceneObject& o = findObject(s.engine(), name);
        if (ownFlag) {
            const auto word = [](bool on) { return on ? "active" : "inactive"; };
            return holds(o.activeSelf() == wanted, name + " " + word(wanted),
                         name + " " + word(o.activeSelf()));
        }
        const bool visible = o.activeInHierarchy();
        // The ancestors are searched only when the object is not visible, and the reason goes into
        // the found text alone; the expected text stays a plain "visible" or "hidden".
        return holds(visible == wanted, name + (wanted ? " visible" : " hidden"),
                     name + " " + (visible ? "visible" : hiddenBecause(o)));
    };
}

Step text(Args& args) {
    std::string name = args.word("OBJECT");
    std::string wanted = args.word("TEXT");
    return [name, wanted](Session& s) {
        const SceneObject& o = findObject(s.engine(), name);
        std::string shown;
        // The label is tried first, so an object that has both a label and an input field is
        // judged by its label.
        if (const auto* label = o.getComponent<Text>()) {
            shown = label->text();
        } else if (const auto* field = o.getComponent<InputField>()) {
            shown = field->text();
        } else {
            // Having nothing to read is a script error rather than a failed expectation: no text
            // exists that could be compared.
            throw ScriptError("expect text: " + name + " has no label or input field");
        }
        return holds(shown == wanted, "text " + inQuotes(wanted) + " on " + name, inQuotes(shown));
    };
}

// The first word decides what follows: absent and present take only a key, while the other three
// kinds also take a value, which is read in its own type during parsing.
Step pref(Args& args) {
    const std::string what =
        args.choice("the kind", {"int", "float", "string", "absent", "present"});
    std::string key = args.word("KEY");
    if (what == "absent" || what == "present") {
        const bool present = what == "present";
        return [key, present](Session& s) {
            const PrefReading r = readPref(s.app().store(), key);
            // Compares two truths, so one line serves both words: for a missing key the left side
            // is false, which equals present == false and makes `absent` hold.
            return holds((r.kind != PrefReading::Kind::Absent) == present,
                         "pref " + key + (present ? " present" : " absent"),
                         "pref " + key + " " + r.text());
        };
    }
    PrefReading wanted;
    if (what == "int") {
        wanted.kind = PrefReading::Kind::Int;
        wanted.intValue = args.int32("VALUE");
    } else if (what == "float") {
        wanted.kind = PrefReading::Kind::Float;
        wanted.floatValue = args.floatNumber("VALUE");
    } else {
        wanted.kind = PrefReading::Kind::String;
        wanted.stringValue = args.word("VALUE");
    }
    return [key, wanted](Session& s) {
        const PrefReading r = readPref(s.app().store(), key);
        // The kinds must agree before any value is compared, so a stored int 1 does not satisfy
        // `expect pref float KEY 1`. After that, only the member belonging to that kind is looked
        // at.
        bool same = r.kind == wanted.kind;
        if (same && r.kind == PrefReading::Kind::Int) same = r.intValue == wanted.intValue;
        if (same && r.kind == PrefReading::Kind::Float) {
            // The tolerance is absolute, not relative to the size of the value. A NaN on either
            // side fails, because a comparison with NaN is false.
            same = std::fabs(static_cast<double>(r.floatValue) - wanted.floatValue) <= 1e-6;
        }
        if (same && r.kind == PrefReading::Kind::String) same = r.stringValue == wanted.stringValue;
        return holds(same, "pref " + key + " " + wanted.text(), "pref " + key + " " + r.text());
    };
}

Step field(Args& args) {
    MemberRef ref = parseMemberRef(args.word("[OBJECT:]TYPE.FIELD"));
    std::string wanted = args.word("VALUE");
    return [ref, wanted](Session& s) {
        // Engine components get the first chance to answer for the reference. Only when they give
        // no text is a behaviour looked up, so a field that the engine side knows never reaches
        // findBehaviour.
        const std::optional<std::string> engineText = engineFieldText(s.engine(), ref);
        const std::string found =
            engineText ? *engineText : fieldText(findBehaviour(s.engine(), ref), ref.member);
        // Both values are text here, and sameFieldText decides whether they match; the quoted
        // forms are only for the failure line.
        return holds(sameFieldText(found, wanted), ref.text() + " " + inQuotes(wanted),
                     inQuotes(found));
    };
}

// One playing source is enough for the whole object: with two sources of which one plays,
// `playing` holds and `silent` fails.
Step sound(Args& args, bool wanted) {
    std::string name = args.word("OBJECT");
    return [name, wanted](Session& s) {
        const SceneObject& o = findObject(s.engine(), name);
        const auto sources = o.getComponents<SoundSource>();
        // Without this, `silent` would hold for an object that has no source at all, and a wrong
        // object name in a script could go unnoticed.
        if (sources.empty()) throw ScriptError("expect: " + name + " has no sound source");
        bool playing = false;
        std::string clip;
        for (const SoundSource* src : sources) {
            if (src->isPlaying()) {
                playing = true;
                // A later playing source overwrites the name, so the failure line shows the last
                // one in the list.
                clip = src->clip.name;
            }
        }
        return holds(playing == wanted, name + (wanted ? " playing" : " silent"),
                     name + (playing ? " playing " + inQuotes(clip) : " silent"));
    };
}

// Restarted: started again while it still played, as opposed to playing on from its start.
Step restarted(Args& args) {
    std::string name = args.word("OBJECT");
    return [name](Session& s) {
        const SceneObject& o = findObject(s.engine(), name);
        const auto sources = o.getComponents<SoundSource>();
        if (sources.empty()) throw ScriptError("expect: " + name + " has no sound source");
        // Starts as the answer for when nothing plays; a source that plays without having been
        // restarted replaces it, the last such source winning.
        std::string found = name + " silent";
        for (const SoundSource* src : sources) {
            // One restarted source settles it. The texts can stay empty because holds drops them
            // when the check passes.
            if (src->restartedWhilePlaying()) return holds(true, {}, {});
            if (src->isPlaying()) {
                found = name + " playing " + inQuotes(src->clip.name) + " on from its start (" +
                        formatSeconds(src->time()) + " s into the pass)";
            }
        }
        return holds(false, name + " restarted while playing", found);
    };
}

// Reads the component's own flag, from the button if there is one and otherwise from the input
// field. Whether the object is active or visible plays no part in the comparison.
Step interactable(Args& args, bool wanted) {
    std::string name = args.word("OBJECT");
    return [name, wanted](Session& s) {
        const SceneObject& o = findObject(s.engine(), name);
        bool on = false;
        if (const auto* button = o.getComponent<Button>()) {
            on = button->interactable;
        } else if (const auto* field = o.getComponent<InputField>()) {
            on = field->interactable;
        } else {
            throw ScriptError("expect: " + name + " has no button or input field");
        }
        const auto word = [](bool yes) { return yes ? "interactable" : "not interactable"; };
        return holds(on == wanted, name + " " + word(wanted), name + " " + word(on));
    };
}

// A slider's value (within 1e-6), or an input field's text.
Step value(Args& args) {
    std::string name = args.word("OBJECT");
    std::string wanted = args.word("V");
    return [name, wanted](Session& s) {
        const SceneObject& o = findObject(s.engine(), name);
        std::string found;
        if (const auto* slider = o.getComponent<Slider>()) {
            found = formatFloat(slider->value);
            double w = 0;
            // V is turned into a number only at run time, because until the object is found it is
            // not known whether it is a slider or an input field. The same word "abc" is an error
            // for a slider but a legitimate text for a field.
            if (!parseDouble(wanted, w)) {
                throw ScriptError("expect value: V must be a number for the slider " + name +
                                  ", not " + inQuotes(wanted));
            }
            // The slider's value is widened to double and compared with a tolerance, since a
            // decimal such as 0.1 has no exact binary form and would differ between float and
            // double.
            return holds(std::fabs(w - static_cast<double>(slider->value)) <= 1e-6,
                         "value " + wanted + " on " + name, "value " + found);
        }
        if (const auto* field = o.getComponent<InputField>()) {
            return holds(field->text() == wanted, "value " + inQuotes(wanted) + " on " + name,
                         "value " + inQuotes(field->text()));
        }
        throw ScriptError("expect value: " + name + " has no slider or input field");
    };
}

// V is read as a number at parse time, and volume selects the source of the found value. The mixer
// is asked for only in the volume case, so a time scale check does not need that service.
Step number(Args& args, bool volume) {
    const double wanted = args.number("V");
    return [wanted, volume](Session& s) {
        const char* what = volume ? "volume " : "timescale ";
        const double found =
            volume ? s.engine().service<AudioMixer>().volume() : s.engine().clock().timeScale();
        return holds(std::fabs(found - wanted) <= 1e-6, what + formatDouble(wanted),
                     what + formatDouble(found));
    };
}

Step url(Args& args) {
    std::string wanted = args.word("TEXT");
    return [wanted](Session& s) {
        const auto& urls = s.engine().application().openedUrls();
        std::string found;
        // Any address opened so far may match, not just the latest, and it must match exactly.
        // Those passed over are collected for the failure line, with a comma before each one after
        // the first.
        for (const std::string& u : urls) {
            if (u == wanted) return holds(true, {}, {});
            found += (found.empty() ? "" : ", ") + inQuotes(u);
        }
        return holds(false, "url " + inQuotes(wanted) + " opened",
                     found.empty() ? "no url opened" : "urls " + found);
    };
}

Step quit(Args&) {
    return [](Session& s) {
        return holds(s.engine().application().quitRequested(), "a request to quit",
                     "no request to quit");
    };
}
}  // namespace

// Each entry gives the name, the usage, the summary and the parser. Functions that need only Args
// are passed directly; those shared by several commands are wrapped in a lambda that fixes their
// extra arguments, so opposite commands differ only in the wanted value.
void addStateExpectations(CommandTable& t) {
    t.add({"scene", "expect scene NAME", "the active scene", scene});
    t.add({"active", "expect active OBJECT", "the object's own active flag is on",
           [](Args& a) { return flag(a, true, true); }});
    t.add({"inactive", "expect inactive OBJECT", "the object's own active flag is off",
           [](Args& a) { return flag(a, true, false); }});
    t.add({"visible", "expect visible OBJECT", "active in the hierarchy",
           [](Args& a) { return flag(a, false, true); }});
    t.add({"hidden", "expect hidden OBJECT", "not active in the hierarchy",
           [](Args& a) { return flag(a, false, false); }});
    t.add({"text", "expect text OBJECT TEXT", "a label's or an input field's text", text});
    t.add({"pref", "expect pref int|float|string KEY VALUE, expect pref absent|present KEY",
           "a stored preference (float within 1e-6)", pref});
    t.add({"field", "expect field [OBJECT:]TYPE.FIELD VALUE", "a behaviour's field", field});
    t.add({"playing", "expect playing OBJECT", "a sound source plays",
           [](Args& a) { return sound(a, true); }});
    t.add({"silent", "expect silent OBJECT", "no sound source of the object plays",
           [](Args& a) { return sound(a, false); }});
    t.add({"timescale", "expect timescale V", "the time scale",
           [](Args& a) { return number(a, false); }});
    t.add({"volume", "expect volume V", "the global volume",
           [](Args& a) { return number(a, true); }});
    t.add({"restarted", "expect restarted OBJECT",
           "a sound source of the object was started again while it played", restarted});
    t.add({"interactable", "expect interactable OBJECT", "the button or input field can be used",
           [](Args& a) { return interactable(a, true); }});
    t.add({"not-interactable", "expect not-interactable OBJECT",
           "the button or input field cannot be used",
           [](Args& a) { return interactable(a, false); }});
    t.add({"value", "expect value OBJECT V", "a slider's value (within 1e-6) or an input field's",
           value});
    t.add({"url", "expect url TEXT", "the game opened this address", url});
    t.add({"quit", "expect quit", "the game asked to quit", quit});
}

}  // namespace bd
