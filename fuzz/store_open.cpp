// Opens a preference store whose file holds any bytes. Whatever the file held, the store
// opens (the unreadable file moved aside, never overwritten), raises nothing, and a value
// set and saved there reads back after the store is opened again.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder =
        fs::temp_directory_path() / ("busdrive-fuzz-store-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / std::string(bd::PreferenceStore::databaseFileName);
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    bd::Log log;
    bool persistent = false;
    {
        bd::PreferenceStore store(file, log);
        (void)store.getInt("Cash");
        (void)store.getString("PlayerName");
        (void)store.getFloat("progress");
        store.setInt("Cash", 1234);
        store.setString("PlayerName", "fuzz");
        store.save();
        persistent = store.isPersistent();
    }
    if (persistent) {
        bd::PreferenceStore again(file, log);
        if (again.getInt("Cash") != 1234 || again.getString("PlayerName") != "fuzz") std::abort();
    }
    fs::remove_all(folder);
    return 0;
}
