/*
 * Encodes a picture as PNG in memory, writes the bytes under a temporary name, then renames that
 * file over the target. Encoding comes first, so a picture that cannot be encoded touches no file.
 */
#include "platform/media/PngFile.h"

#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace bd {

bool writePng(const Texture& texture, const std::filesystem::path& file, std::string& error) {
    // Negative sides become 0 before the cast, which would otherwise turn them into huge sizes. At
    // 3 bytes a pixel, a 4x2 picture needs 24 bytes.
    const std::size_t size =
        static_cast<std::size_t>(std::max(texture.width, 0)) * static_cast<std::size_t>(std::max(texture.height, 0)) * 3;
    if (size == 0 || texture.rgb.size() < size) {
        error = "the picture is empty";
        return false;
    }
    std::vector<unsigned char> png;
    auto collect = [](void* context, void* data, int bytes) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* p = static_cast<const unsigned char*>(data);
        out->insert(out->end(), p, p + bytes);
    };
    if (!stbi_write_png_to_func(collect, &png, texture.width, texture.height, 3,
                                texture.rgb.data(), texture.width * 3)) {
        error = "the picture cannot be encoded";
        return false;
    }
    // Written beside the file and moved over it, so a failed write keeps what was there.
    std::filesystem::path temp = file;
    temp += ".part";
    {
        // The inner scope closes the stream before the rename, since Windows may refuse to move an
        // open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // A failed open or write leaves the stream in a failed state, so this one check catches
        // both.
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            error = "cannot write " + file.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace bd
