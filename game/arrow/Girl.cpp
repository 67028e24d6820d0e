#include "game/arrow/Girl.h"

namespace game {

void Girl::Reflect(engine::TypeBuilder<Girl>&) {
    // The girl's fields and her Kill method are registered by the class that is the girl.
}

}  // namespace game
