// Feeds any bytes to the scenario format's parser, line by line as the runner reads a
// script: every line either splits and parses into a step or is refused with a clear error
// (ScriptError); nothing else may escape, crash or read out of bounds. Nothing is run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/CommandTable.h"
#include "app/ScriptError.h"
#include "app/Words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= script.size()) {
        const std::size_t end = std::min(script.find('\n', start), script.size());
        const bd::SplitLine split = bd::splitWords(script.substr(start, end - start));
        start = end + 1;
        if (!split.error.empty() || split.words.empty()) continue;
        if (bd::splitWords(bd::joinWords(split.words)).words != split.words) std::abort();
        try {
            (void)bd::parseCommand(split.words, "fuzz:1");
        } catch (const bd::ScriptError&) {
            // A refused line is the parser doing its job.
        }
    }
    return 0;
}
