#include "field/BoxSpawnManager.h"

#include <algorithm>
#include <cmath>

#include "core/InGameManager.h"
#include "field/BoxObj.h"
#include "field/CircleBoxObj.h"
#include "platform/Engine.h"
#include "platform/TweenManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "shell/ObjectPoolManager.h"
#include "ui/InGameUIManager.h"

namespace bb {

namespace {
// A box of the field explodes by its own kind.
void ExplodeBox(Transform& box) {
    if (auto* square = box.gameObject().GetComponent<BoxObj>())
        square->BoxExplosion();
    else if (auto* circle = box.gameObject().GetComponent<CircleBoxObj>())
        circle->BoxExplosion();
}

void ApplyLook(SpriteRenderer* body, Text* label, const Sprite* sprite, Color textColor) {
    if (body) body->sprite = sprite;
    if (label) label->color = textColor;
}
} // namespace

void BoxSpawnManager::OnEnable() {
    Instance = this;
    // A full field is about 60 boxes; reserving keeps a warmed-up turn off the heap.
    list_trBox.reserve(128);
    removing_.reserve(128);
    descending_.reserve(128);
}

void BoxSpawnManager::BoxSpawn(float _rate, int32_t _hp, bool _isSpecial) {
    InGameManager* game = InGameManager::Expected();
    // The second clearing pass of the last run's end belongs to that run: a run started within its
    // 0.2 s would lose its first row to it.
    if (game && game->i_count == 0) CancelInvoke(BB_METHOD(InvokeRemoveAgain));
    if (game && game->i_count >= 3 && InGameUIManager::Expected())
        InGameUIManager::Instance->ScoreValueChange();
    i_hp = _hp;
    rowComing_ = true;
    StartCoroutine(BoxMoveDown(_rate, _isSpecial));
}

Routine BoxSpawnManager::BoxMoveDown(float _rate, bool _isSpecial) {
    bool dead = false;
    float delay = 0.03f;
    // The field as it stands at the request: boxes can leave the list while the descent waits (a
    // line removal from the reward popup), which would shift every later box by one index.
    descending_.assign(list_trBox.begin(), list_trBox.end());
    for (size_t i = 0; i < descending_.size(); ++i) {
        Transform* box = descending_[i];
        if (!OnField(box)) continue;
        const float target = LineBelow(box->position().y);
        Tweens().MoveY(*box, target, 0.11f);
        co_await WaitForSeconds(delay);
        delay = delay <= 0.001f ? 0.001f : delay * 0.8f;
        if (trDeadPosY && target <= trDeadPosY->position().y) dead = true;
    }
    StartCoroutine(NewBoxSpawn(_rate, _isSpecial));
    if (dead && InGameUIManager::Expected()) InGameUIManager::Instance->GameOverON();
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
        const Vec3 pos{kColumnX[c], y, 0.0f};
        bool waited = false;
        if (c == specialColumn) {
            placed += 1;
            if (GameObject* go = TakeBox(
                    ObjectPoolManager::Expected() ? ObjectPoolManager::Instance->boxNormal : nullptr, pos)) {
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

    rowComing_ = false;
    InGameManager* game = InGameManager::Expected();
    if (game && game->i_count <= 2) {
        game->i_count += 1;
        BoxSpawn(0.6f, game->i_hpLevel, false);
    } else if (!(InGameUIManager::Expected() && InGameUIManager::Instance->isGameOver)) {
        Invoke(BB_METHOD(TouchON), 0.5f);
    }
}

float BoxSpawnManager::LineBelow(float y) const {
    // The opening rows come so fast that a box can still be finishing its last descent when the
    // next one starts. Taking the line it is heading for, not where it is, keeps the field on its
    // grid (heights made by the same subtractions as at rest), so the dead line is met exactly.
    if (!trYSpawnPos) return y - kLinePitch;
    float line = trYSpawnPos->position().y;
    for (int i = 0; i < 64 && line - kLinePitch * 0.5f > y; ++i)
        line -= kLinePitch;
    if (std::fabs(line - y) > kLinePitch * 0.25f) return y - kLinePitch; // not on the grid
    return line - kLinePitch;
}

bool BoxSpawnManager::OnField(const Transform* box) const {
    return std::find(list_trBox.begin(), list_trBox.end(), box) != list_trBox.end();
}

int32_t BoxSpawnManager::Count() const {
    return InGameManager::Expected() ? InGameManager::Instance->i_count : 0;
}

GameObject* BoxSpawnManager::TakeBox(ObjectPool* pool, Vec3 pos) {
    return pool ? pool->Take(pos, 0.0f) : nullptr;
}

void BoxSpawnManager::MakeBox(Vec3 _pos, bool _isSpecial) {
    GameObject* go =
        TakeBox(ObjectPoolManager::Expected() ? ObjectPoolManager::Instance->boxNormal : nullptr, _pos);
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
        TakeBox(ObjectPoolManager::Expected() ? ObjectPoolManager::Instance->boxNormalCircle : nullptr, _pos);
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

void BoxSpawnManager::SetLook(GameObject& box, Look look) {
    if (auto* square = box.GetComponent<BoxObj>()) {
        if (look == Look::Special)
            ApplyLook(square->spr_box, square->textP_hp, spr_special, color_specialText);
        else if (look == Look::Double)
            ApplyLook(square->spr_box, square->textP_hp, spr_double, color_doubleText);
        else
            ApplyLook(square->spr_box, square->textP_hp, spr_normal, color_normalText);
    } else if (auto* circle = box.GetComponent<CircleBoxObj>()) {
        if (look == Look::Double)
            ApplyLook(circle->spr_box, circle->textP_hp, spr_doubleC, color_doubleText);
        else
            ApplyLook(circle->spr_box, circle->textP_hp, spr_normalC, color_normalText);
    }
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
    int32_t count = InGameManager::Expected() ? InGameManager::Instance->i_count : 0;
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

void BoxSpawnManager::BoxListRemove(Transform* _trBox) {
    auto it = std::find(list_trBox.begin(), list_trBox.end(), _trBox);
    if (it != list_trBox.end()) list_trBox.erase(it);
}

void BoxSpawnManager::RemoveLines() {
    float lowest = 10.0f;
    for (const Transform* box : list_trBox)
        lowest = std::min(lowest, box->position().y);
    // Each box belongs to its nearest line, so heights that drifted by a rounding step still count.
    removing_.clear();
    for (Transform* box : list_trBox) {
        if (std::round((box->position().y - lowest) / kLinePitch) <= 2.0f) removing_.push_back(box);
    }
    // Collected first: every explosion takes its box out of the list.
    for (size_t i = removing_.size(); i-- > 0;)
        ExplodeBox(*removing_[i]);
    removing_.clear();
    InGameManager* game = InGameManager::Expected();
    if (game && game->i_special >= 1) game->TouchPadONOFF(false);
}

void BoxSpawnManager::RemoveAll() {
    // The run is over: a row still being built belongs to it. Stopping it keeps a long frame from
    // leaving a box behind after the second pass.
    StopAllCoroutines();
    rowComing_ = false;
    ClearField();
    Invoke(BB_METHOD(InvokeRemoveAgain), 0.2f);
}

void BoxSpawnManager::InvokeRemoveAgain() {
    ClearField();
}

void BoxSpawnManager::ClearField() {
    for (size_t i = list_trBox.size(); i-- > 0;)
        list_trBox[i]->gameObject().SetActive(false);
    list_trBox.clear();
}

void BoxSpawnManager::ClearForResume() {
    StopAllCoroutines();
    CancelInvoke();
    rowComing_ = false;
    ClearField();
}

void BoxSpawnManager::RestoreBox(bool circle, Vec3 pos, int32_t hp, bool isSpecial, bool isDouble,
                                 uint32_t copy) {
    ObjectPoolManager* pools = ObjectPoolManager::Instance;
    ObjectPool* pool = pools ? (circle ? pools->boxNormalCircle : pools->boxNormal) : nullptr;
    GameObject* go = pool ? pool->TakeCopy(copy, pos) : nullptr;
    if (!go) go = TakeBox(pool, pos);
    if (!go) return;
    if (auto* square = go->GetComponent<BoxObj>()) {
        square->BoxSettingStart(hp, isSpecial, isDouble);
        SetLook(*go, isSpecial ? Look::Special : (isDouble ? Look::Double : Look::Normal));
    } else if (auto* round = go->GetComponent<CircleBoxObj>()) {
        round->BoxSettingStart(hp);
        round->isSpecial = isSpecial;
        round->isDouble = isDouble;
        SetLook(*go, isDouble ? Look::Double : Look::Normal);
    }
    go->transform().SetLocalScale(Vec3{1.0f, 1.0f, 1.0f});
    BoxListUP(&go->transform());
}

void BoxSpawnManager::TouchON() {
    if (InGameManager::Expected()) InGameManager::Instance->TouchPadONOFF(true);
}

void BoxSpawnManager::InitSetting() {
    iSkipCount = 0;
}

} // namespace bb
