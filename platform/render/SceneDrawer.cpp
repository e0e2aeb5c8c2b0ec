#include "platform/render/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/ParticleSystem.h"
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

/// Cheap repeatable scatter for particle directions, from the particle's index alone.
float Hash01(uint32_t i) {
    i = (i ^ 61u) ^ (i >> 16);
    i *= 9u;
    i ^= i >> 4;
    i *= 0x27d4eb2du;
    i ^= i >> 15;
    return static_cast<float>(i & 0xFFFFu) / 65535.0f;
}

/// Snaps a drawn size to the picture's own when they differ by rounding only: a copy at the exact
/// size is a plain copy, crisp and fast, while any scaling resamples every pixel.
void SnapToPicture(const Picture& p, DrawRect& dst, float slack = 0.0f) {
    float fw = static_cast<float>(p.image.width), fh = static_cast<float>(p.image.height);
    if (std::fabs(dst.w - fw) < std::max(1.0f, fw * slack) &&
        std::fabs(dst.h - fh) < std::max(1.0f, fh * slack)) {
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

SceneDrawer::SceneDrawer(const ArtLibrary& art, const Stage& stage, std::unique_ptr<LabelPainter> painter,
                         DebugLog& log)
    : art_(art), stage_(stage), log_(log), painter_(std::move(painter)), labels_(*painter_),
      pictures_(art, log) {
    items_.reserve(4096);
    canvases_.reserve(16);
}

SceneDrawer::~SceneDrawer() = default;

void SceneDrawer::Layout(int width, int height) {
    // Labels are kept: each is made again only if its pixel size changed, and most keep theirs
    // across a small resize.
    list_.Clear();
    viewport_ = Viewport::Fit(width, height, stage_);
    pictures_.Rebuild(viewport_);
}

Vec2 SceneDrawer::ScreenSize() const {
    return {static_cast<float>(viewport_.screenWidth), static_cast<float>(viewport_.screenHeight)};
}

void SceneDrawer::FillRect(float x, float y, float w, float h, Color c) {
    if (w <= 0.0f || h <= 0.0f || c.a <= 0.0f) return;
    list_.Fill({x, y, w, h}, DrawTint::From(c));
}

void SceneDrawer::DrawRoundedRect(float x, float y, float w, float h, float radius, Color c) {
    // Whole pixels, so the corner pieces and the fills meet without seams or overlaps.
    float x0 = std::round(x), y0 = std::round(y), x1 = std::round(x + w), y1 = std::round(y + h);
    float W = x1 - x0, H = y1 - y0;
    if (W <= 0.0f || H <= 0.0f || c.a <= 0.0f) return;
    // At most half the whole pixels each way: a pill of odd height would otherwise have corners
    // that overlap by a row, which shows as a line once the pill is translucent (a dimmed button).
    int R = static_cast<int>(std::lround(std::min({radius, W * 0.5f, H * 0.5f})));
    R = std::min({R, static_cast<int>(W) / 2, static_cast<int>(H) / 2});
    const Picture* disc = R >= 1 ? pictures_.Disc(R) : nullptr;
    if (!disc) {
        FillRect(x0, y0, W, H, c);
        return;
    }
    float r = static_cast<float>(R);
    DrawTint tint = DrawTint::From(c);
    const int src[4][2] = {{0, 0}, {R, 0}, {0, R}, {R, R}};
    const DrawRect dst[4] = {{x0, y0, r, r}, {x1 - r, y0, r, r}, {x0, y1 - r, r, r}, {x1 - r, y1 - r, r, r}};
    for (int i = 0; i < 4; ++i)
        list_.SpritePart(*disc, src[i][0], src[i][1], R, R, dst[i], tint);
    FillRect(x0 + r, y0, W - 2.0f * r, H, c);
    FillRect(x0, y0 + r, r, H - 2.0f * r, c);
    FillRect(x1 - r, y0 + r, r, H - 2.0f * r, c);
}

void SceneDrawer::DrawFrame(Engine& engine) {
    if (!laidOut()) return;
    ++frames_;
    overlaySlot_ = 0;
    if (frames_ % 300 == 0) labels_.Sweep(engine.registry());
    list_.Clear();
    drawn_ = false;
    pictures_.Poll();

    const Rect& a = viewport_.area;
    const DrawRect area{std::round(a.x), std::round(a.y), std::round(a.width), std::round(a.height)};
    const float sw = static_cast<float>(viewport_.screenWidth),
                sh = static_cast<float>(viewport_.screenHeight);
    const ArtLibrary::Entry* bgEntry = art_.Find("background");
    const Picture* bg = bgEntry ? pictures_.Get(bgEntry->sprite) : nullptr;
    const DrawTint bars = DrawTint::From(letterbox.WithAlpha(1.0f));
    if (bg) {
        // The background covers the area whole: only the bars around it are filled, and the
        // background is copied, not blended.
        list_.Fill({0, 0, sw, area.y}, bars);
        list_.Fill({0, area.y + area.h, sw, sh - area.y - area.h}, bars);
        list_.Fill({0, area.y, area.x, area.h}, bars);
        list_.Fill({area.x + area.w, area.y, sw - area.x - area.w, area.h}, bars);
        list_.Clip(area);
        list_.Sprite(*bg, area, DrawTint{}, 0.0f, true);
    } else {
        list_.Fill({0, 0, sw, sh}, bars);
        list_.Clip(area);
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
    debugAt_ = list_.items().size();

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
    list_.ClipNone();
    physics_ = showPhysics ? &engine.physics() : nullptr;
}

void SceneDrawer::CollectWorld(GameObject& object, int inheritedOrder) {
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

void SceneDrawer::DrawWorldItem(const Item& item) {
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

const Picture* SceneDrawer::AtDrawnSize(const Sprite* sprite, const Picture* art, DrawRect& dst, bool paint) {
    // Within a pixel of the picture: drawn as it is (snapped to it).
    if (std::fabs(dst.w - static_cast<float>(art->image.width)) < 1.0f &&
        std::fabs(dst.h - static_cast<float>(art->image.height)) < 1.0f)
        return art;
    const int w = PictureSet::SizeStep(dst.w), h = PictureSet::SizeStep(dst.h);
    if (w == art->image.width && h == art->image.height) return art;
    // Only a uniform scale (a pulse, a blast): a sprite stretched one way keeps the look of its
    // picture stretched, which painting it at that shape would change (a dashed line's dashes).
    const float aspect =
        dst.w * static_cast<float>(art->image.height) / (dst.h * static_cast<float>(art->image.width));
    if (std::fabs(aspect - 1.0f) > 0.03f) return art;
    const Picture* sized = pictures_.GetSized(sprite, w, h, paint);
    if (!sized) return art;
    dst.x += (dst.w - static_cast<float>(w)) * 0.5f;
    dst.y += (dst.h - static_cast<float>(h)) * 0.5f;
    dst.w = static_cast<float>(w);
    dst.h = static_cast<float>(h);
    return sized;
}

void SceneDrawer::DrawSprite(const SpriteRenderer& s) {
    if (s.color.a <= 0.0f) return;
    const Transform& tr = s.gameObject().transform();
    Vec3 scale = tr.lossyScale();
    float w = s.size.x * std::fabs(scale.x) * viewport_.pixelsPerUnit;
    float h = s.size.y * std::fabs(scale.y) * viewport_.pixelsPerUnit;
    if (w <= 0.0f || h <= 0.0f) return;
    Vec2 c = viewport_.WorldToScreen(tr.position().XY());
    DrawRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    const Picture* p = pictures_.Get(s.sprite);
    if (!p) {
        // No art of that name: a flat block, so the object is still seen.
        FillRect(dst.x, dst.y, dst.w, dst.h, s.color);
        return;
    }
    // Drawn at another size than painted (a pulse, a shrinking blast): painted at that size once,
    // unless the picture is a bar stretched across the field, which is drawn as a bar.
    // While a new screen size is painted in the background, the last size's art stands in: at its
    // own size when that is within a tenth (a window dragged a little), scaled otherwise. A pulse or
    // a shrinking blast then takes the last size's picture of its drawn size, so these frames copy
    // the big glows instead of scaling each of them.
    const bool interim = pictures_.painting();
    if (!p->rowsUniform && !p->columnsUniform) {
        if (!interim) {
            p = AtDrawnSize(s.sprite, p, dst);
        } else {
            const float k = pictures_.pixelsPerUnit() / viewport_.pixelsPerUnit;
            DrawRect before{dst.x, dst.y, dst.w * k, dst.h * k};
            // Only a size painted already: these frames share the machine with the painters,
            // and a big glow painted here made them the longest of a resize.
            p = AtDrawnSize(s.sprite, p, before, false);
        }
    }
    SnapToPicture(*p, dst, interim ? 0.1f : 0.0f);
    // Screen y points down, so a counter-clockwise world angle is clockwise-negative here.
    float degrees = tr.rotation();
    list_.Sprite(*p, dst, DrawTint::From(s.color), std::fabs(degrees) < 0.01f ? 0.0f : -degrees);
}

void SceneDrawer::DrawParticles(const ParticleSystem& p) {
    float life = p.duration > 0.0f ? p.duration : 1.0f;
    float t = p.loop ? std::fmod(p.elapsed(), life) : std::min(p.elapsed(), life);
    float k = t / life;
    Vec2 origin = p.gameObject().transform().position().XY();
    float radiusPx = p.size * 0.5f * (1.0f - 0.7f * k) * viewport_.pixelsPerUnit;
    int R = std::max(1, static_cast<int>(std::lround(radiusPx)));
    const Picture* disc = pictures_.Disc(R);
    const DrawTint tint = DrawTint::From(p.color.WithAlpha(p.color.a * (1.0f - k)));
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
        list_.Sprite(*disc, {at.x - d * 0.5f, at.y - d * 0.5f, d, d}, tint);
    }
}

void SceneDrawer::DrawWorldText(const Text& text) {
    if (text.color.a <= 0.0f || text.text().empty()) return;
    int px = static_cast<int>(std::lround(text.fontSize() * viewport_.pixelsPerUnit));
    const LabelCache::Label& label = labels_.Get(text, px);
    if (!label.picture) return;
    const Transform& tr = text.gameObject().transform();
    Vec3 scale = tr.lossyScale();
    float w = static_cast<float>(label.width) * std::fabs(scale.x);
    float h = static_cast<float>(label.height) * std::fabs(scale.y);
    Vec2 c = viewport_.WorldToScreen(tr.position().XY());
    list_.Label(*label.picture, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, DrawTint::From(text.color));
}

void SceneDrawer::DrawCanvasTree(GameObject& object, float alpha) {
    if (auto* group = object.GetComponent<CanvasGroup>()) alpha *= group->alpha;
    auto* button = object.GetComponent<Button>();
    if (button) alpha *= button->DrawnAlpha();
    if (alpha <= 0.0f) return;
    auto* rect = object.GetComponent<RectTransform>();
    if (rect) {
        Rect r = viewport_.CanvasToScreen(rect->CanvasRect());
        if (auto* image = object.GetComponent<Image>(); image && image->color.a > 0.0f) {
            Color c = image->color.WithAlpha(image->color.a * alpha);
            if (button && button->isPressed())
                c = {c.r * kPressedShade, c.g * kPressedShade, c.b * kPressedShade, c.a};
            const Picture* p = pictures_.Get(image->sprite);
            if (p) {
                DrawRect dst{r.x, r.y, r.width, r.height};
                // A sprite laid out at another size than its art's (a world ball in the upgrade
                // row) is painted at the size it is drawn, so it stays crisp. Not while an animation
                // scales it (a popping card would paint a size a frame), nor while a new screen
                // size is painted.
                const Vec3 s = object.transform().lossyScale();
                if (s.x == 1.0f && s.y == 1.0f && !pictures_.painting() && !p->rowsUniform &&
                    !p->columnsUniform)
                    p = AtDrawnSize(image->sprite, p, dst);
                SnapToPicture(*p, dst);
                list_.Sprite(*p, dst, DrawTint::From(c));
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
            if (label.picture) {
                Vec3 s = object.transform().lossyScale();
                Vec2 size{static_cast<float>(label.width) * std::fabs(s.x),
                          static_cast<float>(label.height) * std::fabs(s.y)};
                Vec2 off = AlignOffset(text->align, {r.width, r.height}, size);
                list_.Label(*label.picture, {r.x + off.x, r.y + off.y, size.x, size.y},
                            DrawTint::From(text->color.WithAlpha(text->color.a * alpha)));
            }
        }
    }
    for (GameObject* child : object.children()) {
        if (child->activeInHierarchy()) DrawCanvasTree(*child, alpha);
    }
}

void SceneDrawer::DrawOverlayLabel(Rect screenRect, const std::string& text, int fontPixels, Color color) {
    if (!laidOut() || text.empty()) return;
    const LabelCache::Label& label = labels_.GetOverlay(overlaySlot_++, text, fontPixels);
    if (!label.picture) return;
    // Top left of its box and not clipped to it: the box may be lower than the text.
    list_.Label(
        *label.picture,
        {screenRect.x, screenRect.y, static_cast<float>(label.width), static_cast<float>(label.height)},
        DrawTint::From(color));
}

} // namespace bb
