// Haptics through the real scene: the setting gates single pulses; the continuous buzz pulses every
// 0.15 s of game time and stops within one interval.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/services/Vibrator.h"
#include "shell/VibrationManager.h"
#include "support/GameHarness.h"

namespace bb::test {
namespace {

// Overrides only the protected Pulse step; the total in pulses() is kept by the base class and is
// not affected when a test clears these lists.
struct RecordingVibrator : Vibrator {
    std::vector<int> pulsesMs;
    std::vector<double> at;
    Engine* engine = nullptr;

protected:
    void Pulse(int ms) override {
        pulsesMs.push_back(ms);
        // Stamped with game time, so the intervals between pulses can be checked without a real
        // clock.
        at.push_back(engine ? engine->time().time : 0.0);
    }
};

class VibrationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both assignments come before Boot, so pulses during the start would already reach this
        // motor.
        game.services().vibrator = &motor;
        motor.engine = &game.engine();
        game.Boot();
        haptics = VibrationManager::Instance;
        ASSERT_NE(haptics, nullptr);
        ASSERT_NE(GameManager::Instance, nullptr);
    }
    GameHarness game;
    RecordingVibrator motor;
    VibrationManager* haptics = nullptr;
};

TEST_F(VibrationManagerTest, SettingGatesEachSinglePulse) {
    struct Case {
        bool hapticOn;
        int calls;
        size_t pulses;
    } cases[] = {{false, 3, 0}, {true, 1, 1}, {true, 3, 3}};
    for (const Case& c : cases) {
        // Clears the list for each case but not the base count, which adds up to 0 + 1 + 3 = 4 by
        // the end.
        motor.pulsesMs.clear();
        GameManager::Instance->isHapticOn = c.hapticOn;
        for (int i = 0; i < c.calls; ++i)
            haptics->VivrateOnece();
        EXPECT_EQ(motor.pulsesMs.size(), c.pulses) << "haptics " << c.hapticOn << ", " << c.calls << " calls";
        for (int ms : motor.pulsesMs)
            EXPECT_EQ(ms, 5);
    }
    EXPECT_EQ(motor.pulses(), 4u) << "the count the state dump shows";
}

TEST_F(VibrationManagerTest, BuzzPulsesEveryIntervalAndARestartDoesNotDoubleIt) {
    GameManager::Instance->isHapticOn = false; // the buzz does not ask the setting
    haptics->VibrateAction(true);
    EXPECT_EQ(motor.pulsesMs.size(), 1u) << "the first pulse comes at once";
    // The restart must replace the running routine; a second one beside it would double the pulses
    // counted below.
    haptics->VibrateAction(true);
    EXPECT_EQ(motor.pulsesMs.size(), 2u) << "a restart pulses at once too";
    motor.pulsesMs.clear();
    motor.at.clear();
    // At 60 frames a second 0.15 s is 9 frames, or 10 when rounding makes a wait just miss its
    // frame, which gives 10 or 9 pulses in 1.5 s.
    game.RunSeconds(1.5);
    // One routine: 1.5 s / 0.15 s pulses, give or take the frame rounding; two would make ~20.
    EXPECT_GE(motor.pulsesMs.size(), 9u);
    EXPECT_LE(motor.pulsesMs.size(), 10u);
    for (size_t i = 1; i < motor.at.size(); ++i) {
        EXPECT_GE(motor.at[i] - motor.at[i - 1], 0.15 - 1e-6);
        // A wait ends on a frame, so a gap may be longer than the interval by up to one frame but
        // never shorter.
        EXPECT_LT(motor.at[i] - motor.at[i - 1], 0.15 + 1.0 / 60.0 + 1e-6);
    }
}

TEST_F(VibrationManagerTest, BuzzStopsWithinOneIntervalWithoutAFurtherPulse) {
    haptics->VibrateAction(true);
    game.RunSeconds(0.4);
    haptics->VibrateAction(false);
    EXPECT_FALSE(haptics->isVibrateON);
    size_t before = motor.pulsesMs.size();
    // Covers the wait that was pending at the stop: the routine wakes once more, finds the flag
    // off and must end without a pulse. The further second shows that nothing starts again.
    game.RunSeconds(0.15);
    EXPECT_EQ(motor.pulsesMs.size(), before);
    game.RunSeconds(1.0);
    EXPECT_EQ(motor.pulsesMs.size(), before);
}

TEST_F(VibrationManagerTest, ReactivationSwitchesTheBuzzOff) {
    haptics->VibrateAction(true);
    game.RunSeconds(0.2);
    // Deactivating and activating the object must leave the flag off and no routine pulsing, while
    // Instance still points to the same manager.
    haptics->gameObject().SetActive(false);
    haptics->gameObject().SetActive(true);
    EXPECT_FALSE(haptics->isVibrateON);
    EXPECT_EQ(VibrationManager::Instance, haptics);
    size_t before = motor.pulsesMs.size();
    // More than three intervals, so a buzz that survived the reactivation would show up.
    game.RunSeconds(0.5);
    EXPECT_EQ(motor.pulsesMs.size(), before);
}

} // namespace
} // namespace bb::test
