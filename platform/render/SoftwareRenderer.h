// Turns the scene into the frame's DrawList and draws that list into an off-screen surface with our
// own blitter (SoftwareBlitter; in bands on a few threads for big surfaces, BandedBlitter).
//
// The list is the contract between the scene and every backend: headless screenshots and a window
// without a GPU use this surface; a window with one gives the same list to its GpuRenderer and
// leaves the surface alone (`rasterise` false). Owns the art pictures, the fonts and the label
// pictures; a resize selects (or paints) the art for the new size and makes labels again.
//
// The list is collected by DrawFrame and the overlay calls after it, and drawn into the surface by
// Flush (or SavePng): read pixels only after one of them.
//
// Drawing order: background, world (sprites, particles and world text by sorting order, then in
// scene order), canvases (by sort order, then creation; parents under children, siblings in order),
// then the immediate-mode overlay, which OnGUI hooks draw after DrawFrame.
//
// World text is a Text on an object without a RectTransform: drawn centred on the object, its font
// size in world units, above the sprites on its parent's other children (a box's body) and above it.
//
// Main thread only. A warmed-up frame allocates nothing: item lists are reserved and labels are
// made again only when their text, size or style changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/BandedBlitter.h"
#include "platform/render/DrawList.h"
#include "platform/render/FontCache.h"
#include "platform/render/LabelCache.h"
#include "platform/render/PictureSet.h"
#include "platform/render/Viewport.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace bb {

class ArtLibrary;
class GameObject;
class ParticleSystem;
class Physics2D;
class SpriteRenderer;
struct Sprite;
class Text;

class SoftwareRenderer : public FrameDrawer {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    /// Lays the frame out on `stage` (the engine's, Engine::stage).
    SoftwareRenderer(const ArtLibrary& art, const Stage& stage, std::string resourceRoot, DebugLog& log);
    ~SoftwareRenderer() override;
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    /// Makes the surface `width` x `height` pixels (at least 1 x 1). False, with a log line, when
    /// the surface cannot be made.
    bool Resize(int width, int height);

    void DrawFrame(Engine& engine) override;
    void DrawOverlayLabel(Rect screenRect, const std::string& text, int fontPixels, Color color) override;
    Vec2 ScreenSize() const override;

    /// Draws the collected list into the surface (once per frame); call before reading the pixels.
    void Flush();
    /// Writes the last frame as PNG; false with `error` set when it cannot.
    bool SavePng(const std::string& path, std::string& error);
    SDL_Surface* surface() const { return surface_; }
    /// One pixel of the last frame as 0xAARRGGBB (after Flush); 0 outside the surface.
    uint32_t PixelAt(int x, int y) const;
    const Viewport& viewport() const { return viewport_; }
    const LabelCache& labels() const { return labels_; }
    /// Draws the physics debug view (grid cells, colliders, velocities) over the world.
    bool showPhysics = false;
    /// Color of the screen outside the game area.
    Color letterbox = Color::Hex(0x05070f);
    /// False when another backend draws the list: Flush then leaves the surface as it is.
    bool rasterise = true;
    /// The last frame's items, in drawing order.
    const DrawList& drawList() const { return list_; }
    const PictureSet& pictures() const { return pictures_; }
    /// Keeps the painted art in `folder` for the next start (see PictureSet::SetCacheFolder); call
    /// before the first Resize.
    void SetArtCacheFolder(std::string folder) { pictures_.SetCacheFolder(std::move(folder)); }
    /// A resize to a new size paints its art on a worker thread while frames go on with the last
    /// size's art, drawn scaled (for a window; headless frames are always the finished picture).
    void SetPaintArtInBackground(bool on) { pictures_.SetPaintInBackground(on); }

private:
    struct Item {
        int64_t key;
        uint32_t seq;
        int kind;
        const void* what;
    };

    void CollectWorld(GameObject& object, int inheritedOrder);
    void DrawWorldItem(const Item& item);
    void DrawSprite(const SpriteRenderer& sprite);
    void DrawParticles(const ParticleSystem& particles);
    void DrawWorldText(const Text& text);
    void DrawCanvasTree(GameObject& object, float alpha);
    void DrawRoundedRect(float x, float y, float w, float h, float radius, Color color);
    void FillRect(float x, float y, float w, float h, Color color);
    /// A sprite's picture at the size it is drawn, when that differs from its art's; with `paint`
    /// false only a size painted before.
    const Picture* AtDrawnSize(const Sprite* sprite, const Picture* art, DrawRect& dst, bool paint = true);

    const ArtLibrary& art_;
    Stage stage_;
    DebugLog& log_;
    FontCache fonts_;
    LabelCache labels_;
    PictureSet pictures_;
    BandedBlitter blitter_;
    DrawList list_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* debugRenderer_ = nullptr; // the physics view's lines only
    Viewport viewport_;
    size_t debugAt_ = 0;
    Physics2D* physics_ = nullptr; // set for frames that show the physics view
    bool drawn_ = true;
    std::vector<Item> items_;
    std::vector<GameObject*> canvases_;
    size_t overlaySlot_ = 0;
    uint64_t frames_ = 0;
};

} // namespace bb
