// Checked reads and writes of the game's files: full disks, folders in the way, planted links.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/FileIo.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

namespace fs = std::filesystem;

// Uses lstat so that a link is reported as itself and not as its target. The mask keeps only the
// permission bits, and a path that cannot be examined gives 0.
unsigned Mode(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 0777u) : 0u;
}

TEST(FileIo, ReplaceWritesOwnerOnlyAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.File("board.json");
    std::string why;
    ASSERT_TRUE(FileIo::Replace(path, "old", why)) << why;
    // The second call covers a file that already exists; the mode check after it asks for read and
    // write by the owner alone.
    ASSERT_TRUE(FileIo::Replace(path, "new", why)) << why;
    EXPECT_EQ(FileBytes(path), "new");
    EXPECT_EQ(Mode(path), 0600u);
    // Counts the folder's entries: one means that only board.json is there.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(FileIo, ReplaceNeverWritesThroughALink) {
    TempDir dir;
    const std::string victim = dir.File("victim");
    std::ofstream(victim) << "keep";
    const std::string path = dir.File("board.json");
    // Links planted under the file's own name and under the temporary name an older build used.
    fs::create_symlink(victim, path);
    fs::create_symlink(victim, path + ".tmp");
    std::string why;
    // Opening either name for writing in the ordinary way would follow the link and overwrite the
    // victim, so its text shows which path was taken.
    ASSERT_TRUE(FileIo::Replace(path, "board", why)) << why;
    EXPECT_EQ(FileBytes(victim), "keep");
    EXPECT_FALSE(fs::is_symlink(path)) << "the link itself is replaced by the new file";
    EXPECT_EQ(FileBytes(path), "board");
}

TEST(FileIo, FailedWritesAreErrorsAndKeepTheOldFile) {
    TempDir dir;
    std::string why;
    // Replace does not create missing parent folders; it fails and gives a reason.
    EXPECT_FALSE(FileIo::Replace(dir.File("no/such/folder/board.json"), "x", why));
    EXPECT_FALSE(why.empty());

    why.clear();
    // Linux's /dev/full accepts an open but fails each write for lack of space, so the error
    // appears only if the result of writing or flushing is checked.
    EXPECT_FALSE(FileIo::Write("/dev/full", "png", 3, why)) << "a full disk must not pass for a written file";
    EXPECT_EQ(why, "No space left on device");

    // A folder in the way: the rename fails, the folder and what is in it stay, no temporary is left.
    const std::string path = dir.File("board.json");
    fs::create_directory(path);
    std::ofstream(path + "/inside") << "kept";
    why.clear();
    EXPECT_FALSE(FileIo::Replace(path, "new", why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(FileBytes(path + "/inside"), "kept");
    // The one entry is the folder itself; a second would be a temporary file left after the failed
    // rename.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(FileIo, AppendCreatesOwnerOnlyAndRefusesALink) {
    TempDir dir;
    const std::string log = dir.File("events.jsonl");
    std::string why;
    ASSERT_TRUE(FileIo::Append(log, "a\n", why)) << why;
    ASSERT_TRUE(FileIo::Append(log, "b\n", why)) << why;
    EXPECT_EQ(FileBytes(log), "a\nb\n");
    EXPECT_EQ(Mode(log), 0600u);

    const std::string victim = dir.File("victim");
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, dir.File("linked.jsonl"));
    // The link's target exists and could be written, so the refusal is due to the link alone.
    EXPECT_FALSE(FileIo::Append(dir.File("linked.jsonl"), "x\n", why));
    EXPECT_EQ(FileBytes(victim), "keep");
}

// A missing file is an ordinary answer and has its own result, while a path that exists but cannot
// be read is a failure with a reason.
TEST(FileIo, ReadAllTellsMissingFromUnreadable) {
    TempDir dir;
    std::string bytes, why;
    EXPECT_EQ(FileIo::ReadAll(dir.File("none"), bytes, why), FileIo::Read::Missing);
    EXPECT_EQ(FileIo::ReadAll(dir.path(), bytes, why), FileIo::Read::Failed);
    EXPECT_EQ(why, "it is a folder");
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // It shows that reading does not stop there either.
    std::ofstream(dir.File("f"), std::ios::binary) << std::string("a\0b", 3);
    ASSERT_EQ(FileIo::ReadAll(dir.File("f"), bytes, why), FileIo::Read::Ok);
    EXPECT_EQ(bytes, std::string("a\0b", 3));
}

} // namespace
} // namespace bb::test
