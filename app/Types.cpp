#include "app/Types.h"

#include "platform/engine/core/Engine.h"

namespace app {

void RegisterAllTypes() {}

void ConfigureHeadlessPlatform(engine::Engine&, int, int) {}

bool RunFinished(engine::Engine&) { return false; }

}  // namespace app
