// Turns one release of the aim pad into a volley, and keeps the volley list: one ball kind per ball
// the player has in this run, fired in list order. Counts the balls back in, moves the launch point
// to where the first one landed, and asks for the next row.
//
// Names on the game side are kept as they stand: the field prefixes (i_, f_, is, tmp_, btn_, ...), the
// handler names (GetBtn..., ...Success, the delayed calls' names) and their spellings, misspellings
// included (BallSelectPopupManaber, RetrunONInvoke, lazerAlllBall). The saved keys, the scene, the
// state dump and the scripts are written against them: do not tidy them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/BallKind.h"
#include "platform/Behaviour.h"
#include "platform/Vec2.h"
#include "platform/Vec3.h"

namespace bb {

class ObjectPool;
class SpriteRenderer;
class Text;
class TouchPad;
struct Sprite;

class BallShootingManager : public Behaviour, public HasInstance<BallShootingManager> {
public:
    explicit BallShootingManager(GameObject& owner) : Behaviour(owner) {}

    /// The launch line: every volley leaves from this height.
    static constexpr float kLaunchY = -3.8f;

    TouchPad* touchpad = nullptr;
    /// The push a ball gets, in the plain force mode (its speed is this x 0.02 s / its mass).
    float f_ballSpeed = 0.1f;
    /// The launch point; balls are taken from their pools at its world position.
    Transform* tr_ballStartPos = nullptr;
    /// A ball of the current volley has already landed.
    bool IsFirstBallArrived = false;
    Vec2 moveDir{};
    /// Shows "x" and the ball count.
    Text* tmp_ballCount = nullptr;
    std::vector<int32_t> list_i_ballIndex;
    /// The ball waiting at the launch point: the one that will be fired next.
    SpriteRenderer* spr_shootingBall = nullptr;
    /// The look of a waiting ball, by kind; the upgrade row shows the same.
    std::array<const Sprite*, kBallKindCount> ballSprites{};
    const Sprite*& sp_normal = ballSprites[kBallNormal];
    const Sprite*& sp_bomb = ballSprites[kBallBomb];
    const Sprite*& sp_lzHo = ballSprites[kBallLazerHorizon];
    const Sprite*& sp_lzVertical = ballSprites[kBallLazerVertical];
    const Sprite*& sp_lzAll = ballSprites[kBallLazerAll];
    /// The balls of the current volley, in firing order.
    std::vector<GameObject*> list_go_ball;
    /// Balls of the current volley not yet back.
    int32_t i_arrivedBall = 0;
    /// Where the first ball of the volley landed, on the launch line.
    Vec3 v_BallArrivePos{0.0f, kLaunchY, 0.0f};
    /// Shown where the first ball landed.
    Transform* tr_goalImg = nullptr;

    void OnEnable() override;

    void SettingInit();
    void BallDataInit();
    /// Balls granted during a run; the next BallDataInit drops them.
    void BallAdd(int _type, int _count);
    Routine BallCountTextChange(int _before, int _final);

    void ShootingBall();
    Routine BallShooting();
    void BallArrived(Vec2 _pos);
    void ArrivedBallCount();
    void BallStartPosReset();
    void DelayBoxSpawn();
    void RetrunONInvoke();
    /// Calls back every ball still out; each counts itself in as if it had landed.
    void BallReturn();

    /// From the shot until the row that follows it is asked for.
    bool IsVolleyOut() const { return volleyOut_; }

    /// Balls of the current volley still flying (out of their pool and not yet counted back).
    int32_t BallsInFlight() const;

private:
    ObjectPool* PoolFor(int32_t kind) const;
    const Sprite* SpriteFor(int32_t kind) const;
    void PopLabel(float scale, float seconds);

    bool volleyOut_ = false;
};

} // namespace bb
