/*
 * Owns the open SDL controller handles, each stored with its joystick instance id. Start brings
 * the subsystem up, Open turns a device index into an instance id, and Close or the destructor
 * gives handles back. A pad sits in open_ at most once, so one close per entry balances SDL's open
 * count.
 */
#include "platform/engine/input/SdlGamepads.h"

#include <algorithm>

#include "platform/engine/core/LoadedLibraries.h"
#include "platform/engine/core/Log.h"

namespace engine {

SdlGamepads::~SdlGamepads() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    // SDL counts subsystem starts, so only a successful Start is paired with a quit, after the
    // handles are closed.
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::Start() {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        ErrorLog::Warn(
            fmt::format("input: gamepads are off, SDL could not start them: {}", SDL_GetError()));
        return false;
    }
    started_ = true;
    // The device manager's library is loaded by now.
    KeepThreadLocalLibrariesLoaded();
    return true;
}

std::optional<int> SdlGamepads::Open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        ErrorLog::Warn(
            fmt::format("input: could not open gamepad {}: {}", deviceIndex, SDL_GetError()));
        return std::nullopt;
    }
    // Device indices shift as pads come and go; the instance id stays with this pad while it is
    // connected.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    const bool known = std::any_of(open_.begin(), open_.end(),
                                   [id](const auto& entry) { return entry.first == id; });
    // SDL counts opens: give back the extra reference of a pad we already hold.
    if (known) {
        SDL_GameControllerClose(controller);
        // Empty here as well, so HandleSdlGamepad queues no second connection for the same pad.
        return std::nullopt;
    }
    open_.emplace_back(id, controller);
    return id;
}

bool SdlGamepads::Close(int instanceId) {
    auto it = std::find_if(open_.begin(), open_.end(),
                           [instanceId](const auto& entry) { return entry.first == instanceId; });
    if (it == open_.end()) return false;
    SDL_GameControllerClose(it->second);
    open_.erase(it);
    return true;
}

}  // namespace engine
