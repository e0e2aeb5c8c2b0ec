#include "platform/render/SoftwareRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/FileIo.h"
#include "platform/GameObject.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PhysicsDebugView.h"
#include "platform/render/PngEncoder.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bb {

namespace {

constexpr int kSpriteKind = 0;
constexpr int kParticleKind = 1;
constexpr int kTextKind = 2;
constexpr float kPressedShade = 0.8f;

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void Tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}

/// Cheap repeatable scatter for particle directions, from the particle's index alone.
float Hash01(uint32_t i) {
    i = (i ^ 61u) ^ (i >> 16);
    i *= 9u;
    i ^= i >> 4;
    i *= 0x27d4eb2du;
    i ^= i >> 15;
    return static_cast<float>(i & 0xFFFFu) / 65535.0f;
}

/// Snaps a drawn size to the texture's own when they differ by rounding only: a copy at the exact
/// size is a plain blit, while any scaling makes the software renderer build a temporary surface.
void SnapToTexture(SDL_Texture* t, SDL_FRect& dst) {
    int tw = 0, th = 0;
    if (SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0) return;
    float fw = static_cast<float>(tw), fh = static_cast<float>(th);
    if (std::fabs(dst.w - fw) < 1.0f && std::fabs(dst.h - fh) < 1.0f) {
        dst.x = std::round(dst.x + (dst.w - fw) * 0.5f);
        dst.y = std::round(dst.y + (dst.h - fh) * 0.5f);
        dst.w = fw;
        dst.h = fh;
    }
}

Vec2 AlignOffset(TextAlign align, Vec2 box, Vec2 content) {
    int col = 1;
    int row = 1;
    switch (align) {
    case TextAlign::TopLeft:
        col = 0, row = 0;
        break;
    case TextAlign::Top:
        row = 0;
        break;
    case TextAlign::TopRight:
        col = 2, row = 0;
        break;
    case TextAlign::Left:
        col = 0;
        break;
    case TextAlign::Center:
        break;
    case TextAlign::Right:
        col = 2;
        break;
    case TextAlign::BottomLeft:
        col = 0, row = 2;
        break;
    case TextAlign::Bottom:
        row = 2;
        break;
    case TextAlign::BottomRight:
        col = 2, row = 2;
        break;
    }
    return {(box.x - content.x) * 0.5f * static_cast<float>(col),
            (box.y - content.y) * 0.5f * static_cast<float>(row)};
}

} // namespace

SoftwareRenderer::SoftwareRenderer(const ArtLibrary& art, const Stage& stage, std::string resourceRoot,
                                   DebugLog& log)
    : art_(art), stage_(stage), log_(log), fonts_(std::move(resourceRoot), log), labels_(fonts_),
      textures_(art, log) {
    items_.reserve(4096);
    canvases_.reserve(16);
}

SoftwareRenderer::~SoftwareRenderer() {
    labels_.Reset(nullptr);
    textures_.Rebuild(nullptr, viewport_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SoftwareRenderer::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (surface_ && surface_->w == width && surface_->h == height) return true;
    // Textures belong to their renderer: everything is made again for the new one.
    labels_.Reset(nullptr);
    textures_.Rebuild(nullptr, viewport_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log_.Error(std::string("Cannot make the drawing surface: ") + SDL_GetError());
        return false;
    }
    viewport_ = Viewport::Fit(width, height, stage_);
    labels_.Reset(renderer_);
    textures_.Rebuild(renderer_, viewport_);
    return true;
}

Vec2 SoftwareRenderer::ScreenSize() const {
    return {static_cast<float>(viewport_.screenWidth), static_cast<float>(viewport_.screenHeight)};
}

void SoftwareRenderer::FillRect(float x, float y, float w, float h, Color c) {
    if (w <= 0.0f || h <= 0.0f || c.a <= 0.0f) return;
    if (c.a < 1.0f) {
        BlendFill(x, y, w, h, c);
        return;
    }
    // Opaque fills are plain copies.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), 255);
    SDL_FRect r{x, y, w, h};
    SDL_RenderFillRectF(renderer_, &r);
}

void SoftwareRenderer::BlendFill(float x, float y, float w, float h, Color c) {
    // SDL's blended fill works pixel by pixel through its generic path; a dimmer over the whole
    // screen is the biggest thing drawn, so it gets a loop the compiler can vectorise.
    SDL_RenderFlush(renderer_);
    int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    int x1 = static_cast<int>(x + w), y1 = static_cast<int>(y + h);
    x0 = std::max({x0, clip_.x, 0});
    y0 = std::max({y0, clip_.y, 0});
    x1 = std::min({x1, clip_.x + clip_.w, surface_->w});
    y1 = std::min({y1, clip_.y + clip_.h, surface_->h});
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t a = Byte(c.a), ia = 255u - a;
    const uint32_t sr = Byte(c.r) * a, sg = Byte(c.g) * a, sb = Byte(c.b) * a;
    auto div255 = [](uint32_t v) { return (v + 128u + ((v + 128u) >> 8)) >> 8; };
    for (int row = y0; row < y1; ++row) {
        auto* p =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                        static_cast<size_t>(row) * static_cast<size_t>(surface_->pitch));
        for (int col = x0; col < x1; ++col) {
            uint32_t d = p[col];
            uint32_t r = div255(sr + ((d >> 16) & 0xFFu) * ia);
            uint32_t g = div255(sg + ((d >> 8) & 0xFFu) * ia);
            uint32_t b = div255(sb + (d & 0xFFu) * ia);
            p[col] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
}

void SoftwareRenderer::DrawRoundedRect(float x, float y, float w, float h, float radius, Color c) {
    // Whole pixels, so the corner pieces and the fills meet without seams or overlaps.
    float x0 = std::round(x), y0 = std::round(y), x1 = std::round(x + w), y1 = std::round(y + h);
    float W = x1 - x0, H = y1 - y0;
    if (W <= 0.0f || H <= 0.0f || c.a <= 0.0f) return;
    int R = static_cast<int>(std::lround(std::min({radius, W * 0.5f, H * 0.5f})));
    SDL_Texture* disc = R >= 1 ? textures_.Disc(R) : nullptr;
    if (!disc) {
        FillRect(x0, y0, W, H, c);
        return;
    }
    float r = static_cast<float>(R);
    Tint(disc, c);
    const SDL_Rect src[4] = {{0, 0, R, R}, {R, 0, R, R}, {0, R, R, R}, {R, R, R, R}};
    const SDL_FRect dst[4] = {{x0, y0, r, r}, {x1 - r, y0, r, r}, {x0, y1 - r, r, r}, {x1 - r, y1 - r, r, r}};
    for (int i = 0; i < 4; ++i)
        SDL_RenderCopyF(renderer_, disc, &src[i], &dst[i]);
    FillRect(x0 + r, y0, W - 2.0f * r, H, c);
    FillRect(x0, y0 + r, r, H - 2.0f * r, c);
    FillRect(x1 - r, y0 + r, r, H - 2.0f * r, c);
}

void SoftwareRenderer::DrawFrame(Engine& engine) {
    if (!renderer_) return;
    ++frames_;
    overlaySlot_ = 0;
    if (frames_ % 300 == 0) labels_.Sweep();

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(letterbox.r), Byte(letterbox.g), Byte(letterbox.b), 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    const Rect& a = viewport_.area;
    SDL_Rect clip{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                  static_cast<int>(std::lround(a.width)), static_cast<int>(std::lround(a.height))};
    SDL_RenderSetClipRect(renderer_, &clip);
    clip_ = {clip.x, clip.y, clip.w, clip.h};
    if (const ArtLibrary::Entry* bg = art_.Find("background")) {
        if (SDL_Texture* t = textures_.Get(bg->sprite)) {
            // The background covers the area whole: copied, not blended.
            Tint(t, Color::White());
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, t, nullptr, &clip);
        }
    }

    // World, then canvases.
    items_.clear();
    canvases_.clear();
    for (GameObject* root : engine.roots()) {
        if (!root->activeInHierarchy()) continue;
        if (root->GetComponent<Canvas>()) {
            canvases_.push_back(root);
            continue;
        }
        CollectWorld(*root, 0);
    }
    std::sort(items_.begin(), items_.end(),
              [](const Item& l, const Item& r) { return l.key != r.key ? l.key < r.key : l.seq < r.seq; });
    for (const Item& item : items_)
        DrawWorldItem(item);
    if (showPhysics) {
        PhysicsDebugView view(renderer_, viewport_);
        engine.physics().world().DebugDraw(view);
    }

    // Insertion sort keeps creation order among equal sort orders without a buffer.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        GameObject* c = canvases_[i];
        int order = c->GetComponent<Canvas>()->sortOrder;
        size_t j = i;
        for (; j > 0 && canvases_[j - 1]->GetComponent<Canvas>()->sortOrder > order; --j)
            canvases_[j] = canvases_[j - 1];
        canvases_[j] = c;
    }
    for (GameObject* c : canvases_)
        DrawCanvasTree(*c, 1.0f);
    // The overlay may use the whole screen, bars included.
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_ = {0, 0, surface_->w, surface_->h};
}

void SoftwareRenderer::CollectWorld(GameObject& object, int inheritedOrder) {
    int order = inheritedOrder;
    for (const auto& c : object.components()) {
        Component* comp = c.get();
        if (auto* s = dynamic_cast<SpriteRenderer*>(comp)) {
            order = s->sortingOrder;
            items_.push_back(
                {static_cast<int64_t>(order) * 4, static_cast<uint32_t>(items_.size()), kSpriteKind, s});
        } else if (auto* p = dynamic_cast<ParticleSystem*>(comp)) {
            if (!p->isStopped() && p->isActiveAndEnabled())
                items_.push_back({static_cast<int64_t>(p->sortingOrder) * 4,
                                  static_cast<uint32_t>(items_.size()), kParticleKind, p});
        }
    }
    if (auto* t = object.GetComponent<Text>(); t && !object.GetComponent<RectTransform>()) {
        // A label beside its body (a sibling sprite, as on boxes) goes above that body too.
        int textOrder = order;
        if (GameObject* parent = object.parent()) {
            for (GameObject* sibling : parent->children()) {
                auto* s = sibling->activeInHierarchy() ? sibling->GetComponent<SpriteRenderer>() : nullptr;
                if (s && s->sortingOrder > textOrder) textOrder = s->sortingOrder;
            }
        }
        items_.push_back(
            {static_cast<int64_t>(textOrder) * 4 + 1, static_cast<uint32_t>(items_.size()), kTextKind, t});
    }
    for (GameObject* child : object.children()) {
        if (child->activeInHierarchy()) CollectWorld(*child, order);
    }
}

void SoftwareRenderer::DrawWorldItem(const Item& item) {
    switch (item.kind) {
    case kSpriteKind:
        DrawSprite(*static_cast<const SpriteRenderer*>(item.what));
        break;
    case kParticleKind:
        DrawParticles(*static_cast<const ParticleSystem*>(item.what));
        break;
    case kTextKind:
        DrawWorldText(*static_cast<const Text*>(item.what));
        break;
    default:
        break;
    }
}

void SoftwareRenderer::DrawSprite(const SpriteRenderer& s) {
    if (s.color.a <= 0.0f) return;
    const Transform& tr = s.gameObject().transform();
    Vec3 scale = tr.lossyScale();
    float w = s.size.x * std::fabs(scale.x) * viewport_.pixelsPerUnit;
    float h = s.size.y * std::fabs(scale.y) * viewport_.pixelsPerUnit;
    if (w <= 0.0f || h <= 0.0f) return;
    Vec2 c = viewport_.WorldToScreen(tr.position().XY());
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    SDL_Texture* t = textures_.Get(s.sprite);
    if (!t) {
        // No art of that name: a flat block, so the object is still seen.
        FillRect(dst.x, dst.y, dst.w, dst.h, s.color);
        return;
    }
    Tint(t, s.color);
    SnapToTexture(t, dst);
    float degrees = tr.rotation();
    if (std::fabs(degrees) < 0.01f) {
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    } else {
        // Screen y points down, so a counter-clockwise world angle is clockwise-negative here.
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, static_cast<double>(-degrees), nullptr, SDL_FLIP_NONE);
    }
}

void SoftwareRenderer::DrawParticles(const ParticleSystem& p) {
    float life = p.duration > 0.0f ? p.duration : 1.0f;
    float t = p.loop ? std::fmod(p.elapsed(), life) : std::min(p.elapsed(), life);
    float k = t / life;
    Vec2 origin = p.gameObject().transform().position().XY();
    float radiusPx = p.size * 0.5f * (1.0f - 0.7f * k) * viewport_.pixelsPerUnit;
    int R = std::max(1, static_cast<int>(std::lround(radiusPx)));
    SDL_Texture* disc = textures_.Disc(R);
    if (!disc) return;
    Tint(disc, p.color.WithAlpha(p.color.a * (1.0f - k)));
    // Fast at first, slowing to a stop at the end of its life.
    float travel = p.speed * t * (1.0f - 0.5f * k);
    int n = std::max(p.count, 0);
    for (int i = 0; i < n; ++i) {
        uint32_t u = static_cast<uint32_t>(i);
        float angle =
            6.2831853f * (static_cast<float>(i) + 0.8f * Hash01(u)) / static_cast<float>(std::max(n, 1));
        float reach = travel * (0.55f + 0.45f * Hash01(u + 7919u));
        Vec2 at = viewport_.WorldToScreen(origin + Vec2{std::cos(angle), std::sin(angle)} * reach);
        float d = static_cast<float>(2 * R);
        SDL_FRect dst{at.x - d * 0.5f, at.y - d * 0.5f, d, d};
        SDL_RenderCopyF(renderer_, disc, nullptr, &dst);
    }
}

void SoftwareRenderer::DrawWorldText(const Text& text) {
    if (text.color.a <= 0.0f || text.text().empty()) return;
    int px = static_cast<int>(std::lround(text.fontSize() * viewport_.pixelsPerUnit));
    const LabelCache::Label& label = labels_.Get(text, px);
    if (!label.texture) return;
    const Transform& tr = text.gameObject().transform();
    Vec3 scale = tr.lossyScale();
    float w = static_cast<float>(label.width) * std::fabs(scale.x);
    float h = static_cast<float>(label.height) * std::fabs(scale.y);
    Vec2 c = viewport_.WorldToScreen(tr.position().XY());
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    Tint(label.texture, text.color);
    SDL_RenderCopyF(renderer_, label.texture, nullptr, &dst);
}

void SoftwareRenderer::DrawCanvasTree(GameObject& object, float alpha) {
    if (auto* group = object.GetComponent<CanvasGroup>()) alpha *= group->alpha;
    if (alpha <= 0.0f) return;
    auto* rect = object.GetComponent<RectTransform>();
    if (rect) {
        Rect r = viewport_.CanvasToScreen(rect->CanvasRect());
        if (auto* image = object.GetComponent<Image>(); image && image->color.a > 0.0f) {
            Color c = image->color.WithAlpha(image->color.a * alpha);
            if (auto* button = object.GetComponent<Button>(); button && button->isPressed())
                c = {c.r * kPressedShade, c.g * kPressedShade, c.b * kPressedShade, c.a};
            SDL_Texture* t = textures_.Get(image->sprite);
            if (t) {
                Tint(t, c);
                SDL_FRect dst{r.x, r.y, r.width, r.height};
                SnapToTexture(t, dst);
                SDL_RenderCopyF(renderer_, t, nullptr, &dst);
            } else if (image->cornerRadius > 0.0f) {
                Vec3 s = object.transform().lossyScale();
                float radius =
                    image->cornerRadius * viewport_.canvasScale * std::min(std::fabs(s.x), std::fabs(s.y));
                DrawRoundedRect(r.x, r.y, r.width, r.height, radius, c);
            } else {
                FillRect(r.x, r.y, r.width, r.height, c);
            }
        }
        if (auto* text = object.GetComponent<Text>(); text && text->color.a > 0.0f && !text->text().empty()) {
            int px = static_cast<int>(std::lround(text->fontSize() * viewport_.canvasScale));
            const LabelCache::Label& label = labels_.Get(*text, px);
            if (label.texture) {
                Vec3 s = object.transform().lossyScale();
                Vec2 size{static_cast<float>(label.width) * std::fabs(s.x),
                          static_cast<float>(label.height) * std::fabs(s.y)};
                Vec2 off = AlignOffset(text->align, {r.width, r.height}, size);
                SDL_FRect dst{r.x + off.x, r.y + off.y, size.x, size.y};
                Tint(label.texture, text->color.WithAlpha(text->color.a * alpha));
                SDL_RenderCopyF(renderer_, label.texture, nullptr, &dst);
            }
        }
    }
    for (GameObject* child : object.children()) {
        if (child->activeInHierarchy()) DrawCanvasTree(*child, alpha);
    }
}

void SoftwareRenderer::DrawOverlayLabel(Rect screenRect, const std::string& text, int fontPixels,
                                        Color color) {
    if (!renderer_ || text.empty()) return;
    const LabelCache::Label& label = labels_.GetOverlay(overlaySlot_++, text, fontPixels);
    if (!label.texture) return;
    // Top left of its box and not clipped to it: the box may be lower than the text.
    SDL_FRect dst{screenRect.x, screenRect.y, static_cast<float>(label.width),
                  static_cast<float>(label.height)};
    Tint(label.texture, color);
    SDL_RenderCopyF(renderer_, label.texture, nullptr, &dst);
}

uint32_t SoftwareRenderer::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) +
                      static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

void SoftwareRenderer::Flush() {
    if (renderer_) SDL_RenderFlush(renderer_);
}

bool SoftwareRenderer::SavePng(const std::string& path, std::string& error) {
    if (!surface_) {
        error = "nothing has been drawn";
        return false;
    }
    Flush();
    std::string png;
    return PngEncoder::Encode(surface_, png, error) && FileIo::Write(path, png.data(), png.size(), error);
}

} // namespace bb
