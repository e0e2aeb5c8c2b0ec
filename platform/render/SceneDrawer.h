// Turns the scene into the frame's DrawList: the list is the contract between the scene and every
// backend. The software renderer draws it with our own blitter (headless, screenshots, a window
// without a GPU), the window's GpuRenderer and the page's WebGL renderer with textures; all draw
// the same items in the same order. Owns the art pictures and the label pictures; a resize selects
// (or paints) the art for the new size and makes labels again where their pixel size changed.
//
// The list is collected by DrawFrame and the overlay calls after it.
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
#include "platform/render/DrawList.h"
#include "platform/render/LabelCache.h"
#include "platform/render/LabelPainter.h"
#include "platform/render/PictureSet.h"
#include "platform/render/Viewport.h"

namespace bb {

class ArtLibrary;
class GameObject;
class ParticleSystem;
class Physics2D;
class SpriteRenderer;
struct Sprite;
class Text;

class SceneDrawer : public FrameDrawer {
public:
    /// Lays the frame out on `stage` (the engine's, Engine::stage); labels are painted by `painter`.
    SceneDrawer(const ArtLibrary& art, const Stage& stage, std::unique_ptr<LabelPainter> painter,
                DebugLog& log);
    ~SceneDrawer() override;
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    /// Lays the frame out on a screen of `width` x `height` pixels (at least 1 x 1) and makes the
    /// art of that size current. Nothing is drawn before the first call.
    void Layout(int width, int height);

    void DrawFrame(Engine& engine) override;
    void DrawOverlayLabel(Rect screenRect, const std::string& text, int fontPixels, Color color) override;
    Vec2 ScreenSize() const override;

    const Viewport& viewport() const { return viewport_; }
    const LabelCache& labels() const { return labels_; }
    /// The last frame's items, in drawing order.
    const DrawList& drawList() const { return list_; }
    const PictureSet& pictures() const { return pictures_; }
    /// Draws the physics debug view (grid cells, colliders, velocities) over the world, where the
    /// backend can (the software renderer).
    bool showPhysics = false;
    /// Color of the screen outside the game area.
    Color letterbox = Color::Hex(0x05070f);
    /// Keeps the painted art in `folder` for the next start (see PictureSet::SetCacheFolder); call
    /// before the first Resize.
    void SetArtCacheFolder(const std::string& folder) { pictures_.SetCacheFolder(folder); }
    /// Keeps the painted art in `store` for the next start (see PictureSet::SetStore); call before
    /// the first Layout.
    void SetArtStore(std::unique_ptr<ArtStore> store) { pictures_.SetStore(std::move(store)); }
    /// A resize to a new size paints its art on a worker thread while frames go on with the last
    /// size's art, drawn scaled (for a window; headless frames are always the finished picture).
    void SetPaintArtInBackground(bool on) { pictures_.SetPaintInBackground(on); }

protected:
    DebugLog& log() { return log_; }
    bool laidOut() const { return viewport_.screenWidth > 0; }

    DrawList list_;
    Viewport viewport_;
    /// Where the world's items end in the list: the physics view goes there.
    size_t debugAt_ = 0;
    Physics2D* physics_ = nullptr; // set for frames that show the physics view
    /// False from the moment a frame's list is collected until a backend has drawn it.
    bool drawn_ = true;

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
    std::unique_ptr<LabelPainter> painter_;
    LabelCache labels_;
    PictureSet pictures_;
    std::vector<Item> items_;
    std::vector<GameObject*> canvases_;
    size_t overlaySlot_ = 0;
    uint64_t frames_ = 0;
};

} // namespace bb
