#include "platform/window/RenderFrame.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/ParticleEffect.h"
#include "platform/media/Material.h"
#include "platform/media/RenderSettings.h"
#include "platform/media/TrailRenderer.h"
#include "platform/window/Particles.h"
#include "platform/window/TextureCells.h"

namespace bd::gl {

namespace {
Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
Color scaled(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a};
}
float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

const std::shared_ptr<Texture> kNoTexture;

MeshKey meshKeyOf(const VisualShape& shape) {
    MeshKey key{shape.kind, 0, 0, nullptr, 0};
    switch (shape.kind) {
        case VisualShape::Kind::Capsule: {
            const float d = std::max(std::abs(finiteOr(shape.size.x, 1)), 1e-3f);
            const float ratio = std::clamp(std::abs(finiteOr(shape.size.y, 1)) / d, 1.0f, 50.0f);
            key.variant = static_cast<int>(std::lround(ratio * 10));
            break;
        }
        case VisualShape::Kind::Strip:
        case VisualShape::Kind::HeightField:
            key.own = &shape;
            key.version = shape.geometryVersion;
            break;
        default:
            break;
    }
    return key;
}

// Strips and height fields carry their size in their own points; the unit meshes are
// scaled by the shape's size.
Vec3 meshScale(const VisualShape& shape) {
    switch (shape.kind) {
        case VisualShape::Kind::Strip:
        case VisualShape::Kind::HeightField:
            return {1, 1, 1};
        case VisualShape::Kind::Plane:
            return {shape.size.x, 1, shape.size.z};
        default:
            return shape.size;
    }
}
}  // namespace

std::size_t RenderFrame::instanceCount() const {
    std::size_t n = 0;
    for (const Batch& b : batches) n += b.instances.size();
    return n;
}

const Camera* screenCamera(const Engine& engine) {
    const Camera* best = nullptr;
    for (const Camera* c : engine.findObjectsOfType<Camera>()) {
        if (c->enabled && !c->targetTexture && (!best || c->depth > best->depth)) best = c;
    }
    return best;
}

float ViewSetup::apparentSize(Vec3 centre, float radius) const {
    const Vec3 p = view.transformPoint(centre);
    if (p.z + radius < nearClip || p.z - radius > farClip) return 0;
    if (orthographic) {
        const bool in = std::abs(p.x) <= halfWidth + radius && std::abs(p.y) <= halfHeight + radius;
        return in ? std::max(radius / halfHeight, 1e-6f) : 0;
    }
    // Smaller than about a pixel of a 720-line picture: nobody would see it.
    if (radius * 400 < p.z * halfHeight) return 0;
    // A sphere touches the side of the view's pyramid where its distance from the side
    // plane is below its radius.
    const float sideX = std::sqrt(1 + halfWidth * halfWidth);
    const float sideY = std::sqrt(1 + halfHeight * halfHeight);
    const bool in = std::abs(p.x) <= p.z * halfWidth + radius * sideX &&
                    std::abs(p.y) <= p.z * halfHeight + radius * sideY;
    if (!in) return 0;
    // Around the eye (the sphere reaches behind the near plane) it is as big as can be.
    return p.z > radius ? radius / (p.z * halfHeight) : 1e3f;
}

bool tooThinToSee(Vec3 size, float radius, float apparentSize) {
    const float a = std::abs(size.x), b = std::abs(size.y), c = std::abs(size.z);
    // The middle one of the three extents: a pole's or a kerb's thickness, a wall's height.
    const float middle = std::max(std::min(a, b), std::min(std::max(a, b), c));
    // Its share of the radius, times the radius's share of the half height (360 pixels of
    // a 720-line picture): below half a pixel, such a shape is a dotted line at best.
    return middle * apparentSize * 360 < 0.5f * radius;
}

int detailFor(VisualShape::Kind kind, float apparentSize) {
    switch (kind) {
        case VisualShape::Kind::Cylinder:
        case VisualShape::Kind::Sphere:
        case VisualShape::Kind::Capsule:
            // A tenth of the half height is 36 pixels of a 720-line picture across its
            // radius, 0.03 about 11: below those, the segments of the full mesh and of the
            // coarser ones differ by less than a pixel or two at the outline.
            return apparentSize > 0.1f ? 0 : apparentSize > 0.03f ? 1 : 2;
        default:
            return 0;
    }
}

ViewSetup cameraView(const Camera& camera, float aspect) {
    const SceneObject& o = camera.object();
    ViewSetup v;
    v.eye = o.position();
    v.forward = o.rotation().rotate({0, 0, 1});
    v.view = viewMatrix(v.eye, o.rotation());
    const float nearClip = std::max(finiteOr(camera.nearClip, 0.3f), 0.01f);
    const float farClip = std::max(finiteOr(camera.farClip, 1000), nearClip + 0.01f);
    aspect = aspect > 0 && std::isfinite(aspect) ? aspect : 1;
    v.nearClip = nearClip;
    v.farClip = farClip;
    v.orthographic = camera.orthographic;
    if (camera.orthographic) {
        const float size = std::max(finiteOr(camera.orthographicSize, 5), 0.01f);
        v.projection = orthographic(size, aspect, nearClip, farClip);
        v.halfHeight = size;
    } else {
        const float fov = std::clamp(finiteOr(camera.fieldOfView, 60), 1.0f, 179.0f);
        v.projection = perspective(fov, aspect, nearClip, farClip);
        v.halfHeight = std::tan(fov * 3.14159265358979f / 360.0f);
    }
    v.halfWidth = v.halfHeight * aspect;
    return v;
}

FrameGatherer::FrameGatherer(Engine& engine) : engine_(engine) {}

void FrameGatherer::rescan() {
    if (scanned_ && structure_ == engine_.structureVersion()) return;
    scanned_ = true;
    structure_ = engine_.structureVersion();
    shapes_.clear();
    lights_.clear();
    cameras_.clear();
    trails_.clear();
    effects_.clear();
    // One walk for every kind of thing a frame shows, in the scene's order.
    scannedShapes_.clear();
    engine_.scenes().walk(
        [&](SceneObject& o) {
            for (const auto& c : o.components()) {
                Component* k = c.get();
                if (auto* shape = dynamic_cast<VisualShape*>(k)) {
                    scannedShapes_.push_back({shape, &o});
                } else if (auto* light = dynamic_cast<Light*>(k)) {
                    lights_.push_back(light);
                } else if (auto* camera = dynamic_cast<Camera*>(k)) {
                    cameras_.push_back(camera);
                } else if (auto* trail = dynamic_cast<TrailRenderer*>(k)) {
                    trails_.push_back(trail);
                } else if (auto* effect = dynamic_cast<ParticleEffect*>(k)) {
                    effects_.push_back(effect);
                }
            }
            return false;
        },
        false);
    // The standing boxes go into the bake (made anew only when they are other ones than
    // last time); the rest are drawn one by one.
    bake_.take(scannedShapes_, others_);
    for (const StandingBake::Shape& s : others_)
        shapes_.push_back({s.shape, s.object, false, 0, {}, {}});
}

void FrameGatherer::addBaked() {
    RenderFrame& f = frame_;
    // Baked shapes that no longer fit the bake (moved, resized) are drawn one by one.
    others_.clear();
    bake_.follow(&engine_, others_);
    for (const StandingBake::Shape& s : others_)
        shapes_.push_back({s.shape, s.object, false, 0, {}, {}});
    f.bake = &bake_;
    const ViewSetup& v = f.view;
    const auto& chunks = bake_.chunks();
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        const BakedChunk& chunk = chunks[c];
        if (!v.mayShow(chunk.centre, chunk.radius)) continue;
        bool lit = false;
        for (const PointLight& l : f.lights) {
            const float reach = l.range + chunk.radius;
            const Vec3 d = chunk.centre - l.position;
            if (Vec3::dot(d, d) < reach * reach) {
                lit = true;
                break;
            }
        }
        // How far the eye is from the chunk's bounds.
        const Vec3 e = v.eye;
        const Vec3 nearest{std::clamp(e.x, chunk.lo.x, chunk.hi.x),
                           std::clamp(e.y, chunk.lo.y, chunk.hi.y),
                           std::clamp(e.z, chunk.lo.z, chunk.hi.z)};
        // Top-down views (maps) show everything in them.
        if (chunk.reach > 0 && !v.orthographic &&
            Vec3::distance(e, nearest) > groupReach(chunk.reach, v.halfHeight))
            continue;
        for (std::size_t g = 0; g < chunk.groups.size(); ++g) {
            const BakedGroup& group = chunk.groups[g];
            f.baked.push_back({static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(g),
                               !lit && !group.texture, lit});
        }
    }
}

const std::vector<Camera*>& FrameGatherer::cameras() {
    rescan();
    return cameras_;
}

const Camera* FrameGatherer::screenCamera() {
    const Camera* best = nullptr;
    for (const Camera* c : cameras()) {
        if (c->enabled && !c->targetTexture && (!best || c->depth > best->depth)) best = c;
    }
    return best;
}

std::size_t FrameGatherer::batchFor(const BatchKey& key, const MeshKey& mesh,
                                    const std::shared_ptr<Texture>& texture,
                                    const VisualShape& shape) {
    RenderFrame& f = frame_;
    // Runs of shapes mostly share their batch: try the last one first.
    if (lastBatch_ < batchKeys_.size() && batchKeys_[lastBatch_] == key) return lastBatch_;
    for (std::size_t i = 0; i < batchKeys_.size(); ++i) {
        if (batchKeys_[i] == key) return lastBatch_ = i;
    }
    batchKeys_.push_back(key);
    Batch& b = f.batches.emplace_back();
    b.mesh = mesh;
    b.texture = texture;
    b.lit = std::get<5>(key);
    b.mirrored = std::get<6>(key);
    b.cells[0] = 0, b.cells[1] = 0, b.cells[2] = 1, b.cells[3] = 1;
    if (mesh.own) b.ownAlive = shape.lifetime().watch();
    // The instance lists of earlier frames are used again, so a frame allocates nothing
    // once the lists have grown.
    if (!spare_.empty()) {
        b.instances = std::move(spare_.back());
        spare_.pop_back();
    }
    return lastBatch_ = f.batches.size() - 1;
}

void FrameGatherer::add(const VisualShape& s, MeshKey key, Vec3 centre, Quat r, float radius) {
    RenderFrame& f = frame_;
    const Material* m = s.material;
    const std::shared_ptr<Texture>& texture =
        m && m->mainTexture && m->mainTexture->width > 0 && m->mainTexture->height > 0
            ? m->mainTexture
            : kNoTexture;
    // Whether a lamp can reach the shape: its light fades to nothing at its range.
    bool lit = false;
    for (const PointLight& l : f.lights) {
        const float reach = l.range + radius;
        const Vec3 d = centre - l.position;
        if (Vec3::dot(d, d) < reach * reach) {
            lit = true;
            break;
        }
    }
    const Vec3 scale = meshScale(s);
    const bool mirrored = scale.x * scale.y * scale.z < 0;
    // A box no lamp reaches has the same light all over each face: its eight corners do.
    if (key.kind == VisualShape::Kind::Box && !lit && !texture) key.detail = 1;
    const Material* cells = texture && hasCells(m) ? m : nullptr;
    const BatchKey bk{static_cast<int>(key.kind), key.variant, key.detail, key.own,
                      texture.get(), lit, mirrored, cells};
    Batch& batch = f.batches[batchFor(bk, key, texture, s)];
    if (cells) {
        batch.cells[0] = cells->cellWidth, batch.cells[1] = cells->cellHeight;
        batch.cells[2] = static_cast<float>(cells->cellsAcross);
        batch.cells[3] = static_cast<float>(cells->cellsDown);
    }
    Instance& i = batch.instances.emplace_back();
    i.model = poseMatrix(centre, r, scale);
    i.color = times(m ? m->color : Color{1, 1, 1, 1}, s.tint);
    i.emission = s.emission;
}

const RenderFrame& FrameGatherer::gather(const Camera* camera, float aspect) {
    RenderFrame& f = frame_;
    for (Batch& b : f.batches) {
        b.instances.clear();
        spare_.push_back(std::move(b.instances));
    }
    f.batches.clear();
    batchKeys_.clear();
    lastBatch_ = 0;
    f.lights.clear();
    f.baked.clear();
    f.bake = nullptr;
    f.culled = 0;
    f.hasCamera = camera != nullptr;
    f.skyTexture = nullptr;
    if (!camera) return f;
    rescan();
    f.view = cameraView(*camera, aspect);

    const RenderSettings& settings = engine_.service<RenderSettings>();
    const Material* sky = settings.skybox;
    f.sky = sky ? sky->color : camera->background;
    if (sky && sky->mainTexture && sky->mainTexture->width > 0) f.skyTexture = sky->mainTexture;
    f.ambient = settings.ambientLight;
    f.fog = settings.fog;
    f.fogColor = settings.fogColor;
    f.fogDensity = std::max(finiteOr(settings.fogDensity, 0), 0.0f);

    // The brightest directional light is the sun; the other ones add to the ambient light.
    const Light* sun = nullptr;
    auto intensityOf = [](const Light& l) { return std::max(finiteOr(l.intensity, 0), 0.0f); };
    for (const Light* l : lights_) {
        if (l->enabled && l->type == Light::Type::Directional &&
            (!sun || intensityOf(*l) > intensityOf(*sun)))
            sun = l;
    }
    for (const Light* l : lights_) {
        if (!l->enabled || l == sun) continue;
        if (l->type == Light::Type::Directional) {
            const Color add = scaled(l->color, intensityOf(*l) * 0.25f);
            f.ambient = {f.ambient.r + add.r, f.ambient.g + add.g, f.ambient.b + add.b, 1};
            continue;
        }
        PointLight p;
        p.position = l->object().position();
        p.direction = l->object().rotation().rotate({0, 0, 1});
        p.color = scaled(l->color, intensityOf(*l));
        p.range = std::max(finiteOr(l->range, 10), 0.1f);
        if (l->type == Light::Type::Spot) {
            const float half = std::clamp(finiteOr(l->spotAngle, 30), 1.0f, 179.0f) / 2;
            p.spotCosine = std::cos(half * 3.14159265358979f / 180.0f);
        }
        f.lights.push_back(p);
    }
    if (sun) {
        f.sunDirection = sun->object().rotation().rotate({0, 0, 1}).normalized();
        f.sunColor = scaled(sun->color, intensityOf(*sun));
    } else {
        f.sunDirection = {0, -1, 0};
        f.sunColor = {0, 0, 0, 1};
    }
    if (f.lights.size() > kMaxLights) {
        const Vec3 eye = f.view.eye;
        std::partial_sort(f.lights.begin(), f.lights.begin() + kMaxLights, f.lights.end(),
                          [&](const PointLight& a, const PointLight& b) {
                              return Vec3::distance(a.position, eye) <
                                     Vec3::distance(b.position, eye);
                          });
        f.lights.resize(kMaxLights);
    }

    addBaked();
    for (ShapeEntry& e : shapes_) {
        const VisualShape& s = *e.shape;
        if (!s.enabled) continue;
        // The world pose is worked out again only when the object or an ancestor moved.
        const std::uint64_t stamp = e.object->poseStamp();
        if (!e.posed || stamp != e.stamp) {
            e.position = e.object->position();
            e.rotation = e.object->rotation();
            e.stamp = stamp;
            e.posed = true;
        }
        MeshKey key = meshKeyOf(s);
        const Vec3 centre = e.position + e.rotation.rotate(s.offset);
        // Unit meshes fit in a sphere of half their size's diagonal; strips and height
        // fields are few and large, and always drawn.
        const float radius = 0.5f * s.size.length();
        if (!key.own) {
            const float size = f.view.apparentSize(centre, radius);
            if (size <= 0 || tooThinToSee(s.size, radius, size)) {
                ++f.culled;
                continue;
            }
            key.detail = detailFor(key.kind, size);
        }
        add(s, key, centre, e.rotation, key.own ? 1e9f : radius);
    }
    // Trails lay their marks as the frames go, and draw them as strips in world space.
    const double now = engine_.clock().time();
    for (TrailRenderer* t : trails_) {
        t->follow(t->object().position(), now);
        for (const TrailRenderer::Piece& piece : t->pieces()) {
            if (piece.strip->path.size() < 2) continue;
            add(*piece.strip, meshKeyOf(*piece.strip), {0, 0, 0}, Quat{}, 1e9f);
        }
    }
    addParticles(f, effects_, now);
    return f;
}

RenderFrame gatherFrame(Engine& engine, const Camera* camera, float aspect) {
    FrameGatherer gatherer(engine);
    return gatherer.gather(camera, aspect);
}

}  // namespace bd::gl
