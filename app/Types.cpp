#include "app/Types.h"

#include "app/Script.h"
#include "platform/engine/core/Engine.h"

namespace app {

void RegisterAllTypes() {}

void ConfigureHeadlessPlatform(engine::Engine&, int, int) {}

void AddScriptCommands(ScriptRunner&) {}

bool RunFinished(engine::Engine&) { return false; }

}  // namespace app
