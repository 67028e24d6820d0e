#include "kit/Projectile.h"

namespace kit {

void Projectile::Reflect(TypeBuilder<Projectile>&) {
    // A projectile's fields are the game's, registered by the class that implements it.
}

}  // namespace kit
