/*
 * Exposes the control's enabled flag and its setter to the type system.
 */
#include "kit/controls/RigControl.h"

namespace kit {

void RigControl::Reflect(TypeBuilder<RigControl>& t) {
    t.Field("isEnabled", &RigControl::isEnabled)
        .Method("SetControlEnabled", &RigControl::SetControlEnabled);
}

}  // namespace kit
