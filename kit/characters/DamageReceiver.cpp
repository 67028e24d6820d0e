/*
 * Gives the abstract base an empty reflection, as it holds no fields.
 */
#include "kit/characters/DamageReceiver.h"

namespace kit {

void DamageReceiver::Reflect(TypeBuilder<DamageReceiver>&) {}

}  // namespace kit
