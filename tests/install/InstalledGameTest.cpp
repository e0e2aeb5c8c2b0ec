// The installed game: `cmake --install` into a fresh prefix, then the installed executable started
// from an unrelated folder. It must find its own resources (the sounds play) without the build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/prefs/ResourceDirectory.h"
#include "support/Shell.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

namespace fs = std::filesystem;

/// One install per test program: every test below looks at the same prefix.
class InstalledGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new TempDir();
        install_ = new ShellResult(RunShell(std::string(BOXBURST_CMAKE) + " --install " + BOXBURST_BUILD_DIR +
                                            " --prefix " + prefix_->path()));
    }
    static void TearDownTestSuite() {
        delete install_;
        delete prefix_;
    }
    void SetUp() override { ASSERT_EQ(install_->code, 0) << install_->out; }
    static std::string Installed(const std::string& rel) { return prefix_->File(rel); }

    static TempDir* prefix_;
    static ShellResult* install_;
};
TempDir* InstalledGame::prefix_ = nullptr;
ShellResult* InstalledGame::install_ = nullptr;

TEST_F(InstalledGame, PutsTheGameItsResourcesDesktopEntryAndIconsUnderThePrefix) {
    for (const char* rel :
         {"bin/boxburst", "share/boxburst/Sounds/SFX/btn.wav", "share/boxburst/Sounds/SFX/Ending.wav",
          "share/applications/boxburst.desktop", "share/icons/hicolor/48x48/apps/boxburst.png",
          "share/icons/hicolor/256x256/apps/boxburst.png"})
        EXPECT_TRUE(fs::is_regular_file(Installed(rel))) << rel;
    // The build tree's own resources are not installed next to the executable, or the lookup
    // would never reach share/.
    EXPECT_FALSE(fs::exists(Installed("bin/resources")));
}

TEST_F(InstalledGame, StartedFromAnotherFolderPlaysItsSounds) {
    TempDir elsewhere;
    std::ofstream(elsewhere.File("script.txt")) << "wait 0.5\nclick btn_playFirst\nwait 1\n";
    ShellResult r = RunShell("cd " + elsewhere.path() + " && " + Installed("bin/boxburst") +
                             " --headless --seed 3 --data-dir data --script script.txt --dump-state");
    ASSERT_EQ(r.code, 0) << r.out;
    std::vector<nlohmann::json> dumps = JsonLines(r.out);
    ASSERT_EQ(dumps.size(), 1u) << r.out;
    const nlohmann::json& state = dumps.front();
    // The play button's click sound played from the installed clips, and nothing was missing.
    EXPECT_NE(std::find(state["sounds"].begin(), state["sounds"].end(), "btn"), state["sounds"].end())
        << state["sounds"];
    for (const auto& line : state["log"])
        EXPECT_EQ(line.get<std::string>().find("can not find"), std::string::npos) << line;
}

TEST_F(InstalledGame, DesktopEntryValidates) {
    if (RunShell("command -v desktop-file-validate").code != 0)
        GTEST_SKIP()
            << "desktop-file-validate is not installed (desktop-file-utils; tools/setup.sh installs it)";
    ShellResult r = RunShell("desktop-file-validate " + Installed("share/applications/boxburst.desktop"));
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, "") << "warnings count too";
}

TEST(ResourceDirectory, BuildTreeFirstThenTheInstalledShareFolder) {
    TempDir root;
    fs::create_directories(root.File("bin"));
    EXPECT_EQ(ResourceDirectoryFor(root.File("bin")), root.File("share/boxburst")) << "installed layout";
    EXPECT_EQ(ResourceDirectoryFor(root.File("bin/")), root.File("share/boxburst")) << "trailing separator";
    fs::create_directories(root.File("bin/resources"));
    EXPECT_EQ(ResourceDirectoryFor(root.File("bin")), root.File("bin/resources")) << "build tree";
}

} // namespace
} // namespace bb::test
