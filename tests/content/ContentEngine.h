#pragma once
// A headless engine over the real content, with every component class the executable knows (the
// engine modules', the kit's and the game's), on the manual clock and a 1280 × 720 screen.

#include <memory>

#include "platform/engine/core/Engine.h"

namespace contenttest {

std::unique_ptr<engine::Engine> MakeContentEngine();

}  // namespace contenttest
