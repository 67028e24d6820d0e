#pragma once
// LiveList: lists of live components (render items, widgets, tweens, rotators) kept by a
// subsystem so a frame never walks the whole scene. Entries may be added and removed while the
// list is being walked (a tween's finished handler deactivates its panel): a removal during a
// walk leaves a hole that the walk skips and that is closed afterwards, and entries added during
// a walk wait for the next one.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <typename T>
class LiveList {
public:
    void Add(T& item) { items_.push_back(&item); }

    void Remove(const T& item) {
        auto it = std::find(items_.begin(), items_.end(), &item);
        if (it == items_.end()) return;
        if (walking_ > 0) {
            *it = nullptr;
            holes_ = true;
        } else {
            items_.erase(it);
        }
    }

    /// Calls `visit(T&)` for each entry present when the walk began and still present.
    template <typename F>
    void ForEach(F&& visit) {
        ++walking_;
        const size_t count = items_.size();
        for (size_t i = 0; i < count; ++i) {
            if (T* item = items_[i]) visit(*item);
        }
        if (--walking_ == 0 && holes_) {
            items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
            holes_ = false;
        }
    }

    /// The entries (holes included while a walk is under way).
    const std::vector<T*>& Items() const { return items_; }
    size_t Size() const { return items_.size(); }

private:
    std::vector<T*> items_;
    int walking_ = 0;
    bool holes_ = false;
};

}  // namespace engine
