/*
 * Checks the field from two sides: the JSON state dump against the live objects, and the course of
 * a run through its first and second game over. Both tests start a seeded run with StartRun and
 * read the same singletons the game uses. The second test depends on its order, because the run
 * must be resumed by hand before it can end for good.
 */
#include <gtest/gtest.h>

#include "core/InGameManager.h"
#include "field/BoxSpawnManager.h"
#include "field/FieldProbe.h"
#include "platform/AnimationPlayer.h"
#include "scene/StateDump.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

TEST(FieldStateDump, ListsEveryBoxInFieldOrderWithTheRunFlags) {
    GameHarness game(6);
    StartRun(game);
    // Puts a circle with known values at the end of the list, whatever the seed has drawn.
    PlaceCircle(9, true, Vec3{1.24f, -1.05f, 0.0f});
    nlohmann::ordered_json state = DumpState(game.engine());

    const auto& field = state["BoxSpawnManager"];
    EXPECT_EQ(field["iSkipLine"], BoxSpawnManager::Instance->iSkipLine);
    EXPECT_EQ(field["iSkipCount"], BoxSpawnManager::Instance->iSkipCount);
    std::vector<BoxView> boxes = FieldBoxes();
    ASSERT_EQ(field["boxes"].size(), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        const auto& b = field["boxes"][i];
        EXPECT_EQ(b["shape"], boxes[i].circle ? "circle" : "square");
        EXPECT_EQ(b["x"], JsonFloat(boxes[i].x));
        EXPECT_EQ(b["y"], JsonFloat(boxes[i].y));
        EXPECT_EQ(b["i_hp"], boxes[i].hp);
        EXPECT_EQ(b["isSpecial"], boxes[i].isSpecial);
        EXPECT_EQ(b["isDouble"], boxes[i].isDouble);
    }
    EXPECT_EQ(field["boxes"].back()["shape"], "circle");
    // A plain double: 1.24f widened to double differs from 1.24, so the dump has to write the
    // short decimal.
    EXPECT_EQ(field["boxes"].back()["x"], 1.24);
    EXPECT_EQ(field["boxes"].back()["y"], -1.05);

    const auto& hud = state["InGameUIManager"];
    EXPECT_EQ(hud["i_score"], 1);
    EXPECT_EQ(hud["isGameOver"], false);
    EXPECT_EQ(hud["isFirstGameOver"], true);
}

TEST(FieldGameOver, TheSecondGameOverOfARunEndsItAndClearsTheField) {
    GameHarness game(2);
    StartRun(game);
    InGameUIManager* hud = InGameUIManager::Instance;
    BoxSpawnManager* field = BoxSpawnManager::Instance;
    int rows = 0;
    // The first row stands at 1.55 after the opening, so the seventh descent of 0.65 brings it to
    // -3.0, the dead line. The limit of 12 only stops an endless loop.
    while (!hud->isGameOver && rows < 12) {
        RequestRow(game);
        ++rows;
    }
    ASSERT_TRUE(hud->isGameOver);
    EXPECT_FALSE(hud->isFirstGameOver);
    EXPECT_FALSE(field->list_trBox.empty());
    const int32_t score = hud->i_score;

    // The one-more offer pays out: the lowest lines go and the run carries on.
    hud->isGameOver = false;
    field->RemoveLines();
    // Cleared after RemoveLines, since a special box among the removed ones makes a reward due and
    // that keeps aiming off.
    InGameManager::Instance->i_special = 0;
    InGameManager::Instance->TouchPadONOFF(true);
    // The row count carries on from the first loop, so 7 rows there leave at most 23 here.
    while (!hud->isGameOver && rows < 30) {
        RequestRow(game, true);
        ++rows;
    }
    ASSERT_TRUE(hud->isGameOver);
    EXPECT_GT(hud->i_score, score);
    game.RunSeconds(0.5);
    EXPECT_TRUE(field->list_trBox.empty());
    EXPECT_EQ(hud->animator->currentState(), "Ending");
    EXPECT_FALSE(TouchPanelOn());
}

} // namespace
} // namespace bb::test
