// The app's own life: closing and crashing, and the expectations.
#include "app/CommandTable.h"
#include "app/Session.h"

namespace bd {

// Neither command reads its arguments, and both steps report success once the call on the session
// returns.
void addRunCommands(CommandTable& t) {
    t.add({"restart", "restart", "close the app as a person would, then start it again",
           [](Args&) -> Step {
               return [](Session& s) -> std::optional<Failure> {
                   s.restart();
                   return std::nullopt;
               };
           }});
    t.add({"kill", "kill", "end the app as a crash would, then start it again", [](Args&) -> Step {
               return [](Session& s) -> std::optional<Failure> {
                   s.kill();
                   return std::nullopt;
               };
           }});
}

// The words after "expect" are parsed when the script line is parsed, not when the step runs. This
// lets the expectations on logs and events register their questions beforehand.
void addExpectCommands(CommandTable& t) {
    t.add({"expect", "expect KIND ...", "check the state of the run (see the expectations)",
           [](Args& args) { return parseExpectation(args.rest(), args.where()); }});
}

}  // namespace bd
