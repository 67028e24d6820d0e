#pragma once
// CharacterAI: the mind of a non-player character. It belongs to a faction (1 is the player's
// friends), may be told to follow the player when the player uses it (`followOnUse`), tells
// whether the player stands behind it (`playerIsBehind`, which makes a melee hit a back-stab),
// and walks: a follower with a commanded point walks there and stops on it; a follower without
// one keeps within `followDistance` of the player. It joins the level's NPC registry at its
// first frame and leaves it when its character dies or it is removed.
//
// "Enabled" is the component's own enabled flag: a disabled AI does not walk, and the arrow and
// the use probe leave its character alone.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace kit {

using namespace engine;

class NpcRegistry;

class CharacterAI : public Component {
    ENGINE_COMPONENT(CharacterAI, Component)
public:
    static void Reflect(TypeBuilder<CharacterAI>& t);

    int factionNum = 1;           ///< 1: friendly to the player; 2 and above: hostile
    bool followOnUse = true;      ///< the use input makes it follow the player (or stop)
    bool followPlayer = false;    ///< follows the player now
    bool playerIsBehind = false;  ///< the player stands behind it (written every frame)
    float behindAngle = 60;       ///< half-angle of the cone behind its back, degrees
    float behindRange = 3;        ///< the player counts as behind only this close, m
    float walkSpeed = 2;          ///< m/s of game time
    float turnSpeed = 360;        ///< degrees per second of game time
    float stopDistance = 0.3f;    ///< a commanded point this close is reached, m
    float followDistance = 2.5f;  ///< a follower without a point keeps this close to the player, m
    bool dead = false;            ///< set by its character's death

    /// The use input's command: a follower stops following, anyone else with `followOnUse`
    /// starts (its commanded point is forgotten either way). Nothing for a dead character.
    void Use();
    /// Walk to `point` (a point on the ground, world). Only live followers obey; returns
    /// whether it took the command.
    bool GoTo(const Vec3& point);
    bool HasTarget() const { return hasTarget_; }
    const Vec3& Target() const { return target_; }
    /// Its character died: it stops, forgets its point and leaves the NPC registry.
    void Die();

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnRemove() override;

private:
    void UpdatePlayerIsBehind(const Vec3& playerPosition);
    /// Steps towards `point` on the ground plane; returns whether it is within `reach`.
    bool WalkTowards(const Vec3& point, float reach);
    void LeaveRegistry();

    Vec3 target_{0};
    bool hasTarget_ = false;
    Ref<NpcRegistry> registry_;
};

}  // namespace kit
