#pragma once
// The SDL game controllers the input system has opened. SDL reports a new controller by its
// device index and everything after that by its joystick instance id; this keeps the handles
// from the one to the other and closes them at the end.

#include <SDL.h>

#include <optional>
#include <utility>
#include <vector>

namespace engine {

class SdlGamepads {
public:
    SdlGamepads() = default;
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;
    /// Closes every controller, and SDL's controller subsystem if Start() started it. When SDL
    /// has already been shut down (SDL_Quit closed everything), it touches nothing.
    ~SdlGamepads();

    /// Starts SDL's game-controller subsystem (SDL then reports the pads already plugged in as
    /// added events). False, with a warning in the error log, when SDL cannot.
    bool Start();
    /// Opens the controller SDL reported at `deviceIndex`; its instance id, or nullopt when it
    /// cannot be opened (a warning names it) or is open already.
    std::optional<int> Open(int deviceIndex);
    /// Closes the controller with that instance id; false when it is not one of ours.
    bool Close(int instanceId);

private:
    std::vector<std::pair<int, SDL_GameController*>> open_;
    bool started_ = false;
};

}  // namespace engine
