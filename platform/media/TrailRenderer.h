#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/media/VisualShape.h"

namespace bd {

// Lays a flat mark on the ground behind its moving object while emitting: a band `width`
// wide through the places the object passed, each place fading from the mark `time`
// seconds after it was laid. A pause in emitting ends a piece of the mark; the next one
// starts where the object is then. The renderer calls `follow` once a frame with the
// object's place and draws the pieces as strips in world space.
class TrailRenderer : public Component {
  public:
    bool emitting = true;
    float width = 0.35f;
    float time = 30;                  // seconds a place stays marked
    float minVertexDistance = 0.25f;  // metres the object moves before a new place is laid
    Color color{0.36f, 0.37f, 0.4f, 1};
    // Metres the mark lies above the places laid, so that it shows over the bands the roads
    // and tracks lay a few centimetres above their ground.
    float raise = 0.05f;

    // Lays `position` (world) at game time `now` when emitting, and drops places older
    // than `time`.
    void follow(Vec3 position, double now);

    // The pieces of the mark: strips whose paths are world points.
    struct Piece {
        std::unique_ptr<VisualShape> strip;
        std::deque<double> laidAt;  // one per point of the strip's path
    };
    const std::deque<Piece>& pieces() const { return pieces_; }

    // At most this many places a trail keeps; the oldest go first.
    static constexpr std::size_t kMaxPoints = 4096;

  private:
    std::deque<Piece> pieces_;
    bool pieceOpen_ = false;  // whether the last piece still grows
    std::size_t points_ = 0;
};

}  // namespace bd
