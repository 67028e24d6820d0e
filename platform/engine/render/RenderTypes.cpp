/*
 * Asks for the type of each listed render component, which enters it in the type registry. A new
 * component class in this module needs its own line here, so that scenes can name it before other
 * code has used its type.
 */
#include "platform/engine/render/RenderTypes.h"

#include "platform/engine/render/Billboard.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/ScreenFade.h"
#include "platform/engine/render/ScreenImage.h"
#include "platform/engine/render/ScreenText.h"
#include "platform/engine/render/TrailRenderer.h"

namespace engine {

void RegisterRenderTypes() {
    TypeOf<Camera>();
    TypeOf<MeshRenderer>();
    TypeOf<Light>();
    TypeOf<RenderSettings>();
    TypeOf<TrailRenderer>();
    TypeOf<ParticleSystem>();
    TypeOf<ScreenImage>();
    TypeOf<ScreenText>();
    TypeOf<ScreenFade>();
    TypeOf<Billboard>();
}

}  // namespace engine
