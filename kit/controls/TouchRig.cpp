#include "kit/controls/TouchRig.h"

#include <algorithm>

#include "kit/controls/RigInput.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchLookArea.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/Widget.h"

namespace kit {

namespace {

/// Live rigs in the order they came alive; the last is the active one. Main thread.
std::vector<TouchRig*>& LiveRigs() {
    static std::vector<TouchRig*> rigs;
    return rigs;
}

// Does nothing for a rig that is not listed, so the deactivate, remove and destructor paths can
// each call it in turn.
void Forget(TouchRig* rig) {
    auto& rigs = LiveRigs();
    rigs.erase(std::remove(rigs.begin(), rigs.end(), rig), rigs.end());
}

}  // namespace

void TouchRig::Reflect(TypeBuilder<TouchRig>& t) {
    t.Field("fadeTime", &TouchRig::fadeTime);
}

TouchRig::~TouchRig() {
    Forget(this);
}

TouchRig* TouchRig::Current() {
    const auto& rigs = LiveRigs();
    for (auto it = rigs.rbegin(); it != rigs.rend(); ++it) {
        if ((*it)->IsLive()) return *it;
    }
    return nullptr;
}

std::vector<TouchButton*> TouchRig::Buttons() const {
    std::vector<TouchButton*> out;
    CollectButtons(out);
    return out;
}

namespace {

/// Calls `visit(T&)` for every T among the active descendants of `root` (itself included), in
/// scene order, without building a list on the way (the rig asks several times a frame).
template <typename T, typename F>
void ForEachIn(const SceneObject& root, F&& visit) {
    root.VisitDepthFirst(false, [&](const SceneObject& o) {
        for (Component* c : o.Components()) {
            // A false from `visit` has to end the whole walk: AnyButtonResponsive overwrites its
            // result at each button and would lose a true otherwise.
            if (auto* t = dynamic_cast<T*>(c)) {
                if (!visit(*t)) return false;
            }
        }
        return true;
    });
}

}  // namespace

void TouchRig::RefreshControls() const {
    const uint64_t now = SceneObject::StructureVersion();
    if (now == controlsVersion_) return;
    buttons_.clear();
    lookAreas_.clear();
    ForEachIn<TouchButton>(Object(), [&](TouchButton& b) {
        buttons_.push_back(&b);
        return true;
    });
    ForEachIn<TouchLookArea>(Object(), [&](TouchLookArea& a) {
        lookAreas_.push_back(&a);
        return true;
    });
    controlsVersion_ = now;
}

void TouchRig::CollectButtons(std::vector<TouchButton*>& out) const {
    RefreshControls();
    out.assign(buttons_.begin(), buttons_.end());
}

const std::vector<TouchButton*>& TouchRig::ButtonList() const {
    RefreshControls();
    return buttons_;
}

TouchButton* TouchRig::FindButton(std::string_view name) const {
    // The kept list is in the walk's order with each object's buttons in component order, so
    // its first button on an object of that name is the one a walk of the tree would find.
    for (TouchButton* b : ButtonList()) {
        if (b->Object().Name() == name) return b;
    }
    return nullptr;
}

const std::vector<TouchLookArea*>& TouchRig::LookAreas() const {
    RefreshControls();
    return lookAreas_;
}

void TouchRig::OnLateFrame() {
    auto* widget = GetComponent<Widget>();
    if (!widget) return;
    const float target = AnyButtonResponsive() ? 1.0f : 0.0f;
    // Real time keeps the fade moving while the game clock stands still. With fadeTime 0.15 a
    // frame of 0.03 s moves alpha by 0.2; a fadeTime of 0 or less covers the full range in one
    // frame.
    const float step = fadeTime > 0 ? Time::RealDelta() / fadeTime : 1.0f;
    widget->alpha = MoveTowards(widget->alpha, target, step);
}

bool TouchRig::AnyButtonResponsive() const {
    const std::vector<TouchButton*>& buttons = ButtonList();
    return std::any_of(buttons.begin(), buttons.end(),
                       [](const TouchButton* b) { return b->Responsive(); });
}

void TouchRig::OnCreate() {
    RigInput::Get();
}

void TouchRig::OnActivate() {
    // Taking the rig out first keeps it listed once and puts it last, even if it was listed
    // already.
    Forget(this);
    LiveRigs().push_back(this);
}

void TouchRig::OnDeactivate() {
    Forget(this);
}

void TouchRig::OnRemove() {
    Forget(this);
}

}  // namespace kit
