#pragma once
// RenderRegistry: the live render components of an engine (enabled, object active), kept by
// the render system so a frame never walks the whole scene. Components add themselves on
// activation and leave on deactivation.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;
class ScreenFade;
class ScreenImage;
class ScreenText;
class TrailRenderer;

/// Live components of one kind, in the order they became live.
template <typename T>
class LiveList {
public:
    void Add(T& item) {
        assert(std::find(items_.begin(), items_.end(), &item) == items_.end() &&
               "a render component was activated twice without deactivating");
        items_.push_back(&item);
    }
    void Remove(T& item) { std::erase(items_, &item); }
    const std::vector<T*>& Items() const { return items_; }
    size_t Size() const { return items_.size(); }

private:
    std::vector<T*> items_;
};

/// A screen image or text; exactly one of the pointers is set.
struct ScreenItem {
    ScreenImage* image = nullptr;
    ScreenText* text = nullptr;
    uint64_t sequence = 0;  ///< when it became live; breaks ties of equal order
};

struct RenderRegistry {
    LiveList<Camera> cameras;
    LiveList<MeshRenderer> meshes;
    LiveList<Light> lights;
    LiveList<RenderSettings> settings;
    LiveList<TrailRenderer> trails;
    LiveList<ParticleSystem> particles;
    LiveList<ScreenFade> fades;
    std::vector<ScreenItem> screenItems;
    uint64_t nextSequence = 1;

    void AddScreenItem(ScreenImage& image) { screenItems.push_back({&image, nullptr, nextSequence++}); }
    void AddScreenItem(ScreenText& text) { screenItems.push_back({nullptr, &text, nextSequence++}); }
    void RemoveScreenItem(const ScreenImage& image) {
        std::erase_if(screenItems, [&](const ScreenItem& s) { return s.image == &image; });
    }
    void RemoveScreenItem(const ScreenText& text) {
        std::erase_if(screenItems, [&](const ScreenItem& s) { return s.text == &text; });
    }
};

}  // namespace engine
