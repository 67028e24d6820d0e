// The project file's template folders: one, several (names unique across them), or bad entries
// refused naming the file, the JSON path and the expectation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/core/Project.h"

namespace {

namespace fs = std::filesystem;
using engine::LoadError;
using engine::Project;

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

/// A content folder with one scene, the given "templates" entry (none when empty), the templates
/// "own/Own" and "own/deep/Deep", and "../shared/Shared" beside it, which the link "linked" in
/// the folder leads to.
fs::path Content(const std::string& label, const std::string& templatesEntry) {
    const fs::path base = fs::path(::testing::TempDir()) / ("project_" + label);
    fs::remove_all(base);
    const fs::path root = base / "content";
    std::string project = R"({"scenes": [{"name": "S", "file": "S.json"}])";
    if (!templatesEntry.empty()) project += R"(, "templates": )" + templatesEntry;
    Write(root / "project.json", project + "}");
    Write(root / "S.json", R"({"objects": []})");
    Write(root / "templates/Default.json", R"({"name": "Default"})");
    Write(root / "own/Own.json", R"({"name": "Own"})");
    Write(root / "own/deep/Deep.json", R"({"name": "Deep"})");
    Write(base / "shared/Shared.json", R"({"name": "Shared"})");
    fs::create_directory_symlink("../shared", root / "linked");
    return root;
}

TEST(ProjectTemplates, ComeFromOneFolderOrSeveralAndDefaultToTemplates) {
    struct Case {
        const char* label;
        const char* entry;
        std::vector<const char*> found, missing;
    };
    const Case cases[] = {
        {"default", "", {"Default"}, {"Own", "Shared"}},
        {"one", R"("own")", {"Own", "Deep"}, {"Default", "Shared"}},
        {"several", R"(["own", "linked"])", {"Own", "Deep", "Shared"}, {"Default"}},
        {"missing", R"(["own", "nowhere"])", {"Own"}, {"Shared"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path root = Content(c.label, c.entry);
        const Project p = Project::Load(root.string());
        for (const char* name : c.found) EXPECT_NE(p.TemplateFile(name), "") << name;
        for (const char* name : c.missing) EXPECT_EQ(p.TemplateFile(name), "") << name;
    }
    // A link the content folder holds is the content's own; the path stays the link's.
    const fs::path root = Content("path", R"(["own", "linked"])");
    EXPECT_EQ(fs::path(Project::Load(root.string()).TemplateFile("Shared")),
              root / "linked/Shared.json");
}

TEST(ProjectTemplates, BadEntriesAndANameInTwoFoldersAreRefused) {
    struct Case {
        const char* label;
        const char* entry;
        const char* error;
    };
    const Case cases[] = {
        {"number", "3", "project.json: at /templates: expected a templates folder"},
        {"object", R"({"a": "own"})", "at /templates: expected a templates folder"},
        {"item", R"(["own", 3])", "project.json: at /templates/1: expected a templates folder"},
        // A path that leads out of the content folder, in a list as alone.
        {"outside", R"(["own", "../shared"])",
         "at /templates/1: expected a templates folder "
         "inside the content folder"},
        {"twice", R"(["own", "own/deep"])", "expected a unique template name; \"Deep\" repeats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path root = Content(c.label, c.entry);
        try {
            Project::Load(root.string());
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

}  // namespace
