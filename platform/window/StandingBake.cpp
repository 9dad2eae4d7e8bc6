#include "platform/window/StandingBake.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Material.h"
#include "platform/media/VisualShape.h"
#include "platform/window/GlMath.h"
#include "platform/window/ShapeMeshes.h"
#include "platform/window/TextureCells.h"

namespace bd::gl {

namespace {

std::atomic<std::uint64_t> nextBakeId{1};

const Texture* textureOf(const Material* m) {
    return m && m->mainTexture && m->mainTexture->width > 0 && m->mainTexture->height > 0
               ? m->mainTexture.get()
               : nullptr;
}

Color colourOf(const VisualShape& s) {
    const Color m = s.material ? s.material->color : Color{1, 1, 1, 1};
    return {m.r * s.tint.r, m.g * s.tint.g, m.b * s.tint.b, m.a * s.tint.a};
}

float middleExtent(Vec3 size) {
    const float a = std::abs(size.x), b = std::abs(size.y), c = std::abs(size.z);
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// How far off a shape of this size can be seen, times the view's half height at one
// metre: the per-shape culling's limits (FrameGatherer), smaller than about a pixel of a
// 720-line picture (radius × 400), or its middle extent under half a pixel across
// (middle × 720).
float reachOf(Vec3 size) {
    return std::min(0.5f * size.length() * 400, middleExtent(size) * 720);
}

// Shapes are grouped by how far they are seen: up to these reaches (times the half
// height), and beyond (the walls and the pavements), which are drawn wherever their chunk
// is in view.
constexpr float kReachClasses[] = {50, 100, 200, 400};
constexpr int kUnlimited = 4;
// The side of a chunk's square of ground, in metres, by reach.
constexpr float kChunkSizes[] = {20, 30, 45, 65, 80};

int reachClass(float reach) {
    for (int i = 0; i < kUnlimited; ++i) {
        if (reach < kReachClasses[i]) return i;
    }
    return kUnlimited;
}

// Appends one box's faces, in world space, to a group.
void addBox(BakedGroup& g, const Mat4& model, Vec3 scale, Quat rotation, Vec3 centre,
            const Material* material, float slot, bool mirrored) {
    static const Mesh full = unitBox();
    static const Mesh corners = unitCornerBox();
    auto normalOf = [&](const Vertex& v) {
        // The inverse transpose of rotation times scale: the normal divided by the scale,
        // then turned.
        const Vec3 n{v.nx / scale.x, v.ny / scale.y, v.nz / scale.z};
        return rotation.rotate(n).normalized();
    };
    auto append = [&](const Mesh& m, std::vector<BakedVertex>& out,
                      std::vector<std::uint32_t>& indices, bool textured) {
        const auto base = static_cast<std::uint32_t>(out.size());
        for (const Vertex& v : m.vertices) {
            const Vec3 p = model.transformPoint({v.px, v.py, v.pz});
            const Vec3 n = normalOf(v);
            float u = v.u, w = v.v;
            if (textured) {
                const auto [cu, cv] =
                    cellUv(material, centre, {v.nx, v.ny, v.nz}, scale, {v.u, v.v});
                u = cu, w = cv;
            }
            out.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, w, slot});
        }
        // A mirrored box is turned inside out: its triangles wind the other way round.
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            if (mirrored) {
                // Keep the last corner last: a flat-lit triangle takes its light.
                indices.insert(indices.end(), {base + b, base + a, base + c});
            } else {
                indices.insert(indices.end(), {base + a, base + b, base + c});
            }
        }
    };
    append(full, g.vertices, g.indices, g.texture != nullptr);
    if (!g.texture) append(corners, g.cornerVertices, g.cornerIndices, false);
}

}  // namespace

float groupReach(float reach, float halfHeight) {
    // The shapes' limits are on their depth in the view; one beside the middle of the view
    // stands further off than its depth.
    return 1.3f * reach / std::max(halfHeight, 1e-3f);
}

bool bakeable(const VisualShape& s) {
    return s.standing && s.kind == VisualShape::Kind::Box && colourOf(s).a >= 1 &&
           std::isfinite(s.size.x) && std::isfinite(s.size.y) && std::isfinite(s.size.z) &&
           s.size.x != 0 && s.size.y != 0 && s.size.z != 0;
}

void StandingBake::take(const std::vector<Shape>& shapes, std::vector<Shape>& others) {
    others.clear();
    std::vector<Shape> standing;
    for (const Shape& s : shapes) {
        if (s.shape->standing) {
            standing.push_back(s);
        } else {
            others.push_back(s);
        }
    }
    // The same standing shapes as baked (and still the same ones, not new ones at the
    // addresses of freed ones): the bake stays, and those that left it are drawn one by one
    // as before.
    bool same = standing.size() == entries_.size();
    for (std::size_t i = 0; same && i < standing.size(); ++i) {
        const Entry& e = entries_[i];
        same = !e.alive.expired() && standing[i].shape == e.shape && standing[i].object == e.object;
    }
    if (!same) bake(standing);
    for (const Entry& e : entries_) {
        if (e.left) others.push_back({e.shape, e.object});
    }
}

void StandingBake::bake(const std::vector<Shape>& standing) {
    id_ = nextBakeId++;
    entries_.clear();
    chunks_.clear();
    colours_.assign(standing.size() * kSlotFloats, 0);
    leftCount_ = 0;
    ++coloursVersion_;
    // Chunks by how far their shapes are seen and the square of ground they stand on
    // (smaller squares for the shapes seen less far, so that they are left out close to
    // where they stop showing); groups by texture.
    std::map<std::tuple<int, int, int>, std::size_t> chunkOf;
    std::vector<std::map<const Texture*, std::size_t>> groupOf;
    for (const Shape& s : standing) {
        const VisualShape& v = *s.shape;
        SceneObject& o = *s.object;
        const float slot = static_cast<float>(entries_.size());
        entries_.push_back({s.shape, s.object, v.lifetime().watch(), o.poseStamp(), v.size,
                            v.offset, v.material, textureOf(v.material)});
        // Standing, but not a box the bake can take (a tree's sphere, a see-through pane):
        // drawn one by one.
        if (!bakeable(v)) {
            entries_.back().left = true;
            ++leftCount_;
            continue;
        }
        // Writes to its pose (or an ancestor's) are counted, so that a frame where nothing
        // watched moved looks at no pose.
        o.watchPose();
        const Quat r = o.rotation();
        const Vec3 centre = o.position() + r.rotate(v.offset);
        const Vec3 scale = v.size;
        const Mat4 model = poseMatrix(centre, r, scale);
        const float reach = reachOf(scale);
        const int kind = reachClass(reach);
        const float side = kChunkSizes[kind];
        const std::tuple<int, int, int> square{kind, static_cast<int>(std::floor(centre.x / side)),
                                               static_cast<int>(std::floor(centre.z / side))};
        auto [at, addedChunk] = chunkOf.try_emplace(square, chunks_.size());
        if (addedChunk) {
            BakedChunk& c = chunks_.emplace_back();
            c.lo = {1e30f, 1e30f, 1e30f};
            c.hi = {-1e30f, -1e30f, -1e30f};
            groupOf.emplace_back();
        }
        BakedChunk& chunk = chunks_[at->second];
        if (kind != kUnlimited) chunk.reach = std::max(chunk.reach, reach);
        const Texture* texture = entries_.back().texture;
        auto [g, addedGroup] = groupOf[at->second].try_emplace(texture, chunk.groups.size());
        if (addedGroup) {
            BakedGroup& group = chunk.groups.emplace_back();
            if (texture) group.texture = v.material->mainTexture;
        }
        BakedGroup& group = chunk.groups[g->second];
        const bool mirrored = scale.x * scale.y * scale.z < 0;
        const std::size_t firstVertex = group.vertices.size();
        addBox(group, model, scale, r, centre, v.material, slot, mirrored);
        // The chunk's bounds grow by the box's corners.
        for (std::size_t i = firstVertex; i < group.vertices.size(); ++i) {
            const BakedVertex& p = group.vertices[i];
            chunk.lo = {std::min(chunk.lo.x, p.px), std::min(chunk.lo.y, p.py),
                        std::min(chunk.lo.z, p.pz)};
            chunk.hi = {std::max(chunk.hi.x, p.px), std::max(chunk.hi.y, p.py),
                        std::max(chunk.hi.z, p.pz)};
        }
        chunk.centre = (chunk.lo + chunk.hi) * 0.5f;
        chunk.radius = std::max(Vec3::distance(chunk.lo, chunk.hi) * 0.5f, 1e-3f);
    }
    poseWrites_ = 0;
    std::vector<Shape> none;
    follow(nullptr, none);
}

bool StandingBake::fits(const Entry& e, bool posesMayHaveMoved) const {
    const VisualShape& s = *e.shape;
    if (!bakeable(s) || !(s.size == e.size) || !(s.offset == e.offset) ||
        s.material != e.material || textureOf(s.material) != e.texture)
        return false;
    return !posesMayHaveMoved || e.object->poseStamp() == e.stamp;
}

void StandingBake::follow(const Engine* engine, std::vector<Shape>& left) {
    // Poses are looked at only when a watched object was written since the last frame.
    bool moved = false;
    if (engine) {
        moved = engine->watchedPoseWrites() != poseWrites_;
        poseWrites_ = engine->watchedPoseWrites();
    }
    bool changed = false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.left) continue;
        float* slot = colours_.data() + i * kSlotFloats;
        if (e.alive.expired()) {
            // Gone with its object: hidden until the next bake, which the structure's
            // change brings.
            changed = changed || slot[7] != 0;
            slot[7] = 0;
            continue;
        }
        if (!fits(e, moved)) {
            e.left = true;
            ++leftCount_;
            slot[7] = 0;
            changed = true;
            left.push_back({e.shape, e.object});
            continue;
        }
        const VisualShape& s = *e.shape;
        const Color c = colourOf(s);
        const float want[kSlotFloats] = {
            c.r, c.g, c.b, c.a, s.emission.r, s.emission.g, s.emission.b, s.enabled ? 1.0f : 0.0f};
        if (!std::equal(want, want + kSlotFloats, slot)) {
            std::copy(want, want + kSlotFloats, slot);
            changed = true;
        }
    }
    if (changed) ++coloursVersion_;
}

}  // namespace bd::gl
