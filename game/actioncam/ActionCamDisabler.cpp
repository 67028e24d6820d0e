/*
 * Ends the action camera when an arrow touches this object's trigger: the player looked up on the
 * first frame drops the cinema camera, leaves bullet time and restores the action camera's
 * transform.
 */
#include "game/actioncam/ActionCamDisabler.h"

#include <string>

#include "game/arrow/ArrowObject.h"
#include "game/core/ShotLog.h"
#include "game/core/Tags.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/TrailRenderer.h"

namespace game {

void ActionCamDisabler::Reflect(engine::TypeBuilder<ActionCamDisabler>& t) {
    t.Field("FPSPlayerComponent", &ActionCamDisabler::FPSPlayerComponent);
}

void ActionCamDisabler::OnFirstFrame() {
    FPSPlayerComponent = FindPlayer();
}

void ActionCamDisabler::OnTriggerContact(engine::Collider& other) {
    WriteLine("ActionCamDisabler with tag ", other.Tag());
    if (!other.Object().CompareTag(tags::kArrow)) return;
    FPSPlayer& player = *FPSPlayerComponent;
    ArrowObject* arrow = other.Object().GetComponent<ArrowObject>();
    // An object tagged as an arrow but without an ArrowObject has no shot to compare, so it skips
    // this block and still ends the camera.
    if (arrow) {
        // The trail goes off before the shot check, so an arrow of an earlier shot loses its trail
        // too.
        if (engine::TrailRenderer* trail = arrow->arrowTrail.Get()) trail->SetEnabled(false);
        // An arrow of an earlier shot does not end the camera of the shot that has the view.
        if (!player.ShotIsCurrent(arrow->shot)) return;
    }
    player.DisableCinemaCamPlayer();
    player.DeActivateBulletTime();
    player.RestoreActionCamTransform();
}

}  // namespace game
