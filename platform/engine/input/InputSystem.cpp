/*
 * Turns queued input events into one steady picture of keys, mouse, pointers and pads per engine
 * frame. The Inject calls and ReleaseAll only append to the queue; FixFrame later drains it,
 * sending each event through an Apply overload into the button, pointer or pad trackers. Queries
 * and consuming calls go through EnsureFixed first, so whichever comes first in a frame, OnInput
 * or a reader, triggers the one drain. Settings such as the capture flag and the screen size
 * bypass the queue and change at once.
 */
#include "platform/engine/input/InputSystem.h"

#include <cassert>

#include "platform/engine/input/SdlGamepads.h"

namespace engine {

namespace {

// The button trackers are keyed by plain integers, so these overloads convert at the boundary.
int Code(MouseButton button) {
    return static_cast<int>(button);
}
int Code(GamepadButton button) {
    return static_cast<int>(button);
}

}  // namespace

// Starting from the engine's current frame number makes EnsureFixed do nothing until the clock
// moves on. The mouse starts at half the default 1280 x 720 screen, (640, 360); this relies on
// screenSize_ being declared before mousePosition_.
InputSystem::InputSystem(Engine& engine)
    : engine_(engine),
      fixedFrame_(engine.Clock().frame),
      sdlPads_(std::make_unique<SdlGamepads>()),
      mousePosition_(screenSize_ * 0.5f) {}

// Defined here because the header only forward-declares SdlGamepads, and the unique_ptr needs the
// complete type to delete it.
InputSystem::~InputSystem() = default;

// Does nothing when an earlier reader has already fixed this frame.
void InputSystem::OnInput() {
    EnsureFixed();
}

void InputSystem::EnsureFixed() {
    if (fixedFrame_ != engine_.Clock().frame) FixFrame();
}

// The frame number is stored first, so a recorder that queries input from its callback does not
// start a second drain. Old edges and sums are cleared before any event is applied, or they would
// mix with the new frame's.
void InputSystem::FixFrame() {
    fixedFrame_ = engine_.Clock().frame;
    keys_.BeginFrame();
    mouseButtons_.BeginFrame();
    pointers_.BeginFrame();
    pads_.BeginFrame();
    mouseDelta_ = Vec2(0);
    mouseWheel_ = Vec2(0);
    // This Up goes straight to the tracker and not through the queue, so the recorder is not
    // handed it.
    if (capturedMouse_) LiftMousePointer();
    if (recorder_) recorder_->OnFrameInput(fixedFrame_, queue_);
    for (const queued::Event& event : queue_) {
        // The visit picks the overload by event type, so a type added to queued::Event needs an
        // Apply of its own.
        std::visit([this](const auto& e) { Apply(e); }, event);
    }
    queue_.clear();
    // Must follow the loop, because axis readings are worked out from the values the events left
    // behind.
    pads_.EndFrame();
}

// Acts only while the mouse pointer is down, so staying captured over many frames yields a single
// Up.
void InputSystem::LiftMousePointer() {
    if (const Pointer* mouse = pointers_.Find(kMousePointer)) {
        pointers_.Apply(kMousePointer, PointerPhase::Up, mouse->position);
    }
}

// ---------------------------------------------------------------------------------------------
// Applying queued events

void InputSystem::Apply(const queued::Key& e) {
    if (e.down) {
        keys_.Press(e.key);
    } else {
        keys_.Release(e.key);
    }
}

void InputSystem::Apply(const queued::MouseButtonChange& e) {
    // Updated before the pointer event below, which reports this position. An event without a
    // position happens where the mouse already is.
    if (e.position) mousePosition_ = *e.position;
    if (e.down) {
        mouseButtons_.Press(Code(e.button));
    } else {
        mouseButtons_.Release(Code(e.button));
    }
    // The button state above is recorded even while captured; only the pointer event is left out.
    if (e.button != MouseButton::Left || capturedMouse_) return;
    pointers_.Apply(kMousePointer, e.down ? PointerPhase::Down : PointerPhase::Up, mousePosition_);
}

// Either half may be missing and is derived from the other. From (100, 100), a delta of (5, -3)
// alone gives position (105, 97); a position of (110, 100) alone gives a delta of (10, 0). With
// both present, each is taken as given.
void InputSystem::Apply(const queued::MouseMotion& e) {
    const Vec2 position = e.position.value_or(mousePosition_ + e.delta.value_or(Vec2(0)));
    // Has to run before mousePosition_ is overwritten, since a missing delta is measured from the
    // old position.
    mouseDelta_ += e.delta.value_or(position - mousePosition_);
    mousePosition_ = position;
    // Motion with the left button up moves the mouse but makes no pointer event.
    if (capturedMouse_ || !pointers_.Find(kMousePointer)) return;
    pointers_.Apply(kMousePointer, PointerPhase::Move, position);
}

void InputSystem::Apply(const queued::MouseWheel& e) {
    mouseWheel_ += e.amount;
}

void InputSystem::Apply(const queued::PointerChange& e) {
    pointers_.Apply(e.id, e.phase, e.position);
}

void InputSystem::Apply(const queued::Finger& e) {
    const int id = pointers_.FingerPointer(e.touchDevice, e.finger, e.phase);
    // A finger event that gets no pointer id is dropped.
    if (id != PointerTracker::kNoPointer) pointers_.Apply(id, e.phase, e.position);
}

void InputSystem::Apply(const queued::PadConnection& e) {
    if (e.connected) {
        pads_.Connect(e.pad);
    } else {
        pads_.Disconnect(e.pad);
    }
}

void InputSystem::Apply(const queued::PadButton& e) {
    pads_.SetButton(e.pad, e.button, e.down);
}

void InputSystem::Apply(const queued::PadAxis& e) {
    pads_.SetAxis(e.pad, e.axis, e.value);
}

// Takes its turn in the queue: presses queued before it are released, while those queued after it
// stay held.
void InputSystem::Apply(const queued::ReleaseAll&) {
    keys_.ReleaseAll();
    mouseButtons_.ReleaseAll();
    pointers_.ReleaseAll();
    pads_.ReleaseAll();
}

// ---------------------------------------------------------------------------------------------
// Platform side

bool InputSystem::StartGamepads() {
    return sdlPads_->Start();
}

void InputSystem::SetScreenSize(int width, int height) {
    assert(width > 0 && height > 0 && "the screen size is the drawable size in pixels, > 0");
    screenSize_ = Vec2(width, height);
}

void InputSystem::SetWindowSize(int width, int height) {
    assert(width > 0 && height > 0 && "the window size is in SDL window coordinates, > 0");
    windowSize_ = Vec2(width, height);
}

// Only sets the flag. The Apply overloads read it when the queue is drained, so events already
// waiting are treated by the value it has then.
void InputSystem::SetCapturedMouse(bool captured) {
    capturedMouse_ = captured;
}

void InputSystem::ReleaseAll() {
    // Queued so that readings already fixed for this frame do not change midway, and so that a
    // recorder receives the release too.
    Queue(queued::ReleaseAll{});
}

// ---------------------------------------------------------------------------------------------
// Injection

void InputSystem::InjectPointer(int id, PointerPhase phase, float x, float y) {
    const Vec2 position(x, y);
    if (id != kMousePointer) {
        assert(id >= 0 && "finger pointer ids start at 0; -1 is the mouse");
        Queue(queued::PointerChange{id, phase, position});
        return;
    }
    // The mouse pointer is the left button and the motion, as SDL would report them.
    if (phase == PointerPhase::Move) {
        // No delta is given, so applying the event derives it from the jump in position.
        Queue(queued::MouseMotion{position, std::nullopt});
        return;
    }
    // Move has been handled above, so every phase other than Down becomes a button release here.
    Queue(queued::MouseButtonChange{MouseButton::Left, phase == PointerPhase::Down, position});
}

void InputSystem::InjectKey(KeyCode key, bool down) {
    assert(key != kNoKey && "no key to inject: check the key name with KeyFromName first");
    Queue(queued::Key{key, down});
}

void InputSystem::InjectMouseButton(MouseButton button, bool down) {
    Queue(queued::MouseButtonChange{button, down, std::nullopt});
}

void InputSystem::InjectMouseMotion(float dx, float dy) {
    Queue(queued::MouseMotion{std::nullopt, Vec2(dx, dy)});
}

void InputSystem::InjectMouseWheel(float dx, float dy) {
    Queue(queued::MouseWheel{Vec2(dx, dy)});
}

void InputSystem::InjectGamepadButton(GamepadButton button, bool down, int pad) {
    assert(button != GamepadButton::Count && "GamepadButton::Count is not a button");
    // Trigger buttons are sent as axis pulls, because the pad set derives their pressed state from
    // the axis. With the default threshold of 0.5, a pull of 1 presses and 0 releases.
    const float pull = down ? 1.0f : 0.0f;
    if (button == GamepadButton::LeftTrigger) {
        Queue(queued::PadAxis{pad, GamepadAxis::LeftTrigger, pull});
    } else if (button == GamepadButton::RightTrigger) {
        Queue(queued::PadAxis{pad, GamepadAxis::RightTrigger, pull});
    } else {
        Queue(queued::PadButton{pad, button, down});
    }
}

void InputSystem::InjectGamepadAxis(GamepadAxis axis, float value, int pad) {
    assert(axis != GamepadAxis::Count && "GamepadAxis::Count is not an axis");
    Queue(queued::PadAxis{pad, axis, value});
}

void InputSystem::InjectGamepadConnected(bool connected, int pad) {
    Queue(queued::PadConnection{pad, connected});
}

// ---------------------------------------------------------------------------------------------
// Reading

bool InputSystem::KeyDown(KeyCode key) {
    // A reader may run before OnInput in the frame; without this call it would see last frame's
    // state. The other queries do the same.
    EnsureFixed();
    return keys_.Down(key);
}

bool InputSystem::KeyHeld(KeyCode key) {
    EnsureFixed();
    return keys_.Held(key);
}

bool InputSystem::KeyUp(KeyCode key) {
    EnsureFixed();
    return keys_.Up(key);
}

void InputSystem::ConsumeKey(KeyCode key) {
    EnsureFixed();
    keys_.Consume(key);
}

bool InputSystem::MouseButtonDown(MouseButton button) {
    EnsureFixed();
    return mouseButtons_.Down(Code(button));
}

bool InputSystem::MouseButtonHeld(MouseButton button) {
    EnsureFixed();
    return mouseButtons_.Held(Code(button));
}

bool InputSystem::MouseButtonUp(MouseButton button) {
    EnsureFixed();
    return mouseButtons_.Up(Code(button));
}

void InputSystem::ConsumeMouseButton(MouseButton button) {
    EnsureFixed();
    mouseButtons_.Consume(Code(button));
}

Vec2 InputSystem::MousePosition() {
    EnsureFixed();
    return mousePosition_;
}

Vec2 InputSystem::MouseDelta() {
    EnsureFixed();
    return mouseDelta_;
}

Vec2 InputSystem::MouseWheel() {
    EnsureFixed();
    return mouseWheel_;
}

const std::vector<PointerEvent>& InputSystem::PointerEvents() {
    EnsureFixed();
    // The list belongs to the tracker and is reused for later frames, so copy whatever must
    // outlast this one.
    return pointers_.Events();
}

const std::vector<Pointer>& InputSystem::Pointers() {
    EnsureFixed();
    return pointers_.Current();
}

const Pointer* InputSystem::FindPointer(int id) {
    EnsureFixed();
    return pointers_.Find(id);
}

bool InputSystem::ClaimPointer(int id, const void* owner) {
    assert(owner && "a pointer's owner must be an address that stands for the consumer");
    EnsureFixed();
    const bool claimed = pointers_.Claim(id, owner);
    // Done only when the claim succeeds, so a refused consumer cannot hide the click from others.
    // ReleasePointer does not undo it: the press stays consumed after the pointer is given back.
    if (claimed && id == kMousePointer) mouseButtons_.Consume(Code(MouseButton::Left));
    return claimed;
}

void InputSystem::ReleasePointer(int id, const void* owner) {
    EnsureFixed();
    pointers_.Release(id, owner);
}

const void* InputSystem::PointerOwner(int id) {
    EnsureFixed();
    return pointers_.Owner(id);
}

bool InputSystem::GamepadButtonDown(GamepadButton button) {
    EnsureFixed();
    return pads_.Buttons().Down(Code(button));
}

bool InputSystem::GamepadButtonHeld(GamepadButton button) {
    EnsureFixed();
    return pads_.Buttons().Held(Code(button));
}

bool InputSystem::GamepadButtonUp(GamepadButton button) {
    EnsureFixed();
    return pads_.Buttons().Up(Code(button));
}

void InputSystem::ConsumeGamepadButton(GamepadButton button) {
    EnsureFixed();
    // Presses are consumed in the set merged from all pads, so no pad needs to be named.
    pads_.Buttons().Consume(Code(button));
}

float InputSystem::GamepadAxisValue(GamepadAxis axis) {
    EnsureFixed();
    return pads_.Axis(axis);
}

Vec2 InputSystem::GamepadStickValue(GamepadStick stick) {
    EnsureFixed();
    return pads_.Stick(stick);
}

std::vector<int> InputSystem::Gamepads() {
    EnsureFixed();
    return pads_.Ids();
}

// Does not fix the frame first, so a call made before the drain already shapes that frame's stick
// readings.
void InputSystem::SetStickDeadZone(float deadZone) {
    pads_.SetDeadZone(deadZone);
}

void InputSystem::SetTriggerThreshold(float threshold) {
    pads_.SetTriggerPress(threshold);
}

}  // namespace engine
