#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/InGameManager.h"
#include "field/BoxSpawnManager.h"
#include "field/FieldProbe.h"
#include "platform/Engine.h"
#include "platform/ObjectPool.h"
#include "shell/ObjectPoolManager.h"
#include "ui/InGameUIManager.h"

namespace bb::test {
namespace {

constexpr float kSpawnY = 2.85f;
constexpr float kDeadY = -3.0f;

int ColumnOf(float x) {
    for (int c = 0; c < 7; ++c) {
        if (x == kColumnX[c]) return c;
    }
    return -1;
}

TEST(FieldRows, PlayOpensThreeRowsAndHandsOverHalfASecondAfterTheLast) {
    // Several seeds: short opening rows make the descents overlap on some of them.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        GameHarness game(seed);
        game.Boot();
        game.Click("btn_playFirst");
        BoxSpawnManager* field = BoxSpawnManager::Instance;
        size_t count = 0;
        double lastBoxAt = 0.0;
        ASSERT_TRUE(game.RunUntil(
            [&] {
                if (field->list_trBox.size() != count) {
                    count = field->list_trBox.size();
                    lastBoxAt = game.engine().time().time;
                }
                return TouchPanelOn();
            },
            5.0));
        const double handOver = game.engine().time().time - lastBoxAt;
        EXPECT_GE(handOver, 0.5);
        EXPECT_LE(handOver, 0.5 + 0.05 + 2.0 / 60.0);

        // Oldest row lowest: moved down twice, the second once, the third where rows appear.
        const float rows[3] = {kSpawnY - 0.65f - 0.65f, kSpawnY - 0.65f, kSpawnY};
        std::set<float> heights;
        for (const BoxView& b : FieldBoxes())
            heights.insert(b.y);
        EXPECT_EQ(heights, (std::set<float>{rows[0], rows[1], rows[2]}));
        EXPECT_EQ(InGameUIManager::Instance->i_score, 1);

        // The first row of a run is special with exactly one special box, a square.
        int special = 0;
        for (const BoxView& b : FieldBoxes()) {
            if (b.y != rows[0]) continue;
            EXPECT_TRUE(b.isDouble);
            if (b.isSpecial) {
                ++special;
                EXPECT_FALSE(b.circle);
            }
        }
        EXPECT_EQ(special, 1);
    }
}

TEST(FieldRows, EveryRowHasABoxOnFreeColumnsOnOneLine) {
    GameHarness game(7);
    StartRun(game);
    InGameManager* run = InGameManager::Instance;
    for (int row = 0; row < 80; ++row) {
        ClearFieldNow();
        // Across the three streak lengths and both sides of the density rule.
        run->i_count = row < 40 ? 3 + row % 12 : 25 + row;
        run->f_boxCountBalance = row % 2 ? 0.05f : 0.9f;
        std::vector<BoxView> boxes = RequestRow(game);
        ASSERT_FALSE(boxes.empty()) << "row " << row;
        std::set<int> columns;
        for (const BoxView& b : boxes) {
            const int c = ColumnOf(b.x);
            ASSERT_NE(c, -1) << "x " << b.x << " is not a column";
            EXPECT_NE(c, BoxSpawnManager::Instance->iSkipLine) << "row " << row;
            EXPECT_TRUE(columns.insert(c).second) << "two boxes in column " << c;
            EXPECT_EQ(b.y, kSpawnY);
        }
        // The row's own empty column leaves at most six.
        EXPECT_LE(columns.size(), 6u);
    }
}

TEST(FieldRows, EmptyColumnStreaksLastTheirCountThenRedraw) {
    GameHarness game(3);
    StartRun(game);
    BoxSpawnManager* field = BoxSpawnManager::Instance;
    InGameManager* run = InGameManager::Instance;

    field->iSkipCount = 3;
    const int32_t line = field->iSkipLine;
    ClearFieldNow();
    RequestRow(game);
    EXPECT_EQ(field->iSkipLine, line);
    EXPECT_EQ(field->iSkipCount, 2);
    ClearFieldNow();
    RequestRow(game);
    EXPECT_EQ(field->iSkipLine, line);
    EXPECT_EQ(field->iSkipCount, 1);

    struct Case {
        int32_t count, lo, hi;
    };
    // Each band's last row and the next band's first.
    for (const Case& c : {Case{10, 7, 9}, Case{29, 7, 9}, Case{30, 4, 6}, Case{45, 4, 6}, Case{59, 4, 6},
                          Case{60, 2, 4}, Case{70, 2, 4}}) {
        for (int trial = 0; trial < 6; ++trial) {
            ClearFieldNow();
            field->InitSetting();
            run->i_count = c.count;
            RequestRow(game);
            EXPECT_GE(field->iSkipCount, c.lo) << "i_count " << c.count;
            EXPECT_LE(field->iSkipCount, c.hi) << "i_count " << c.count;
            EXPECT_GE(field->iSkipLine, 0);
            EXPECT_LE(field->iSkipLine, 6);
        }
    }
}

TEST(FieldRows, TheFieldMovesDownBoxAfterBoxWithShorteningGaps) {
    GameHarness game(4);
    StartRun(game);
    ClearFieldNow();
    std::vector<Transform*> boxes;
    for (int k = 0; k < 8; ++k)
        boxes.push_back(PlaceSquare(1, false, false,
                                    Vec3{kColumnX[k % 7], 1.55f - 0.65f * static_cast<float>(k / 7), 0.0f}));
    // The first box starts inside the request, each next one a gap later: 0.03 s, then 0.8 times
    // the gap before (0.024, 0.0192, 0.0154, ...). A gap longer than a frame takes two.
    const std::vector<int> expected = {0, 2, 4, 6, 7, 8, 9, 10};
    std::vector<int> started(boxes.size(), -1);
    InGameManager::Instance->NewBoxSpawn();
    for (int frame = 0; frame <= 14; ++frame) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (started[i] < 0 && game.engine().tweens().IsTweening(boxes[i])) started[i] = frame;
        }
        game.RunFrames(1);
    }
    EXPECT_EQ(started, expected);
}

TEST(FieldRows, ARowGetsItsBoxesWhenThePoolsHaveNoneFree) {
    GameHarness game(12);
    StartRun(game);
    ClearFieldNow();
    for (ObjectPool* pool :
         {ObjectPoolManager::Instance->boxNormal, ObjectPoolManager::Instance->boxNormalCircle}) {
        while (pool->freeCount() > 0)
            pool->Take(Vec3{0.0f, 20.0f, 0.0f}, 0.0f);
    }
    const size_t copies = ObjectPoolManager::Instance->boxNormal->size();
    InGameManager::Instance->isSpecial = true;
    std::vector<BoxView> row = RequestRow(game);
    EXPECT_FALSE(row.empty());
    EXPECT_EQ(std::count_if(row.begin(), row.end(), [](const BoxView& b) { return b.isSpecial; }), 1);
    EXPECT_GT(ObjectPoolManager::Instance->boxNormal->size(), copies);
}

TEST(FieldKinds, PointsAndFlagsFollowTheRowLevel) {
    struct Case {
        int32_t level;
        bool requestSpecial;
        bool specialRow;
        int32_t specialHp, otherHp;
    };
    const Case cases[] = {
        {1, false, true, 2, 1}, // level 1 is always special; doubles stay at 1
        {1, true, true, 2, 1},
        {7, true, true, 14, 14}, // double points everywhere on a special row
        {7, false, false, 0, 7},
    };
    GameHarness game(11);
    StartRun(game);
    InGameManager* run = InGameManager::Instance;
    for (const Case& c : cases) {
        for (int trial = 0; trial < 8; ++trial) {
            SCOPED_TRACE(testing::Message() << "level " << c.level << " trial " << trial);
            ClearFieldNow();
            run->i_count = 10;
            run->i_hpLevel = c.level;
            run->isSpecial = c.requestSpecial;
            int special = 0;
            for (const BoxView& b : RequestRow(game)) {
                if (b.isSpecial) {
                    ++special;
                    EXPECT_FALSE(b.circle);
                    EXPECT_TRUE(b.isDouble);
                    EXPECT_EQ(b.hp, c.specialHp);
                } else {
                    EXPECT_EQ(b.isDouble, c.specialRow);
                    EXPECT_EQ(b.hp, c.otherHp);
                }
            }
            EXPECT_EQ(special, c.specialRow ? 1 : 0);
        }
    }
}

/// Mean boxes per row over `rows` rows with `onField` boxes standing below the new row.
double MeanRow(GameHarness& game, int rows, size_t onField, int32_t count, float rate, int* minRow = nullptr,
               int* maxRow = nullptr, std::set<int>* columns = nullptr) {
    InGameManager* run = InGameManager::Instance;
    int total = 0;
    if (minRow) *minRow = 99;
    if (maxRow) *maxRow = 0;
    for (int i = 0; i < rows; ++i) {
        ClearFieldNow();
        for (size_t k = 0; k < onField; ++k)
            PlaceSquare(1, false, false,
                        Vec3{kColumnX[k % 7], 1.55f - 0.65f * static_cast<float>(k / 7), 0.0f});
        run->i_count = count;
        run->isSpecial = false;
        run->f_boxCountBalance = rate;
        const std::vector<BoxView> row = RequestRow(game);
        const int n = static_cast<int>(row.size());
        total += n;
        for (const BoxView& b : row) {
            if (columns) columns->insert(ColumnOf(b.x));
        }
        if (minRow) *minRow = std::min(*minRow, n);
        if (maxRow) *maxRow = std::max(*maxRow, n);
    }
    return static_cast<double>(total) / rows;
}

TEST(FieldDensity, ASparseFieldLateInARunFillsAtSixtyFivePercent) {
    GameHarness game(5);
    StartRun(game);
    int lo = 0, hi = 0;
    // With 19 boxes the requested density gives way to 0.65 (about 3.4 of ~5.1 free columns).
    const double fromLow = MeanRow(game, 40, 19, 8, 0.0f);
    const double fromHigh = MeanRow(game, 40, 19, 8, 0.99f);
    EXPECT_GT(fromLow, 2.8);
    EXPECT_LT(fromLow, 4.0);
    EXPECT_GT(fromHigh, 2.8);
    EXPECT_LT(fromHigh, 4.0);

    // With 20 it is the request that counts: nothing but the one box a row always gets, or every
    // free column.
    std::set<int> columns;
    MeanRow(game, 12, 20, 8, 0.0f, &lo, &hi, &columns);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 1);
    // That box is forced from the fourth column on: there, unless a skip takes it, then the next.
    EXPECT_EQ(columns.count(3), 1u);
    EXPECT_EQ(*columns.begin(), 3);
    EXPECT_LE(*columns.rbegin(), 5);
    MeanRow(game, 12, 20, 8, 0.99f, &lo, &hi);
    EXPECT_GE(lo, 5);
    // Early in a run the request counts too, however sparse the field.
    MeanRow(game, 12, 0, 5, 0.0f, &lo, &hi);
    EXPECT_EQ(hi, 1);
}

TEST(FieldDensity, CirclesComeAtOneInMaxOfHundredLessCountAndEight) {
    GameHarness game(9);
    StartRun(game);
    InGameManager* run = InGameManager::Instance;
    struct Case {
        int32_t count;
        double lo, hi;
    };
    // 1 in 8 from i_count 92 on; 1 in 90 at i_count 10.
    for (const Case& c : {Case{95, 0.095, 0.16}, Case{120, 0.095, 0.16}, Case{10, 0.0, 0.03}}) {
        int boxes = 0, circles = 0;
        for (int row = 0; row < 300; ++row) {
            ClearFieldNow();
            run->i_count = c.count;
            run->isSpecial = false;
            run->f_boxCountBalance = 0.99f;
            for (const BoxView& b : RequestRow(game)) {
                ++boxes;
                circles += b.circle ? 1 : 0;
            }
        }
        ASSERT_GT(boxes, 900);
        const double share = static_cast<double>(circles) / boxes;
        EXPECT_GE(share, c.lo) << "i_count " << c.count;
        EXPECT_LE(share, c.hi) << "i_count " << c.count;
    }
}

TEST(FieldDeadLine, ABoxLandingOnTheLineEndsTheRunOnceTheFieldHasMoved) {
    GameHarness game(2);
    StartRun(game);
    BoxSpawnManager* field = BoxSpawnManager::Instance;
    InGameUIManager* hud = InGameUIManager::Instance;
    // The first row stands two lines down; six more descents leave it one line above the dead line.
    for (int i = 0; i < 6; ++i) {
        RequestRow(game, true);
        game.RunSeconds(0.6);
        ASSERT_FALSE(hud->isGameOver) << "descent " << i + 1;
        ASSERT_TRUE(TouchPanelOn());
    }
    float lowest = 10.0f;
    for (const BoxView& b : FieldBoxes())
        lowest = std::min(lowest, b.y);
    ASSERT_EQ(lowest - 0.65f, kDeadY);

    std::vector<BoxView> old = FieldBoxes();
    InGameManager::Instance->TouchPadONOFF(false);
    const int32_t score = hud->i_score;
    InGameManager::Instance->NewBoxSpawn();
    ASSERT_TRUE(game.RunUntil([hud] { return hud->isGameOver; }, 1.0));
    // Every box had started down before the run ended, and the new row had begun.
    for (const BoxView& b : old) {
        EXPECT_TRUE(game.engine().tweens().IsTweening(b.t) || b.t->position().y == b.y - 0.65f);
    }
    EXPECT_EQ(field->list_trBox.back()->position().y, kSpawnY);
    EXPECT_FALSE(hud->isFirstGameOver);
    EXPECT_EQ(hud->i_score, score + 1);

    const size_t withFirstBox = field->list_trBox.size();
    game.RunSeconds(1.0);
    EXPECT_GE(field->list_trBox.size(), withFirstBox);
    EXPECT_FALSE(TouchPanelOn());
    EXPECT_TRUE(hud->isGameOver);
    // The first game over waits for the one-more offer: the field stays as it is.
    for (const BoxView& b : old) {
        EXPECT_NE(std::find(field->list_trBox.begin(), field->list_trBox.end(), b.t),
                  field->list_trBox.end());
    }
}

} // namespace
} // namespace bb::test
