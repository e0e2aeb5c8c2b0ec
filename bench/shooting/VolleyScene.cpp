#include "shooting/VolleyScene.h"

#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "field/BoxObj.h"
#include "field/BoxSpawnManager.h"
#include "platform/GameObject.h"
#include "platform/ObjectPool.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "scene/GameScene.h"
#include "shell/ObjectPoolManager.h"
#include "shell/SoundManager.h"
#include "shooting/BallShootingManager.h"

namespace bb::bench {

namespace {
constexpr float kBallSpeed = 14.0f;
}

VolleyScene::VolleyScene(int balls) : target_(balls) {
    RegisterGameScene(engine_);
    engine_.LoadScene(kGameSceneName);
    for (int i = 0; i < 20; ++i)
        engine_.Frame(kFrame); // the loader starts every manager
    GameManager::Instance->isTutorialFinish = true;
    // No clips here: missing names would write log lines.
    if (SoundManager::Instance) SoundManager::Instance->isEffectOn = false;
    InGameManager::Instance->TouchPadONOFF(false);
    // The volley never ends while we measure: no next row in the middle.
    BallShootingManager::Instance->i_arrivedBall = 1 << 30;
    BallShootingManager::Instance->IsFirstBallArrived = true;
    FillField();
    ObjectPoolManager& p = *ObjectPoolManager::Instance;
    pools_ = {p.normalBall, p.bombBall, p.lazerHorizontalBall, p.lazerVerticalBall, p.lazerAlllBall};
}

void VolleyScene::FillField() {
    // Nine full lines of boxes that do not break, from the top row down to above the dead line.
    BoxSpawnManager& field = *BoxSpawnManager::Instance;
    ObjectPool* pool = ObjectPoolManager::Instance->boxNormal;
    for (int line = 0; line < 9; ++line) {
        const float y = 2.85f - BoxSpawnManager::kLinePitch * static_cast<float>(line);
        for (float x : BoxSpawnManager::kColumnX) {
            GameObject* go = pool->Take(Vec3{x, y, 0.0f});
            go->GetComponent<BoxObj>()->BoxSettingStart(1000000, false, false);
            field.BoxListUP(&go->transform());
        }
    }
}

void VolleyScene::TopUp() {
    int out = 0;
    for (ObjectPool* pool : pools_)
        out += static_cast<int>(pool->activeCount());
    for (; out < target_; ++out) {
        // Two thirds normal balls, the rest shared by the special kinds.
        const int kind = next_ % 3 != 0 ? 0 : 1 + (next_ / 3) % 4;
        ++next_;
        const float x = engine_.random().Range(-2.0f, 2.0f);
        GameObject* ball = pools_[kind]->Take(Vec3{x, BallShootingManager::kLaunchY, 0.0f});
        if (!ball) break;
        const float dx = engine_.random().Range(-0.9f, 0.9f);
        const Vec2 dir = Vec2{dx, 1.0f}.Normalized();
        ball->GetComponent<Rigidbody2D>()->SetVelocity(dir * kBallSpeed);
    }
}

void VolleyScene::WarmUp(int frames) {
    for (int i = 0; i < frames; ++i)
        Frame();
    constexpr size_t kSpare = 16;
    for (ObjectPool* pool : pools_)
        pool->Grow(pool->size() + kSpare);
}

void VolleyScene::Frame() {
    TopUp();
    engine_.Frame(kFrame);
}

} // namespace bb::bench
