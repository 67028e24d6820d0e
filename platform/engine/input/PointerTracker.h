#pragma once
// Pointers: fingers on a touch screen and the mouse's left button, as one kind of event.
// Positions are pixels with (0, 0) at the bottom-left corner of the screen and +y up.

#include <cstdint>
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

/// The pointer id of the mouse (its left button); fingers get ids from 0 up.
inline constexpr int kMousePointer = -1;

enum class PointerPhase { Down, Move, Up };

/// One thing a pointer did this frame.
struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    /// Where the pointer is after the event (pixels, bottom-left origin).
    Vec2 position{0, 0};
    /// Movement since this pointer's previous event (pixels; zero for Down).
    Vec2 delta{0, 0};
};

/// A pointer that is down now.
struct Pointer {
    int id = 0;
    /// Pixels, bottom-left origin.
    Vec2 position{0, 0};
    /// Where it went down (pixels).
    Vec2 startPosition{0, 0};
};

/// Keeps the pointers that are down, this frame's pointer events, which consumer owns which
/// pointer, and the small ids it hands to SDL's fingers. Main thread only.
class PointerTracker {
public:
    /// Starts a new frame: forgets last frame's events, and the claims and ids of pointers that
    /// went up last frame (an id freed this frame is not handed out again until the next one).
    void BeginFrame();
    /// Applies one pointer event. A Down of a pointer that is already down counts as a Move to
    /// that position; a Move or Up of a pointer that is not down is dropped.
    void Apply(int id, PointerPhase phase, Vec2 position);
    /// The pointer id of an SDL finger for an event of `phase`: a new id for a Down (the
    /// smallest free one), the finger's id for a Move or Up, kNoPointer for a Move or Up of a
    /// finger that never went down. An Up forgets the finger.
    int FingerPointer(int64_t touchDevice, int64_t finger, PointerPhase phase);
    /// Every pointer that is down goes up where it is.
    void ReleaseAll();

    /// Gives pointer `id` to `owner` (any address that stands for a consumer). True when the
    /// pointer is now `owner`'s: it was free or already `owner`'s; false when another owner
    /// holds it or the pointer is neither down nor in this frame's events.
    bool Claim(int id, const void* owner);
    /// Gives the pointer back, when `owner` holds it.
    void Release(int id, const void* owner);
    /// Who holds pointer `id`; nullptr when nobody does. Claims last through the frame in which
    /// the pointer goes up, so its owner still sees the Up as its own.
    const void* Owner(int id) const;

    /// This frame's events in the order applied.
    const std::vector<PointerEvent>& Events() const { return events_; }
    /// The pointers that are down, in the order they went down.
    const std::vector<Pointer>& Current() const { return current_; }
    /// The pointer `id` if it is down, else nullptr.
    const Pointer* Find(int id) const;

    /// What FingerPointer returns for a finger it does not know.
    static constexpr int kNoPointer = -2;

private:
    struct Ownership {
        int id;
        const void* owner;
    };
    struct Finger {
        int64_t touchDevice;
        int64_t finger;
        int id;
    };

    bool IsTaken(int id) const;
    bool HasEventThisFrame(int id) const;
    int FreeId() const;

    std::vector<Pointer> current_;
    std::vector<PointerEvent> events_;
    std::vector<Ownership> claims_;
    std::vector<Finger> fingers_;
    /// Pointers that went up this frame.
    std::vector<int> ended_;
};

}  // namespace engine
