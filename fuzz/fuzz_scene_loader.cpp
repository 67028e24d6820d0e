// Fuzzes the scene and template loader: the input is the text of a content file. It is loaded
// as a scene file, and as the template "Fuzz" that a one-object scene instances, inside a copy of
// the real content (so it can instance the game's own templates, itself, or loop). Every input
// must end in a built scene or a LoadError; anything else (a crash, a hang, an exception of
// another kind) is a fault.
#include <fmt/format.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/Types.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneBuilder.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

fs::path gContent;

// Builds a scene from `doc` without waking it (no component step runs), then drops it.
void Build(engine::Engine& e, const std::string& file, const Json& doc) {
    try {
        engine::SceneBuilder builder(e, file, doc, "Fuzz", 0);
        while (!builder.Done()) builder.Step(1 << 20);
        builder.TakeScene();
    } catch (const engine::LoadError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::ErrorLog::SetEchoToStderr(false);
    app::RegisterAllTypes();
    gContent = fs::temp_directory_path() / fmt::format("arrowtime-fuzz-content-{}", getpid());
    fs::remove_all(gContent);
    fs::copy(std::string(ARROWTIME_SOURCE_DIR) + "/content", gContent, fs::copy_options::recursive);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(gContent, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string templateFile = (gContent / "templates" / "Fuzz.json").string();
    std::ofstream(templateFile, std::ios::binary | std::ios::trunc) << text;
    // A fresh engine each time: its template cache must hold this input's "Fuzz".
    engine::EngineOptions options;
    options.contentRoot = gContent.string();
    engine::Engine e(std::move(options));
    try {
        Build(e, "fuzz.json", engine::ParseContentJson(text, "fuzz.json"));
    } catch (const engine::LoadError&) {
    }
    Build(e, "instance.json", Json{{"objects", Json::array({Json{{"template", "Fuzz"}}})}});
    return 0;
}
