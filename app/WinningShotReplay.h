#pragma once
// The level-completed panel's "Replay" in a window, in the window and process of the run. The
// run notes, frame by frame, when the level's last shot was released and when the completed
// panel opened. Asked for the replay, it shows the run recorded so far again:
//  1. the run's engine is torn down (the recording kept);
//  2. a fresh engine on a throwaway store plays the recording unseen and unheard as fast as it
//     goes up to just before that release, then on screen in real time: the release, the action
//     camera in bullet time, the break, up to the panel; then it is torn down too;
//  3. another fresh engine re-simulates the whole recording unseen (the window shows the replay's
//     last picture and keeps answering its events meanwhile), takes the player's store back and
//     carries the run on: the same panel in the same state, the recording going on from there.
// The engine is deterministic on its recorded steps and input, so the state of step 3 is the one
// torn down in step 1; the two are compared and a difference is an error line. Nothing is stored
// for the replay, it shows no advert and opens no address: both replaying engines use the
// recording services and a store of their own. The run made again in step 3 has the run's own
// ad network, silent until the hand-back (ResimulatedAds), so its adverts show again after it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/services/HouseAds.h"

namespace engine {
class Engine;
class Window;
}  // namespace engine

namespace app {

class ReplaySession;

/// The ad network of a run made again from its recording: the run's own network, with its
/// seed, so every load is answered as it was when recorded and the game's interstitials are
/// the network's own; but nothing is put on the screen (no card, no video: a shown one is only
/// counted) until GoLive, when the run is handed back to the player and its adverts show again.
class ResimulatedAds : public engine::HouseAds {
public:
    using HouseAds::HouseAds;

    void Show(std::string_view placement, Watched watched) override;
    bool Live() const { return live_; }
    void GoLive() { live_ = true; }

protected:
    void PresentInterstitial(const std::string& unitId) override;

private:
    bool live_ = false;
};

/// What the winning shot's replay needs of the run it interrupts.
struct WinningShotOptions {
    std::string contentRoot;
    /// The player's store, which the run takes back at the end.
    std::string settings;
    /// Watched values, printed during the shown part as the run prints its own.
    std::vector<std::string> watch;
    std::optional<double> every;
};

/// The watched state of a run, one line per item: the clocks, every object's activity, world
/// position and rotation, and every stored value. Two runs in the same state give the same text.
std::string RunStateText(engine::Engine& engine);

class WinningShotReplay {
public:
    /// How long before the release the shown part starts, s of real time.
    static constexpr double kLeadIn = 0.5;

    /// After each frame of the run.
    void AfterFrame(engine::Engine& engine);

    /// The part of the recording to show, s of real time: from just before the last release to
    /// the panel; nothing when the level has no released shot and open panel.
    std::optional<std::pair<double, double>> ShownPart() const;

    /// Shows the winning shot of the run whose engine is `engine` and whose recording
    /// `replays` makes, in `window`; `engine` is then an engine in the state it was in. An error
    /// text when the shot could not be shown (the run goes on all the same when `engine` is set).
    std::string Show(std::unique_ptr<engine::Engine>& engine, engine::Window& window,
                     ReplaySession& replays, const WinningShotOptions& options);

private:
    int scene_ = -1;
    const void* bow_ = nullptr;
    int shots_ = 0;
    std::optional<double> released_;
    std::optional<double> panelOpened_;
    bool panelSeenHidden_ = false;
};

}  // namespace app
