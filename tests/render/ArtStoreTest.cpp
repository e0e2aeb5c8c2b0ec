// A store that reads while the frames go on (the page's IndexedDB): the first frame is never held
// for it, and what it brings late is taken for every picture not painted yet, never painted over
// and never written back; a late entry that is damaged or missing leaves the painting to go on and
// keeps the result.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/DebugLog.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/ArtStore.h"
#include "platform/render/PictureSet.h"
#include "scene/Art.h"
#include "scene/SceneLayout.h"

namespace bb::test {
namespace {

/// Holds one entry, made of the pictures of a whole painting, and hands it over once `arrived`.
struct LateStore : ArtStore {
    bool arrived = false;
    bool asked = false;
    enum class Entry { Whole, Missing, Garbled } entry = Entry::Whole;
    std::vector<PixelBuffer> pixels;
    int saves = 0;

    bool Arrived(const Viewport&) override {
        asked = true;
        return arrived;
    }
    Read Load(const Viewport&, std::vector<std::unique_ptr<Picture>>& pictures, std::string& why) override {
        if (entry == Entry::Missing) return Read::Missing;
        for (size_t i = 0; i < pictures.size(); ++i)
            pictures[i]->image.pixels = pixels[i];
        if (entry == Entry::Garbled) {
            for (auto& p : pictures)
                for (uint32_t& word : p->image.pixels)
                    word = ~word;
            why = "the checksum does not match";
            return Read::Damaged;
        }
        return Read::Loaded;
    }
    void Save(const Viewport&, const std::vector<const Picture*>&) override { ++saves; }
    std::string Name(const Viewport&) const override { return "late"; }
};

/// The first scale of a page: painted as the frames ask, the rest between or behind them.
struct Page {
    DebugLog log;
    PictureSet whole{GameArt(), log};
    PictureSet lazy{GameArt(), log};
    LateStore* store = nullptr;
    const Viewport screen = Viewport::Fit(540, 960, layout::kStage);

    explicit Page(LateStore::Entry entry) {
        whole.Rebuild(screen);
        auto late = std::make_unique<LateStore>();
        late->entry = entry;
        for (const ArtLibrary::Entry& e : GameArt().entries())
            late->pixels.push_back(whole.Get(e.sprite)->image.pixels);
        store = late.get();
        lazy.SetStore(std::move(late));
        lazy.SetPaintInBackground(true);
    }
    /// A frame that shows the background.
    void Frame() {
        lazy.Poll();
        lazy.Get(GameArt().Find("background")->sprite);
    }
    bool Same() {
        for (const ArtLibrary::Entry& e : GameArt().entries())
            if (lazy.Get(e.sprite)->image.pixels != whole.Get(e.sprite)->image.pixels) return false;
        return true;
    }
};

TEST(ArtStore, AnEntryThatArrivesLateIsTakenForWhatIsNotPaintedYet) {
    const size_t n = GameArt().entries().size();
    struct Case {
        const char* what;
        int framesBefore; // frames drawn before the entry arrives
        uint64_t paints;  // pictures painted in all
    } cases[] = {
        {"before the first frame", 0, 0},
        {"after the first frame, which painted the background", 1, 1},
    };
    for (const Case& c : cases) {
        Page page(LateStore::Entry::Whole);
        page.lazy.Rebuild(page.screen);
        EXPECT_TRUE(page.store->asked) << c.what;
        EXPECT_TRUE(page.lazy.paintingRest()) << c.what << ": the frames do not wait for the store";
        for (int f = 0; f < c.framesBefore; ++f)
            page.Frame();
        page.store->arrived = true;
        page.Frame();
        EXPECT_FALSE(page.lazy.paintingRest()) << c.what << ": nothing left to paint";
        EXPECT_EQ(page.lazy.paints(), c.paints) << c.what;
        EXPECT_EQ(page.lazy.taken(), n - c.paints) << c.what;
        EXPECT_TRUE(page.Same()) << c.what;
        EXPECT_EQ(page.store->saves, 0) << c.what << ": what was taken is not written back";
        EXPECT_TRUE(page.log.Lines().empty()) << c.what;
    }
}

TEST(ArtStore, ALateEntryThatIsMissingOrDamagedLeavesThePaintingToGoOnAndKeepsIt) {
    const size_t n = GameArt().entries().size();
    for (LateStore::Entry entry : {LateStore::Entry::Missing, LateStore::Entry::Garbled}) {
        const bool damaged = entry == LateStore::Entry::Garbled;
        Page page(entry);
        page.lazy.Rebuild(page.screen);
        page.Frame();
        page.store->arrived = true;
        // Painted behind the frames (natively on a worker, on the page between frames).
        for (int f = 0; f < 10000 && page.lazy.paintingRest(); ++f) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            page.Frame();
        }
        ASSERT_FALSE(page.lazy.paintingRest());
        EXPECT_EQ(page.lazy.paints(), n) << damaged;
        EXPECT_EQ(page.lazy.taken(), 0u) << damaged;
        EXPECT_TRUE(page.Same()) << damaged << ": nothing of a damaged entry is drawn";
        EXPECT_EQ(page.store->saves, 1) << damaged << ": the painted art is kept";
        ASSERT_EQ(page.log.Lines().size(), damaged ? 1u : 0u);
        if (damaged) {
            EXPECT_NE(page.log.Lines()[0].find("damaged (the checksum"), std::string::npos)
                << page.log.Lines()[0];
        }
    }
}

} // namespace
} // namespace bb::test
