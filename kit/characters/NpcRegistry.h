#pragma once
// NpcRegistry: the level's list of non-player characters, on the object named "NPC Manager".
// Characters join at their first frame and leave when they die or go away. The player's use
// input sends the following characters to a point on the ground through it.

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace kit {

using namespace engine;

class CharacterAI;

class NpcRegistry : public Component {
    ENGINE_COMPONENT(NpcRegistry, Component)
public:
    static void Reflect(TypeBuilder<NpcRegistry>& t);

    /// The name of the object that carries the level's registry.
    static constexpr const char* kObjectName = "NPC Manager";

    /// The registered characters (destroyed ones read empty until the next change).
    std::vector<Ref<CharacterAI>> Npcs;

    /// The level's registry: on the object named kObjectName, else the first in the scene.
    static NpcRegistry* Find();

    void Register(CharacterAI& ai);
    void Unregister(CharacterAI& ai);
    /// Live, registered characters now.
    std::vector<CharacterAI*> Characters() const;

    /// Sends every live following character to `point` (world, on the ground). Returns how
    /// many took the command.
    int MoveFollowers(const Vec3& point);
};

}  // namespace kit
