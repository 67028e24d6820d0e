#include "kit/controls/TouchRig.h"

#include <algorithm>

#include "kit/controls/RigInput.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchLookArea.h"
#include "platform/engine/core/SceneObject.h"

namespace kit {

namespace {

/// Live rigs in the order they came alive; the last is the active one. Main thread.
std::vector<TouchRig*>& LiveRigs() {
    static std::vector<TouchRig*> rigs;
    return rigs;
}

void Forget(TouchRig* rig) {
    auto& rigs = LiveRigs();
    rigs.erase(std::remove(rigs.begin(), rigs.end(), rig), rigs.end());
}

}  // namespace

void TouchRig::Reflect(TypeBuilder<TouchRig>&) {}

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
    return Object().GetComponentsInChildren<TouchButton>();
}

TouchButton* TouchRig::FindButton(std::string_view name) const {
    TouchButton* found = nullptr;
    Object().VisitDepthFirst(false, [&](const SceneObject& o) {
        if (o.Name() == name) found = o.GetComponent<TouchButton>();
        return found == nullptr;
    });
    return found;
}

std::vector<TouchLookArea*> TouchRig::LookAreas() const {
    return Object().GetComponentsInChildren<TouchLookArea>();
}

bool TouchRig::AnyButtonResponsive() const {
    bool any = false;
    Object().VisitDepthFirst(false, [&](const SceneObject& o) {
        for (TouchButton* b : o.GetComponents<TouchButton>()) any = any || b->Responsive();
        return !any;
    });
    return any;
}

void TouchRig::OnCreate() {
    RigInput::Get();
}

void TouchRig::OnActivate() {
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
