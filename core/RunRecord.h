// The kept run: the run in progress as plain data, kept beside the saved progress so that the next
// launch comes back to it. A snapshot of the run at the start of its turn (the moment aiming came
// on) and every pointer action since, each with the shown frame that took it, counted from the
// snapshot (shown frames, not game frames: a paused game takes presses in frames that move no game
// clock, and at 4x one shown frame runs four game frames). Restoring the snapshot and playing the
// actions again frame by frame brings the game to the very frame it was left, since the game is
// deterministic. Nothing here points into the engine.
//
// Written as one JSON object (RunRecordText); `version` changes whenever the layout or the meaning
// of a field does, and a record of another version is not read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BallKind.h"

namespace bb {

/// One box of the field as the snapshot keeps it, oldest first.
struct RunBox {
    bool circle = false;
    float x = 0.0f;
    float y = 0.0f;
    int32_t hp = 0;
    bool isSpecial = false;
    bool isDouble = false;
    /// Which copy of its pool it is.
    uint32_t copy = 0;
};

/// A pool as it stood: how many copies it had and the free ones in the order they come out next.
struct RunPool {
    uint32_t size = 0;
    std::vector<uint32_t> free;
};

/// One offer of the reward selection as its button holds it (the last drawn, the selection open or
/// not): a closed selection keeps its last offers until it opens again.
struct RunOffer {
    int32_t type = 0;
    int32_t ballType = 0;
    int32_t count = 0;
    bool adItem = false;
};

/// One action: a pointer's kind 0 down, 1 move, 2 up, at a canvas position; or kind 3, the game
/// went to the background (and so behind the pause screen) after that shown frame (0: before the
/// first). `frame` is the shown frame that
/// took it, 1 for the first after the snapshot; 0 for a finger already down as the turn started,
/// which goes down again on the restored state before the first frame.
struct RunInput {
    uint64_t frame = 0;
    int32_t action = 0;
    int32_t pointerId = 0;
    float x = 0.0f;
    float y = 0.0f;
};

struct RunSnapshot {
    // The clock as it stood after the snapshot's frame.
    double time = 0.0;
    double unscaledTime = 0.0;
    uint64_t frame = 0;
    float fixedAccumulator = 0.0f;
    /// The game's generator (Random::GetState).
    uint64_t randomState = 0;
    uint64_t randomIncrement = 1;

    // Saved progress at the turn start: what the actions since are played against.
    int32_t coins = 0;
    std::array<int32_t, kBallKindCount> ownedBalls{};
    int32_t bestScore = 0;
    bool tutorialFinished = false;
    /// The settings as they stood: the pause screen can switch them during the turn.
    bool hapticOn = true;
    bool effectOn = true;

    // The run.
    int32_t count = 0;
    int32_t hpLevel = 0;
    float boxCountBalance = 0.0f;
    bool isSpecial = false;
    int32_t special = 0;
    int32_t skipLine = 0;
    int32_t skipCount = 0;
    int32_t fieldHp = 0;
    std::vector<RunBox> boxes;
    /// Every pool of the scene, in ObjectPoolManager::AllPools order: which copy fires or shows next
    /// decides the order the physics meets them in.
    std::vector<RunPool> pools;
    int32_t score = 0;
    bool isFirstGameOver = true;
    /// The volley list by ball kind, with the balls this run has granted.
    std::vector<int32_t> volley;
    float launchX = 0.0f;
    float launchY = 0.0f;
    bool firstBallArrived = false;

    /// The check of the state as the snapshot was taken (see RunRecord::check).
    uint64_t check = 0;
    /// The reward selection's three offers.
    std::array<RunOffer, 3> offers{};
    /// The purpose of the last rewarded ad asked for, which a late reward is routed by.
    int32_t rewardType = 0;

    // The ending screen of the run before, as it still shows in the state.
    int32_t endingScore = 0;
    int32_t endingMultiple = 0;
    bool endingBest = false;
};

struct RunRecord {
    static constexpr int32_t kVersion = 2;

    RunSnapshot snapshot;
    std::vector<RunInput> inputs;
    /// Shown frames from the snapshot to the last write: the run comes back at the end of this one.
    uint64_t left = 0;
    /// A short hash of the game's state at the end of frame `left` (RunHash over the scene's state).
    uint64_t check = 0;
};

/// The record as text, into `out` (cleared first; its memory is reused, so a warmed-up write
/// allocates nothing).
void WriteRunRecord(const RunRecord& record, std::string& out);
/// Reads `text` into `record`; false with the reason in `why` when it is not a record of this
/// version, or is damaged (a field missing or of the wrong type, actions out of order).
bool ReadRunRecord(const std::string& text, RunRecord& record, std::string& why);
/// Mixes the values of a state into the short hash a record keeps as its check (FNV-1a, 64 bits:
/// enough to tell a replay that went another way from one that did not). Floats by their bits.
class RunHash {
public:
    void Add(int64_t v);
    void Add(bool v) { Add(int64_t{v ? 1 : 0}); }
    void Add(float v);
    void Add(double v);
    uint64_t value() const { return h_; }

private:
    void Bytes(const void* p, size_t n);
    uint64_t h_ = 14695981039346656037ull;
};

} // namespace bb
