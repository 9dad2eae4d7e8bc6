/*
 * Draws textured, tinted quads given in pixels over the current framebuffer. A frame calls begin,
 * then quad for each piece, then end: quads only gather corners in CPU memory, and end uploads
 * them together and makes one draw call per run of neighbouring quads with the same texture. The
 * constructor, end and the texture functions need a current GL context.
 */
#include "platform/window/UiBatch.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <string>

#include "platform/window/GlProgram.h"

namespace bd {

namespace {

// Maps 0 to screen onto clip space -1 to 1: at a width of 800, x = 200 gives -0.5. y is not
// flipped, so y = 0 is the viewport's bottom edge.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = uv;
    vColor = color;
    gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sampler is never set and so keeps its initial unit 0, the unit end makes active.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D image;
out vec4 fragColor;
void main() { fragColor = texture(image, vUv) * vColor; }
)";

// x, y, u, v, r, g, b, a: the attribute offsets in the constructor and the order in quad must
// agree with it.
constexpr int kFloatsPerCorner = 8;

}  // namespace

UiBatch::UiBatch() {
    std::string problem;
    const unsigned program = linkProgram(kVertex, kFragment, problem);
    if (!program) {
        std::fprintf(stderr, "busdrive: interface %s\n", problem.c_str());
        return;
    }
    program_ = program;
    screenUniform_ = glGetUniformLocation(program, "screen");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kFloatsPerCorner * sizeof(float);
    glEnableVertexAttribArray(0);
    // Each attribute records the buffer bound at this moment, so vbo_ is bound first. Giving that
    // buffer new storage in end leaves the layout valid.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindVertexArray(0);
}

UiBatch::~UiBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

// Sizes are kept at 1 or more because the vertex shader divides by them.
void UiBatch::begin(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    vertices_.clear();
    runs_.clear();
    drawCalls_ = 0;
}

void UiBatch::quad(unsigned texture, const Corner& a, const Corner& b, const Corner& c,
                   const Corner& d) {
    // Counted in corners, as glDrawArrays expects: 96 floats stored give 12.
    const std::size_t first = vertices_.size() / kFloatsPerCorner;
    // Only the last run can grow, so textures A, A, B, A make three runs. This keeps the order of
    // calls, which decides what covers what.
    if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, first, 0});
    runs_.back().count += 6;
    // Two triangles sharing the diagonal a to c, so corners must go round the quad; either
    // direction works, as end turns culling off.
    for (const Corner* k : {&a, &b, &c, &a, &c, &d}) {
        vertices_.insert(vertices_.end(),
                         {k->x, k->y, k->u, k->v, k->color.r, k->color.g, k->color.b, k->color.a});
    }
}

void UiBatch::end() {
    if (vertices_.empty() || !program_) {
        vertices_.clear();
        runs_.clear();
        return;
    }
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
                    blend = glIsEnabled(GL_BLEND);
    GLint program = 0, vao = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that coverage adds up: 0.5 drawn over 0.5 leaves 0.75,
    // not 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width_, height_);
    glUseProgram(program_);
    glUniform2f(screenUniform_, static_cast<float>(width_), static_cast<float>(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The buffer grows as needed and is filled again each frame, not made anew.
    const std::size_t bytes = vertices_.size() * sizeof(float);
    // Doubling leaves room to grow: needing 1000 bytes allocates 2000, enough for later frames up
    // to that size.
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    for (const Run& r : runs_) {
        glBindTexture(GL_TEXTURE_2D, r.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
        ++drawCalls_;
    }
    vertices_.clear();
    runs_.clear();

    glBindVertexArray(static_cast<GLuint>(vao));
    glUseProgram(static_cast<GLuint>(program));
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
}

unsigned UiBatch::makeTexture(int width, int height, const std::uint8_t* rgba, bool smooth,
                              bool mipmaps) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint mag = smooth ? GL_LINEAR : GL_NEAREST;
    // Mipmaps apply only when shrinking, so magnification keeps the plain filter.
    const GLint min = mipmaps ? GL_LINEAR_MIPMAP_LINEAR : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

// Overwrites level 0 of storage that must already exist and be large enough; alpha reads as 1.
void UiBatch::updateRgbTexture(unsigned texture, int width, int height, const std::uint8_t* rgb) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // RGB rows are tightly packed: 5 pixels take 15 bytes, where the default alignment of 4 would
    // step 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

void UiBatch::freeTexture(unsigned texture) {
    if (texture) glDeleteTextures(1, &texture);
}

}  // namespace bd
