#pragma once
// The script commands that act through the UI toolkit's own pointer routing: `click OBJECT`
// and `drag OBJECT VALUE`. A button or slider that is covered, clipped out of its scroll
// view, disabled or inactive takes nothing, exactly as for a player's finger.

namespace app {

class ScriptRunner;

/// The pointer id the UI commands press with (apart from any `pointer` a script uses).
constexpr int kScriptUiPointer = 100;

void AddUiScriptCommands(ScriptRunner& runner);

}  // namespace app
