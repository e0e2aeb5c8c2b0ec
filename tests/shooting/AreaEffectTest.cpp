// The area effects on a field laid out by hand: which boxes each one hits, when, and how it ends.
#include <gtest/gtest.h>

#include <cmath>

#include "field/BoxSpawnManager.h"
#include "field/FieldProbe.h"
#include "platform/GameObject.h"
#include "platform/ObjectPool.h"
#include "platform/render/SpriteRenderer.h"
#include "shell/ObjectPoolManager.h"
#include "shooting/BombEffecter.h"
#include "shooting/LazerAllEffect.h"
#include "shooting/LazerHorizontalEffect.h"
#include "shooting/LazerVerticalEffect.h"

namespace bb::test {
namespace {

// Places boxes by hand on an emptied field, takes effects from their pools and counts the points
// each box loses. An effect is taken at a position and then started by EffectON() or
// EffectSetting(); its damage is already dealt when that call returns, so points can be read
// before a frame runs. Frames are run only to watch what follows: the delayed explosion of a box
// at zero points and the effect's return to its pool.
constexpr int32_t kHp = 10;
constexpr float kRow = 0.25f;
constexpr float kOtherRow = kRow + 0.65f;

class AreaEffects : public ::testing::Test {
protected:
    void SetUp() override {
        StartRun(game);
        ClearFieldNow();
    }
    ObjectPoolManager& Pools() { return *ObjectPoolManager::Instance; }
    BombEffecter& Bomb(Vec2 at) {
        return *Pools().bombEffect->Take(Vec3{at.x, at.y, 0.0f})->GetComponent<BombEffecter>();
    }
    LazerHorizontalEffect& Horizontal(Vec3 at) {
        return *Pools().lazerHorizontalEffect->Take(at)->GetComponent<LazerHorizontalEffect>();
    }
    LazerVerticalEffect& Vertical(Vec3 at) {
        return *Pools().lazerVerticalEffect->Take(at)->GetComponent<LazerVerticalEffect>();
    }
    LazerAllEffect& All(Vec3 at) { return *Pools().lazerAllEffect->Take(at)->GetComponent<LazerAllEffect>(); }
    static int32_t Hp(Transform* t) { return View(t).hp; }
    GameHarness game;
};

// Distances of the cases from the bomb are 0.62, 0.9, about 0.90, 1.24, 1.2 and about 1.97. Only
// the first three lie under the reach; the fifth sits right on it and is spared, so the comparison
// is strict.
TEST_F(AreaEffects, ABombHitsBoxesCloserThanItsReach) {
    const Vec2 c{0.0f, kRow};
    struct {
        Vec2 offset;
        bool circle;
        bool hit;
    } cases[] = {
        {{0.62f, 0.0f}, false, true},   {{0.0f, 0.9f}, false, true},   {{-0.62f, 0.65f}, true, true},
        {{-1.24f, 0.0f}, false, false}, {{0.0f, -1.2f}, false, false}, {{1.86f, 0.65f}, true, false},
    };
    std::vector<Transform*> boxes;
    for (const auto& k : cases) {
        const Vec3 at{c.x + k.offset.x, c.y + k.offset.y, 0.0f};
        boxes.push_back(k.circle ? PlaceCircle(kHp, false, at) : PlaceSquare(kHp, false, false, at));
    }
    // The comparison has no tolerance: a rounding error in placing the box would turn the edge
    // case into a plain hit or miss.
    ASSERT_EQ((boxes[4]->position().XY() - c).Length(), BombEffecter::kRadius) << "exactly at the reach";

    const size_t sounds = SoundsPlayed(game, "bomb");
    Bomb(c).EffectON();
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(Hp(boxes[i]), cases[i].hit ? kHp - 1 : kHp) << "box " << i;
    EXPECT_EQ(SoundsPlayed(game, "bomb"), sounds + 1);
}

TEST_F(AreaEffects, TheLasersHitExactRowsAndColumnsOfBothShapes) {
    // Five boxes in a row, circles among them, with a second row and a column crossing at x 0.62.
    std::vector<Transform*> row, otherRow;
    // Index i holds column i + 1, so row[3] is the box at kColumnX[4], and the even columns 2 and
    // 4 hold the circles.
    for (int c = 1; c <= 5; ++c) {
        const Vec3 at{kColumnX[c], kRow, 0.0f};
        row.push_back(c % 2 == 0 ? PlaceCircle(kHp, false, at) : PlaceSquare(kHp, false, false, at));
        otherRow.push_back(PlaceSquare(kHp, false, false, Vec3{kColumnX[c], kOtherRow, 0.0f}));
    }
    Transform* start = row[3]; // x 0.62

    const size_t sounds = SoundsPlayed(game, "lazer");
    Horizontal(start->position()).EffectSetting(start->position().y);
    for (Transform* t : row)
        EXPECT_EQ(Hp(t), kHp - 1);
    for (Transform* t : otherRow)
        EXPECT_EQ(Hp(t), kHp);

    // Follows the horizontal laser on the same boxes: the start box ends at 10 - 2 = 8, the rest
    // of its row stays at 9, the box above it drops to 9 and the rest of that row keeps 10.
    Vertical(start->position()).EffectSetting(start->position().x);
    for (size_t i = 0; i < row.size(); ++i) {
        const bool inColumn = i == 3;
        EXPECT_EQ(Hp(row[i]), kHp - 1 - (inColumn ? 1 : 0)) << "row box " << i;
        EXPECT_EQ(Hp(otherRow[i]), kHp - (inColumn ? 1 : 0)) << "other row box " << i;
    }
    EXPECT_EQ(SoundsPlayed(game, "lazer"), sounds + 2);
}

// The own box lies on both lines, so handling row and column as two separate hits would leave it
// at 8 instead of 9.
TEST_F(AreaEffects, TheAllDirectionLaserHitsItsOwnBoxOnce) {
    Transform* own = PlaceSquare(kHp, false, false, Vec3{kColumnX[3], kRow, 0.0f});
    Transform* sameRow = PlaceCircle(kHp, false, Vec3{kColumnX[0], kRow, 0.0f});
    Transform* sameColumn = PlaceSquare(kHp, false, false, Vec3{kColumnX[3], kOtherRow, 0.0f});
    Transform* neither = PlaceSquare(kHp, false, false, Vec3{kColumnX[4], kOtherRow, 0.0f});
    All(own->position()).EffectSetting(own->position().x, own->position().y);
    EXPECT_EQ(Hp(own), kHp - 1);
    EXPECT_EQ(Hp(sameRow), kHp - 1);
    EXPECT_EQ(Hp(sameColumn), kHp - 1);
    EXPECT_EQ(Hp(neither), kHp);
}

// A box at zero points stays in the field until its explosion. Further hits in that time must
// neither take it below zero nor start a second explosion, while the sturdy neighbour still pays
// for both effects.
TEST_F(AreaEffects, ALastPointExplodesLaterAndASecondEffectMeanwhileChangesNothing) {
    Transform* box = PlaceSquare(1, false, false, Vec3{kColumnX[2], kRow, 0.0f});
    Transform* sturdy = PlaceSquare(kHp, false, false, Vec3{kColumnX[3], kRow, 0.0f});
    Horizontal(box->position()).EffectSetting(kRow);
    EXPECT_EQ(Hp(box), 0);
    // Counted after the hit, so an explosion sounding during the hit itself would leave the later
    // count one short.
    const size_t explosions = SoundsPlayed(game, "blockexplosion");
    game.RunSeconds(0.05);
    Bomb({kColumnX[2], kRow}).EffectON();
    EXPECT_EQ(Hp(box), 0);
    EXPECT_EQ(Hp(sturdy), kHp - 2);
    game.RunSeconds(0.1);
    EXPECT_EQ(SoundsPlayed(game, "blockexplosion"), explosions + 1);
    EXPECT_EQ(BoxSpawnManager::Instance->list_trBox.size(), 1u);
}

TEST_F(AreaEffects, TwoEffectsInOneStepTakeTwoPoints) {
    Transform* box = PlaceSquare(kHp, false, false, Vec3{kColumnX[3], kRow, 0.0f});
    Bomb({kColumnX[3], kRow - 0.3f}).EffectON();
    Vertical(box->position()).EffectSetting(box->position().x);
    EXPECT_EQ(Hp(box), kHp - 2);
}

TEST_F(AreaEffects, DamageIsDealtAtTheStartAndTheEffectReturnsToItsPool) {
    struct {
        const char* what;
        // Each case is checked 0.05 s before and after this time: the bomb at 0.28 s and 0.38 s,
        // the laser at 0.25 s and 0.35 s.
        double lastsAbout;
    } cases[] = {{"bomb", 0.33}, {"lazer", 0.3}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ClearFieldNow();
        Transform* box = PlaceSquare(kHp, false, false, Vec3{kColumnX[3], kRow, 0.0f});
        GameObject* go = nullptr;
        if (std::string(k.what) == "bomb") {
            BombEffecter& b = Bomb(box->position().XY());
            b.EffectON();
            go = &b.gameObject();
        } else {
            LazerAllEffect& a = All(box->position());
            a.EffectSetting(box->position().x, box->position().y);
            go = &a.gameObject();
        }
        EXPECT_EQ(Hp(box), kHp - 1);
        game.RunSeconds(k.lastsAbout - 0.05);
        EXPECT_TRUE(go->activeSelf());
        game.RunSeconds(0.1);
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(Hp(box), kHp - 1) << "hit once per effect";
    }
    // Switched off at once: the damage stays.
    Transform* box = PlaceSquare(kHp, false, false, Vec3{kColumnX[0], kOtherRow, 0.0f});
    LazerVerticalEffect& v = Vertical(box->position());
    v.EffectSetting(box->position().x);
    v.gameObject().SetActive(false);
    game.RunSeconds(0.5);
    EXPECT_EQ(Hp(box), kHp - 1);
}

// Sound and flash come from the start call, not from a hit; with no box to strike they are still
// due, and they are checked before any frame runs.
TEST_F(AreaEffects, AnEmptyFieldStillFlashesAndSounds) {
    const size_t sounds = SoundsPlayed(game, "lazer");
    LazerHorizontalEffect& h = Horizontal(Vec3{0.0f, kRow, 0.0f});
    h.EffectSetting(kRow);
    EXPECT_EQ(SoundsPlayed(game, "lazer"), sounds + 1);
    EXPECT_GT(h.spr_lazer->color.a, 0.0f);
    EXPECT_EQ(h.spr_lazer->transform().localScale(), (Vec3{150.0f, 1.5f, 1.0f}));
}

} // namespace
} // namespace bb::test
