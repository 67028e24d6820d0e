#pragma once
// Reading the content files as data: the project, scenes, templates and clips of content/, and
// walking their objects (template instances expanded) by path, as the scene builder names them.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace contenttest {

using Json = nlohmann::json;

/// content/ of the source tree.
std::string ContentRoot();
/// Reads a file under content/ (throws on a missing or bad file).
Json ReadContent(const std::string& relativePath);
Json Project();
Json Template(const std::string& name);
Json Scene(const std::string& name);
/// Names of every template file.
std::vector<std::string> TemplateNames();

/// An object of a file with template instances expanded: the template's own object with the
/// instance's name, position, tag, layer, active flag and extra components and children.
struct Node {
    std::string path;  ///< "A/B/C" from the file's roots
    Json object;       ///< merged properties (name, tag, layer, active, position, rotation, scale)
    std::vector<Json> components;
    std::vector<Node> children;
    std::string templateName;  ///< the template this object instantiates, if any

    const Json* Component(const std::string& type, int index = 0) const;
    int Layer() const;
    std::string Tag() const;
    bool ActiveSelf() const;
    const Node* Find(const std::string& relativePath) const;
};

/// The roots of a scene file, or the single root of a template.
std::vector<Node> SceneRoots(const std::string& sceneName);
Node TemplateRoot(const std::string& templateName);
/// Every node at or below `root`, depth first.
void Visit(const Node& root, const std::function<void(const Node&)>& visit);

/// Layer names of the project by number.
std::map<int, std::string> ProjectLayers();

}  // namespace contenttest
