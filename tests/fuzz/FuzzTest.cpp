// The bounded fuzz test: a few thousand seeded mutations of the small corpus in tests/fuzz/corpus
// through each fuzz target, on every compiler and under the sanitizers. Same seed, same inputs, so a
// failure here repeats anywhere. The open-ended search is the libFuzzer build (docs/headless.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzMutator.h"
#include "fuzz/FuzzTargets.h"

namespace bb::test {
namespace {

namespace fs = std::filesystem;

using Target = std::string (*)(const uint8_t*, size_t);

// Reads each file of one corpus folder as one entry. A folder that does not exist makes
// directory_iterator throw; an empty one gives an empty list, which Fuzz rejects.
std::vector<std::string> Corpus(const std::string& name) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(BOXBURST_FUZZ_CORPUS) / name))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end()); // the directory's order is the file system's
    std::vector<std::string> corpus;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return corpus;
}

// Makes an input readable in a failure message: printable ASCII stays, other bytes and the
// backslash become \x and two hex digits, so a line feed shows as \x0a. The limit of 300 counts
// input bytes, not the longer escaped text.
std::string Printable(const std::string& input) {
    std::string out;
    // As a signed char, a byte such as 0xff would be negative and index outside the hex digits.
    for (unsigned char c : input.substr(0, 300)) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return input.size() > 300 ? out + "..." : out;
}

// Runs the corpus entries unchanged first, then the mutated inputs, and stops at the first
// failure. The maxSize limit applies to the mutated ones only.
void Fuzz(const std::string& corpusName, Target target, std::vector<std::string> words, int inputs,
          size_t maxSize) {
    std::vector<std::string> corpus = Corpus(corpusName);
    ASSERT_FALSE(corpus.empty()) << "no corpus in " << BOXBURST_FUZZ_CORPUS << "/" << corpusName;
    auto run = [&](const std::string& input, int index) {
        std::string broken = target(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        EXPECT_EQ(broken, "") << "input " << index << ": \"" << Printable(input) << "\"";
        return broken.empty();
    };
    for (size_t i = 0; i < corpus.size(); ++i) {
        // Corpus entries count down from -1, so the third file reports as input -3, apart from the
        // mutated inputs numbered from 0.
        if (!run(corpus[i], -1 - static_cast<int>(i))) return;
    }
    FuzzMutator mutator(20261223, corpus, std::move(words));
    for (int i = 0; i < inputs; ++i) {
        if (!run(mutator.Next(maxSize), i)) return; // the first failure is the one to read
    }
}

// Several words sit at edges the target checks: CheckAction accepts pointer id 1000 but not 1001,
// and 3.5e38 and 1e39 are too large for a float.
TEST(BoundedFuzz, ScriptParser) {
    Fuzz("script", &FuzzTargets::Script,
         {"wait ",
          "waitfor touch ",
          "click ",
          "press ",
          "drag ",
          "release ",
          "dump",
          "nan",
          "inf",
          "-0",
          "1e308",
          "35791394",
          "35791395",
          "0x1p30",
          "1e39",
          "3.5e38",
          "1000",
          "1001",
          "\f",
          "\v",
          "\r\n",
          "# ",
          std::string(4100, 'w')},
         4000, 12000);
}

// The two address words open a string without closing it, so bytes that follow can run into the
// address. 60.0001 lies just past the 60 seconds the target allows.
TEST(BoundedFuzz, SettingsFile) {
    Fuzz("settings", &FuzzTargets::Settings,
         {"\"adSdkKey\":",
          "\"bannerAdUnitId\":",
          "\"rewardedAdUnitId\":",
          "\"leaderboardId\":",
          "\"storeUrl\":",
          "\"localAdFill\":",
          "\"localAdLoadSeconds\":",
          "\"localAdCountdownSeconds\":",
          "1e999",
          "-1",
          "60.0001",
          "NaN",
          "true",
          "null",
          "\"\"",
          "\"http://",
          "\"https://",
          "\"\\u0000\"",
          "[]",
          "{}",
          "\"" + std::string(86, 'K') + "\""},
         4000, 4096);
}

// The explicit lengths keep the zero bytes: without one, the string built from \x80\0\0\0 would
// end after its first byte.
TEST(BoundedFuzz, PreferenceStoreLoader) {
    Fuzz("prefs", &FuzzTargets::PrefsStore,
         {std::string("SQLite format 3\0", 16), std::string("\x7f\xff\xff\xff", 4),
          std::string("\x80\0\0\0", 4), std::string("\xff\xff\xff\xff\xff\xff\xff\xff", 8),
          std::string(8, '\0'), "2147483648", "-1"},
         3000, 65536);
}

} // namespace
} // namespace bb::test
