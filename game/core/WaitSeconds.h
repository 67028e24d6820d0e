#pragma once
// Waits of the shot's timed sequences are given in float seconds (0.15, 0.02, 0.2, 1). A float
// such as 0.2f is 0.2000000030 s, which would end a wait that should end exactly on a frame one
// frame late; taken to the microsecond, the wait ends on the frame it names.

#include <cmath>

namespace game {

/// `seconds` as a double, rounded to the microsecond.
inline double WaitSeconds(float seconds) {
    return std::round(static_cast<double>(seconds) * 1e6) / 1e6;
}

}  // namespace game
