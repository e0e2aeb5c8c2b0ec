// The painted art kept in the data folder: the next start at the same size reads it instead of
// painting, the pictures are the same either way, and a damaged file is painted over with one line
// in the log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/DebugLog.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/PictureSet.h"
#include "scene/Art.h"
#include "scene/SceneLayout.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

// Expects a single file: with several, the last one listed wins, in no fixed order. An empty
// folder gives an empty string.
std::string OnlyCacheFile(const std::string& folder) {
    std::string found;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        found = e.path().string();
    return found;
}

/// True when every sprite of the art has the same pixels in both sets.
bool SamePictures(PictureSet& a, PictureSet& b) {
    for (const ArtLibrary::Entry& e : GameArt().entries()) {
        const Picture* pa = a.Get(e.sprite);
        const Picture* pb = b.Get(e.sprite);
        // A picture missing from either set counts as a difference, so two empty sets do not pass
        // as equal.
        if (!pa || !pb || pa->image.pixels != pb->image.pixels) return false;
    }
    return true;
}

TEST(ArtCache, TheNextStartReadsTheArtAndADamagedFileIsPaintedOver) {
    TempDir dir;
    const std::string folder = dir.File("art-cache");
    const Viewport screen = Viewport::Fit(540, 960, layout::kStage);
    DebugLog log;

    PictureSet first(GameArt(), log);
    // The folder has to be set before Rebuild, which is where the art is read or painted.
    first.SetCacheFolder(folder);
    first.Rebuild(screen);
    EXPECT_EQ(first.paints(), GameArt().entries().size()) << "nothing kept yet: everything painted";
    const std::string file = OnlyCacheFile(folder);
    ASSERT_FALSE(file.empty()) << "the painted art is written to the folder";

    PictureSet second(GameArt(), log);
    second.SetCacheFolder(folder);
    second.Rebuild(screen);
    EXPECT_EQ(second.paints(), 0u) << "the same size again: read, not painted";
    EXPECT_TRUE(SamePictures(first, second));
    // Neither the empty folder of the first start nor the clean read of the second is worth a log
    // line.
    EXPECT_TRUE(log.Lines().empty());

    // The lambdas capture nothing, so they convert to plain function pointers.
    struct Damage {
        const char* what;
        void (*apply)(const std::string& path);
    } damages[] = {
        {"cut short",
         [](const std::string& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2); }},
        {"a flipped byte",
         [](const std::string& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             const auto at = static_cast<std::streamoff>(std::filesystem::file_size(p) / 3);
             f.seekg(at);
             const char c = static_cast<char>(f.get());
             // Reading moved the position on by one, so go back to overwrite the same byte; a file
             // stream also needs a seek between a read and a write. Inverting all the bits
             // guarantees a changed byte.
             f.seekp(at);
             f.put(static_cast<char>(~c));
         }},
        {"not ours at all", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "hello"; }},
    };
    // Each round damages the file that the round before wrote anew, at the same path. A repair
    // that failed or went to another name would spoil the later rounds as well.
    for (const Damage& d : damages) {
        d.apply(file);
        // Leaves only this round's messages for the count below.
        log.Clear();
        PictureSet again(GameArt(), log);
        again.SetCacheFolder(folder);
        again.Rebuild(screen);
        EXPECT_EQ(again.paints(), GameArt().entries().size()) << d.what << ": painted again";
        EXPECT_TRUE(SamePictures(first, again)) << d.what;
        ASSERT_EQ(log.Lines().size(), 1u) << d.what;
        EXPECT_NE(log.Lines()[0].find("damaged"), std::string::npos) << log.Lines()[0];

        // A fourth kind of start: it reads what the previous set wrote after painting, which shows
        // the damage is paid for once.
        PictureSet repaired(GameArt(), log);
        repaired.SetCacheFolder(folder);
        repaired.Rebuild(screen);
        EXPECT_EQ(repaired.paints(), 0u) << d.what << ": the file was written anew";
    }
}

// A drag of the window's edge asks for a new size every frame: none of them waits for the one
// being painted, and only the latest is painted next.
TEST(PictureSet, ASizeAskedForWhileAnotherIsPaintedWaitsForItAndTheLatestWins) {
    DebugLog log;
    PictureSet set(GameArt(), log);
    set.SetPaintInBackground(true);
    const Viewport first = Viewport::Fit(540, 960, layout::kStage);
    const Viewport second = Viewport::Fit(720, 1280, layout::kStage);
    const Viewport third = Viewport::Fit(1080, 1920, layout::kStage);
    set.Rebuild(first); // nothing at hand yet: painted at once
    set.Rebuild(second);
    ASSERT_TRUE(set.painting());
    const uint64_t held = set.holds();
    set.Rebuild(Viewport::Fit(600, 1066, layout::kStage));
    set.Rebuild(third);
    EXPECT_EQ(set.pixelsPerUnit(), first.pixelsPerUnit)
        << "the frame asking for another size goes on with the art it has";
    auto waitForNext = [&set] {
        for (int i = 0; i < 10000 && !set.ready(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return set.Poll();
    };
    ASSERT_TRUE(waitForNext());
    EXPECT_EQ(set.pixelsPerUnit(), second.pixelsPerUnit);
    EXPECT_TRUE(set.painting()) << "the latest size asked for is painted next";
    ASSERT_TRUE(waitForNext());
    EXPECT_EQ(set.pixelsPerUnit(), third.pixelsPerUnit);
    EXPECT_FALSE(set.painting()) << "the size asked for in between is never painted";
    set.Rebuild(first);
    EXPECT_EQ(set.pixelsPerUnit(), first.pixelsPerUnit) << "a kept size is taken at once";
    EXPECT_EQ(set.holds(), held) << "no size asked for while another was painted held its frame";
}

TEST(ArtCache, ANameThatIsNotAFileIsPaintedAroundAndLeftAsItIs) {
    TempDir dir;
    const std::string folder = dir.File("art-cache");
    const Viewport screen = Viewport::Fit(540, 960, layout::kStage);
    DebugLog log;
    {
        PictureSet first(GameArt(), log);
        first.SetCacheFolder(folder);
        first.Rebuild(screen);
    }
    const std::string file = OnlyCacheFile(folder);
    for (const char* kind : {"pipe", "zero"}) {
        std::filesystem::remove(file);
        if (std::string(kind) == "pipe")
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink("/dev/zero", file);
        log.Clear();
        PictureSet again(GameArt(), log);
        again.SetCacheFolder(folder);
        again.Rebuild(screen); // a pipe used to hold this for ever
        EXPECT_EQ(again.paints(), GameArt().entries().size()) << kind;
        ASSERT_EQ(log.Lines().size(), 1u) << kind;
        EXPECT_NE(log.Lines()[0].find("cannot be read (it is a"), std::string::npos) << log.Lines()[0];
        EXPECT_EQ(std::filesystem::is_fifo(std::filesystem::symlink_status(file)),
                  std::string(kind) == "pipe");
        EXPECT_EQ(std::filesystem::is_symlink(file), std::string(kind) == "zero") << "not written over";
    }
}

// A window's first size with nothing kept: no picture is painted before a frame asks for it, each
// asked for is the finished one, the rest is painted behind the frames from the second on, every
// picture once, and then the file is written for the next start.
TEST(ArtCache, AFirstSizeWithNothingKeptIsPaintedAsAskedThenBehindTheFramesThenKept) {
    TempDir dir;
    const std::string folder = dir.File("art-cache");
    const Viewport screen = Viewport::Fit(540, 960, layout::kStage);
    DebugLog log;
    PictureSet whole(GameArt(), log);
    whole.Rebuild(screen);

    PictureSet lazy(GameArt(), log);
    lazy.SetCacheFolder(folder);
    lazy.SetPaintInBackground(true);
    lazy.Rebuild(screen);
    EXPECT_TRUE(lazy.paintingRest());
    EXPECT_FALSE(lazy.painting()) << "frames draw at this size, not a last size's art";
    EXPECT_EQ(lazy.paints(), 0u);
    lazy.Poll(); // the first frame
    const ArtLibrary::Entry* background = GameArt().Find("background");
    ASSERT_NE(background, nullptr);
    const Picture* asked = lazy.Get(background->sprite);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->image.pixels, whole.Get(background->sprite)->image.pixels);
    EXPECT_EQ(lazy.paints(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder)) << "nothing written before the rest is painted";

    lazy.Poll(); // the second frame starts the rest; this frame asks for everything meanwhile
    EXPECT_TRUE(SamePictures(whole, lazy));
    for (int frame = 0; frame < 1000 && lazy.paintingRest(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lazy.Poll();
    }
    ASSERT_FALSE(lazy.paintingRest()) << "the rest was not painted within 10 s";
    EXPECT_EQ(lazy.paints(), GameArt().entries().size()) << "every picture painted once";
    EXPECT_TRUE(SamePictures(whole, lazy));

    PictureSet next(GameArt(), log);
    next.SetCacheFolder(folder);
    next.SetPaintInBackground(true);
    next.Rebuild(screen);
    EXPECT_FALSE(next.paintingRest());
    EXPECT_EQ(next.paints(), 0u) << "the next start reads the file";
    EXPECT_TRUE(SamePictures(whole, next));
    EXPECT_TRUE(log.Lines().empty());
}

// A resize before the rest is painted (or before the second frame) finishes it first.
TEST(ArtCache, AResizeBeforeTheRestIsPaintedFinishesItFirst) {
    TempDir dir;
    const std::string folder = dir.File("art-cache");
    DebugLog log;
    PictureSet lazy(GameArt(), log);
    lazy.SetCacheFolder(folder);
    lazy.SetPaintInBackground(true);
    lazy.Rebuild(Viewport::Fit(540, 960, layout::kStage));
    lazy.Poll();
    lazy.Rebuild(Viewport::Fit(600, 1000, layout::kStage));
    EXPECT_FALSE(lazy.paintingRest());
    EXPECT_EQ(lazy.holds(), 1u) << "the frame that finished the rest is counted as held";
    EXPECT_FALSE(OnlyCacheFile(folder).empty()) << "the first size's art is kept";
    lazy.Rebuild(Viewport::Fit(540, 960, layout::kStage)); // the first size again, at once
    PictureSet whole(GameArt(), log);
    whole.Rebuild(Viewport::Fit(540, 960, layout::kStage));
    EXPECT_TRUE(SamePictures(whole, lazy));
}

} // namespace
} // namespace bb::test
