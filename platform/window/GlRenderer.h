#pragma once

// Draws a gathered RenderFrame with OpenGL 3.3 core, keeping to what OpenGL ES 3.0 also
// has (no geometry shaders, no glPolygonMode, no client arrays), into an off-screen target
// of the window's size: the sky, then every batch of shapes in one instanced draw call,
// lit by the sun, the ambient light and up to eight point and spot lights, with fog. The
// target is read back for screenshots and copied to the window to be shown.
//
// It does not own the window or the GL context (WindowHost does; the context must be
// current while this exists), and it never looks at the scene: it draws what it is given.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/window/RenderFrame.h"
#include "platform/window/ShapeMeshes.h"

namespace bd {
class Texture;
}

namespace bd::gl {

// What the last frame cost: a benchmark reports these.
struct FrameStats {
    std::size_t drawCalls = 0;
    std::size_t instances = 0;
    std::size_t triangles = 0;
    std::size_t vertices = 0;  // the vertex shader's runs: each mesh's vertices per instance
    std::size_t uploadBytes = 0;
    std::size_t bakedDraws = 0;  // draw calls of baked groups (StandingBake), among drawCalls
    // Time spent inside the draw calls themselves. A software GL shades the vertices and
    // sets up the triangles there, on the calling thread.
    double drawCallSeconds = 0;
};

// A colour and depth target: the screen's picture, or a camera's texture.
struct RenderTarget {
    unsigned framebuffer = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
};

class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Whether the shaders built; a renderer that failed draws black and says why once.
    bool ready() const { return ready_; }
    const std::string& problem() const { return problem_; }

    // The screen's target of this size, made or resized as needed, and bound.
    void beginScreen(int width, int height);
    // Clears to the sky and draws the world of the frame into the bound target.
    void drawWorld(const RenderFrame& frame, int width, int height);
    // Draws into a texture-sized target of its own and reads it back into `texture`.
    void drawIntoTexture(const RenderFrame& frame, Texture& texture);
    // The screen's picture, as the engine's textures hold it (row 0 at the top).
    bool readScreen(Texture& out);
    // Copies the screen's picture to the window's own framebuffer.
    void present(int windowWidth, int windowHeight);

    // The GL texture holding this image, uploaded on first use (0 for an empty one).
    unsigned textureFor(const std::shared_ptr<Texture>& texture);
    // Forgets meshes and textures that nothing drew for a while.
    void endFrame();

    const FrameStats& stats() const { return stats_; }
    int screenWidth() const { return screen_.width; }
    int screenHeight() const { return screen_.height; }

  private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        int vertexCount = 0;
        std::weak_ptr<char> alive;  // own meshes: the shape they were built from
        std::uint32_t version = 0;
        std::uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        std::weak_ptr<Texture> source;
        std::uint64_t lastUsed = 0;
    };

    // The GPU's copy of the frame's bake: each group's two meshes, uploaded when first
    // drawn, and the colour table.
    struct GpuBake {
        std::uint64_t id = 0;
        std::vector<std::vector<std::array<GpuMesh, 2>>> groups;  // [chunk][group][full, corners]
        unsigned colours = 0;
        std::uint64_t coloursVersion = 0;
        bool coloursUploaded = false;
        std::uint64_t lastUsed = 0;
    };

    void build();
    void drawBaked(const RenderFrame& frame, std::size_t lightCount);
    void freeBake();
    GpuMesh& meshFor(const Batch& batch);
    GpuMesh upload(const Mesh& mesh);
    GpuMesh upload(const std::vector<BakedVertex>& vertices,
                   const std::vector<std::uint32_t>& indices);
    void free(GpuMesh& mesh);
    void drawSky(const RenderFrame& frame);
    void drawBatches(const RenderFrame& frame, int width, int height);
    void setFrameUniforms(unsigned program, const RenderFrame& frame);
    void ensureTarget(RenderTarget& target, int width, int height);
    // A uniform's location in a program, by the name's address (the shaders' names are
    // literals), looked up once.
    int at(unsigned program, const char* name);
    void freeTarget(RenderTarget& target);

    bool ready_ = false;
    std::string problem_;
    unsigned shapeProgram_ = 0, flatProgram_ = 0, skyProgram_ = 0, blitFramebuffer_ = 0;
    unsigned bakedProgram_ = 0, bakedFlatProgram_ = 0;
    GpuBake bake_;
    unsigned skyVao_ = 0, instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    RenderTarget screen_, offscreen_;
    std::map<std::tuple<int, int, int>, GpuMesh> unitMeshes_;  // kind, variant, detail
    std::unordered_map<const VisualShape*, GpuMesh> ownMeshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::vector<float> instanceData_;
    std::map<std::pair<unsigned, const char*>, int> locations_;
    std::uint64_t frame_ = 0;
    FrameStats stats_;
};

}  // namespace bd::gl
