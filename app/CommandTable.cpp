/*
 * Turns the words of a script line into a Step. There are two tables, one of commands and one of
 * expectations, each filled by its registration functions the first time it is asked for and
 * read-only from then on. parseCommand and parseExpectation differ only in the table and the noun
 * they hand to parseFrom, which looks up the first word and lets the spec found there parse the
 * rest.
 */
#include "app/CommandTable.h"

#include <algorithm>

#include "app/ScriptError.h"

namespace bd {

void CommandTable::add(CommandSpec spec) {
    auto it = std::find_if(specs_.begin(), specs_.end(),
                           [&](const CommandSpec& s) { return s.name == spec.name; });
    // A replacement takes the old entry's place, so all() keeps the order in which names were
    // first added.
    if (it != specs_.end()) {
        *it = std::move(spec);
    } else {
        specs_.push_back(std::move(spec));
    }
}

// The pointer leads into specs_, so a later add() can invalidate it.
const CommandSpec* CommandTable::find(std::string_view name) const {
    auto it = std::find_if(specs_.begin(), specs_.end(),
                           [&](const CommandSpec& s) { return s.name == name; });
    return it == specs_.end() ? nullptr : &*it;
}

const CommandTable& commands() {
    static const CommandTable table = [] {
        CommandTable t;
        addSetupCommands(t);
        addSdkCommands(t);
        addActionCommands(t);
        addWorldCommands(t);
        addRunCommands(t);
        addWindowCommands(t);
        addExpectCommands(t);
        return t;
    }();
    return table;
}

const CommandTable& expectations() {
    static const CommandTable table = [] {
        CommandTable t;
        addStateExpectations(t);
        addRecordExpectations(t);
        addPoseExpectations(t);
        return t;
    }();
    return table;
}

namespace {
Step parseFrom(const CommandTable& table, const std::vector<std::string>& words,
               const std::string& where, const char* what) {
    // This has to come first, since front() on an empty list is undefined.
    if (words.empty()) throw ScriptError(std::string(what) + " is missing");
    const CommandSpec* spec = table.find(words.front());
    if (!spec) throw ScriptError("unknown " + std::string(what) + " \"" + words.front() + "\"");
    Args args(spec->usage, std::vector<std::string>(words.begin() + 1, words.end()), where);
    Step step = spec->parse(args);
    args.end();
    return step;
}
}  // namespace

Step parseCommand(const std::vector<std::string>& words, const std::string& where) {
    return parseFrom(commands(), words, where, "command");
}

Step parseExpectation(const std::vector<std::string>& words, const std::string& where) {
    return parseFrom(expectations(), words, where, "expectation");
}

}  // namespace bd
