/*
 * Tracks which buttons are held and which went down or up in the current frame. BeginFrame()
 * clears the edges, so it has to run before the frame's Press() and Release() calls. Each press
 * gets its own number, and Consume() hides that press from the queries until a new one begins.
 */
#include "platform/engine/input/ButtonSet.h"

namespace engine {

void ButtonSet::BeginFrame() {
    for (auto& [code, state] : states_) {
        state.down = false;
        state.up = false;
    }
}

void ButtonSet::Press(int code) {
    State& state = states_[code];
    // A repeated press of a held button makes no new edge or number.
    if (state.held) return;
    state.held = true;
    state.down = true;
    state.press = nextPress_++;
}

void ButtonSet::Release(int code) {
    auto it = states_.find(code);
    if (it == states_.end() || !it->second.held) return;
    State& state = it->second;
    state.held = false;
    state.up = true;
    // Kept apart from `press` for a release and new press in one frame: if press 4 ends and 5
    // begins, Up() checks 4 while Down() checks 5.
    state.endedPress = state.press;
}

void ButtonSet::ReleaseAll() {
    for (auto& [code, state] : states_) {
        if (state.held) Release(code);
    }
}

const ButtonSet::State* ButtonSet::Find(int code) const {
    auto it = states_.find(code);
    return it == states_.end() ? nullptr : &it->second;
}

bool ButtonSet::Down(int code) const {
    const State* s = Find(code);
    // A down edge always belongs to the latest press, even after a release in the same frame.
    return s && s->down && s->press != s->consumedPress;
}

bool ButtonSet::Held(int code) const {
    const State* s = Find(code);
    return s && s->held && s->press != s->consumedPress;
}

bool ButtonSet::Up(int code) const {
    const State* s = Find(code);
    return s && s->up && s->endedPress != s->consumedPress;
}

void ButtonSet::Consume(int code) {
    auto it = states_.find(code);
    if (it == states_.end()) return;
    State& state = it->second;
    if (state.held || state.down || state.up) state.consumedPress = state.press;
}

}  // namespace engine
