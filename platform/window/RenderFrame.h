#pragma once

// What one frame draws, gathered from the scene as plain data: the view of the screen's
// camera, the sky, the lights, the fog, and the visual shapes sorted into batches of one
// mesh and one texture, each batch a list of instances. The GL renderer draws this and
// never looks at the scene itself; tests check the gathering without a display.

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/Math.h"
#include "platform/media/VisualShape.h"
#include "platform/window/GlMath.h"
#include "platform/window/StandingBake.h"

namespace bd {
class Camera;
class Engine;
class Light;
class Material;
class ParticleEffect;
class SceneObject;
class Texture;
class TrailRenderer;
}  // namespace bd

namespace bd::gl {

// Which mesh a batch draws: a shared unit mesh (kind, for capsules the proportion in
// tenths, and the level of detail), or the shape's own (strips and height fields).
struct MeshKey {
    VisualShape::Kind kind = VisualShape::Kind::Box;
    int variant = 0;
    int detail = 0;  // 0: the full mesh; see kDetailLevels
    const VisualShape* own = nullptr;
    std::uint32_t version = 0;
    friend bool operator==(const MeshKey&, const MeshKey&) = default;
};

struct Instance {
    Mat4 model;
    Color color;     // material colour times tint
    Color emission;  // added whatever the light
};

struct Batch {
    MeshKey mesh;
    std::shared_ptr<Texture> texture;  // none: plain colour
    std::weak_ptr<char> ownAlive;      // for an own mesh: whether its shape still exists
    // Whether a spot or point light of the frame can reach any of its instances; an unlit
    // batch's vertices skip the lamps.
    bool lit = false;
    // Instances scaled by a negative size: turned inside out, so their fronts wind the
    // other way.
    bool mirrored = false;
    // How its texture lies on boxes (TextureCells.h): cell width and height in metres,
    // cells across and down; no width: stretched over each face.
    float cells[4] = {0, 0, 1, 1};
    std::vector<Instance> instances;
};

// A group of a baked chunk to draw (StandingBake), in the form the frame's lamps call for.
struct BakedDraw {
    std::uint32_t chunk = 0, group = 0;
    // Eight corners a box, lit flat: no lamp reaches the chunk and it is untextured.
    bool corners = false;
    // Whether a spot or point light of the frame reaches the chunk.
    bool lit = false;
};

struct PointLight {
    Vec3 position;
    Vec3 direction;  // spot lights: where the cone points
    Color color;     // times intensity
    float range = 10;
    float spotCosine = -1;  // -1: all round
};

struct ViewSetup {
    Mat4 view;
    Mat4 projection;
    Vec3 eye;
    Vec3 forward{0, 0, 1};
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    // Half the view's height and width at one metre ahead (perspective), or in metres
    // (orthographic).
    float halfHeight = 1, halfWidth = 1;

    // Whether a sphere around `centre` of this radius can be seen at all: in the view and
    // not smaller than a pixel.
    bool mayShow(Vec3 centre, float radius) const { return apparentSize(centre, radius) > 0; }
    // How big such a sphere looks: its radius over the view's half height where it stands,
    // or 0 when it cannot be seen.
    float apparentSize(Vec3 centre, float radius) const;
};

struct RenderFrame {
    bool hasCamera = false;
    ViewSetup view;
    Color sky{0, 0, 0, 1};
    std::shared_ptr<Texture> skyTexture;
    Color ambient{0, 0, 0, 1};
    Vec3 sunDirection{0, -1, 0};  // the way the light travels
    Color sunColor{0, 0, 0, 1};
    std::vector<PointLight> lights;
    bool fog = false;
    Color fogColor{0, 0, 0, 1};
    float fogDensity = 0;
    std::vector<Batch> batches;
    std::size_t culled = 0;  // shapes left out as out of view
    // The standing shapes baked into merged meshes, and the groups of them this frame shows.
    const StandingBake* bake = nullptr;
    std::vector<BakedDraw> baked;

    std::size_t instanceCount() const;
};

// The enabled camera of the highest depth on an active object that draws to the screen
// (not into a texture), the first among equals; null when there is none.
const Camera* screenCamera(const Engine& engine);

// The view of a camera onto a target of this aspect (width over height).
ViewSetup cameraView(const Camera& camera, float aspect);

// Gathers the frames of one engine's scene, keeping between frames what did not change:
// the lists of shapes, lights, cameras, trails and particle effects on active objects are
// walked for again only when the engine's structure changed (an object activated,
// deactivated or destroyed, a component added), and a shape's world pose is worked out
// again only when its object or an ancestor moved. What shapes show (enabled, kind, size,
// material, tint, emission) is read every frame.
class FrameGatherer {
  public:
    explicit FrameGatherer(Engine& engine);

    // Everything of the frame seen through `camera` (the sky, lights, fog, shapes). A null
    // camera gives a frame without a world. The frame stays valid until the next call.
    const RenderFrame& gather(const Camera* camera, float aspect);
    // The cameras on active objects, and the one the screen shows (see screenCamera).
    const std::vector<Camera*>& cameras();
    const Camera* screenCamera();

  private:
    // Which batch a shape joins: its mesh (kind, variant, detail, own), its texture,
    // whether lamps reach it and whether it is mirrored.
    // The material is part of the key only where it lays its texture in cells.
    using BatchKey = std::tuple<int, int, int, const VisualShape*, const Texture*, bool, bool,
                                const Material*>;
    struct ShapeEntry {
        VisualShape* shape;
        SceneObject* object;
        bool posed = false;
        std::uint64_t stamp = 0;
        Vec3 position;
        Quat rotation;
    };
    void rescan();
    void addBaked();
    void add(const VisualShape& shape, MeshKey key, Vec3 centre, Quat rotation, float radius);
    std::size_t batchFor(const BatchKey& key, const MeshKey& mesh,
                         const std::shared_ptr<Texture>& texture, const VisualShape& shape);

    Engine& engine_;
    bool scanned_ = false;
    std::uint64_t structure_ = 0;
    std::vector<ShapeEntry> shapes_;
    StandingBake bake_;
    std::vector<StandingBake::Shape> scannedShapes_, others_;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
    std::vector<TrailRenderer*> trails_;
    std::vector<ParticleEffect*> effects_;
    RenderFrame frame_;
    std::vector<BatchKey> batchKeys_;
    std::size_t lastBatch_ = 0;
    std::vector<std::vector<Instance>> spare_;
};

// One frame gathered afresh (tests, and a view drawn once).
RenderFrame gatherFrame(Engine& engine, const Camera* camera, float aspect);

// How many spot and point lights a frame hands to the shader at most (the nearest).
inline constexpr std::size_t kMaxLights = 8;

// Whether a shape of these extents (in a sphere of this radius that looks this big) is too
// thin to be seen: its middle extent (a pole's thickness, a kerb's height, a road
// marking's width) would be less than half a pixel across.
bool tooThinToSee(Vec3 size, float radius, float apparentSize);

// The level of detail a round shape of this kind is drawn at when it looks this big
// (apparentSize): fewer segments where they could not be told apart.
int detailFor(VisualShape::Kind kind, float apparentSize);

}  // namespace bd::gl
