#pragma once
// SceneBuilder: builds the objects of a scene file or template document into a scene that is
// not yet awake (no steps run). The whole build either succeeds or throws LoadError naming the
// file, the JSON path and what was expected; a failed build leaves nothing behind. It can work
// in slices (Step) so a load can spread over frames or run on a worker thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/FieldCodec.h"
#include "platform/engine/core/Project.h"
#include "platform/engine/core/Scene.h"

namespace engine {

class Engine;

class SceneBuilder : public LoadContext {
public:
    /// A scene file: `doc` is {"objects": [...]}.
    SceneBuilder(Engine& engine, std::string file, Json doc, std::string sceneName, int number);
    /// A template instantiated at run time: the document is the template's root object.
    static std::unique_ptr<SceneBuilder> ForTemplate(Engine& engine, const std::string& name);

    /// Builds up to `maxObjects` more objects (resolving references at the end); throws.
    void Step(int maxObjects);
    bool Done() const { return done_; }
    /// 0..1 over parsing, building and resolving.
    float Progress() const;
    std::unique_ptr<Scene> TakeScene() { return std::move(scene_); }
    /// The root object of a template build.
    SceneObject* TemplateRoot() const { return templateRoot_; }

    void DeferReference(std::string path, std::function<void(SceneObject&)> assign) override;
    bool TemplateExists(const std::string& name) const override;

private:
    struct Context {
        SceneObject* root = nullptr;  ///< null: paths start at the scene's root objects
    };
    struct Node {
        enum class Kind { Object, Components, Overrides } kind = Kind::Object;
        const Json* json = nullptr;
        std::string file;
        std::string path;  ///< JSON path of `json`
        SceneObject* parent = nullptr;
        SceneObject* target = nullptr;  ///< for Components and Overrides
        int context = 0;
        int templateDepth = 0;
    };
    struct PendingRef {
        std::string path;
        std::function<void(SceneObject&)> assign;
        std::string file;
        std::string jsonPath;
        int context;
    };

    void BuildObject(const Node& node);
    SceneObject& MakeObject(const Json& j, const Node& node, int context);
    void ApplyObjectProperties(SceneObject& o, const Json& j, const std::string& file,
                               const std::string& path, bool instance);
    void AddComponents(SceneObject& o, const Json& list, const std::string& file,
                       const std::string& path, int context);
    void SetFields(Component& c, const Json& j, const std::string& file, const std::string& path,
                   int context, bool allowType);
    void ApplyOverrides(const Node& node);
    void PushChildren(const Json& children, const std::string& file, const std::string& path,
                      SceneObject* parent, int context, int templateDepth);
    void ResolveReferences();
    SceneObject* ResolvePath(const std::string& path, int context) const;
    /// Objects the list at `path` of `file` builds, templates expanded, at most kMaxObjects + 1;
    /// throws LoadError on a template that contains itself (`chain`: the templates being
    /// expanded) or templates nested too deeply, before anything is built.
    int64_t CountObjects(const Json& list, const std::string& file, const std::string& path,
                         std::vector<std::string>& chain);
    /// Objects one instance of the template builds (memoised per builder).
    int64_t TemplateObjects(const std::string& name, const std::string& file,
                            const std::string& path, std::vector<std::string>& chain);

    Engine& engine_;
    Json doc_;
    std::unique_ptr<Scene> scene_;
    std::vector<Node> stack_;
    std::vector<Context> contexts_;
    std::vector<PendingRef> refs_;
    SceneObject* templateRoot_ = nullptr;
    bool templateMode_ = false;
    bool done_ = false;
    std::map<std::string, int64_t, std::less<>> templateObjects_;
    int built_ = 0;
    int total_ = 1;
    // Where field values being read come from (for deferred references).
    std::string currentFile_, currentPath_;
    int currentContext_ = 0;
};

}  // namespace engine
