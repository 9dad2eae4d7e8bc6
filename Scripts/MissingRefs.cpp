/*
 * Words the warnings for missing references and uses the finished text itself as the key that
 * keeps each from being logged twice.
 */
#include "Scripts/MissingRefs.h"

#include "platform/core/Engine.h"

namespace bd {

bool MissingRefs::has(const void* reference, std::string_view field) {
    if (reference) return true;
    warnOnce(owner_ + ": '" + std::string(field) +
             "' is not set; the step that needs it is skipped");
    return false;
}

// The index and size are part of the text, so another bad index warns again.
void MissingRefs::noEntry(std::string_view field, int index, std::size_t size) {
    warnOnce(owner_ + ": '" + std::string(field) + "' has no entry " + std::to_string(index) +
             " (it has " + std::to_string(size) + "); nothing is selected");
}

void MissingRefs::entryNotSet(std::string_view field, int index) {
    warnOnce(owner_ + ": '" + std::string(field) + "[" + std::to_string(index) +
             "]' is not set; the step that needs it is skipped");
}

void MissingRefs::warnOnce(std::string text) {
    // The insert copies the text, so the move afterwards leaves the stored key intact.
    if (warned_.insert(text).second) Engine::current().log().warning(std::move(text));
}

}  // namespace bd
