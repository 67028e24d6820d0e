#pragma once
// Scene: the objects loaded from one scene file (or the persistent objects that survive scene
// loads). It owns its objects; the hierarchy lives in their transforms.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/SceneObject.h"

namespace engine {

class Scene {
public:
    Scene(std::string name, int number) : name_(std::move(name)), number_(number) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    /// Position in the project's scene list; -1 for the persistent scene.
    int Number() const { return number_; }
    /// Whether the scene runs (its objects get callbacks). A scene being built is not awake.
    bool Awake() const { return awake_; }

    /// A new object at the scene root (or under `parent`, which must be in this scene). No
    /// steps run; in a running scene use Engine::CreateObject, whose components come to life as
    /// they are added.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

    const std::vector<SceneObject*>& Roots() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }
    /// First object whose path from a root is `path` ("A/B"), or null.
    SceneObject* FindPath(std::string_view path) const;

    /// Visits every object depth first in file order (inactive ones too); the visitor returns
    /// false to stop.
    template <typename F>
    bool VisitAll(F&& visit) const {
        for (SceneObject* root : roots_) {
            if (!root->VisitDepthFirst(true, visit)) return false;
        }
        return true;
    }

private:
    friend class SceneObject;
    friend class Engine;
    friend class Transform;

    void Adopt(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> Release(SceneObject& object);
    void AddRoot(SceneObject& object);
    void RemoveRoot(SceneObject& object);

    std::string name_;
    int number_;
    bool awake_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
};

}  // namespace engine
