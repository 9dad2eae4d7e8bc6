/*
 * Grows a trail at its newest piece and trims it from the oldest. Each call may lay one point,
 * then drops expired or surplus ones, and last copies the current width, raise and colour to the
 * surviving strips. A strip's path, its laidAt and the total in points_ change together, so
 * indices and count stay matched.
 */
#include "platform/media/TrailRenderer.h"

#include <algorithm>
#include <cmath>

namespace bd {

void TrailRenderer::follow(Vec3 position, double now) {
    const double keep = std::isfinite(time) ? std::max(static_cast<double>(time), 0.0) : 0.0;
    // A non-finite position ends the piece just as a pause in emitting does.
    const bool finite =
        std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
    bool changed = false;
    if (emitting && finite) {
        if (!pieceOpen_) {
            Piece piece;
            piece.strip = std::make_unique<VisualShape>();
            piece.strip->kind = VisualShape::Kind::Strip;
            pieces_.push_back(std::move(piece));
            pieceOpen_ = true;
        }
        Piece& piece = pieces_.back();
        std::vector<Vec3>& path = piece.strip->path;
        const float step = std::isfinite(minVertexDistance) ? minVertexDistance : 0;
        if (path.empty() || Vec3::distance(path.back(), position) >= step) {
            path.push_back(position);
            piece.laidAt.push_back(now);
            ++points_;
            changed = true;
        }
    } else {
        pieceOpen_ = false;
    }
    // Forget what has faded, and the oldest places beyond the limit.
    while (!pieces_.empty()) {
        Piece& oldest = pieces_.front();
        std::vector<Vec3>& path = oldest.strip->path;
        std::size_t drop = 0;
        // points_ counts places across all pieces: with 4097 unfaded ones, the first is dropped
        // and 4096 remain.
        while (drop < path.size() &&
               (now - oldest.laidAt[drop] > keep || points_ - drop > kMaxPoints))
            ++drop;
        if (drop == 0) break;
        points_ -= drop;
        if (drop == path.size()) {
            // With no piece left, the next place has to open a new one, as pieces_.back() needs a
            // non-empty deque.
            if (pieces_.size() == 1) pieceOpen_ = false;
            pieces_.pop_front();
            continue;
        }
        path.erase(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(drop));
        oldest.laidAt.erase(oldest.laidAt.begin(),
                            oldest.laidAt.begin() + static_cast<std::ptrdiff_t>(drop));
        ++oldest.strip->geometryVersion;
        break;
    }
    if (changed && !pieces_.empty()) ++pieces_.back().strip->geometryVersion;
    for (Piece& piece : pieces_) {
        piece.strip->size = {width, raise, 1};
        piece.strip->tint = color;
    }
}

}  // namespace bd
