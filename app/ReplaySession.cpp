/*
 * Picks the source of a run's start values and clock steps, either a decoded replay or the given
 * options, and layers the recording on top. Open decides which of the player and the recorder
 * exist, and the other methods branch on those two pointers, so it has to succeed before they are
 * used. MakeClock and Attach then wire the engine, BeforeFrame and AfterFrame bracket each frame,
 * and Finish comes last. Changes of the active scene's number, seen after a frame, trigger the
 * level files.
 */
#include "app/ReplaySession.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "game/core/LevelScenes.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/JsonText.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Math.h"

namespace app {

// "saves/settings.json" gives "saves/replays"; a bare "settings.json" has no parent path and gives
// "replays" under the working directory.
std::string LevelReplayFolder(const std::string& settings) {
    if (settings.empty() || settings == ":memory:") return {};
    const std::filesystem::path folder = std::filesystem::path(settings).parent_path();
    return (folder.empty() ? std::filesystem::path("replays") : folder / "replays").string();
}

bool ReplaySession::Open(const ReplaySessionOptions& options, std::ostream& err, int& status) {
    options_ = options;
    if (options.replay) {
        const std::optional<std::vector<uint8_t>> bytes = ReadBytes(*options.replay);
        if (!bytes) {
            err << "--replay: cannot read \"" << engine::Excerpt(*options.replay) << "\"\n";
            status = 2;
            return false;
        }
        auto decoded = DecodeReplay(*bytes, *options.replay);
        if (auto* error = std::get_if<ReplayError>(&decoded)) {
            err << error->text << '\n';
            status = error->status;
            return false;
        }
        // A reference into `decoded`: the fit check must read the start values before the replay
        // is moved into the player.
        Replay& replay = std::get<Replay>(decoded);
        if (auto error = CheckReplayFits(replay.start, ARROWTIME_VERSION,
                                         ContentHash(options.contentRoot), *options.replay)) {
            err << error->text << '\n';
            status = error->status;
            return false;
        }
        player_ = std::make_unique<ReplayPlayer>(std::move(replay));
    }
    // Only a replay played without --record goes unrecorded; with both options the replayed run is
    // recorded anew.
    if (!player_ || options.record) {
        ReplayStart start;
        start.version = ARROWTIME_VERSION;
        start.contentHash =
            player_ ? player_->Start().contentHash : ContentHash(options.contentRoot);
        // The accessors answer from the player when there is one, so this must follow its
        // creation. A run given no seed records the default one. The scene is named later, in
        // Attach.
        start.seed = Seed().value_or(engine::Random::kDefaultSeed);
        start.width = Width();
        start.height = Height();
        start.fixedDt = FixedDt();
        recorder_ = std::make_unique<ReplayRecorder>(std::move(start));
    }
    // Left empty while a replay plays, which turns off the level files in AfterFrame and Finish.
    if (!player_) levelFolder_ = LevelReplayFolder(options.settings);
    return true;
}

std::optional<std::string> ReplaySession::Scene() const {
    return player_ ? std::optional<std::string>(player_->Start().scene) : options_.scene;
}
std::optional<uint64_t> ReplaySession::Seed() const {
    return player_ ? std::optional<uint64_t>(player_->Start().seed) : options_.seed;
}
int ReplaySession::Width() const {
    return player_ ? player_->Start().width : options_.width;
}
int ReplaySession::Height() const {
    return player_ ? player_->Start().height : options_.height;
}
std::optional<double> ReplaySession::FixedDt() const {
    return player_ ? player_->Start().fixedDt : options_.fixedDt;
}

// With a replay, `own` goes unused and is destroyed on return. The recorder wraps whichever clock
// was chosen, so it records the steps the engine really gets.
std::unique_ptr<engine::ClockSource> ReplaySession::MakeClock(
    std::unique_ptr<engine::ClockSource> own) {
    std::unique_ptr<engine::ClockSource> clock = player_ ? player_->MakeClock() : std::move(own);
    return recorder_ ? recorder_->WrapClock(std::move(clock)) : std::move(clock);
}

// The player prepares the engine first, because the recorder then takes its starting stored values
// from it.
void ReplaySession::Attach(engine::Engine& engine) {
    if (player_) player_->Prepare(engine);
    if (recorder_) {
        const std::optional<std::string> scene = Scene();
        const engine::SceneEntry* first = engine.GetProject().SceneAt(0);
        recorder_->Attach(engine, scene ? *scene : first ? first->name : std::string());
    }
}

// The recorder goes second, to note the time scale and screen size after the player has acted; an
// error from the player skips it.
std::optional<std::string> ReplaySession::BeforeFrame(engine::Engine& engine) {
    if (player_) {
        if (auto error = player_->BeforeFrame(engine)) return error;
    }
    if (recorder_) recorder_->BeforeFrame(engine);
    return std::nullopt;
}

void ReplaySession::AfterFrame(engine::Engine& engine) {
    if (recorder_) recorder_->AfterFrame();
    if (levelFolder_.empty() || !recorder_) return;
    const int scene = engine.ActiveScene().Number();
    // Starting from -1, the first frame only notes its scene. With scenes 0, 0, 3 the third frame
    // keeps level 0, and its bytes include that third frame, already closed above. Reloading the
    // same scene changes no number and writes nothing.
    if (scene == scene_) return;
    // The level just left has had its last frame.
    KeepLevelReplay(engine, scene_);
    scene_ = scene;
}

void ReplaySession::KeepLevelReplay(engine::Engine& engine, int scene) {
    if (scene < 0) return;
    const std::vector<int> levels = game::LevelSceneNumbers(engine.GetProject());
    const engine::SceneEntry* entry = engine.GetProject().SceneAt(scene);
    // Scenes that are not levels leave no file.
    if (!entry || std::find(levels.begin(), levels.end(), scene) == levels.end()) return;
    std::error_code ec;
    std::filesystem::create_directories(levelFolder_, ec);
    std::string error;
    const std::string path = levelFolder_ + "/" + entry->name + ".replay";
    // A failure is only logged and the run goes on.
    if (ec || !WriteBytes(path, recorder_->Bytes(), error)) {
        engine::ErrorLog::Write(
            "Replays: cannot keep the replay of " + entry->name + ": " +
            (ec ? "cannot make the folder \"" + levelFolder_ + "\": " + ec.message() : error));
    }
}

bool ReplaySession::Finish(engine::Engine& engine, std::ostream& err) {
    if (!recorder_) return true;
    // The last level sees no scene change, so it is kept here, before --record can fail and
    // return.
    if (!levelFolder_.empty()) KeepLevelReplay(engine, engine.ActiveScene().Number());
    if (!options_.record) return true;
    std::string error;
    if (!WriteBytes(*options_.record, recorder_->Bytes(), error)) {
        err << "--record: " << error << '\n';
        return false;
    }
    return true;
}

}  // namespace app
