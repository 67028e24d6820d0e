#pragma once
// TextureLoader: makes the pixels of textures generated on first use (TextureAsset's lazy
// constructor) before anything draws them, so that a frame never waits for a generator.
//
// Two ways to run:
//  - Threaded: one loader thread makes the queued textures in turn (windowed play).
//  - Incremental: the owner calls Step() once a frame, which makes one queued texture on the
//    calling thread (a build without threads, as the web build is).
// Only pixels come out of it: a texture drawn before the loader reached it is made by that
// draw (TextureAsset::Data waits for a build under way), so what a frame shows never depends
// on how far the loader got, and nothing in a scene waits for it.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/render/TextureAsset.h"

namespace engine {

class TextureLoader {
public:
    enum class Mode { Threaded, Incremental };

    explicit TextureLoader(Mode mode);
    /// Stops the loader thread after the texture it is making; the others stay to be made
    /// by their first use.
    ~TextureLoader();
    TextureLoader(const TextureLoader&) = delete;
    TextureLoader& operator=(const TextureLoader&) = delete;

    Mode GetMode() const { return mode_; }
    /// Queues `texture` unless its pixels are made or it was queued before. Any thread.
    void Queue(TextureHandle texture);
    /// Incremental: makes the next queued texture on this thread; nothing when threaded.
    void Step();
    /// Blocks until every queued texture is made (threaded), or makes them all (incremental).
    void Finish();
    /// Whether nothing is queued or being made.
    bool Idle() const;
    /// Appends to `out` the textures made since `cursor` (a count of them, 0 at first), in
    /// the order they were made, and moves `cursor` past them. Any thread.
    void TakeMade(size_t& cursor, std::vector<TextureHandle>& out) const;

private:
    void Run();
    /// Makes `texture` (outside the lock) and records it as made.
    void Make(const TextureHandle& texture);

    const Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<TextureHandle> queue_;
    std::vector<TextureHandle> made_;
    std::vector<uint64_t> seen_;
    int busy_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
