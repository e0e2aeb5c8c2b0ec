#include "shooting/BallShootingManager.h"

#include <algorithm>
#include <string>

#include "core/BallKind.h"
#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "core/NumberFormat.h"
#include "platform/Assert.h"
#include "platform/DebugLog.h"
#include "platform/GameObject.h"
#include "platform/ObjectPool.h"
#include "platform/TweenManager.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "shell/ObjectPoolManager.h"
#include "shooting/FastForward.h"
#include "shooting/PooledBall.h"
#include "shooting/TouchPad.h"
#include "ui/InGameUIManager.h"

namespace bb {

void BallShootingManager::OnEnable() {
    Instance = this;
    // A volley of a few hundred balls, without growing in play.
    list_go_ball.reserve(512);
    Invoke(BB_METHOD(SettingInit), 0.1f);
}

void BallShootingManager::SettingInit() {
    if (touchpad) touchpad->ShootingInit();
    BallDataInit();
}

void BallShootingManager::BallDataInit() {
    list_i_ballIndex.clear();
    if (GameManager* gm = GameManager::Expected()) {
        for (int kind = 0; kind < kBallKindCount; ++kind) {
            for (int32_t n = 0; n < gm->OwnedBalls(kind); ++n)
                list_i_ballIndex.push_back(kind);
        }
    }
    if (tmp_ballCount)
        tmp_ballCount->SetText(FormatBallCount(static_cast<long long>(list_i_ballIndex.size())));
}

void BallShootingManager::BallAdd(int _type, int _count) {
    const int before = static_cast<int>(list_i_ballIndex.size());
    for (int n = 0; n < _count; ++n)
        list_i_ballIndex.push_back(_type);
    StartCoroutine(BallCountTextChange(before, static_cast<int>(list_i_ballIndex.size())));
}

void BallShootingManager::PopLabel(float scale, float seconds) {
    if (!tmp_ballCount) return;
    Transform& label = tmp_ballCount->transform();
    Tweens().Kill(&label);
    label.SetLocalScale(Vec3{scale, scale, scale});
    Tweens().Scale(label, 1.0f, seconds);
}

Routine BallShootingManager::BallCountTextChange(int _before, int _final) {
    int shown = _before + 1;
    for (int step = _before; step < _final; ++step) {
        if (tmp_ballCount) tmp_ballCount->SetText(FormatBallCount(shown));
        PopLabel(1.15f, 0.15f);
        shown += 1;
        co_await WaitForSeconds(0.15f);
    }
}

void BallShootingManager::ShootingBall() {
    moveDir = touchpad ? -touchpad->CONTROLNORMALVECTOR() : Vec2{};
    i_arrivedBall = static_cast<int32_t>(list_i_ballIndex.size());
    IsFirstBallArrived = false;
    volleyOut_ = true;
    StartCoroutine(BallShooting());
    if (FastForward::Expected()) FastForward::Instance->VolleyOut();
    GameManager* gm = GameManager::Expected();
    if (gm && !gm->isTutorialFinish && InGameManager::Expected())
        InGameManager::Instance->TutorialEndByFirstShooting();
}

// The volley list holds kinds only (the saved counts and the offers are by kind); a number that is
// no kind stops a checking build, and elsewhere fires as a normal ball.
ObjectPool* BallShootingManager::PoolFor(int32_t kind) const {
    BB_ASSERT(IsBallKind(kind), "the volley holds a number that is no ball kind");
    ObjectPoolManager* pools = ObjectPoolManager::Expected();
    if (!pools) return nullptr;
    return pools->ballPools[static_cast<size_t>(IsBallKind(kind) ? kind : kBallNormal)];
}

const Sprite* BallShootingManager::SpriteFor(int32_t kind) const {
    return ballSprites[static_cast<size_t>(IsBallKind(kind) ? kind : kBallNormal)];
}

Routine BallShootingManager::BallShooting() {
    // The saved normal-ball count starts at 1 and only grows, so a volley always has a ball; without
    // one the loop below waits for one frame after frame.
    BB_ASSERT(!list_i_ballIndex.empty(), "a volley was fired with no balls");
    int remaining = static_cast<int>(list_i_ballIndex.size());
    list_go_ball.clear();
    size_t i = 0;
    for (;;) {
        while (i >= list_i_ballIndex.size()) {
            co_await WaitOneFrame();
            i = 0;
        }
        const int32_t kind = list_i_ballIndex[i];
        const Vec3 start = tr_ballStartPos ? tr_ballStartPos->position() : Vec3{0.0f, kLaunchY, 0.0f};
        ObjectPool* pool = PoolFor(kind);
        GameObject* ball = pool ? pool->Take(start, 0.0f) : nullptr;
        if (ball) {
            auto* body = ball->GetComponent<Rigidbody2D>();
            if (kind == kBallNormal && !body) {
                std::string line = "error , i == ";
                line += std::to_string(i);
                Log().Log(line);
            }
            if (body) body->AddForce(moveDir * f_ballSpeed);
            list_go_ball.push_back(ball);
        } else {
            // The ball pools grow: one that runs dry is a scene fault. Elsewhere the turn still ends.
            BB_ASSERT(pool == nullptr || ball != nullptr, "a ball pool that should grow gave no ball");
            ArrivedBallCount();
        }
        remaining -= 1;
        if (tmp_ballCount) tmp_ballCount->SetText(FormatBallCount(remaining));
        PopLabel(1.1f, 0.2f);

        if (i + 1 >= list_i_ballIndex.size()) {
            Invoke(BB_METHOD(RetrunONInvoke), 10.0f);
            if (spr_shootingBall) spr_shootingBall->gameObject().SetActive(false);
            co_return;
        }
        if (spr_shootingBall) spr_shootingBall->sprite = SpriteFor(list_i_ballIndex[i + 1]);
        co_await WaitForSeconds(0.3f);
        i += 1;
    }
}

void BallShootingManager::BallArrived(Vec2 _pos) {
    IsFirstBallArrived = true;
    v_BallArrivePos = Vec3{_pos.x, kLaunchY, 0.0f};
    if (!tr_goalImg) return;
    tr_goalImg->gameObject().SetActive(true);
    tr_goalImg->SetPosition(v_BallArrivePos);
    tr_goalImg->SetLocalScale(Vec3{0.0f, 0.0f, 0.0f});
    Tweens().Kill(tr_goalImg);
    Tweens().Scale(*tr_goalImg, 0.28f, 0.3f);
}

void BallShootingManager::ArrivedBallCount() {
    i_arrivedBall -= 1;
    if (i_arrivedBall == 0) BallStartPosReset();
}

void BallShootingManager::BallStartPosReset() {
    // The volley is over: what follows (the next row, a popup) runs at 1x.
    if (FastForward::Expected()) FastForward::Instance->SpeedReset();
    if (tr_ballStartPos) {
        Tweens().Move(*tr_ballStartPos, v_BallArrivePos, 0.3f).OnComplete([this] {
            // A plain integer here: the count shows without grouping at the start of a turn.
            if (tmp_ballCount)
                tmp_ballCount->SetText(FormatTimesPlain(static_cast<long long>(list_i_ballIndex.size())));
            PopLabel(1.1f, 0.2f);
        });
    }
    if (tr_goalImg) {
        GameObject* goal = &tr_goalImg->gameObject();
        Tweens().Scale(*tr_goalImg, 0.0f, 0.3f).OnComplete([goal] { goal->SetActive(false); });
    }
    CancelInvoke(BB_METHOD(RetrunONInvoke));
    if (InGameUIManager::Expected()) InGameUIManager::Instance->ReturnButtonON(false);
    Invoke(BB_METHOD(DelayBoxSpawn), 0.5f);
}

void BallShootingManager::DelayBoxSpawn() {
    volleyOut_ = false;
    if (InGameManager::Expected()) InGameManager::Instance->NewBoxSpawn();
    if (spr_shootingBall) {
        spr_shootingBall->sprite = sp_normal;
        spr_shootingBall->gameObject().SetActive(true);
    }
}

void BallShootingManager::RetrunONInvoke() {
    Log().Log("on");
    if (InGameUIManager::Expected()) InGameUIManager::Instance->ReturnButtonON(true);
}

void BallShootingManager::BallReturn() {
    // By index: the last reset ends the volley, which may start the next one's bookkeeping.
    for (size_t i = 0; i < list_go_ball.size(); ++i) {
        GameObject* go = list_go_ball[i];
        if (!go->activeInHierarchy()) continue;
        auto* ball = go->GetComponent<PooledBall>();
        // A ball already counted in is sliding or shrinking: leave its animation alone.
        if (!ball || ball->isReturning()) continue;
        Tweens().Kill(&go->transform());
        if (ball->rb2d) ball->rb2d->SetVelocity(Vec2{0.0f, 0.0f});
        ball->BallReset();
    }
}

int32_t BallShootingManager::BallsInFlight() const {
    int32_t n = 0;
    for (size_t i = 0; i < list_go_ball.size(); ++i) {
        const GameObject* go = list_go_ball[i];
        // A ball that landed while the volley was still leaving goes back to its pool and can be
        // fired again: the list then holds it twice, and only its latest entry is a flight.
        if (std::find(list_go_ball.begin() + static_cast<std::ptrdiff_t>(i) + 1, list_go_ball.end(), go) !=
            list_go_ball.end())
            continue;
        const auto* ball = go->GetComponent<PooledBall>();
        if (go->activeInHierarchy() && ball && !ball->isReturning()) ++n;
    }
    return n;
}

} // namespace bb
