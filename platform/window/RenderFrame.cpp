#include "platform/window/RenderFrame.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/RenderSettings.h"
#include "platform/media/TrailRenderer.h"
#include "platform/window/Particles.h"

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

// Which batch a shape joins: its mesh (kind, variant, detail, own), its texture, whether
// lamps reach it and whether it is mirrored.
using BatchKey = std::tuple<int, int, int, const VisualShape*, const Texture*, bool, bool>;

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

RenderFrame gatherFrame(Engine& engine, const Camera* camera, float aspect) {
    RenderFrame f;
    if (!camera) return f;
    f.hasCamera = true;
    f.view = cameraView(*camera, aspect);

    const RenderSettings& settings = engine.service<RenderSettings>();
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
    const std::vector<Light*> lights = engine.findObjectsOfType<Light>();
    for (const Light* l : lights) {
        if (l->enabled && l->type == Light::Type::Directional &&
            (!sun || intensityOf(*l) > intensityOf(*sun)))
            sun = l;
    }
    for (const Light* l : lights) {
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

    // Whether a lamp can reach a sphere: its light fades to nothing at its range.
    auto reachedByLight = [&](Vec3 centre, float radius) {
        for (const PointLight& l : f.lights) {
            const float reach = l.range + radius;
            const Vec3 d = centre - l.position;
            if (Vec3::dot(d, d) < reach * reach) return true;
        }
        return false;
    };
    std::map<BatchKey, std::size_t> batchOf;
    auto add = [&](const VisualShape& s, MeshKey key, Vec3 centre, Quat r, float radius) {
        const Material* m = s.material;
        const std::shared_ptr<Texture> texture =
            m && m->mainTexture && m->mainTexture->width > 0 && m->mainTexture->height > 0
                ? m->mainTexture
                : nullptr;
        const bool lit = reachedByLight(centre, radius);
        const Vec3 scale = meshScale(s);
        const bool mirrored = scale.x * scale.y * scale.z < 0;
        // A box no lamp reaches has the same light all over each face: its eight corners
        // do.
        if (key.kind == VisualShape::Kind::Box && !lit && !texture) key.detail = 1;
        const BatchKey bk{static_cast<int>(key.kind), key.variant, key.detail, key.own,
                          texture.get(), lit, mirrored};
        auto [found, added] = batchOf.try_emplace(bk, f.batches.size());
        if (added) {
            f.batches.push_back({key, texture, {}, lit, mirrored, {}});
            if (key.own) f.batches.back().ownAlive = s.lifetime().watch();
        }
        Batch* batch = &f.batches[found->second];
        Instance i;
        i.model = poseMatrix(centre, r, scale);
        i.color = times(m ? m->color : Color{1, 1, 1, 1}, s.tint);
        i.emission = s.emission;
        batch->instances.push_back(i);
    };
    for (const VisualShape* s : engine.findObjectsOfType<VisualShape>()) {
        if (!s->enabled) continue;
        MeshKey key = meshKeyOf(*s);
        const SceneObject& o = s->object();
        const Quat r = o.rotation();
        const Vec3 centre = o.position() + r.rotate(s->offset);
        // Unit meshes fit in a sphere of half their size's diagonal; strips and height
        // fields are few and large, and always drawn.
        const float radius = 0.5f * s->size.length();
        if (!key.own) {
            const float size = f.view.apparentSize(centre, radius);
            if (size <= 0) {
                ++f.culled;
                continue;
            }
            key.detail = detailFor(key.kind, size);
        }
        add(*s, key, centre, r, key.own ? 1e9f : radius);
    }
    // Trails lay their marks as the frames go, and draw them as strips in world space.
    const double now = engine.clock().time();
    for (TrailRenderer* t : engine.findObjectsOfType<TrailRenderer>()) {
        t->follow(t->object().position(), now);
        for (const TrailRenderer::Piece& piece : t->pieces()) {
            if (piece.strip->path.size() < 2) continue;
            add(*piece.strip, meshKeyOf(*piece.strip), {0, 0, 0}, Quat{}, 1e9f);
        }
    }
    addParticles(f, engine);
    return f;
}

}  // namespace bd::gl
