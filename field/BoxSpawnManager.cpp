#include "field/BoxSpawnManager.h"

#include "core/InGameManager.h"

#include <algorithm>

#include "field/BoxObj.h"
#include "field/CircleBoxObj.h"
#include "platform/Engine.h"
#include "platform/TweenManager.h"
#include "shell/ObjectPoolManager.h"
#include "ui/InGameUIManager.h"

namespace bb {

namespace {
constexpr float kLinePitch = 0.65f;
constexpr float kColumnPitch = 0.62f;
} // namespace

void BoxSpawnManager::OnEnable() {
    Instance = this;
}

void BoxSpawnManager::BoxSpawn(float _rate, int32_t _hp, bool _isSpecial) {
    InGameManager* game = InGameManager::Instance;
    if (game && game->i_count >= 3 && InGameUIManager::Instance)
        InGameUIManager::Instance->ScoreValueChange();
    i_hp = _hp;
    StartCoroutine(BoxMoveDown(_rate, _isSpecial));
}

Routine BoxSpawnManager::BoxMoveDown(float _rate, bool _isSpecial) {
    bool dead = false;
    float delay = 0.03f;
    for (size_t i = 0; i < list_trBox.size(); ++i) {
        Transform* box = list_trBox[i];
        float target = box->position().y - kLinePitch;
        Tweens().MoveY(*box, target, 0.11f);
        co_await WaitForSeconds(delay);
        delay = delay <= 0.001f ? 0.001f : delay * 0.8f;
        if (trDeadPosY && target <= trDeadPosY->position().y) dead = true;
    }
    StartCoroutine(NewBoxSpawn(_rate, _isSpecial));
    if (dead && InGameUIManager::Instance) InGameUIManager::Instance->GameOverON();
}

Routine BoxSpawnManager::NewBoxSpawn(float _rate, bool _isSpecial) {
    SkipCheck();
    if (i_hp == 1) _isSpecial = true;
    const int32_t skip = Rng().Range(0, kColumns);
    int32_t specialColumn = -1;
    if (_isSpecial) {
        int32_t candidates[kColumns];
        int32_t n = 0;
        for (int32_t c = 0; c < kColumns; ++c) {
            if (c != skip && c != iSkipLine) candidates[n++] = c;
        }
        specialColumn = candidates[Rng().Range(0, n)];
    }
    // The row counter is read live: the first row of a run starts inside its request, before the
    // request advances it.
    if (Count() > 7 && list_trBox.size() < 20) _rate = 0.65f;

    float delay = 0.05f;
    const float y = trYSpawnPos ? trYSpawnPos->position().y : 0.0f;
    int32_t placed = 0;
    for (int32_t c = 0; c < kColumns; ++c) {
        if (c == skip || c == iSkipLine) continue;
        float r = Rng().Range(0.0f, 0.99f);
        if (c >= 3 && placed == 0) r = 0.0f; // a row is never left empty
        const Vec3 pos{static_cast<float>(c) * kColumnPitch - 1.86f, y, 0.0f};
        bool waited = false;
        if (c == specialColumn) {
            placed += 1;
            if (GameObject* go = TakeBox(
                    ObjectPoolManager::Instance ? ObjectPoolManager::Instance->boxNormal : nullptr, pos)) {
                if (auto* box = go->GetComponent<BoxObj>()) {
                    box->BoxSettingStart(2 * i_hp, true, true);
                    SetLook(*go, Look::Special);
                }
                BoxListUP(&go->transform());
                PopIn(go->transform());
                co_await WaitForSeconds(delay);
                waited = true;
            }
        } else if (r <= _rate) {
            placed += 1;
            int32_t n = 100 - Count();
            if (Rng().Range(0, std::max(n, 8)) == 0)
                MakeCircle(pos, _isSpecial);
            else
                MakeBox(pos, _isSpecial);
            co_await WaitForSeconds(delay);
            waited = true;
        }
        if (waited) delay = delay <= 0.003f ? 0.003f : delay * 0.8f;
    }

    InGameManager* game = InGameManager::Instance;
    if (game && game->i_count <= 2) {
        game->i_count += 1;
        BoxSpawn(0.6f, game->i_hpLevel, false);
    } else if (!(InGameUIManager::Instance && InGameUIManager::Instance->isGameOver)) {
        Invoke(BB_METHOD(TouchON), 0.5f);
    }
}

int32_t BoxSpawnManager::Count() const {
    return InGameManager::Instance ? InGameManager::Instance->i_count : 0;
}

GameObject* BoxSpawnManager::TakeBox(ObjectPool* pool, Vec3 pos) {
    return pool ? pool->Take(pos, 0.0f) : nullptr;
}

void BoxSpawnManager::MakeBox(Vec3 _pos, bool _isSpecial) {
    GameObject* go =
        TakeBox(ObjectPoolManager::Instance ? ObjectPoolManager::Instance->boxNormal : nullptr, _pos);
    if (!go) return;
    if (auto* box = go->GetComponent<BoxObj>()) {
        if (_isSpecial) {
            box->BoxSettingStart(i_hp == 1 ? 1 : i_hp * 2, false, true);
            SetLook(*go, Look::Double);
        } else {
            box->BoxSettingStart(i_hp, false, false);
            SetLook(*go, Look::Normal);
        }
        box->isSpecial = false;
    }
    BoxListUP(&go->transform());
    PopIn(go->transform());
}

void BoxSpawnManager::MakeCircle(Vec3 _pos, bool _isSpecial) {
    GameObject* go =
        TakeBox(ObjectPoolManager::Instance ? ObjectPoolManager::Instance->boxNormalCircle : nullptr, _pos);
    if (!go) return;
    if (auto* box = go->GetComponent<CircleBoxObj>()) {
        if (_isSpecial) {
            box->BoxSettingStart(i_hp == 1 ? 1 : i_hp * 2);
            box->isDouble = true;
            SetLook(*go, Look::Double);
        } else {
            box->BoxSettingStart(i_hp);
            box->isDouble = false;
            SetLook(*go, Look::Normal);
        }
        box->isSpecial = false;
    }
    BoxListUP(&go->transform());
    PopIn(go->transform());
}

void BoxSpawnManager::SetLook(GameObject& /*box*/, Look /*look*/) {
    // Sprites and number colours by kind are scene settings; the drawing layer applies them.
}

void BoxSpawnManager::PopIn(Transform& box) {
    Tweens().Kill(&box);
    box.SetLocalScale(Vec3{0.0f, 0.0f, 0.0f});
    Tweens().Scale(box, 1.0f, 0.22f).SetEase(Ease::OutBack);
}

void BoxSpawnManager::SkipCheck() {
    iSkipCount -= 1;
    if (iSkipCount > 0) return;
    iSkipLine = Rng().Range(0, 7);
    int32_t count = InGameManager::Instance ? InGameManager::Instance->i_count : 0;
    if (count <= 29)
        iSkipCount = Rng().Range(7, 10);
    else if (count <= 59)
        iSkipCount = Rng().Range(4, 7);
    else
        iSkipCount = Rng().Range(2, 5);
}

void BoxSpawnManager::BoxListUP(Transform* _trBox) {
    list_trBox.push_back(_trBox);
}

void BoxSpawnManager::TouchON() {
    if (InGameManager::Instance) InGameManager::Instance->TouchPadONOFF(true);
}

void BoxSpawnManager::InitSetting() {
    iSkipCount = 0;
}

} // namespace bb
