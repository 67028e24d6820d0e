#include "platform/engine/core/Project.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

Json ReadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(path, "", "cannot read the file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        return Json::parse(buffer.str());
    } catch (const Json::parse_error& e) {
        // nlohmann's message carries the line and column ("at line 3, column 7").
        std::string what = e.what();
        if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
        throw LoadError(path, "", "expected valid JSON: " + what);
    }
}

namespace {

bool ValidName(std::string_view name) {
    return !name.empty() &&
           std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '/' || c == '\\' || c == '\0'; }) &&
           name != "." && name != "..";
}

/// The template folders under the content root: "templates" when the project names none, else
/// the one folder or the list of folders it names.
std::vector<std::string> TemplateFolders(const Json& doc, const std::string& file) {
    if (!doc.contains("templates")) return {"templates"};
    const Json& t = doc["templates"];
    if (t.is_string()) return {t.get<std::string>()};
    if (!t.is_array())
        throw LoadError(file, "/templates", "expected a folder or a list of folders");
    std::vector<std::string> folders;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].is_string())
            throw LoadError(file, fmt::format("/templates/{}", i), "expected a folder");
        folders.push_back(t[i].get<std::string>());
    }
    return folders;
}

}  // namespace

Project Project::Load(const std::string& contentRoot) {
    Project p;
    p.contentRoot_ = fs::absolute(contentRoot).lexically_normal().string();
    const std::string file = (fs::path(p.contentRoot_) / "project.json").string();
    const Json doc = ReadJsonFile(file);
    if (!doc.is_object()) throw LoadError(file, "", "expected an object");

    const Json& scenes = doc.value("scenes", Json());
    if (!scenes.is_array() || scenes.empty())
        throw LoadError(file, "/scenes", "expected a non-empty array of scenes");
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Json& s = scenes[i];
        const std::string at = fmt::format("/scenes/{}", i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            !s.contains("file") || !s["file"].is_string()) {
            throw LoadError(file, at, "expected {\"name\": NAME, \"file\": FILE}");
        }
        const std::string name = s["name"].get<std::string>();
        if (p.SceneNumber(name) >= 0)
            throw LoadError(file, at + "/name",
                            "expected a unique scene name; \"" + name + "\" repeats");
        p.scenes_.push_back({name, (fs::path(p.contentRoot_) / s["file"].get<std::string>())
                                       .lexically_normal()
                                       .string()});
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

    p.layers_[0] = "Default";
    if (doc.contains("layers")) {
        const Json& layers = doc["layers"];
        if (!layers.is_object())
            throw LoadError(file, "/layers", "expected an object of layer number to name");
        for (auto& [key, value] : layers.items()) {
            int index = -1;
            try {
                index = std::stoi(key);
            } catch (...) {
            }
            if (index < 0 || index > 31 || !value.is_string()) {
                throw LoadError(file, "/layers/" + key,
                                "expected a layer number 0..31 with a name");
            }
            p.layers_[index] = value.get<std::string>();
        }
    }

    if (doc.contains("build")) {
        if (!doc["build"].is_object()) throw LoadError(file, "/build", "expected an object");
        p.build_ = doc["build"];
    }

    for (const std::string& folder : TemplateFolders(doc, file)) {
        const fs::path tdir = fs::path(p.contentRoot_) / folder;
        std::error_code ec;
        if (!fs::is_directory(tdir, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(tdir, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                const std::string name = entry.path().stem().string();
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
    if (number < 0 || number >= static_cast<int>(scenes_.size())) return nullptr;
    return &scenes_[number];
}

bool Project::HasTag(std::string_view tag) const {
    if (tag == "Untagged" || tag == "MainCamera") return true;
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

int Project::LayerIndex(std::string_view name) const {
    for (int i = 0; i < 32; ++i) {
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
    const Json& v = build_.value("physicsStep", Json(0.02));
    return v.is_number() && v.get<float>() > 0 ? v.get<float>() : 0.02f;
}

}  // namespace engine
