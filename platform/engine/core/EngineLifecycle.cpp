// Engine: bringing components to life (creation and activation steps), their liveness, and
// their removal steps.

#include "platform/engine/core/Engine.h"

#include <vector>

namespace engine {

void Engine::Awaken(SceneObject& root) {
    root.VisitDepthFirst(false, [&](const SceneObject& co) {
        SceneObject& o = const_cast<SceneObject&>(co);
        // By index: a creation step may add components (which Attach has brought to life by
        // the time the loop reaches them); the list loses none before the end of the frame.
        for (size_t i = 0; i < o.componentList_.size(); ++i) {
            Component* c = o.componentList_[i];
            if (!o.ActiveInHierarchy()) break;
            if (c->removed_) continue;
            if (!c->created_) {
                c->created_ = true;
                c->order_ = nextOrder_++;
                Guard(c, "OnCreate", [c] { c->OnCreate(); });
            }
            UpdateLiveness(*c);
        }
        return true;
    });
}

void Engine::UpdateLiveness(Component& c) {
    SceneObject& o = *c.object_;
    const bool live = c.enabled_ && c.created_ && !c.removed_ && o.scene_ && o.scene_->Awake() &&
                      o.ActiveInHierarchy();
    if (live == c.live_) return;
    c.live_ = live;
    if (live) {
        Guard(&c, "OnActivate", [&c] { c.OnActivate(); });
        if (!c.live_) return;
        if (c.started_) {
            AddActive(c);
        } else {
            pendingFirstFrame_.push_back(&c);
        }
        return;
    }
    RemoveActive(c);
    StopSequences(c);
    Guard(&c, "OnDeactivate", [&c] { c.OnDeactivate(); });
}

void Engine::RemoveSubtree(SceneObject& root) {
    // Removal steps for the whole subtree first; then the objects go.
    root.VisitDepthFirst(true, [&](const SceneObject& co) {
        SceneObject& o = const_cast<SceneObject&>(co);
        for (Component* c : o.componentList_) {
            if (c->removed_) continue;
            const bool wasCreated = c->created_;
            c->removed_ = true;
            UpdateLiveness(*c);
            StopSequences(*c);
            if (wasCreated) Guard(c, "OnRemove", [c] { c->OnRemove(); });
        }
        return true;
    });
    root.VisitDepthFirst(true, [&](const SceneObject& co) {
        ForEachService([&co](Subsystem& s) { s.OnObjectRemoved(const_cast<SceneObject&>(co)); });
        return true;
    });
}

void Engine::ForgetComponents(SceneObject& root) {
    root.VisitDepthFirst(true, [&](const SceneObject& o) {
        for (Component* c : o.componentList_) {
            RemoveActive(*c);
            pendingFirstFrame_.erase(
                std::remove(pendingFirstFrame_.begin(), pendingFirstFrame_.end(), c),
                pendingFirstFrame_.end());
            for (SequenceEntry& e : sequences_) {
                if (e.owner == c && e.handle && !e.running) {
                    e.handle.destroy();
                    e.handle = {};
                }
            }
        }
        return true;
    });
}

void Engine::RemoveSubtreesOf(Scene& scene) {
    const std::vector<SceneObject*> roots = scene.roots_;
    for (SceneObject* r : roots) RemoveSubtree(*r);
    for (SceneObject* r : roots) ForgetComponents(*r);
}

}  // namespace engine
