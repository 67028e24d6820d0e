#pragma once
// InputSystem: touch, mouse, keyboard and gamepads, as the game reads them in a frame.
//
// Events are queued as they arrive: from SDL (the window hands over each SDL_Event through
// HandleSdlEvent) or injected by headless scripts and tests. At step 2 of each frame (OnInput)
// the queue is applied in arrival order and the frame's state is fixed: for every key, mouse
// button and gamepad button whether it went down this frame, is held, went up this frame; this
// frame's pointer events in order; the mouse's motion and wheel; the gamepad axes. Events that
// arrive later in the frame count for the next one. Nothing is lost between frames: a press and
// a release within one frame read as both "down this frame" and "up this frame".
//
// Screen positions are pixels with (0, 0) at the bottom-left corner and +y up; SDL's top-left
// coordinates are turned over on arrival. Pointers are SDL's touch fingers (ids 0, 1, ... in
// the order they land, the smallest free id first) and the mouse's left button (id -1). While
// the mouse is captured (relative mode, for looking around) it makes no pointer events: it
// reports buttons and relative motion only.
//
// Consumers share the input: the UI claims the pointers it hits, the touch rig those in its
// areas, and whatever is left unclaimed is the game's look area; a panel consumes Escape so one
// press acts once. Consumers that read at step 2 must run after this system: take
// engine.Service<InputSystem>() in the consumer's constructor, which puts this system first in
// the frame's order. (A reader that comes earlier still reads this frame: any query fixes the
// frame first if step 2 has not reached this system yet.)
//
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/input/ButtonSet.h"
#include "platform/engine/input/GamepadSet.h"
#include "platform/engine/input/InputCodes.h"
#include "platform/engine/input/InputRecorder.h"
#include "platform/engine/input/PointerTracker.h"
#include "platform/engine/input/QueuedInput.h"

union SDL_Event;

namespace engine {

class SdlGamepads;

class InputSystem : public Subsystem {
public:
    /// Input fixes the frame's state before anything reads it at step 2.
    int Priority() const override { return -100; }
    /// The screen size of headless runs (pixels) until someone sets another.
    static constexpr int kDefaultScreenWidth = 1280;
    static constexpr int kDefaultScreenHeight = 720;

    /// Made by engine.Service<InputSystem>(); reads nothing until the next frame's step 2.
    explicit InputSystem(Engine& engine);
    /// Closes the gamepads it opened.
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// Step 2: applies the queued events and fixes this frame's state.
    void OnInput() override;

    // --- Platform side (the window, the headless runner) ---

    /// Queues an SDL event for the next frame; true when it was an input event (keyboard,
    /// mouse, touch, game controller), false for anything else, which is left alone. Mouse
    /// events that SDL made up from touches, and touches made up from the mouse, are skipped so
    /// a finger is never counted twice. Positions convert with the screen size of the moment.
    bool HandleSdlEvent(const SDL_Event& event);
    /// Starts SDL's game-controller subsystem so plugged and hot-plugged pads report through
    /// HandleSdlEvent; the app calls it when it runs with a window. False (with a warning) when
    /// SDL cannot; the game then runs without gamepads. Headless runs and tests need not call it.
    bool StartGamepads();
    /// The drawable size in pixels (the window tells on start and on every resize).
    void SetScreenSize(int width, int height);
    /// The window size in SDL's window coordinates, which differ from pixels on high-DPI
    /// screens: mouse positions are scaled by screen size / window size. Until it is set the
    /// two are taken as equal.
    void SetWindowSize(int width, int height);
    /// Pixels.
    Vec2 ScreenSize() const { return screenSize_; }
    /// Whether the game wants the mouse captured (hidden, relative motion); the app applies it
    /// to the window. The kit sets it while playing and clears it whenever a panel is up.
    bool WantsCapturedMouse() const { return capturedMouse_; }
    /// Takes effect for the events of the next frame; capturing lifts the mouse pointer if it
    /// is down (an Up where it is).
    void SetCapturedMouse(bool captured);
    /// Queues a release of everything held: keys, buttons, pointers, pad controls (the window
    /// lost focus, so the releases will never arrive).
    void ReleaseAll();

    // --- Injection (headless scripts and tests), applied at the next frame like SDL events ---

    /// A pointer at `x`, `y` pixels (bottom-left origin). Id -1 is the mouse (its left button
    /// and motion, exactly as SDL would report them); ids from 0 are fingers.
    void InjectPointer(int id, PointerPhase phase, float x, float y);
    void InjectKey(KeyCode key, bool down);
    /// A mouse button at the mouse's current position.
    void InjectMouseButton(MouseButton button, bool down);
    /// Relative mouse motion in pixels, +y up (moves the mouse position by as much).
    void InjectMouseMotion(float dx, float dy);
    /// Wheel scroll, +y away from the user.
    void InjectMouseWheel(float dx, float dy);
    /// A pad button; for the trigger buttons, a full pull or a release of the trigger. A pad
    /// that is not connected connects with its first event.
    void InjectGamepadButton(GamepadButton button, bool down, int pad = kInjectedPad);
    /// A pad axis: sticks -1..1 with +y up, triggers 0..1, before the dead zone.
    void InjectGamepadAxis(GamepadAxis axis, float value, int pad = kInjectedPad);
    /// A pad plugged in or pulled out.
    void InjectGamepadConnected(bool connected, int pad = kInjectedPad);

    // --- Replays ---

    /// Hands every frame's events to `recorder` at step 2 (nullptr: none). The recorder must
    /// outlive this system or be taken off first.
    void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    /// Queues a recorded event for the next frame exactly as it was recorded.
    void QueueRecorded(const queued::Event& event) { Queue(event); }

    // --- Keyboard ---

    /// The keycode of an SDL key name ("Escape", "Space", "F11", "Left Shift", "E"; case does
    /// not matter); kNoKey for a name SDL does not know. Works without SDL_Init.
    static KeyCode KeyFromName(std::string_view name);
    /// SDL's name of a key ("" for kNoKey).
    static std::string KeyName(KeyCode key);

    /// Went down this frame. Like every reading, it is fixed for the whole frame, from step 2 on.
    bool KeyDown(KeyCode key);
    /// Is down now (also in the frame it went down).
    bool KeyHeld(KeyCode key);
    /// Went up this frame.
    bool KeyUp(KeyCode key);
    /// Takes the key's current press for the caller: nobody reads it down, held or up again
    /// until it is pressed anew (a panel takes Escape before the pause binding sees it).
    void ConsumeKey(KeyCode key);

    // --- Mouse ---

    /// The same edges as keys; the buttons count while the mouse is captured too.
    bool MouseButtonDown(MouseButton button);
    bool MouseButtonHeld(MouseButton button);
    bool MouseButtonUp(MouseButton button);
    /// As ConsumeKey.
    void ConsumeMouseButton(MouseButton button);
    /// Pixels, bottom-left origin (the screen centre until the mouse first moves).
    Vec2 MousePosition();
    /// This frame's relative motion, pixels, +y up (also while captured).
    Vec2 MouseDelta();
    /// This frame's wheel scroll, +y away from the user.
    Vec2 MouseWheel();

    // --- Pointers ---

    /// This frame's pointer events, in the order they happened.
    const std::vector<PointerEvent>& PointerEvents();
    /// The pointers that are down now.
    const std::vector<Pointer>& Pointers();
    /// Pointer `id` if it is down now, else nullptr.
    const Pointer* FindPointer(int id);
    /// Takes pointer `id` for `owner` (any address standing for the consumer: the UI system,
    /// a rig area). True when it is now `owner`'s (it was free or already theirs); false when
    /// someone else holds it, or it is neither down nor in this frame's events. The claim lasts
    /// until ReleasePointer or the end of the frame in which the pointer goes up. Claiming the
    /// mouse pointer also consumes the left button's press, so a click on the UI is never a
    /// left-button action of the game.
    bool ClaimPointer(int id, const void* owner);
    /// Gives pointer `id` back when `owner` holds it.
    void ReleasePointer(int id, const void* owner);
    /// Who holds pointer `id`: nullptr while nobody does (the pointer is the game's).
    const void* PointerOwner(int id);

    // --- Gamepads (all connected pads read as one) ---

    /// The same edges as keys, held while any pad holds the button; a pad that is pulled out
    /// releases what it held.
    bool GamepadButtonDown(GamepadButton button);
    bool GamepadButtonHeld(GamepadButton button);
    bool GamepadButtonUp(GamepadButton button);
    /// As ConsumeKey, for every pad (B as "back" acts once).
    void ConsumeGamepadButton(GamepadButton button);
    /// Sticks -1..1 (+y up) after the dead zone; triggers 0..1.
    float GamepadAxisValue(GamepadAxis axis);
    /// A stick's deflection after the radial dead zone (length at most 1).
    Vec2 GamepadStickValue(GamepadStick stick);
    /// Ids of the connected pads in order of connection (SDL instance ids; kInjectedPad and
    /// other injected ids for injected pads).
    std::vector<int> Gamepads();
    /// Radial stick dead zone, a fraction of full deflection in [0, 1) (default 0.2).
    void SetStickDeadZone(float deadZone);
    /// Trigger pull in (0.1, 1] at which a trigger button goes down (default 0.5); it goes up
    /// again 0.1 below that.
    void SetTriggerThreshold(float threshold);

private:
    void EnsureFixed();
    void FixFrame();
    void Queue(queued::Event event) { queue_.push_back(std::move(event)); }
    void LiftMousePointer();

    void Apply(const queued::Key& e);
    void Apply(const queued::MouseButtonChange& e);
    void Apply(const queued::MouseMotion& e);
    void Apply(const queued::MouseWheel& e);
    void Apply(const queued::PointerChange& e);
    void Apply(const queued::Finger& e);
    void Apply(const queued::PadConnection& e);
    void Apply(const queued::PadButton& e);
    void Apply(const queued::PadAxis& e);
    void Apply(const queued::ReleaseAll& e);

    // SDL translation (InputSystemSdl.cpp).
    Vec2 FromWindowPoint(float x, float y) const;
    Vec2 FromTouch(float x, float y) const;
    bool HandleSdlMouse(const SDL_Event& event);
    bool HandleSdlTouch(const SDL_Event& event);
    bool HandleSdlGamepad(const SDL_Event& event);

    Engine& engine_;
    /// The frame whose state is fixed (the engine's frame number).
    uint64_t fixedFrame_ = 0;
    std::vector<queued::Event> queue_;

    ButtonSet keys_;
    ButtonSet mouseButtons_;
    PointerTracker pointers_;
    GamepadSet pads_;
    std::unique_ptr<SdlGamepads> sdlPads_;

    /// Pixels.
    Vec2 screenSize_{kDefaultScreenWidth, kDefaultScreenHeight};
    /// SDL window coordinates; zero while unknown (then equal to the screen size).
    Vec2 windowSize_{0, 0};
    bool capturedMouse_ = false;
    InputRecorder* recorder_ = nullptr;
    /// Pixels, bottom-left origin.
    Vec2 mousePosition_;
    /// This frame's sums: pixels (+y up) and wheel steps.
    Vec2 mouseDelta_{0, 0};
    Vec2 mouseWheel_{0, 0};
};

}  // namespace engine
