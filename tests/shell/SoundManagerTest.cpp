// Effects by name on the first idle channel, through the real scene and the generated clips.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "scene/StateDump.h"
#include "shell/SoundManager.h"
#include "support/AllocationCounter.h"
#include "support/GameHarness.h"

namespace bb::test {
namespace {

/// Records what reaches the device.
struct RecordingAudio : AudioOutput {
    struct Call {
        int channel;
        /// The clip's own name, not a copy: the copy of a long name would count as the game's allocation.
        std::string_view clip;
    };
    std::vector<Call> plays;
    std::vector<int> stops;
    // Returns true so that the source counts as playing; the sound then lasts as long as the clip
    // does on the game clock.
    bool Play(int channel, const AudioClip& clip, float) override {
        plays.push_back({channel, clip.name});
        return true;
    }
    void Stop(int channel) override { stops.push_back(channel); }
};

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder must be in place before Boot, so that the scene's sound sources use it from
        // the start.
        game.services().audio = &audio;
        game.Boot();
        sound = SoundManager::Instance;
        ASSERT_NE(sound, nullptr);
        ASSERT_EQ(sound->effectChannel.size(), 8u);
    }
    int Busy() const {
        int n = 0;
        for (AudioSource* c : sound->effectChannel)
            n += c->isPlaying() ? 1 : 0;
        return n;
    }
    // Lets game time run until every channel is idle, for 3 s at most. That is ample, as each
    // effect of the game is checked to be shorter than 1.5 s.
    void WaitUntilQuiet() {
        ASSERT_TRUE(game.RunUntil([&] { return Busy() == 0; }, 3.0));
    }

    GameHarness game;
    RecordingAudio audio;
    SoundManager* sound = nullptr;
};

// These are lookup keys, compared letter by letter, so spelling and case must stay exactly as the
// clips have them.
constexpr const char* kEffectNames[] = {"btn",      "hit",         "blockexplosion", "bomb", "lazer",
                                        "gettBall", "coincollect", "loadopen",       "Dead", "Ending"};

TEST_F(SoundManagerTest, EveryEffectOfTheGameHasAClipAndPlays) {
    for (const char* name : kEffectNames) {
        // The previous effect has to end first, or the next one would land on channel 1 and the
        // check for channel 0 would fail.
        WaitUntilQuiet();
        audio.plays.clear();
        EXPECT_TRUE(sound->PlayEffect(name)) << name;
        ASSERT_EQ(audio.plays.size(), 1u) << name;
        EXPECT_EQ(audio.plays[0].clip, name);
        EXPECT_EQ(audio.plays[0].channel, 0) << "all idle: the first channel takes it";
        const AudioClip* clip = sound->effectChannel[0]->clip;
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->lengthSeconds, 0.02f) << name;
        EXPECT_LT(clip->lengthSeconds, 1.5f) << name << " should be short";
    }
    EXPECT_FALSE(game.log().Contains("Sound Manager can not find : btn"));
}

TEST_F(SoundManagerTest, PlayingByNameBuildsNoStringWhateverItsLength) {
    // The web's short strings hold 10 characters, the native ones 15: a name longer than both shows
    // a lookup that builds a string on any platform.
    const AudioClip* clip = sound->effectDic.at("btn");
    // The entry is added before counting starts, since the insertion itself allocates.
    sound->effectDic["a_name_longer_than_any_short_string"] = clip;
    WaitUntilQuiet();
    // Room for the two calls recorded below; otherwise the recorder's own growth would be counted
    // as an allocation of the game.
    audio.plays.reserve(audio.plays.size() + 2);
    AllocationScope scope;
    EXPECT_TRUE(sound->PlayEffect("a_name_longer_than_any_short_string"));
    // The free function reaches the same channels: with the effect before it, two are busy. Its
    // name has 14 characters, so it would fit a native short string and only the longer name above
    // reveals a copy there.
    PlaySound("blockexplosion");
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(Busy(), 2);
}

TEST_F(SoundManagerTest, UnknownNameIsLoggedOnlyWhileEffectsAreOn) {
    EXPECT_FALSE(sound->PlayEffect("Btn")) << "names are compared with their case";
    EXPECT_EQ(game.log().Count("Sound Manager can not find : Btn"), 1u);

    sound->isEffectOn = false;
    // Plays are compared with this count rather than with zero, so sounds from the start of the
    // game do not matter.
    size_t played = audio.plays.size();
    // With effects off even the known name returns false, and the unknown one is not looked up far
    // enough to be logged.
    for (const char* name : {"Btn", "btn"}) {
        EXPECT_FALSE(sound->PlayEffect(name)) << name;
    }
    EXPECT_EQ(game.log().Count("Sound Manager can not find : Btn"), 1u) << "effects off: nothing is logged";
    EXPECT_EQ(audio.plays.size(), played);
    EXPECT_EQ(Busy(), 0);
}

TEST_F(SoundManagerTest, AllChannelsBusyDropsTheRequestButReportsTrue) {
    // Ending is long enough to hold all eight channels through the checks below, including the
    // half second that follows.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(sound->PlayEffect("Ending"));
    ASSERT_EQ(Busy(), 8);
    size_t played = audio.plays.size();
    size_t logged = sound->playedEffects().size();

    // True means that the name is known and effects are on, not that anything was heard.
    EXPECT_TRUE(sound->PlayEffect("hit"));
    EXPECT_EQ(audio.plays.size(), played) << "nothing reaches the device";
    // A dropped request leaves no trace in the record of played effects either.
    EXPECT_EQ(sound->playedEffects().size(), logged);
    for (AudioSource* c : sound->effectChannel)
        EXPECT_EQ(c->clip->name, "Ending") << "a busy channel is never interrupted";

    // The playing effects run to their end on the clock, then the channels free up.
    game.RunSeconds(0.5);
    EXPECT_EQ(Busy(), 8);
    WaitUntilQuiet();
    // Effects that run out by themselves free their channels without a Stop call to the device.
    EXPECT_TRUE(audio.stops.empty());
}

// Channels are searched from the front of the list, so channel 1, idle only for a moment, is taken
// before channel 3, which has never played.
TEST_F(SoundManagerTest, FirstIdleChannelInListOrderWinsOverOneIdleLonger) {
    ASSERT_TRUE(sound->PlayEffect("Ending")); // channel 0
    ASSERT_TRUE(sound->PlayEffect("Ending")); // channel 1
    ASSERT_TRUE(sound->PlayEffect("Ending")); // channel 2
    game.RunSeconds(0.2);
    // Channel 1 goes idle now; channels 3..7 have been idle all along.
    sound->effectChannel[1]->Stop();
    audio.plays.clear();
    ASSERT_TRUE(sound->PlayEffect("hit"));
    ASSERT_EQ(audio.plays.size(), 1u);
    EXPECT_EQ(audio.plays[0].channel, 1);
    EXPECT_EQ(sound->effectChannel[1]->clip->name, "hit");
    // Still without a clip, so the request did not also reach a channel further back.
    EXPECT_EQ(sound->effectChannel[3]->clip, nullptr);
}

TEST_F(SoundManagerTest, SwitchingOffKeepsWhatPlaysAndOnlyTheChangeHookStopsIt) {
    ASSERT_TRUE(sound->PlayEffect("Dead"));
    // Only the flag changes here; it blocks new effects and touches no channel.
    sound->isEffectOn = false; // what the settings toggle does
    sound->DataSave();
    game.RunFrames(2);
    EXPECT_TRUE(sound->effectChannel[0]->isPlaying()) << "switching off does not cut a playing effect";
    EXPECT_FALSE(game.engine().prefs().GetBool("EffectOn", true));

    // The hook acts on false alone: true leaves the playing effect as it is.
    sound->OnIsEffectChange(true);
    EXPECT_TRUE(sound->effectChannel[0]->isPlaying());
    sound->OnIsEffectChange(false);
    EXPECT_EQ(Busy(), 0);
    EXPECT_EQ(sound->effectChannel[0]->clip, nullptr);
    // All eight channels get a Stop, though only channel 0 was playing.
    EXPECT_EQ(audio.stops.size(), 8u) << "every channel is stopped on the device";
}

// The pause stores the current flag before it clears it, and resuming brings back the stored
// value. The round with false shows that resuming does not simply switch effects on.
TEST_F(SoundManagerTest, PauseWritesTheSettingFirstAndResumeRestoresIt) {
    for (bool before : {true, false}) {
        sound->isEffectOn = before;
        // The store gets the opposite value first, so the check after the pause can pass only if
        // PauseSound wrote the flag.
        game.engine().prefs().SetBool("EffectOn", !before); // stale until the pause writes it
        sound->PauseSound();
        EXPECT_FALSE(sound->isEffectOn);
        EXPECT_EQ(game.engine().prefs().GetBool("EffectOn", true), before)
            << "survives an exit during the pause";
        sound->ResumeSound();
        EXPECT_EQ(sound->isEffectOn, before);
    }
}

TEST_F(SoundManagerTest, ReloadKeepsTheFirstManagerWithItsFlagTableAndHistory) {
    ASSERT_TRUE(sound->PlayEffect("btn"));
    // Changed in memory only, without DataSave, so a manager that read the store again would come
    // back with effects on.
    sound->isEffectOn = false;
    size_t tableSize = sound->effectDic.size();
    game.engine().LoadScene("Game");
    game.RunFrames(12);
    EXPECT_EQ(SoundManager::Instance, sound);
    EXPECT_FALSE(sound->isEffectOn) << "the flag is the first manager's, not re-read from the store";
    EXPECT_EQ(sound->effectDic.size(), tableSize);
    int managers = 0;
    // The surviving manager sits on a root object, so counting the roots that carry one also finds
    // a duplicate left behind by the reload.
    for (GameObject* root : game.engine().roots())
        managers += root->GetComponent<SoundManager>() ? 1 : 0;
    EXPECT_EQ(managers, 1) << "the copy the reloaded scene brings is removed";
    ASSERT_FALSE(sound->playedEffects().empty());
    EXPECT_EQ(sound->playedEffects().back()->name, "btn");
}

// Uses its own harness without the recorder, as it is about what the state dump reports: effects
// oldest first, the switch, and the pulse count.
TEST(SoundManagerDump, StateShowsPlayedEffectsInOrderAndTheSwitch) {
    GameHarness game;
    game.Boot();
    game.RunSeconds(1.0); // the in-game interface opens with its whoosh
    game.Click("btn_playFirst");
    game.RunSeconds(0.5);
    nlohmann::ordered_json state = DumpState(game.engine());
    ASSERT_TRUE(state.contains("sounds"));
    std::vector<std::string> sounds = state["sounds"].get<std::vector<std::string>>();
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "loadopen");
    EXPECT_EQ(sounds[1], "btn");
    EXPECT_EQ(state["SoundManager"]["isEffectOn"], true);
    EXPECT_EQ(state["vibrations"], 0);
}

TEST_F(SoundManagerTest, TheRecordOfPlayedEffectsKeepsTheLatestOldestFirst) {
    // Begins with what the record already holds, so effects played during the start keep their
    // place in the expected order.
    std::vector<std::string> all;
    for (const AudioClip* clip : sound->playedEffects())
        all.push_back(clip->name);
    // More than the record keeps, one at a time on free channels so that every request plays.
    const char* names[3] = {"btn", "hit", "Ending"};
    // Seven more than fit, so the oldest entries must be pushed out whatever the record held
    // before.
    for (size_t i = 0; i < SoundManager::kPlayedKept + 7; ++i) {
        // Every channel is freed first, because a request dropped for want of a channel still
        // returns true but is not recorded.
        for (AudioSource* c : sound->effectChannel)
            c->Stop();
        // Three names in turn, so a record that is off by one place does not match.
        ASSERT_TRUE(sound->PlayEffect(names[i % 3]));
        all.push_back(names[i % 3]);
    }
    std::vector<std::string> kept;
    for (const AudioClip* clip : sound->playedEffects())
        kept.push_back(clip->name);
    // The last kPlayedKept names of the full list, still oldest first.
    const std::vector<std::string> latest(all.end() - static_cast<std::ptrdiff_t>(SoundManager::kPlayedKept),
                                          all.end());
    EXPECT_EQ(kept, latest);
}

} // namespace
} // namespace bb::test
