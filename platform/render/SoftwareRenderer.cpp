/*
 * Rasterises the collected draw list into an SDL surface in memory, which can then be read pixel
 * by pixel or saved as PNG. Resize has to succeed first: without a surface Flush does nothing,
 * PixelAt returns 0 and SavePng fails. Flush paints the list once until drawn_ is cleared, and
 * with physics_ set it splits the list at debugAt_ to fit the physics lines in between.
 */
#include "platform/render/SoftwareRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/FileIo.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/PhysicsDebugView.h"
#include "platform/render/PngEncoder.h"
#include "platform/render/TtfLabelPainter.h"

namespace bb {

SoftwareRenderer::SoftwareRenderer(const ArtLibrary& art, const Stage& stage, std::string resourceRoot,
                                   DebugLog& log)
    : SceneDrawer(art, stage, std::make_unique<TtfLabelPainter>(std::move(resourceRoot), log), log) {}

SoftwareRenderer::~SoftwareRenderer() {
    // The renderer draws into the surface, so it is destroyed first.
    if (debugRenderer_) SDL_DestroyRenderer(debugRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SoftwareRenderer::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (surface_ && surface_->w == width && surface_->h == height) return true;
    if (debugRenderer_) SDL_DestroyRenderer(debugRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
    // Cleared so that Flush makes a new one, bound to the new surface.
    debugRenderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        log().Error(std::string("Cannot make the drawing surface: ") + SDL_GetError());
        return false;
    }
    Layout(width, height);
    return true;
}

uint32_t SoftwareRenderer::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // SDL's pitch is in bytes, so the row is found through a byte pointer.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) +
                      static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

void SoftwareRenderer::Flush() {
    if (!surface_ || drawn_ || !rasterise) return;
    drawn_ = true;
    auto* pixels = static_cast<uint32_t*>(surface_->pixels);
    // Converts bytes to the 4-byte pixels the blitter counts in.
    const int pitch = surface_->pitch / 4;
    const size_t all = list_.items().size();
    if (!physics_) {
        blitter_.Draw(list_, 0, all, pixels, pitch, surface_->w, surface_->h);
        return;
    }
    // The physics view goes over the world and under the canvases, in SDL's line drawing.
    blitter_.Draw(list_, 0, debugAt_, pixels, pitch, surface_->w, surface_->h);
    // Made on first use and kept until the size changes. If that fails, the lines are left out but
    // both parts of the list are still drawn.
    if (!debugRenderer_) debugRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (debugRenderer_) {
        const Rect& a = viewport_.area;
        SDL_Rect clip{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                      static_cast<int>(std::lround(a.width)), static_cast<int>(std::lround(a.height))};
        SDL_RenderSetClipRect(debugRenderer_, &clip);
        SDL_SetRenderDrawBlendMode(debugRenderer_, SDL_BLENDMODE_BLEND);
        PhysicsDebugView view(debugRenderer_, viewport_);
        physics_->world().DebugDraw(view);
        // SDL may queue its drawing; the lines must reach the surface before the rest of the list
        // is painted over them.
        SDL_RenderFlush(debugRenderer_);
    }
    blitter_.Draw(list_, debugAt_, all, pixels, pitch, surface_->w, surface_->h);
}

bool SoftwareRenderer::SavePng(const std::string& path, std::string& error) {
    if (!surface_) {
        error = "nothing has been drawn";
        return false;
    }
    Flush();
    std::string png;
    // A failed encode stops here, before the file is touched.
    return PngEncoder::Encode(surface_, png, error) && FileIo::Write(path, png.data(), png.size(), error);
}

} // namespace bb
