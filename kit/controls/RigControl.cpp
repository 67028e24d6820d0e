/*
 * Binds the control's two flags and its setter by name; `Responsive` is derived and left out.
 */
#include "kit/controls/RigControl.h"

namespace kit {

void RigControl::Reflect(TypeBuilder<RigControl>& t) {
    t.Field("isEnabled", &RigControl::isEnabled)
        .Field("offered", &RigControl::offered)
        .Method("SetControlEnabled", &RigControl::SetControlEnabled);
}

}  // namespace kit
