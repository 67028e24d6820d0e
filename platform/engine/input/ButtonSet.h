#pragma once
// The per-frame state of a family of buttons (keyboard keys, mouse buttons, gamepad buttons),
// each known by an integer code: held, pressed this frame, released this frame.
//
// Edges are never lost: a press and a release that both arrive within one frame read as "down
// this frame" and "up this frame" (and not held). A consumed press is hidden from every later
// reader, down, held and up alike, until that press has ended; the next press is visible again.

#include <cstdint>
#include <unordered_map>

namespace engine {

class ButtonSet {
public:
    /// Starts a new frame: forgets last frame's edges. Call before this frame's events.
    void BeginFrame();
    /// A button went down (a second press while held is ignored, as key repeat is).
    void Press(int code);
    /// A button went up (a release while not held is ignored).
    void Release(int code);
    /// Releases every held button, as if each had sent its release now.
    void ReleaseAll();

    /// Went down this frame (and that press is not consumed).
    bool Down(int code) const;
    /// Is down now (and that press is not consumed).
    bool Held(int code) const;
    /// Went up this frame (and the press that ended is not consumed).
    bool Up(int code) const;
    /// Hides the latest press of `code` (held now, or begun or ended this frame) from every
    /// reader from now on, its remaining edges included, so one press acts once. Does nothing
    /// when the button has been idle all frame.
    void Consume(int code);

private:
    struct State {
        bool held = false;
        /// Edges of the current frame.
        bool down = false;
        bool up = false;
        /// Serial of the latest press; of the press that ended this frame; of the consumed one.
        uint64_t press = 0;
        uint64_t endedPress = 0;
        uint64_t consumedPress = 0;
    };

    const State* Find(int code) const;

    std::unordered_map<int, State> states_;
    /// Serial handed to the next press; 0 means "none", so it starts at 1.
    uint64_t nextPress_ = 1;
};

}  // namespace engine
