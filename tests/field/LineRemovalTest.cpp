#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/InGameManager.h"
#include "field/BoxObj.h"
#include "field/BoxSpawnManager.h"
#include "field/FieldProbe.h"
#include "platform/Engine.h"
#include "platform/ObjectPool.h"
#include "shell/ObjectPoolManager.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

size_t EffectsShowing() {
    const ObjectPoolManager* p = ObjectPoolManager::Instance;
    return p->boxExplosion->activeCount() + p->boxExplosionPink->activeCount() +
           p->boxExplosionYellow->activeCount();
}

/// Line number counted down from the row spawn height.
int LineOf(float y) {
    return static_cast<int>(std::lround((2.85f - y) / 0.65f));
}

TEST(FieldLineRemoval, TakesExactlyTheThreeLowestLinesAfterManyDescents) {
    GameHarness game(4);
    StartRun(game);
    for (int i = 0; i < 4; ++i)
        RequestRow(game);
    game.RunSeconds(0.6);
    std::vector<BoxView> before = FieldBoxes();
    std::set<int> lines;
    for (const BoxView& b : before)
        lines.insert(LineOf(b.y));
    ASSERT_GE(lines.size(), 5u);
    const int lowest = *lines.rbegin();

    // Heights a little off their line, in both directions, on both sides of the cut: a
    // line found by exact height, by rounding down or by rounding up each gets one of them wrong.
    for (BoxView& b : before) {
        const int line = LineOf(b.y);
        if (line == lowest - 1 || line == lowest - 3) b.y -= 2e-5f;
        if (line == lowest - 2) b.y += 2e-5f;
        b.t->SetPosition(Vec3{b.x, b.y, 0.0f});
    }
    std::vector<const Transform*> kept, taken;
    for (const BoxView& b : before)
        (LineOf(b.y) > lowest - 3 ? taken : kept).push_back(b.t);

    const size_t booms = SoundsPlayed(game, "blockexplosion");
    const size_t effects = EffectsShowing();
    ASSERT_TRUE(TouchPanelOn());
    BoxSpawnManager::Instance->RemoveLines();

    std::vector<BoxView> after = FieldBoxes();
    ASSERT_EQ(after.size(), kept.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].t, kept[i]);
        EXPECT_GT(after[i].hp, 0);
    }
    EXPECT_EQ(SoundsPlayed(game, "blockexplosion"), booms + taken.size());
    EXPECT_EQ(EffectsShowing(), effects + taken.size());
    // The run's first row is special and is among them: a reward is due and aiming waits for it.
    EXPECT_EQ(InGameManager::Instance->i_special, 1);
    EXPECT_FALSE(TouchPanelOn());

    game.RunSeconds(0.5);
    EXPECT_EQ(SoundsPlayed(game, "blockexplosion"), booms + taken.size());
    for (const Transform* t : taken)
        EXPECT_FALSE(t->gameObject().activeSelf());
}

TEST(FieldLineRemoval, ABoxWhoseExplosionIsDueGoesOnlyOnce) {
    GameHarness game;
    StartRun(game);
    ClearFieldNow();
    Transform* spent = PlaceSquare(1, false, false, Vec3{0.0f, 0.25f, 0.0f});
    PlaceSquare(3, false, false, Vec3{0.62f, 0.25f, 0.0f});
    spent->gameObject().GetComponent<BoxObj>()->HitBall();
    const size_t booms = SoundsPlayed(game, "blockexplosion");
    BoxSpawnManager::Instance->RemoveLines();
    EXPECT_TRUE(FieldBoxes().empty());
    game.RunSeconds(0.3);
    EXPECT_EQ(SoundsPlayed(game, "blockexplosion"), booms + 2);
}

TEST(FieldLineRemoval, AnEmptyFieldOnlyKeepsAimingOffWhileARewardIsDue) {
    for (int32_t pending : {0, 1}) {
        GameHarness game;
        StartRun(game);
        ClearFieldNow();
        InGameManager::Instance->i_special = pending;
        const size_t booms = SoundsPlayed(game, "blockexplosion");
        BoxSpawnManager::Instance->RemoveLines();
        EXPECT_EQ(SoundsPlayed(game, "blockexplosion"), booms);
        EXPECT_EQ(TouchPanelOn(), pending == 0);
        EXPECT_EQ(InGameManager::Instance->i_special, pending);
    }
}

TEST(FieldClearing, RemoveAllEmptiesTheFieldEvenWhileARowIsStillFilling) {
    GameHarness game;
    StartRun(game);
    BoxSpawnManager* field = BoxSpawnManager::Instance;
    InGameManager::Instance->TouchPadONOFF(false);
    InGameManager::Instance->NewBoxSpawn();
    // The field is moving and the new row has begun.
    ASSERT_TRUE(game.RunUntil([field] { return field->list_trBox.back()->position().y == 2.85f; }, 1.0));
    const size_t booms = SoundsPlayed(game, "blockexplosion");
    InGameUIManager::Instance->isGameOver = true;
    field->RemoveAll();
    EXPECT_TRUE(field->list_trBox.empty());
    // Nothing of the ended run's row comes back, however the frames fall.
    EXPECT_FALSE(game.RunUntil([field] { return !field->list_trBox.empty(); }, 0.7));
    const ObjectPoolManager* pools = ObjectPoolManager::Instance;
    EXPECT_EQ(pools->boxNormal->activeCount(), 0u);
    EXPECT_EQ(pools->boxNormalCircle->activeCount(), 0u);
    // Silently: no explosions, no effects.
    EXPECT_EQ(SoundsPlayed(game, "blockexplosion"), booms);
    EXPECT_EQ(EffectsShowing(), 0u);
    EXPECT_FALSE(TouchPanelOn());
}

TEST(FieldClearing, RemoveAllOnAnEmptyFieldStillSchedulesTheSecondPass) {
    GameHarness game;
    StartRun(game);
    ClearFieldNow();
    BoxSpawnManager::Instance->RemoveAll();
    EXPECT_TRUE(BoxSpawnManager::Instance->IsInvoking(BB_METHOD_OF(BoxSpawnManager, InvokeRemoveAgain)));
}

} // namespace
} // namespace bb::test
