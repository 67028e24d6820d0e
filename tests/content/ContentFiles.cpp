/*
 * Parses the JSON under content/ and expands its objects into trees of Node values that tests can
 * query by path. A scene is looked up in the project file, its file is read, and Build then reads
 * each template it refers to and merges the instance over it. Nothing is cached: a second call
 * reads the files again and returns its own copy.
 */
#include "tests/content/ContentFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace contenttest {
namespace fs = std::filesystem;

std::string ContentRoot() {
    return std::string(ARROWTIME_SOURCE_DIR) + "/content";
}

Json ReadContent(const std::string& relativePath) {
    const std::string path = ContentRoot() + "/" + relativePath;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream s;
    s << in.rdbuf();
    return Json::parse(s.str());
}

Json Project() {
    return ReadContent("project.json");
}
Json Template(const std::string& name) {
    return ReadContent("templates/" + name + ".json");
}

// The scene is found through the project's list, so a scene file that the list does not name
// throws here even if it exists on disk.
Json Scene(const std::string& name) {
    const Json project = Project();
    for (const Json& s : project["scenes"]) {
        if (s["name"] == name) return ReadContent(s["file"].get<std::string>());
    }
    throw std::runtime_error("no scene " + name);
}

std::vector<std::string> TemplateNames() {
    std::vector<std::string> names;
    // The iteration order is unspecified, so a caller that compares the names must sort them
    // first.
    for (const auto& e : fs::directory_iterator(ContentRoot() + "/templates")) {
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    }
    return names;
}

namespace {

void ApplyProperties(Node& n, const Json& j) {
    for (const char* key : {"name", "tag", "layer", "active", "position", "rotation", "scale"}) {
        if (j.contains(key)) n.object[key] = j[key];
    }
}

Node Build(const Json& j, const std::string& parentPath, int depth) {
    // A template that contains itself would recurse without end. Roots have depth 0, so an object
    // at depth 17 throws.
    if (depth > 16) throw std::runtime_error("templates nest too deeply at " + parentPath);
    Node n;
    if (j.contains("template")) {
        n.templateName = j["template"].get<std::string>();
        const Json doc = Template(n.templateName);
        ApplyProperties(n, doc);
        for (const Json& c : doc.value("components", Json::array())) n.components.push_back(c);
        // Applied after the template's properties so that the instance's values win. The path
        // below needs the final name, because the children build their paths on it.
        ApplyProperties(n, j);
        const std::string name = n.object.value("name", std::string("Object"));
        n.path = parentPath.empty() ? name : parentPath + "/" + name;
        for (const Json& c : doc.value("children", Json::array()))
            n.children.push_back(Build(c, n.path, depth + 1));
    } else {
        ApplyProperties(n, j);
        const std::string name = n.object.value("name", std::string("Object"));
        n.path = parentPath.empty() ? name : parentPath + "/" + name;
    }
    // The instance's own components follow the template's, so an index that found a template
    // component still finds the same one.
    for (const Json& c : j.value("components", Json::array())) n.components.push_back(c);
    for (const Json& c : j.value("children", Json::array()))
        n.children.push_back(Build(c, n.path, depth + 1));
    return n;
}

}  // namespace

const Json* Node::Component(const std::string& type, int index) const {
    for (const Json& c : components) {
        // The index counts down only on a matching type, so index 1 skips one match and returns
        // the second. The pointer leads into this node's vector and must not outlive it.
        if (c["type"] == type && index-- == 0) return &c;
    }
    return nullptr;
}

int Node::Layer() const {
    // A layer may be written as a number or as a project layer name; a name the project lacks
    // gives -1.
    const Json& l = object.value("layer", Json(0));
    if (l.is_number_integer()) return l.get<int>();
    for (const auto& [number, name] : ProjectLayers()) {
        if (name == l.get<std::string>()) return number;
    }
    return -1;
}

std::string Node::Tag() const {
    return object.value("tag", std::string("Untagged"));
}
bool Node::ActiveSelf() const {
    return object.value("active", true);
}

const Node* Node::Find(const std::string& relativePath) const {
    if (relativePath.empty() || relativePath == ".") return this;
    const auto slash = relativePath.find('/');
    const std::string head = relativePath.substr(0, slash);
    // The first child with the right name decides: if the rest of the path is missing below it, a
    // later child of the same name is not tried.
    for (const Node& c : children) {
        if (c.object.value("name", std::string()) == head) {
            return slash == std::string::npos ? &c : c.Find(relativePath.substr(slash + 1));
        }
    }
    return nullptr;
}

std::vector<Node> SceneRoots(const std::string& sceneName) {
    std::vector<Node> roots;
    const Json scene = Scene(sceneName);
    for (const Json& o : scene["objects"]) roots.push_back(Build(o, "", 0));
    return roots;
}

Node TemplateRoot(const std::string& templateName) {
    return Build(Json{{"template", templateName}}, "", 0);
}

void Visit(const Node& root, const std::function<void(const Node&)>& visit) {
    visit(root);
    for (const Node& c : root.children) Visit(c, visit);
}

std::map<int, std::string> ProjectLayers() {
    std::map<int, std::string> layers;
    const Json project = Project();
    for (auto& [k, v] : project["layers"].items()) layers[std::stoi(k)] = v.get<std::string>();
    return layers;
}

}  // namespace contenttest
