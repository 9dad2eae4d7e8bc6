// Trails are drawn as dark marks on the ground where they were laid.
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/TrailRenderer.h"
#include "platform/media/VisualShape.h"
#include "tests/window/RenderFixture.h"

namespace bd::test {
namespace {

class TrailDrawTest : public RenderFixture {};

// Seen from above, snow with a trail laid across the middle of the view: the band where the
// trail went is darker than the snow beside it, and where it was not laid the snow is as
// bright as elsewhere.
TEST_F(TrailDrawTest, ATrailShowsWhereItWasLaid) {
    SceneObject* track = nullptr;
    TrailRenderer* trail = nullptr;
    show([&](Scene& s) {
        SceneObject& eye = s.createRoot("Eye");
        eye.setLocalPosition({0, 4, 0});
        eye.setLocalRotation(Quat::euler(90, 0, 0));
        eye.addComponent<Camera>();
        SceneObject& sun = s.createRoot("Sun");
        sun.setLocalRotation(Quat::euler(60, 20, 0));
        sun.addComponent<Light>();
        SceneObject& ground = s.createRoot("Snow");
        ground.addComponent<VisualShape>(
            VisualShape::Kind::Plane, Vec3{40, 1, 40},
            &s.makeAsset<Material>("SnowLook", Color{0.95f, 0.95f, 0.97f, 1}));
        track = &s.createRoot("Track");
        trail = &track->addComponent<TrailRenderer>();
        trail->width = 0.6f;
        trail->emitting = false;
        track->setLocalPosition({-8, 0.004f, 0});
    });
    const auto before = meanOf(*picture(), 0, kHeight / 2 - 3, kWidth, 6);
    // Along x through the middle of the view, the whole width of the picture.
    trail->emitting = true;
    for (int i = 0; i <= 32; ++i) {
        track->setLocalPosition({-8 + 0.5f * static_cast<float>(i), 0.004f, 0});
        frames(1);
    }
    const auto shot = picture();
    const auto mark = meanOf(*shot, 0, kHeight / 2 - 3, kWidth, 6);
    const auto beside = meanOf(*shot, 0, kHeight / 4 - 3, kWidth, 6);
    EXPECT_GT(beside.r, 150);
    EXPECT_LT(mark.r, beside.r - 60);
    EXPECT_NEAR(before.r, beside.r, 20);
    EXPECT_NEAR(meanOf(*shot, 0, 3 * kHeight / 4 - 3, kWidth, 6).r, beside.r, 20);
}

}  // namespace
}  // namespace bd::test
