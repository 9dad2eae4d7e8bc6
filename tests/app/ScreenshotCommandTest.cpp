// The screenshot command headless: the capture's picture as a PNG of the screen's size.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <filesystem>

#include "app/TempFolder.h"
#include "tests/app/RunnerScenes.h"

namespace bd::test {
namespace {

TEST(ScreenshotCommand, WritesTheCapturedFrameAsAPng) {
    TempFolder out;
    const auto file = out.path() / "shot.png";
    const ScriptResult r = runTestScript("frames 2\nscreenshot " + file.string());
    ASSERT_EQ(r.code, 0) << r.out;
    int w = 0, h = 0, channels = 0;
    // The last argument asks for 3 channels in the buffer, while channels receives the count found
    // in the file. A null result means the file is missing or is no readable image, so the
    // assertion must come before the size checks and the free.
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    stbi_image_free(pixels);
}

TEST(ScreenshotCommand, BadNamesAndUnwritablePlacesAreErrors) {
    TempFolder out;
    struct Case {
        std::string script;
        const char* printed;
    };
    // The last case uses a folder that is never made inside a fresh temporary one, so the name is
    // well formed and only the writing can fail. The other two fail on the name itself.
    const Case cases[] = {
        {"screenshot", "FILE.png is missing"},
        {"screenshot shot.jpg", "FILE.png must end in .png"},
        {"frames 1\nscreenshot " + (out.path() / "no-such-folder" / "a.png").string(),
         "screenshot: cannot write"},
    };
    for (const Case& c : cases) {
        const ScriptResult r = runTestScript(c.script);
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_NE(r.out.find(c.printed), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace bd::test
