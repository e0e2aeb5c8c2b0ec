#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/InGameManager.h"
#include "field/BoxSpawnManager.h"
#include "support/GameHarness.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

TEST(RunFlow, PlayButtonOpensARunWithThreeRowsAndHandsOverToThePlayer) {
    GameHarness game;
    game.Boot();
    game.Click("btn_playFirst");
    ASSERT_TRUE(game.RunUntil([] { return InGameManager::Instance->touchPanel->activeInHierarchy(); }, 5.0));
    EXPECT_EQ(InGameManager::Instance->i_count, 3);
    EXPECT_EQ(InGameManager::Instance->i_hpLevel, 2);
    EXPECT_FLOAT_EQ(InGameManager::Instance->f_boxCountBalance, 0.41f);
    EXPECT_EQ(InGameUIManager::Instance->i_score, 1);
}

} // namespace
} // namespace bb::test
