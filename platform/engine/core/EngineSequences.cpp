// Engine: timed sequences (start, resume, stop, reap) and delayed calls and destroys by game
// time.

#include "platform/engine/core/Engine.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/core/Log.h"

namespace engine {

// Takes over the coroutine and runs its first stretch before returning, so the body's opening code
// does not wait for the next RunSequences.
void Engine::StartSequence(Component& owner, Sequence sequence) {
    if (!sequence.Valid()) return;
    if (!owner.live_) {
        // As on a deactivated object: a sequence needs a live owner.
        ErrorLog::Warn(fmt::format(
            "{}: {}: a sequence was started on an inactive or disabled component; it does not run",
            owner.Object().Path(), owner.Type().name));
        return;
    }
    sequences_.push_back({sequence.Release(), &owner, owner.Handle()});
    // Counted before the first run, because a body that finishes straight away goes through
    // DestroyEntry, which takes the count down again.
    ++owner.sequences_;
    ResumeSequence(sequences_.size() - 1);
}

void Engine::ResumeSequence(size_t index) {
    // The entry may move while the body runs (it can start sequences): keep the handle.
    const Sequence::Handle h = sequences_[index].handle;
    Component* owner = sequences_[index].owner;
    sequences_[index].running = true;
    // The view only borrows the coroutine. Release below hands it back, so that the view's end
    // does not destroy a frame the entry still owns.
    Sequence view(h);
    try {
        view.Resume(time_.frame, time_.game, time_.real);
    } catch (...) {
        // Resume never throws itself; bodies' exceptions land in the promise.
    }
    view.Release();
    // Looks the entry up again by handle, because sequences started by the body may have
    // reallocated the vector.
    auto it = std::find_if(sequences_.begin(), sequences_.end(),
                           [h](const SequenceEntry& e) { return e.handle == h; });
    if (it == sequences_.end()) return;
    it->running = false;
    if (h.promise().done && h.promise().exception) {
        try {
            std::rethrow_exception(h.promise().exception);
        } catch (const std::exception& e) {
            // The body may have destroyed its own owner, so the pointer is passed on only if the
            // handle still resolves.
            ReportFault(Object::Resolve(it->ownerHandle) ? owner : nullptr, "sequence", e.what());
        } catch (...) {
            ReportFault(Object::Resolve(it->ownerHandle) ? owner : nullptr, "sequence",
                        "unknown exception");
        }
    }
    if (h.promise().done || it->cancelled)
        DestroyEntry(static_cast<size_t>(it - sequences_.begin()));
}

// Frees the coroutine but leaves an emptied entry in place, so indices held by running loops stay
// valid. RunSequences erases it later, and a second call on the same entry does nothing.
void Engine::DestroyEntry(size_t index) {
    SequenceEntry& e = sequences_[index];
    if (!e.handle) return;
    if (Object::Resolve(e.ownerHandle)) --e.owner->sequences_;
    e.handle.destroy();
    e.handle = {};
    e.cancelled = true;
}

void Engine::StopSequences(const Component& owner) {
    if (owner.sequences_ == 0) return;
    for (size_t i = 0; i < sequences_.size(); ++i) {
        SequenceEntry& e = sequences_[i];
        if (e.owner != &owner || !e.handle || e.cancelled) continue;
        e.cancelled = true;
        // A running sequence stops itself: it is destroyed when it next suspends.
        if (!e.running) DestroyEntry(i);
    }
}

// The count is taken up front, so sequences started during the pass are not resumed again in it;
// StartSequence has already given them their first run.
void Engine::RunSequences() {
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n && i < sequences_.size(); ++i) {
        SequenceEntry& e = sequences_[i];
        if (!e.handle || e.cancelled || e.running) continue;
        Sequence view(e.handle);
        const bool ready = view.Ready(time_.frame, time_.game, time_.real);
        view.Release();
        if (ready) ResumeSequence(i);
    }
    // Reap finished entries, keeping the order of the rest.
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [](const SequenceEntry& e) { return !e.handle && !e.running; }),
                     sequences_.end());
}

// The method is looked up now, so a wrong name is logged at the call and nothing is queued. A
// negative delay counts as zero: at game time 10, a delay of -2 is due at 10.
void Engine::CallLater(Component& target, std::string_view method, double delay) {
    const MethodInfo* m = target.Type().FindMethod(method);
    if (!m) {
        ErrorLog::Write(fmt::format("{}: {}: CallLater of \"{}\", which is not a callable method",
                                    target.Object().Path(), target.Type().name, method));
        return;
    }
    calls_.push_back(
        {Ref<Component>(&target), m, time_.game + std::max(0.0, delay), nextCallSequence_++});
}

// An empty method name matches every call queued for the target.
void Engine::CancelCalls(const Component& target, std::string_view method) {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [&](const DelayedCall& c) {
                                    return c.target.Get() == &target &&
                                           (method.empty() || c.method->name == method);
                                }),
                 calls_.end());
}

bool Engine::IsCallPending(const Component& target, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
        return c.target.Get() == &target && (method.empty() || c.method->name == method);
    });
}

void Engine::RunDelayed() {
    // The small tolerance lets a time that rounding has put just past the present still count as
    // due.
    const double now = time_.game + Time::kWaitEpsilon;
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].due <= now) {
            if (SceneObject* o = delayedDestroys_[i].object.Get()) Destroy(*o);
            // Fills the gap with the last entry and keeps i where it is, so the moved entry is
            // checked next. The order of destroys is not kept.
            delayedDestroys_[i] = delayedDestroys_.back();
            delayedDestroys_.pop_back();
        } else {
            ++i;
        }
    }
    if (calls_.empty()) return;
    dueScratch_.clear();
    auto firstLater = std::stable_partition(calls_.begin(), calls_.end(),
                                            [now](const DelayedCall& c) { return c.due <= now; });
    // Due calls leave calls_ before any of them runs, so a method may queue or cancel calls
    // without upsetting the loop. A call queued with zero delay waits for the next RunDelayed.
    std::move(calls_.begin(), firstLater, std::back_inserter(dueScratch_));
    calls_.erase(calls_.begin(), firstLater);
    // Earlier due times go first, and ties follow the order of queuing: (due 2, number 7), (1.5,
    // 9), (2, 3) run as 9, 3, 7.
    std::sort(dueScratch_.begin(), dueScratch_.end(),
              [](const DelayedCall& a, const DelayedCall& b) {
                  return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
              });
    for (DelayedCall& call : dueScratch_) {
        Component* c = call.target.Get();
        // An earlier call in this batch may have destroyed or removed the target.
        if (!c || c->removed_) continue;
        Guard(c, call.method->name.c_str(), [&] { call.method->invoke(*c, Value{}); });
    }
    dueScratch_.clear();
}

}  // namespace engine
