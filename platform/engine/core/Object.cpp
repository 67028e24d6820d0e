/*
 * Gives each object a slot in a growing table and turns a handle back into a pointer by comparing
 * generations. Construction takes a slot and destruction retires it, both under a mutex; lookups
 * take no lock and rely on slots staying put once their chunk is published.
 */
#include "platform/engine/core/Object.h"

#include <array>
#include <atomic>
#include <cassert>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
namespace {

constexpr uint32_t kChunkBits = 12;
// The low 12 bits of an index pick the slot and the rest pick the chunk: index 5000 is slot 904 of
// chunk 1.
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kMaxChunks = 4096;  // 16 M objects

struct Slot {
    std::atomic<Object*> object{nullptr};
    std::atomic<uint32_t> generation{1};
};

struct Table {
    std::array<std::atomic<Slot*>, kMaxChunks> chunks{};
    std::vector<std::unique_ptr<Slot[]>> owned;
    std::vector<uint32_t> freeList;
    uint32_t next = 1;  // slot 0 stays empty
    uint32_t live = 0;
    std::mutex mutex;

    Slot& At(uint32_t index) {
        return chunks[index >> kChunkBits].load(
            std::memory_order_acquire)[index & (kChunkSize - 1)];
    }
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

Object::Object() {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = t.next++;
        const uint32_t chunk = index >> kChunkBits;
        assert(chunk < kMaxChunks && "object table full: more than 16 M live objects");
        if (!t.chunks[chunk].load(std::memory_order_relaxed)) {
            t.owned.emplace_back(new Slot[kChunkSize]);
            // Published only after its slots are built; the release pairs with the acquire in At,
            // so a lookup without the lock sees finished slots.
            t.chunks[chunk].store(t.owned.back().get(), std::memory_order_release);
        }
    }
    Slot& slot = t.At(index);
    slot.object.store(this, std::memory_order_release);
    handle_ = {index, slot.generation.load(std::memory_order_relaxed)};
    ++t.live;
}

// Runs after the destructors of derived classes, so the handle still resolves while those execute.
Object::~Object() {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    Slot& slot = t.At(handle_.index);
    slot.object.store(nullptr, std::memory_order_release);
    // Must precede reuse: the next object in this slot gets the new number, so old handles fail
    // the comparison in Resolve.
    slot.generation.fetch_add(1, std::memory_order_acq_rel);
    t.freeList.push_back(handle_.index);
    --t.live;
}

Object* Object::Resolve(ObjectHandle handle) {
    if (handle.index == 0) return nullptr;
    Slot& slot = TheTable().At(handle.index);
    if (slot.generation.load(std::memory_order_acquire) != handle.generation) return nullptr;
    return slot.object.load(std::memory_order_acquire);
}

uint32_t Object::LiveCount() {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    return t.live;
}

}  // namespace engine
