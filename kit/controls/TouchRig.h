#pragma once
// TouchRig: a touch-control rig, a UI object whose descendants carry the rig's controls (the
// buttons "Fire", "Zoom", "Use", "Pause", "Bullet Time" and the look area). A level may hold
// more than one rig (say, one per screen layout); the currently active rig is the one that came
// alive last among the live ones, and only its controls respond. Deactivating the rig's object
// (the level-completed panel hides it) leaves no active rig, or the one that was active before.

#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"

namespace kit {

using namespace engine;

class TouchButton;
class TouchLookArea;

class TouchRig : public Component {
    ENGINE_COMPONENT(TouchRig, Component)
public:
    static void Reflect(TypeBuilder<TouchRig>& t);
    TouchRig() = default;
    ~TouchRig() override;

    /// The currently active rig, or null when no rig is live. Main thread.
    static TouchRig* Current();

    /// The touch buttons among the rig's active descendants (the rig object included), in
    /// scene order, whether they respond now or not.
    std::vector<TouchButton*> Buttons() const;
    /// The same into `out` (cleared first), so a caller that keeps its vector allocates nothing.
    void CollectButtons(std::vector<TouchButton*>& out) const;
    /// The first active button of that name, or null.
    TouchButton* FindButton(std::string_view name) const;
    /// The same, as the rig's own list (kept until something under the rig changes: iterate
    /// it before changing objects).
    const std::vector<TouchButton*>& ButtonList() const;
    /// The look areas among the rig's active descendants (the rig's own list, kept as
    /// ButtonList's).
    const std::vector<TouchLookArea*>& LookAreas() const;
    /// Whether any of its buttons responds now.
    bool AnyButtonResponsive() const;

    /// Real seconds the rig takes to fade out when every button goes off (a panel is up, the
    /// action camera shows) and back in when one responds again.
    float fadeTime = 0.15f;

    void OnCreate() override;
    /// Fades the rig's own widget (and so every control drawn under it) out while none of its
    /// buttons responds; a fully faded rig takes no pointer either.
    void OnLateFrame() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnRemove() override;

private:
    /// Finds the controls again when any object was activated, moved in the hierarchy, or
    /// gained or lost a component since they were last found (the rig asks several times a
    /// frame; a walk of its tree with a type test per component each time was a tenth of a
    /// headless frame).
    void RefreshControls() const;

    mutable std::vector<TouchButton*> buttons_;
    mutable std::vector<TouchLookArea*> lookAreas_;
    mutable uint64_t controlsVersion_ = 0;  ///< SceneObject::StructureVersion() when found
};

}  // namespace kit
