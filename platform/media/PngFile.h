#pragma once

#include <filesystem>
#include <string>

#include "platform/media/Texture.h"

namespace bd {

// Writes the texture as a PNG file (24-bit RGB). Returns false, with the reason, when the
// texture is empty or the file cannot be written; an existing file is then left as it was.
bool writePng(const Texture& texture, const std::filesystem::path& file, std::string& error);

}  // namespace bd
