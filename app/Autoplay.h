#pragma once
// The autoplay bot (`arrowtime --headless --autoplay --scene L1`, or in a window as a demo): it
// plays the level as a careful player would, through the script commands' own code (aim, press
// and release "Fire", click), so it meets the level exactly as a player's input would:
//  1. waits until the player is ready: its view on, the rig's "Fire" button responsive, the bow
//     ready to fire, time running and the player standing still;
//  2. picks the nearest unbroken target (BreakableDesctruction) it can reach (targets it missed
//     before wait behind the others), aims at it with the ballistic solution for a full draw,
//     holds "Fire" for the full draw and lets go, turning first to meet a moving target where
//     the arrow will find it;
//  3. waits for the shot's cycle to end (the action camera off again), prints
//       {"t":REAL,"frame":N,"shot":N,"target":PATH,"broken":true|false}
//     and starts over;
//  4. closes the rate prompt with its later button whenever it shows; spends no gems.
// When the level's outcome is decided it prints
//   {"t":REAL,"frame":N,"outcome":"completed"|"game over"|"arrows
//   over","arrows":USED,"game":GAME_TIME}
// and Finished() turns true. Deterministic: it reads nothing but the engine's state.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {
class Engine;
}
namespace game {
class BreakableDesctruction;
}
namespace kit {
class Weapon;
}

namespace app {

class ScriptRunner;
struct RigPointers;

class Autoplay {
public:
    /// `print` receives each JSON line (without a newline).
    explicit Autoplay(std::function<void(const std::string&)> print);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    /// Acts at the start of a frame, before its input stage (where script commands run).
    void BeforeFrame(engine::Engine& engine);
    /// Looks at the frame's outcome once it has run; prints the result line when it is decided.
    void AfterFrame(engine::Engine& engine);
    /// The outcome is decided (or the bot failed): the run should end.
    bool Finished() const { return finished_; }
    /// Why the bot could not go on (a command failed, no target within reach); empty otherwise.
    const std::string& Error() const { return error_; }
    /// The outcome printed ("completed", "game over", "arrows over"), empty before.
    const std::string& Outcome() const { return outcome_; }

private:
    enum class State { WaitReady, Drawing, WaitShot, WaitCycle };
    struct SceneCache;

    /// The level's targets in the order `Type#i` counts them.
    std::vector<game::BreakableDesctruction*> Targets(engine::Engine& engine);
    bool ActionCamOn(engine::Engine& engine);

    /// Runs one script line through the script commands (its follow-ups run in later frames).
    bool Command(engine::Engine& engine, const std::string& line);
    void Finish(engine::Engine& engine, const std::string& outcome);
    /// The last shot's arrow is still in the air and its target stands.
    bool ArrowStillFlying(engine::Engine& engine, const kit::Weapon* bow);
    /// Prints the line of the shot whose cycle just ended.
    void ReportShot(engine::Engine& engine);
    /// Clicks the rate prompt's later button when the prompt is up.
    void DismissRatePrompt(engine::Engine& engine);
    void Fail(const std::string& why);
    /// The index, among the level's BreakableDesctruction components in scene order, of the
    /// nearest unbroken target that a full draw reaches within the look limits; -1 when none.
    int PickTarget(engine::Engine& engine, std::string& why);
    bool Ready(engine::Engine& engine);
    /// Follows the targets' centres from frame to frame (their motion, in game time).
    void TrackTargets(engine::Engine& engine);
    /// Turns the view to meet a moving target where it will be; false when the bot failed.
    bool LeadTarget(engine::Engine& engine);

    std::function<void(const std::string&)> print_;
    std::shared_ptr<RigPointers> pointers_;
    std::unique_ptr<SceneCache> cache_;
    struct Pending {
        std::unique_ptr<ScriptRunner> runner;
        int frames = 0;
    };
    std::deque<Pending> pending_;
    struct Track {
        engine::Vec3 centre{0, 0, 0};
        engine::Vec3 velocity{0, 0, 0};  ///< m/s of game time
        int misses = 0;                  ///< shots at it that ended with it whole
    };
    std::map<const void*, Track> tracks_;  ///< by target component
    double trackedGameTime_ = -1;
    State state_ = State::WaitReady;
    bool finished_ = false;
    std::string error_;
    std::string outcome_;
    int target_ = -1;
    int stillFrames_ = 0;
    bool havePosition_ = false;
    float lastPosition_[3] = {0, 0, 0};
    int framesInState_ = 0;
    int shotsBefore_ = 0;
    int failedDraws_ = 0;
    /// Shots loosed so far.
    int shots_ = 0;
    std::string targetPath_;
    double shotRealTime_ = 0;
    bool rateDismissed_ = false;
};

}  // namespace app
