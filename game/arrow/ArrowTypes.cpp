/*
 * Registers the module's components by asking the engine for each one's type.
 */
#include "game/arrow/ArrowTypes.h"

#include "game/arrow/ArrowObject.h"
#include "game/arrow/Girl.h"

namespace game {

void RegisterArrowTypes() {
    engine::TypeOf<ArrowObject>();
    engine::TypeOf<Girl>();
}

}  // namespace game
