#include "app/HeadlessRun.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <ostream>

#include "app/Autoplay.h"
#include "app/Script.h"
#include "app/Types.h"
#include "app/Watch.h"
#include "game/player/PlayerLookup.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/services/PlatformServices.h"

namespace app {

using nlohmann::ordered_json;

double HeadlessTime(long long frame, double dt) {
    return static_cast<double>(frame) * dt;
}

namespace {

constexpr double kDefaultRunSeconds = 600.0;
/// An autoplay run whose scene has no player by then is not playing a level, s of real time.
constexpr double kAutoplayReadyWithin = 2.0;

void PrintLine(std::ostream& out, const ordered_json& line) {
    out << line.dump() << '\n';
}

ordered_json Stamp(const engine::Engine& engine) {
    ordered_json line;
    const engine::TimeState& t = const_cast<engine::Engine&>(engine).Clock();
    line["t"] = t.real;
    line["frame"] = t.frame;
    return line;
}

}  // namespace

int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    RegisterAllTypes();

    std::vector<WatchPath> watches;
    for (const std::string& text : options.watch) {
        WatchPath path;
        std::string error;
        if (!WatchPath::Parse(text, path, error)) {
            err << error << '\n';
            return kExitBadInput;
        }
        watches.push_back(std::move(path));
    }
    if (!(options.dt > 0)) {
        err << "--dt must be a positive number of seconds\n";
        return kExitBadInput;
    }
    if (options.every && !(*options.every > 0)) {
        err << "--every must be a positive number of seconds\n";
        return kExitBadInput;
    }

    if (options.autoplay && (!options.scene || options.script)) {
        err << (options.script ? "--autoplay does not combine with --script\n"
                               : "--autoplay needs the level to play: --scene NAME\n");
        return kExitBadInput;
    }

    std::optional<ScriptRunner> script;
    if (options.script) {
        std::ifstream file;
        std::istream* in = &std::cin;
        if (*options.script != "-") {
            file.open(*options.script);
            if (!file) {
                err << "--script: cannot read \"" << *options.script << "\"\n";
                return kExitBadInput;
            }
            in = &file;
        }
        script.emplace(ParseScript(*in));
    }

    // No sound device: a silent one that still records what was played.
    engine::AudioOptions audio;
    audio.device = engine::AudioDeviceKind::Silent;
    engine::AudioSystem::SetStartOptions(audio);
    // Adverts and URLs are recorded, never shown or opened.
    engine::PlatformServices::SetStartOptions({engine::ServiceMode::Recording});

    engine::EngineOptions eo;
    eo.contentRoot = options.contentRoot;
    eo.clock = std::make_unique<engine::ManualClock>(options.dt);
    eo.settingsPath = options.settings;
    if (options.seedGiven) eo.seed = options.seed;
    eo.threadedLoading = false;

    std::unique_ptr<engine::Engine> engine;
    try {
        engine = std::make_unique<engine::Engine>(std::move(eo));
    } catch (const engine::LoadError& e) {
        err << e.what() << '\n';
        return kExitLoadFailed;
    }
    ConfigureHeadlessPlatform(*engine, options.width, options.height);

    int scene = 0;
    if (options.scene) {
        scene = engine->GetProject().SceneNumber(*options.scene);
        if (scene < 0) {
            err << "unknown scene \"" << *options.scene << "\": not in the scene list\n";
            return kExitBadInput;
        }
    }

    int logSink = -1;
    if (options.log) {
        engine::Log::ForceEnabled(true);
        engine::Engine* e = engine.get();
        logSink = engine::Log::AddSink([&out, e](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::Diagnostic) return;
            ordered_json line = Stamp(*e);
            line["log"] = std::string(text);
            PrintLine(out, line);
        });
    }
    struct SinkGuard {
        int id;
        ~SinkGuard() {
            if (id >= 0) engine::Log::RemoveSink(id);
            engine::Log::ForceEnabled(false);
        }
    } guard{logSink};

    try {
        engine->StartScene(scene);
    } catch (const engine::LoadError& e) {
        err << e.what() << '\n';
        return kExitLoadFailed;
    }

    const long long lastFrame =
        options.frames
            ? *options.frames
            : static_cast<long long>(std::llround(
                  (options.seconds ? *options.seconds : kDefaultRunSeconds) / options.dt));
    auto sample = [&] {
        if (watches.empty()) return;
        ordered_json line = Stamp(*engine);
        line["values"] = SampleAll(*engine, watches);
        PrintLine(out, line);
    };
    if (script) AddScriptCommands(*script);
    std::unique_ptr<Autoplay> autoplay;
    if (options.autoplay)
        autoplay =
            std::make_unique<Autoplay>([&out](const std::string& line) { out << line << '\n'; });
    // Without a run length, an autoplay run ends this long after its outcome, s of real time.
    constexpr double kAfterOutcome = 5;
    const bool runLengthGiven = options.seconds || options.frames;
    std::optional<double> outcomeAt;
    bool sawPlayer = false;
    for (long long frame = 1; frame <= lastFrame; ++frame) {
        if (script) {
            script->BeforeFrame(*engine, HeadlessTime(frame, options.dt));
            if (options.log) {
                for (const std::string& cmd : script->TakeExecuted()) {
                    ordered_json line;
                    line["t"] = HeadlessTime(frame, options.dt);
                    line["frame"] = frame;
                    line["cmd"] = cmd;
                    PrintLine(out, line);
                }
            }
            if (script->QuitRequested()) {
                sample();
                break;
            }
        }
        if (autoplay) autoplay->BeforeFrame(*engine);
        engine->Frame();
        if (script && script->Error()) {
            err << *script->Error() << '\n';
            return kExitBadInput;
        }
        if (auto error = engine->TakeLoadError()) {
            // The error line went to the error log (stderr) already.
            return kExitLoadFailed;
        }
        if (autoplay) {
            autoplay->AfterFrame(*engine);
            if (!autoplay->Error().empty()) {
                err << autoplay->Error() << '\n';
                return kExitBadInput;
            }
            const double now = engine->Clock().real;
            if (autoplay->Finished() && !outcomeAt) outcomeAt = now;
            // Once a shot is under way the action camera is the view and the player is not
            // found through it: what counts is that a player showed up at all.
            sawPlayer = sawPlayer || game::FindPlayer();
            if (!sawPlayer && now >= kAutoplayReadyWithin) {
                err << "--autoplay: scene \"" << *options.scene
                    << "\" has no player to play with\n";
                return kExitBadInput;
            }
            if (outcomeAt && !runLengthGiven && now >= *outcomeAt + kAfterOutcome - 1e-9) {
                sample();
                break;
            }
        }
        if (RunFinished(*engine)) {
            sample();
            break;
        }
        const bool last = frame == lastFrame;
        bool crossed = false;
        if (options.every) {
            const double before = HeadlessTime(frame - 1, options.dt) / *options.every;
            const double now = HeadlessTime(frame, options.dt) / *options.every;
            crossed = std::floor(now + 1e-9) > std::floor(before + 1e-9);
        }
        if (last || (options.every && (frame == 1 || crossed))) sample();
    }
    out.flush();
    return kExitOk;
}

}  // namespace app
