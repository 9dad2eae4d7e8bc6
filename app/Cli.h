#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/GameSetup.h"

namespace bd {

// The busdrive command line:
//   busdrive [--data-dir DIR] [--trace OUT.jsonl]        text play
//   busdrive run FILE... [--trace OUT.jsonl] [--data-dir DIR] [--quiet]
//   busdrive --help | --version
// Returns the exit code: 0 all well, 1 an expectation failed, 2 bad arguments or a bad
// script.
int runCli(const std::vector<std::string>& args, const GameSetup& game, const std::string& version,
           std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace bd
