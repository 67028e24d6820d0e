#pragma once
// BreakableObject: an object with hit points that breaks at zero. Breaking frees the arrows stuck
// in it, swaps it for its pieces (the `brokenObject` template, placed where the object was, each
// piece's body pushed away from the centre) or, without pieces, just makes it disappear; the
// break effect and sound play where it stood, and the object is removed.

#include "kit/characters/DamageReceiver.h"
#include "kit/weapons/OneShotAudio.h"
#include "platform/engine/core/Template.h"

namespace kit {

class BreakableObject : public DamageReceiver {
    ENGINE_COMPONENT(BreakableObject, DamageReceiver)
public:
    static void Reflect(TypeBuilder<BreakableObject>& t);

    float hitPoints = 50;       ///< hit points left; breaks at 0 or below
    bool broken = false;        ///< set once, when it breaks
    TemplateRef brokenObject;   ///< the pieces; empty: the object just disappears
    float piecesForce = 1.5f;   ///< impulse on each piece's body away from the centre, N·s
    float piecesLifetime = 10;  ///< s of game time before the pieces go; 0 keeps them
    TemplateRef breakEffect;    ///< effect spawned where the object stood (may be empty)
    float effectLifetime = 3;   ///< s of game time
    OneShotSound breakSound;    ///< played where the object stood

    /// The arrow's call: takes `damage` hit points.
    void ApplyDamage(float damage);
    void ApplyDamage(const DamageHit& hit) override;
    bool Intact() const override { return !broken; }

    /// Breaks at once, whatever the hit points (also callable by name).
    void Break();

private:
    void ScatterPieces(SceneObject& spawned, const Vec3& centre) const;
};

}  // namespace kit
