#pragma once
// The UI module's component classes, registered so scene files can name them.

namespace engine {

/// Registers Widget, Label, Sprite, Button, Slider, ProgressBar, ScrollView, Tween,
/// AlphaTween, ScaleTween and Rotator with the type registry (idempotent). Call it once at
/// start-up, before loading scenes.
void RegisterUiTypes();

}  // namespace engine
