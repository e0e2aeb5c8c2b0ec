// The script parser on the inputs that used to crash it, wrap or run away.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>

#include "app/Script.h"

namespace bb::test {
namespace {

// Runs the text through the same stream entry point a script would use. The tests read an empty
// error as success, and expect no actions beside an error.
ScriptParseResult Parse(const std::string& text) {
    std::istringstream in(text);
    return ParseScript(in);
}

TEST(Script, AnyWhitespaceIsBlankAndSeparatesWords) {
    // Each entry gets a newline below, so "\f\f\f\r" also covers a carriage return before the line
    // end, and "\v# comment" a comment that starts after whitespace other than a space.
    for (const char* blank : {"\f", "\v", " \t\r", "\f\v \t", "\v# comment", "\f\f\f\r"}) {
        ScriptParseResult r = Parse(std::string(blank) + "\n");
        EXPECT_TRUE(r.error.empty()) << r.error;
        EXPECT_TRUE(r.actions.empty());
    }
    ScriptParseResult r = Parse("\f\n\vwait\f1.5\v\nclick\tbtn_playFirst\f\n");
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(r.actions.size(), 2u);
    EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::Wait);
    EXPECT_EQ(r.actions[0].seconds, 1.5);
    EXPECT_EQ(r.actions[0].line, 2);
    EXPECT_EQ(r.actions[1].name, "btn_playFirst");
}

TEST(Script, NumbersStayInsideWhatTheRunCanHold) {
    // Both limits are inclusive: 35791394 passes here and 35791394.5 is refused below. 3.4e38
    // still fits a float, whose largest value is about 3.403e38, while 3.5e38 does not.
    EXPECT_TRUE(Parse("wait 35791394\nwaitfor touch 35791394\nrelease -3.4e38 3.4e38\n").error.empty());
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"wait 35791394.5\n", "expected: wait SECONDS (a number from 0 to 35791394)"},
        {"wait 1e300\n", "expected: wait SECONDS (a number from 0 to 35791394)"},
        {"waitfor touch 40000000\n", "expected: waitfor touch SECONDS (a number from 0 to 35791394)"},
        {"wait nan\n", "expected: wait SECONDS"},
        {"wait -0.5\n", "expected: wait SECONDS"},
        // Points are kept as floats: past their range a coordinate would turn infinite.
        {"press 1e39 0\n", "expected: press X Y [ID]"},
        {"drag 0 -3.5e38\n", "expected: drag X Y [ID]"},
    };
    // A substring search, because the error also carries the line number and the quoted line; the
    // shorter messages match only the start of the usage text.
    for (const Case& c : cases) {
        ScriptParseResult r = Parse(c.text);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.text << " gave: " << r.error;
        EXPECT_TRUE(r.actions.empty());
    }
}

TEST(Script, BackgroundAndForegroundStandAlone) {
    ScriptParseResult r = Parse("background\nwait 1\nforeground # back\n");
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(r.actions.size(), 3u);
    EXPECT_EQ(r.actions[0].kind, ScriptAction::Kind::Background);
    EXPECT_EQ(r.actions[2].kind, ScriptAction::Kind::Foreground);
    EXPECT_NE(Parse("background now\n").error.find("script line 1: \"background now\": expected: background"),
              std::string::npos);
    EXPECT_NE(Parse("foreground 2\n").error.find("expected: foreground"), std::string::npos);
}

TEST(Script, ALineLongerThanTheCapIsAnErrorNamingIt) {
    // "# " takes two characters, so the line is exactly at the cap: 2 + 4094 = 4096.
    const std::string comment = "# " + std::string(kMaxScriptLineLength - 2, 'x');
    ScriptParseResult fits = Parse("wait 1\n" + comment + "\nwait 2");
    ASSERT_TRUE(fits.error.empty()) << fits.error;
    EXPECT_EQ(fits.actions.size(), 2u) << "the last line needs no line end";

    // No line end at all, like a binary file: reading stops at the cap.
    ScriptParseResult nuls = Parse("wait 1\n" + std::string(kMaxScriptLineLength + 1, '\0'));
    EXPECT_EQ(nuls.error, "script line 2: longer than 4096 characters");
    EXPECT_TRUE(nuls.actions.empty());
}

// A stream that gives some text and then fails, as reading a folder or a failing disk does.
class FailingBuf : public std::streambuf {
public:
    explicit FailingBuf(std::string text) : text_(std::move(text)) {
        // The whole text is the read area, so underflow runs only once it is used up. The pointers
        // lead into text_, which must not change afterwards.
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    // The stream catches this and sets its bad bit, so a read loop simply stops, much as at the
    // end of the input; only checking that bit tells the two apart.
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    std::string text_;
};

TEST(Script, AReadThatFailsPartWayIsAnErrorNotAShortScript) {
    FailingBuf buf("wait 1\nwait 2\n");
    std::istream in(&buf);
    ScriptParseResult r = ParseScript(in);
    EXPECT_EQ(r.error, "the script could not be read after line 2");
    EXPECT_TRUE(r.actions.empty());
}

} // namespace
} // namespace bb::test
