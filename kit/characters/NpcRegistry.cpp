/*
 * Holds the level's characters as references that read empty once their target is destroyed.
 * Register and Unregister sweep out the empty ones as they change the list, while Characters skips
 * them and hands out plain pointers for immediate use.
 */
#include "kit/characters/NpcRegistry.h"

#include <algorithm>

#include "kit/characters/CharacterAI.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace kit {

void NpcRegistry::Reflect(TypeBuilder<NpcRegistry>& t) {
    t.Field("Npcs", &NpcRegistry::Npcs);
}

NpcRegistry* NpcRegistry::Find() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    if (SceneObject* manager = engine->FindObject(kObjectName)) {
        if (NpcRegistry* registry = manager->GetComponent<NpcRegistry>()) return registry;
    }
    return engine->FindComponent<NpcRegistry>();
}

// Registering the same character twice keeps a single entry.
void NpcRegistry::Register(CharacterAI& ai) {
    std::erase_if(Npcs, [](const Ref<CharacterAI>& r) { return !r; });
    if (std::find(Npcs.begin(), Npcs.end(), &ai) == Npcs.end()) Npcs.emplace_back(&ai);
}

void NpcRegistry::Unregister(CharacterAI& ai) {
    std::erase_if(Npcs, [&](const Ref<CharacterAI>& r) { return !r || r.Get() == &ai; });
}

std::vector<CharacterAI*> NpcRegistry::Characters() const {
    std::vector<CharacterAI*> out;
    for (const Ref<CharacterAI>& r : Npcs) {
        if (CharacterAI* ai = r.Get()) out.push_back(ai);
    }
    return out;
}

int NpcRegistry::MoveFollowers(const Vec3& point) {
    int moved = 0;
    // Characters() returns a separate list, so a GoTo that registers or unregisters someone can't
    // disturb this loop. Who counts as moved is decided by GoTo's result alone.
    for (CharacterAI* ai : Characters()) moved += ai->GoTo(point) ? 1 : 0;
    return moved;
}

}  // namespace kit
