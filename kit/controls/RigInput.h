#pragma once
// RigInput: the touch-control rig's part of the frame's input stage (step 2), after the input
// system fixed the frame and the UI took the pointers it hits. In this order it
//  1. gives the back key (Escape, or B or Back on a gamepad) to the newest live back handler:
//     panels claim the key while they are up, so Escape closes the panel and is then consumed
//     (the pause binding never sees that press, and one press never resumes and pauses again);
//     with no handler, Escape is left to the "Pause" button's bindings and B and Back do
//     nothing;
//  2. routes this frame's pointer events to the active rig: a pointer that goes down on a
//     responsive button holds it, one that goes down on a responsive look area drags it, each
//     claimed in the input system so nobody else reads it;
//  3. fixes every rig button's state (pointers and bindings) and the look areas' deltas;
//  4. fixes every live input reader from the active rig (InputReader), so every per-frame step
//     of the frame, whatever its execution order, reads this frame's edges;
//  5. decides whether the mouse is captured (see CursorWanted) and tells the input system.
//
// Made on first use by the rig's components (Get()); main thread only.

#include <functional>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/LiveList.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class InputSystem;
}

namespace kit {

using namespace engine;

class CameraMover;
class InputReader;
class TouchButton;
class TouchLookArea;
class TouchRig;

class RigInput : public Subsystem {
public:
    /// After the input system (-100) and after the UI, which must take its pointers first: the
    /// UI runs at the default priority (0) today, so the rig comes just after it.
    int Priority() const override { return 1; }

    /// Takes the input system first, so its step 2 runs before this one.
    explicit RigInput(Engine& engine);
    ~RigInput() override;
    RigInput(const RigInput&) = delete;
    RigInput& operator=(const RigInput&) = delete;

    /// The running engine's rig input, created on first use.
    static RigInput& Get();

    void OnInput() override;

    // --- Back key ---

    /// Claims the back key for `owner` (a panel's component) until RemoveBackHandler, or until
    /// the owner is destroyed. While several claim it, the newest live one gets each press; a
    /// handler whose owner is not live is passed over. `action` runs at the input stage inside
    /// the engine's guard. Returns a token for RemoveBackHandler (never 0).
    int PushBackHandler(Component& owner, std::function<void()> action);
    /// Gives the back key up (an unknown or 0 token does nothing).
    void RemoveBackHandler(int token);
    /// Whether a live back handler exists now (a panel is up).
    bool BackClaimed() const;

    // --- Mouse capture ---

    /// Whether the mouse should be captured now: capture is allowed, the time scale is above 0,
    /// no panel claims the back key, a rig is active, and either one of its buttons responds or
    /// the action camera is on (the camera switch turns the controls off only for the shot). So
    /// the cursor is free in the menu, while paused, and whenever a panel has turned the rig's
    /// buttons off.
    bool CursorWanted() const;
    /// Allows or forbids capturing the mouse at all (a touch-screen desktop, a windowed tool).
    void SetCaptureAllowed(bool allowed) { captureAllowed_ = allowed; }
    bool CaptureAllowed() const { return captureAllowed_; }

    // --- Registration (the components call these) ---

    void Register(InputReader& reader) { readers_.Add(reader); }
    void Unregister(InputReader& reader) { readers_.Remove(reader); }
    void Register(CameraMover& mover) { movers_.Add(mover); }
    void Unregister(CameraMover& mover) { movers_.Remove(mover); }

private:
    struct BackHandler {
        int token;
        Ref<Component> owner;
        std::function<void()> action;
    };
    /// Who holds a pointer this rig took.
    struct Hold {
        int pointer;
        Ref<TouchButton> button;
        Ref<TouchLookArea> area;
    };

    void DispatchBack();
    void RoutePointers(TouchRig* rig, std::vector<TouchButton*>& wentDown);
    void PointerDown(TouchRig* rig, int pointer, Vec2 position,
                     std::vector<TouchButton*>& wentDown);
    TouchButton* ButtonAt(TouchRig& rig, Vec2 position) const;
    TouchLookArea* AreaAt(TouchRig& rig, Vec2 position) const;
    void FixButtons(TouchRig* rig, const std::vector<TouchButton*>& wentDown);
    void ResetLook();
    void FixLook(TouchRig* rig);
    void FixReaders(TouchRig* rig);
    void UpdateCapture();

    Engine& engine_;
    InputSystem& input_;
    std::vector<BackHandler> backHandlers_;
    int nextToken_ = 1;
    std::vector<Hold> holds_;
    LiveList<InputReader> readers_;
    LiveList<CameraMover> movers_;
    bool captureAllowed_ = true;
    std::vector<TouchButton*> scratchDown_;
    /// The rig's buttons this frame (kept, so a frame allocates nothing).
    mutable std::vector<TouchButton*> scratchButtons_;
    /// The buttons and look areas fixed last frame (those that leave the rig go quiet).
    std::vector<Ref<TouchButton>> fixedButtons_;
    std::vector<Ref<TouchLookArea>> fixedAreas_;
};

}  // namespace kit
