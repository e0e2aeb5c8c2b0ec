// The box field: every row request moves the field down one line and fills a new row at the top.
// Opens each run with three rows and switches the touch panel on when a row is in place.
//
// Names on the game side are kept as they stand: the field prefixes (i_, f_, is, tmp_, btn_, ...), the
// handler names (GetBtn..., ...Success, the delayed calls' names) and their spellings, misspellings
// included (BallSelectPopupManaber, RetrunONInvoke, lazerAlllBall). The saved keys, the scene, the
// state dump and the scripts are written against them: do not tidy them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/Vec3.h"

namespace bb {

class ObjectPool;
struct Sprite;

class BoxSpawnManager : public Behaviour, public HasInstance<BoxSpawnManager> {
public:
    explicit BoxSpawnManager(GameObject& owner) : Behaviour(owner) {}

    /// Every box on the field, oldest (lowest) first.
    std::vector<Transform*> list_trBox;
    int32_t i_hp = 0;
    const Sprite* spr_normal = nullptr;
    const Sprite* spr_double = nullptr;
    const Sprite* spr_special = nullptr;
    const Sprite* spr_normalC = nullptr;
    const Sprite* spr_doubleC = nullptr;
    Color color_normalText = Color::White();
    Color color_doubleText = Color::White();
    Color color_specialText = Color::Black();
    Transform* trDeadPosY = nullptr;
    int32_t iSkipLine = 0;
    int32_t iSkipCount = 0;
    Transform* trYSpawnPos = nullptr;

    void OnEnable() override;

    void BoxSpawn(float _rate, int32_t _hp, bool _isSpecial);
    Routine BoxMoveDown(float _rate, bool _isSpecial);
    Routine NewBoxSpawn(float _rate, bool _isSpecial);
    void SkipCheck();
    void BoxListUP(Transform* _trBox);
    void TouchON();
    void InitSetting();
    void MakeBox(Vec3 _pos, bool _isSpecial);
    void MakeCircle(Vec3 _pos, bool _isSpecial);
    /// Takes a box out of the field list (its explosion or silent removal).
    void BoxListRemove(Transform* _trBox);

    /// Destroys the three lowest lines with their explosions (a reward, and the revive).
    void RemoveLines();
    /// Clears the field silently at the end of a run, and once more 0.2 s later for a row that was
    /// still filling.
    void RemoveAll();
    void InvokeRemoveAgain();

    /// A kept run comes back: the field is emptied at once, with nothing of a row left coming.
    void ClearForResume();
    /// Puts one box of a kept run on the field, at rest, as its snapshot has it: copy `copy` of its
    /// pool (the next free one when that copy is not free).
    void RestoreBox(bool circle, Vec3 pos, int32_t hp, bool isSpecial, bool isDouble, uint32_t copy);

    /// From a row request until that row is filled (the opening rows count as one).
    bool IsRowComing() const { return rowComing_; }

    static constexpr int32_t kColumns = 7;
    /// Column centres, written out so that every box of a column has the very same x.
    static constexpr float kColumnX[kColumns] = {-1.86f, -1.24f, -0.62f, 0.0f, 0.62f, 1.24f, 1.86f};
    static constexpr float kLinePitch = 0.65f;

private:
    enum class Look { Normal, Double, Special };
    int32_t Count() const;
    bool OnField(const Transform* box) const;
    float LineBelow(float y) const;
    GameObject* TakeBox(ObjectPool* pool, Vec3 pos);
    void SetLook(GameObject& box, Look look);
    void PopIn(Transform& box);
    void ClearField();

    /// Line removal collects here first; reserved so a removal allocates nothing.
    std::vector<Transform*> removing_;
    /// The boxes a descent moves, taken when it starts; reserved like the field list.
    std::vector<Transform*> descending_;
    bool rowComing_ = false;
};

} // namespace bb
