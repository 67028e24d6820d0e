/*
 * Builds a headless engine for content tests: registers the types, hands the engine its options,
 * then configures the platform on it.
 */
#include "tests/content/ContentEngine.h"

#include "app/Types.h"
#include "tests/content/ContentFiles.h"

namespace contenttest {

std::unique_ptr<engine::Engine> MakeContentEngine() {
    app::RegisterAllTypes();
    engine::EngineOptions options;
    options.contentRoot = ContentRoot();
    // At 1/60 s a step, 60 frames make one second of engine time, however fast the test runs.
    options.clock = std::make_unique<engine::ManualClock>(1.0 / 60);
    auto e = std::make_unique<engine::Engine>(std::move(options));
    app::ConfigureHeadlessPlatform(*e, 1280, 720);
    return e;
}

}  // namespace contenttest
