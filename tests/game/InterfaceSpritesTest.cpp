/*
 * Walks the object trees of build scenes 0 to 3 and of the persistent scene, gathers the sprite
 * names their images carry into one set, and looks each name up in the sprite library. A found
 * picture must hold more than one colour and some visible pixel. A second test makes two
 * placeholders and compares their bytes.
 */
#include <set>
#include <string>

#include "content/BuildList.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteLibrary.h"
#include "tests/game/GameFixture.h"

namespace bd::test {
namespace {

void collectSprites(const SceneObject& o, std::set<std::string>& out) {
    if (const auto* image = o.getComponent<Image>(); image && !image->sprite.empty())
        out.insert(image->sprite);
    for (const auto& c : o.children()) collectSprites(*c, out);
}

// Whether the picture shows something: not all one colour, not all clear.
bool showsSomething(const SpriteImage& image) {
    // Two RGBA pixels take 8 bytes; with fewer there is nothing to compare, and an empty picture
    // would be read out of range below.
    if (image.rgba.size() < 8) return false;
    bool differs = false, opaque = false;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        for (int k = 0; k < 4; ++k) differs = differs || image.rgba[i + k] != image.rgba[k];
        opaque = opaque || image.rgba[i + 3] > 128;
    }
    return differs && opaque;
}

TEST(InterfaceSprites, EverySpriteTheScenesNameHasAPictureThatShowsSomething) {
    GameRun run;
    addGameScenes(run.engine);
    run.engine.start();
    std::set<std::string> named;
    for (int scene = 0; scene < 4; ++scene) {
        run.engine.scenes().loadNow(scene);
        // The persistent scene is walked again on each of the four rounds; the set drops the
        // repeated names.
        for (const Scene* s : {&run.engine.scenes().persistentScene(), run.engine.scenes().activeScene()})
            for (const auto& root : s->roots()) collectSprites(*root, named);
    }
    ASSERT_FALSE(named.empty());
    SpriteLibrary& library = run.engine.service<SpriteLibrary>();
    for (const std::string& name : named) {
        SCOPED_TRACE(name);
        const SpriteImage* image = library.find(name);
        // Must be an ASSERT, because the next step dereferences the pointer.
        ASSERT_NE(image, nullptr) << "no picture: the painter would show a placeholder";
        EXPECT_TRUE(showsSomething(*image));
    }
}

TEST(InterfaceSprites, PlaceholdersOfDifferentNamesDiffer) {
    const SpriteImage a = SpriteLibrary::placeholder("avatar_9");
    const SpriteImage b = SpriteLibrary::placeholder("flag_9");
    EXPECT_TRUE(showsSomething(a));
    EXPECT_NE(a.rgba, b.rgba);
}

}  // namespace
}  // namespace bd::test
