/*
 * Turns a run record into one JSON object and back, and mixes state values into the hash kept as
 * its check. Writing streams the fields straight into the caller's string without building a JSON
 * tree. Reading parses the whole text, then takes fields by name and array items by position
 * through one Reader, which notes the first problem and lets the pass go on with defaults; the
 * verdict comes at the end. The two sides mirror each other, so a field added, moved or retyped in
 * one needs the same change in the other.
 */
#include "core/RunRecord.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace bb {

namespace {

using nlohmann::json;

/// Appends JSON to a string whose memory is reused: numbers through a buffer on the stack.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) { out_.clear(); }
    void Raw(const char* text) { out_ += text; }
    // Leaves first_ set, so the value after the colon gets no comma; writing that value clears it,
    // and the next key is then set off with one.
    void Key(const char* key) {
        Comma();
        out_ += '"';
        out_ += key;
        out_ += "\":";
        first_ = true;
    }
    // A container is itself an item of the one around it, so the comma comes before the bracket
    // and the first thing inside gets none.
    void Open(char c) {
        Comma();
        out_ += c;
        first_ = true;
    }
    // The closed container counts as an item written, even an empty one: after `[]` the next key
    // still needs its comma.
    void Close(char c) {
        out_ += c;
        first_ = false;
    }
    void Int(long long v) { Number("%lld", v); }
    void Uint(unsigned long long v) { Number("%llu", v); }
    // Nine and seventeen digits read back as the very same float and double.
    void Float(float v) { Number("%.9g", static_cast<double>(v)); }
    void Double(double v) { Number("%.17g", v); }
    void Bool(bool v) {
        Comma();
        out_ += v ? "true" : "false";
    }
    /// A string of plain characters (the generator's state, a hash): nothing to escape.
    void Plain(const char* text) {
        Comma();
        out_ += '"';
        out_ += text;
        out_ += '"';
    }

private:
    void Comma() {
        if (!first_) out_ += ',';
        first_ = false;
    }
    template <typename T> void Number(const char* format, T v) {
        // Room for the longest case: 20 characters for a 64-bit integer, 24 for a double with 17
        // digits, sign and three-digit exponent.
        char buf[40];
        std::snprintf(buf, sizeof buf, format, v);
        Comma();
        out_ += buf;
    }
    std::string& out_;
    bool first_ = true;
};

/// Reads fields and items, remembering the first that is missing or of another kind; the page is
/// built without exceptions, so nothing here throws. Flags must be flags and numbers numbers:
/// nlohmann would turn true into 1 silently.
class Reader {
public:
    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

    // Hands back a reference into the parsed tree, or to one shared null when the field is missing
    // or, with `array` set, is no array. That null has size 0 and loops over nothing, so callers
    // can carry on without a test of their own. The reference holds only as long as the tree does.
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
        // bool has to be asked about first: it is an integral type too, and the unsigned branch
        // below would turn down true and false.
        if constexpr (std::is_same_v<T, bool>) {
            if (v.is_boolean()) return v.get<bool>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (v.is_string()) return v.get<std::string>();
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            if (v.is_number_integer()) return v.get<T>();
        } else if constexpr (std::is_integral_v<T>) {
            // A negative number fails here, as the parser does not mark it unsigned.
            if (v.is_number_unsigned()) return v.get<T>();
        } else {
            // Whole numbers pass as well, since the writer's %g prints 1.0f as plain 1.
            if (v.is_number()) return v.get<T>();
        }
        Fail(what);
        return T{};
    }
    template <typename T> T Field(const json& object, const char* key) {
        return Get<T>(Child(object, key), key);
    }
    // An index past the end counts as a problem, so a short list is found by reading it; one that
    // is too long has to be caught by a size check at the caller.
    template <typename T> T Item(const json& array, size_t i, const char* what) {
        if (!array.is_array() || i >= array.size()) {
            Fail(what);
            return T{};
        }
        return Get<T>(array[i], what);
    }
    void Fail(const std::string& what) {
        // Later problems can be mere results of the first, such as the items of a list that is
        // missing.
        if (problem_.empty()) problem_ = what;
    }

private:
    std::string problem_;
};

/// A check as the record writes it: 16 hex digits.
uint64_t ReadCheck(Reader& in, const std::string& text) {
    char* end = nullptr;
    const uint64_t check = std::strtoull(text.c_str(), &end, 16);
    // strtoull stops at the first character that is no hex digit, so `end` short of the terminator
    // means a stray one. Sixteen digits fill 64 bits at most and cannot overflow.
    if (text.size() != 16 || !end || *end != '\0') in.Fail("check");
    return check;
}

} // namespace

void WriteRunRecord(const RunRecord& r, std::string& out) {
    const RunSnapshot& s = r.snapshot;
    Writer w(out);
    w.Open('{');
    w.Key("version");
    w.Int(RunRecord::kVersion);
    w.Key("snapshot");
    w.Open('{');
    w.Key("time");
    w.Double(s.time);
    w.Key("unscaledTime");
    w.Double(s.unscaledTime);
    w.Key("frame");
    w.Uint(s.frame);
    w.Key("fixedAccumulator");
    w.Float(s.fixedAccumulator);
    w.Key("random");
    w.Open('[');
    w.Uint(s.randomState);
    w.Uint(s.randomIncrement);
    w.Close(']');
    w.Key("coins");
    w.Int(s.coins);
    w.Key("ownedBalls");
    w.Open('[');
    for (int32_t n : s.ownedBalls)
        w.Int(n);
    w.Close(']');
    w.Key("bestScore");
    w.Int(s.bestScore);
    w.Key("tutorialFinished");
    w.Bool(s.tutorialFinished);
    w.Key("settings");
    w.Open('[');
    w.Bool(s.hapticOn);
    w.Bool(s.effectOn);
    w.Close(']');
    w.Key("count");
    w.Int(s.count);
    w.Key("hpLevel");
    w.Int(s.hpLevel);
    w.Key("boxCountBalance");
    w.Float(s.boxCountBalance);
    w.Key("isSpecial");
    w.Bool(s.isSpecial);
    w.Key("special");
    w.Int(s.special);
    w.Key("skipLine");
    w.Int(s.skipLine);
    w.Key("skipCount");
    w.Int(s.skipCount);
    w.Key("fieldHp");
    w.Int(s.fieldHp);
    w.Key("boxes");
    w.Open('[');
    // Seven items without names: the reader takes them by position and refuses a box of another
    // length, so order and count must stay the same on both sides.
    for (const RunBox& b : s.boxes) {
        w.Open('[');
        w.Bool(b.circle);
        w.Float(b.x);
        w.Float(b.y);
        w.Int(b.hp);
        w.Bool(b.isSpecial);
        w.Bool(b.isDouble);
        w.Uint(b.copy);
        w.Close(']');
    }
    w.Close(']');
    w.Key("pools");
    w.Open('[');
    for (const RunPool& pool : s.pools) {
        w.Open('[');
        w.Uint(pool.size);
        w.Open('[');
        for (uint32_t i : pool.free)
            w.Uint(i);
        w.Close(']');
        w.Close(']');
    }
    w.Close(']');
    w.Key("score");
    w.Int(s.score);
    w.Key("isFirstGameOver");
    w.Bool(s.isFirstGameOver);
    w.Key("volley");
    w.Open('[');
    for (int32_t kind : s.volley)
        w.Int(kind);
    w.Close(']');
    w.Key("launch");
    w.Open('[');
    w.Float(s.launchX);
    w.Float(s.launchY);
    w.Close(']');
    w.Key("firstBallArrived");
    w.Bool(s.firstBallArrived);
    char snapshotCheck[17];
    // Padded with zeros to the 16 digits ReadCheck insists on: 255 becomes 00000000000000ff. The
    // buffer has one more place for the terminator.
    std::snprintf(snapshotCheck, sizeof snapshotCheck, "%016llx", static_cast<unsigned long long>(s.check));
    w.Key("check");
    w.Plain(snapshotCheck);
    w.Key("offers");
    w.Open('[');
    for (const RunOffer& o : s.offers) {
        w.Open('[');
        w.Int(o.type);
        w.Int(o.ballType);
        w.Int(o.count);
        w.Bool(o.adItem);
        w.Close(']');
    }
    w.Close(']');
    w.Key("rewardType");
    w.Int(s.rewardType);
    w.Key("ending");
    w.Open('[');
    w.Int(s.endingScore);
    w.Int(s.endingMultiple);
    w.Bool(s.endingBest);
    w.Close(']');
    w.Close('}');
    w.Key("inputs");
    w.Open('[');
    for (const RunInput& in : r.inputs) {
        w.Open('[');
        w.Uint(in.frame);
        w.Int(in.action);
        w.Int(in.pointerId);
        w.Float(in.x);
        w.Float(in.y);
        w.Close(']');
    }
    w.Close(']');
    w.Key("left");
    w.Uint(r.left);
    char check[17];
    std::snprintf(check, sizeof check, "%016llx", static_cast<unsigned long long>(r.check));
    w.Key("check");
    w.Plain(check);
    w.Close('}');
}

bool ReadRunRecord(const std::string& text, RunRecord& out, std::string& why) {
    // Bad text gives a discarded value instead of an exception; that is no object either, so one
    // test catches both.
    const json record = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!record.is_object()) {
        why = record.is_discarded() ? "it is not JSON" : "it is not an object";
        return false;
    }
    // The version is settled before any other field is read, so a record with another layout is
    // reported as another version and not as damaged.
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
    const json& random = in.Child(s, "random", true);
    n.randomState = in.Item<uint64_t>(random, 0, "random");
    n.randomIncrement = in.Item<uint64_t>(random, 1, "random");
    // Item has reported a list shorter than two; the size test adds longer ones. An even increment
    // counts as damage too.
    if (random.size() != 2 || (n.randomIncrement & 1u) == 0) in.Fail("random");
    n.coins = in.Field<int32_t>(s, "coins");
    const json& owned = in.Child(s, "ownedBalls", true);
    // Surplus counts would go unseen by the loop, which stops at the last kind.
    if (owned.size() != n.ownedBalls.size()) in.Fail("ownedBalls");
    for (size_t i = 0; i < n.ownedBalls.size(); ++i)
        n.ownedBalls[i] = in.Item<int32_t>(owned, i, "ownedBalls");
    n.bestScore = in.Field<int32_t>(s, "bestScore");
    n.tutorialFinished = in.Field<bool>(s, "tutorialFinished");
    const json& settings = in.Child(s, "settings", true);
    n.hapticOn = in.Item<bool>(settings, 0, "settings");
    n.effectOn = in.Item<bool>(settings, 1, "settings");
    n.count = in.Field<int32_t>(s, "count");
    n.hpLevel = in.Field<int32_t>(s, "hpLevel");
    n.boxCountBalance = in.Field<float>(s, "boxCountBalance");
    n.isSpecial = in.Field<bool>(s, "isSpecial");
    n.special = in.Field<int32_t>(s, "special");
    n.skipLine = in.Field<int32_t>(s, "skipLine");
    n.skipCount = in.Field<int32_t>(s, "skipCount");
    n.fieldHp = in.Field<int32_t>(s, "fieldHp");
    for (const json& b : in.Child(s, "boxes", true)) {
        if (!b.is_array() || b.size() != 7) in.Fail("a box");
        n.boxes.push_back(RunBox{in.Item<bool>(b, 0, "a box"), in.Item<float>(b, 1, "a box"),
                                 in.Item<float>(b, 2, "a box"), in.Item<int32_t>(b, 3, "a box"),
                                 in.Item<bool>(b, 4, "a box"), in.Item<bool>(b, 5, "a box"),
                                 in.Item<uint32_t>(b, 6, "a box")});
    }
    for (const json& p : in.Child(s, "pools", true)) {
        RunPool pool;
        pool.size = in.Item<uint32_t>(p, 0, "a pool");
        // A pool of the wrong shape gets a null in place of its list: the test below reports it
        // and the loop has nothing to walk.
        const json& free = p.is_array() && p.size() == 2 ? p[1] : json();
        if (!free.is_array()) in.Fail("a pool");
        for (const json& i : free) {
            pool.free.push_back(in.Get<uint32_t>(i, "a pool"));
            // Free copies are indexes into the pool: with size 3 it can list 0, 1 and 2 but not 3.
            if (pool.free.back() >= pool.size) in.Fail("a pool");
        }
        n.pools.push_back(std::move(pool));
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
    const json& offers = in.Child(s, "offers", true);
    if (offers.size() != n.offers.size()) in.Fail("offers");
    // The second bound keeps the index inside a list that is short, or missing and read as null;
    // the size test above has reported either.
    for (size_t i = 0; i < n.offers.size() && i < offers.size(); ++i) {
        const json& o = offers[i];
        if (!o.is_array() || o.size() != 4) in.Fail("an offer");
        n.offers[i] = RunOffer{in.Item<int32_t>(o, 0, "an offer"), in.Item<int32_t>(o, 1, "an offer"),
                               in.Item<int32_t>(o, 2, "an offer"), in.Item<bool>(o, 3, "an offer")};
    }
    n.rewardType = in.Field<int32_t>(s, "rewardType");
    // A missing check arrives as an empty string, which ReadCheck turns down by its length.
    n.check = ReadCheck(in, in.Field<std::string>(s, "check"));
    const json& ending = in.Child(s, "ending", true);
    if (ending.size() != 3) in.Fail("ending");
    n.endingScore = in.Item<int32_t>(ending, 0, "ending");
    n.endingMultiple = in.Item<int32_t>(ending, 1, "ending");
    n.endingBest = in.Item<bool>(ending, 2, "ending");

    uint64_t last = 0;
    for (const json& a : in.Child(record, "inputs", true)) {
        if (!a.is_array() || a.size() != 5) in.Fail("an action");
        RunInput i{in.Item<uint64_t>(a, 0, "an action"), in.Item<int32_t>(a, 1, "an action"),
                   in.Item<int32_t>(a, 2, "an action"), in.Item<float>(a, 3, "an action"),
                   in.Item<float>(a, 4, "an action")};
        // Frames may repeat, since one shown frame can take several actions, but not fall: 0, 5,
        // 5, 7 passes and 5, 4 does not. An action kind outside 0 to 3 is reported with the same
        // words.
        if (i.frame < last || i.action < 0 || i.action > 3) in.Fail("an action out of order");
        last = i.frame;
        r.inputs.push_back(i);
    }
    r.left = in.Field<uint64_t>(record, "left");
    r.check = ReadCheck(in, in.Field<std::string>(record, "check"));
    // With the last action at frame 120, `left` must be 120 or more: a run left at 119 would end
    // before that action is played.
    if (in.ok() && !r.inputs.empty() && r.left < last)
        in.Fail("the frame it was left, before its last action");
    if (!in.ok()) {
        why = "it is damaged (" + in.problem() + ")";
        return false;
    }
    // The caller's record is replaced only here, once everything is read and checked; after a
    // false return it still holds what it held before.
    out = std::move(r);
    return true;
}

// The product wraps at 64 bits, which the hash relies on. The result depends on the order of the
// bytes, so two states can be compared only when their values were added in the same order.
void RunHash::Bytes(const void* p, size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
        h_ ^= bytes[i];
        h_ *= 1099511628211ull;
    }
}

// A flag comes through here as well, as 0 or 1, and takes eight bytes like any other whole number.
void RunHash::Add(int64_t v) {
    Bytes(&v, sizeof v);
}

// Going by bits is stricter than going by value: 0.0f and -0.0f compare equal, yet hash
// differently.
void RunHash::Add(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Bytes(&bits, sizeof bits);
}

// Eight bytes where a float gives four, so a value must keep its type between two hashes that are
// to match.
void RunHash::Add(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Bytes(&bits, sizeof bits);
}

} // namespace bb
