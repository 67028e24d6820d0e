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

#include "platform/engine/core/JsonText.h"

namespace engine {

using Json = nlohmann::json;

/// Bad content: names the file, the JSON path and what was expected. However long the path (keys
/// of any length) or the text, the message stays a readable line.
class LoadError : public std::runtime_error {
public:
    LoadError(const std::string& file, const std::string& jsonPath, const std::string& what)
        : std::runtime_error(file + ": at " + (jsonPath.empty() ? "/" : Excerpt(jsonPath, 240)) +
                             ": " + Excerpt(what, 1000)),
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
    /// The physics step length the build settings may give ("physicsStep"), s.
    static constexpr double kMinPhysicsStep = 0.001;
    static constexpr double kMaxPhysicsStep = 0.1;
    static constexpr float kDefaultPhysicsStep = 0.02f;

    /// Reads `<contentRoot>/project.json`; throws LoadError. Scene files and the templates
    /// folder must lie inside the content folder.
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
    /// Default physics step length from the build settings (0.02 s when absent), s.
    float PhysicsStep() const;

private:
    std::string contentRoot_;
    std::vector<SceneEntry> scenes_;
    std::vector<std::string> tags_;
    std::array<std::string, 32> layers_;
    Json build_ = Json::object();
    std::map<std::string, std::string, std::less<>> templates_;
};

/// The largest content file the loader reads, bytes.
inline constexpr size_t kMaxContentFileBytes = size_t{16} << 20;
/// The deepest nesting of arrays and objects a content file may have (the game's own files need
/// about 20).
inline constexpr size_t kMaxJsonDepth = 128;

/// The bytes of a content file; throws LoadError when it is not a regular file or holds more than
/// kMaxContentFileBytes.
std::string ReadContentFile(const std::string& path);
/// Reads and parses a JSON content file; throws LoadError naming the file and what is wrong: not
/// a regular file, over kMaxContentFileBytes, nested deeper than kMaxJsonDepth, a number no
/// double holds, or a syntax error (with the line and column).
Json ReadJsonFile(const std::string& path);
/// Parses content JSON from memory, with the same limits and errors; `file` names it in them.
Json ParseContentJson(std::string_view text, const std::string& file);

}  // namespace engine
