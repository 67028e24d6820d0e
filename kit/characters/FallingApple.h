#pragma once
// FallingApple: fruit hanging in a tree on a kinematic body. Any hit makes it fall: its body
// turns dynamic with gravity (a body is added if it has none) and it drops, arrows in it and
// all. The amount of the hit does not matter.

#include "kit/characters/DamageReceiver.h"
#include "kit/weapons/OneShotAudio.h"

namespace kit {

class FallingApple : public DamageReceiver {
    ENGINE_COMPONENT(FallingApple, DamageReceiver)
public:
    static void Reflect(TypeBuilder<FallingApple>& t);

    bool fallen = false;     ///< set once, when it starts to fall
    OneShotSound fallSound;  ///< played where it hung

    /// The arrow's call: the apple falls.
    void ApplyDamage();
    void ApplyDamage(const DamageHit& hit) override;
    bool Intact() const override { return !fallen; }
};

}  // namespace kit
