#pragma once

#include <memory>
#include <string>

#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"
#include "platform/media/Texture.h"

namespace bd {

// How a surface looks: a colour and an optional main texture. Materials are scene
// assets; objects and the render settings point at them.
class Material {
  public:
    Material() = default;
    explicit Material(std::string materialName, Color tint = {1, 1, 1, 1},
                      std::shared_ptr<Texture> texture = {})
        : name(std::move(materialName)), mainTexture(std::move(texture)), color(tint) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;
    // A material freed with its scene must not stay the sky of the next one.
    ~Material();

    std::string name;
    std::shared_ptr<Texture> mainTexture;
    Color color{1, 1, 1, 1};
    // How the texture lies on a box. With no cell size it is stretched over each face.
    // With one, the texture holds `cellsAcross` by `cellsDown` cells (a wall's window and
    // the wall round it, a floor high) and repeats over each side face in cells of about
    // this many metres: a whole number of cells across the face (at least one), a cell per
    // `cellHeight` metres up from its bottom edge. Each box starts at a cell of its own, so
    // that neighbours do not repeat one another.
    float cellWidth = 0;
    float cellHeight = 0;
    int cellsAcross = 1;
    int cellsDown = 1;
};

// A material field prints as the material's name; only "none" can be set from text.
template <>
struct FieldCodec<Material*> {
    static std::string toText(const Material* v) { return v ? v->name : "none"; }
    static bool fromText(std::string_view text, Material*& out, const FieldContext&) {
        if (text != "none") return false;
        out = nullptr;
        return true;
    }
};

}  // namespace bd
