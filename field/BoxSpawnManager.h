// The box field: every row request moves the field down one line and fills a new row at the top.
// Opens each run with three rows and switches the touch panel on when a row is in place.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Vec3.h"

namespace bb {

class ObjectPool;

class BoxSpawnManager : public Behaviour, public HasInstance<BoxSpawnManager> {
public:
    explicit BoxSpawnManager(GameObject& owner) : Behaviour(owner) {}

    /// Every box on the field, oldest (lowest) first.
    std::vector<Transform*> list_trBox;
    int32_t i_hp = 0;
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

    static constexpr int32_t kColumns = 7;

private:
    enum class Look { Normal, Double, Special };
    int32_t Count() const;
    GameObject* TakeBox(ObjectPool* pool, Vec3 pos);
    void SetLook(GameObject& box, Look look);
    void PopIn(Transform& box);
};

} // namespace bb
