// UiSystem: laying the widgets out (see Widget.h for the rules) and ordering them for drawing.

#include <algorithm>

#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/SceneOrder.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine {
namespace {

/// The transform's rotation about Z and its X and Y scale, as a 2D map about the origin.
Affine2D RotationScale(const Transform& t) {
    const Quat& q = t.LocalRotation();
    const Vec3& s = t.LocalScale();
    if (q == Quat(1, 0, 0, 0)) return {s.x, 0, 0, s.y, 0, 0};
    // The images of the X and Y axes, seen from the front (the screen's plane).
    const glm::mat3 m = glm::mat3_cast(q);
    return {m[0][0] * s.x, m[0][1] * s.x, m[1][0] * s.y, m[1][1] * s.y, 0, 0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Top(), b.Top());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

void UiSystem::RefreshScreen() {
    SetScreen(input_.ScreenSize());
}

void UiSystem::SetScreen(Vec2 sizePx) {
    screen_ = glm::max(sizePx, Vec2(1, 1));
    // The smaller fit: the whole design area stays on screen, the longer side gets the rest.
    scale_ = std::min(screen_.x / kVirtualWidth, screen_.y / kVirtualHeight);
}

void UiSystem::UpdateLayout() {
    RefreshScreen();
    LayOutAll();
}

Widget* UiSystem::LiveWidgetOf(const SceneObject& object) const {
    auto it = widgetOf_.find(&object);
    return it == widgetOf_.end() ? nullptr : it->second;
}

void UiSystem::CollectRoots() {
    roots_.clear();
    widgets_.ForEach([&](Widget& w) {
        for (const Transform* t = w.GetTransform().Parent(); t; t = t->Parent()) {
            // Under another live widget: laid out with it. Under a disabled one: hidden.
            if (LiveWidgetOf(t->Object()) || t->Object().GetComponent<Widget>()) return;
        }
        roots_.push_back(&w);
    });
    if (roots_.size() < 2) return;
    // The same roots at the same depths in the same scene structure as last time: the same
    // order (sorting builds a key per root, which a steady frame should not pay for). A
    // re-parent or a move to the persistent scene can reorder roots that stay roots.
    const uint64_t structure = SceneObject::StructureVersion();
    bool same = sortedStructure_ == structure && sortedFrom_.size() == roots_.size();
    for (size_t i = 0; same && i < roots_.size(); ++i) {
        same = sortedFrom_[i].first == roots_[i] && sortedFrom_[i].second == roots_[i]->depth;
    }
    if (same) {
        roots_.assign(sortedRoots_.begin(), sortedRoots_.end());
        return;
    }
    sortedStructure_ = structure;
    sortedFrom_.clear();
    for (Widget* w : roots_) sortedFrom_.emplace_back(w, w->depth);
    std::vector<std::pair<std::vector<int>, Widget*>> keyed;
    keyed.reserve(roots_.size());
    for (Widget* w : roots_) keyed.emplace_back(SceneOrderKey(w->Object()), w);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second->depth != b.second->depth) return a.second->depth < b.second->depth;
        return a.first < b.first;
    });
    for (size_t i = 0; i < keyed.size(); ++i) roots_[i] = keyed[i].second;
    sortedRoots_.assign(roots_.begin(), roots_.end());
}

void UiSystem::LayOutAll() {
    for (Widget* w : widgets_.Items()) {
        if (w) w->layout_.placed = false;
    }
    CollectRoots();
    ordered_.clear();
    layerRanges_.clear();
    inLayer_ = false;
    Frame screen;
    screen.rect = {0, 0, screen_.x / scale_, screen_.y / scale_};
    screen.toScreen = Affine2D::Scaling(scale_);
    // A root's parent frame is the screen, whatever non-widget objects it sits under.
    for (Widget* root : roots_) LayOut(root->Object(), screen, 0);
}

void UiSystem::PlaceWidget(Widget& widget, const Frame& parent, Frame& children) {
    const Rect rect = widget.RectIn(parent.rect);
    const Vec2 pivot{rect.x + rect.width * widget.pivot.x, rect.y + rect.height * widget.pivot.y};
    const Affine2D local = Affine2D::Translation(pivot) * RotationScale(widget.GetTransform()) *
                           Affine2D::Translation(-pivot);
    WidgetLayout& layout = widget.layout_;
    layout.rect = rect;
    layout.toScreen = parent.toScreen * local;
    layout.fromScreen = layout.toScreen.Inverse();
    layout.alpha = parent.alpha * std::clamp(widget.alpha, 0.0f, 1.0f);
    layout.clip = parent.clip;
    layout.disabledLook = parent.disabled || widget.ShowsDisabled();
    layout.placed = true;

    children.rect = rect;
    children.toScreen = layout.toScreen * Affine2D::Translation(widget.ChildOffset());
    children.alpha = layout.alpha;
    children.disabled = layout.disabledLook;
    children.clip = parent.clip;
    if (widget.ClipsChildren()) {
        const Rect view = widget.ScreenRect();
        children.clip = parent.clip ? Intersect(*parent.clip, view) : view;
    }
}

void UiSystem::LayOut(SceneObject& object, const Frame& parent, int level) {
    Frame children = parent;
    const size_t first = ordered_.size();
    bool opensLayer = false;
    if (Widget* widget = LiveWidgetOf(object)) {
        PlaceWidget(*widget, parent, children);
        ordered_.push_back(widget);
        opensLayer = widget->cached && !inLayer_;
    } else if (object.GetComponent<Widget>()) {
        // A disabled widget hides its subtree.
        return;
    } else {
        const Vec3& p = object.GetTransform().LocalPosition();
        children.toScreen = parent.toScreen * Affine2D::Translation({p.x, p.y}) *
                            RotationScale(object.GetTransform());
    }
    if (childScratch_.size() <= static_cast<size_t>(level)) childScratch_.resize(level + 1);
    childScratch_[level].clear();
    for (const Transform* child : object.GetTransform().Children()) {
        SceneObject& o = child->Object();
        if (!o.ActiveSelf()) continue;
        const Widget* w = LiveWidgetOf(o);
        childScratch_[level].emplace_back(w ? w->depth : 0, &o);
    }
    // By depth, keeping sibling order among equals: an insertion sort, which needs no buffer
    // (std::stable_sort takes one every call) and is quick for a widget's few children.
    auto& siblings = childScratch_[level];
    for (size_t i = 1; i < siblings.size(); ++i) {
        for (size_t j = i; j > 0 && siblings[j].first < siblings[j - 1].first; --j) {
            std::swap(siblings[j], siblings[j - 1]);
        }
    }
    // By index: the deeper levels may grow the scratch list, moving this level's vector.
    if (opensLayer) inLayer_ = true;
    for (size_t i = 0; i < childScratch_[level].size(); ++i) {
        LayOut(*childScratch_[level][i].second, children, level + 1);
    }
    // The walk is depth first, so the subtree's widgets follow the cached one without a gap.
    if (opensLayer) {
        inLayer_ = false;
        layerRanges_.emplace_back(first, ordered_.size());
    }
}

}  // namespace engine
