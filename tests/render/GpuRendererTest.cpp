// The window's GPU backend draws the same list as our blitter: the two pictures of one frame agree
// within filtering and rounding. Needs a display (run under xvfb-run); skips without one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/window/GpuRenderer.h"
#include "scene/Art.h"
#include "support/GameHarness.h"

namespace bb::test {
namespace {

struct Difference {
    double mean = 0; // mean of the largest channel difference, 0..255
    double far = 0;  // share of pixels off by more than 48 in some channel
};

Difference Compare(const SoftwareRenderer& soft, const std::vector<uint32_t>& gpu) {
    Difference d;
    const int w = soft.surface()->w, h = soft.surface()->h;
    size_t farCount = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t a = soft.PixelAt(x, y), b = gpu[static_cast<size_t>(y) * static_cast<size_t>(w) + x];
            int m = 0;
            for (int shift = 0; shift < 24; shift += 8)
                m = std::max(m, std::abs(static_cast<int>((a >> shift) & 0xFFu) -
                                         static_cast<int>((b >> shift) & 0xFFu)));
            d.mean += m;
            if (m > 48) ++farCount;
        }
    }
    d.mean /= static_cast<double>(w) * h;
    d.far = static_cast<double>(farCount) / (static_cast<double>(w) * h);
    return d;
}

TEST(GpuRenderer, DrawsTheSamePictureAsTheBlitter) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run the suite under xvfb-run for this check)";
    // A renderer of the GPU's kind, whatever the window itself would choose on this machine (on a
    // display without a graphics card that is a rasteriser on the processor, which is still one).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("gpu test", 0, 0, 270, 480, SDL_WINDOW_HIDDEN);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!sdl) {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(sdl, &info);
    const std::string name = info.name ? info.name : "?";
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);

    GameHarness game;
    SoftwareRenderer soft(GameArt(), game.engine().stage(), game.services().resourceRoot,
                          game.engine().log());
    ASSERT_TRUE(soft.Resize(w, h));
    game.engine().SetDrawer(&soft);
    game.Boot();
    game.Click("btn_playFirst");
    game.RunSeconds(1.0);
    // Every kind of item on top of the play screen: a turned, tinted sprite, a stretched bar cut by
    // the game area's clip, and a translucent block.
    GameObject* arrow = game.engine().CreateObject("turned");
    arrow->transform().SetPosition(Vec3{0.5f, -1.0f, 0});
    arrow->transform().SetRotation(35.0f);
    auto* a = arrow->AddComponent<SpriteRenderer>();
    a->sprite = &art::Arrow();
    a->size = art::Arrow().size;
    a->color = Color{1.0f, 0.6f, 0.2f, 0.9f};
    a->sortingOrder = 50;
    GameObject* bar = game.engine().CreateObject("bar");
    bar->transform().SetPosition(Vec3{0, 1.0f, 0});
    bar->transform().SetLocalScale(Vec3{150.0f, 1.5f, 1.0f});
    auto* b = bar->AddComponent<SpriteRenderer>();
    b->sprite = &art::Beam();
    b->size = art::Beam().size;
    b->color = Color{0.3f, 0.9f, 1.0f, 0.7f};
    b->sortingOrder = 50;
    game.RunFrames(2);
    soft.Flush();

    std::vector<uint32_t> pixels;
    Difference d;
    {
        GpuRenderer gpu(sdl);
        gpu.Draw(soft.drawList());
        int gw = 0, gh = 0;
        ASSERT_TRUE(gpu.ReadPixels(pixels, gw, gh)) << SDL_GetError();
        ASSERT_EQ(gw, w);
        ASSERT_EQ(gh, h);
        EXPECT_GT(gpu.textures(), 10u) << "art, labels and discs are drawn from textures";
        d = Compare(soft, pixels);
    }
    std::cout << "renderer " << name << ": mean difference " << d.mean << ", far " << d.far << "\n";
    EXPECT_LT(d.mean, 2.0) << name;
    EXPECT_LT(d.far, 0.01) << name;

    game.engine().SetDrawer(nullptr);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace bb::test
