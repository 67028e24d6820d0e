/*
 * Passes textures through one pipeline: Queue accepts each id once, a worker takes the front one,
 * and Make builds its pixels and records it in made_. The worker is the thread's Run or the
 * caller's Step, depending on the mode. One mutex guards the queue, the records, busy_ and stop_,
 * but it is released while pixels are built, so other callers can use the loader meanwhile.
 */
#include "platform/engine/render/texture/TextureLoader.h"

#include <algorithm>

namespace engine {

TextureLoader::TextureLoader(Mode mode) : mode_(mode) {
    if (mode_ == Mode::Threaded) thread_ = std::thread([this] { Run(); });
}

TextureLoader::~TextureLoader() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that the thread cannot miss the wake-up between testing stop_ and
        // going to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void TextureLoader::Queue(TextureHandle texture) {
    if (!texture || texture->Made()) return;
    {
        std::lock_guard lock(mutex_);
        if (std::find(seen_.begin(), seen_.end(), texture->Id()) != seen_.end()) return;
        seen_.push_back(texture->Id());
        queue_.push_back(std::move(texture));
    }
    wake_.notify_one();
}

void TextureLoader::Make(const TextureHandle& texture) {
    texture->Data();
    std::lock_guard lock(mutex_);
    made_.push_back(texture);
    --busy_;
    if (queue_.empty() && busy_ == 0) idle_.notify_all();
}

void TextureLoader::Step() {
    if (mode_ != Mode::Incremental) return;
    TextureHandle next;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        next = std::move(queue_.front());
        queue_.pop_front();
        // Raised in the same locked section as the pop; otherwise Idle() could see an empty queue
        // while a texture is still being made.
        ++busy_;
    }
    Make(next);
}

void TextureLoader::Run() {
    for (;;) {
        TextureHandle next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            next = std::move(queue_.front());
            queue_.pop_front();
            ++busy_;
        }
        Make(next);
    }
}

void TextureLoader::Finish() {
    if (mode_ == Mode::Incremental) {
        while (!Idle()) Step();
        return;
    }
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

bool TextureLoader::Idle() const {
    std::lock_guard lock(mutex_);
    return queue_.empty() && busy_ == 0;
}

void TextureLoader::TakeMade(size_t& cursor, std::vector<TextureHandle>& out) const {
    std::lock_guard lock(mutex_);
    for (; cursor < made_.size(); ++cursor) out.push_back(made_[cursor]);
}

}  // namespace engine
