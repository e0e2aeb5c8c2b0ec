// A frame drawn in bands on several threads is the frame drawn by one blitter, to the bit: every
// pixel gets the same operations in the same order whichever band draws it.
#include <gtest/gtest.h>

#include <vector>

#include "field/FieldProbe.h"
#include "platform/render/BandedBlitter.h"
#include "platform/render/SoftwareBlitter.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/Art.h"
#include "shooting/ShootingProbe.h"
#include "support/GameHarness.h"

namespace bb::test {
namespace {

TEST(BandedBlitter, AVolleyFrameInBandsIsTheSamePictureAsOnOneThread) {
    const int w = 1200, h = 1920; // bars beside the game area, which cuts what crosses its edge
    ASSERT_GE(static_cast<long>(w) * h, BandedBlitter::kBandedPixels) << "big enough to be drawn in bands";
    GameHarness game(5);
    SoftwareRenderer renderer(GameArt(), game.engine().stage(), game.services().resourceRoot,
                              game.engine().log());
    ASSERT_TRUE(renderer.Resize(w, h));
    game.engine().SetDrawer(&renderer);
    StartRun(game);
    SetBalls(16, 4, 3, 3, 3);
    Aim(game, {90.0f, 300.0f});
    game.RunSeconds(2.5); // balls in flight over the opening rows
    // What this frame may not show: a turned, tinted sprite across band edges and the area's edge.
    GameObject* turned = game.engine().CreateObject("turned");
    turned->transform().SetPosition(Vec3{2.3f, -0.5f, 0});
    turned->transform().SetRotation(33.0f);
    auto* t = turned->AddComponent<SpriteRenderer>();
    t->sprite = &art::Arrow();
    t->size = Vec2{1.5f, 2.7f};
    t->color = Color{1.0f, 0.6f, 0.3f, 0.7f};
    game.RunFrames(1);
    const DrawList& list = renderer.drawList();
    ASSERT_GE(ActiveBalls(), 3);
    ASSERT_GT(list.items().size(), 40u);

    std::vector<uint32_t> one(static_cast<size_t>(w) * h, 0xFF000000u);
    SoftwareBlitter single;
    single.Draw(list, 0, list.items().size(), one.data(), w, w, h);
    // Bands of every thread count, and in two parts with something between (as the physics view
    // draws): the second part, which starts with the turned sprite, must start with the game area's
    // clip that the list set before it.
    size_t half = 0;
    while (half < list.items().size() && list.items()[half].angle == 0.0f)
        ++half;
    ASSERT_LT(half, list.items().size());
    for (unsigned threads : {2u, 3u, 4u}) {
        SCOPED_TRACE(threads);
        BandedBlitter banded(threads);
        for (int frame = 0; frame < 2; ++frame) { // the second through the kept threads
            std::vector<uint32_t> bands(one.size(), 0xFF000000u);
            banded.Draw(list, 0, half, bands.data(), w, w, h);
            banded.Draw(list, half, list.items().size(), bands.data(), w, w, h);
            size_t differ = 0;
            for (size_t i = 0; i < one.size(); ++i)
                differ += bands[i] != one[i];
            EXPECT_EQ(differ, 0u) << "pixels that differ from the one-thread picture";
        }
    }
    game.engine().SetDrawer(nullptr);
}

} // namespace
} // namespace bb::test
