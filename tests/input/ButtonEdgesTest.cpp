// Frame edges of keys, mouse buttons and gamepad buttons; consumption; when events count.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/SceneObject.h"
#include "tests/input/InputTestSupport.h"

using namespace inputtest;

namespace {

/// One way of pressing a button and reading it back, so every device goes through one table.
struct Device {
    const char* name;
    // Passes a press or a release to the system; the readers below are asked only after the next
    // engine frame. All four functions of a row must name the same button.
    std::function<void(InputSystem&, bool down)> send;
    std::function<bool(InputSystem&)> down, held, up;
};

// Covers both ways in: the Inject calls and SDL events passed to HandleSdlEvent. The lambdas
// capture nothing and take the system as an argument, so the table is not tied to one fixture.
std::vector<Device> Devices() {
    return {
        {"injected key", [](InputSystem& in, bool d) { in.InjectKey(SDLK_SPACE, d); },
         [](InputSystem& in) { return in.KeyDown(SDLK_SPACE); },
         [](InputSystem& in) { return in.KeyHeld(SDLK_SPACE); },
         [](InputSystem& in) { return in.KeyUp(SDLK_SPACE); }},
        {"SDL key", [](InputSystem& in, bool d) { in.HandleSdlEvent(SdlKey(SDLK_e, d)); },
         [](InputSystem& in) { return in.KeyDown(SDLK_e); },
         [](InputSystem& in) { return in.KeyHeld(SDLK_e); },
         [](InputSystem& in) { return in.KeyUp(SDLK_e); }},
        {"SDL right mouse button",
         [](InputSystem& in, bool d) {
             in.HandleSdlEvent(SdlMouseButton(SDL_BUTTON_RIGHT, d, 10, 10));
         },
         [](InputSystem& in) { return in.MouseButtonDown(MouseButton::Right); },
         [](InputSystem& in) { return in.MouseButtonHeld(MouseButton::Right); },
         [](InputSystem& in) { return in.MouseButtonUp(MouseButton::Right); }},
        {"injected pad button",
         [](InputSystem& in, bool d) { in.InjectGamepadButton(GamepadButton::Start, d); },
         [](InputSystem& in) { return in.GamepadButtonDown(GamepadButton::Start); },
         [](InputSystem& in) { return in.GamepadButtonHeld(GamepadButton::Start); },
         [](InputSystem& in) { return in.GamepadButtonUp(GamepadButton::Start); }},
    };
}

/// Frames of events ('+' press, '-' release, in order) and what each frame reads back:
/// D = down this frame, H = held, U = up this frame, '.' = not.
struct EdgeCase {
    const char* name;
    std::vector<std::string> events;
    // Runs parallel to `events`, one string per frame. The test loops over `events` and indexes
    // this by the same number, so it must not be shorter.
    std::vector<std::string> reads;
};

// An edge is reported even when the key's state ends the frame as it began. For "-+" on a held key
// the read is "DHU": it went up, came down again and is held. For "+-" on an idle key it is "D.U",
// both edges without a hold.
const EdgeCase kEdgeCases[] = {
    {"press, hold, release", {"+", "", "", "-", ""}, {"DH.", ".H.", ".H.", "..U", "..."}},
    {"press and release in one frame", {"+-", ""}, {"D.U", "..."}},
    {"release and press again in one frame", {"+", "-+", "-"}, {"DH.", "DHU", "..U"}},
    {"a second press while held is no new edge", {"+", "+", "-"}, {"DH.", ".H.", "..U"}},
    {"a release while idle is no edge", {"-", "+"}, {"...", "DH."}},
};

// Always three characters in the order down, held, up, so a mismatch shows by position which query
// was wrong.
std::string Reads(const Device& d, InputSystem& in) {
    return std::string{d.down(in) ? 'D' : '.', d.held(in) ? 'H' : '.', d.up(in) ? 'U' : '.'};
}

}  // namespace

TEST_F(InputTest, ButtonEdgesOfEveryDeviceFollowTheFrames) {
    for (const Device& device : Devices()) {
        for (const EdgeCase& c : kEdgeCases) {
            SCOPED_TRACE(std::string(device.name) + ": " + c.name);
            // Start each case from a clean slate: whatever the last case left held goes up.
            input.ReleaseAll();
            // Two frames are needed: the first reports the releases as up edges, the second clears
            // them. With only one, an engine frame that failed to drop old edges could leak a 'U'
            // into the next case.
            engine.RunFrames(2);
            for (size_t frame = 0; frame < c.events.size(); ++frame) {
                // The whole frame's events go in before the engine steps, in order, and the reads
                // come after it.
                for (char e : c.events[frame]) device.send(input, e == '+');
                engine.Frame();
                EXPECT_EQ(Reads(device, input), c.reads[frame]) << "frame " << frame;
            }
        }
    }
}

TEST_F(InputTest, SdlKeyRepeatIsNotANewPress) {
    input.HandleSdlEvent(SdlKey(SDLK_ESCAPE, true));
    engine.Frame();
    // The last argument marks the event as a key repeat, as SDL sends while a key is kept down.
    // The key must stay held without a second down edge, or holding Escape would trigger its
    // action again and again.
    input.HandleSdlEvent(SdlKey(SDLK_ESCAPE, true, 1));
    engine.Frame();
    EXPECT_FALSE(input.KeyDown(SDLK_ESCAPE));
    EXPECT_TRUE(input.KeyHeld(SDLK_ESCAPE));
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverythingHeld) {
    input.InjectKey(SDLK_SPACE, true);
    input.InjectMouseButton(MouseButton::Left, true);
    input.InjectPointer(0, PointerPhase::Down, 50, 50);
    input.InjectGamepadAxis(GamepadAxis::RightTrigger, 1);
    input.InjectGamepadAxis(GamepadAxis::LeftX, 1);
    engine.Frame();
    // ReleaseAll is followed by a frame because its releases are read as ordinary up edges. The
    // trigger axis shows one too, since a pulled trigger also counts as a button.
    input.ReleaseAll();
    engine.Frame();
    EXPECT_TRUE(input.KeyUp(SDLK_SPACE));
    EXPECT_TRUE(input.MouseButtonUp(MouseButton::Left));
    EXPECT_TRUE(input.GamepadButtonUp(GamepadButton::RightTrigger));
    EXPECT_EQ(input.GamepadAxisValue(GamepadAxis::LeftX), 0.0f);
    EXPECT_TRUE(input.Pointers().empty());
    // Only one pointer was injected, so the second Up belongs to the left mouse button, which acts
    // as a pointer as well.
    ASSERT_EQ(input.PointerEvents().size(), 2u);
    for (const PointerEvent& e : input.PointerEvents()) EXPECT_EQ(e.phase, PointerPhase::Up);
}

// --- Consumption ---

TEST_F(InputTest, AConsumedPressIsHiddenFromLaterReadersUntilItEnds) {
    input.InjectKey(SDLK_ESCAPE, true);
    engine.Frame();
    // The panel reads first and takes the key...
    ASSERT_TRUE(input.KeyDown(SDLK_ESCAPE));
    input.ConsumeKey(SDLK_ESCAPE);
    // ...so the pause binding, reading after it, sees nothing of this press.
    EXPECT_FALSE(input.KeyDown(SDLK_ESCAPE));
    EXPECT_FALSE(input.KeyHeld(SDLK_ESCAPE));
    // A further frame with the key still down shows that consumption lasts for the whole press,
    // not just for the frame in which it was taken.
    engine.Frame();
    EXPECT_FALSE(input.KeyHeld(SDLK_ESCAPE));
    input.InjectKey(SDLK_ESCAPE, false);
    // The release of a consumed press gives no up edge, but it does end the consumption, so the
    // press that follows is visible again.
    engine.Frame();
    EXPECT_FALSE(input.KeyUp(SDLK_ESCAPE));
    // The next press belongs to whoever reads it.
    input.InjectKey(SDLK_ESCAPE, true);
    engine.Frame();
    EXPECT_TRUE(input.KeyDown(SDLK_ESCAPE));
}

// Press and release arrive before the same frame, so both edges are waiting when the key is
// consumed. Hiding only the down edge would let a reader that acts on release still respond to the
// tap.
TEST_F(InputTest, ConsumingATapWithinOneFrameHidesItsReleaseToo) {
    input.InjectKey(SDLK_ESCAPE, true);
    input.InjectKey(SDLK_ESCAPE, false);
    engine.Frame();
    input.ConsumeKey(SDLK_ESCAPE);
    EXPECT_FALSE(input.KeyDown(SDLK_ESCAPE));
    EXPECT_FALSE(input.KeyUp(SDLK_ESCAPE));
}

// Consuming must leave no mark on a key that is not down; otherwise the mark would wait for the
// next real press and hide it.
TEST_F(InputTest, ConsumingAnIdleKeyDoesNotSwallowItsNextPress) {
    engine.Frame();
    input.ConsumeKey(SDLK_ESCAPE);
    input.InjectKey(SDLK_ESCAPE, true);
    engine.Frame();
    EXPECT_TRUE(input.KeyDown(SDLK_ESCAPE));
}

// The consume call takes no pad number, so it has to cover pads 0 and 1 together; if it hid just
// one, the other would still make the button read as held.
TEST_F(InputTest, ConsumingAGamepadButtonHidesItForEveryPad) {
    input.InjectGamepadButton(GamepadButton::B, true, 0);
    input.InjectGamepadButton(GamepadButton::B, true, 1);
    engine.Frame();
    input.ConsumeGamepadButton(GamepadButton::B);
    EXPECT_FALSE(input.GamepadButtonDown(GamepadButton::B));
    EXPECT_FALSE(input.GamepadButtonHeld(GamepadButton::B));
}

// --- When events count ---

namespace {

/// Reads the key in its per-frame step and injects more input there, as a script runner or a
/// component could.
class LateInjector : public Component {
    ENGINE_COMPONENT(LateInjector, Component)
public:
    static void Reflect(TypeBuilder<LateInjector>&) {}
    std::vector<bool> downSeen;
    void OnFrame() override {
        auto& input = Engine::Current().Service<InputSystem>();
        // Read first, inject second: the recorded value shows what the frame knew before this
        // component added to it.
        downSeen.push_back(input.KeyDown(SDLK_t));
        // The size is 1 only in the first frame, so the key is pressed once and never released.
        if (downSeen.size() == 1) input.InjectKey(SDLK_t, true);
    }
};

/// A step-2 reader that happened to be created before the input system.
class EarlyReader : public Subsystem {
public:
    explicit EarlyReader(Engine& engine) : engine_(engine) {}
    // Looks the input system up on each call instead of in the constructor, which leaves this
    // subsystem free to be created first.
    void OnInput() override { seen.push_back(engine_.Service<InputSystem>().KeyDown(SDLK_p)); }
    std::vector<bool> seen;

private:
    Engine& engine_;
};

// Gives the engine a manual clock with a step of 1/60 s, so its frames do not depend on real time.
EngineOptions ManualOptions() {
    EngineOptions o;
    o.clock = std::make_unique<ManualClock>(1.0 / 60);
    return o;
}

}  // namespace

TEST_F(InputTest, InputArrivingDuringAFrameCountsForTheNextFrame) {
    auto& injector = engine.CreateObject("Injector").AddComponent<LateInjector>();
    engine.RunFrames(3);
    // Frame 1 reads false and then injects, frame 2 sees the down edge, and in frame 3 the key is
    // merely held, so KeyDown is false again.
    EXPECT_EQ(injector.downSeen, (std::vector<bool>{false, true, false}));
}

TEST(InputFrameOrder, AStepTwoReaderThatRunsFirstStillReadsThisFrame) {
    Engine engine(ManualOptions());
    // Must stay above the InputSystem line: creating the reader first is the case under test. That
    // is also why this test has its own engine instead of the fixture's.
    auto& reader = engine.Service<EarlyReader>();
    auto& input = engine.Service<InputSystem>();
    input.InjectKey(SDLK_p, true);
    engine.Frame();
    engine.Frame();
    // The reader sees the press in the very frame that takes it in, though it runs before the
    // input system. So the edges have to be ready before any OnInput step. In the second frame the
    // key is only held.
    EXPECT_EQ(reader.seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(input.KeyDown(SDLK_p));
}

// --- Key names ---

TEST(InputKeyNames, ScriptKeyNamesResolveWithoutSdlInit) {
    // SDL's state belongs to the whole process, so any earlier test that leaves a subsystem
    // running stops this one here.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u) << "this test checks the names without SDL";
    const std::pair<const char*, KeyCode> names[] = {
        {"Escape", SDLK_ESCAPE},
        {"Space", SDLK_SPACE},
        {"F11", SDLK_F11},
        {"Left Shift", SDLK_LSHIFT},
        {"Return", SDLK_RETURN},
        {"E", SDLK_e},
        {"z", SDLK_z},
        {"Left", SDLK_LEFT},
        {"escape", SDLK_ESCAPE},
        {"No Such Key", kNoKey},
        {"", kNoKey},
    };
    // The list also fixes that "escape" resolves like "Escape", and that unknown and empty names
    // give kNoKey instead of failing.
    for (const auto& [name, key] : names) {
        EXPECT_EQ(InputSystem::KeyFromName(name), key) << name;
    }
    EXPECT_EQ(InputSystem::KeyName(SDLK_LSHIFT), "Left Shift");
}
