#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "field/BoxSpawnManager.h"
#include "field/FieldProbe.h"
#include "shell/SoundManager.h"
#include "support/AllocationCounter.h"

namespace bb::test {
namespace {

// A turn of the field: the field moves down, a row fills in, the lowest lines explode.
void Turn(GameHarness& game) {
    InGameManager::Instance->i_special = 0;
    InGameManager::Instance->NewBoxSpawn();
    game.RunSeconds(0.7);
    BoxSpawnManager::Instance->RemoveLines();
    game.RunSeconds(0.7);
}

TEST(FieldAllocation, AWarmedUpTurnOfTheFieldAllocatesNothing) {
    GameHarness game;
    StartRun(game);
    // The field alone: no tutorial hint, and effects off so that missing clips write no log lines.
    GameManager::Instance->isTutorialFinish = true;
    SoundManager::Instance->isEffectOn = false;
    // Every pooled copy has been out once.
    for (int i = 0; i < 40; ++i)
        Turn(game);

    AllocationScope scope;
    for (int i = 0; i < 5; ++i)
        Turn(game);
    EXPECT_EQ(scope.Count(), 0u);
}

} // namespace
} // namespace bb::test
