#include "core/RunRecord.h"

#include <cstdio>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace bb {

namespace {

using nlohmann::json;

json BoxJson(const RunBox& b) {
    return json::array({b.circle, b.x, b.y, b.hp, b.isSpecial, b.isDouble});
}

json InputJson(const RunInput& in) {
    return json::array({in.frame, in.action, in.pointerId, in.x, in.y});
}

/// Reads fields and items, remembering the first that is missing or of another kind; the page is
/// built without exceptions, so nothing here throws. Flags must be flags and numbers numbers:
/// nlohmann would turn true into 1 silently.
class Reader {
public:
    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

    const json& Child(const json& object, const char* key, bool array = false) {
        static const json kNull;
        auto it = object.is_object() ? object.find(key) : object.end();
        if (it == object.end() || (array && !it->is_array())) {
            Fail(key);
            return kNull;
        }
        return *it;
    }
    template <typename T> T Get(const json& v, const char* what) {
        if constexpr (std::is_same_v<T, bool>) {
            if (v.is_boolean()) return v.get<bool>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (v.is_string()) return v.get<std::string>();
        } else if constexpr (std::is_integral_v<T>) {
            if (v.is_number_integer() && (std::is_signed_v<T> || v.get<int64_t>() >= 0)) return v.get<T>();
        } else {
            if (v.is_number()) return v.get<T>();
        }
        Fail(what);
        return T{};
    }
    template <typename T> T Field(const json& object, const char* key) { return Get<T>(Child(object, key), key); }
    template <typename T> T Item(const json& array, size_t i, const char* what) {
        if (!array.is_array() || i >= array.size()) {
            Fail(what);
            return T{};
        }
        return Get<T>(array[i], what);
    }
    void Fail(const std::string& what) {
        if (problem_.empty()) problem_ = what;
    }

private:
    std::string problem_;
};

} // namespace

std::string RunRecordText(const RunRecord& r) {
    const RunSnapshot& s = r.snapshot;
    json boxes = json::array();
    for (const RunBox& b : s.boxes)
        boxes.push_back(BoxJson(b));
    json inputs = json::array();
    for (const RunInput& in : r.inputs)
        inputs.push_back(InputJson(in));
    json snapshot = {
        {"time", s.time},
        {"unscaledTime", s.unscaledTime},
        {"frame", s.frame},
        {"fixedAccumulator", s.fixedAccumulator},
        {"random", s.random},
        {"coins", s.coins},
        {"ownedBalls", s.ownedBalls},
        {"bestScore", s.bestScore},
        {"tutorialFinished", s.tutorialFinished},
        {"count", s.count},
        {"hpLevel", s.hpLevel},
        {"boxCountBalance", s.boxCountBalance},
        {"isSpecial", s.isSpecial},
        {"special", s.special},
        {"skipLine", s.skipLine},
        {"skipCount", s.skipCount},
        {"fieldHp", s.fieldHp},
        {"boxes", std::move(boxes)},
        {"score", s.score},
        {"isFirstGameOver", s.isFirstGameOver},
        {"volley", s.volley},
        {"launch", json::array({s.launchX, s.launchY})},
        {"firstBallArrived", s.firstBallArrived},
        {"ending", json::array({s.endingScore, s.endingMultiple, s.endingBest})},
    };
    json record = {{"version", RunRecord::kVersion},
                   {"snapshot", std::move(snapshot)},
                   {"inputs", std::move(inputs)},
                   {"left", r.left},
                   {"check", r.check}};
    return record.dump();
}

bool ReadRunRecord(const std::string& text, RunRecord& out, std::string& why) {
    const json record = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!record.is_object()) {
        why = record.is_discarded() ? "it is not JSON" : "it is not an object";
        return false;
    }
    auto version = record.find("version");
    if (version == record.end() || !version->is_number_integer()) {
        why = "it has no version";
        return false;
    }
    if (version->get<int64_t>() != RunRecord::kVersion) {
        why = "it is of version " + version->dump() + ", this game keeps version " +
              std::to_string(RunRecord::kVersion);
        return false;
    }
    RunRecord r;
    Reader in;
    const json& s = in.Child(record, "snapshot");
    RunSnapshot& n = r.snapshot;
    n.time = in.Field<double>(s, "time");
    n.unscaledTime = in.Field<double>(s, "unscaledTime");
    n.frame = in.Field<uint64_t>(s, "frame");
    n.fixedAccumulator = in.Field<float>(s, "fixedAccumulator");
    n.random = in.Field<std::string>(s, "random");
    n.coins = in.Field<int32_t>(s, "coins");
    const json& owned = in.Child(s, "ownedBalls", true);
    if (owned.size() != n.ownedBalls.size()) in.Fail("ownedBalls");
    for (size_t i = 0; i < n.ownedBalls.size(); ++i)
        n.ownedBalls[i] = in.Item<int32_t>(owned, i, "ownedBalls");
    n.bestScore = in.Field<int32_t>(s, "bestScore");
    n.tutorialFinished = in.Field<bool>(s, "tutorialFinished");
    n.count = in.Field<int32_t>(s, "count");
    n.hpLevel = in.Field<int32_t>(s, "hpLevel");
    n.boxCountBalance = in.Field<float>(s, "boxCountBalance");
    n.isSpecial = in.Field<bool>(s, "isSpecial");
    n.special = in.Field<int32_t>(s, "special");
    n.skipLine = in.Field<int32_t>(s, "skipLine");
    n.skipCount = in.Field<int32_t>(s, "skipCount");
    n.fieldHp = in.Field<int32_t>(s, "fieldHp");
    for (const json& b : in.Child(s, "boxes", true)) {
        if (!b.is_array() || b.size() != 6) in.Fail("a box");
        n.boxes.push_back(RunBox{in.Item<bool>(b, 0, "a box"), in.Item<float>(b, 1, "a box"),
                                 in.Item<float>(b, 2, "a box"), in.Item<int32_t>(b, 3, "a box"),
                                 in.Item<bool>(b, 4, "a box"), in.Item<bool>(b, 5, "a box")});
    }
    n.score = in.Field<int32_t>(s, "score");
    n.isFirstGameOver = in.Field<bool>(s, "isFirstGameOver");
    for (const json& kind : in.Child(s, "volley", true)) {
        const int32_t k = in.Get<int32_t>(kind, "volley");
        if (!IsBallKind(k)) in.Fail("volley");
        n.volley.push_back(k);
    }
    const json& launch = in.Child(s, "launch", true);
    if (launch.size() != 2) in.Fail("launch");
    n.launchX = in.Item<float>(launch, 0, "launch");
    n.launchY = in.Item<float>(launch, 1, "launch");
    n.firstBallArrived = in.Field<bool>(s, "firstBallArrived");
    const json& ending = in.Child(s, "ending", true);
    if (ending.size() != 3) in.Fail("ending");
    n.endingScore = in.Item<int32_t>(ending, 0, "ending");
    n.endingMultiple = in.Item<int32_t>(ending, 1, "ending");
    n.endingBest = in.Item<bool>(ending, 2, "ending");

    uint64_t last = n.frame;
    for (const json& a : in.Child(record, "inputs", true)) {
        if (!a.is_array() || a.size() != 5) in.Fail("an action");
        RunInput i{in.Item<uint64_t>(a, 0, "an action"), in.Item<int32_t>(a, 1, "an action"),
                   in.Item<int32_t>(a, 2, "an action"), in.Item<float>(a, 3, "an action"),
                   in.Item<float>(a, 4, "an action")};
        if (i.frame <= n.frame || i.frame < last || i.action < 0 || i.action > 2) in.Fail("an action out of order");
        last = i.frame;
        r.inputs.push_back(i);
    }
    r.left = in.Field<uint64_t>(record, "left");
    r.check = in.Field<std::string>(record, "check");
    if (in.ok() && (r.left < last || r.left < n.frame)) in.Fail("the frame it was left, before its last action");
    if (!in.ok()) {
        why = "it is damaged (" + in.problem() + ")";
        return false;
    }
    out = std::move(r);
    return true;
}

std::string RunCheck(const std::string& stateText) {
    // FNV-1a, 64 bits: enough to tell a replay that went another way from one that did not.
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : stateText) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

} // namespace bb
