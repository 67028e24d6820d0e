#pragma once
// The level-completed panel's "Replay" in a window. The run notes, frame by frame, when the
// level's last shot was released and when the completed panel opened. Asked for the replay, it
// hands the run recorded so far to a second process of the game (`--replay FILE --from S
// --until S`), which re-simulates it unseen as fast as it goes up to just before that release
// and shows it from there in real time: the release, the action camera in bullet time, the
// break, up to the panel. Meanwhile this run holds still (no frame runs, its clocks do not
// count the time, its sound is off); then the player is back at the panel. The second process
// plays a replay: it stores nothing, shows no advert and opens no address, and this run's state
// is never touched.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

class ReplayRecorder;

class WinningShotReplay {
public:
    /// How long before the release the shown part starts, s of real time.
    static constexpr double kLeadIn = 0.5;

    /// After each frame of the run.
    void AfterFrame(engine::Engine& engine);

    /// The second process's arguments (after the program), for the run recorded in `file`;
    /// empty when the level has no released shot and open panel to show.
    std::vector<std::string> Arguments(const std::string& file,
                                       const std::string& contentRoot) const;

    /// Shows the winning shot of the run recorded by `recorder`; `extra` goes on the second
    /// process's command line (the window's mode, watches). `wait` is called while the second
    /// process runs (the window's events). An error text when it could not be shown.
    std::string Show(const ReplayRecorder& recorder, const std::string& contentRoot,
                     const std::vector<std::string>& extra, const std::function<void()>& wait);

private:
    int scene_ = -1;
    const void* bow_ = nullptr;
    int shots_ = 0;
    std::optional<double> released_;
    std::optional<double> panelOpened_;
};

}  // namespace app
