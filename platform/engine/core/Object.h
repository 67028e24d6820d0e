#pragma once
// Object identity for everything a Ref can point at (scene objects and components).
//
// Every Object owns a slot in a process-wide table: {pointer, generation}. A Ref keeps the slot
// index and the generation it saw; destroying the object bumps the generation, so every Ref to
// it reads empty from then on. Slots live in fixed chunks that never move, so a worker thread
// that builds a scene can create objects while the main thread reads Refs.

#include <cstdint>

namespace engine {

struct ObjectHandle {
    uint32_t index = 0;  ///< 0 is never a live slot, so a zeroed handle is empty.
    uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle Handle() const { return handle_; }

    /// The live object of a handle, or null once it is destroyed.
    static Object* Resolve(ObjectHandle handle);

    /// Slots in use (for tests and leak checks).
    static uint32_t LiveCount();

private:
    ObjectHandle handle_;
};

}  // namespace engine
