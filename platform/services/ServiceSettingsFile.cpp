/*
 * Turns the settings text into a ServiceSettings by starting from the defaults and overwriting one
 * field at a time. Read fetches the file and hands its text to Parse, which runs each key through
 * a helper. A helper writes its field only after the value passes its check, so one bad value
 * costs that field alone. Problems are appended to the caller's lines, and what was there before
 * stays.
 */
#include "platform/services/ServiceSettingsFile.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/FileIo.h"

namespace bb {

namespace {

using nlohmann::json;

constexpr float kMaxLocalAdSeconds = 60.0f;

std::string Problem(const char* key, const char* what) {
    return std::string(ServiceSettingsFile::kFileName) + ": " + key + " " + what + "; using the default";
}

// Leaves `into` untouched when the key is absent (silently) or wrong (with a line), which is how
// the default survives. A null `valid` accepts any string.
void ReadText(const json& doc, const char* key, std::string& into, bool (*valid)(const std::string&),
              const char* form, std::vector<std::string>& lines) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    // Only the key's name and the expected form go to the log, never the value: it may be a secret.
    if (!it->is_string() || (valid && !valid(it->get<std::string>()))) {
        lines.push_back(Problem(key, form));
        return;
    }
    into = it->get<std::string>();
}

void ReadSeconds(const json& doc, const char* key, float& into, std::vector<std::string>& lines) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    // The type is tested first because get<double>() on a non-number would throw. The range is
    // checked before narrowing to float: 0 and 60 pass, while 60.5 adds a line and keeps the
    // default.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0 ||
        it->get<double>() > kMaxLocalAdSeconds) {
        lines.push_back(Problem(key, "is not a number of seconds from 0 to 60"));
        return;
    }
    into = static_cast<float>(it->get<double>());
}

bool NonEmpty(const std::string& s) {
    return !s.empty();
}

bool IsWebAddress(const std::string& s) {
    // rfind with position 0 can match only at the start, so this is a prefix test. UrlOpener::Open
    // applies its stricter check when the address is used.
    return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0;
}

} // namespace

bool ServiceSettingsFile::IsSdkKey(const std::string& key) {
    if (key.size() != 86) return false;
    for (char c : key) {
        // Explicit ASCII ranges keep the answer independent of the locale, unlike isalnum.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!ok) return false;
    }
    return true;
}

bool ServiceSettingsFile::IsAdUnitId(const std::string& id) {
    if (id.size() != 16) return false;
    for (char c : id) {
        // Uppercase A to F is refused, so an identifier must be written in lowercase.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

ServiceSettings ServiceSettingsFile::Parse(const std::string& text, std::vector<std::string>& lines) {
    ServiceSettings settings;
    // No exceptions, and no parser message in the log: it quotes the text, which holds the key.
    json doc = json::parse(text, nullptr, false);
    // With exceptions off, a syntax error comes back as a discarded value. Valid JSON that is not
    // an object, such as [1, 2], is turned away here too, before any key lookup.
    if (doc.is_discarded() || !doc.is_object()) {
        lines.push_back(std::string(kFileName) + " is not a JSON object; using the default settings");
        return settings;
    }
    ReadText(doc, "adSdkKey", settings.adSdkKey, &IsSdkKey, "is not 86 letters and digits", lines);
    ReadText(doc, "bannerAdUnitId", settings.bannerAdUnitId, &IsAdUnitId,
             "is not 16 lowercase hexadecimal characters", lines);
    ReadText(doc, "interstitialAdUnitId", settings.interstitialAdUnitId, &IsAdUnitId,
             "is not 16 lowercase hexadecimal characters", lines);
    ReadText(doc, "rewardedAdUnitId", settings.rewardedAdUnitId, &IsAdUnitId,
             "is not 16 lowercase hexadecimal characters", lines);
    ReadText(doc, "leaderboardId", settings.leaderboardId, &NonEmpty, "is not a non-empty text", lines);
    ReadText(doc, "storeUrl", settings.storeUrl, &IsWebAddress, "is not an http or https address", lines);
    if (auto it = doc.find("localAdFill"); it != doc.end()) {
        if (it->is_boolean())
            settings.localAdFill = it->get<bool>();
        else
            lines.push_back(Problem("localAdFill", "is not true or false"));
    }
    ReadSeconds(doc, "localAdLoadSeconds", settings.localAdLoadSeconds, lines);
    ReadSeconds(doc, "localAdCountdownSeconds", settings.localAdCountdownSeconds, lines);
    return settings;
}

ServiceSettings ServiceSettingsFile::Read(const std::string& path, std::vector<std::string>& lines) {
    std::string text, why;
    FileIo::Read read = FileIo::ReadAll(path, text, why);
    // A missing file is normal and adds no line; only a file that exists but fails to read is
    // reported.
    if (read == FileIo::Read::Missing) return ServiceSettings{};
    if (read == FileIo::Read::Failed) {
        lines.push_back(std::string(kFileName) + " could not be read (" + why +
                        "); using the default settings");
        return ServiceSettings{};
    }
    return Parse(text, lines);
}

} // namespace bb
