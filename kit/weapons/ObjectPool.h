#pragma once
// ObjectPool: pools of reusable objects by index (the arrow pool is one of them). Each pool holds
// instances of one template, made when the pool fills at its first frame (or at the first call
// that needs it). Spawn hands out an inactive member at a placement; Return takes a member back:
// re-parented under the pool object and deactivated. Members are never destroyed by the pool.
//
// Two things keep a pool at its size while members are out in the level:
//  - a member that was destroyed (with an object it was stuck in) is replaced by a fresh
//    instance the next time its pool hands one out;
//  - when every member is out, the one handed out longest ago is taken back and handed out
//    again.

#include <cstdint>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Template.h"

namespace kit {

using namespace engine;

/// One pool as authored: {"template": "Arrow", "size": 12}.
struct PoolEntry {
    TemplateRef prefab;  ///< the template every member is an instance of
    int size = 1;        ///< members made at start, at least 1
};

}  // namespace kit

template <>
struct engine::FieldCodec<kit::PoolEntry> {
    static const char* Expected() {
        return "an object {\"template\": a template name, \"size\": a whole number of at least 1}";
    }
    static void Read(const Json& j, kit::PoolEntry& v, LoadContext& ctx);
    static Json Write(const kit::PoolEntry& v);
};

namespace kit {

class ObjectPool : public Component {
    ENGINE_COMPONENT(ObjectPool, Component)
public:
    static void Reflect(TypeBuilder<ObjectPool>& t);

    /// The pools, by index (authored).
    std::vector<PoolEntry> pools;

    /// The level's pool: the last one created that still exists, else the first live one in
    /// the scene; null when there is none.
    static ObjectPool* Find();

    /// Makes every pool's members (inactive, under this object). Runs once; later calls do
    /// nothing. Called by the first-frame step, and by Spawn and Return if they come first.
    void Fill();

    /// Hands out a member of pool `index` placed at `position` and `rotation` (world) and
    /// activated (its activation steps run before this returns). Null, with an error line, when
    /// the pool does not exist or its template cannot be instantiated.
    SceneObject* Spawn(int index, const Vec3& position, const Quat& rotation);
    /// Takes `object` back into pool `index`: re-parents it under this object, keeping its world
    /// placement, and deactivates it. An object that is not a member of that pool is still
    /// parked and deactivated, with an error line (it will not be handed out).
    void Return(int index, SceneObject& object);

    /// Members of pool `index` as they are now (destroyed ones are skipped); empty for a pool
    /// that does not exist.
    std::vector<SceneObject*> Members(int index) const;
    /// Members of pool `index` that are in the pool, ready to be handed out.
    int FreeCount(int index) const;
    /// Number of pools.
    int PoolCount() const { return static_cast<int>(pools.size()); }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnRemove() override;

private:
    struct Member {
        Ref<SceneObject> object;
        uint64_t handedOut = 0;  ///< hand-out serial; 0 while in the pool
    };

    bool ValidIndex(int index, const char* call) const;
    /// A new inactive member of pool `index` parked under this object, or null on failure.
    SceneObject* MakeMember(int index);
    /// Replaces members destroyed since the last call.
    void ReplaceLost(int index);
    /// The member to hand out next: a free one, else the one handed out longest ago.
    Member* NextMember(int index);
    void Park(SceneObject& object);

    std::vector<std::vector<Member>> members_;
    uint64_t nextSerial_ = 1;
    bool filled_ = false;

    static Ref<ObjectPool> instance_;
};

}  // namespace kit
