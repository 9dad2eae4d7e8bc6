// The scenario commands, each run as a whole script on the test scenes: the exit code a
// script ends with and a fragment of what it printed.
#include <gtest/gtest.h>

#include "platform/core/FieldCodec.h"
#include "platform/core/Random.h"
#include "tests/app/RunnerScenes.h"

namespace bd::test {
namespace {

// Feeds small command scripts to runTestScript and checks how each one ends. A test is a table of
// rows handed to one shared helper, which runs a row's script from start to finish and compares
// the exit code and the output. The rows follow one scheme: 0 with nothing printed when the script
// passes, 1 when an expectation was readable but did not hold, and 2 when a line cannot be parsed
// or carried out. Fragments pin down the wording of messages, so a change to a command's error
// text has to be matched here.
struct Case {
    // Holds one command per line, separated by \n. Messages count these lines from 1 after the
    // prefix "t.scn:".
    std::string script;
    int code;
    // Must not be null, because the helper dereferences it to see whether it is empty.
    const char* printed;  // a fragment of the output; "" when it must print nothing
};

// Uses EXPECT checks rather than ASSERT, so a failing row is reported and the rows after it still
// run.
void expectOutcomes(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // The checks below sit on the same source lines for each row, so the script text in the
        // trace is what tells which row failed.
        SCOPED_TRACE(c.script);
        const ScriptResult r = runTestScript(c.script);
        // The output is streamed into the failure because a wrong exit code is usually explained
        // by the message the script printed.
        EXPECT_EQ(r.code, c.code) << r.out;
        // The empty string needs its own branch: find("") succeeds at position 0 of whatever text
        // it searches, so a passing script that printed something unexpected would go unnoticed.
        if (*c.printed) {
            EXPECT_NE(r.out.find(c.printed), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.out, "");
        }
    }
}

// Blank and comment lines still count towards line numbers: "jump 3" follows an empty third line
// and is reported as t.scn:4. Quotes join words into one argument and \" puts a quote inside it;
// the doubled backslashes in the rows are C++ escaping on top of that.
TEST(RunnerScript, FormatHasCommentsQuotedWordsAndLineNumbers) {
    // The "0.017 s" in the mismatch message is one frame at the default 60 fps, 1/60 = 0.0167
    // rounded to three places. Note the two outcomes for a malformed number: set refuses "+-5"
    // with exit 2, while expect field treats "+-0" as a value that differs from the found "0" and
    // ends with 1.
    expectOutcomes({
        {"# only a comment\n\n   \nframes 1 # and a trailing one\nexpect text Title \"Welcome\"", 0,
         ""},
        {"frames 1\nexpect text Title Welcome\n\njump 3", 2, "t.scn:4: unknown command \"jump\""},
        {"frames 1\nexpect text Title \"Welcome", 2, "t.scn:2: a quoted word is not closed"},
        {"frames 1\ntype NameInput \"say \\\"hi\\\"\"\nexpect field MenuController.typed "
         "\"say \\\"hi\\\"\"",
         0, ""},
        {"frames 1\nexpect text Title Welcome\nexpect text Title Goodbye", 1,
         "t.scn:3: expected text \"Goodbye\" on Title, found \"Welcome\" (frame 1, game time "
         "0.017 s)"},
        {"expect", 2, "t.scn:1: expectation is missing"},
        {"expect sky blue", 2, "unknown expectation \"sky\""},
        {"frames", 2, "frames: N is missing (usage: frames N)"},
        {"frames 2 3", 2, "frames: unexpected \"3\" at the end"},
        {"frames two", 2, "N must be a whole number, not \"two\""},
        {"frames -1", 2, "N must not be negative"},
        // Runaway numbers are errors, not runs that never end or that overflow the clock.
        {"frames 10000001", 2, "frames: N must be at most 10000000"},
        {"wait 1e300", 2, "wait: S must be at most 1000000000"},
        {"wait 1,5", 2, "S must be a number, not \"1,5\""},
        // One sign at most.
        {"wait +1\nexpect field MenuController.updates 60", 0, ""},
        {"wait +-1", 2, "S must be a number, not \"+-1\""},
        {"frames +-1", 2, "N must be a whole number, not \"+-1\""},
        {"frames 1\nset MenuController.count +-5", 2, "\"+-5\" is not a value of"},
        {"frames 1\nexpect field MenuController.count +-0", 1, "found \"0\""},
    });
}

// Parsing covers the whole script before the first command is carried out, so a syntax error
// outranks a failing expectation: the result is 2, not 1. Errors that depend on what is loaded,
// such as an unknown object name, can only show up while running.
TEST(RunnerScript, ABadLineAnywhereRunsNothing) {
    // The expectation on line 2 would fail if anything ran; the bad line 3 comes first.
    expectOutcomes({{"frames 1\nexpect scene Level\nframes x", 2, "t.scn:3:"}});
}

// A bare name must match exactly one loaded object; with two matches the command stops and lists
// their paths instead of choosing one. In a path, #N picks a child by index from 0, so
// Canvas/#0/#0 reaches the same Title as Canvas/MainPanel/Title. A failed path is reported up to
// the first part that does not resolve, hence "Nope" without "Deeper". Before a frame or a start
// command nothing is loaded, so even Title is unknown.
TEST(RunnerScript, ObjectsAreNamedByUniqueNameOrPath) {
    expectOutcomes({
        {"frames 1\nexpect visible Canvas/MainPanel/Title", 0, ""},
        {"frames 1\nexpect visible Canvas/#0/#0\nexpect text Canvas/#0/#0 Welcome", 0, ""},
        // A word that starts with # is a comment, so a path starts with a root's name.
        {"frames 1\nexpect active #0", 2, "expect: OBJECT is missing"},
        {"frames 1\nexpect active Twin", 2, "2 loaded objects are named \"Twin\" (A/Twin, B/Twin)"},
        {"frames 1\nexpect active A/Twin", 0, ""},
        {"frames 1\nexpect active Nobody", 2, "no loaded object is named \"Nobody\""},
        {"frames 1\nexpect active Canvas/#9", 2, "no loaded object at Canvas/#9"},
        {"frames 1\nexpect active Canvas/MainPanel/Nope/Deeper", 2,
         "no loaded object at Canvas/MainPanel/Nope"},
        {"expect active Title", 2, "no loaded object is named \"Title\""},
    });
}

// The object part may be left out only while a single behaviour of that type is loaded; Counter
// sits on both A/Twin and B/Twin and so needs it. An empty object part, as in
// ":MenuController.count", is malformed and is not read as an omitted one.
TEST(RunnerScript, FieldsAreNamedByTypeAndOptionallyObject) {
    expectOutcomes({
        {"frames 1\nexpect field Counter.value 0", 2,
         "2 behaviours Counter are loaded; write OBJECT:Counter.value"},
        {"frames 1\nexpect field B/Twin:Counter.value 0", 0, ""},
        {"frames 1\nexpect field Canvas:Counter.value 0", 2, "no behaviour Counter is on Canvas"},
        {"frames 1\nexpect field Nothing.value 0", 2, "no behaviour Nothing is loaded"},
        {"frames 1\nexpect field MenuController.colour 0", 2,
         "MenuController has no field colour (it has count, countAtCreate"},
        {"frames 1\nexpect field MenuController 0", 2, "is not [OBJECT:]TYPE.NAME"},
        {"frames 1\nexpect field :MenuController.count 0", 2, "is not [OBJECT:]TYPE.NAME"},
    });
}

// The scene is in place as soon as start returns, with no frame needed, which is why "expect scene
// Level" passes on the next line. Without start, nothing is loaded until a frame runs, so at frame
// 0 not even Menu is found.
TEST(RunnerScript, StartLoadsASceneBeforeTheFirstFrame) {
    expectOutcomes({
        {"start Level\nexpect scene Level\nexpect field LevelController.went 0", 0, ""},
        // Scene 0 was created first, so what it keeps across loads is there.
        {"start Level\nframes 1\nexpect playing Music", 0, ""},
        {"frames 1\nstart Level", 2, "start: only before the first frame"},
        {"start Nowhere", 2, "no scene \"Nowhere\" in the build list (Menu, Level)"},
        {"expect scene Menu", 1, "expected scene Menu, found no scene loaded (frame 0"},
    });
}

// The kind is part of the comparison: an int 5 does not satisfy a float 5, nor does the string "5"
// satisfy an int. A missing key is its own state and does not pass for 0. Floats get a small
// tolerance, so a stored 0.25 matches 0.2500001.
TEST(RunnerScript, PrefWritesAndExpectPrefReadsTheStore) {
    // The large value is chosen to expose wrapping: 4294967301 is 2^32 + 5, which cut to 32 bits
    // would become 5 and match the stored Coins. Likewise 3000000000 is above the int limit of
    // 2147483647, and 1e39 is above the largest 32-bit float, about 3.4e38.
    expectOutcomes({
        {"pref int Coins 5\npref float Ratio 0.25\npref string Name \"Ann Lee\"\n"
         "expect pref int Coins 5\nexpect pref float Ratio 0.2500001\n"
         "expect pref string Name \"Ann Lee\"\nexpect pref present Coins\nexpect pref absent Gems",
         0, ""},
        {"pref int Coins 5\nexpect pref int Coins 6", 1,
         "expected pref Coins int 6, found pref Coins int 5"},
        {"pref int Coins 5\nexpect pref float Coins 5", 1, "found pref Coins int 5"},
        {"pref string Coins 5\nexpect pref int Coins 5", 1, "found pref Coins string \"5\""},
        {"expect pref int Coins 0", 1, "found pref Coins absent"},
        {"pref int Coins 1\nexpect pref absent Coins", 1, "expected pref Coins absent"},
        {"expect pref present Coins", 1, "expected pref Coins present, found pref Coins absent"},
        {"pref int Coins 3000000000", 2, "VALUE does not fit a 32-bit int"},
        {"pref float Ratio half", 2, "VALUE must be a number"},
        {"pref bool Sound on", 2, "the kind must be one of int|float|string"},
        {"expect pref int Coins many", 2, "VALUE must be a whole number"},
        // Out of range for the store's 32-bit kinds: no silent wrap to another value.
        {"pref int Coins 5\nexpect pref int Coins 4294967301", 2,
         "VALUE does not fit a 32-bit int"},
        {"pref float Ratio 1e39", 2, "VALUE does not fit a 32-bit float"},
        {"expect pref float Ratio -1e39", 2, "VALUE does not fit a 32-bit float"},
    });
}

// The time of a set decides what it changes. Before the behaviour exists, the value is there when
// it is created, so countAtCreate reads 7; afterwards only the live field changes and
// countAtCreate stays 0.
TEST(RunnerScript, SetGivesSceneValuesBeforeCreationAndLiveValuesAfter) {
    // An early set cannot be checked against a type until a behaviour of that type is created, so
    // its errors appear later but carry the line of the set itself, here t.scn:1. One that never
    // finds its type ends the script with 2 even though the other commands succeeded. Values
    // follow the field's kind: an object name for panel, a comma list for codes, and a number with
    // a small tolerance for ratio.
    expectOutcomes({
        {"set MenuController.count 7\nframes 1\nexpect field MenuController.countAtCreate 7", 0,
         ""},
        {"frames 1\nset MenuController.count 9\nexpect field MenuController.count 9\n"
         "expect field MenuController.countAtCreate 0",
         0, ""},
        // A value for a scene not loaded yet waits in the scene, reloads included.
        {"set LevelController.speed 5\nstart Level\nexpect field LevelController.speedAtCreate 5",
         0, ""},
        {"frames 1\nset LevelController.speed 5\ncall Play\nwait 2\n"
         "expect field LevelController.speedAtCreate 5",
         0, ""},
        {"set A/Twin:Counter.value 4\nframes 1\nexpect field A/Twin:Counter.value 4\n"
         "expect field B/Twin:Counter.value 0",
         0, ""},
        {"frames 1\nset MenuController.panel HiddenPanel\nexpect field MenuController.panel "
         "HiddenPanel\nset MenuController.codes 1,2,3\nexpect field MenuController.codes 1,2,3\n"
         "set MenuController.ratio 0.1\nexpect field MenuController.ratio 0.1000001",
         0, ""},
        {"frames 1\nset MenuController.ratio 0.1\nexpect field MenuController.ratio 0.2", 1,
         "expected MenuController.ratio \"0.2\", found \"0.1\""},
        {"frames 1\nset Counter.value 1", 2, "2 behaviours Counter are loaded"},
        {"frames 1\nset MenuController.count lots", 2,
         "\"lots\" is not a value of MenuController.count"},
        {"frames 1\nset MenuController.panel Nobody", 2,
         "\"Nobody\" is not a value of MenuController.panel"},
        {"set MenuController.colour 1\nframes 1", 2,
         "t.scn:1: set MenuController.colour: MenuController has no field colour"},
        {"set MenuController.count x\nframes 1", 2, "t.scn:1: set MenuController.count:"},
        {"set Nobody.count 1\nframes 1\nexpect scene Menu", 2,
         "t.scn:1: set Nobody.count was never applied: no Nobody was created after it"},
    });
}

// Seeding comes after the first frame and directly before the draw, so draws made during that
// frame cannot shift the result. Forced values are used up in order, one per draw: 0.25, then 0.5.
// The upper bound is exclusive, so "0.5 1" is refused because of its second value.
TEST(RunnerScript, SeedAndForcedDrawsDecideTheRandomSource) {
    // A separate generator with the same seed supplies the expected number, so the test checks
    // that the seed reaches the game's draws without fixing a literal that depends on the
    // algorithm.
    Random reference(5);
    // The first draw must be the one taken here, since the script also draws once after seeding.
    // It is turned into text because it becomes part of the script.
    const std::string firstOfSeed5 = formatDouble(reference.value());
    expectOutcomes({
        {"frames 1\nseed 5\ncall Draw\nexpect field MenuController.lastDraw " + firstOfSeed5 + "",
         0, ""},
        {"frames 1\nrandom-next 0.25 0.5\ncall Draw\nexpect field MenuController.lastDraw 0.25\n"
         "call Draw\nexpect field MenuController.lastDraw 0.5",
         0, ""},
        {"random-next", 2, "V is missing"},
        {"random-next 0.5 1", 2, "each V must lie in [0, 1)"},
        {"seed -1", 2, "N must not be negative"},
    });
}

// A wait is turned into frames by seconds times fps: 8 s at the default 60 gives 480 updates, 1 s
// at 30 gives 30, and 3 s at 3 gives 9. The counts are exact, so rounding of a frame length such
// as 1/60 must neither add nor drop a frame.
TEST(RunnerScript, FpsDecidesHowManyFramesASecondIs) {
    // Why 3 is the lowest rate: at 2 fps a frame lasts 0.5 s but would count as 1/3 s, so the two
    // frames of a 1 s wait would advance the game by only 2/3 s.
    expectOutcomes({
        {"wait 8\nexpect field MenuController.updates 480", 0, ""},
        {"fps 30\nwait 1\nexpect field MenuController.updates 30", 0, ""},
        {"fps 30\nwait 1\nexpect scene Level", 1, "(frame 30, game time 1 s)"},
        {"fps 0", 2, "N must lie in 3..1000"},
        // A frame counts as at most 1/3 s, so `wait` at fewer frames would fall short.
        {"fps 2", 2, "N must lie in 3..1000"},
        {"fps 3\nwait 3\nexpect field MenuController.updates 9", 0, ""},
    });
}

// Without a clock command the date is a fixed one, 2026-01-01 at 12:00:00, so results do not
// depend on the machine's time. A zone of +02:00 moves the reading to 14:00:00, and waiting 90 s
// moves it to 12:01:30. A day that does not exist, such as 30 February, is refused although its
// format is right.
TEST(RunnerScript, ClockAndZoneSetTheLocalDateTime) {
    expectOutcomes({
        {"frames 1\ncall ReadClock\nexpect field MenuController.now 2026-01-01T12:00:00", 0, ""},
        {"clock 2026-03-01T08:00:00\nframes 1\ncall ReadClock\n"
         "expect field MenuController.now 2026-03-01T08:00:00",
         0, ""},
        {"zone +02:00\nframes 1\ncall ReadClock\nexpect field MenuController.now "
         "2026-01-01T14:00:00",
         0, ""},
        // The clock moves with real time.
        {"wait 90\ncall ReadClock\nexpect field MenuController.now 2026-01-01T12:01:30", 0, ""},
        {"clock 2026-02-30T08:00:00", 2, "is not a date-time YYYY-MM-DDTHH:MM:SS"},
        {"zone 2", 2, "is not a zone offset"},
    });
}

// The long first row shows only that each setting is accepted silently; it runs no frame and
// checks no effect. In the failing rows the message names the argument at fault and often lists
// the accepted words, of which the fragments quote just the beginning.
TEST(RunnerScript, SdkSettingCommandsParse) {
    expectOutcomes({
        {"ads all fill off\nads interstitial latency 2\nads rewarded show-fail on\n"
         "ads app-open expire 30\nads banner paid 120000 EUR\nads rewarded paid none\n"
         "ads rewarded-interstitial watch 3\nads rewarded reward off\n"
         "ads interstitial background on\nanalytics status unavailable\nanalytics delay 1\n"
         "analytics throw on\nconsent required\nconsent not-required\n"
         "consent update-error \"no network\"\nconsent form-error \"\"",
         0, ""},
        {"ads poster fill on", 2, "FORMAT must be one of banner, interstitial"},
        {"ads banner fill maybe", 2, "VALUE must be one of on|off"},
        {"ads banner colour red", 2, "SETTING must be one of fill|latency"},
        {"ads banner paid 10", 2, "CURRENCY is missing"},
        {"ads banner latency -1", 2, "S must not be negative"},
        {"ads banner latency 1e10", 2, "S must be at most 1000000000"},
        {"analytics status maybe", 2, "VALUE must be one of available|unavailable"},
        {"consent sometimes", 2, "SETTING must be one of required|not-required"},
    });
}

// The condition of wait-until is tested before a frame is run, and then again as frames pass until
// the limit. A name that cannot be found is tolerated during the wait because its scene may still
// load; if it is still unknown at the end, the result is 2, as for a plain expect, and not 1.
TEST(RunnerScript, TimeMovesByFramesWaitsAndWaitUntil) {
    // In the timeout row, one frame plus 1 s at 60 fps makes 61 frames, and 61/60 is the 1.017 s
    // in the message. The limit is also checked in frames: 200000 s at 60 fps would be 12000000,
    // over the 10000000 allowed.
    expectOutcomes({
        {"frames 3\nexpect field MenuController.updates 3", 0, ""},
        {"frames 1\nwait 0\nexpect field MenuController.updates 1", 0, ""},
        {"frames 1\ncall Play\nwait-until scene Level within 3\nexpect scene Level", 0, ""},
        {"frames 1\ncall Play\nwait-until scene Level within 1", 1,
         "t.scn:3: expected scene Level within 1 s, found scene Menu (frame 61, game time 1.017 "
         "s)"},
        // Already true: no frame runs.
        {"frames 1\nwait-until scene Menu within 5\nexpect field MenuController.updates 1", 0, ""},
        {"wait-until scene Level", 2, "\"within S\" is missing"},
        {"wait-until within 2", 2, "EXPECTATION is missing"},
        {"wait-until scene Level within soon", 2, "S must be a number"},
        {"wait-until bogus x within 1", 2, "unknown expectation \"bogus\""},
        // What belongs to a scene still to come is waited for, not an error at once.
        {"frames 1\ncall Play\nwait-until visible Zone within 3\nexpect scene Level", 0, ""},
        {"frames 1\ncall Play\nwait-until field LevelController.went 0 within 3", 0, ""},
        {"frames 1\nwait-until visible Nobody within 0.5", 2,
         "t.scn:2: after 0.5 s, no loaded object is named \"Nobody\""},
        {"frames 1\nwait-until scene Level within 200000", 2,
         "wait-until: 200000 s are more than 10000000 frames at 60 fps"},
    });
}

// A tap needs a button that is visible and interactable, and each missing condition has its own
// message with exit 2. SecretButton becomes tappable only once ShowSecret has run. The count can
// be read on the next line, without a frames command after the tap.
TEST(RunnerScript, TapPressesVisibleInteractableButtons) {
    expectOutcomes({
        {"frames 1\ntap PlayButton\nwait 2\nexpect scene Level", 0, ""},
        {"frames 1\ntap SecretButton", 2, "tap: SecretButton is not visible"},
        {"frames 1\ncall ShowSecret\ntap SecretButton\nexpect field MenuController.count 1", 0, ""},
        {"frames 1\ntap Title", 2, "tap: Title has no button"},
        {"frames 1\ncall Lock\ntap PlayButton", 2, "the button PlayButton is not interactable"},
        {"tap PlayButton", 2, "no loaded object is named \"PlayButton\""},
    });
}

// An operation can be written bare, as TYPE.OP or as OBJECT:TYPE.OP. In Menu a bare name goes to
// MenuController, which is why the error for Fly lists that type's operations; in Level it goes to
// the one behaviour that has it.
TEST(RunnerScript, CallReachesOperationsByName) {
    // The two adds act on the same live object, 3 + 4 = 7. The last row guards against wrapping:
    // 4294967299 is 2^32 + 3 and would otherwise be added as 3.
    expectOutcomes({
        {"frames 1\ncall Add 3\ncall MenuController.Add 4\nexpect field MenuController.count 7", 0,
         ""},
        {"frames 1\ncall Controller:MenuController.Add 2\nexpect field MenuController.count 2", 0,
         ""},
        // "Level" names no controller: a bare operation goes to the one behaviour with it.
        {"start Level\ncall Go\nexpect field LevelController.went 1", 0, ""},
        {"frames 1\ncall Add", 2, "call: MenuController.Add takes an INT"},
        {"frames 1\ncall Play 1", 2, "call: MenuController.Play takes no argument"},
        {"frames 1\ncall Fly", 2, "call: MenuController has no operation Fly (it has Play, Add"},
        {"frames 1\ncall LevelController.Go", 2, "no behaviour LevelController is loaded"},
        {"call Play", 2, "call: no scene is loaded yet"},
        {"start Level\ncall Fly", 2, "no behaviour with an operation Fly in scene Level"},
        {"frames 1\ncall Add x", 2, "INT must be a whole number"},
        {"frames 1\ncall Add 4294967299", 2, "INT does not fit a 32-bit int"},
    });
}

// Typing must both change the field's text and inform the controller: the first row reads the same
// words from the widget and from MenuController.typed, with no frames command between. The quotes
// matter, since "Ann Lee" has to arrive as one argument.
TEST(RunnerScript, TypeEditsAnInputFieldAsThePlayerWould) {
    expectOutcomes({
        {"frames 1\ntype NameInput \"Ann Lee\"\nexpect text NameInput \"Ann Lee\"\n"
         "expect field MenuController.typed \"Ann Lee\"",
         0, ""},
        {"frames 1\ntype Title x", 2, "type: Title has no input field"},
        {"frames 1\ntype NameInput", 2, "TEXT is missing"},
    });
}

// The move itself does not trigger the zone: entered is still 0 on the next line and becomes 1
// after one more frame. Zone stands at (100, 0, 0), so a bus at (100, 0, 1) is inside it and one
// at x = 50 is not. One word after the object is taken as a target's name, while coordinates need
// three numbers.
TEST(RunnerScript, MovePlacesObjectsThatPhysicsSeesAtTheNextStep) {
    expectOutcomes({
        {"start Level\nframes 1\nmove Bus Zone\nexpect field ZoneWatcher.entered 0\nframes 1\n"
         "expect field ZoneWatcher.entered 1",
         0, ""},
        {"start Level\nframes 1\nmove Bus 100 0 1\nframes 1\nexpect field ZoneWatcher.entered 1", 0,
         ""},
        {"start Level\nframes 1\nmove Bus 50 0 0\nframes 1\nexpect field ZoneWatcher.entered 0", 0,
         ""},
        {"start Level\nmove Bus 1 2", 2, "Z is missing"},
        {"start Level\nmove Bus Nowhere", 2, "no loaded object is named \"Nowhere\""},
        {"start Level\nmove Bus 1e39 0 0", 2, "X does not fit a 32-bit float"},
    });
}

// Input and host events are queued, not applied on the spot: after "pointer down" held is still
// false, and it turns true only when the next frame has run. A script that leaves out the frame
// would read the old state. The same holds for background and foreground with the paused field.
TEST(RunnerScript, PointerAndHostEventsReachTheNextFrame) {
    expectOutcomes({
        {"frames 1\npointer down\npointer-move -0.5\nexpect field MenuController.held false\n"
         "frames 1\nexpect field MenuController.held true\nexpect field MenuController.axis -0.5\n"
         "pointer up\nframes 1\nexpect field MenuController.held false",
         0, ""},
        {"frames 1\nbackground\nframes 1\nexpect field MenuController.paused true\nforeground\n"
         "frames 1\nexpect field MenuController.paused false",
         0, ""},
        {"pointer sideways", 2, "the state must be one of down|up"},
        {"pointer-move 1e39", 2, "DX does not fit a 32-bit float"},
        {"background now", 2, "unexpected \"now\""},
    });
}

// The Menu scene has neither a player bus nor a walker, so well-formed commands fail there with 2
// when they run. The last three rows leave out the frame because their mistakes lie in the
// arguments and are found while parsing, before the scene matters.
TEST(RunnerScript, WorldCommandsSayWhenNothingCanMove) {
    expectOutcomes({
        {"frames 1\ndrive 40", 2, "t.scn:2: drive: no player bus in this scene"},
        {"frames 1\ndrive 40 StopMarker", 2, "drive: no player bus in this scene"},
        {"frames 1\nspeed 80", 2, "speed: no player bus in this scene"},
        {"frames 1\nwalk-to BusOne", 2, "walk-to: no walker in this scene"},
        {"frames 1\npilot 40", 2, "t.scn:2: pilot: no player bus in this scene"},
        {"drive fast", 2, "KMH must be a number"},
        {"pilot fast", 2, "KMH must be a number"},
        {"walk-to", 2, "TARGET is missing"},
    });
}

// The stored "destroyed" key tells the two endings apart: restart lets the old run's objects be
// destroyed, which leaves the key at 1, while kill leaves it absent. Coins survives both. The log
// belongs to a single run, so a warning from before the restart is not found after it.
TEST(RunnerScript, RestartClosesAndKillCrashes) {
    // In the clock row, 10 s of waiting plus the two single frames make 602 frames, about 10.03 s,
    // which reads as 12:00:10.
    expectOutcomes({
        {"frames 1\npref int Coins 5\nrestart\nexpect pref int Coins 5\n"
         "expect pref int destroyed 1",
         0, ""},
        // A crash keeps what was written through and runs no hook.
        {"frames 1\npref int Coins 5\nkill\nexpect pref int Coins 5\nexpect pref absent destroyed",
         0, ""},
        // A new run starts at scene 0 with fresh behaviours; the world's clock goes on.
        {"frames 1\ncall Add 3\nwait 10\nrestart\nframes 1\nexpect field MenuController.count 0\n"
         "call ReadClock\nexpect field MenuController.now 2026-01-01T12:00:10",
         0, ""},
        {"frames 1\ncall Warn\nrestart\nframes 1\nexpect no-log warning careful", 0, ""},
        {"restart now", 2, "unexpected \"now\""},
    });
}

// Active means the object's own flag, while visible also depends on its parents. SecretButton is
// therefore active and hidden at once, because HiddenPanel above it is inactive, and the message
// names that parent. Inactive objects can still be found by name; otherwise "expect inactive"
// could not work.
TEST(RunnerScript, ExpectObjectStates) {
    expectOutcomes({
        {"frames 1\nexpect active MainPanel\nexpect inactive HiddenPanel\n"
         "expect active SecretButton\nexpect hidden SecretButton\nexpect visible Title",
         0, ""},
        {"frames 1\nexpect visible SecretButton", 1,
         "expected SecretButton visible, found SecretButton hidden (Canvas/MainPanel/HiddenPanel "
         "is inactive)"},
        {"frames 1\nexpect active HiddenPanel", 1,
         "expected HiddenPanel active, found HiddenPanel inactive"},
        {"frames 1\nexpect hidden Title", 1, "expected Title hidden, found Title visible"},
        {"frames 1\ncall Retitle\nexpect text Title Ready", 0, ""},
        {"frames 1\nexpect text Controller x", 2, "Controller has no label or input field"},
    });
}

// Music does not loop: it plays after the first frame and has ended 3 s later. Changes to the time
// scale and the volume can be read straight after the call. Asking about sound on an object
// without a source gives 2, so it cannot pass as silence.
TEST(RunnerScript, ExpectSoundsTimeScaleAndVolume) {
    expectOutcomes({
        {"frames 1\nexpect playing Music\nwait 3\nexpect silent Music", 0, ""},
        {"frames 1\nexpect silent Music", 1,
         "expected Music silent, found Music playing \"theme\""},
        {"frames 1\nexpect playing Title", 2, "Title has no sound source"},
        {"frames 1\nexpect timescale 1\ncall Pause\nexpect timescale 0", 0, ""},
        {"frames 1\ncall Pause\nexpect timescale 1", 1, "expected timescale 1, found timescale 0"},
        {"frames 1\nexpect volume 1\ncall Quiet\nexpect volume 0.5", 0, ""},
        {"expect volume loud", 2, "V must be a number"},
    });
}

// Levels are kept apart, so a warning satisfies neither "log error" nor breaks "no-log error". The
// failure text differs by case: with no line of that level it says so, and otherwise it quotes the
// last one, which helps when only the wording is off. The expected "be careful" is not met by the
// shorter line "careful".
TEST(RunnerScript, ExpectTheLogOfThisRun) {
    expectOutcomes({
        {"frames 1\ncall Warn\nexpect log warning careful\nexpect no-log error careful", 0, ""},
        {"frames 1\ncall Warn\nexpect log error careful", 1,
         "expected error line \"careful\", found no error line at all"},
        {"frames 1\ncall Warn\ncall Warn\nexpect log warning \"be careful\"", 1,
         "found no such line; the last warning line was \"careful\""},
        {"frames 1\ncall Warn\nexpect no-log warning careful", 1,
         "expected no warning line \"careful\", found it was written"},
        {"expect log debug x", 2, "LEVEL must be one of info|warning|error"},
    });
}

// An event can be matched by name alone or with parameters, each of which has to agree: level=4
// fails against a sent level=3. On a mismatch the message shows the last event's parameters. The
// form "events NAME N" wants the exact count, so two events do not satisfy 1.
TEST(RunnerScript, ExpectAnalyticsEvents) {
    expectOutcomes({
        {"frames 1\ncall Complete\nexpect event level_complete_city\n"
         "expect event level_complete_city level=3 mode=city\n"
         "expect events level_complete_city 1\nexpect no-event ad_revenue",
         0, ""},
        {"frames 1\ncall Complete\nexpect event level_complete_city level=4", 1,
         "expected event level_complete_city with level=4, found 1 level_complete_city event, the "
         "last with level=3;mode=city"},
        {"frames 1\ncall Complete\ncall Complete\nexpect events level_complete_city 1", 1,
         "expected 1 level_complete_city event, found 2 level_complete_city events"},
        {"frames 1\nexpect event reward_earned", 1, "found no reward_earned event"},
        {"frames 1\ncall Complete\nexpect no-event level_complete_city", 1,
         "found 1 level_complete_city event"},
        {"expect event x level", 2, "\"level\" is not PARAM=VALUE"},
    });
}

// Call counts are exact and kept per format and per kind of call, so two interstitial loads fail
// an expected 1. The unit comes from the loads, so a format that was never loaded has none to
// compare and gives 1 with "found no rewarded load".
TEST(RunnerScript, ExpectAdCallsAndUnits) {
    expectOutcomes({
        {"frames 1\ncall ShowAds\nexpect ad-calls interstitial load 2\n"
         "expect ad-calls interstitial show 1\nexpect ad-calls interstitial destroy 0\n"
         "expect ad-unit interstitial unit-b\nexpect ad-unit banner banner-1",
         0, ""},
        {"frames 1\ncall ShowAds\nexpect ad-calls interstitial load 1", 1,
         "expected 1 interstitial load call, found 2 interstitial load calls"},
        {"frames 1\ncall ShowAds\nexpect ad-unit interstitial unit-a", 1, "found unit \"unit-b\""},
        {"frames 1\nexpect ad-unit rewarded r-1", 1, "found no rewarded load"},
        {"expect ad-calls poster load 1", 2, "FORMAT must be one of banner"},
        {"expect ad-calls banner click 1", 2, "the call must be one of load|show|destroy"},
    });
}

// Opening a link and quitting are recorded as requests that a script can check. In particular, the
// script goes on after "call Quit"; if it ended there, the expectation on the next line could not
// be evaluated.
TEST(RunnerScript, ExpectUrlsAndQuit) {
    expectOutcomes({
        {"frames 1\ncall OpenSite\nexpect url https://example.com/policy", 0, ""},
        {"frames 1\nexpect url https://example.com/policy", 1, "found no url opened"},
        {"frames 1\ncall OpenSite\nexpect url https://example.com/other", 1,
         "found urls \"https://example.com/policy\""},
        {"frames 1\ncall Quit\nexpect quit", 0, ""},
        {"frames 1\nexpect quit", 1, "expected a request to quit, found no request to quit"},
    });
}

}  // namespace
}  // namespace bd::test

namespace bd::test {
namespace {

// The widget decides how a value is compared: a slider needs a number, an input field takes text.
// That is why "loud" is refused only once Volume is known to be a slider. An object without a
// fitting widget gives 2, so "not-interactable" is about locked widgets and not about plain
// labels.
TEST(RunnerScript, InteractableAndValueReadWidgets) {
    expectOutcomes({
        {"frames 1\nexpect interactable PlayButton\nexpect interactable NameInput\ncall Lock\n"
         "expect not-interactable PlayButton",
         0, ""},
        {"frames 1\ncall Lock\nexpect interactable PlayButton", 1,
         "expected PlayButton interactable, found PlayButton not interactable"},
        {"frames 1\nexpect not-interactable PlayButton", 1, "found PlayButton interactable"},
        {"frames 1\nexpect interactable Title", 2, "Title has no button or input field"},
        {"frames 1\nexpect value Volume 0.5\ntype NameInput Ann\nexpect value NameInput Ann", 0,
         ""},
        {"frames 1\nexpect value Volume 0.25", 1, "expected value 0.25 on Volume, found value 0.5"},
        {"frames 1\nexpect value NameInput Bo", 1, "found value \"\""},
        {"frames 1\nexpect value Volume loud", 2, "V must be a number for the slider Volume"},
        {"frames 1\nexpect value Title 1", 2, "Title has no slider or input field"},
    });
}

// Left out, the tolerance is 0.5 m for near and 1 degree for rotation, and the rotation axis is y.
// So 0.4 m from Zone passes, and so does 90.5 against 90.
TEST(RunnerScript, NearAndRotationReadPoses) {
    // In "0 0 2 1.5" the fourth number is the tolerance, and 2 m away is beyond 1.5. The limit
    // itself still counts as close enough: 80 with a tolerance of 10 accepts a bus turned 90,
    // while a tolerance of 5 does not.
    expectOutcomes({
        {"start Level\nexpect near Bus 0 0 0\nmove Bus 100 0 0.4\nexpect near Bus Zone\n"
         "expect near Bus Zone 0.41\nexpect rotation Bus 90\nexpect rotation Bus y 90.5",
         0, ""},
        {"start Level\nmove Bus 100 0 3\nexpect near Bus Zone", 1,
         "expected Bus within 0.5 m of Zone (100, 0, 0), found Bus at (100, 0, 3), 3 m away"},
        {"start Level\nexpect near Bus 0 0 2 1.5", 1, "found Bus at (0, 0, 0), 2 m away"},
        {"start Level\nexpect rotation Bus 0", 1,
         "expected Bus turned 0 within 1 degrees, found Bus turned 90"},
        // The short way round: -270 is 90.
        {"start Level\nexpect rotation Bus -270\nexpect rotation Bus 80 10\n"
         "expect rotation Bus z 0\nexpect rotation Zone x 0",
         0, ""},
        {"start Level\nexpect rotation Bus 80 5", 1, "found Bus turned 90"},
        {"start Level\nexpect near Bus 1 2", 2, "Z is missing"},
        {"start Level\nexpect near Bus Zone -1", 2, "METRES must not be negative"},
        {"start Level\nexpect rotation Bus", 2, "YAW is missing"},
        {"start Level\nexpect near Bus Nowhere", 2, "no loaded object is named \"Nowhere\""},
    });
}

// Destroyed objects count as absent at once, before the next frame, together with their children.
// With A/Twin gone, the name Twin is unique again, so Twin:Counter resolves to the one under B.
// Here several matches are no ambiguity error: a single present object is enough to fail, and the
// message gives the path of one.
TEST(RunnerScript, AbsentHoldsForObjectsGoneOrNeverLoaded) {
    expectOutcomes({
        {"frames 1\nexpect absent Zone\ncall Destroy\nexpect absent A/Twin\nexpect absent A\n"
         "frames 1\nexpect absent A/Twin\nexpect field Twin:Counter.value 0",
         0, ""},
        {"frames 1\nexpect absent Title", 1,
         "expected Title absent, found Title present at Canvas/MainPanel/Title"},
        {"frames 1\nexpect absent Twin", 1, "found Twin present at A/Twin"},
    });
}

// A wait counts unscaled seconds, while the scene change started by Play follows scaled time. At
// scale 0 a 5 s wait leaves Menu in place, and the change goes on once the scale is 1 again.
TEST(RunnerScript, TimescaleActivateAndDeactivateChangeTheScene) {
    // At 0.5 a 3 s wait is 1.5 s of game time, too short for the change; one more second brings it
    // to 2 s, and Level is loaded. Switching MainPanel off also hides Title beneath it, through
    // the parent and not through Title's own flag.
    expectOutcomes({
        {"frames 1\ntimescale 0\nexpect timescale 0\ncall Play\nwait 5\nexpect scene Menu\n"
         "timescale 1\nwait 2\nexpect scene Level",
         0, ""},
        {"frames 1\ntimescale 0.5\ncall Play\nwait 3\nexpect scene Menu\nwait 1\n"
         "expect scene Level",
         0, ""},
        {"timescale -1", 2, "timescale: V must lie in 0..100"},
        {"timescale slow", 2, "V must be a number"},
        {"frames 1\nactivate HiddenPanel\nexpect visible SecretButton\ndeactivate MainPanel\n"
         "expect hidden Title\nexpect inactive MainPanel",
         0, ""},
        {"frames 1\nactivate Nobody", 2, "no loaded object is named \"Nobody\""},
        {"activate", 2, "OBJECT is missing"},
    });
}

// The delete must reach the store right away, as the kill row proves: no closing hook runs there,
// and the key is still gone in the next run. That row also deletes a key written by an earlier
// run, not just one set in the same run.
TEST(RunnerScript, PrefDeleteRemovesAKeyForGood) {
    expectOutcomes({
        {"pref int Coins 5\npref delete Coins\nexpect pref absent Coins\nrestart\n"
         "expect pref absent Coins",
         0, ""},
        {"pref int Coins 5\nkill\npref delete Coins\nkill\nexpect pref absent Coins", 0, ""},
        // An absent key is no error.
        {"pref delete Nothing\nexpect pref absent Nothing", 0, ""},
        {"pref delete", 2, "KEY is missing"},
    });
}

// The operation's parameter decides how the word is read, not the look of the word: "3" stays text
// for Rename but would be a number for Scale. Each operation here takes a single argument, so a
// second word is an error and is not ignored.
TEST(RunnerScript, CallHandsFloatsAndTextsToOperationsThatTakeThem) {
    expectOutcomes({
        {"frames 1\ncall Scale 0.25\nexpect field MenuController.ratio 0.25\n"
         "call Rename \"Big Menu\"\nexpect field MenuController.title \"Big Menu\"\n"
         "call Rename 3\nexpect field MenuController.title 3",
         0, ""},
        {"frames 1\ncall Scale", 2, "call: MenuController.Scale takes a FLOAT"},
        {"frames 1\ncall Rename", 2, "call: MenuController.Rename takes a TEXT"},
        {"frames 1\ncall Scale half", 2, "FLOAT must be a number, not \"half\""},
        {"frames 1\ncall Scale 1e39", 2, "FLOAT does not fit a 32-bit float"},
        {"frames 1\ncall Scale 1 2", 2, "unexpected \"2\" at the end"},
    });
}

// Engine components use the same OBJECT:TYPE.NAME form and the same rule that a bare type must be
// unique, as the two Colliders show. Material is the exception: the part before the colon is the
// material's own name, busPaint, and it is always required. VehicleKit is reachable even in Menu,
// where the error is about the field and not about a component that is not loaded.
TEST(RunnerScript, EngineComponentFieldsReadLikeBehaviourFields) {
    expectOutcomes({
        {"start Level\nexpect field Camera.enabled false\nexpect field Body.isKinematic true\n"
         "expect field Body.linearDamping 2\nexpect field Bus:Collider.enabled true\n"
         "expect field AnimationController.state Closed\n"
         "expect field Door:AnimationController.DoorOpen false\n"
         "expect field VisualShape.texture stripes\nexpect field VisualShape.material busPaint\n"
         "expect field busPaint:Material.texture stripes\n"
         "expect field RawImage.textureSize 4x2\nexpect field VehicleKit.mobileControl "
         "\"steering wheel\"\nexpect field LevelController.enabled true",
         0, ""},
        {"start Level\nexpect field Camera.enabled true", 1,
         "expected Camera.enabled \"true\", found \"false\""},
        {"start Level\nexpect field RawImage.textureSize 2x4", 1, "found \"4x2\""},
        {"start Level\nexpect field Camera.colour red", 2,
         "Camera has no field colour (it has enabled, depth)"},
        {"start Level\nexpect field Collider.enabled true", 2,
         "2 Colliders are loaded (Bus, Zone); write OBJECT:Collider.enabled"},
        {"start Level\nexpect field Zone:Camera.enabled true", 2, "no Camera is on Zone"},
        {"frames 1\nexpect field Camera.enabled true", 2, "no Camera is loaded"},
        {"frames 1\nexpect field VehicleKit.speed 1", 2, "VehicleKit has no field speed"},
        {"start Level\nexpect field Material.texture x", 2, "name the material"},
        {"start Level\nexpect field rust:Material.texture x", 2,
         "no loaded material is named \"rust\""},
        {"start Level\nexpect field busPaint:Material.texture dots", 1, "found \"stripes\""},
    });
}

// A preference lasts as soon as it is set, so its survival says nothing about whether the game
// asked for a save. "Saved" therefore needs a save in this run that came after the key's latest
// write: setting 6 after saving 5 breaks it again. Both states are counted per run, so a value
// kept from before a restart is neither written nor saved.
TEST(RunnerScript, SavedAndUnwrittenTellASaveFromTheWriteThrough) {
    expectOutcomes({
        {"frames 1\nexpect unwritten Coins\npref int Coins 5\ncall Save\nexpect saved Coins", 0,
         ""},
        {"frames 1\npref int Coins 5\nexpect saved Coins", 1,
         "expected pref Coins saved, found pref Coins set, and no save in this run"},
        {"frames 1\npref int Coins 5\ncall Save\npref int Coins 6\nexpect saved Coins", 1,
         "found pref Coins set again after the last save"},
        {"pref int Coins 5\nrestart\nexpect saved Coins", 1,
         "found pref Coins not set in this run"},
        {"frames 1\npref int Coins 5\nexpect unwritten Coins", 1,
         "expected pref Coins not written in this run, found pref Coins written"},
        // A new run starts unwritten; a delete is a write.
        {"pref int Coins 5\nrestart\nexpect unwritten Coins\npref delete Coins\n"
         "expect unwritten Coins",
         1, "found pref Coins written"},
    });
}

// Restarted needs a new start while the earlier pass was still playing. After 1 s the theme is
// running, so Replay counts; after 4 s it has ended, so the same call does not.
TEST(RunnerScript, RestartedTellsASoundStartedAgainFromOnePlayingOn) {
    // The 1.017 s in the message is the first frame plus the 1 s wait, 61 frames at 60 fps, which
    // shows the sound ran on without interruption.
    expectOutcomes({
        {"frames 1\nwait 1\ncall Replay\nexpect restarted Music\nexpect playing Music", 0, ""},
        {"frames 1\nwait 1\nexpect restarted Music", 1,
         "expected Music restarted while playing, found Music playing \"theme\" on from its "
         "start (1.017 s into the pass)"},
        // Played again after it ran out is a fresh start, not a restart.
        {"frames 1\nwait 4\ncall Replay\nexpect restarted Music", 1, "on from its start"},
        {"frames 1\nwait 4\nexpect restarted Music", 1, "found Music silent"},
        {"frames 1\nexpect restarted Title", 2, "Title has no sound source"},
    });
}

}  // namespace
}  // namespace bd::test
