// The settings file: defaults, values of the right form, and one line (never the value) for each
// wrong one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/ServiceSettingsFile.h"

namespace bb::test {
namespace {

TEST(ServiceSettingsFile, MissingFileGivesTheDefaults) {
    std::vector<std::string> lines;
    // The caller passes in the list that receives the messages. A missing file is a normal first
    // start, so it must add none.
    ServiceSettings s = ServiceSettingsFile::Read("/nonexistent/settings.json", lines);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(s.leaderboardId, ServiceSettings{}.leaderboardId);
    EXPECT_TRUE(s.adSdkKey.empty()) << "no key is built in";
    // The key is empty by default, but the ad unit ids have defaults, and those must pass the same
    // form check as ids from a file.
    EXPECT_TRUE(ServiceSettingsFile::IsAdUnitId(s.rewardedAdUnitId));
}

TEST(ServiceSettingsFile, EachWrongValueGivesOneLineAndItsDefault) {
    const std::string key(86, 'a');
    struct Case {
        std::string json;
        std::string line; // empty: accepted
    };
    // The two bad keys test different rules: "short" fails on length, while 85 letters and a
    // hyphen make the right 86 characters with one not allowed. The capital letters are valid
    // hexadecimal but the wrong case, and -1 lies just below the range. An array, which is valid
    // JSON, and broken text get the same message.
    const std::vector<Case> cases = {
        {R"({"adSdkKey": ")" + key + R"("})", ""},
        {R"({"adSdkKey": "short"})",
         "settings.json: adSdkKey is not 86 letters and digits; using the default"},
        {R"({"adSdkKey": ")" + std::string(85, 'a') + R"(-"})",
         "settings.json: adSdkKey is not 86 letters and digits; using the default"},
        {R"({"bannerAdUnitId": "0123456789abcdef"})", ""},
        {R"({"bannerAdUnitId": "0123456789ABCDEF"})",
         "settings.json: bannerAdUnitId is not 16 lowercase hexadecimal characters; using the default"},
        {R"({"storeUrl": "file:///etc/passwd"})",
         "settings.json: storeUrl is not an http or https address; using the default"},
        {R"({"localAdFill": "no"})", "settings.json: localAdFill is not true or false; using the default"},
        {R"({"localAdCountdownSeconds": -1})",
         "settings.json: localAdCountdownSeconds is not a number of seconds from 0 to 60; using the default"},
        {"[1, 2]", "settings.json is not a JSON object; using the default settings"},
        {"{ nope", "settings.json is not a JSON object; using the default settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> lines;
        // Parse takes the text directly, so no file is needed for these cases.
        ServiceSettings s = ServiceSettingsFile::Parse(c.json, lines);
        if (c.line.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            // Comparing the whole list proves that there is exactly one message, not merely that
            // the expected one is among them.
            EXPECT_EQ(lines, std::vector<std::string>{c.line});
            // These three are checked whichever value was wrong, so a bad entry may not disturb
            // the other settings.
            EXPECT_EQ(s.adSdkKey, "");
            EXPECT_EQ(s.bannerAdUnitId, ServiceSettings{}.bannerAdUnitId);
            EXPECT_EQ(s.storeUrl, ServiceSettings{}.storeUrl);
        }
    }
}

} // namespace
} // namespace bb::test
