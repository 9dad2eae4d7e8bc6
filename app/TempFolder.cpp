/*
 * Makes a uniquely named folder with mkdtemp and deletes it on destruction; an empty path marks a
 * failed creation and stops the destructor from removing anything.
 */
#include "app/TempFolder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace bd {

TempFolder::TempFolder() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    std::string pattern = (base / "busdrive-run-XXXXXX").string();
    // mkdtemp fills in the X's inside the string itself, so pattern holds the real name
    // afterwards.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace bd
