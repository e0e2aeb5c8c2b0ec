#include <gtest/gtest.h>

#include <algorithm>

#include "platform/EngineFixture.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/SoftwareRenderer.h"

namespace bb::test {
namespace {

TEST(PhysicsDebugView, OutlinesCollidersOnlyWhileSwitchedOn) {
    EngineFixture f;
    ArtLibrary art;
    SoftwareRenderer renderer{art, f.engine.stage(), f.services.resourceRoot, f.engine.log()};
    ASSERT_TRUE(renderer.Resize(540, 960));
    f.engine.SetDrawer(&renderer);
    // A 2 x 2 box at the origin: its left edge is at x = 270 - 117.07 px, its centre row y = 480.
    GameObject* box = f.engine.CreateObject("box");
    box->AddComponent<BoxCollider2D>(Vec2{2.0f, 2.0f});
    f.Frames(3); // bodies are made at the first physics step
    auto greenAt = [&](int x, int y) {
        renderer.DrawFrame(f.engine);
        renderer.Flush();
        return (renderer.PixelAt(x, y) >> 8) & 0xFFu;
    };
    // The line falls on one of the two pixel columns around the edge.
    auto edgeGreen = [&] { return std::max(greenAt(152, 480), greenAt(153, 480)); };
    const uint32_t off = edgeGreen();
    renderer.showPhysics = true;
    const uint32_t on = edgeGreen();
    EXPECT_GT(on, 200u);
    EXPECT_LT(off, 100u);
}

} // namespace
} // namespace bb::test
