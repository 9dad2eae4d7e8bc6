#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchControl.h"

namespace bd {

namespace {

// Reference pixels of a stacked panel: the margin, the gap between rows, the widest row
// and the rows' heights. A label's row is shorter than a control's, so a list of buttons
// under a title reads as one.
constexpr float kPad = 24, kGap = 14, kMaxRowWidth = 760;
constexpr float kLabelRow = 64, kControlRow = 96;

bool isControl(const SceneObject& o) {
    return o.getComponent<Button>() || o.getComponent<Slider>() || o.getComponent<InputField>() ||
           o.getComponent<TouchControl>();
}

float rowHeight(const SceneObject& o) {
    const bool labelOnly = o.getComponent<Text>() && !isControl(o) && !o.getComponent<Image>() &&
                           o.childCount() == 0;
    return labelOnly ? kLabelRow : kControlRow;
}

bool takesPointer(const SceneObject& o) {
    if (isControl(o)) return true;
    if (const auto* image = o.getComponent<Image>();
        image && image->enabled && (image->color.a > 0 || !image->sprite.empty()))
        return true;
    if (const auto* raw = o.getComponent<RawImage>(); raw && raw->enabled && raw->texture)
        return true;
    return false;
}

bool usableNow(const SceneObject& o) {
    if (const auto* button = o.getComponent<Button>()) return button->pressable();
    if (const auto* field = o.getComponent<InputField>()) return field->interactable;
    if (const auto* slider = o.getComponent<Slider>()) return slider->interactable;
    return true;
}

// The widget's own turn about the screen's normal; none when it is turned about any other
// axis, which a flat widget cannot show.
float planeAngle(const SceneObject& o) {
    const Quat q = o.localRotation();
    if (std::abs(q.x) + std::abs(q.y) >= 1e-4f || std::abs(q.z) < 1e-7f) return 0;
    return 2 * std::atan2(q.z, q.w);
}

}  // namespace

void UiTurn::apply(float& x, float& y) const {
    if (none()) return;
    const float c = std::cos(angle), s = std::sin(angle);
    const float tx = c * x - s * y + dx;
    y = s * x + c * y + dy;
    x = tx;
}

UiTurn UiTurn::then(float a, float cx, float cy) const {
    if (a == 0) return *this;
    // The own turn first, p -> R(a)(p - c) + c, then this one: R(angle + a) p + this(c -
    // R(a) c).
    const float c = std::cos(a), s = std::sin(a);
    float ox = cx - (c * cx - s * cy), oy = cy - (s * cx + c * cy);
    UiTurn rotationOnly{angle, 0, 0};
    rotationOnly.apply(ox, oy);
    return {angle + a, ox + dx, oy + dy};
}

UiRect anchoredRect(const LayoutRect& l, const UiRect& parent, float scale) {
    const float w = parent.width(), h = parent.height();
    return {parent.x0 + l.anchorMinX * w + l.offsetMinX * scale,
            parent.y0 + l.anchorMinY * h + l.offsetMinY * scale,
            parent.x0 + l.anchorMaxX * w + l.offsetMaxX * scale,
            parent.y0 + l.anchorMaxY * h + l.offsetMaxY * scale};
}

float InterfaceLayout::scaleFor(float width, float height) {
    if (!(width > 0) || !(height > 0)) return 1;
    return std::min(width / LayoutRect::kReferenceWidth, height / LayoutRect::kReferenceHeight);
}

void InterfaceLayout::update(const Engine& engine, float width, float height) {
    std::vector<SceneObject*> roots;
    // The engine's accessors are not const, but reading the scenes changes nothing.
    SceneManager& scenes = const_cast<Engine&>(engine).scenes();
    for (const Scene* scene : {&scenes.persistentScene(), scenes.activeScene()}) {
        if (!scene) continue;
        for (const auto& root : scene->roots()) roots.push_back(root.get());
    }
    update(roots, width, height);
}

void InterfaceLayout::update(const std::vector<SceneObject*>& roots, float width, float height) {
    width_ = width, height_ = height;
    scale_ = scaleFor(width, height);
    placed_.clear();
    const UiRect screen{0, 0, width, height};
    for (SceneObject* root : roots) {
        if (!root || !root->activeInHierarchy()) continue;
        const auto* canvas = root->getComponent<LayoutRect>();
        if (!canvas) continue;
        placeTree(*root, screen, 0, {});
    }
}

void InterfaceLayout::placeTree(SceneObject& object, const UiRect& rect, int depth,
                                const UiTurn& parentTurn) {
    const UiTurn turn = parentTurn.then(planeAngle(object), rect.centerX(), rect.centerY());
    placed_.push_back({&object, rect, depth, turn});
    const bool isCanvas = depth == 0;
    std::vector<SceneObject*> unplaced;
    // Children keep their order in the list, whichever way they are placed, so that the
    // drawing order is the scene's.
    std::vector<std::pair<SceneObject*, UiRect>> children;
    for (const auto& c : object.children()) {
        if (!c->activeSelf()) continue;
        if (const auto* l = c->getComponent<LayoutRect>()) {
            children.emplace_back(c.get(), anchoredRect(*l, rect, scale_));
        } else if (isCanvas) {
            children.emplace_back(c.get(), rect);
        } else {
            unplaced.push_back(c.get());
            children.emplace_back(c.get(), UiRect{});
        }
    }
    if (!unplaced.empty()) {
        const std::size_t mark = placed_.size();
        stackChildren(unplaced, rect, depth + 1);
        // stackChildren appended one entry per unplaced child; take their rectangles back
        // so the children are placed in scene order below.
        std::vector<UiRect> stacked;
        for (std::size_t i = mark; i < placed_.size(); ++i) stacked.push_back(placed_[i].rect);
        placed_.resize(mark);
        std::size_t next = 0;
        for (auto& [child, r] : children) {
            if (!child->getComponent<LayoutRect>() && next < stacked.size()) r = stacked[next++];
        }
    }
    for (auto& [child, r] : children) placeTree(*child, r, depth + 1, turn);
}

void InterfaceLayout::stackChildren(const std::vector<SceneObject*>& children,
                                    const UiRect& parent, int depth) {
    const float s = scale_;
    const float pad = kPad * s, gap = kGap * s;
    float need = 0;
    for (const SceneObject* c : children) need += rowHeight(*c) * s;
    need += gap * static_cast<float>(children.size() - 1);
    const float available = parent.height() - 2 * pad;
    const float fit = need > 0 && available > 0 ? std::min(1.0f, available / need) : 0;
    if (fit < 0.5f) {
        // A row itself (a slider with its number, a button with its marker): side by side.
        const float w = parent.width() / static_cast<float>(children.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
            const float x = parent.x0 + w * static_cast<float>(i);
            placed_.push_back({children[i], {x, parent.y0, x + w, parent.y1}, depth, {}});
        }
        return;
    }
    const float rowWidth = std::min(parent.width() - 2 * pad, kMaxRowWidth * s);
    const float x0 = parent.centerX() - rowWidth / 2;
    float top = parent.y1 - pad;
    for (SceneObject* c : children) {
        const float h = rowHeight(*c) * s * fit;
        placed_.push_back({c, {x0, top - h, x0 + rowWidth, top}, depth, {}});
        top -= h + gap * fit;
    }
}

const InterfaceLayout::Placed* InterfaceLayout::find(const SceneObject& object) const {
    for (const Placed& p : placed_) {
        if (p.object == &object) return &p;
    }
    return nullptr;
}

SceneObject* InterfaceLayout::pointerTarget(float x, float y) const {
    for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
        if (it->depth == 0) continue;  // the canvas itself lets everything through
        if (it->rect.contains(x, y) && takesPointer(*it->object)) return it->object;
    }
    return nullptr;
}

SceneObject* InterfaceLayout::controlAt(float x, float y) const {
    for (SceneObject* o = pointerTarget(x, y); o; o = o->parent()) {
        if (isControl(*o)) return usableNow(*o) ? o : nullptr;
    }
    return nullptr;
}

Button* InterfaceLayout::buttonAt(float x, float y) const {
    SceneObject* o = controlAt(x, y);
    return o ? o->getComponent<Button>() : nullptr;
}

}  // namespace bd
