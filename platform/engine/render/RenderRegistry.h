#pragma once
// RenderRegistry: the live render components of an engine (enabled, object active), kept by
// the render system so a frame never walks the whole scene. Components add themselves on
// activation and leave on deactivation.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "platform/engine/core/LiveList.h"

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

    void AddScreenItem(ScreenImage& image) {
        screenItems.push_back({&image, nullptr, nextSequence++});
    }
    void AddScreenItem(ScreenText& text) {
        screenItems.push_back({nullptr, &text, nextSequence++});
    }
    void RemoveScreenItem(const ScreenImage& image) {
        std::erase_if(screenItems, [&](const ScreenItem& s) { return s.image == &image; });
    }
    void RemoveScreenItem(const ScreenText& text) {
        std::erase_if(screenItems, [&](const ScreenItem& s) { return s.text == &text; });
    }
};

}  // namespace engine
