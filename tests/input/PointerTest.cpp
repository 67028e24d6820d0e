// Pointers: fingers and the mouse, screen conversion, several at once, claims.
#include <string>
#include <vector>

#include "tests/input/InputTestSupport.h"

using namespace inputtest;

namespace {

// Each test feeds the input system pointer events, runs engine.Frame() so they become that frame's
// results, then reads the results back. Events come in by two ways: InjectPointer takes pixels
// counted from the bottom-left, while HandleSdlEvent takes SDL structs, whose positions are
// converted from the top-left. The Describe helpers turn a frame's events into short strings, so
// one comparison checks ids, phases, positions, deltas, order and count together. Nothing reads as
// changed until Frame() has run, and events queued before the same Frame() are reported together.
std::string Describe(const PointerEvent& e) {
    const char* phase = e.phase == PointerPhase::Down   ? "down"
                        : e.phase == PointerPhase::Move ? "move"
                                                        : "up";
    // A move to 930,380 from 900,400 with id 1 reads "1 move 930,380 d30,-20". The casts cut
    // fractions towards zero, so differences below a pixel can hide here; tests that need exact
    // positions compare the Vec2 itself.
    return std::to_string(e.id) + " " + phase + " " +
           std::to_string(static_cast<int>(e.position.x)) + "," +
           std::to_string(static_cast<int>(e.position.y)) + " d" +
           std::to_string(static_cast<int>(e.delta.x)) + "," +
           std::to_string(static_cast<int>(e.delta.y));
}

std::vector<std::string> Describe(const std::vector<PointerEvent>& events) {
    std::vector<std::string> out;
    for (const PointerEvent& e : events) out.push_back(Describe(e));
    return out;
}

}  // namespace

TEST_F(InputTest, TwoPointersAtOnceKeepTheirOwnIdsAndPositions) {
    // One finger holds a button while another drags the view.
    input.InjectPointer(0, PointerPhase::Down, 100, 100);
    // Both presses fall in one frame, so the two pointers have to be told apart by id alone.
    input.InjectPointer(1, PointerPhase::Down, 900, 400);
    engine.Frame();
    input.InjectPointer(1, PointerPhase::Move, 930, 380);
    // Two moves in one frame stay two events, each with its delta from the position before it:
    // 930-900 and 380-400 give d30,-20, then 950-930 and 390-380 give d20,10.
    input.InjectPointer(1, PointerPhase::Move, 950, 390);
    engine.Frame();
    EXPECT_EQ(Describe(input.PointerEvents()),
              (std::vector<std::string>{"1 move 930,380 d30,-20", "1 move 950,390 d20,10"}));
    // Pointer 0 sent nothing this frame and is still listed: Pointers() holds what is down,
    // PointerEvents() only what happened.
    ASSERT_EQ(input.Pointers().size(), 2u);
    ASSERT_NE(input.FindPointer(0), nullptr);
    EXPECT_EQ(input.FindPointer(0)->position, Vec2(100, 100));
    EXPECT_EQ(input.FindPointer(1)->position, Vec2(950, 390));
    // The start position stays where the Down was, whatever moves follow.
    EXPECT_EQ(input.FindPointer(1)->startPosition, Vec2(900, 400));

    input.InjectPointer(0, PointerPhase::Up, 100, 100);
    engine.Frame();
    EXPECT_EQ(Describe(input.PointerEvents()), (std::vector<std::string>{"0 up 100,100 d0,0"}));
    // In the frame of the Up the event can be read, but the pointer has already left the list. The
    // size is asserted first because the next line indexes it.
    ASSERT_EQ(input.Pointers().size(), 1u);
    EXPECT_EQ(input.Pointers()[0].id, 1);
}

TEST_F(InputTest, PointerEventsAlwaysFormDownMoveUpRuns) {
    // A Move or Up of a pointer that is not down is dropped...
    input.InjectPointer(3, PointerPhase::Move, 10, 10);
    input.InjectPointer(3, PointerPhase::Up, 10, 10);
    engine.Frame();
    EXPECT_TRUE(input.PointerEvents().empty());
    // ...and a second Down of a pointer that is down (its Up was lost) is a Move.
    input.InjectPointer(3, PointerPhase::Down, 10, 10);
    input.InjectPointer(3, PointerPhase::Down, 20, 10);
    engine.Frame();
    // The repeated Down keeps the first press's history, so its delta is 20-10 = 10 and not 0 as
    // for a fresh press.
    EXPECT_EQ(Describe(input.PointerEvents()),
              (std::vector<std::string>{"3 down 10,10 d0,0", "3 move 20,10 d10,0"}));
}

TEST_F(InputTest, SdlFingersGetSmallIdsThatAreNotReusedWithinAFrame) {
    input.HandleSdlEvent(SdlFinger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
    // SDL's finger ids can be any number, so 9001 and 42 become 0 and 1 in the order they land. A
    // fraction of 0.75 across 1280 pixels is 960.
    input.HandleSdlEvent(SdlFinger(SDL_FINGERDOWN, 42, 0.75f, 0.5f));
    engine.Frame();
    EXPECT_EQ(Describe(input.PointerEvents()),
              (std::vector<std::string>{"0 down 320,360 d0,0", "1 down 960,360 d0,0"}));
    // The first finger lifts and a new one lands in the same frame: it must not take id 0,
    // or this frame's events would read as one pointer going up and down again.
    input.HandleSdlEvent(SdlFinger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    // Id 1 is still held and id 0 is kept back until the frame is over, so this finger gets 2. Its
    // y of 0.25 from the top is (1 - 0.25) * 720 = 540 from the bottom.
    input.HandleSdlEvent(SdlFinger(SDL_FINGERDOWN, 5, 0.5f, 0.25f));
    input.HandleSdlEvent(SdlFinger(SDL_FINGERMOTION, 42, 0.75f, 0.25f));
    engine.Frame();
    // Events keep the order in which they were handed over and are not grouped by pointer. Finger
    // 42 rises from 360 to 540, hence d0,180.
    EXPECT_EQ(Describe(input.PointerEvents()),
              (std::vector<std::string>{"0 up 320,360 d0,0", "2 down 640,540 d0,0",
                                        "1 move 960,540 d0,180"}));
    // Next frame the freed id is handed out again.
    input.HandleSdlEvent(SdlFinger(SDL_FINGERDOWN, 77, 0.1f, 0.1f));
    engine.Frame();
    ASSERT_EQ(input.PointerEvents().size(), 1u);
    // Ids 1 and 2 are still down, so the new finger takes the lowest free one.
    EXPECT_EQ(input.PointerEvents()[0].id, 0);
}

// --- Screen conversion ---

namespace {

// One row of the conversion table. The two sizes are separate because a mouse position is scaled
// by screen / window before the flip, while a finger position is a fraction and needs only the
// screen size.
struct ConversionCase {
    const char* name;
    SDL_Event event;
    Vec2 screen;  // pixels
    Vec2 window;  // SDL window coordinates
    Vec2 expected;
};

}  // namespace

TEST_F(InputTest, SdlTopLeftPositionsBecomeBottomLeftPixels) {
    // On the high-DPI rows the mouse at 100,20 becomes 100*2 = 200 and 1440 - 20*2 = 1400, and the
    // finger at 0.5,0.25 becomes 1280 and 0.75*1440 = 1080. The finger fractions are quarters,
    // which floats hold exactly, so the results can be compared without a tolerance.
    const ConversionCase cases[] = {
        {"finger at the top-left",
         SdlFinger(SDL_FINGERDOWN, 1, 0, 0),
         {1280, 720},
         {1280, 720},
         {0, 720}},
        {"finger at the bottom-right",
         SdlFinger(SDL_FINGERDOWN, 1, 1, 1),
         {1280, 720},
         {1280, 720},
         {1280, 0}},
        {"finger off-centre",
         SdlFinger(SDL_FINGERDOWN, 1, 0.25f, 0.75f),
         {800, 600},
         {800, 600},
         {200, 150}},
        {"mouse near the top",
         SdlMouseButton(SDL_BUTTON_LEFT, true, 100, 20),
         {1280, 720},
         {1280, 720},
         {100, 700}},
        {"mouse at the bottom-left",
         SdlMouseButton(SDL_BUTTON_LEFT, true, 0, 720),
         {1280, 720},
         {1280, 720},
         {0, 0}},
        // A high-DPI window: twice as many pixels as window coordinates.
        {"mouse on a high-DPI screen",
         SdlMouseButton(SDL_BUTTON_LEFT, true, 100, 20),
         {2560, 1440},
         {1280, 720},
         {200, 1400}},
        {"finger on a high-DPI screen",
         SdlFinger(SDL_FINGERDOWN, 1, 0.5f, 0.25f),
         {2560, 1440},
         {1280, 720},
         {1280, 1080}},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sizes are set before the event is handed over, so it is converted with this row's
        // sizes and not the previous row's.
        input.SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        input.SetWindowSize(static_cast<int>(c.window.x), static_cast<int>(c.window.y));
        input.HandleSdlEvent(c.event);
        engine.Frame();
        ASSERT_EQ(input.PointerEvents().size(), 1u);
        EXPECT_EQ(input.PointerEvents()[0].position, c.expected);
        // All rows share one engine. The release and the extra frame leave no pointer down and no
        // old events, so the next row sees exactly one event.
        input.ReleaseAll();
        engine.Frame();
    }
}

TEST_F(InputTest, HeadlessScreenIsTheDefaultSize) {
    // The other tests here count on this size when they expect, say, SDL's y of 90 to become 630.
    EXPECT_EQ(input.ScreenSize(), Vec2(1280, 720));
}

// --- The mouse as pointer -1 ---

TEST_F(InputTest, TheMouseLeftButtonIsPointerMinusOne) {
    input.HandleSdlEvent(SdlMouseButton(SDL_BUTTON_LEFT, true, 100, 100));
    engine.Frame();
    // SDL's y grows downwards, so both the position and the relative motion are flipped: 720-90 =
    // 630, and a yrel of -10 becomes +10.
    input.HandleSdlEvent(SdlMouseMotion(110, 90, 10, -10));
    input.HandleSdlEvent(SdlMouseButton(SDL_BUTTON_LEFT, false, 110, 90));
    engine.Frame();
    EXPECT_EQ(Describe(input.PointerEvents()),
              (std::vector<std::string>{"-1 move 110,630 d10,10", "-1 up 110,630 d0,0"}));
    EXPECT_EQ(input.MouseDelta(), Vec2(10, 10));
    EXPECT_TRUE(input.MouseButtonUp(MouseButton::Left));
}

TEST_F(InputTest, MouseMotionWithoutTheLeftButtonIsNoPointer) {
    input.HandleSdlEvent(SdlMouseMotion(300, 300, 5, 5));
    input.HandleSdlEvent(SdlMouseButton(SDL_BUTTON_RIGHT, true, 300, 300));
    engine.Frame();
    EXPECT_TRUE(input.PointerEvents().empty());
    // The position follows the mouse even with no pointer down: 720-300 = 420.
    EXPECT_EQ(input.MousePosition(), Vec2(300, 420));
}

TEST_F(InputTest, InjectedMousePointerActsLikeTheSdlMouse) {
    input.InjectPointer(kMousePointer, PointerPhase::Down, 640, 360);
    // Injected positions are not flipped: y goes from 360 to 370 and the delta is +10.
    input.InjectPointer(kMousePointer, PointerPhase::Move, 650, 370);
    engine.Frame();
    EXPECT_TRUE(input.MouseButtonDown(MouseButton::Left));
    EXPECT_EQ(input.MouseDelta(), Vec2(10, 10));
    EXPECT_EQ(Describe(input.PointerEvents()),
              (std::vector<std::string>{"-1 down 640,360 d0,0", "-1 move 650,370 d10,10"}));
}

TEST_F(InputTest, CopiesSdlMakesOfTouchesAndOfTheMouseAreNotCountedTwice) {
    input.HandleSdlEvent(SdlFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // SDL can mirror a touch as a mouse event and a mouse press as a touch, marked by these
    // special device ids. Only the real finger above may count, or one touch would press the left
    // button as well.
    input.HandleSdlEvent(SdlMouseButton(SDL_BUTTON_LEFT, true, 640, 360, SDL_TOUCH_MOUSEID));
    input.HandleSdlEvent(SdlMouseMotion(10, 10, 5, 5, SDL_TOUCH_MOUSEID));
    input.HandleSdlEvent(SdlFinger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    engine.Frame();
    EXPECT_EQ(Describe(input.PointerEvents()), (std::vector<std::string>{"0 down 640,360 d0,0"}));
    EXPECT_FALSE(input.MouseButtonDown(MouseButton::Left));
    EXPECT_EQ(input.MouseDelta(), Vec2(0, 0));
}

TEST_F(InputTest, ACapturedMouseLooksWithoutPointerEvents) {
    input.HandleSdlEvent(SdlMouseButton(SDL_BUTTON_LEFT, true, 640, 360));
    engine.Frame();
    ASSERT_NE(input.FindPointer(kMousePointer), nullptr);
    // Capturing while the button is down lifts the pointer where it is.
    input.SetCapturedMouse(true);
    EXPECT_TRUE(input.WantsCapturedMouse());
    input.HandleSdlEvent(SdlMouseMotion(640, 360, 12, 4));
    engine.Frame();
    // The motion after the capture adds no move event. It shows up in MouseDelta alone, with y
    // flipped from 4 to -4.
    EXPECT_EQ(Describe(input.PointerEvents()), (std::vector<std::string>{"-1 up 640,360 d0,0"}));
    EXPECT_EQ(input.MouseDelta(), Vec2(12, -4));
    // Buttons still count (left button = Fire), but make no pointer.
    input.HandleSdlEvent(SdlMouseButton(SDL_BUTTON_LEFT, false, 640, 360));
    // The release and the new press share a frame, and the press must still be seen.
    input.HandleSdlEvent(SdlMouseButton(SDL_BUTTON_LEFT, true, 640, 360));
    engine.Frame();
    EXPECT_TRUE(input.MouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(input.PointerEvents().empty());
}

TEST_F(InputTest, WheelReadsTheSameWhenTheSystemFlipsIt) {
    SDL_Event normal{};
    normal.type = SDL_MOUSEWHEEL;
    normal.wheel.preciseY = 1;
    normal.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_Event flipped = normal;
    // A flipped wheel reports the opposite sign, so -1 here means the same turn as +1 above. The
    // two add up to 2 within the frame; without the correction they would cancel to 0.
    flipped.wheel.preciseY = -1;
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    input.HandleSdlEvent(normal);
    input.HandleSdlEvent(flipped);
    engine.Frame();
    EXPECT_EQ(input.MouseWheel(), Vec2(0, 2));
}

// --- Claims ---

namespace {

// Two consumers, known by their addresses.
const char kUi = 'u';
// Claims compare only the pointers, so the characters stored here are never read.
const char kRig = 'r';

}  // namespace

TEST_F(InputTest, AClaimedPointerBelongsToItsOwnerUntilReleased) {
    input.InjectPointer(0, PointerPhase::Down, 10, 10);
    engine.Frame();
    EXPECT_EQ(input.PointerOwner(0), nullptr);
    EXPECT_TRUE(input.ClaimPointer(0, &kUi));
    // Claiming again as the owner succeeds, so a consumer may repeat its claim without tracking
    // it. Any other claimant is refused while the claim stands.
    EXPECT_TRUE(input.ClaimPointer(0, &kUi));
    EXPECT_FALSE(input.ClaimPointer(0, &kRig));
    // The claim lasts across frames while the pointer stays down.
    engine.Frame();
    EXPECT_EQ(input.PointerOwner(0), &kUi);
    // Only the owner can give it back.
    input.ReleasePointer(0, &kRig);
    EXPECT_EQ(input.PointerOwner(0), &kUi);
    input.ReleasePointer(0, &kUi);
    EXPECT_EQ(input.PointerOwner(0), nullptr);
    // A pointer given back can be claimed by another while it is still down; no new press is
    // needed.
    EXPECT_TRUE(input.ClaimPointer(0, &kRig));
}

TEST_F(InputTest, AClaimLastsThroughTheFrameOfTheUpAndNotIntoTheNextPress) {
    input.InjectPointer(0, PointerPhase::Down, 10, 10);
    engine.Frame();
    input.ClaimPointer(0, &kUi);
    input.InjectPointer(0, PointerPhase::Up, 10, 10);
    engine.Frame();
    EXPECT_EQ(input.PointerOwner(0), &kUi) << "the owner must see the Up as its own";
    input.InjectPointer(0, PointerPhase::Down, 500, 500);
    engine.Frame();
    EXPECT_EQ(input.PointerOwner(0), nullptr);
    // Also when the same id goes up and down again within one frame.
    input.ClaimPointer(0, &kUi);
    // The Up belongs to the claimed press and the Down starts a new one. The claim may cover the
    // frame that holds the Up, so the owner is checked only after a second frame.
    input.InjectPointer(0, PointerPhase::Up, 500, 500);
    input.InjectPointer(0, PointerPhase::Down, 600, 600);
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(input.PointerOwner(0), nullptr);
}

TEST_F(InputTest, APointerThatTappedWithinOneFrameCanStillBeClaimed) {
    input.InjectPointer(0, PointerPhase::Down, 10, 10);
    input.InjectPointer(0, PointerPhase::Up, 10, 10);
    engine.Frame();
    // The pointer is already up when the frame ends, but its events are in this frame, so a
    // consumer can still take the tap as its own.
    EXPECT_TRUE(input.ClaimPointer(0, &kUi));
    EXPECT_FALSE(input.ClaimPointer(5, &kUi)) << "pointer 5 never existed";
}

TEST_F(InputTest, ClaimingTheMousePointerTakesTheLeftButtonPress) {
    input.InjectPointer(kMousePointer, PointerPhase::Down, 10, 10);
    engine.Frame();
    // The claim takes effect at once, without another frame. A consumer therefore has to claim
    // before the game reads the mouse buttons in that frame.
    ASSERT_TRUE(input.ClaimPointer(kMousePointer, &kUi));
    // The UI's click is not also the game's Fire.
    EXPECT_FALSE(input.MouseButtonDown(MouseButton::Left));
    EXPECT_FALSE(input.MouseButtonHeld(MouseButton::Left));
}
