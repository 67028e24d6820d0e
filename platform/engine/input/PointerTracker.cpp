/*
 * Turns pointer phases into this frame's event list, while keeping the pointers that are down,
 * their owners and the finger ids. FingerPointer gives an SDL finger the id that Apply expects;
 * Apply changes the state and records the event. BeginFrame must run between frames, since it
 * drops the old events and frees ended ids and their claims.
 */
#include "platform/engine/input/PointerTracker.h"

#include <algorithm>

namespace engine {

void PointerTracker::BeginFrame() {
    events_.clear();
    // Claims go by what is still down, so an owner keeps a held pointer across frames and loses
    // one that ended.
    std::erase_if(claims_, [this](const Ownership& c) { return Find(c.id) == nullptr; });
    ended_.clear();
}

const Pointer* PointerTracker::Find(int id) const {
    auto it = std::find_if(current_.begin(), current_.end(),
                           [id](const Pointer& p) { return p.id == id; });
    return it == current_.end() ? nullptr : &*it;
}

void PointerTracker::Apply(int id, PointerPhase phase, Vec2 position) {
    auto it = std::find_if(current_.begin(), current_.end(),
                           [id](const Pointer& p) { return p.id == id; });
    if (it == current_.end()) {
        if (phase != PointerPhase::Down) return;
        // A press starts unowned, even when its id ended earlier this frame under an owner.
        std::erase_if(claims_, [id](const Ownership& c) { return c.id == id; });
        current_.push_back({id, position, position});
        events_.push_back({id, PointerPhase::Down, position, Vec2(0)});
        return;
    }
    // Taken before the stored position is overwritten: from (10, 10) to (13, 8) the delta is (3,
    // -2).
    const Vec2 delta = position - it->position;
    it->position = position;
    // A second Down means we missed the Up (focus changes can swallow it): the pointer moved.
    const PointerPhase applied = phase == PointerPhase::Down ? PointerPhase::Move : phase;
    events_.push_back({id, applied, position, delta});
    if (applied == PointerPhase::Up) {
        current_.erase(it);
        ended_.push_back(id);
    }
}

void PointerTracker::ReleaseAll() {
    while (!current_.empty()) {
        // A copy, because Apply erases the element; each Up shortens the list, so the loop ends.
        const Pointer p = current_.back();
        Apply(p.id, PointerPhase::Up, p.position);
    }
    // Later moves of these fingers get kNoPointer until a new Down.
    fingers_.clear();
}

bool PointerTracker::IsTaken(int id) const {
    if (Find(id)) return true;
    if (std::find(ended_.begin(), ended_.end(), id) != ended_.end()) return true;
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const Finger& f) { return f.id == id; });
}

// With 0 and 1 down and 0 lifted this frame, the next finger gets 2; after BeginFrame it would get
// 0.
int PointerTracker::FreeId() const {
    int id = 0;
    while (IsTaken(id)) ++id;
    return id;
}

int PointerTracker::FingerPointer(int64_t touchDevice, int64_t finger, PointerPhase phase) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
        return f.touchDevice == touchDevice && f.finger == finger;
    });
    if (it == fingers_.end()) {
        if (phase != PointerPhase::Down) return kNoPointer;
        const int id = FreeId();
        fingers_.push_back({touchDevice, finger, id});
        return id;
    }
    const int id = it->id;
    // The id stays reserved after this: by current_ until Apply handles the Up, then by ended_
    // until BeginFrame.
    if (phase == PointerPhase::Up) fingers_.erase(it);
    return id;
}

bool PointerTracker::HasEventThisFrame(int id) const {
    return std::any_of(events_.begin(), events_.end(),
                       [id](const PointerEvent& e) { return e.id == id; });
}

bool PointerTracker::Claim(int id, const void* owner) {
    if (const void* holder = Owner(id)) return holder == owner;
    // A pointer that went down and up within one frame can still be claimed through its events.
    if (!Find(id) && !HasEventThisFrame(id)) return false;
    claims_.push_back({id, owner});
    return true;
}

void PointerTracker::Release(int id, const void* owner) {
    std::erase_if(claims_, [&](const Ownership& c) { return c.id == id && c.owner == owner; });
}

const void* PointerTracker::Owner(int id) const {
    auto it = std::find_if(claims_.begin(), claims_.end(),
                           [id](const Ownership& c) { return c.id == id; });
    return it == claims_.end() ? nullptr : it->owner;
}

}  // namespace engine
