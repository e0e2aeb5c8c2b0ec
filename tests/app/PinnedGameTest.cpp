// The game itself, pinned: two seeded autoplay games (ad fill on and off), replayed from their record
// with the whole state dumped before every press and click, hashed against a value kept in the
// repository. The final dump alone would miss most changes (the field is empty once a run ends). The
// determinism tests compare two runs with each other, so a change that moves every run alike passes
// them; this one notices. When play changes on purpose, the pin is renewed in one line and the change
// shows in review:
//
//   BOXBURST_UPDATE_PIN=1 build/boxburst_tests --gtest_filter='PinnedGame.*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/Shell.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

const std::string kPinFile = std::string(BOXBURST_SOURCE_DIR) + "/tests/app/pinned-games.txt";

/// FNV-1a, 64 bits, as 16 hex digits: short enough to read in a diff, and any changed byte changes it.
std::string Fnv1a(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    std::ostringstream hex;
    hex << std::hex;
    hex.width(16);
    hex.fill('0');
    hex << h;
    return hex.str();
}

/// "<game>: <hash>" per line, for the games below.
std::string ReadPins() {
    std::ifstream in(kPinFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string PinnedHash(const std::string& pins, const std::string& game) {
    std::istringstream lines(pins);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(game + ": ", 0) == 0) return line.substr(game.size() + 2);
    return "";
}

/// The record of a game with a `dump` before each of its presses and clicks, and one at the end.
std::string WithDumps(const std::string& record) {
    std::istringstream lines(record);
    std::string line, script;
    while (std::getline(lines, line)) {
        if (line.rfind("press ", 0) == 0 || line.rfind("click ", 0) == 0) script += "dump\n";
        script += line + "\n";
    }
    return script + "dump\n";
}

/// Every state dump of the game that `fill` names, replayed from its autoplay record, hashed.
std::string GameHash(const std::string& fill) {
    TempDir played, replayed;
    const std::string args = "--headless --seed 7 --ad-fill " + fill;
    ShellResult game = RunGame(args + " --autoplay 5 --data-dir " + played.path() + " --record " +
                               played.File("record.txt"));
    EXPECT_EQ(game.code, 0) << game.out;
    {
        std::ofstream script(replayed.File("script.txt"));
        script << WithDumps(FileBytes(played.File("record.txt")));
    }
    ShellResult replay =
        RunGame(args + " --data-dir " + replayed.File("data") + " --script " + replayed.File("script.txt"));
    EXPECT_EQ(replay.code, 0) << replay.out;
    std::string dumps;
    for (const std::string& line : JsonLineTexts(replay.out))
        dumps += line + "\n";
    EXPECT_GT(dumps.size(), 100000u) << "too few dumps to pin a game: " << replay.out.substr(0, 2000);
    return Fnv1a(dumps);
}

TEST(PinnedGame, TwoSeededAutoplayGamesDumpAsPinned) {
    const char* games[] = {"seed 7, 5 runs, fill on", "seed 7, 5 runs, fill off"};
    const char* fills[] = {"on", "off"};
    const bool update = std::getenv("BOXBURST_UPDATE_PIN") != nullptr;
    const std::string pins = ReadPins();
    std::string renewed = "# tests/app/PinnedGameTest.cpp: the state dumps' hash of each game\n";
    for (int i = 0; i < 2; ++i) {
        const std::string game = games[i];
        const std::string hash = GameHash(fills[i]);
        renewed += game + ": " + hash + "\n";
        if (!update) {
            EXPECT_EQ(hash, PinnedHash(pins, game))
                << game << " plays differently from its pin. If play changed on purpose, renew the pin: "
                << "BOXBURST_UPDATE_PIN=1 build/boxburst_tests --gtest_filter='PinnedGame.*'";
        }
    }
    if (update) {
        std::ofstream out(kPinFile);
        out << renewed;
        ASSERT_TRUE(out.flush()) << "cannot write " << kPinFile;
    }
}

} // namespace
} // namespace bb::test
