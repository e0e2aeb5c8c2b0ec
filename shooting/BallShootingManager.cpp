#include "shooting/BallShootingManager.h"

#include "core/BallKind.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "platform/ui/Text.h"

namespace bb {

void BallShootingManager::OnEnable() {
    Instance = this;
    Invoke(BB_METHOD(SettingInit), 0.1f);
}

void BallShootingManager::SettingInit() {
    BallDataInit();
}

void BallShootingManager::BallDataInit() {
    list_i_ballIndex.clear();
    if (GameManager* gm = GameManager::Instance) {
        const int32_t counts[kBallKindCount] = {gm->i_normalBallCount, gm->i_bombBallCount,
                                                gm->i_lazerHorizonBallCount, gm->i_lazerVerticalBallCount,
                                                gm->i_lazerAllBallCount};
        for (int kind = 0; kind < kBallKindCount; ++kind) {
            for (int32_t n = 0; n < counts[kind]; ++n)
                list_i_ballIndex.push_back(kind);
        }
    }
    if (tmp_ballCount)
        tmp_ballCount->SetText(FormatBallCount(static_cast<long long>(list_i_ballIndex.size())));
}

} // namespace bb
