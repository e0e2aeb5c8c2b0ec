// The installed game: `cmake --install` into a fresh prefix, then the installed executable started
// from an unrelated folder. It must find its own resources (the sounds play) without the build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
          "share/icons/hicolor/256x256/apps/boxburst.png",
          "share/metainfo/com.example.boxburst.metainfo.xml"})
        EXPECT_TRUE(fs::is_regular_file(Installed(rel))) << rel;
    // The manual page is made with help2man, when the build found it.
    if (RunShell("command -v help2man").code == 0) {
        EXPECT_TRUE(fs::is_regular_file(Installed("share/man/man6/boxburst.6.gz")));
    }
    // The build tree's own resources are not installed next to the executable, or the lookup
    // would never reach share/; the package's own layout (games/, share/games/, its copyright
    // and changelog) is not a prefix install's.
    for (const char* rel : {"bin/resources", "games", "share/games", "share/doc"})
        EXPECT_FALSE(fs::exists(Installed(rel))) << rel;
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

TEST_F(InstalledGame, DesktopEntryAndSoftwareCentreMetadataValidate) {
    // Warnings fail both: desktop-file-validate prints them (and nothing when all is well),
    // appstreamcli exits non-zero on them.
    struct Check {
        const char* tool;
        const char* command;
        const char* file;
        bool quiet;
    };
    for (const Check& c : {Check{"desktop-file-validate", "desktop-file-validate ",
                                 "share/applications/boxburst.desktop", true},
                           Check{"appstreamcli", "appstreamcli validate --no-net --pedantic ",
                                 "share/metainfo/com.example.boxburst.metainfo.xml", false}}) {
        if (RunShell(std::string("command -v ") + c.tool).code != 0) {
            std::cout << "[ SKIPPED  ] " << c.tool << " is not installed (tools/setup.sh installs it)\n";
            continue;
        }
        ShellResult r = RunShell(c.command + Installed(c.file));
        EXPECT_EQ(r.code, 0) << c.tool << ": " << r.out;
        if (c.quiet) {
            EXPECT_EQ(r.out, "") << c.tool << ": warnings count too";
        }
    }
}

TEST(ResourceDirectory, BuildTreeFirstThenTheInstalledShareFolders) {
    struct Layout {
        const char* name;
        std::vector<const char*> folders;
        const char* executableFolder;
        const char* found;
    };
    for (const Layout& l : {
             Layout{"nothing installed: the prefix's folder, which then reports what is missing",
                    {"bin"},
                    "bin",
                    "share/boxburst"},
             Layout{"trailing separator", {"bin", "share/boxburst"}, "bin/", "share/boxburst"},
             Layout{"build tree", {"bin/resources", "share/boxburst"}, "bin", "bin/resources"},
             Layout{"the system's games", {"games", "share/games/boxburst"}, "games", "share/games/boxburst"},
             Layout{"a prefix's own folder before the games one",
                    {"bin", "share/boxburst", "share/games/boxburst"},
                    "bin",
                    "share/boxburst"},
         }) {
        TempDir root;
        for (const char* folder : l.folders)
            fs::create_directories(root.File(folder));
        EXPECT_EQ(ResourceDirectoryFor(root.File(l.executableFolder)), root.File(l.found)) << l.name;
    }
}

} // namespace
} // namespace bb::test
