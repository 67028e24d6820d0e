/*
 * Decides at the first frame, from the scene number and the stored rating flag, whether a rate
 * prompt is due, then polls each frame until no shot owns the view. Opening shows the dialog,
 * switches off the rig's controls and claims the back key; both answers go through Close, which
 * undoes all three.
 */
#include "game/menus/RateInside.h"

#include "game/core/SettingsKeys.h"
#include "game/menus/RatePromptGate.h"
#include "game/menus/StoreLinks.h"
#include "kit/controls/RigInput.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchLookArea.h"
#include "kit/controls/TouchRig.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace game {

using namespace engine;

namespace {

/// Switches off every control of the active rig that responds now and keeps it in `held`.
void HoldRigControls(std::vector<Ref<kit::RigControl>>& held) {
    kit::TouchRig* rig = kit::TouchRig::Current();
    if (!rig) return;
    auto hold = [&held](kit::RigControl& control) {
        // A control that is already off is not recorded, so closing the prompt cannot switch on
        // something that other code had disabled.
        if (!control.isEnabled) return;
        control.isEnabled = false;
        held.emplace_back(&control);
    };
    for (kit::TouchButton* button : rig->Buttons()) hold(*button);
    for (kit::TouchLookArea* area : rig->LookAreas()) hold(*area);
}

void ReleaseRigControls(std::vector<Ref<kit::RigControl>>& held) {
    for (const Ref<kit::RigControl>& control : held) {
        // The reference is tested because a control may have gone while the prompt was up.
        if (control) control->isEnabled = true;
    }
    held.clear();
}

}  // namespace

void RateInside::Reflect(TypeBuilder<RateInside>& t) {
    t.Field("RateDialog", &RateInside::RateDialog)
        .Method("RateUs", &RateInside::RateUs)
        .Method("RateLater", &RateInside::RateLater);
}

bool RateInside::ShowsIn(int scene, int rated) {
    const bool untilRated = scene == 5 || scene == 15 || scene == 30;
    const bool always = scene == 40 || scene == 50 || scene == 60 || scene == 70;
    // With rated at 1, scene 15 gives false and scene 40 still gives true.
    return (untilRated && rated != 1) || always;
}

void RateInside::OnFirstFrame() {
    const int scene = Game().ActiveScene().Number();
    const int rated = Game().Settings().GetInt(keys::kRated, 0);
    // Hidden before the test, so the dialog also stays down while a due prompt waits for a shot.
    RateDialog->SetActive(false);
    if (!ShowsIn(scene, rated)) return;
    waiting_ = true;
    // Tries at once, so without a shot in the way the prompt opens in this same step.
    OnFrame();
}

void RateInside::OnFrame() {
    if (!waiting_ || ShotOwnsView()) return;
    waiting_ = false;
    Open();
}

void RateInside::OnRemove() {
    if (backToken_ != 0) kit::RigInput::Get().RemoveBackHandler(backToken_);
    backToken_ = 0;
}

void RateInside::RateUs() {
    Close();
    Game().Settings().SetInt(keys::kRated, 1);
    store::OpenBuildUrl(store::kStoreUrlKey);
}

void RateInside::RateLater() {
    Close();
}

void RateInside::Open() {
    RateDialog->SetActive(true);
    HoldRigControls(held_);
    // A nonzero token means the claim is already held; a second push would lose the first token.
    if (backToken_ == 0) {
        Ref<RateInside> self = this;
        backToken_ = kit::RigInput::Get().PushBackHandler(*this, [self] {
            if (self) self->RateLater();
        });
    }
}

void RateInside::Close() {
    waiting_ = false;
    RateDialog->SetActive(false);
    ReleaseRigControls(held_);
    if (backToken_ != 0) kit::RigInput::Get().RemoveBackHandler(backToken_);
    backToken_ = 0;
}

}  // namespace game
