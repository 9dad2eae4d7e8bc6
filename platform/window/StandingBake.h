#pragma once

// The standing boxes of a scene (VisualShape::standing, on active objects) baked into
// merged meshes: their triangles in world space, cut by squares of the ground into chunks,
// so that a city's walls, kerbs, markings and lamp posts cost a few draw calls per chunk
// in view and nothing per shape. A chunk is left out as a whole when its bounds are out of
// view, or where its shapes would look smaller than a pixel: the small and thin ones are
// in chunks of their own, on smaller squares.
//
// Each baked shape keeps a slot in a colour table (its colour, its emission, whether it
// shows) that the vertex shader reads, so that the weather's recolouring, a lamp's phase
// or a disabled shape changes a slot and no mesh. A baked shape that is moved, resized,
// given another kind or texture, or turned see-through leaves the bake: it is hidden there
// and drawn with the instanced shapes from then on. When the set of standing shapes on
// active objects changes (a level switched on or off), the bake is made anew.
//
// Nothing here talks to GL: the GL renderer uploads what this holds.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace bd {
class Engine;
class Material;
class SceneObject;
class Texture;
class VisualShape;
}  // namespace bd

namespace bd::gl {

struct BakedVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    float slot;  // the shape's slot in the colour table
};

// The shapes of one chunk that share a texture, in two forms: every face
// with four corners of its own (smooth light, texture coordinates), and, for untextured
// ones, eight corners a box lit flat over each face, a third of the vertices, for frames
// where no lamp reaches the chunk.
struct BakedGroup {
    std::shared_ptr<Texture> texture;
    std::vector<BakedVertex> vertices, cornerVertices;
    std::vector<std::uint32_t> indices, cornerIndices;
};

struct BakedChunk {
    Vec3 lo, hi;  // bounds of its shapes
    Vec3 centre;
    float radius = 0;
    // How far off its shapes can be seen, times the view's half height at one metre: the
    // largest of theirs where all are small or thin (lamps, poles, kerbs, road markings);
    // 0 for those seen wherever they are in view. Such a chunk is left out where it is
    // further off than that: its shapes would be under a pixel.
    float reach = 0;
    std::vector<BakedGroup> groups;
};

// How far off a group of this reach is drawn, for a view of this half height at one metre
// ahead, with room for the corners of the view.
float groupReach(float reach, float halfHeight);

class StandingBake {
  public:
    // Colour (4 floats) and emission (rgb, then 1 where the shape shows, 0 where not).
    static constexpr std::size_t kSlotFloats = 8;

    // Takes the shapes on active objects, in the scene's order. When the standing ones
    // among them are the ones baked, the bake stays; else it is made anew from them.
    // Fills `others` with the shapes to draw one by one: those not standing, the standing
    // ones the bake cannot take (see bakeable), and those that left the bake.
    struct Shape {
        VisualShape* shape;
        SceneObject* object;
    };
    void take(const std::vector<Shape>& shapes, std::vector<Shape>& others);
    // Follows the baked shapes' looks into the colour table, and moves the ones that no
    // longer fit the bake (see above) into `left`, which the caller draws one by one.
    void follow(const Engine* engine, std::vector<Shape>& left);

    // Changes with every new bake (never 0 once one is made): a GPU copy made of another
    // bake is stale.
    std::uint64_t id() const { return id_; }
    const std::vector<BakedChunk>& chunks() const { return chunks_; }
    const std::vector<float>& colours() const { return colours_; }
    std::size_t slots() const { return entries_.size(); }
    // Moves when a slot of the colour table changed.
    std::uint64_t coloursVersion() const { return coloursVersion_; }
    // How many shapes are baked now (not counting those that left).
    std::size_t baked() const { return entries_.size() - leftCount_; }

  private:
    struct Entry {
        VisualShape* shape;
        SceneObject* object;
        std::weak_ptr<char> alive;
        std::uint64_t stamp;
        Vec3 size, offset;
        const Material* material;
        const Texture* texture;
        bool left = false;
    };
    void bake(const std::vector<Shape>& standing);
    bool fits(const Entry& e, bool posesMayHaveMoved) const;

    std::uint64_t id_ = 0;
    std::vector<Entry> entries_;
    std::vector<BakedChunk> chunks_;
    std::vector<float> colours_;
    std::uint64_t coloursVersion_ = 0;
    std::uint64_t poseWrites_ = 0;
    std::size_t leftCount_ = 0;
};

// Whether a shape is one the bake takes: a standing box of a size, opaque (enabled or not).
bool bakeable(const VisualShape& shape);

}  // namespace bd::gl
