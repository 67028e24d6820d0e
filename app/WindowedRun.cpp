#include "app/WindowedRun.h"

#include <SDL.h>

#include <chrono>
#include <iostream>
#include <thread>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/Autoplay.h"
#include "app/HeadlessRun.h"
#include "app/ReplaySession.h"
#include "app/RunInputs.h"
#include "app/Types.h"
#include "app/WinningShotReplay.h"
#include "game/screens/ReplayButton.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/TextureLibrary.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/engine/ui/UiSystem.h"

namespace app {

namespace {

/// The fixed frame length of a screenshot run, s.
constexpr double kCaptureDt = 1.0 / 60.0;

engine::Window::OpenResult OpenWindow(const engine::WindowOptions& options) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps a few hundred bytes from its one-time start-up and is unloaded
    // before the leak check, so no suppression by library name can match them.
    __lsan::ScopedDisabler driverStartUp;
#endif
    return engine::Window::Open(options);
}

/// Runs a frame; the first one inside the driver's start-up (see OpenWindow): its first draws
/// make the driver compile and keep its shader variants.
void FirstOrLaterFrame(engine::Engine& engine, bool& first) {
    // exchange reads the flag and clears it in one step, so only the first call gets past this
    // branch.
    if (!std::exchange(first, false)) {
        engine.Frame();
        return;
    }
#if defined(__SANITIZE_ADDRESS__)
    // This hides every allocation the thread makes during the frame from the leak check, the
    // engine's own included, so it must not cover later frames.
    __lsan::ScopedDisabler driverStartUp;
#endif
    engine.Frame();
}

/// The real time of the frame about to run, as script lines count it: exact on the fixed
/// clock of a screenshot run (as in a headless run), the last frame's length ahead otherwise.
double NextFrameTime(engine::Engine& engine, bool capture) {
    const engine::TimeState& t = engine.Clock();
    return capture ? static_cast<double>(t.frame + 1) * kCaptureDt : t.real + t.realDelta;
}

/// Checks the script and watches before any window opens; false with the error printed.
bool LoadInputs(const WindowedOptions& options, std::optional<ScriptRunner>& script,
                std::vector<WatchPath>& watches) {
    std::string error;
    if (options.script && options.autoplay) {
        error = "--autoplay does not combine with --script";
    } else if (options.every && !(*options.every > 0)) {
        error = "--every must be a positive number of seconds";
    } else if (ParseWatches(options.watch, watches, error) &&
               (!options.script || LoadScript(*options.script, script, error))) {
        return true;
    }
    std::cerr << error << '\n';
    return false;
}

/// Stops the texture loader when the run ends, whichever way it ends.
struct StopTextureLoader {
    StopTextureLoader() = default;
    StopTextureLoader(const StopTextureLoader&) = delete;
    StopTextureLoader& operator=(const StopTextureLoader&) = delete;
    ~StopTextureLoader() { engine::TextureLibrary::StopLoader(); }
};

}  // namespace

int RunWindowed(const WindowedOptions& options) {
    RegisterAllTypes();
    const bool capture = options.screenshot.has_value();
    std::optional<ScriptRunner> script;
    std::vector<WatchPath> watches;
    if (!LoadInputs(options, script, watches)) return kExitBadInput;
    const std::string settings =
        options.settings.empty() ? engine::StoredSettings::DefaultPath() : options.settings;
    ReplaySession replays;
    ReplaySessionOptions ro;
    ro.contentRoot = options.contentRoot;
    ro.replay = options.replay;
    ro.record = options.record;
    ro.settings = settings;
    ro.scene = options.scene;
    ro.seed = options.seedGiven ? std::optional<uint64_t>(options.seed) : std::nullopt;
    ro.width = options.width;
    ro.height = options.height;
    if (capture) ro.fixedDt = kCaptureDt;
    int status = 0;
    if (!replays.Open(ro, std::cerr, status)) return status;
    ReplayPlayer* player = replays.Player();

    // The game's clips and the surfaces every level draws are made on other threads while the
    // window opens.
    engine::AudioOptions audio;
    audio.device = capture ? engine::AudioDeviceKind::Silent : engine::AudioDeviceKind::Output;
    engine::AudioSystem::SetStartOptions(audio);
    engine::AudioSystem::PrepareGameClips();
    // A screenshot run starts none and makes each texture on its first draw: its frames are
    // not timed. (With a loader, such runs under the leak checker sometimes crashed its tracer
    // at exit; the cause is not found yet.)
    if (!capture) engine::TextureLibrary::StartLoader(engine::TextureLoader::Mode::Threaded);
    const StopTextureLoader stopLoader;
    engine::WindowOptions wo;
    wo.width = replays.Width();
    wo.height = replays.Height();
    wo.mode = options.fullscreen ? engine::WindowMode::Fullscreen : engine::WindowMode::Windowed;
    if (capture) wo.vsync = engine::VsyncMode::Off;
    auto opened = OpenWindow(wo);
    if (!opened) {
        std::cerr << "arrowtime: " << opened.error
                  << "; run without a window with `arrowtime --headless --autoplay --scene L1`, "
                     "or under a virtual display with `xvfb-run arrowtime`\n";
        return 1;
    }
    engine::Window& window = *opened.window;
    if (capture) window.SetTargetFrameRate(0);

    // Real adverts and URL opening when playing; a screenshot run and a replay record them
    // instead.
    engine::ServiceOptions services;
    services.mode = capture || player ? engine::ServiceMode::Recording : engine::ServiceMode::Live;
    engine::PlatformServices::SetStartOptions(services);

    engine::EngineOptions eo;
    eo.contentRoot = options.contentRoot;
    // Scenes load on the main thread in fixed steps, as in a headless run: a load finishing
    // on another thread would make the frame a scene starts in differ from run to run, and
    // the run could not be replayed.
    eo.threadedLoading = false;
    if (capture) {
        eo.clock = replays.MakeClock(std::make_unique<engine::ManualClock>(kCaptureDt));
    } else {
        eo.clock = replays.MakeClock(std::make_unique<engine::SteadyClock>());
    }
    // A replay starts from the stored values it carries, in a throwaway store.
    eo.settingsPath = player ? ":memory:" : settings;
    if (const auto seed = replays.Seed()) eo.seed = *seed;

    std::unique_ptr<engine::Engine> engine;
    try {
        engine = std::make_unique<engine::Engine>(std::move(eo));
    } catch (const engine::LoadError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    auto& input = engine->Service<engine::InputSystem>();
    auto& render = engine->Service<engine::RenderSystem>();
    auto& sound = engine->Service<engine::AudioSystem>();
    std::string error;
    // Before anything is drawn: the interface lays itself out for the input system's screen
    // (a replay's as recorded).
    UpdateSizes(window, input);
    if (player) input.SetScreenSize(replays.Width(), replays.Height());
    if (!AttachToWindow(*engine, window, error)) {
        std::cerr << "arrowtime: " << error << '\n';
        return 1;
    }
    input.StartGamepads();
    ConfigureWindowedPlatform(*engine, window);

    replays.Attach(*engine);
    try {
        if (const std::optional<std::string> scene = replays.Scene()) {
            engine->StartScene(*scene);
        } else {
            engine->StartScene(0);
        }
    } catch (const engine::LoadError& e) {
        std::cerr << e.what() << '\n';
        render.DetachWindow();
        return 1;
    }

    std::unique_ptr<Autoplay> autoplay;
    if (options.autoplay) autoplay = std::make_unique<Autoplay>(nullptr);
    if (script) AddScriptCommands(*script);
    WatchPrinter printer(std::move(watches), options.every, std::cout);
    bool away = false;
    bool firstFrame = true;
    WinningShotReplay winningShot;
    // A replay on the steady clock keeps the recorded pace: each frame waits for its time. A
    // replay shown from --from runs ahead unseen and unheard until then.
    const double showFrom = player ? options.replayFrom.value_or(0) : 0;
    auto paceStart = std::chrono::steady_clock::now();
    bool ahead = showFrom > 0;
    if (ahead) sound.Mute(true);
    while (!window.QuitRequested()) {
        // The panel's "Replay" hands the run on to an engine made again: its services are
        // looked up afresh each frame.
        auto& input = engine->Service<engine::InputSystem>();
        auto& render = engine->Service<engine::RenderSystem>();
        auto& sound = engine->Service<engine::AudioSystem>();
        if (player && player->Done()) break;
        if (player && options.replayUntil &&
            player->NextFrameTime(*engine) > *options.replayUntil + 1e-9)
            break;
        // A replay takes no input from the player: it plays what was recorded.
        window.PollEvents(
            [&](const SDL_Event& e) {
                if (!player) input.HandleSdlEvent(e);
            },
            [&](engine::WindowEvent e) {
                switch (e) {
                    case engine::WindowEvent::FocusLost:
                    case engine::WindowEvent::Minimized:
                        input.ReleaseAll();
                        break;
                    case engine::WindowEvent::Resized:
                        if (!player) UpdateSizes(window, input);
                        break;
                    default:
                        break;
                }
            });
        // Away (focus lost or minimised): no frames run and neither clock counts the time.
        if (!window.Focused() && !capture) {
            if (!away) sound.Mute(true);
            away = true;
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        if (away) {
            sound.Mute(false);
            engine->Source().Skip();
            away = false;
        }
        SDL_SetRelativeMouseMode(input.WantsCapturedMouse() ? SDL_TRUE : SDL_FALSE);
        // An advert card holds the game: only the card runs, and neither clock moves.
        if (auto& platform = engine->Service<engine::PlatformServices>(); platform.HoldsGame()) {
            platform.HeldFrame();
            continue;
        }
        if (script) {
            script->BeforeFrame(*engine, NextFrameTime(*engine, capture));
            if (script->QuitRequested()) {
                if (capture) {
                    std::cerr << "--screenshot: the script quit at " << engine->Clock().real
                              << " s, before the picture's time (--at " << options.screenshotAt
                              << "); nothing written\n";
                    status = kExitBadInput;
                }
                break;
            }
        }
        const double before = engine->Clock().real;
        const double frameTime =
            player ? player->NextFrameTime(*engine) : engine->Clock().real + kCaptureDt;
        const bool screenshotFrame = capture && frameTime >= options.screenshotAt - 1e-9;
        if (screenshotFrame) render.RequestScreenshot(*options.screenshot);
        if (autoplay) autoplay->BeforeFrame(*engine);
        if (std::optional<std::string> parted = replays.BeforeFrame(*engine)) {
            std::cerr << *parted << '\n';
            status = kExitLoadFailed;
            break;
        }
        if (ahead && frameTime >= showFrom - 1e-9) {
            ahead = false;
            sound.Mute(false);
            paceStart = std::chrono::steady_clock::now();
        }
        if (player && !capture && !ahead) {
            std::this_thread::sleep_until(
                paceStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(frameTime - showFrom)));
        }
        // The first frame draws all the same: the driver starts up in it (see OpenWindow).
        render.SetDrawing(!ahead || firstFrame);
        FirstOrLaterFrame(*engine, firstFrame);
        replays.AfterFrame(*engine);
        if (autoplay) autoplay->AfterFrame(*engine);
        if (script && script->Error()) {
            std::cerr << *script->Error() << '\n';
            status = kExitBadInput;
            break;
        }
        if (engine->TakeLoadError()) {
            status = 1;
            break;
        }
        if (screenshotFrame) {
            // The error line went to the error log; the run did not do what it was asked.
            if (render.ScreenshotWritten() != true) status = kExitBadInput;
            break;
        }
        if (RunFinished(*engine)) break;
        printer.AfterFrame(*engine, before);
        if (printer.Error()) break;
        winningShot.AfterFrame(*engine);
        // The panel's "Replay": only a run the player plays shows it (a screenshot's or a
        // replay's frames must stay as recorded, and the bot's state is of its own engine).
        if (game::ReplayButton::TakeRequest() && !capture && !player && !autoplay &&
            replays.Recorder()) {
            WinningShotOptions wo;
            wo.contentRoot = options.contentRoot;
            wo.settings = settings;
            wo.watch = options.watch;
            wo.every = options.every;
            const std::string error = winningShot.Show(engine, window, replays, wo);
            if (!error.empty()) std::cerr << "Replay: " << error << '\n';
            if (!engine) {
                status = 1;
                break;
            }
        }
    }
    if (!engine) return status;
    if (status == 0) printer.AtEnd(*engine);
    if (printer.Error()) {
        std::cerr << *printer.Error() << '\n';
        status = kExitBadInput;
    }
    if (!replays.Finish(*engine, std::cerr) && status == 0) status = kExitBadInput;
    engine->Service<engine::RenderSystem>().DetachWindow();
    engine.reset();
    return status;
}

}  // namespace app
