// Drawing a full field off-screen: 80 boxes with their numbers, 300 balls, the play display and a
// popup over a dimmer, at the default window size and at its high-DPI double. The figure to watch
// is the time per frame against the 16.7 ms budget; a warmed-up frame makes no label texture and no
// heap allocation.
#include <benchmark/benchmark.h>

#include <string>

#include "core/NumberFormat.h"
#include "platform/Engine.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/Art.h"
#include "scene/SceneLayout.h"
#include "support/AllocationCounter.h"

namespace bb::bench {
namespace {

struct FieldScene {
    MemoryPreferenceStore prefs;
    Services services;
    Engine engine{prefs, services, 1, layout::kStage};

    GameObject* Sprite(const bb::Sprite& sprite, Vec2 at, int order, GameObject* parent = nullptr) {
        GameObject* go = engine.CreateObject("s", parent);
        go->transform().SetPosition(Vec3{at.x, at.y, 0});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = &sprite;
        r->size = sprite.size;
        r->sortingOrder = order;
        return go;
    }
    GameObject* Ui(GameObject* parent, Vec2 anchor, Vec2 size, Color color, float radius = 0.0f) {
        GameObject* go = engine.CreateObject("ui", parent);
        go->AddComponent<RectTransform>()->Place(anchor, size);
        auto* image = go->AddComponent<Image>();
        image->color = color;
        image->cornerRadius = radius;
        return go;
    }
    Text* Label(GameObject* parent, const std::string& text, float size) {
        GameObject* go = engine.CreateObject("label", parent);
        go->AddComponent<RectTransform>()->Stretch();
        auto* t = go->AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(size);
        return t;
    }

    FieldScene() {
        // 80 boxes: 7 columns by 12 lines, less four; every one with a four-digit number. The
        // field's sprites carry their colours, so bodies are drawn untinted, as in play.
        static const bb::Sprite normal{"box_normal", {0.58f, 0.58f}};
        static const bb::Sprite circle{"circle_normal", {0.58f, 0.58f}};
        static const bb::Sprite special{"box_special", {0.58f, 0.58f}};
        const bb::Sprite* kinds[3] = {&normal, &circle, &special};
        for (int i = 0; i < 80; ++i) {
            int col = i % 7, line = i / 7;
            Vec2 at{0.62f * static_cast<float>(col) - 1.86f, 2.85f - 0.65f * static_cast<float>(line)};
            GameObject* box = engine.CreateObject("box");
            box->transform().SetPosition(Vec3{at.x, at.y, 0});
            Sprite(*kinds[i % 3], at, 11, box);
            GameObject* label = engine.CreateObject("textP_hp", box);
            auto* t = label->AddComponent<Text>();
            t->SetFontSize(0.24f);
            t->SetText(FormatN0(static_cast<long long>(1000 + i * 37)));
        }
        // 300 balls spread over the field.
        for (int i = 0; i < 300; ++i) {
            float x = -2.1f + 4.2f * static_cast<float>((i * 37) % 300) / 300.0f;
            float y = -3.8f + 7.0f * static_cast<float>((i * 91) % 300) / 300.0f;
            Sprite(art::Ball(), {x, y}, 20);
        }
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
        Label(Ui(canvas, {0.5f, 0.05f}, {400, 110}, Color::Clear()), "1,234", 96);
        Label(Ui(canvas, {0.85f, 0.05f}, {300, 80}, Color::Clear()), "12,345", 56);
        // A popup: dimmer, card, title and three pill buttons.
        GameObject* popup = engine.CreateObject("popup", canvas);
        popup->AddComponent<RectTransform>()->Stretch();
        popup->AddComponent<CanvasGroup>();
        Ui(popup, {0.5f, 0.5f}, {1080, 1920}, Color{0, 0, 0, 0.7f});
        GameObject* card = Ui(popup, {0.5f, 0.5f}, {900, 1000}, Color::Hex(0x1c2550), 60);
        Label(Ui(card, {0.5f, 0.15f}, {800, 120}, Color::Clear()), "CHOOSE A BALL", 72);
        for (int i = 0; i < 3; ++i) {
            GameObject* b =
                Ui(card, {0.5f, 0.4f + 0.2f * static_cast<float>(i)}, {600, 150}, Color::Hex(0x2ec4b6), 75);
            Label(b, FormatTimesPlain(i + 2), 64);
        }
    }
};

void BM_DrawFullField(benchmark::State& state) {
    FieldScene scene;
    SoftwareRenderer renderer(GameArt(), scene.engine.stage(), scene.services.resourceRoot,
                              scene.engine.log());
    const int width = static_cast<int>(state.range(0));
    if (!renderer.Resize(width, width * 16 / 9)) {
        state.SkipWithError("no drawing surface");
        return;
    }
    for (int i = 0; i < 10; ++i)
        renderer.DrawFrame(scene.engine); // warm-up: labels made, lists at their working size
    renderer.Flush();
    const uint64_t labelsBefore = renderer.labels().renders();
    const uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        renderer.DrawFrame(scene.engine);
        renderer.Flush();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - allocationsBefore) / frames;
    state.counters["labels_made_per_frame"] =
        static_cast<double>(renderer.labels().renders() - labelsBefore) / frames;
    // Share of the 16.7 ms frame budget spent drawing.
    state.counters["budget_share"] =
        benchmark::Counter(frames / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawFullField)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bb::bench
