/*
 * Builds a Scene from a JSON document in small steps, expanding template instances on the way. The
 * constructor validates the top level, counts the objects to come and pushes the root entries onto
 * stack_. Each Step pops entries, and building one may push its children, extra components and
 * overrides, so the stack's order decides what exists when. References between objects are only
 * recorded while building, each with the context its path is relative to. They are resolved once
 * the stack is empty, when every possible target exists, and only then is the build done.
 */
#include "platform/engine/core/SceneBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <climits>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/JsonText.h"
#include "platform/engine/core/TypeInfo.h"

namespace engine {
namespace {

constexpr int kMaxTemplateDepth = 16;
// The most objects one scene file or template instance may build: far above any real scene,
// low enough that a template fanning out into copies of copies is refused before it is built.
constexpr int64_t kMaxObjects = 200000;

// Returns a pointer into `j`, not a copy. On a value that is not an object, find gives end(), so
// the result is null and callers may ask before they check the type.
const Json* Member(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

std::string Quote(std::string_view s) {
    return fmt::format("\"{}\"", Excerpt(s));
}

}  // namespace

// Builds no objects yet; a bad top level, a template loop or too many objects is refused here,
// before the first Step. stack_ holds pointers into doc_, so the document is moved into the member
// first and must not change afterwards.
SceneBuilder::SceneBuilder(Engine& engine, std::string file, Json doc, std::string sceneName,
                           int number)
    : engine_(engine),
      doc_(std::move(doc)),
      scene_(std::make_unique<Scene>(std::move(sceneName), number)) {
    // Context 0 is the scene itself. Its root stays null, which tells ResolvePath to search from
    // the scene's roots.
    contexts_.push_back({});
    if (!doc_.is_object()) throw LoadError(file, "", "expected a JSON object with \"objects\"");
    for (auto& [key, value] : doc_.items()) {
        if (key != "objects")
            throw LoadError(file, "/" + key,
                            "unknown key " + Quote(key) + "; expected \"objects\"");
    }
    const Json* objects = Member(doc_, "objects");
    if (!objects || !objects->is_array())
        throw LoadError(file, "/objects", "expected an array of objects");
    std::vector<std::string> chain;
    const int64_t objectCount = CountObjects(*objects, file, "/objects", chain);
    if (objectCount > kMaxObjects) {
        throw LoadError(file, "/objects",
                        fmt::format("expected at most {} objects in all; the templates instanced "
                                    "here build more",
                                    kMaxObjects));
    }
    // The extra one keeps the divisor in Progress above zero for an empty scene.
    total_ = static_cast<int>(objectCount) + 1;
    PushChildren(*objects, file, "/objects", nullptr, 0, 0);
}

// Wraps the template in a document with a single instance, so templates and scenes share one build
// path. The document is fetched here for its file name, which errors about the wrapper then carry.
std::unique_ptr<SceneBuilder> SceneBuilder::ForTemplate(Engine& engine, const std::string& name) {
    std::string file;
    const Json& doc = engine.TemplateDocument(name, file);
    // A one-object scene whose only root is the template instance.
    Json wrapper = {{"objects", Json::array({Json{{"template", name}}})}};
    auto builder = std::make_unique<SceneBuilder>(engine, file, std::move(wrapper), "", -1);
    // Setting this after construction is early enough, because the root is built in the first
    // Step.
    builder->templateMode_ = true;
    (void)doc;
    return builder;
}

bool SceneBuilder::TemplateExists(const std::string& name) const {
    return !engine_.GetProject().TemplateFile(name).empty();
}

// Predicts how many Object entries Step will build from a list, following templates through their
// documents. `chain` holds the templates being expanded, outermost first. The count stops growing
// just past the limit, so a huge fan-out costs little to refuse.
int64_t SceneBuilder::CountObjects(const Json& list, const std::string& file,
                                   const std::string& path, std::vector<std::string>& chain) {
    // Malformed entries count nothing here; building them reports them with their paths.
    if (!list.is_array()) return 0;
    int64_t n = 0;
    for (size_t i = 0; i < list.size() && n <= kMaxObjects; ++i) {
        const Json& o = list[i];
        if (!o.is_object()) continue;
        const std::string at = fmt::format("{}/{}", path, i);
        const Json* t = Member(o, "template");
        // An instance counts as its template's whole content, root included. A name that is no
        // template counts as one object here, and BuildObject reports it later.
        if (t && t->is_string() && TemplateExists(t->get<std::string>())) {
            n += TemplateObjects(t->get<std::string>(), file, at + "/template", chain);
        } else {
            ++n;
        }
        // Children written on an instance come on top of those inside its template, just as
        // BuildObject pushes both.
        if (const Json* c = Member(o, "children"))
            n += CountObjects(*c, file, at + "/children", chain);
    }
    // 200001 stands for "too many". Clamping at each level keeps the sums small however deeply the
    // copies multiply.
    return std::min(n, kMaxObjects + 1);
}

// Objects one instance of a template builds, counted once per name and remembered. If C is a
// single object, B holds ten C and A holds ten B, then C is 1, B is 1 + 10 = 11 and A is 1 + 110 =
// 111, with each document walked once.
int64_t SceneBuilder::TemplateObjects(const std::string& name, const std::string& file,
                                      const std::string& path, std::vector<std::string>& chain) {
    // A name is stored only after its content has been counted, so a template that contains itself
    // is not found here and reaches the chain check below.
    if (const auto known = templateObjects_.find(name); known != templateObjects_.end())
        return known->second;
    if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
        std::string loop;
        // With the chain A, B, C and the name B, the message reads "B" > "C" > "B" loops; A is
        // left out because it is not part of the loop.
        for (auto at = std::find(chain.begin(), chain.end(), name); at != chain.end(); ++at)
            loop += Quote(*at) + " > ";
        throw LoadError(file, path,
                        fmt::format("expected a template that does not contain itself; {}{} "
                                    "loops",
                                    loop, Quote(name)));
    }
    if (static_cast<int>(chain.size()) >= kMaxTemplateDepth) {
        throw LoadError(
            file, path,
            fmt::format("expected templates nested at most {} deep", kMaxTemplateDepth));
    }
    std::string tfile;
    const Json& doc = engine_.TemplateDocument(name, tfile);
    chain.push_back(name);
    // The template's root object itself.
    int64_t n = 1;
    if (const Json* c = Member(doc, "children")) n += CountObjects(*c, tfile, "/children", chain);
    chain.pop_back();
    n = std::min(n, kMaxObjects + 1);
    templateObjects_.emplace(name, n);
    return n;
}

// Queues a list of objects without building them. `file` and `path` locate each entry for error
// messages, while `context` selects the root its references start from.
void SceneBuilder::PushChildren(const Json& children, const std::string& file,
                                const std::string& path, SceneObject* parent, int context,
                                int templateDepth) {
    if (!children.is_array()) throw LoadError(file, path, "expected an array of objects");
    // Reverse, so the stack pops them in file order.
    for (size_t i = children.size(); i-- > 0;) {
        Node n;
        // A raw pointer into the document, kept across calls to Step. Both doc_ and the documents
        // that TemplateDocument returns by reference must stay in place until the build ends.
        n.json = &children[i];
        n.file = file;
        n.path = fmt::format("{}/{}", path, i);
        n.parent = parent;
        n.context = context;
        n.templateDepth = templateDepth;
        stack_.push_back(std::move(n));
    }
}

float SceneBuilder::Progress() const {
    if (done_) return 1.0f;
    // Stays below 0.9 until the references are resolved. With 9 objects total_ is 10, so 5 built
    // objects give 0.45.
    return 0.9f * static_cast<float>(built_) / static_cast<float>(total_);
}

// Handles at most `maxObjects` stack entries. Components and override entries use up the allowance
// too, though only objects advance built_.
void SceneBuilder::Step(int maxObjects) {
    for (int n = 0; n < maxObjects && !stack_.empty(); ++n) {
        // Moved out before it is handled, because building pushes onto stack_ and could reallocate
        // it under a reference.
        Node node = std::move(stack_.back());
        stack_.pop_back();
        switch (node.kind) {
            case Node::Kind::Object:
                BuildObject(node);
                ++built_;
                break;
            case Node::Kind::Components:
                AddComponents(*node.target, *node.json, node.file, node.path, node.context);
                break;
            case Node::Kind::Overrides:
                ApplyOverrides(node);
                break;
        }
    }
    // Runs once, in the call that empties the stack. An empty scene gets here on its first Step,
    // even with a limit of 0.
    if (stack_.empty() && !done_) {
        ResolveReferences();
        done_ = true;
    }
}

// Builds one object and queues what belongs under it. A plain object gets its components at once
// and its children later. An instance is made from the template's root, then adjusted by the
// properties written on the instance, with the remaining parts queued in a fixed order.
void SceneBuilder::BuildObject(const Node& node) {
    const Json& j = *node.json;
    if (!j.is_object()) throw LoadError(node.file, node.path, "expected an object");
    const Json* tmpl = Member(j, "template");
    if (!tmpl) {
        SceneObject& o = MakeObject(j, node, node.context);
        if (const Json* children = Member(j, "children")) {
            PushChildren(*children, node.file, node.path + "/children", &o, node.context,
                         node.templateDepth);
        }
        return;
    }
    if (!tmpl->is_string() || !TemplateExists(tmpl->get<std::string>())) {
        throw LoadError(node.file, node.path + "/template",
                        "expected the name of a template; " + DescribeJson(*tmpl) + " names none");
    }
    std::string tfile;
    const Json& doc = engine_.TemplateDocument(tmpl->get<std::string>(), tfile);
    if (!doc.is_object()) throw LoadError(tfile, "", "expected a template object");
    // The template's own content resolves its paths from its root.
    const int tctx = static_cast<int>(contexts_.size());
    contexts_.push_back({});
    // Keeps the instance's parent, so the template's root hangs where the instance was written,
    // while the file and path now point into the template for error messages.
    Node rootNode = node;
    rootNode.json = &doc;
    rootNode.file = tfile;
    rootNode.path = "";
    SceneObject& root = MakeObject(doc, rootNode, tctx);
    contexts_[tctx].root = &root;
    // The wrapper's instance is the first one built, so instances nested inside it do not replace
    // the root.
    if (templateMode_ && !templateRoot_) templateRoot_ = &root;
    // Instance properties override the template's.
    ApplyObjectProperties(root, j, node.file, node.path, true);

    // Later items run first: overrides after everything else of the instance is built.
    if (const Json* o = Member(j, "overrides")) {
        Node n;
        n.kind = Node::Kind::Overrides;
        n.json = o;
        n.file = node.file;
        n.path = node.path + "/overrides";
        n.target = &root;
        // Overrides, components and children written on the instance keep the outer context, so
        // their references are relative to the file that holds the instance. Only the template's
        // own children, pushed last, use tctx.
        n.context = node.context;
        stack_.push_back(std::move(n));
    }
    if (const Json* children = Member(j, "children")) {
        PushChildren(*children, node.file, node.path + "/children", &root, node.context,
                     node.templateDepth);
    }
    if (const Json* comps = Member(j, "components")) {
        Node n;
        n.kind = Node::Kind::Components;
        n.json = comps;
        n.file = node.file;
        n.path = node.path + "/components";
        n.target = &root;
        n.context = node.context;
        stack_.push_back(std::move(n));
    }
    if (const Json* children = Member(doc, "children")) {
        PushChildren(*children, tfile, "/children", &root, tctx, node.templateDepth + 1);
    }
}

// Creates the object and adds its own components, but not its children. Keys are checked first, so
// a misspelt one fails before anything is created.
SceneObject& SceneBuilder::MakeObject(const Json& j, const Node& node, int context) {
    static const char* kKeys[] = {"name",     "tag",      "layer",     "active",
                                  "position", "rotation", "scale",     "components",
                                  "children", "template", "overrides", "persistent"};
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : kKeys) known = known || key == k;
        if (!known)
            throw LoadError(node.file, node.path + "/" + key, "unknown object key " + Quote(key));
    }
    const Json* name = Member(j, "name");
    if (name && !name->is_string())
        throw LoadError(node.file, node.path + "/name", "expected a string");
    // The parent already exists, because children are queued only after their parent has been
    // made.
    SceneObject& o = scene_->CreateObject(name ? name->get<std::string>() : "Object",
                                          node.parent ? &node.parent->GetTransform() : nullptr);
    ApplyObjectProperties(o, j, node.file, node.path, false);
    if (const Json* comps = Member(j, "components")) {
        AddComponents(o, *comps, node.file, node.path + "/components", context);
    }
    return o;
}

// Applies just the keys given, so a second call overrides some properties and leaves the rest.
// Other keys are passed over in silence; MakeObject and ApplyOverrides check theirs before they
// call this.
void SceneBuilder::ApplyObjectProperties(SceneObject& o, const Json& j, const std::string& file,
                                         const std::string& path, bool instance) {
    const Project& project = engine_.GetProject();
    for (auto& [key, v] : j.items()) {
        const std::string at = path + "/" + key;
        if (key == "name") {
            if (!v.is_string()) throw LoadError(file, at, "expected a string");
            o.SetName(v.get<std::string>());
        } else if (key == "tag") {
            if (!v.is_string() || !project.HasTag(v.get<std::string>())) {
                throw LoadError(
                    file, at, "expected a tag of the project; " + DescribeJson(v) + " is not one");
            }
            o.SetTag(v.get<std::string>());
        } else if (key == "layer") {
            // Anything that is neither an integer nor a known name leaves or yields -1 and is
            // refused below. That includes 3.0, which JSON holds as a float.
            int64_t layer = -1;
            if (v.is_number_integer()) layer = v.get<int64_t>();
            if (v.is_string()) layer = project.LayerIndex(v.get<std::string>());
            // A huge unsigned number reads as a negative int64_t, refused as well.
            if (layer < 0 || layer > 31)
                throw LoadError(file, at, "expected a layer 0..31 or a layer name");
            o.SetLayer(static_cast<int>(layer));
        } else if (key == "active") {
            if (!v.is_boolean()) throw LoadError(file, at, "expected true or false");
            o.activeSelf_ = v.get<bool>();
        } else if (key == "persistent") {
            if (!v.is_boolean()) throw LoadError(file, at, "expected true or false");
            // The mark goes on the topmost ancestor, not on this object. A false value leaves an
            // earlier mark as it is.
            if (v.get<bool>()) o.GetTransform().Root()->Object().pendingPersistent_ = true;
        } else if (key == "position" || key == "rotation" || key == "scale") {
            // The codec receives this builder as its context, so the current location is set
            // before it runs.
            currentFile_ = file;
            currentPath_ = at;
            try {
                Vec3 value;
                FieldCodec<Vec3>::Read(v, value, *this);
                Transform& t = o.GetTransform();
                if (key == "position") t.SetLocalPosition(value);
                if (key == "rotation") t.SetLocalEuler(value);
                if (key == "scale") t.SetLocalScale(value);
            } catch (const FieldError& e) {
                throw LoadError(file, at, e.what());
            }
        }
    }
    (void)instance;
}

// Adds components in list order, each with its fields set before the next one is created. Their
// references may name objects that are not built yet, since SetFields runs with the location
// DeferReference records.
void SceneBuilder::AddComponents(SceneObject& o, const Json& list, const std::string& file,
                                 const std::string& path, int context) {
    if (!list.is_array()) throw LoadError(file, path, "expected an array of components");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& cj = list[i];
        const std::string at = fmt::format("{}/{}", path, i);
        if (!cj.is_object()) throw LoadError(file, at, "expected a component object with \"type\"");
        const Json* type = Member(cj, "type");
        if (!type || !type->is_string())
            throw LoadError(file, at + "/type", "expected a component type name");
        const TypeInfo* info = TypeRegistry::Get().Find(type->get<std::string>());
        if (!info)
            throw LoadError(file, at + "/type", "unknown component type " + DescribeJson(*type));
        if (!info->factory)
            throw LoadError(file, at + "/type",
                            "component type " + DescribeJson(*type) + " cannot be created");
        Component& c = o.AddComponent(info->factory());
        SetFields(c, cj, file, at, context, true);
    }
}

// Sets the named fields and leaves the others at what the component already has, which lets
// overrides reuse it. Json keeps its keys sorted, so fields are set in alphabetical order, not in
// the order of the file.
void SceneBuilder::SetFields(Component& c, const Json& j, const std::string& file,
                             const std::string& path, int context, bool allowType) {
    if (!j.is_object()) throw LoadError(file, path, "expected an object of field values");
    const TypeInfo& type = c.Type();
    for (auto& [key, v] : j.items()) {
        const std::string at = path + "/" + key;
        // AddComponents has already used "type" to create the component. An override passes false,
        // so "type" is then looked up like any other field name.
        if (key == "type" && allowType) continue;
        if (key == "enabled") {
            if (!v.is_boolean()) throw LoadError(file, at, "expected true or false");
            c.enabled_ = v.get<bool>();
            continue;
        }
        const FieldInfo* field = type.FindField(key);
        if (!field)
            throw LoadError(file, at, fmt::format("unknown field {} of {}", Quote(key), type.name));
        // DeferReference takes no location of its own and copies these three members, so they must
        // be current before the setter is called.
        currentFile_ = file;
        currentPath_ = at;
        currentContext_ = context;
        try {
            field->set(c, v, *this);
        } catch (const FieldError& e) {
            throw LoadError(file, at, e.what());
        }
    }
}

// Each key names a target inside the instance. "Arm/Hand" changes object properties,
// "Arm/Hand:Light" the fields of a component, and an empty or "." object part means the instance's
// root.
void SceneBuilder::ApplyOverrides(const Node& node) {
    const Json& j = *node.json;
    if (!j.is_object()) throw LoadError(node.file, node.path, "expected an object of overrides");
    SceneObject& root = *node.target;
    for (auto& [key, v] : j.items()) {
        const std::string at = node.path + "/" + key;
        const auto colon = key.find(':');
        // Without a colon, substr takes the whole key as the object path.
        const std::string objPath = key.substr(0, colon);
        SceneObject* target = &root;
        if (!objPath.empty() && objPath != ".") {
            Transform* t = root.GetTransform().Find(objPath);
            if (!t)
                throw LoadError(
                    node.file, at,
                    "expected a path inside the instance; " + Quote(objPath) + " names none");
            target = &t->Object();
        }
        if (!v.is_object()) throw LoadError(node.file, at, "expected an object of values");
        if (colon == std::string::npos) {
            for (auto& [k, _] : v.items()) {
                static const char* kAllowed[] = {"name",     "tag",      "layer", "active",
                                                 "position", "rotation", "scale"};
                bool ok = false;
                for (const char* a : kAllowed) ok = ok || k == a;
                if (!ok) throw LoadError(node.file, at + "/" + k, "unknown object key " + Quote(k));
            }
            ApplyObjectProperties(*target, v, node.file, at, true);
            continue;
        }
        std::string typeName = key.substr(colon + 1);
        // For "Arm:Light#1" the type name starts as "Light#1"; the digits give index 1 and the
        // resize below leaves "Light". Without "#N" the index stays 0, the first match.
        int index = 0;
        if (const auto hash = typeName.find('#'); hash != std::string::npos) {
            const char* first = typeName.c_str() + hash + 1;
            const char* last = typeName.c_str() + typeName.size();
            const auto [end, ec] = std::from_chars(first, last, index);
            // from_chars accepts a minus sign, so "#-1" parses and needs the range test. An empty
            // number sets ec, and trailing text leaves end short of last.
            if (ec != std::errc() || end != last || first == last || index < 0) {
                throw LoadError(node.file, at,
                                "expected OBJECT:Type or OBJECT:Type#N with N a component index "
                                "0.." +
                                    std::to_string(INT_MAX));
            }
            typeName.resize(hash);
        }
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (!type) throw LoadError(node.file, at, "unknown component type " + Quote(typeName));
        Component* found = nullptr;
        for (Component* c : target->Components()) {
            // The index drops only on a matching type, because && skips the decrement otherwise.
            // With index 1 the first match lowers it to 0 and the second is taken.
            if (c->Type().IsA(*type) && index-- == 0) {
                found = c;
                break;
            }
        }
        if (!found)
            throw LoadError(node.file, at,
                            "expected a " + typeName + " component on " + Quote(target->Name()));
        SetFields(*found, v, node.file, at, node.context, false);
    }
}

// Stores the assignment with the location of the field being read, since by the time it runs the
// builder has moved on to other files and contexts.
void SceneBuilder::DeferReference(std::string path, std::function<void(SceneObject&)> assign) {
    refs_.push_back(
        {std::move(path), std::move(assign), currentFile_, currentPath_, currentContext_});
}

// A template context searches below its own root, so two instances of one template each find their
// own objects. There "", "." and "./" refer to that root: "./Arm" is looked up as "Arm". Context 0
// has no root and searches the whole scene.
SceneObject* SceneBuilder::ResolvePath(const std::string& path, int context) const {
    const Context& ctx = contexts_.at(context);
    if (ctx.root) {
        if (path.empty() || path == ".") return ctx.root;
        std::string_view p = path;
        if (p.starts_with("./")) p.remove_prefix(2);
        Transform* t = ctx.root->GetTransform().Find(p);
        return t ? &t->Object() : nullptr;
    }
    return scene_->FindPath(path);
}

// Must run after the last object is built, as a path may lead forward in the file or to an object
// that a template adds. The first path that names nothing stops the load.
void SceneBuilder::ResolveReferences() {
    for (PendingRef& r : refs_) {
        SceneObject* target = ResolvePath(r.path, r.context);
        if (!target) {
            throw LoadError(
                r.file, r.jsonPath,
                "expected a path to an object in this file; " + Quote(r.path) + " names none");
        }
        // The target exists but may not suit the field. The setter's error has no location, so the
        // recorded one is added here.
        try {
            r.assign(*target);
        } catch (const FieldError& e) {
            throw LoadError(r.file, r.jsonPath, std::string(e.what()) + " at " + Quote(r.path));
        }
    }
    refs_.clear();
}

}  // namespace engine
