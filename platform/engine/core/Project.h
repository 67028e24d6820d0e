#pragma once
// The project file (content/project.json): the scene list in build order (a scene's number is
// its position), the tags, the physics layer names, the build settings, and the template folders
// ("templates": one folder or a list, relative to the content root; "templates" when absent;
// a template's name is its file's stem, unique across the folders). Scene and template names are
// looked up here only, never used as paths.

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

using Json = nlohmann::json;

/// Bad content: names the file, the JSON path and what was expected.
class LoadError : public std::runtime_error {
public:
    LoadError(const std::string& file, const std::string& jsonPath, const std::string& what)
        : std::runtime_error(file + ": at " + (jsonPath.empty() ? "/" : jsonPath) + ": " + what),
          file_(file) {}
    const std::string& File() const { return file_; }

private:
    std::string file_;
};

struct SceneEntry {
    std::string name;
    std::string file;  ///< absolute path
};

class Project {
public:
    /// Reads `<contentRoot>/project.json`; throws LoadError.
    static Project Load(const std::string& contentRoot);

    const std::string& ContentRoot() const { return contentRoot_; }
    const std::vector<SceneEntry>& Scenes() const { return scenes_; }
    /// The scene number of a name, or -1.
    int SceneNumber(std::string_view name) const;
    const SceneEntry* SceneAt(int number) const;
    bool HasTag(std::string_view tag) const;
    /// A layer's index by name, or -1.
    int LayerIndex(std::string_view name) const;
    const std::string& LayerName(int index) const { return layers_.at(index); }
    /// Build settings (store links, ad identifiers, physics step...).
    const Json& Build() const { return build_; }
    /// The file of a template by name, or empty when there is none.
    std::string TemplateFile(std::string_view name) const;
    /// Default physics step length from the build settings (0.02 s when absent).
    float PhysicsStep() const;

private:
    std::string contentRoot_;
    std::vector<SceneEntry> scenes_;
    std::vector<std::string> tags_;
    std::array<std::string, 32> layers_;
    Json build_ = Json::object();
    std::map<std::string, std::string, std::less<>> templates_;
};

/// Reads and parses a JSON file; throws LoadError naming the file and position.
Json ReadJsonFile(const std::string& path);

}  // namespace engine
