#pragma once
// The panel managers' helpers (PanelManager and the four managers built on it): showing and
// hiding their hidden-objects lists, switching the touch-rig buttons they collected, the touch
// rig's active rig, the panel's widget and fade, and the back key.
//
// The back key (Escape, a gamepad's B or Back) acts on the panel that is open: the pause panel
// resumes, the result panels (game over, level completed, arrows over) take the press and do
// nothing with it, so it never reaches the level behind them. A press in the frame a panel
// opened is left alone: it is most likely the press that opened it.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/Ref.h"

namespace engine {
class AlphaTween;
class Component;
class SceneObject;
class Widget;
}  // namespace engine

namespace kit {
class TouchButton;
}

namespace game {

/// A hidden-objects list: scene objects deactivated while a panel is up.
using HiddenObjects = std::vector<engine::Ref<engine::SceneObject>>;
/// Rig buttons: the touch buttons of the active rig a manager collected at its first frame.
using RigButtons = std::vector<engine::Ref<kit::TouchButton>>;

namespace panels {

/// Activates or deactivates every object of `objects` that still exists, in order.
void SetObjectsActive(const HiddenObjects& objects, bool active);
/// Switches every rig button of `buttons` that still exists on or off (its `isEnabled` flag: a
/// button that is off responds to no device).
void SetButtonsEnabled(const RigButtons& buttons, bool enabled);
/// The touch-button components among the active descendants of the touch rig's active rig (the
/// rig object itself included), whether they respond now or not; empty when the level has no
/// active rig.
RigButtons CollectRigButtons();
/// The scene object of the touch rig's active rig, or null.
engine::SceneObject* ActiveRigObject();
/// The active scene's name (the retry buttons reload it).
std::string ActiveSceneName();

/// The widget on a manager's own (panel) object; throws MissingReference when there is none.
engine::Widget& PanelWidget(const engine::Component& manager);
/// The alpha tween on a manager's own object, or null (the pause panel has none).
engine::AlphaTween* PanelTween(const engine::Component& manager);
/// Plays the panel's alpha tween forward (nothing without one); a panel that `wasShown` and
/// is fading in or fully in is left as it is.
void FadeIn(const engine::Component& manager, bool wasShown);
/// Plays the panel's alpha tween in reverse (nothing without one).
void FadeOut(const engine::Component& manager);
class BackKey;
/// Opens a manager's panel: activates its object, gives it the back key and fades it in.
/// Opening a panel that is already up changes nothing on screen.
void Open(engine::Component& manager, BackKey& backKey);
/// Switches off every button on a panel that is leaving the level, so nothing more is done
/// while it fades out (a second leave, or a gem spent on a level that is reloading).
void StopButtons(const engine::Component& manager);

/// The back key of one panel: call Opened() when the panel opens and Pressed() in its
/// per-frame step.
class BackKey {
public:
    /// Remembers the frame the panel opened in.
    void Opened();
    /// True, once per press, when Escape or a gamepad's B or Back went down this frame and the
    /// panel did not open in this frame; the press is consumed so nothing else acts on it.
    bool Pressed();
    /// The same for the pause controls that are not back keys (P, a gamepad's Start): on the
    /// pause panel they resume, so they toggle the pause.
    bool PausePressed();

private:
    /// Whether a press that went down this frame counts (not in the frame the panel opened).
    bool Counts() const;

    uint64_t openedFrame_ = 0;
    bool opened_ = false;
};

}  // namespace panels
}  // namespace game
