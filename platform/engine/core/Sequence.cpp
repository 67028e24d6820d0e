/*
 * Runs coroutines that wait for frames, times or child sequences, and pools the memory of their
 * frames. The outermost promise points to the innermost active coroutine, its leaf: awaiting a
 * child moves the leaf down, and finishing moves it back to the parent. Waits take their start
 * from a shared clock, so whoever drives sequences must keep that clock in step with the values
 * passed to Ready and Resume.
 */
#include "platform/engine/core/Sequence.h"

#include <array>
#include <cassert>
#include <new>

#include "platform/engine/core/Time.h"

namespace engine {
namespace {

// Frame pool: free lists per size class. Frames of larger sequences fall back to the heap.
constexpr std::array<std::size_t, 4> kClassSizes = {256, 512, 1024, 2048};

// Laid over the memory of a released frame, so the free lists need no storage of their own.
struct FreeBlock {
    FreeBlock* next;
};

struct FramePool {
    std::array<FreeBlock*, kClassSizes.size()> free{};
    Sequence::PoolStats stats;
    ~FramePool() {
        for (FreeBlock*& head : free) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};

// One pool serves all sequences without locking, so frames must not be created or destroyed on
// several threads at once.
FramePool& Pool() {
    static FramePool pool;
    return pool;
}

// Picks the smallest class that fits: 300 bytes gives 1 (512), and 2049 gives -1, meaning the
// heap.
int ClassOf(std::size_t size) {
    for (std::size_t i = 0; i < kClassSizes.size(); ++i) {
        if (size <= kClassSizes[i]) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

SequenceClock& CurrentSequenceClock() {
    static SequenceClock clock;
    return clock;
}

void* Sequence::promise_type::operator new(std::size_t size) {
    FramePool& pool = Pool();
    ++pool.stats.live;
    const int c = ClassOf(size);
    if (c < 0) {
        ++pool.stats.heap;
        return ::operator new(size);
    }
    ++pool.stats.pooled;
    if (FreeBlock* block = pool.free[c]) {
        pool.free[c] = block->next;
        return block;
    }
    // Allocates the full class size, not `size`, so any later frame of the class can reuse the
    // block.
    return ::operator new(kClassSizes[c]);
}

void Sequence::promise_type::operator delete(void* p, std::size_t size) noexcept {
    FramePool& pool = Pool();
    --pool.stats.live;
    const int c = ClassOf(size);
    if (c < 0) {
        ::operator delete(p);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = pool.free[c];
    pool.free[c] = block;
}

Sequence::PoolStats Sequence::Stats() {
    return Pool().stats;
}

Sequence Sequence::promise_type::get_return_object() {
    return Sequence(Handle::from_promise(*this));
}

// The finished frame stays suspended, so the parent can still read its exception and then destroy
// it. Clearing the parent's wait lets it go on within the same Resume.
std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    p.done = true;
    // A child hands control back to its parent through the root's trampoline (no recursion:
    // g++ 12 below -O2 does not turn symmetric transfer into a tail call).
    if (p.parent) {
        p.parent.promise().kind = WaitKind::None;
        p.root->leaf = p.parent;
    }
    return std::noop_coroutine();
}

Sequence::promise_type::WaitAwaiter Sequence::promise_type::await_transform(NextFrame) {
    kind = WaitKind::NextFrame;
    sinceFrame = CurrentSequenceClock().frame;
    return {this};
}

// A wait of 0.5 begun at game time 10 ends at 10.5, less the epsilon. The frame is stored too, so
// even a zero wait lasts until a later frame.
Sequence::promise_type::WaitAwaiter Sequence::promise_type::await_transform(WaitGame w) {
    kind = WaitKind::Game;
    sinceFrame = CurrentSequenceClock().frame;
    until = CurrentSequenceClock().game + w.seconds;
    return {this};
}

Sequence::promise_type::WaitAwaiter Sequence::promise_type::await_transform(WaitReal w) {
    kind = WaitKind::Real;
    sinceFrame = CurrentSequenceClock().frame;
    until = CurrentSequenceClock().real + w.seconds;
    return {this};
}

Sequence::promise_type::ChildAwaiter Sequence::promise_type::await_transform(Sequence&& child) {
    kind = WaitKind::Child;
    return {this, child.Release()};
}

std::coroutine_handle<> Sequence::promise_type::ChildAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& c = child.promise();
    c.parent = h;
    // Sharing the root lets a child at any depth move the one leaf that Resume follows.
    c.root = self->root;
    // The child has not started yet (initial suspend): the trampoline starts it at once.
    c.kind = WaitKind::None;
    self->root->leaf = child;
    return std::noop_coroutine();
}

// Rethrows the child's exception inside the parent's body. The exception pointer is copied first
// because it lives in the child's frame, and the handle is cleared so the destructor does not
// destroy that frame twice.
void Sequence::promise_type::ChildAwaiter::await_resume() {
    self->kind = WaitKind::None;
    if (child && child.promise().exception) {
        std::exception_ptr e = child.promise().exception;
        child.destroy();
        child = {};
        std::rethrow_exception(e);
    }
}

// The awaiter lives in the parent's frame, so destroying a waiting parent destroys its child too,
// and so on down the chain.
Sequence::promise_type::ChildAwaiter::~ChildAwaiter() {
    if (child) child.destroy();
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

namespace {
bool WaitOver(const Sequence::promise_type& p, uint64_t frame, double game, double real) {
    switch (p.kind) {
        case Sequence::WaitKind::None:
            return true;
        case Sequence::WaitKind::NextFrame:
            return frame > p.sinceFrame;
        case Sequence::WaitKind::Game:
            return frame > p.sinceFrame && game >= p.until - Time::kWaitEpsilon;
        case Sequence::WaitKind::Real:
            return frame > p.sinceFrame && real >= p.until - Time::kWaitEpsilon;
        case Sequence::WaitKind::Child:
            return false;
    }
    return false;
}
}  // namespace

bool Sequence::Ready(uint64_t frame, double game, double real) const {
    if (Done()) return false;
    const promise_type& root = handle_.promise();
    // The leaf is unset until the first Resume, so an unstarted sequence is judged by its own
    // promise.
    const Handle leaf = root.leaf ? root.leaf : handle_;
    return WaitOver(leaf.promise(), frame, game, real);
}

// One call may run several coroutines, as when a child ends without waiting and its parent goes
// on. The sequence must hold a coroutine; a finished one returns at once.
void Sequence::Resume(uint64_t frame, double game, double real) {
    promise_type& root = handle_.promise();
    if (!root.leaf) root.leaf = handle_;
    while (!root.done) {
        Handle leaf = root.leaf;
        if (!WaitOver(leaf.promise(), frame, game, real)) return;
        leaf.promise().kind = WaitKind::None;
        leaf.resume();
        // The leaf suspended on a wait (or the root finished): stop. It started a child or
        // finished into its parent: the loop goes on with the new leaf, which is ready at once.
        if (root.leaf == leaf) return;
    }
}

}  // namespace engine
