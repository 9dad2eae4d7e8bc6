#pragma once

#include <string>

namespace bd {

// A GL program from the sources of its vertex and fragment shaders; 0, with the driver's
// words in `problem`, when either does not compile or the two do not link.
unsigned linkProgram(const char* vertex, const char* fragment, std::string& problem);

}  // namespace bd
