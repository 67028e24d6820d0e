/*
 * Registers the arrow component by asking the engine for its type.
 */
#include "game/arrow/ArrowTypes.h"

#include "game/arrow/ArrowObject.h"

namespace game {

void RegisterArrowTypes() {
    engine::TypeOf<ArrowObject>();
}

}  // namespace game
