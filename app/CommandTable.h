#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Args.h"
#include "app/Step.h"

namespace bd {

// One command of the scenario format: its name, its usage line, a line of help, and the
// parser that turns its words into a step (or throws ScriptError).
struct CommandSpec {
    std::string name;
    std::string usage;
    std::string summary;
    std::function<Step(Args&)> parse;
};

// Commands by name. Adding a command of a name already there replaces it, so a later
// area can swap a placeholder for the real thing.
class CommandTable {
  public:
    void add(CommandSpec spec);
    const CommandSpec* find(std::string_view name) const;
    const std::vector<CommandSpec>& all() const { return specs_; }

  private:
    std::vector<CommandSpec> specs_;
};

// The runner's commands, and the kinds of `expect KIND ...`. Each area of the runner
// registers its own in its own file; the list of them is in CommandTable.cpp.
const CommandTable& commands();
const CommandTable& expectations();

// A whole command line to a step; throws ScriptError for anything malformed or unknown.
// `where` ("FILE:LINE") is handed to steps that report later than they run.
Step parseCommand(const std::vector<std::string>& words, const std::string& where = {});
// The words after `expect` (or inside wait-until) to a step that checks them.
Step parseExpectation(const std::vector<std::string>& words, const std::string& where = {});

// The registrations, one per file.
void addSetupCommands(CommandTable& table);
void addSdkCommands(CommandTable& table);
void addActionCommands(CommandTable& table);
void addWorldCommands(CommandTable& table);
void addRunCommands(CommandTable& table);
void addWindowCommands(CommandTable& table);
void addExpectCommands(CommandTable& table);
void addStateExpectations(CommandTable& table);
void addRecordExpectations(CommandTable& table);
void addPoseExpectations(CommandTable& table);

}  // namespace bd
