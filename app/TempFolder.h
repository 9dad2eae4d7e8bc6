#pragma once

#include <filesystem>

namespace bd {

// A fresh folder under the system's temporary folder, removed with everything in it when
// this goes. Empty path when it could not be made.
class TempFolder {
  public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace bd
