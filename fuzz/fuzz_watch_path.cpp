// Fuzzes the watch-path parser: the input is one watch path. A path that parses is sampled on a
// running scene and printed as a JSON line, as a headless run prints it.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Types.h"
#include "app/Watch.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/JsonText.h"
#include "platform/engine/core/Log.h"

namespace {

std::unique_ptr<engine::Engine> gEngine;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::ErrorLog::SetEchoToStderr(false);
    app::RegisterAllTypes();
    // As a headless run (making every clip for each input would take seconds at this build's
    // speed).
    app::UseHeadlessSound();
    engine::EngineOptions options;
    options.contentRoot = std::string(ARROWTIME_SOURCE_DIR) + "/content";
    options.clock = std::make_unique<engine::ManualClock>(1.0 / 60);
    gEngine = std::make_unique<engine::Engine>(std::move(options));
    app::ConfigureHeadlessPlatform(*gEngine, 1280, 720);
    gEngine->StartScene("L1");
    gEngine->Settings().SetString("Name",
                                  "A\xff"
                                  "B");
    gEngine->RunFrames(3);
    // Gone before the engine's own statics (made while it was built) are destroyed at exit.
    std::atexit([] { gEngine.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::WatchPath path;
    std::string error;
    if (!app::WatchPath::Parse(text, path, error)) {
        (void)engine::DumpJson(nlohmann::json(error));
        return 0;
    }
    // An object name several objects match is reported, and ends a run, as an error.
    try {
        (void)engine::DumpJson(app::SampleAll(*gEngine, {path}));
    } catch (const app::WatchError& e) {
        (void)engine::DumpJson(nlohmann::json(e.what()));
    }
    return 0;
}
