#include "app/WinningShotReplay.h"

#include <SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ReplaySession.h"
#include "app/RunInputs.h"
#include "app/Types.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "game/screens/LevelCompletionGUIManager.h"
#include "game/screens/ReplayButton.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/engine/ui/UiSystem.h"

namespace app {

namespace {

using SteadyTime = std::chrono::steady_clock;

/// How often a run re-simulated unseen answers the window's events, s of wall time.
constexpr double kPumpEvery = 0.02;

SteadyTime::duration Seconds(double s) {
    return std::chrono::duration_cast<SteadyTime::duration>(std::chrono::duration<double>(s));
}

/// The recorded steps while the recording is run again, then the run's own clock (the steady
/// one, its steps recorded) from the moment the run is taken over.
class HandoverClock : public engine::ClockSource {
public:
    HandoverClock(std::unique_ptr<ReplayPlayer> player, std::unique_ptr<engine::ClockSource> own)
        : player_(std::move(player)), replayed_(player_->MakeClock()), own_(std::move(own)) {}
    double NextDelta() override { return live_ ? own_->NextDelta() : replayed_->NextDelta(); }
    double RealTimeAt(uint64_t frames, double accumulated) const override {
        return live_ ? own_->RealTimeAt(frames, accumulated)
                     : replayed_->RealTimeAt(frames, accumulated);
    }
    void Skip() override {
        if (live_) own_->Skip();
    }

    ReplayPlayer& Player() { return *player_; }
    void GoLive() {
        live_ = true;
        // The steady clock's first step counts from now, not from its making.
        own_->Skip();
    }

private:
    std::unique_ptr<ReplayPlayer> player_;
    std::unique_ptr<engine::ClockSource> replayed_;
    std::unique_ptr<engine::ClockSource> own_;
    bool live_ = false;
};

/// A fresh engine drawing into `window` on `clock`, its services made in the order a window
/// run makes them (their hooks run in that order, so the frames run as recorded), the first
/// scene not started yet; null with `error` set when it cannot be made.
std::unique_ptr<engine::Engine> MakeEngine(const WinningShotOptions& options,
                                           engine::Window& window,
                                           std::unique_ptr<engine::ClockSource> clock,
                                           uint64_t seed, std::string& error) {
    engine::EngineOptions eo;
    eo.contentRoot = options.contentRoot;
    eo.threadedLoading = false;
    eo.clock = std::move(clock);
    // The stored values the recorded run started with go into a store of its own.
    eo.settingsPath = ":memory:";
    eo.seed = seed;
    std::unique_ptr<engine::Engine> engine;
    try {
        engine = std::make_unique<engine::Engine>(std::move(eo));
    } catch (const engine::LoadError& e) {
        error = e.what();
        return nullptr;
    }
    auto& input = engine->Service<engine::InputSystem>();
    engine->Service<engine::RenderSystem>();
    engine->Service<engine::AudioSystem>();
    UpdateSizes(window, input);
    if (!AttachToWindow(*engine, window, error)) return nullptr;
    input.StartGamepads();
    ConfigureWindowedPlatform(*engine, window);
    return engine;
}

/// Starts the recorded run in `engine` as it started when recorded.
bool StartRecorded(engine::Engine& engine, ReplayPlayer& player, std::string& error) {
    engine.Service<engine::InputSystem>().SetScreenSize(player.Start().width,
                                                        player.Start().height);
    player.Prepare(engine);
    try {
        engine.StartScene(player.Start().scene);
    } catch (const engine::LoadError& e) {
        error = e.what();
        return false;
    }
    return true;
}

/// Tears an engine down, its window left to the next one.
void TearDown(std::unique_ptr<engine::Engine>& engine) {
    if (!engine) return;
    engine->Service<engine::RenderSystem>().DetachWindow();
    engine.reset();
}

/// Whether the event asks to leave the replay: Escape, or a pad's Start or Back (the keys that
/// pause a level).
bool LeavesReplay(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) return e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat;
    if (e.type == SDL_CONTROLLERBUTTONDOWN)
        return e.cbutton.button == SDL_CONTROLLER_BUTTON_START ||
               e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK;
    return false;
}

/// Every stored value of `store` as text, in key order.
std::string StoredText(const engine::StoredSettings& store) {
    std::string text;
    for (const std::string& key : store.Keys()) {
        const auto e = store.Find(key);
        if (!e) continue;
        text += key;
        switch (e->kind) {
            case engine::StoredSettings::Kind::Int:
                text += fmt::format(" = {}\n", e->i);
                break;
            case engine::StoredSettings::Kind::Float:
                text += fmt::format(" = {}f\n", e->f);
                break;
            case engine::StoredSettings::Kind::String:
                text += fmt::format(" = \"{}\"\n", e->s);
                break;
        }
    }
    return text;
}

/// The first line where two texts differ, for an error line.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string l, r;
    while (true) {
        const bool more = static_cast<bool>(std::getline(x, l));
        const bool moreToo = static_cast<bool>(std::getline(y, r));
        if (!more && !moreToo) return {};
        if (!more) l = "(nothing)";
        if (!moreToo) r = "(nothing)";
        if (l != r) return "\"" + l + "\" became \"" + r + "\"";
    }
}

/// The recording services for an engine made here: a replay requests no advert and opens no
/// address. With `ads`, the engine's ad network is made by it. The run's own options come back
/// when this goes.
class RecordingServices {
public:
    explicit RecordingServices(
        std::function<std::unique_ptr<engine::TimedAdNetwork>(const engine::AdSettings&)> ads =
            nullptr)
        : saved_(engine::PlatformServices::StartOptions()) {
        engine::ServiceOptions recording;
        recording.mode = engine::ServiceMode::Recording;
        recording.ads = std::move(ads);
        engine::PlatformServices::SetStartOptions(recording);
    }
    ~RecordingServices() { engine::PlatformServices::SetStartOptions(saved_); }
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

private:
    engine::ServiceOptions saved_;
};

/// The run's own ways out (a store's address opened, the display kept awake) for an engine
/// made with the recording services, when the run was made with the live ones. Its adverts go
/// live separately (ResimulatedAds::GoLive).
void OpenTheWaysOut(engine::Engine& engine, const engine::ServiceOptions& run) {
    if (run.mode != engine::ServiceMode::Live) return;
    auto& services = engine.Service<engine::PlatformServices>();
    services.SetUrlOpener(std::make_unique<engine::UrlOpener>());
    auto device = std::make_unique<engine::DeviceFacts>(true);
    device->SetSleepTimeout(services.Device().SleepTimeout());
    services.SetDeviceFacts(std::move(device));
}

/// Plays `replay` in a fresh engine: unseen and unheard up to `from`, then on screen at the
/// recorded pace up to `until` (s of the recording's real time), or until the player leaves it
/// (Escape, the window closed). While the window is away the replay holds still.
std::string ShowPart(const Replay& replay, double from, double until, engine::Window& window,
                     const WinningShotOptions& options) {
    ReplayPlayer player(replay);
    std::string error;
    std::unique_ptr<engine::Engine> engine =
        MakeEngine(options, window, player.MakeClock(), replay.start.seed, error);
    if (!engine || !StartRecorded(*engine, player, error)) {
        TearDown(engine);
        return error;
    }
    auto& render = engine->Service<engine::RenderSystem>();
    auto& sound = engine->Service<engine::AudioSystem>();
    std::vector<WatchPath> watches;
    ParseWatches(options.watch, watches, error);
    WatchPrinter printer(std::move(watches), options.every, std::cout);
    sound.Mute(true);
    bool ahead = true, away = false, drawn = false;
    SteadyTime::time_point paceStart = SteadyTime::now(), pumped = paceStart;
    double shown = from;
    while (!player.Done()) {
        const double frameTime = player.NextFrameTime(*engine);
        if (frameTime > until + 1e-9) break;
        const SteadyTime::time_point now = SteadyTime::now();
        if (!ahead || now - pumped >= Seconds(kPumpEvery)) {
            pumped = now;
            bool leave = false;
            window.PollEvents([&](const SDL_Event& e) { leave = leave || LeavesReplay(e); },
                              [](engine::WindowEvent) {});
            if (leave || window.QuitRequested()) break;
        }
        if (!ahead && !window.Focused()) {
            if (!away) sound.Mute(true);
            away = true;
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        if (away) {
            // Back from away: the replay goes on from where it held, at the same pace.
            away = false;
            sound.Mute(false);
            paceStart = SteadyTime::now() - Seconds(shown - from);
        }
        if (auto parted = player.BeforeFrame(*engine)) {
            error = *parted;
            break;
        }
        if (ahead && frameTime >= from - 1e-9) {
            ahead = false;
            sound.Mute(false);
            paceStart = SteadyTime::now();
        }
        if (!ahead) std::this_thread::sleep_until(paceStart + Seconds(frameTime - from));
        render.SetDrawing(!ahead);
        const double before = engine->Clock().real;
        if (!ahead && !drawn) {
            drawn = true;
#if defined(__SANITIZE_ADDRESS__)
            // This renderer's first draws make the driver compile its shader variants.
            __lsan::ScopedDisabler driverStartUp;
#endif
            engine->Frame();
        } else {
            engine->Frame();
        }
        if (!ahead) {
            shown = frameTime;
            printer.AfterFrame(*engine, before);
        }
    }
    // The last shown frame's values (the panel as it opened), as a run's end prints them.
    if (!ahead) printer.AtEnd(*engine);
    TearDown(engine);
    return error;
}

}  // namespace

void ResimulatedAds::Show(std::string_view placement, Watched watched) {
    if (live_) {
        HouseAds::Show(placement, std::move(watched));
    } else {
        CountCard();
    }
}

void ResimulatedAds::PresentInterstitial(const std::string& unitId) {
    if (live_) {
        HouseAds::PresentInterstitial(unitId);
    } else {
        CountCard();
    }
}

std::string RunStateText(engine::Engine& engine) {
    const engine::TimeState& t = engine.Clock();
    std::string text = fmt::format("time real {} game {} scale {}\nscene {}\n", t.real, t.game,
                                   t.scale, engine.ActiveScene().Number());
    engine.VisitObjects([&](const engine::SceneObject& o) {
        const engine::Vec3 p = o.GetTransform().Position();
        const engine::Quat q = o.GetTransform().Rotation();
        text += fmt::format("{} {} at {} {} {} turned {} {} {} {}\n", o.Path(),
                            o.ActiveSelf() ? "on" : "off", p.x, p.y, p.z, q.x, q.y, q.z, q.w);
        return true;
    });
    return text + StoredText(engine.Settings());
}

void WinningShotReplay::AfterFrame(engine::Engine& engine) {
    const int scene = engine.ActiveScene().Number();
    if (scene != scene_) {
        // Another scene (or the level again): nothing of the last one counts.
        scene_ = scene;
        bow_ = nullptr;
        released_.reset();
        panelOpened_.reset();
        panelSeenHidden_ = false;
    }
    const double now = engine.Clock().real;
    if (game::FPSPlayer* player = game::FindPlayer()) {
        if (const kit::Weapon* bow = player->CurrentWeapon()) {
            if (bow != bow_) {
                bow_ = bow;
                shots_ = bow->shotsFired;
            } else if (bow->shotsFired > shots_) {
                shots_ = bow->shotsFired;
                // A shot released after the panel opened is no part of the win.
                if (!panelOpened_) released_ = now;
            }
        }
    }
    // The panel opens when it is seen shown after being seen hidden: a scene loaded by another
    // one is first seen before its panel's first frame has hidden it.
    const auto& panel = game::LevelCompletionGUIManager::Instance;
    const bool shown = panel && panel->Object().ActiveSelf();
    if (!panelOpened_ && shown && panelSeenHidden_) panelOpened_ = now;
    panelSeenHidden_ = panelSeenHidden_ || !shown;
}

std::optional<std::pair<double, double>> WinningShotReplay::ShownPart() const {
    if (!released_ || !panelOpened_) return std::nullopt;
    return std::make_pair(std::max(0.0, *released_ - kLeadIn), *panelOpened_);
}

std::string WinningShotReplay::Show(std::unique_ptr<engine::Engine>& engine, engine::Window& window,
                                    ReplaySession& replays, const WinningShotOptions& options) {
    ReplayRecorder* recorder = replays.Recorder();
    const std::optional<std::pair<double, double>> part = ShownPart();
    if (!recorder || !part || !engine)
        return "the winning shot is not shown: the level has no released shot and open panel";
    auto decoded = DecodeReplay(recorder->Bytes(), "the run so far");
    if (auto* bad = std::get_if<ReplayError>(&decoded))
        return "the winning shot is not shown: " + bad->text;
    const Replay& replay = std::get<Replay>(decoded);
    const std::string left = RunStateText(*engine);
    const engine::ServiceOptions runServices = engine::PlatformServices::StartOptions();
    // The live network's draws, cards and cap, which the run made again must come back with.
    const engine::HouseAds* house = engine->Service<engine::PlatformServices>().House();
    const std::optional<engine::HouseAds::Tally> liveAds =
        house ? std::optional(house->Save()) : std::nullopt;

    recorder->Pause();
    TearDown(engine);
    std::string error;
    {
        RecordingServices services;
        error = ShowPart(replay, part->first, part->second, window, options);
    }
    if (!error.empty()) error = "the winning shot is not shown whole: " + error;

    // A run with live adverts is made again with its own network, silent until it is handed
    // back; the game's interstitials then belong to a network that shows them.
    ResimulatedAds* ads = nullptr;
    RecordingServices services(
        liveAds ? std::function([&ads](const engine::AdSettings& settings)
                                    -> std::unique_ptr<engine::TimedAdNetwork> {
            auto made = std::make_unique<ResimulatedAds>(settings, engine::Random::kDefaultSeed);
            ads = made.get();
            return made;
        })
                : nullptr);

    // The run again, unseen, to the frame it was left at; the window keeps the replay's last
    // picture and answers its events meanwhile (the player's input is no part of the run).
    const SteadyTime::time_point resimulated = SteadyTime::now();
    auto clock =
        std::make_unique<HandoverClock>(std::make_unique<ReplayPlayer>(replay),
                                        replays.MakeClock(std::make_unique<engine::SteadyClock>()));
    HandoverClock& handover = *clock;
    ReplayPlayer& player = handover.Player();
    std::string made;
    engine = MakeEngine(options, window, std::move(clock), replay.start.seed, made);
    if (!engine || !StartRecorded(*engine, player, made)) {
        TearDown(engine);
        return "the run cannot go on after it: " + made;
    }
    auto& render = engine->Service<engine::RenderSystem>();
    auto& sound = engine->Service<engine::AudioSystem>();
    auto& input = engine->Service<engine::InputSystem>();
    render.SetDrawing(false);
    sound.Mute(true);
    SteadyTime::time_point pumped = SteadyTime::now();
    while (!player.Done()) {
        if (SteadyTime::now() - pumped >= Seconds(kPumpEvery)) {
            pumped = SteadyTime::now();
            window.PollEvents([](const SDL_Event&) {}, [](engine::WindowEvent) {});
        }
        if (auto parted = player.BeforeFrame(*engine)) {
            TearDown(engine);
            return "the run cannot go on after it: " + *parted;
        }
        engine->Frame();
    }

    engine::Log::Write(fmt::format(
        "Replay: the run made again unseen ({} frames, {:.1f} s of play) in {:.3f} s, the "
        "engine and its first scene included",
        player.Frames(), engine->Clock().real,
        std::chrono::duration<double>(SteadyTime::now() - resimulated).count()));
    // The run goes on from here: its own clock, its own store, its recording.
    handover.GoLive();
    auto replayed = engine->ReplaceSettings(std::make_unique<engine::StoredSettings>(
        options.settings.empty() ? std::string(":memory:") : options.settings));
    if (const std::string diff =
            FirstDifference(StoredText(*replayed), StoredText(engine->Settings()));
        !diff.empty())
        engine::ErrorLog::Write("Replay: the stored values came back otherwise: " + diff);
    replayed.reset();
    if (const std::string diff = FirstDifference(left, RunStateText(*engine)); !diff.empty())
        engine::ErrorLog::Write("Replay: the run came back in another state than it was left in: " +
                                diff);
    OpenTheWaysOut(*engine, runServices);
    if (ads && liveAds) {
        if (ads->Save() != *liveAds)
            engine::ErrorLog::Write(
                "Replay: the run's ad network came back otherwise (its draws, cards or last "
                "interstitial); it carries on as it was left");
        ads->Restore(*liveAds);
        ads->GoLive();
    }
    recorder->Resume(*engine);
    // The recording's last frame holds the click being answered; it asked again when re-run.
    game::ReplayButton::TakeRequest();
    bow_ = nullptr;
    UpdateSizes(window, input);
    input.ReleaseAll();
    render.SetDrawing(true);
    sound.Mute(false);
    return error;
}

}  // namespace app
