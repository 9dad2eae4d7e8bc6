/*
 * Draws a RenderFrame with OpenGL into an offscreen colour and depth target: the baked geometry
 * first, then the instanced batches, then the sky where nothing else was drawn. beginScreen opens
 * a frame by advancing the frame counter and binding that target, drawWorld fills whichever target
 * is bound, present copies the picture to the window and endFrame frees what has gone unused.
 * Meshes, textures and the bake are uploaded when first drawn and stamped with the frame counter,
 * which is how endFrame judges their age. The GL context must be current throughout, destruction
 * included.
 */
#include "platform/window/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/media/Texture.h"
#include "platform/window/GlProgram.h"

namespace bd::gl {

namespace {

// Both shaders keep to GLSL ES 3.00's features; only the version line differs for a
// browser build.
// Lighting is worked out per vertex, so that the software renderer's cost per pixel stays
// small: a pixel only mixes the vertex light, its texture, its emission and the fog.
// The vertex shader is built twice: with smooth light, and with the light of each
// triangle's last vertex over the whole triangle (LIGHT "flat"), for the corner boxes. The
// colours of an instance are the same at each of its vertices: flat, so the rasteriser
// does not interpolate them.
constexpr const char* kShapeVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
#ifdef BAKED
// Baked shapes stand in world space already; their colours are their slot's in the table.
layout(location = 3) in float aSlot;
uniform highp sampler2D uColours;
#else
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
// A texture in cells (TextureCells.h): cell width and height in metres, cells across and
// down the texture; no cell width: stretched over each face.
uniform vec4 uCells;
#endif
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[8];   // xyz, range
uniform vec4 uLightDirection[8];  // xyz, cosine of the cone's half angle (-1: all round)
uniform vec3 uLightColor[8];
LIGHT out vec3 vLight;
out vec2 vUv;
flat out vec4 vColor;
flat out vec3 vEmission;
out float vDistance;
#ifndef BAKED
// The same sums as cellUv in TextureCells.h.
vec2 cellUv(vec3 centre, vec3 normal, vec3 scale, vec2 uv) {
    uint across = uint(max(uCells.z, 1.0)), down = uint(max(uCells.w, 1.0));
    uint x = uint(int(floor(centre.x))), z = uint(int(floor(centre.z)));
    uint h = (x * 73856093u) ^ (z * 19349663u);
    h ^= h >> 13u;
    h *= 0x5bd1e995u;
    h ^= h >> 15u;
    vec2 start = vec2(float(h % across), float((h / across) % down));
    vec2 cells = vec2(float(across), float(down));
    if (abs(normal.y) > 0.5) return (start + 0.05) / cells;
    float width = abs(normal.x) > 0.5 ? scale.z : scale.x;
    float n = max(1.0, floor(width / uCells.x + 0.5));
    return (start + vec2(uv.x * n, uv.y * scale.y / uCells.y)) / cells;
}
#endif
void main() {
#ifdef BAKED
    int slot = int(aSlot + 0.5);
    ivec2 at = ivec2((slot % 512) * 2, slot / 512);
    vec4 colour = texelFetch(uColours, at, 0);
    vec4 emission = texelFetch(uColours, at + ivec2(1, 0), 0);
    vec4 world = vec4(aPosition, 1.0);
    vec3 n = aNormal;
    vec2 uv = aUv;
#else
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The model is a rotation times a scale: its inverse transpose turns the normal by the
    // rotation and divides it by the scale.
    vec3 s = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz),
                  dot(iModel2.xyz, iModel2.xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(s, vec3(1e-8))));
    vec4 colour = iColor;
    vec4 emission = vec4(iEmission.rgb, 1.0);
    vec2 uv = aUv;
    if (uCells.x > 0.0) uv = cellUv(iModel3.xyz, aNormal, sqrt(s), aUv);
#endif
    vec3 toEye = uEye - world.xyz;
    // Shapes are seen from both sides (a plane from below, the inside of a strip).
    if (dot(n, toEye) < 0.0) n = -n;
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 d = uLightPosition[i].xyz - world.xyz;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float fade = clamp(1.0 - dist / uLightPosition[i].w, 0.0, 1.0);
        float cone = 1.0;
        float c = uLightDirection[i].w;
        if (c > -1.0) cone = smoothstep(c, min(c + 0.08, 1.0), dot(-l, uLightDirection[i].xyz));
        light += uLightColor[i] * fade * fade * cone * max(dot(n, l), 0.0);
    }
    vLight = light;
    vUv = uv;
    vColor = colour;
    vEmission = emission.rgb;
    vDistance = length(toEye);
    gl_Position = uViewProjection * world;
    // A hidden baked shape: every corner off the view, so its triangles are clipped away.
    if (emission.a < 0.5) gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
}
)";

// Fog keeps exp(-(density * distance)^2) of the shape's colour: density 0.01 at distance 100 gives
// exp(-1), about 37 percent, and the rest is fog colour. The haze is mixed in after it, from 60
// percent of uFar on: with uFar 1000 it starts at 600, is half at 800 and complete at 1000.
constexpr const char* kShapeFragment = R"(
precision highp float;
LIGHT in vec3 vLight;
in vec2 vUv;
flat in vec4 vColor;
flat in vec3 vEmission;
in float vDistance;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uHaze;
uniform float uFar;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
    // A texture's alpha is where the emission shows (a wall's lit windows), 1 by default.
    float glow = 1.0;
    if (uTextured != 0) {
        vec4 t = texture(uTexture, vUv);
        base.rgb *= t.rgb;
        glow = t.a;
    }
    vec3 colour = base.rgb * vLight + vEmission * glow;
    if (uFog != 0) {
        float f = uFogDensity * vDistance;
        colour = mix(uFogColor, colour, exp(-f * f));
    }
    // Far away the world melts into the sky, so the end of the view is no hard edge.
    colour = mix(colour, uHaze, smoothstep(0.6 * uFar, uFar, vDistance));
    fragColor = vec4(colour, base.a);
}
)";

// The sky: a full-screen triangle, darker overhead and paler at the horizon, or the sky
// material's texture stretched over the screen.
constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vScreen;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vScreen = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.999, 1.0);
}
)";

// The texture's v is turned round because row 0 of a Texture is its top while vScreen.y is 0 at
// the bottom. Without a texture, a sky channel of 0.5 becomes 0.59 at the bottom of the screen (18
// percent towards white) and 0.46 at the top.
constexpr const char* kSkyFragment = R"(#version 330 core
precision highp float;
in vec2 vScreen;
uniform vec3 uSky;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    if (uTextured != 0) {
        fragColor = vec4(uSky * texture(uTexture, vec2(vScreen.x, 1.0 - vScreen.y)).rgb, 1.0);
        return;
    }
    float up = clamp(vScreen.y, 0.0, 1.0);
    vec3 horizon = mix(uSky, vec3(1.0), 0.18);
    fragColor = vec4(mix(horizon, uSky * 0.92, up), 1.0);
}
)";


// Six vec4s, 96 bytes an instance, read as attributes 3 to 8. The fill loop and the attribute
// pointers in drawBatches both depend on this order and size.
constexpr std::size_t kInstanceFloats = 24;  // model (16), colour (4), emission (4)
// endFrame applies this limit to textures and to the bake; the meshes in ownMeshes_ go much
// sooner.
constexpr std::uint64_t kKeepUnused = 120;    // frames a texture or mesh is kept unused

// Kinds whose surface encloses a volume, so that back faces are hidden by front ones. drawBatches
// culls on this answer: an open kind listed here would vanish when seen from behind.
bool closed(VisualShape::Kind kind) {
    return kind == VisualShape::Kind::Box || kind == VisualShape::Kind::Cylinder ||
           kind == VisualShape::Kind::Sphere || kind == VisualShape::Kind::Capsule;
}

// The bound framebuffer's picture into `out`, turned so that row 0 is the top.
void readBack(int width, int height, Texture& out) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height) * 4);
    // Rows are packed without padding, as the row arithmetic below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    out.width = width;
    out.height = height;
    const auto w = static_cast<std::size_t>(width);
    out.rgb.resize(w * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        // GL hands over the bottom row first, so with height 4 the output row 0 is read from row
        // 3. The alpha byte of each pixel is dropped.
        const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(height - 1 - y) * w * 4;
        std::uint8_t* dst = out.rgb.data() + static_cast<std::size_t>(y) * w * 3;
        for (std::size_t x = 0; x < w; ++x) std::memcpy(dst + 3 * x, src + 4 * x, 3);
    }
}

}  // namespace

// Needs a current GL context. A shader that fails does not throw: ready_ stays false and problem_
// holds the reason, which GameWindow::open checks.
GlRenderer::GlRenderer() {
    build();
}

// Deletes GL objects, so the context must still be current; GameWindow resets the renderer before
// its host for this reason.
GlRenderer::~GlRenderer() {
    for (auto& [key, mesh] : unitMeshes_) free(mesh);
    for (auto& [key, mesh] : ownMeshes_) free(mesh);
    freeBake();
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
    freeTarget(screen_);
    freeTarget(offscreen_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (shapeProgram_) glDeleteProgram(shapeProgram_);
    if (flatProgram_) glDeleteProgram(flatProgram_);
    if (bakedProgram_) glDeleteProgram(bakedProgram_);
    if (bakedFlatProgram_) glDeleteProgram(bakedFlatProgram_);
    if (skyProgram_) glDeleteProgram(skyProgram_);
}

// Four shape programs come from one pair of sources, varied by macros: smooth or flat light,
// instanced or baked. The version line has to come first in GLSL, so the sources carry none and it
// is put in front here together with the defines.
void GlRenderer::build() {
    // LIGHT defined as nothing leaves vLight an ordinary interpolated output. Both stages get the
    // same prefix, because their declarations of vLight have to agree on flat or smooth.
    const std::string smooth = "#version 330 core\n#define LIGHT\n";
    const std::string flat = "#version 330 core\n#define LIGHT flat\n";
    shapeProgram_ = linkProgram((smooth + kShapeVertex).c_str(), (smooth + kShapeFragment).c_str(),
                                problem_);
    flatProgram_ = linkProgram((flat + kShapeVertex).c_str(), (flat + kShapeFragment).c_str(),
                               problem_);
    const std::string baked = smooth + "#define BAKED\n";
    const std::string bakedFlat = flat + "#define BAKED\n";
    bakedProgram_ = linkProgram((baked + kShapeVertex).c_str(), (baked + kShapeFragment).c_str(),
                                problem_);
    bakedFlatProgram_ = linkProgram((bakedFlat + kShapeVertex).c_str(),
                                    (bakedFlat + kShapeFragment).c_str(), problem_);
    skyProgram_ = linkProgram(kSkyVertex, kSkyFragment, problem_);
    // The sky's vertex array stays without attributes: its shader makes the corners from
    // gl_VertexID, but a core profile still wants a vertex array bound to draw.
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &instanceBuffer_);
    // One missing program is enough to make drawWorld stop after its clear.
    ready_ = shapeProgram_ && flatProgram_ && bakedProgram_ && bakedFlatProgram_ && skyProgram_;
}

// Looking a uniform up by name costs the GL a string search; a frame sets hundreds.
int GlRenderer::at(unsigned program, const char* name) {
    // A name the program does not use is remembered as -1, and GL ignores values sent to -1.
    // setFrameUniforms relies on that to send one set of names to baked and instanced programs
    // alike. Locations are fixed at link time and programs are linked once, in build, so an entry
    // does not go out of date.
    auto [it, added] = locations_.try_emplace({program, name}, -1);
    if (added) it->second = glGetUniformLocation(program, name);
    return it->second;
}

// Leaves t's framebuffer bound whether it is reused or rebuilt, so the caller can draw right
// after. A change of size throws the old picture away.
void GlRenderer::ensureTarget(RenderTarget& t, int width, int height) {
    // GL cannot complete a framebuffer with an empty attachment, so a zero size becomes 1.
    width = std::max(width, 1), height = std::max(height, 1);
    if (t.framebuffer && t.width == width && t.height == height) {
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        return;
    }
    freeTarget(t);
    t.width = width, t.height = height;
    glGenTextures(1, &t.colour);
    glBindTexture(GL_TEXTURE_2D, t.colour);
    // This reserves storage without filling it; the clear in drawWorld gives the first defined
    // pixels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps, and this texture has none.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
}

// The reset to zero handles makes a second call do nothing and makes ensureTarget build anew.
void GlRenderer::freeTarget(RenderTarget& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.colour) glDeleteTextures(1, &t.colour);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

// Call once at the start of a frame, before drawIntoTexture or drawWorld. The counter is the clock
// for the lastUsed stamps, so further calls would age the caches faster, and the statistics of
// views drawn earlier would be lost.
void GlRenderer::beginScreen(int width, int height) {
    ++frame_;
    stats_ = {};
    ensureTarget(screen_, width, height);
}

// Draws into the framebuffer the caller has bound, through beginScreen or drawIntoTexture. Without
// a camera, or without working programs, the result is a plain black picture rather than the
// previous one.
void GlRenderer::drawWorld(const RenderFrame& frame, int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 1);
    // GL clears depth only while depth writing is on, which is why drawSky turns it back on when
    // it is done.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!ready_ || !frame.hasCamera) return;
    drawBatches(frame, width, height);
    // The sky last, only where no shape is: pixels covered by the world are not shaded twice.
    drawSky(frame);
}

// The sky triangle lies at depth 0.999: it passes against the cleared depth of 1 and fails against
// nearer shapes. Culling has to be off by now, and drawBatches leaves it so.
void GlRenderer::drawSky(const RenderFrame& frame) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(skyProgram_);
    glUniform3f(at(skyProgram_, "uSky"), frame.sky.r, frame.sky.g, frame.sky.b);
    const unsigned texture = frame.skyTexture ? textureFor(frame.skyTexture) : 0;
    glUniform1i(at(skyProgram_, "uTextured"), texture ? 1 : 0);
    // Bound after textureFor, which may bind a texture of its own while uploading. Texture 0 goes
    // with uTextured 0, and the shader then paints the gradient.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(at(skyProgram_, "uTexture"), 0);
    glBindVertexArray(skyVao_);
    // Vertex numbers 0, 1 and 2 become the clip corners (-1,-1), (3,-1) and (-1,3), one triangle
    // that covers the whole screen with no diagonal seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // If writing stayed off, the next view's depth clear would have no effect.
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
    ++stats_.triangles;
}

// Copies a mesh to the GPU for instanced drawing. The caller owns the returned handles and gives
// them back through free.
GlRenderer::GpuMesh GlRenderer::upload(const Mesh& mesh) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    // From here the vertex array records the attribute layout and the index buffer, so a draw has
    // to bind just this one object for them.
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glGenBuffers(1, &g.ibo);
    // The index buffer binding belongs to the vertex array: the array must be bound here and
    // unbound before another index buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // The instance attributes read from the shared instance buffer; their offsets are set
    // per batch when drawing.
    for (GLuint a = 3; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        // A divisor of 1 moves these attributes on once per instance instead of once per vertex.
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(mesh.indices.size());
    g.vertexCount = static_cast<int>(mesh.vertices.size());
    stats_.uploadBytes += mesh.vertices.size() * sizeof(Vertex) + mesh.indices.size() * 4;
    return g;
}

// The baked counterpart: positions are in world space already, so there are no per-instance
// attributes, and a slot number in each vertex leads the shader to its colours.
GlRenderer::GpuMesh GlRenderer::upload(const std::vector<BakedVertex>& vertices,
                                       const std::vector<std::uint32_t>& indices) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BakedVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    struct Attribute {
        GLint size;
        std::size_t offset;
    };
    // The place in this array is the attribute's location in the BAKED shader. The slot travels as
    // a float and the shader rounds it back with int(aSlot + 0.5).
    const Attribute attributes[] = {{3, offsetof(BakedVertex, px)},
                                    {3, offsetof(BakedVertex, nx)},
                                    {2, offsetof(BakedVertex, u)},
                                    {1, offsetof(BakedVertex, slot)}};
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, attributes[a].size, GL_FLOAT, GL_FALSE, sizeof(BakedVertex),
                              reinterpret_cast<const void*>(attributes[a].offset));
    }
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(indices.size());
    g.vertexCount = static_cast<int>(vertices.size());
    stats_.uploadBytes += vertices.size() * sizeof(BakedVertex) + indices.size() * 4;
    return g;
}

// groups is indexed by chunk, then group, then 0 for the smooth mesh or 1 for the corner mesh.
// Going back to the default state also forgets the id and the colour version, so the next
// drawBaked starts from nothing.
void GlRenderer::freeBake() {
    for (auto& chunk : bake_.groups) {
        for (auto& pair : chunk) {
            for (GpuMesh& m : pair) free(m);
        }
    }
    if (bake_.colours) glDeleteTextures(1, &bake_.colours);
    bake_ = {};
}

// The colour table's texture: two texels a slot (colour, emission), 512 slots a row.
constexpr int kSlotsPerRow = 512;

// Draws the groups listed in frame.baked. drawBatches must have set the frame uniforms on both
// baked programs and the depth state before. The colour table sits on texture unit 1 and the
// groups' own textures on unit 0. Hiding or recolouring a shape takes just a new colour table,
// since the shader reads both from its slot; the vertices stay as uploaded.
void GlRenderer::drawBaked(const RenderFrame& frame, std::size_t lightCount) {
    const StandingBake* bake = frame.bake;
    // Leaving here does not stamp lastUsed, so a bake with no listed groups ages and endFrame
    // frees it in the end.
    if (!bake || frame.baked.empty() || bake->slots() == 0) return;
    // One bake is held at a time. Another id drops the old meshes and colours, so views that
    // alternated between two bakes would upload on each switch.
    if (bake_.id != bake->id()) {
        freeBake();
        bake_.id = bake->id();
        // The shape of chunks and groups is mirrored with empty meshes, so the indices in a
        // BakedDraw fit both sides; the uploads wait until a group is first drawn.
        bake_.groups.resize(bake->chunks().size());
        for (std::size_t c = 0; c < bake->chunks().size(); ++c)
            bake_.groups[c].resize(bake->chunks()[c].groups.size());
    }
    bake_.lastUsed = frame_;
    if (!bake_.colours) glGenTextures(1, &bake_.colours);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bake_.colours);
    // The flag is needed beside the version, because a fresh table's version could equal the one
    // bake_ starts with.
    if (!bake_.coloursUploaded || bake_.coloursVersion != bake->coloursVersion()) {
        // Rounded up to whole rows: 700 slots give (700 + 511) / 512 = 2 rows. Slot 600 then has
        // its colour at texel (600 % 512) * 2 = 176 of row 1 and its emission at 177, the sums the
        // shader does.
        const auto rows = static_cast<int>((bake->slots() + kSlotsPerRow - 1) / kSlotsPerRow);
        // Padded with zeros to full rows, since glTexImage2D reads whole rows. It takes two RGBA
        // texels, eight floats, for a slot, so kSlotFloats has to agree.
        std::vector<float> texels(static_cast<std::size_t>(rows) * kSlotsPerRow *
                                  StandingBake::kSlotFloats);
        std::copy(bake->colours().begin(), bake->colours().end(), texels.begin());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kSlotsPerRow * 2, rows, 0, GL_RGBA, GL_FLOAT,
                     texels.data());
        // Slots are looked up, not blended. Without mipmaps the default filter would leave the
        // texture incomplete and its reads undefined.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        bake_.coloursVersion = bake->coloursVersion();
        bake_.coloursUploaded = true;
        stats_.uploadBytes += texels.size() * sizeof(float);
    }
    // Back to unit 0, where textureFor and the binds below expect to work.
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    // Baked boxes are closed and wound as the unit box is, in world space.
    glEnable(GL_CULL_FACE);
    // Culling and the clockwise front face stay set on return; drawBatches replaces or resets
    // them.
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // The flat-lit corner groups first, then the rest: one switch of program.
    for (const bool corners : {true, false}) {
        const unsigned program = corners ? bakedFlatProgram_ : bakedProgram_;
        glUseProgram(program);
        // Neither -1 lights nor texture ~0 can occur as a wanted value, so the first draw of each
        // pass sets both uniforms. Zero would not do: it stands for no lamps and no texture.
        int lights = -1;
        unsigned bound = ~0u;  // the texture bound for this program's draws so far
        for (const BakedDraw& d : frame.baked) {
            if (d.corners != corners) continue;
            const BakedGroup& group = bake->chunks()[d.chunk].groups[d.group];
            GpuMesh& mesh = bake_.groups[d.chunk][d.group][corners ? 1 : 0];
            // An empty group gets a vertex array too, so it is not uploaded again on later frames;
            // the index count check below skips its draw.
            if (!mesh.vao) {
                mesh = corners ? upload(group.cornerVertices, group.cornerIndices)
                               : upload(group.vertices, group.indices);
            }
            // The lamp loop runs per vertex in the shader, so groups not marked lit skip it with a
            // count of 0, as do the corner groups.
            const int wanted = d.lit && !corners ? static_cast<int>(lightCount) : 0;
            if (wanted != lights) {
                lights = wanted;
                glUniform1i(at(program, "uLightCount"), lights);
            }
            const unsigned texture = group.texture ? textureFor(group.texture) : 0;
            if (texture != bound) {
                bound = texture;
                glUniform1i(at(program, "uTextured"), texture ? 1 : 0);
                glBindTexture(GL_TEXTURE_2D, texture);
            }
            glBindVertexArray(mesh.vao);
            if (mesh.indexCount <= 0) continue;
            // This times the GL call on the CPU; the GPU may do the work later.
            const auto began = std::chrono::steady_clock::now();
            glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
            stats_.drawCallSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            ++stats_.drawCalls;
            ++stats_.bakedDraws;
            stats_.vertices += static_cast<std::size_t>(mesh.vertexCount);
            stats_.triangles += static_cast<std::size_t>(mesh.indexCount / 3);
        }
    }
    glBindVertexArray(0);
}

// The reset matters as much as the deletes: a zero vao is how drawBaked and meshFor recognise a
// mesh that still has to be uploaded.
void GlRenderer::free(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = {};
}

// Unit meshes are shared by kind, variant and detail and stretched by the instance's matrix;
// shapes with geometry of their own are cached by address. The shape behind key.own must be alive
// during the call, since a rebuild reads its points.
GlRenderer::GpuMesh& GlRenderer::meshFor(const Batch& batch) {
    const MeshKey& key = batch.mesh;
    if (!key.own) {
        auto [it, added] =
            unitMeshes_.try_emplace({static_cast<int>(key.kind), key.variant, key.detail});
        // endFrame does not sweep unit meshes, so each combination is uploaded once and stays
        // until the renderer goes.
        if (added) it->second = upload(unitMesh(key.kind, key.variant, key.detail));
        it->second.lastUsed = frame_;
        return it->second;
    }
    GpuMesh& m = ownMeshes_[key.own];
    // A shape at a freed shape's address, or one whose points changed, builds anew.
    const bool stale = m.alive.owner_before(batch.ownAlive) || batch.ownAlive.owner_before(m.alive);
    // A first visit has no vao, as the lookup has just made an empty entry. For stale,
    // owner_before compares the ownership records: neither ordered before the other means the same
    // owner. That works for an expired owner too, and the stored weak reference keeps the old
    // record from being reused.
    if (!m.vao || stale || m.version != key.version) {
        free(m);
        const VisualShape& s = *key.own;
        m = upload(s.kind == VisualShape::Kind::Strip
                       ? stripMesh(s.path, s.size.x, s.size.y)
                       : heightFieldMesh(s.heights, s.columns, s.size.x, s.size.z));
        // Set after the upload, because the assignment of the new mesh replaces the whole entry,
        // these two fields included.
        m.alive = batch.ownAlive;
        m.version = key.version;
    }
    m.lastUsed = frame_;
    return m;
}

// Gives the GL texture for an image, uploading it if needed, or 0 when the image is missing, has
// no size or holds too few bytes for it; callers then draw untextured. An upload leaves the
// texture bound on the active unit.
unsigned GlRenderer::textureFor(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->rgb.size() < static_cast<std::size_t>(texture->width) *
                                  static_cast<std::size_t>(texture->height) * 3)
        return 0;
    GpuTexture& t = textures_[texture.get()];
    // The entry is found by address, so the weak reference tells whether it is still the same
    // image. Pixels changed in place are not noticed: whoever changes them has to reset source, as
    // drawIntoTexture does.
    const auto current = t.source.lock();
    if (!t.id || current != texture) {
        // On a renewed upload the GL name is kept and its contents are replaced.
        if (!t.id) glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        // RGB rows need not be a multiple of 4 bytes: a width of 5 makes 15, and under GL's
        // default alignment of 4 each row would be read as 16 and the picture would slant.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const std::size_t pixels =
            static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height);
        // A glow of another size is ignored. The RGB8 upload below then samples with alpha 1, so
        // the emission shows over the whole surface.
        if (texture->glow.size() == pixels) {
            // Where the emission shows goes up as the alpha.
            std::vector<std::uint8_t> rgba(pixels * 4);
            for (std::size_t i = 0; i < pixels; ++i) {
                std::memcpy(rgba.data() + 4 * i, texture->rgb.data() + 3 * i, 3);
                rgba[4 * i + 3] = texture->glow[i];
            }
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, rgba.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, texture->width, texture->height, 0, GL_RGB,
                         GL_UNSIGNED_BYTE, texture->rgb.data());
        }
        // Smaller copies for walls seen far off, where a repeating pattern would shimmer.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // cellUv counts on wrapping: with 4 cells across, a start at cell 3 and a wall 2 cells
        // wide, u runs from 0.75 to 1.25.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // Held weakly, so the cache does not keep an image alive, and endFrame can see that it has
        // gone.
        t.source = texture;
        stats_.uploadBytes += texture->rgb.size();
    }
    t.lastUsed = frame_;
    return t.id;
}

// The frame's view, sun, lamps and fog, for the bound shape program.
void GlRenderer::setFrameUniforms(unsigned program, const RenderFrame& frame) {
    // The view applies first, then the projection. Mat4 is stored by columns as GL expects, so the
    // upload below asks for no transpose.
    const Mat4 vp = frame.view.projection * frame.view.view;
    glUniformMatrix4fv(at(program, "uViewProjection"), 1, GL_FALSE, vp.m.data());
    const Vec3 eye = frame.view.eye;
    glUniform3f(at(program, "uEye"), eye.x, eye.y, eye.z);
    glUniform3f(at(program, "uSunDirection"), frame.sunDirection.x, frame.sunDirection.y,
                frame.sunDirection.z);
    glUniform3f(at(program, "uSunColor"), frame.sunColor.r, frame.sunColor.g,
                frame.sunColor.b);
    glUniform3f(at(program, "uAmbient"), frame.ambient.r, frame.ambient.g, frame.ambient.b);
    // Lamps beyond kMaxLights are dropped from the end of the list, so the order of frame.lights
    // decides which ones shine. The shader's arrays and loop are written for 8. uLightCount is not
    // set here because it varies from draw to draw.
    const std::size_t count = std::min(frame.lights.size(), kMaxLights);
    // Zero-filled, as the whole arrays are sent below whatever the count.
    float positions[kMaxLights * 4] = {}, directions[kMaxLights * 4] = {},
          colours[kMaxLights * 3] = {};
    for (std::size_t i = 0; i < count; ++i) {
        const PointLight& l = frame.lights[i];
        // Relies on x, y and z being the first three floats of the vector, one after the other.
        std::memcpy(positions + 4 * i, &l.position, sizeof(float) * 3);
        positions[4 * i + 3] = l.range;
        std::memcpy(directions + 4 * i, &l.direction, sizeof(float) * 3);
        directions[4 * i + 3] = l.spotCosine;
        colours[3 * i] = l.color.r, colours[3 * i + 1] = l.color.g, colours[3 * i + 2] = l.color.b;
    }
    glUniform4fv(at(program, "uLightPosition"), kMaxLights, positions);
    glUniform4fv(at(program, "uLightDirection"), kMaxLights, directions);
    glUniform3fv(at(program, "uLightColor"), kMaxLights, colours);
    glUniform1i(at(program, "uFog"), frame.fog ? 1 : 0);
    glUniform3f(at(program, "uFogColor"), frame.fogColor.r, frame.fogColor.g,
                frame.fogColor.b);
    glUniform1f(at(program, "uFogDensity"), frame.fogDensity);
    // Distant shapes fade to the fog's colour when there is fog, otherwise to the sky's, to blend
    // with what is behind them.
    const Color haze = frame.fog ? frame.fogColor : frame.sky;
    glUniform3f(at(program, "uHaze"), haze.r, haze.g, haze.b);
    glUniform1f(at(program, "uFar"), frame.view.farClip);
    // These are texture unit numbers, not texture names: the surface texture on 0, the colour
    // table on 1.
    glUniform1i(at(program, "uTexture"), 0);
    glUniform1i(at(program, "uColours"), 1);
    // A cell width of 0 means the texture is stretched over each face; drawBatches sends each
    // batch's own value later.
    glUniform4f(at(program, "uCells"), 0, 0, 1, 1);
}

// Draws the bake, then the batches in the order given. On both ways out culling is off and the
// front face is counter-clockwise, which is what drawSky starts from.
void GlRenderer::drawBatches(const RenderFrame& frame, int width, int height) {
    // Every instance of the frame goes up in one buffer; each batch draws its slice.
    instanceData_.clear();
    for (const Batch& b : frame.batches) {
        for (const Instance& i : b.instances) {
            // The matrix is stored by columns, so its 16 floats arrive as iModel0 to iModel3,
            // followed by colour and emission.
            instanceData_.insert(instanceData_.end(), i.model.m.begin(), i.model.m.end());
            instanceData_.insert(instanceData_.end(), {i.color.r, i.color.g, i.color.b, i.color.a,
                                                       i.emission.r, i.emission.g, i.emission.b,
                                                       i.emission.a});
        }
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // The same limit as in setFrameUniforms, so a draw does not count lamps that were not sent.
    const std::size_t count = std::min(frame.lights.size(), kMaxLights);
    // Uniform values belong to a program, so each of the four needs its own copy.
    for (const unsigned program : {flatProgram_, shapeProgram_, bakedProgram_, bakedFlatProgram_}) {
        glUseProgram(program);
        setFrameUniforms(program, frame);
    }
    // The standing city first: its walls hide much of what stands behind them.
    drawBaked(frame, count);
    if (instanceData_.empty()) {
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float));
    // Growing to twice the need saves reallocating on each small increase: if 1000 bytes are
    // wanted and 600 are there, 2000 are reserved.
    if (static_cast<std::size_t>(bytes) > instanceCapacity_) {
        instanceCapacity_ = static_cast<std::size_t>(bytes) * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    // Several views in a frame overwrite this same buffer. GL keeps commands in order, so draws
    // issued for an earlier view still read the earlier data.
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instanceData_.data());
    stats_.uploadBytes += static_cast<std::size_t>(bytes);

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    (void)width, (void)height;
    // drawBaked may have left another program in use, so these start values force the first batch
    // to choose its own program and lamp count.
    unsigned program = 0;
    int lightCount = -1;

    // Counts the instances before the current batch. It has to walk the batches in the order they
    // were filled in: after a batch of 3, the next slice starts at byte 3 * 96 = 288.
    std::size_t first = 0;
    for (const Batch& b : frame.batches) {
        // This may upload, which changes the bound vertex array and array buffer; both are bound
        // again before the attribute pointers are set.
        GpuMesh& mesh = meshFor(b);
        // Blending costs the software renderer a read of every pixel: only for see-through
        // batches.
        const bool seeThrough = std::any_of(b.instances.begin(), b.instances.end(),
                                            [](const Instance& i) { return i.color.a < 1; });
        // One translucent instance makes the whole batch blend. Depth is still written, so what
        // should show through has to come earlier in the batches.
        if (seeThrough) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        // The corner boxes take the flat light; they are never lit by lamps.
        const bool flat = b.mesh.kind == VisualShape::Kind::Box && b.mesh.detail > 0;
        const unsigned wanted = flat ? flatProgram_ : shapeProgram_;
        if (wanted != program) {
            program = wanted;
            glUseProgram(program);
            // The newly chosen program keeps its own uLightCount from before, so the remembered
            // number no longer holds.
            lightCount = -1;
        }
        const int lights = b.lit && !flat ? static_cast<int>(count) : 0;
        if (lights != lightCount) {
            lightCount = lights;
            glUniform1i(at(program, "uLightCount"), lights);
        }
        // The backs of closed shapes are hidden behind their fronts: leave them out. The
        // meshes' edges cross outwards, which in this left-handed world shows clockwise on
        // the screen from outside; a mirrored instance turns that round.
        if (closed(b.mesh.kind) && !b.mesh.own) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        const unsigned texture = b.texture ? textureFor(b.texture) : 0;
        glUniform1i(at(program, "uTextured"), texture ? 1 : 0);
        glUniform4f(at(program, "uCells"), b.cells[0], b.cells[1], b.cells[2], b.cells[3]);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(mesh.vao);
        // glVertexAttribPointer takes whichever array buffer is bound at the call, and meshFor may
        // have left a mesh's vertex buffer there.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const std::size_t stride = kInstanceFloats * sizeof(float);
        for (GLuint a = 0; a < 6; ++a) {
            // The batch's slice is chosen by moving the pointers, since GL 3.3 has no draw call
            // that takes a first instance.
            const std::size_t offset = first * stride + a * 4 * sizeof(float);
            glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                                  reinterpret_cast<const void*>(offset));
        }
        const auto n = static_cast<GLsizei>(b.instances.size());
        // A shape's own mesh can come out without triangles; the batch is then not drawn but still
        // counted past below.
        if (mesh.indexCount > 0) {
            const auto began = std::chrono::steady_clock::now();
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, n);
            stats_.drawCallSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            ++stats_.drawCalls;
            stats_.vertices += static_cast<std::size_t>(mesh.vertexCount) * b.instances.size();
            stats_.triangles += static_cast<std::size_t>(mesh.indexCount / 3) * b.instances.size();
        }
        stats_.instances += b.instances.size();
        // Advances for undrawn batches too, because their instances also take up room in the
        // buffer.
        first += b.instances.size();
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

// The picture goes through main memory: it is drawn offscreen, read back into the texture's
// pixels, and uploaded again when textureFor is next asked for it. Reading back makes the CPU wait
// until the drawing is finished.
void GlRenderer::drawIntoTexture(const RenderFrame& frame, Texture& texture) {
    if (texture.width <= 0 || texture.height <= 0) return;
    // One offscreen target serves these views, so textures of different sizes in the same frame
    // rebuild it each time.
    ensureTarget(offscreen_, texture.width, texture.height);
    drawWorld(frame, texture.width, texture.height);
    readBack(texture.width, texture.height, texture);
    // The uploaded copy of this texture is out of date now.
    if (auto it = textures_.find(&texture); it != textures_.end()) it->second.source.reset();
    // The screen's target is bound again, so that the next drawWorld lands there; the viewport is
    // set by drawWorld itself.
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
}

// Gives the picture last drawn into the screen target, which outlasts present. The answer is false
// until beginScreen has made that target.
bool GlRenderer::readScreen(Texture& out) {
    if (!screen_.framebuffer) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
    readBack(screen_.width, screen_.height, out);
    return true;
}

void GlRenderer::present(int windowWidth, int windowHeight) {
    if (!screen_.framebuffer) return;
    // Copies from the offscreen target to framebuffer 0, the window's back buffer; the swap that
    // shows it is left to the caller.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The picture is scaled if the window has another size. Just colour is copied: GL refuses
    // linear filtering for depth.
    glBlitFramebuffer(0, 0, screen_.width, screen_.height, 0, 0, windowWidth, windowHeight,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
}

// Call once the frame's views are drawn. Stamps are taken from frame_ itself, so they are not
// ahead of it and the unsigned differences below do not wrap.
void GlRenderer::endFrame() {
    // A bake no frame shows any more (its level switched off) gives its meshes back.
    if (bake_.id && frame_ - bake_.lastUsed > kKeepUnused) freeBake();
    for (auto it = ownMeshes_.begin(); it != ownMeshes_.end();) {
        // A mesh last used in frame 10 survives the end of frame 11 and goes at the end of frame
        // 12, or sooner if its shape has gone.
        if (frame_ - it->second.lastUsed > 1 || it->second.alive.expired()) {
            free(it->second);
            // erase gives the following entry, so the loop steps forward by hand only when nothing
            // was removed.
            it = ownMeshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A source reset by drawIntoTexture counts as expired too: if nothing has sampled that
        // texture since, its GL copy goes now and a later use uploads a new one.
        if (frame_ - it->second.lastUsed > kKeepUnused || it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace bd::gl
