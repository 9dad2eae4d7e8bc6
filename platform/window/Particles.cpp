/*
 * Works out where weather and effect particles are and turns them into one batch of box instances
 * for a frame. Every random choice is a hash of a fixed seed, the particle's number, its cycle and
 * a channel, so the same inputs give the same picture again. The frame's view and lights must be
 * filled in first, because they decide culling, the mesh's detail and where camera-centred effects
 * stand.
 */
#include "platform/window/Particles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/ParticleEffect.h"

namespace bd::gl {

namespace {
// A well-mixed 32-bit hash, the particles' source of randomness.
std::uint32_t mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
// A number from 0 to 1 for this particle, cycle and channel.
float unit(std::uint32_t seed, int index, std::int64_t cycle, std::uint32_t channel) {
    const std::uint32_t h = mix(seed ^ mix(static_cast<std::uint32_t>(index) * 0x9e3779b9u ^
                                           mix(static_cast<std::uint32_t>(cycle) + channel * 0x85ebca6bu)));
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1 << 24);
}
float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
// Hue runs round from 0 to 1: 0 gives red, 1/3 green (h * 6 is 2, so g clamps to 1 and the others
// to 0), 2/3 blue.
Color hueColour(float h) {
    const float r = std::clamp(std::abs(h * 6 - 3) - 1, 0.0f, 1.0f);
    const float g = std::clamp(2 - std::abs(h * 6 - 2), 0.0f, 1.0f);
    const float b = std::clamp(2 - std::abs(h * 6 - 4), 0.0f, 1.0f);
    return {r, g, b, 1};
}
}  // namespace

Vec3 particlePosition(const ParticleEffect& e, Vec3 centre, int index, double time) {
    // The floor keeps the divisions by life below from meeting zero or a negative lifetime.
    const double life = std::max(static_cast<double>(finiteOr(e.lifetime, 1)), 0.05);
    // Each particle runs its own cycles, offset so that they do not all start together.
    const double phase = unit(17, index, 0, 0) * life;
    const double running = std::max(time, 0.0) + phase;
    // With a life of 2, a phase of 0.5 and time 4, running is 4.5: cycle 2, age 0.5. The age is
    // taken in doubles, so it stays fine-grained late in a long game.
    const auto cycle = static_cast<std::int64_t>(std::floor(running / life));
    const auto age = static_cast<float>(running - static_cast<double>(cycle) * life);
    auto r = [&](std::uint32_t channel) { return unit(91, index, cycle, channel) - 0.5f; };
    const Vec3 start = centre + Vec3{r(1) * e.area.x, r(2) * e.area.y, r(3) * e.area.z};
    // Doubled because r gives -0.5 to 0.5: each axis then varies by up to the spread either way.
    const float spread = finiteOr(e.spread, 0) * 2;
    const Vec3 speed = e.velocity + Vec3{r(4) * spread, r(5) * spread, r(6) * spread};
    const float fall = 0.5f * finiteOr(e.gravity, 0) * age * age;
    return start + speed * age - Vec3{0, fall, 0};
}

void addParticles(RenderFrame& frame, Engine& engine) {
    addParticles(frame, engine.findObjectsOfType<ParticleEffect>(), engine.clock().time());
}

void addParticles(RenderFrame& frame, const std::vector<ParticleEffect*>& effects, double time) {
    if (!frame.hasCamera) return;
    Batch batch;
    // Lamps light the weather around them; without any, the particles are corner boxes.
    batch.lit = !frame.lights.empty();
    batch.mesh = {VisualShape::Kind::Box, 0, batch.lit ? 0 : 1, nullptr, 0};
    for (const ParticleEffect* e : effects) {
        if (!e->isPlaying()) continue;
        const int n = std::clamp(e->count, 0, kMostParticles);
        Vec3 centre = e->object().position();
        if (e->aroundCamera) {
            // Weather falls from above the camera wherever it is, most of it ahead, where
            // it is seen.
            const Vec3 eye = frame.view.eye;
            const Vec3 ahead = Vec3{frame.view.forward.x, 0, frame.view.forward.z}.normalized();
            // A fall of 8 a second over 1.5 seconds drops 12, so the centre sits 7.2 above the
            // eye.
            const float drop = std::abs(finiteOr(e->velocity.y, 0)) * finiteOr(e->lifetime, 1);
            centre = eye + ahead * (0.3f * finiteOr(e->area.z, 0)) +
                     Vec3{0, std::max(drop * 0.6f, 2.0f), 0};
        }
        const Vec3 size = e->size;
        const float radius = 0.5f * size.length();
        for (int i = 0; i < n; ++i) {
            const Vec3 p = particlePosition(*e, centre, i, time);
            if (!frame.view.mayShow(p, radius)) continue;
            Instance inst;
            inst.model = poseMatrix(p, Quat{}, size);
            // The cycle is fixed at 0, so a particle keeps its colour when it starts again.
            inst.color = e->manyColours ? hueColour(unit(5, i, 0, 9)) : e->color;
            inst.emission = e->glow ? Color{inst.color.r * 0.7f, inst.color.g * 0.7f,
                                            inst.color.b * 0.7f, 1}
                                    : Color{0, 0, 0, 1};
            batch.instances.push_back(inst);
        }
    }
    if (!batch.instances.empty()) frame.batches.push_back(std::move(batch));
}

}  // namespace bd::gl
