// Fuzzes the input-script parser: the input is a script's text. Every line is checked as a run
// checks it before its first frame; a script that passes then runs for a few frames against a
// small scene with an interface, so commands meet real objects, or none.
#include <fmt/format.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "app/Script.h"
#include "app/Types.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/JsonText.h"
#include "platform/engine/core/Log.h"

namespace {

constexpr int kFrames = 12;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::ErrorLog::SetEchoToStderr(false);
    app::RegisterAllTypes();
    // As a headless run (making every clip for each input would take seconds at this build's
    // speed).
    app::UseHeadlessSound();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    app::ScriptRunner runner(app::ParseScript(in));
    app::AddScriptCommands(runner);
    if (const auto error = runner.Check()) {
        (void)engine::DumpJson(nlohmann::json(*error));
        return 0;
    }
    engine::EngineOptions options;
    options.contentRoot = std::string(ARROWTIME_SOURCE_DIR) + "/tests/fixtures";
    options.clock = std::make_unique<engine::ManualClock>(1.0 / 60);
    engine::Engine e(std::move(options));
    app::ConfigureHeadlessPlatform(e, 1280, 720);
    e.StartScene("Plain");
    for (int frame = 1; frame <= kFrames && !runner.Error() && !runner.QuitRequested(); ++frame) {
        runner.BeforeFrame(e, frame / 60.0);
        for (const std::string& cmd : runner.TakeExecuted())
            (void)engine::DumpJson(nlohmann::json(cmd));
        e.Frame();
        (void)e.TakeLoadError();
    }
    return 0;
}
