#pragma once
// Wiring of the executable: every module's component classes, and the platform services a
// run needs.

#include <string>

namespace engine {
class Engine;
class InputSystem;
class Window;
}  // namespace engine

namespace app {

class ScriptRunner;

/// Registers every component class of the engine, the kit and the game (idempotent).
void RegisterAllTypes();

/// Sets up the platform facts of a headless run (screen size, silent devices).
void ConfigureHeadlessPlatform(engine::Engine& engine, int width, int height);

/// The sound of a headless run, for the next engine built: a silent device that still records
/// what is played, and only the clips a run plays made, when first played (most play a few).
void UseHeadlessSound();

/// Sets up the platform facts of windowed play.
void ConfigureWindowedPlatform(engine::Engine& engine, engine::Window& window);

/// Tells the input system the window's sizes: the drawable's pixels and the window's own.
void UpdateSizes(engine::Window& window, engine::InputSystem& input);

/// Puts the engine's renderer on the window and makes the interface's renderer with the driver
/// (the interface is laid out for the input system's screen: set it first); false, with
/// `error`, when the window cannot be drawn in.
bool AttachToWindow(engine::Engine& engine, engine::Window& window, std::string& error);

/// Adds the script commands of the UI toolkit and the touch rig (click, drag, press...).
void AddScriptCommands(ScriptRunner& runner);

/// Whether the game asked to end the run; nothing in it does yet, so this is always false. A
/// script's quit and an autoplay outcome end a headless run in its own loop.
bool RunFinished(engine::Engine& engine);

}  // namespace app
