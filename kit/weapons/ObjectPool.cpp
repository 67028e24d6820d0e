/*
 * Recycles template instances so that spawning normally means waking a sleeping object. Fill
 * builds members_ once, with one list for each entry of `pools` under the same index. Spawn then
 * replaces destroyed members, picks one, places it and activates it, and Return parks it again.
 * Whether a member is free is read from its active flag; the hand-out serial only ranks the ones
 * that are out.
 */
#include "kit/weapons/ObjectPool.h"

#include <algorithm>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"

namespace kit {

Ref<ObjectPool> ObjectPool::instance_;

void ObjectPool::Reflect(TypeBuilder<ObjectPool>& t) {
    t.Field("pools", &ObjectPool::pools);
}

ObjectPool* ObjectPool::Find() {
    // The Ref reads as null once its pool is gone; the scene search then takes over, and its
    // result is not stored.
    if (ObjectPool* pool = instance_.Get()) return pool;
    if (Engine* engine = Engine::TryCurrent()) return engine->FindComponent<ObjectPool>();
    return nullptr;
}

void ObjectPool::OnCreate() {
    instance_ = this;
}

void ObjectPool::OnFirstFrame() {
    Fill();
}

void ObjectPool::OnRemove() {
    // An older pool going away must not clear the entry of a newer one that has taken its place.
    if (instance_ == this) instance_.Reset();
}

void ObjectPool::Fill() {
    if (filled_) return;
    // Raised before the members are made, so a call that comes back into the pool meanwhile does
    // not start a second fill.
    filled_ = true;
    members_.assign(pools.size(), {});
    for (int index = 0; index < PoolCount(); ++index) {
        // Sizes set from code do not pass the codec's check, hence the floor of 1.
        const int size = std::max(pools[index].size, 1);
        for (int i = 0; i < size; ++i) {
            SceneObject* member = MakeMember(index);
            // Stops at the first failure: a pool of 12 with a bad template gives one error line,
            // not 12.
            if (!member) break;
            members_[index].push_back({Ref<SceneObject>(member), 0});
        }
    }
}

bool ObjectPool::ValidIndex(int index, const char* call) const {
    if (index >= 0 && index < PoolCount()) return true;
    ErrorLog::Write(fmt::format("ObjectPool {}: {} asked for pool {}, but it has pools 0..{}",
                                Path(), call, index, PoolCount() - 1));
    return false;
}

SceneObject* ObjectPool::MakeMember(int index) {
    const TemplateRef& prefab = pools[index].prefab;
    if (prefab.Empty()) {
        ErrorLog::Write(fmt::format("ObjectPool {}: pool {} names no template", Path(), index));
        return nullptr;
    }
    try {
        SceneObject& member = Engine::Current().Instantiate(prefab, &GetTransform());
        member.SetActive(false);
        return &member;
    } catch (const std::exception& e) {
        ErrorLog::Write(fmt::format("ObjectPool {}: pool {} cannot make its template: {}", Path(),
                                    index, e.what()));
        return nullptr;
    }
}

void ObjectPool::ReplaceLost(int index) {
    for (Member& m : members_[index]) {
        // The slot is refilled in place, so the list keeps its length. If making the member fails,
        // the slot stays empty and is tried again at the next Spawn.
        if (m.object) continue;
        // The member went down with something it was stuck in; a fresh one keeps the pool full.
        if (SceneObject* fresh = MakeMember(index)) m = {Ref<SceneObject>(fresh), 0};
    }
}

ObjectPool::Member* ObjectPool::NextMember(int index) {
    Member* oldest = nullptr;
    for (Member& m : members_[index]) {
        SceneObject* o = m.object.Get();
        if (!o) continue;
        if (!o->ActiveSelf()) return &m;
        // With serials 7, 3 and 9 all out, the member with 3 is chosen. Null comes back only when
        // no slot holds an object.
        if (!oldest || m.handedOut < oldest->handedOut) oldest = &m;
    }
    return oldest;
}

void ObjectPool::Park(SceneObject& object) {
    // Moving the object under the pool keeps it from being destroyed along with whatever it was
    // attached to.
    object.GetTransform().SetParent(&GetTransform(), true);
    object.SetActive(false);
}

SceneObject* ObjectPool::Spawn(int index, const Vec3& position, const Quat& rotation) {
    Fill();
    if (!ValidIndex(index, "Spawn")) return nullptr;
    ReplaceLost(index);
    Member* m = NextMember(index);
    if (!m) return nullptr;
    SceneObject& object = *m->object;
    // Every member is out: the one handed out longest ago comes back first, so it leaves
    // whatever it was stuck in and its sequences end before it flies again.
    if (object.ActiveSelf()) Park(object);
    // Placement and serial are set before activation, so activation steps see the new position and
    // a nested Spawn sees this member as the newest.
    object.GetTransform().SetPositionAndRotation(position, rotation);
    m->handedOut = nextSerial_++;
    object.SetActive(true);
    return &object;
}

void ObjectPool::Return(int index, SceneObject& object) {
    Fill();
    // Parking comes before the checks, so the object leaves the level even when the index is
    // wrong.
    Park(object);
    if (!ValidIndex(index, "Return")) return;
    auto& list = members_[index];
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Member& m) { return m.object.Get() == &object; });
    if (it == list.end()) {
        ErrorLog::Write(
            fmt::format("ObjectPool {}: {} was returned to pool {}, which it is not a "
                        "member of",
                        Path(), object.Path(), index));
        return;
    }
    it->handedOut = 0;
}

std::vector<SceneObject*> ObjectPool::Members(int index) const {
    std::vector<SceneObject*> out;
    // Bounded by members_ and not by `pools`: before the fill this gives an empty list instead of
    // reading past the end.
    if (index < 0 || index >= static_cast<int>(members_.size())) return out;
    for (const Member& m : members_[index]) {
        if (SceneObject* o = m.object.Get()) out.push_back(o);
    }
    return out;
}

int ObjectPool::FreeCount(int index) const {
    int free = 0;
    for (SceneObject* o : Members(index)) free += o->ActiveSelf() ? 0 : 1;
    return free;
}

}  // namespace kit

namespace engine {

void FieldCodec<kit::PoolEntry>::Read(const Json& j, kit::PoolEntry& v, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("template")) throw FieldError(Expected());
    FieldCodec<TemplateRef>::Read(j.at("template"), v.prefab, ctx);
    // Set explicitly because `v` may carry an earlier size when the key is left out.
    v.size = 1;
    if (j.contains("size")) {
        FieldCodec<int>::Read(j.at("size"), v.size, ctx);
        if (v.size < 1) throw FieldError(Expected());
    }
}

Json FieldCodec<kit::PoolEntry>::Write(const kit::PoolEntry& v) {
    return Json{{"template", FieldCodec<TemplateRef>::Write(v.prefab)}, {"size", v.size}};
}

}  // namespace engine
