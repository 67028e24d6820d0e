// A headless run in three parts: reading what the run is given (watch paths, the script, every
// line checked), setting up the engine and its first scene, then the frame loop with its JSON
// lines.
#include "app/HeadlessRun.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>

#include "app/Autoplay.h"
#include "app/ReplaySession.h"
#include "app/Script.h"
#include "app/Types.h"
#include "app/Watch.h"
#include "game/player/PlayerLookup.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/JsonText.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/services/PlatformServices.h"

namespace app {

using nlohmann::ordered_json;

// Multiplies instead of adding dt frame by frame, so rounding errors do not pile up over a long
// run: frame 90 at 1/60 s gives 1.5 s.
double HeadlessTime(long long frame, double dt) {
    return static_cast<double>(frame) * dt;
}

namespace {

/// An autoplay run whose scene has no player by then is not playing a level, s of real time.
constexpr double kAutoplayReadyWithin = 2.0;
/// Without a run length, an autoplay run ends this long after its outcome, s of real time.
constexpr double kAfterOutcome = 5;

void PrintLine(std::ostream& out, const ordered_json& line) {
    out << engine::DumpJson(line) << '\n';
}

ordered_json Stamp(long long frame, double t) {
    ordered_json line;
    line["t"] = t;
    line["frame"] = frame;
    return line;
}

/// What the run was given, read and checked before anything starts.
struct RunInputs {
    std::vector<WatchPath> watches;
    std::optional<ScriptRunner> script;
};

/// Reads the script file (or standard input); an error names the file.
bool ReadScript(const std::string& source, std::optional<ScriptRunner>& script, std::ostream& err) {
    if (source == "-") {
        script.emplace(ParseScript(std::cin));
        return true;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(source, ec)) {
        err << "--script: \"" << engine::Excerpt(source) << "\" is a folder, not a script file\n";
        return false;
    }
    std::ifstream file(source);
    if (!file) {
        err << "--script: cannot read \"" << engine::Excerpt(source) << "\"\n";
        return false;
    }
    script.emplace(ParseScript(file));
    return true;
}

/// Parses the watch paths and reads and checks the script; false (the reason on `err`) when
/// the run must not start.
bool ReadInputs(const HeadlessOptions& options, RunInputs& inputs, std::ostream& err) {
    for (const std::string& text : options.watch) {
        WatchPath path;
        std::string error;
        if (!WatchPath::Parse(text, path, error)) {
            err << error << '\n';
            return false;
        }
        inputs.watches.push_back(std::move(path));
    }
    if (options.autoplay && (!options.scene || options.script)) {
        err << (options.script ? "--autoplay does not combine with --script\n"
                               : "--autoplay needs the level to play: --scene NAME\n");
        return false;
    }
    if (!options.script) return true;
    if (!ReadScript(*options.script, inputs.script, err)) return false;
    AddScriptCommands(*inputs.script);
    if (const auto error = inputs.script->Check()) {
        err << *error << '\n';
        return false;
    }
    return true;
}

/// The engine of the run and the number of its first scene; null (the status in `status`) when
/// the content fails to load or the scene is unknown.
std::unique_ptr<engine::Engine> MakeEngine(const HeadlessOptions& options, ReplaySession& replays,
                                           int& scene, int& status, std::ostream& err) {
    UseHeadlessSound();
    // Adverts and URLs are recorded, never shown or opened.
    engine::PlatformServices::SetStartOptions({engine::ServiceMode::Recording});

    engine::EngineOptions eo;
    eo.contentRoot = options.contentRoot;
    eo.clock = replays.MakeClock(std::make_unique<engine::ManualClock>(options.dt));
    eo.settingsPath = options.settings;
    if (const auto seed = replays.Seed()) eo.seed = *seed;
    eo.threadedLoading = false;

    std::unique_ptr<engine::Engine> engine;
    try {
        engine = std::make_unique<engine::Engine>(std::move(eo));
    } catch (const engine::LoadError& e) {
        err << e.what() << '\n';
        status = kExitLoadFailed;
        return nullptr;
    }
    ConfigureHeadlessPlatform(*engine, replays.Width(), replays.Height());
    const std::optional<std::string> first = replays.Scene();
    scene = first ? engine->GetProject().SceneNumber(*first) : 0;
    if (scene < 0) {
        err << "unknown scene \"" << engine::Excerpt(*first) << "\": not in the scene list\n";
        status = kExitBadInput;
        return nullptr;
    }
    return engine;
}

/// Prints the game's diagnostic lines as JSON lines while it lives (--log).
class LogEcho {
public:
    LogEcho(bool on, std::ostream& out, engine::Engine& engine) {
        if (!on) return;
        engine::Log::ForceEnabled(true);
        sink_ =
            engine::Log::AddSink([&out, &engine](engine::LogLevel level, std::string_view text) {
                if (level != engine::LogLevel::Diagnostic) return;
                ordered_json line = Stamp(engine.Clock().frame, engine.Clock().real);
                line["log"] = std::string(text);
                PrintLine(out, line);
            });
    }
    ~LogEcho() {
        if (sink_ < 0) return;
        engine::Log::RemoveSink(sink_);
        engine::Log::ForceEnabled(false);
    }
    LogEcho(const LogEcho&) = delete;
    LogEcho& operator=(const LogEcho&) = delete;

private:
    int sink_ = -1;
};

/// The frame loop: script commands before each frame, the autoplay bot around it, watched
/// values after it, until the run's length, a script's quit or an autoplay outcome.
class HeadlessLoop {
public:
    HeadlessLoop(const HeadlessOptions& options, RunInputs& inputs, ReplaySession& replays,
                 engine::Engine& engine, std::ostream& out, std::ostream& err)
        : options_(options),
          inputs_(inputs),
          replays_(replays),
          engine_(engine),
          out_(out),
          err_(err) {
        if (options.autoplay)
            autoplay_ = std::make_unique<Autoplay>(
                [&out](const std::string& line) { out << line << '\n'; });
    }

    int Run() {
        const ReplayPlayer* player = replays_.Player();
        const double dt = replays_.FixedDt().value_or(options_.dt);
        // A replay without a run length runs exactly its recorded frames.
        const long long lastFrame =
            options_.frames ? *options_.frames
            : player && !options_.seconds
                ? static_cast<long long>(player->Frames())
                : std::llround(options_.seconds.value_or(HeadlessOptions::kDefaultSeconds) / dt);
        for (long long frame = 1; frame <= lastFrame; ++frame) {
            if (!RunScript(frame)) {
                Sample();
                break;
            }
            if (autoplay_) autoplay_->BeforeFrame(engine_);
            if (std::optional<std::string> parted = replays_.BeforeFrame(engine_)) {
                err_ << *parted << '\n';
                return kExitLoadFailed;
            }
            const double before = engine_.Clock().real;
            engine_.Frame();
            replays_.AfterFrame(engine_);
            if (std::optional<int> status = AfterFrame()) return *status;
            if (ended_) {
                Sample();
                break;
            }
            if (frame == lastFrame || SampleDue(frame, before)) Sample();
            if (watchError_) break;
        }
        out_.flush();
        if (watchError_) {
            err_ << *watchError_ << '\n';
            return kExitBadInput;
        }
        return kExitOk;
    }

private:
    /// Runs the script's commands due before `frame`; false when the script quits.
    bool RunScript(long long frame) {
        ScriptRunner* script = inputs_.script ? &*inputs_.script : nullptr;
        if (!script) return true;
        script->BeforeFrame(engine_, HeadlessTime(frame, options_.dt));
        if (options_.log) {
            for (const std::string& cmd : script->TakeExecuted()) {
                ordered_json line = Stamp(frame, HeadlessTime(frame, options_.dt));
                line["cmd"] = cmd;
                PrintLine(out_, line);
            }
        }
        return !script->QuitRequested();
    }

    /// The exit status when the frame ended the run with an error; sets `ended_` when it ended
    /// it normally.
    std::optional<int> AfterFrame() {
        if (inputs_.script && inputs_.script->Error()) {
            err_ << *inputs_.script->Error() << '\n';
            return kExitBadInput;
        }
        // The error line went to the error log (stderr) already.
        if (engine_.TakeLoadError()) return kExitLoadFailed;
        ended_ = RunFinished(engine_);
        if (autoplay_) return AfterAutoplayFrame();
        return std::nullopt;
    }

    std::optional<int> AfterAutoplayFrame() {
        autoplay_->AfterFrame(engine_);
        if (!autoplay_->Error().empty()) {
            err_ << autoplay_->Error() << '\n';
            return kExitBadInput;
        }
        const double now = engine_.Clock().real;
        if (autoplay_->Finished() && !outcomeAt_) outcomeAt_ = now;
        // Once a shot is under way the action camera is the view and the player is not found
        // through it: what counts is that a player showed up at all.
        sawPlayer_ = sawPlayer_ || game::FindPlayer();
        if (!sawPlayer_ && now >= kAutoplayReadyWithin) {
            err_ << "--autoplay: scene \"" << engine::Excerpt(*options_.scene)
                 << "\" has no player to play with\n";
            return kExitBadInput;
        }
        const bool runLengthGiven = options_.seconds || options_.frames;
        if (outcomeAt_ && !runLengthGiven && now >= *outcomeAt_ + kAfterOutcome - 1e-9)
            ended_ = true;
        return std::nullopt;
    }

    /// With --every: the first frame, and each frame that crosses a multiple of it (real time
    /// went from `before` to the clock's now).
    bool SampleDue(long long frame, double before) {
        if (!options_.every) return false;
        if (frame == 1) return true;
        const double now = engine_.Clock().real / *options_.every;
        return std::floor(now + 1e-9) > std::floor(before / *options_.every + 1e-9);
    }

    /// A watched name that turns out ambiguous ends the run after the frame it was sampled in.
    void Sample() {
        if (inputs_.watches.empty() || watchError_) return;
        // A script's quit comes before the frame after the last one: that frame's line may be
        // out already.
        if (sampledFrame_ == engine_.Clock().frame) return;
        sampledFrame_ = engine_.Clock().frame;
        ordered_json line = Stamp(engine_.Clock().frame, engine_.Clock().real);
        try {
            line["values"] = SampleAll(engine_, inputs_.watches);
        } catch (const WatchError& e) {
            watchError_ = e.what();
            return;
        }
        PrintLine(out_, line);
    }

    const HeadlessOptions& options_;
    RunInputs& inputs_;
    ReplaySession& replays_;
    engine::Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<Autoplay> autoplay_;
    std::optional<double> outcomeAt_;
    std::optional<std::string> watchError_;
    std::optional<uint64_t> sampledFrame_;
    bool sawPlayer_ = false;
    bool ended_ = false;
};

}  // namespace

int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    RegisterAllTypes();
    RunInputs inputs;
    if (!ReadInputs(options, inputs, err)) return kExitBadInput;
    int status = kExitOk, scene = 0;
    ReplaySession replays;
    ReplaySessionOptions ro;
    ro.contentRoot = options.contentRoot;
    ro.replay = options.replay;
    ro.record = options.record;
    ro.settings = options.settings;
    ro.scene = options.scene;
    ro.seed = options.seedGiven ? std::optional<uint64_t>(options.seed) : std::nullopt;
    ro.width = options.width;
    ro.height = options.height;
    ro.fixedDt = options.dt;
    if (!replays.Open(ro, err, status)) return status;
    std::unique_ptr<engine::Engine> engine = MakeEngine(options, replays, scene, status, err);
    if (!engine) return status;
    replays.Attach(*engine);
    // Echoing before the first scene starts: its creation steps' lines count too.
    LogEcho echo(options.log, out, *engine);
    try {
        engine->StartScene(scene);
    } catch (const engine::LoadError& e) {
        err << e.what() << '\n';
        return kExitLoadFailed;
    }
    status = HeadlessLoop(options, inputs, replays, *engine, out, err).Run();
    if (!replays.Finish(*engine, err) && status == kExitOk) status = kExitBadInput;
    return status;
}

}  // namespace app
