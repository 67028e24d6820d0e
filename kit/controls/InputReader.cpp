/*
 * Holds one frame's worth of player input, copied from the touch rig into plain fields that other
 * components read. RigInput drives it: the reader registers while active, and ReadFrom rebuilds
 * every field from nothing, so no press carries over from the frame before.
 */
#include "kit/controls/InputReader.h"

#include "kit/controls/RigInput.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchLookArea.h"
#include "kit/controls/TouchRig.h"

namespace kit {

void InputReader::Reflect(TypeBuilder<InputReader>& t) {
    t.Field("pausePress", &InputReader::pausePress)
        .Field("bulletTimePress", &InputReader::bulletTimePress)
        .Field("zoomHold", &InputReader::zoomHold)
        .Field("zoomPress", &InputReader::zoomPress)
        .Field("useHold", &InputReader::useHold)
        .Field("usePress", &InputReader::usePress)
        .Field("fireHold", &InputReader::fireHold)
        .Field("firePress", &InputReader::firePress)
        .Field("fireRelease", &InputReader::fireRelease)
        .Field("lookX", &InputReader::lookX)
        .Field("lookY", &InputReader::lookY)
        .Field("readFromRig", &InputReader::readFromRig);
}

// Resets the values only; readFromRig keeps its setting.
void InputReader::Clear() {
    pausePress = bulletTimePress = false;
    zoomHold = zoomPress = false;
    useHold = usePress = false;
    fireHold = firePress = fireRelease = false;
    lookX = lookY = 0;
}

void InputReader::ReadFrom(const TouchRig* rig) {
    // Clearing comes before the null check, so a missing rig, or a rig without one of the buttons,
    // leaves those fields false rather than stale.
    Clear();
    if (!rig) return;
    if (const TouchButton* b = rig->FindButton(TouchButton::kPause)) pausePress = b->WentDown();
    if (const TouchButton* b = rig->FindButton(TouchButton::kBulletTime))
        bulletTimePress = b->WentDown();
    if (const TouchButton* b = rig->FindButton(TouchButton::kZoom)) {
        zoomHold = b->IsHeld();
        zoomPress = b->WentDown();
    }
    if (const TouchButton* b = rig->FindButton(TouchButton::kUse)) {
        useHold = b->IsHeld();
        usePress = b->WentDown();
    }
    if (const TouchButton* b = rig->FindButton(TouchButton::kFire)) {
        fireHold = b->IsHeld();
        firePress = b->WentDown();
        fireRelease = b->WentUp();
    }
    // The areas add up, so deltas of 2 and 3 degrees in one frame give a turn of 5.
    for (const TouchLookArea* area : rig->LookAreas()) {
        lookX += area->FrameDelta().x;
        lookY += area->FrameDelta().y;
    }
}

void InputReader::OnCreate() {
    RigInput::Get();
}

void InputReader::OnActivate() {
    RigInput::Get().Register(*this);
}

void InputReader::OnDeactivate() {
    // The engine or the service may already be gone at shutdown; then there is nothing to
    // unregister from.
    if (Engine* engine = Engine::TryCurrent()) {
        if (auto* rigInput = engine->FindService<RigInput>()) rigInput->Unregister(*this);
    }
    // An inactive reader gets no more updates through its registration, so a held button would
    // stay held. Fields driven from code are left as written.
    if (readFromRig) Clear();
}

}  // namespace kit
