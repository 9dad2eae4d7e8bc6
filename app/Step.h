#pragma once

#include <functional>
#include <optional>
#include <string>

namespace bd {

class Session;

// An expectation that did not hold, in the words of the failure line:
//   FILE:LINE: expected EXPECTED, found FOUND (frame F, game time T s)
struct Failure {
    std::string expected;
    std::string found;
};

// A parsed command, ready to run against a session. It returns a failure when an
// expectation does not hold and throws ScriptError when it cannot be carried out at all.
using Step = std::function<std::optional<Failure>(Session&)>;

}  // namespace bd
