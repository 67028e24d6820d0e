#pragma once
// InputRecorder: what a replay recorder sees of the input system. Once a frame, at step 2, just
// before the queued events are applied, the recorder is handed them all in the order they will
// be applied (SDL events and injected ones alike, already in the input system's own units), so a
// replay that queues the same events before the same frame fixes the same state.

#include <vector>

#include "platform/engine/input/QueuedInput.h"

namespace engine {

class InputRecorder {
public:
    virtual ~InputRecorder() = default;
    /// Step 2 of frame `frame`: the events about to be applied (possibly none). Must not queue
    /// events itself; runs on the main thread.
    virtual void OnFrameInput(uint64_t frame, const std::vector<queued::Event>& events) = 0;
};

}  // namespace engine
