#pragma once

#include <stdexcept>

namespace bd {

// A script line the runner cannot carry out as written: an unknown command, a malformed
// number, an object that is not there. The runner reports it with its file and line and
// ends with exit code 2; text play prints it and goes on.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace bd
