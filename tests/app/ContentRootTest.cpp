// Where the game finds its content without --content: the installed layout, the build tree's
// link beside the binary, and an error that says where it looked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/ContentRoot.h"
#include "tests/app/ExeRun.h"

namespace {

namespace fs = std::filesystem;

class ContentRootTest : public ::testing::Test {
protected:
    ContentRootTest()
        : root(fs::temp_directory_path() /
               ("arrowtime-content-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(root);
    }
    ~ContentRootTest() override { fs::remove_all(root); }

    void MakeContent(const fs::path& folder) {
        fs::create_directories(folder);
        std::ofstream(folder / "project.json") << "{}";
    }

    fs::path root;
};

TEST_F(ContentRootTest, TheInstalledLayoutComesFirstThenTheBuildTreesLink) {
    std::string error;
    // An installed prefix: bin/ and share/arrowtime/ side by side.
    MakeContent(root / "prefix/share/arrowtime");
    fs::create_directories(root / "prefix/bin");
    EXPECT_EQ(app::FindContentRoot(root / "prefix/bin", error), root / "prefix/share/arrowtime");
    // A build folder: share/arrowtime beside the binary.
    MakeContent(root / "build/app/share/arrowtime");
    EXPECT_EQ(app::FindContentRoot(root / "build/app", error), root / "build/app/share/arrowtime");
    // Both: the installed layout wins.
    MakeContent(root / "both/share/arrowtime");
    MakeContent(root / "both/bin/share/arrowtime");
    EXPECT_EQ(app::FindContentRoot(root / "both/bin", error), root / "both/share/arrowtime");
    EXPECT_TRUE(error.empty()) << error;
}

TEST_F(ContentRootTest, WithoutContentTheErrorNamesTheFoldersAndTheOverrides) {
    // A folder named like the content but without its project file is not the content.
    fs::create_directories(root / "prefix/share/arrowtime");
    std::string error;
    EXPECT_TRUE(app::FindContentRoot(root / "prefix/bin", error).empty());
    EXPECT_NE(error.find((root / "prefix/share/arrowtime").string()), std::string::npos) << error;
    EXPECT_NE(error.find((root / "prefix/bin/share/arrowtime").string()), std::string::npos)
        << error;
    EXPECT_NE(error.find("--content DIR or ARROWTIME_CONTENT=DIR"), std::string::npos) << error;
}

TEST_F(ContentRootTest, TheEnvironmentNamesTheContentAndTheFlagBeatsIt) {
    // The built game finds the source content through the build tree's link...
    EXPECT_EQ(apptest::RunExe("--headless --scene L1 --frames 1").status, 0);
    // ...and takes ARROWTIME_CONTENT instead (here a folder with no project: a load failure),
    // unless --content names a folder.
    ::setenv("ARROWTIME_CONTENT", (root / "nowhere").c_str(), 1);
    const int fromEnvironment = apptest::RunExe("--headless --frames 1").status;
    const int fromFlag = apptest::RunExe(std::string("--headless --frames 1 --content ") +
                                         ARROWTIME_SOURCE_DIR + "/tests/fixtures")
                             .status;
    ::unsetenv("ARROWTIME_CONTENT");
    EXPECT_EQ(fromEnvironment, 1);
    EXPECT_EQ(fromFlag, 0);
}

}  // namespace
