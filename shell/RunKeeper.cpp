#include "shell/RunKeeper.h"

#include <algorithm>
#include <array>
#include <string>

#include "ads/AdsTotalManager.h"
#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "core/NumberFormat.h"
#include "field/BoxObj.h"
#include "field/BoxSpawnManager.h"
#include "field/CircleBoxObj.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ObjectPool.h"
#include "platform/TweenManager.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/AdScreen.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "shell/ButtonInput.h"
#include "shell/ObjectPoolManager.h"
#include "shell/PauseManager.h"
#include "shell/SoundManager.h"
#include "shooting/BallShootingManager.h"
#include "shooting/TouchPanel.h"
#include "ui/BallSelectButton.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/EndingUIManager.h"
#include "ui/InGameUIManager.h"

namespace bb {

namespace {
/// Frames the restored run waits on the play screen before its snapshot goes in: long enough for
/// the screen's fade and the play button's lock to be over, as they are by any turn's start.
constexpr int kSettleFrames = 60;

int32_t ActionCode(PointerAction a) {
    return a == PointerAction::Down ? 0 : (a == PointerAction::Move ? 1 : 2);
}

/// The action kind of going to the background.
constexpr int32_t kBackground = 3;

PointerAction ActionOf(int32_t code) {
    return code == 0 ? PointerAction::Down : (code == 1 ? PointerAction::Move : PointerAction::Up);
}
} // namespace

RunKeeper::~RunKeeper() {
    // A frame's changes still held commit now (the scene is reloading or the game closing).
    batch_.reset();
}

void RunKeeper::OnEnable() {
    Instance = this;
    // A long turn's actions and its text, without growing in play.
    record_.inputs.reserve(4096);
    held_.reserve(8);
    record_.snapshot.boxes.reserve(128);
    record_.snapshot.pools.resize(ObjectPoolManager::kPoolCount);
    for (RunPool& pool : record_.snapshot.pools)
        pool.free.reserve(1024);
    text_.reserve(1 << 16);
    engine().eventSystem().SetObserver(this);
}

void RunKeeper::OnDisable() {
    engine().eventSystem().SetObserver(nullptr);
    batch_.reset();
}

void RunKeeper::OpenBatch() {
    if (!batch_) batch_.emplace(engine().prefs());
}

void RunKeeper::TurnStarted() {
    if (replaying_) return;
    turnStarting_ = true;
}

void RunKeeper::ProgressSaved() {
    if (replaying_ || (!keeping_ && !turnStarting_)) return;
    OpenBatch();
    dirty_ = true;
}

void RunKeeper::RunOver() {
    turnStarting_ = false;
    if (replaying_) return;
    if (keeping_ || HasKeptRun()) {
        OpenBatch();
        engine().prefs().DeleteKey(kKey);
    }
    keeping_ = false;
    dirty_ = false;
}

void RunKeeper::BeforeAction(const EventSystem::Queued&) {
    if (!replaying_ && keeping_) OpenBatch();
}

void RunKeeper::AfterAction(const EventSystem::Queued& action) {
    if (replaying_ || !keeping_) return;
    // Taken in the shown frame that is running now, the one after the last that ended.
    record_.inputs.push_back(RunInput{shown_ + 1, ActionCode(action.action), action.pointerId,
                                      action.position.x, action.position.y});
    // A drag alone changes nothing that the next press or release would not write anyway.
    if (action.action != PointerAction::Move) dirty_ = true;
}

void RunKeeper::FrameEnded() {
    if (replaying_) return;
    shown_ += 1;
    // A turn whose aiming went away before the screen settled (a quick shot under a closing popup)
    // has no snapshot of its own: the record of the turn before covers it.
    if (turnStarting_ && !Aiming()) turnStarting_ = false;
    if (turnStarting_ && Settled()) {
        turnStarting_ = false;
        shown_ = 0;
        record_.inputs.clear();
        // A finger already down at the turn's start (pressed on a button before aiming came on)
        // is part of the turn: its release clicks. Its press goes first, before the first frame.
        // One whose press went to what the restored turn has not, or has not there (a popup's
        // dimmer, the field before the aiming panel came on under it), reaches nothing: it is left
        // out, and what it does later finds no finger down, as it found nothing to act on.
        held_.clear();
        engine().eventSystem().AppendDownPointers(held_);
        for (const EventSystem::Queued& held : held_) {
            if (!engine().eventSystem().PressGoesAsItWent(held.pointerId)) continue;
            record_.inputs.push_back(
                RunInput{0, ActionCode(held.action), held.pointerId, held.position.x, held.position.y});
        }
        Capture(record_.snapshot);
        record_.snapshot.check = Check();
        keeping_ = true;
        dirty_ = true;
    }
    if (keeping_ && dirty_) Write();
    dirty_ = false;
    batch_.reset();
}

bool RunKeeper::Aiming() const {
    const InGameManager* run = InGameManager::Instance;
    return run && run->touchPanel && run->touchPanel->activeInHierarchy();
}

bool RunKeeper::Settled() const {
    // An ad over the game (an interstitial, a rewarded ad whose reward brought aiming back) is not
    // part of any snapshot: a launch closes it.
    const AdScreen* screen = engine().services().ads->screen();
    if (screen && screen->showing()) return false;
    // A restored turn starts on a screen at rest: no popup on its way out (the reward selection
    // or the game-over popup still closing as aiming comes back, its dimmer taking the presses),
    // no box shrinking away, no pause screen over the game.
    if (const_cast<Engine&>(engine()).tweens().ActiveCount() > 0) return false;
    if (PauseManager::Instance && PauseManager::Instance->IsPaused()) return false;
    // A finger down as a turn starts went down before aiming came on, and goes down again on the
    // restored turn that way (Resume): one already aiming when the screen came to rest (a press
    // while a popup closed) is not such a finger. The turn waits for its shot.
    const InGameManager* run = InGameManager::Instance;
    const TouchPanel* panel = run && run->touchPanel ? run->touchPanel->GetComponent<TouchPanel>() : nullptr;
    return !(panel && panel->pointerId != TouchPanel::kNoPointer);
}

void RunKeeper::WentToBackground() {
    if (replaying_ || !keeping_) return;
    // Between frames: after the shown frame that ended last.
    record_.inputs.push_back(RunInput{shown_, kBackground, 0, 0.0f, 0.0f});
    Left();
}

void RunKeeper::Left() {
    if (replaying_ || !keeping_) return;
    Write();
    batch_.reset();
}

uint64_t RunKeeper::Check() const {
    return checkHash ? checkHash() : 0;
}

void RunKeeper::Write() {
    OpenBatch();
    record_.left = shown_;
    record_.check = Check();
    WriteRunRecord(record_, text_);
    engine().prefs().SetString(kKey, text_);
}

void RunKeeper::Capture(RunSnapshot& s) const {
    const GameTime& t = engine().time();
    s.time = t.time;
    s.unscaledTime = t.unscaledTime;
    s.frame = t.frameCount;
    s.fixedAccumulator = engine().fixedAccumulator();
    const Random::State random = const_cast<Engine&>(engine()).random().GetState();
    s.randomState = random.state;
    s.randomIncrement = random.increment;
    if (const GameManager* gm = GameManager::Instance) {
        s.coins = gm->i_coin;
        s.ownedBalls = gm->ownedBalls;
        s.bestScore = gm->i_bestScore;
        s.tutorialFinished = gm->isTutorialFinish;
        s.hapticOn = gm->isHapticOn;
    }
    if (const SoundManager* sound = SoundManager::Instance) s.effectOn = sound->isEffectOn;
    if (const InGameManager* run = InGameManager::Instance) {
        s.count = run->i_count;
        s.hpLevel = run->i_hpLevel;
        s.boxCountBalance = run->f_boxCountBalance;
        s.isSpecial = run->isSpecial;
        s.special = run->i_special;
    }
    s.boxes.clear();
    if (const BoxSpawnManager* field = BoxSpawnManager::Instance) {
        s.skipLine = field->iSkipLine;
        s.skipCount = field->iSkipCount;
        s.fieldHp = field->i_hp;
        for (const Transform* box : field->list_trBox) {
            RunBox b;
            b.x = box->position().x;
            b.y = box->position().y;
            const ObjectPoolManager* pools = ObjectPoolManager::Instance;
            if (const auto* square = box->gameObject().GetComponent<BoxObj>()) {
                if (pools && pools->boxNormal)
                    b.copy = static_cast<uint32_t>(
                        std::max<int64_t>(0, pools->boxNormal->IndexOf(&box->gameObject())));
                b.hp = square->i_hp;
                b.isSpecial = square->isSpecial;
                b.isDouble = square->isDouble;
            } else if (const auto* circle = box->gameObject().GetComponent<CircleBoxObj>()) {
                b.circle = true;
                if (pools && pools->boxNormalCircle)
                    b.copy = static_cast<uint32_t>(
                        std::max<int64_t>(0, pools->boxNormalCircle->IndexOf(&box->gameObject())));
                b.hp = circle->i_hp;
                b.isSpecial = circle->isSpecial;
                b.isDouble = circle->isDouble;
            }
            s.boxes.push_back(b);
        }
    }
    if (const InGameUIManager* hud = InGameUIManager::Instance) {
        s.score = hud->i_score;
        s.isFirstGameOver = hud->isFirstGameOver;
        if (const EndingUIManager* ending = hud->endingUIManager) {
            s.endingScore = ending->i_score;
            s.endingMultiple = ending->iMultipleValue;
            s.endingBest = ending->isBestScore;
        }
    }
    if (const ObjectPoolManager* pools = ObjectPoolManager::Instance) {
        const auto all = pools->AllPools();
        s.pools.resize(all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            RunPool& p = s.pools[i];
            p.size = all[i] ? static_cast<uint32_t>(all[i]->size()) : 0;
            p.free.clear();
            if (all[i]) all[i]->FreeOrder(p.free);
        }
    }
    if (const BallSelectPopupManaber* popup = BallSelectPopupManaber::Instance) {
        const std::array<const BallSelectButton*, 3> buttons{
            popup->ballSelectButton0, popup->ballSelectButton1, popup->ballSelectButton2Ad};
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (const BallSelectButton* b = buttons[i])
                s.offers[i] = RunOffer{b->i_type, b->i_ballType, b->i_count, b->isAdItem};
        }
    }
    if (const AdsTotalManager* ads = AdsTotalManager::Instance) s.rewardType = ads->iRewardType;
    if (const BallShootingManager* volley = BallShootingManager::Instance) {
        s.volley = volley->list_i_ballIndex;
        if (volley->tr_ballStartPos) {
            s.launchX = volley->tr_ballStartPos->position().x;
            s.launchY = volley->tr_ballStartPos->position().y;
        }
        s.firstBallArrived = volley->IsFirstBallArrived;
    }
}

void RunKeeper::Apply(const RunSnapshot& s) {
    if (GameManager* gm = GameManager::Instance) {
        gm->i_coin = s.coins;
        gm->ownedBalls = s.ownedBalls;
        gm->i_bestScore = s.bestScore;
        gm->isTutorialFinish = s.tutorialFinished;
        gm->isHapticOn = s.hapticOn;
    }
    if (SoundManager* sound = SoundManager::Instance) sound->isEffectOn = s.effectOn;
    if (InGameManager* run = InGameManager::Instance) {
        run->i_count = s.count;
        run->i_hpLevel = s.hpLevel;
        run->f_boxCountBalance = s.boxCountBalance;
        run->isSpecial = s.isSpecial;
        run->i_special = s.special;
    }
    ObjectPoolManager* pools = ObjectPoolManager::Instance;
    const auto all = pools ? pools->AllPools() : std::array<ObjectPool*, ObjectPoolManager::kPoolCount>{};
    for (size_t i = 0; i < all.size() && i < s.pools.size(); ++i) {
        if (all[i]) all[i]->Grow(s.pools[i].size);
    }
    if (BoxSpawnManager* field = BoxSpawnManager::Instance) {
        field->iSkipLine = s.skipLine;
        field->iSkipCount = s.skipCount;
        field->i_hp = s.fieldHp;
        for (const RunBox& b : s.boxes)
            field->RestoreBox(b.circle, Vec3{b.x, b.y, 0.0f}, b.hp, b.isSpecial, b.isDouble, b.copy);
    }
    // Which copy comes out next, as when the turn started: the balls fire in the same copies.
    for (size_t i = 0; i < all.size() && i < s.pools.size(); ++i) {
        if (all[i]) all[i]->SetFreeOrder(s.pools[i].free);
    }
    if (BallShootingManager* volley = BallShootingManager::Instance) {
        volley->list_i_ballIndex = s.volley;
        const Vec3 launch{s.launchX, s.launchY, 0.0f};
        if (volley->tr_ballStartPos) volley->tr_ballStartPos->SetPosition(launch);
        volley->v_BallArrivePos = launch;
        volley->IsFirstBallArrived = s.firstBallArrived;
        volley->i_arrivedBall = 0;
        if (volley->tmp_ballCount)
            volley->tmp_ballCount->SetText(FormatTimesPlain(static_cast<long long>(s.volley.size())));
    }
    if (InGameUIManager* hud = InGameUIManager::Instance) {
        hud->i_score = s.score;
        if (hud->tmp_scoreValue) hud->tmp_scoreValue->SetText(FormatN0(static_cast<long long>(s.score)));
        hud->isFirstGameOver = s.isFirstGameOver;
        hud->CoinSetting();
        hud->UpgradeButtonSetting();
        if (EndingUIManager* ending = hud->endingUIManager) {
            ending->i_score = s.endingScore;
            ending->iMultipleValue = s.endingMultiple;
            ending->isBestScore = s.endingBest;
        }
    }
    // The offers the selection showed last, as its buttons still hold them.
    if (BallSelectPopupManaber* popup = BallSelectPopupManaber::Instance) {
        const std::array<BallSelectButton*, 3> buttons{popup->ballSelectButton0, popup->ballSelectButton1,
                                                       popup->ballSelectButton2Ad};
        for (size_t i = 0; i < buttons.size(); ++i) {
            BallSelectButton* b = buttons[i];
            if (!b) continue;
            b->ButtonSetting(s.offers[i].type, s.offers[i].adItem);
            b->i_ballType = s.offers[i].ballType;
            b->i_count = s.offers[i].count;
        }
    }
    if (AdsTotalManager* ads = AdsTotalManager::Instance) ads->iRewardType = s.rewardType;
    engine().random().SetState(Random::State{s.randomState, s.randomIncrement});
    engine().RestoreClock(s.time, s.unscaledTime, s.frame, s.fixedAccumulator);
    if (InGameManager* run = InGameManager::Instance) run->TouchPadONOFF(true);
}

bool RunKeeper::HasKeptRun() const {
    return !const_cast<Engine&>(engine()).prefs().GetString(kKey, "").empty();
}

void RunKeeper::SetAside(const std::string& text, const std::string& why) {
    PreferenceStore& prefs = engine().prefs();
    {
        PreferenceBatch batch(prefs);
        prefs.SetString(kSetAsideKey, text);
        prefs.DeleteKey(kKey);
    }
    keeping_ = false;
    Log().Warning("The run in progress could not be resumed (" + why + "); it is kept aside as \"" +
                  kSetAsideKey + "\" and the game opens at home");
}

bool RunKeeper::ProgressMatchesStore(std::string& why) const {
    const GameManager* gm = GameManager::Instance;
    if (!gm) return true;
    PreferenceStore& prefs = const_cast<Engine&>(engine()).prefs();
    bool same = prefs.GetInt("i_coin", 1) == gm->i_coin &&
                prefs.GetInt("i_bestScore", 0) == gm->i_bestScore &&
                prefs.GetBool("isTutorialFinish", false) == gm->isTutorialFinish &&
                prefs.GetBool("isHapticOn", true) == gm->isHapticOn;
    if (const SoundManager* sound = SoundManager::Instance)
        same = same && prefs.GetBool("EffectOn", true) == sound->isEffectOn;
    for (int kind = 0; kind < kBallKindCount && same; ++kind)
        same =
            prefs.GetInt(kBallKindRules[kind].savedKey, kind == kBallNormal ? 1 : 0) == gm->ownedBalls[kind];
    if (!same) why = "its replay does not come to the saved progress";
    return same;
}

bool RunKeeper::Resume(const std::function<void()>& runFrame) {
    const std::string text = engine().prefs().GetString(kKey, "");
    if (text.empty()) return false;
    RunRecord record;
    std::string why;
    if (!ReadRunRecord(text, record, why)) {
        SetAside(text, why);
        return false;
    }
    // A press or a drag still down when the game was left never finished: the player lifted that
    // finger long ago. It is left out, so the resumed game starts with no pointer down.
    std::vector<RunInput> inputs;
    for (size_t i = 0; i < record.inputs.size(); ++i) {
        const RunInput& in = record.inputs[i];
        if (in.action == 0 && in.pointerId >= 0) {
            bool released = false;
            for (size_t j = i + 1; j < record.inputs.size() && !released; ++j)
                released = record.inputs[j].pointerId == in.pointerId && record.inputs[j].action != 1 &&
                           record.inputs[j].action != kBackground;
            if (!released) {
                // Skip this pointer's actions from here on.
                for (size_t j = i; j < record.inputs.size(); ++j) {
                    if (record.inputs[j].pointerId != in.pointerId || record.inputs[j].action == kBackground)
                        inputs.push_back(record.inputs[j]);
                }
                break;
            }
        }
        inputs.push_back(in);
    }

    replaying_ = true;
    // Start a run the way the play button does, so every screen is where a run has it, and take
    // away what it began: the snapshot brings its own field.
    GameObject* buttonsObject = engine().Find("ButtonInput");
    if (ButtonInput* buttons = buttonsObject ? buttonsObject->GetComponent<ButtonInput>() : nullptr)
        buttons->GetBtnPlayFirstTime();
    if (BoxSpawnManager* field = BoxSpawnManager::Instance) field->ClearForResume();
    if (InGameManager* run = InGameManager::Instance) run->CancelInvoke();
    for (int i = 0; i < kSettleFrames; ++i)
        runFrame();

    Apply(record.snapshot);
    if (Check() != record.snapshot.check) why = "its snapshot does not restore to the state it was taken in";
    size_t next = 0;
    // Going to the background comes between frames, as the session's Background does it.
    auto backgroundAfter = [&](uint64_t shown) {
        for (; next < inputs.size() && inputs[next].frame <= shown && inputs[next].action == kBackground;
             ++next) {
            if (PauseManager::Instance) PauseManager::Instance->Pause();
        }
    };
    // A finger that was down as the turn started goes down again on the restored state, before its
    // first frame and before a pause of that moment, as it was.
    for (; next < inputs.size() && inputs[next].frame == 0 && inputs[next].action != kBackground; ++next)
        engine().eventSystem().Queue(ActionOf(inputs[next].action), inputs[next].pointerId,
                                     Vec2{inputs[next].x, inputs[next].y});
    engine().eventSystem().DeliverQueued();
    backgroundAfter(0);
    for (uint64_t shown = 1; shown <= record.left; ++shown) {
        for (; next < inputs.size() && inputs[next].frame <= shown && inputs[next].action != kBackground;
             ++next) {
            const RunInput& in = inputs[next];
            engine().eventSystem().Queue(ActionOf(in.action), in.pointerId, Vec2{in.x, in.y});
        }
        runFrame();
        backgroundAfter(shown);
    }
    replaying_ = false;
    shown_ = record.left;

    if (why.empty() && Check() != record.check) why = "its replay does not come to the state it was left in";
    if (why.empty()) ProgressMatchesStore(why);
    if (!why.empty()) {
        SetAside(text, why);
        return false;
    }
    Log().Log("The run in progress is back, at frame " + std::to_string(engine().time().frameCount));
    record_.snapshot = record.snapshot;
    record_.inputs.assign(inputs.begin(), inputs.end());
    record_.left = record.left;
    record_.check = record.check;
    keeping_ = true;
    // An ad that was showing when the game was left is over: closed before its end, as when the
    // player closes it early, so it pays nothing.
    if (AdScreen* screen = engine().services().ads->screen(); screen && screen->showing()) screen->Dismiss();
    return true;
}

} // namespace bb
