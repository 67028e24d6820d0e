/*
 * Loads a project description from project.json and answers lookups by name or number from it.
 * Load checks each section as it copies it into the Project and throws a LoadError with the JSON
 * path at the first bad value. Scene files and template folders pass through ContentPath, which
 * keeps them under the content root. Templates are found by scanning those folders once, so later
 * lookups use the map built here and do not touch the disk.
 */
#include "platform/engine/core/Project.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/engine/core/JsonText.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Refuses an empty name, a path separator, a NUL byte and the two dot names, so a name that could
// act as a path is turned away before the template lookup.
bool ValidName(std::string_view name) {
    return !name.empty() &&
           std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '/' || c == '\\' || c == '\0'; }) &&
           name != "." && name != "..";
}

// Whether `path` is `root` or lies inside it, by its names: a value cannot lead out with ".."
// or a root of its own. A link the content folder itself holds is the content's to make.
bool Inside(const fs::path& root, const fs::path& path) {
    // With root /game/content, "/game/content/a/b" gives "a/b" and passes, while
    // "/game/content/../x" normalizes to /game/x and gives "../x". The first component is compared
    // as a whole, so a folder named "..a" still counts as inside. An empty result means that no
    // relative path exists. Nothing is read from the disk.
    const fs::path relative = path.lexically_normal().lexically_relative(root.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

// A path of the project file, relative to the content folder and staying inside it.
fs::path ContentPath(const Project& p, const Json& value, const std::string& file,
                     const std::string& at, const char* what) {
    // The type test has to come first, because get_ref throws a JSON type error, not a LoadError,
    // on a value that is not a string.
    if (!value.is_string() || value.get_ref<const std::string&>().empty() ||
        value.get_ref<const std::string&>().find('\0') != std::string::npos) {
        throw LoadError(file, at,
                        fmt::format("expected {} as a path relative to the content folder", what));
    }
    const fs::path path =
        (fs::path(p.ContentRoot()) / value.get_ref<const std::string&>()).lexically_normal();
    // Joining an absolute path to the root replaces the root, so the raw value is tested as well.
    // This refuses an absolute path even when it points into the content folder.
    if (fs::path(value.get_ref<const std::string&>()).is_absolute() ||
        !Inside(p.ContentRoot(), path)) {
        throw LoadError(file, at,
                        fmt::format("expected {} inside the content folder; {} leads out of it",
                                    what, DescribeJson(value)));
    }
    return path;
}

// A layer number written as a JSON key: digits only, 0..31.
int LayerNumber(std::string_view key) {
    int index = -1;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    // The whole key must be consumed: "12" gives 12, while "3x" stops at the x and gives -1. "32"
    // is out of range and a number too large for an int sets ec, so both give -1 too.
    return ec == std::errc() && end == key.data() + key.size() && index >= 0 && index <= 31 ? index
                                                                                            : -1;
}

}  // namespace

// Works in file order of concerns: root, scenes, tags, layers, build settings, templates. The root
// comes first because ContentPath resolves against it, and making it absolute makes the stored
// scene and template paths absolute too.
Project Project::Load(const std::string& contentRoot) {
    Project p;
    p.contentRoot_ = fs::absolute(contentRoot).lexically_normal().string();
    // "content/" and "content" name the same folder.
    while (p.contentRoot_.size() > 1 && p.contentRoot_.back() == '/') p.contentRoot_.pop_back();
    const std::string file = (fs::path(p.contentRoot_) / "project.json").string();
    const Json doc = ReadJsonFile(file);
    if (!doc.is_object()) throw LoadError(file, "", "expected an object");

    // A missing key yields null, which the array test below reports like any other wrong type.
    const Json& scenes = doc.value("scenes", Json());
    if (!scenes.is_array() || scenes.empty())
        throw LoadError(file, "/scenes", "expected a non-empty array of scenes");
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Json& s = scenes[i];
        const std::string at = fmt::format("/scenes/{}", i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            !s.contains("file")) {
            throw LoadError(file, at, "expected {\"name\": NAME, \"file\": FILE}");
        }
        const std::string name = s["name"].get<std::string>();
        // Searches the scenes stored so far. Without this check a repeated name would hide the
        // later scene, since SceneNumber returns the first match.
        if (p.SceneNumber(name) >= 0)
            throw LoadError(file, at + "/name",
                            "expected a unique scene name; " + DescribeJson(name) + " repeats");
        p.scenes_.push_back(
            {name, ContentPath(p, s["file"], file, at + "/file", "a scene file").string()});
    }

    if (doc.contains("tags")) {
        const Json& tags = doc["tags"];
        if (!tags.is_array()) throw LoadError(file, "/tags", "expected an array of tag names");
        for (size_t i = 0; i < tags.size(); ++i) {
            if (!tags[i].is_string())
                throw LoadError(file, fmt::format("/tags/{}", i), "expected a string");
            p.tags_.push_back(tags[i].get<std::string>());
        }
    }

    // Set before the layers are read, so a project can rename layer 0 with a "0" key.
    p.layers_[0] = "Default";
    if (doc.contains("layers")) {
        const Json& layers = doc["layers"];
        if (!layers.is_object())
            throw LoadError(file, "/layers", "expected an object of layer number to name");
        for (auto& [key, value] : layers.items()) {
            const int index = LayerNumber(key);
            if (index < 0 || !value.is_string()) {
                throw LoadError(file, "/layers/" + Excerpt(key),
                                "expected a layer number 0..31 with a name");
            }
            p.layers_[index] = value.get<std::string>();
        }
    }

    if (doc.contains("build")) {
        if (!doc["build"].is_object()) throw LoadError(file, "/build", "expected an object");
        p.build_ = doc["build"];
        if (const auto step = p.build_.find("physicsStep"); step != p.build_.end()) {
            // The negated comparisons also refuse a value that compares false with everything.
            // PhysicsStep relies on this check and converts the number without testing it again.
            if (!step->is_number() || !(step->get<double>() >= kMinPhysicsStep) ||
                !(step->get<double>() <= kMaxPhysicsStep)) {
                throw LoadError(file, "/build/physicsStep",
                                fmt::format("expected a physics step from {} to {} s, not {}",
                                            kMinPhysicsStep, kMaxPhysicsStep, DescribeJson(*step)));
            }
        }
    }

    // "templates" when the project names none, else the one folder or the list it names; each
    // inside the content folder.
    std::vector<std::pair<Json, std::string>> folders;
    if (!doc.contains("templates")) {
        folders.push_back({Json("templates"), "/templates"});
    } else if (const Json& t = doc["templates"]; t.is_array()) {
        for (size_t i = 0; i < t.size(); ++i)
            folders.push_back({t[i], fmt::format("/templates/{}", i)});
    } else {
        folders.push_back({t, "/templates"});
    }
    for (const auto& [folder, at] : folders) {
        const fs::path tdir = ContentPath(p, folder, file, at, "a templates folder");
        std::error_code ec;
        // A folder that does not exist is passed over, not reported, so a project without
        // templates loads.
        if (!fs::is_directory(tdir, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(tdir, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                const std::string name = entry.path().stem().string();
                // The key is the stem alone, so ui/Button.json and hud/Button.json clash. Listing
                // one folder twice, or a folder together with its own subfolder, also ends here
                // once it holds a template.
                if (p.templates_.count(name)) {
                    throw LoadError(entry.path().string(), "",
                                    "expected a unique template name; \"" + name + "\" repeats");
                }
                p.templates_[name] = entry.path().string();
            }
        }
    }
    return p;
}

int Project::SceneNumber(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const SceneEntry* Project::SceneAt(int number) const {
    // Null for any number outside the list, including the -1 that SceneNumber gives for an unknown
    // name.
    if (number < 0 || number >= static_cast<int>(scenes_.size())) return nullptr;
    return &scenes_[number];
}

bool Project::HasTag(std::string_view tag) const {
    // These two tags exist in every project, whether or not its "tags" list names them.
    if (tag == "Untagged" || tag == "MainCamera") return true;
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

int Project::LayerIndex(std::string_view name) const {
    for (int i = 0; i < 32; ++i) {
        // Unnamed layers hold an empty string and are skipped, so an empty name finds no layer. If
        // two layers share a name, the lowest index wins.
        if (!layers_[i].empty() && layers_[i] == name) return i;
    }
    return -1;
}

std::string Project::TemplateFile(std::string_view name) const {
    if (!ValidName(name)) return {};
    auto it = templates_.find(name);
    return it == templates_.end() ? std::string() : it->second;
}

float Project::PhysicsStep() const {
    // build_ starts as an empty object and Load replaces it only with another object, so find
    // works with or without a "build" section.
    const auto step = build_.find("physicsStep");
    // Load checked the value's range.
    return step != build_.end() ? step->get<float>() : kDefaultPhysicsStep;
}

}  // namespace engine
