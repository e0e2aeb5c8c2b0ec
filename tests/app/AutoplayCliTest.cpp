// The autoplay and --record through the real executable: a recorded game replays as an ordinary
// script to the very same dump, headless and from a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Shell.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

/// The dump lines of a run's output, joined: what must repeat byte for byte.
std::string DumpLines(const std::string& out) {
    std::string dumps;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        // A dump is told from a log line by its opening brace. Each gets a newline here, so texts
        // compare equal whether or not the last line had one.
        if (out[at] == '{') dumps += out.substr(at, end - at) + "\n";
        at = end + 1;
    }
    return dumps;
}

TEST(Autoplay, ARecordedGameReplaysToTheSameDump) {
    // Ad fill on and off: the pay prompt's ad, the revive and the ending ad take both paths.
    for (const char* fill : {"on", "off"}) {
        TempDir dir;
        const std::string record = dir.File("autoplay.txt");
        ShellResult played = RunGame("--headless --autoplay 3 --seed 7 --ad-fill " + std::string(fill) +
                                     " --record " + record + " --dump-state");
        // The autoplay itself may also end with 3, but the replay of its record, being an ordinary
        // script, must end with 0.
        ASSERT_TRUE(played.code == 0 || played.code == 3) << played.out;
        EXPECT_NE(played.out.find("autoplay: seed 7"), std::string::npos) << played.out;
        const std::string dump = DumpLines(played.out);
        // Without this, two runs that printed no dump would count as equal.
        ASSERT_FALSE(dump.empty()) << played.out;

        ShellResult replay = RunGame("--headless --seed 7 --ad-fill " + std::string(fill) + " --data-dir " +
                                     dir.File("") + " --script " + record + " --dump-state");
        ASSERT_EQ(replay.code, 0) << replay.out;
        // Compared inside EXPECT_TRUE, so a mismatch prints the short message and not both dumps
        // in full.
        EXPECT_TRUE(DumpLines(replay.out) == dump)
            << "the replay of the record ended elsewhere (fill " << fill << ")";
    }
}

TEST(Autoplay, SameSeedSameGame) {
    ShellResult a = RunGame("--headless --autoplay 2 --seed 11 --dump-state");
    ShellResult b = RunGame("--headless --autoplay 2 --seed 11 --dump-state");
    ASSERT_FALSE(DumpLines(a.out).empty()) << a.out;
    // The codes are only compared with each other, as an autoplay need not end with 0.
    EXPECT_EQ(a.code, b.code);
    EXPECT_TRUE(DumpLines(a.out) == DumpLines(b.out));
}

TEST(Autoplay, MisuseGetsOneClearMessage) {
    TempDir dir;
    struct Case {
        std::string args;
        int code;
        const char* says;
    };
    // Each case must exit with 2 and name the option or cause at fault. The first leaves out
    // --headless, which the autoplay requires.
    for (const Case& c :
         {Case{"--autoplay 2", 2, "--headless"}, Case{"--headless --autoplay 0", 2, "--autoplay"},
          Case{"--headless --autoplay 1 --script " + dir.File("x.txt"), 2, "script"},
          Case{"--headless --autoplay 1 --record " + dir.File("no/such/folder/r.txt"), 2,
               "cannot write the record"},
          Case{"--headless --autoplay 1 --ad-fill maybe", 2, "--ad-fill"}}) {
        // DISPLAY is removed, so a case that got past the option checks could not open a window.
        ShellResult r = RunGame(c.args, "env -u DISPLAY");
        EXPECT_EQ(r.code, c.code) << c.args << ": " << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
    }
}

TEST(Record, AScriptedHeadlessRunRecordsItsActionsAndTheRecordReplays) {
    TempDir dir;
    const std::string script = dir.File("script.txt"), record = dir.File("record.txt");
    std::ofstream(script)
        << "wait 0.5\nclick btn_playFirst\nwaitfor touch 10\npress 540 1000\ndrag 560 1300\n"
           "release 560 1300\ndump\nwait 1\n";
    // Written in either documented form, the seed is the same number: 0x0A and 010 are both ten.
    for (const char* seed : {"0x0A", "010"}) {
        SCOPED_TRACE(seed);
        // The seed's spelling is part of the folder name, giving p0x0A and p010, so the second
        // pass does not start from what the first one saved.
        ShellResult played =
            RunGame("--headless --seed " + std::string(seed) + " --data-dir " + dir.File("p") + seed +
                    " --script " + script + " --record " + record + " --seconds 4 --dump-state");
        ASSERT_EQ(played.code, 0) << played.out;
        const std::string text = FileBytes(record);
        // Searching backwards from position 0 tests for a prefix. The header gives the seed in
        // decimal, so 010 read as octal would show up here as 8.
        EXPECT_EQ(text.rfind("# a scripted game, seed 10; replay with:\n", 0), 0u) << text;
        // The newlines at both ends make these whole-line matches. Press, drag, release and dump
        // stand in one string because nothing, not even a wait, may be recorded between them.
        for (const char* line :
             {"\nclick btn_playFirst\n", "\npress 540 1000\ndrag 560 1300\nrelease 560 1300\n"
                                         "dump\n"})
            EXPECT_NE(text.find(line), std::string::npos) << "missing " << line << " in\n" << text;
        EXPECT_EQ(text.find("waitfor"), std::string::npos) << "the wait is recorded as the frames it took";

        // No --seconds here: the record alone has to carry the run to the same final state as the
        // 4 seconds did.
        ShellResult replay = RunGame("--headless --seed 10 --data-dir " + dir.File("r") + seed +
                                     " --script " + record + " --dump-state");
        ASSERT_EQ(replay.code, 0) << replay.out;
        const std::string dumps = DumpLines(played.out);
        // One dump comes from the script's own command and one from --dump-state at the end.
        ASSERT_EQ(JsonLines(dumps).size(), 2u) << played.out;
        EXPECT_TRUE(DumpLines(replay.out) == dumps) << "the record replays elsewhere than its script";
    }
}

TEST(Record, ThatCannotBeWrittenIsRefusedBeforeTheGame) {
    TempDir dir;
    const std::string script = dir.File("script.txt");
    std::ofstream(script) << "wait 0.5\ndump\n";
    struct Where {
        std::string path;
        const char* why;
    };
    // /dev/full can be opened and fails only when written to, so a successful open is not enough
    // to accept a path; the other two already fail at the open.
    const Where places[] = {{"/dev/full", "No space left on device"},
                            {dir.File("no/such/folder/r.txt"), "No such file or directory"},
                            {dir.File(""), "Is a directory"}};
    // Headless with a script, headless with a screenshot, the autoplay, and a window (refused before it
    // opens, so even with no display).
    const std::string runs[] = {"--headless --script " + script + " --dump-state",
                                "--headless --script " + script + " --screenshot " + dir.File("s.png"),
                                "--headless --autoplay 1 --dump-state", "--script " + script};
    for (const Where& w : places) {
        for (const std::string& run : runs) {
            SCOPED_TRACE(run + " --record " + w.path);
            ShellResult r =
                RunGame(run + " --data-dir " + dir.File("d") + " --record " + w.path, "env -u DISPLAY");
            EXPECT_EQ(r.code, 2) << r.out;
            // The whole output is compared, so a single log or dump line from a started game would
            // fail it.
            EXPECT_EQ(r.out, "boxburst: cannot write the record " + w.path + ": " + w.why + "\n");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("s.png"))) << "the game was played all the same";
}

TEST(Autoplay, AWindowGameRecordReplaysHeadlessToTheSameDump) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run the suite under xvfb-run for this check)";
    TempDir dir;
    const std::string script = dir.File("script.txt"), record = dir.File("record.txt");
    std::ofstream(script) << "wait 1\nclick btn_playFirst\nwaitfor touch 5\npress 540 900\ndrag 560 1200\n"
                             "release 560 1200\nwait 4\ndump\n";
    // Each of the three runs has its own folder, ending in w, r or o, so none starts from
    // another's saved progress.
    ShellResult window = RunGame("--seed 9 --data-dir " + dir.File("") + "w --script " + script +
                                 " --record " + record + " --screenshot " + dir.File("w.png"));
    // DISPLAY can be set and still lead nowhere; that also skips the test rather than failing it.
    if (window.code == 1 && window.out.find("no display") != std::string::npos) GTEST_SKIP() << window.out;
    ASSERT_EQ(window.code, 0) << window.out;
    ShellResult replay = RunGame("--headless --seed 9 --data-dir " + dir.File("") + "r --script " + record +
                                 " --screenshot " + dir.File("r.png"));
    // The script is played once more, headless, to give the dump to compare with; the window run
    // is held to the replay by its picture.
    ShellResult original = RunGame("--headless --seed 9 --data-dir " + dir.File("") + "o --script " + script +
                                   " --screenshot " + dir.File("o.png"));
    ASSERT_EQ(replay.code, 0) << replay.out;
    const std::string dump = DumpLines(replay.out);
    ASSERT_FALSE(dump.empty()) << replay.out;
    EXPECT_TRUE(dump == DumpLines(original.out)) << "the record replays elsewhere than its script";
    EXPECT_TRUE(FileBytes(dir.File("r.png")) == FileBytes(dir.File("w.png")))
        << "the replay's picture is not the window's";
}

} // namespace
} // namespace bb::test
