// Checked reads and writes of the game's files: full disks, folders in the way, planted links.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/FileIo.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

namespace fs = std::filesystem;

// Reads the name itself with lstat, so a link reports its own bits and not its target's. A failed
// lstat gives 0, which matches none of the modes expected below, so a missing file fails the
// comparison.
unsigned Mode(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 0777u) : 0u;
}

TEST(FileIo, ReplaceWritesOwnerOnlyAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.File("board.json");
    std::string why;
    ASSERT_TRUE(FileIo::Replace(path, "old", why)) << why;
    // The second call runs over an existing file, so the checks below hold for an overwrite as
    // well as for a first write.
    ASSERT_TRUE(FileIo::Replace(path, "new", why)) << why;
    EXPECT_EQ(FileBytes(path), "new");
    EXPECT_EQ(Mode(path), 0600u);
    // Counts the folder's entries: 1 means board.json is alone, with nothing left over from either
    // write.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(FileIo, ReplaceNeverWritesThroughALink) {
    TempDir dir;
    const std::string victim = dir.File("victim");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(victim) << "keep";
    const std::string path = dir.File("board.json");
    // Links planted under the file's own name and under the temporary name an older build used.
    fs::create_symlink(victim, path);
    fs::create_symlink(victim, path + ".tmp");
    std::string why;
    ASSERT_TRUE(FileIo::Replace(path, "board", why)) << why;
    // Reading `path` alone could not tell a replaced link from one written through, since both
    // would show "board". The untouched victim and the is_symlink check make the difference.
    EXPECT_EQ(FileBytes(victim), "keep");
    EXPECT_FALSE(fs::is_symlink(path)) << "the link itself is replaced by the new file";
    EXPECT_EQ(FileBytes(path), "board");
}

TEST(FileIo, FailedWritesAreErrorsAndKeepTheOldFile) {
    TempDir dir;
    std::string why;
    EXPECT_FALSE(FileIo::Replace(dir.File("no/such/folder/board.json"), "x", why));
    EXPECT_FALSE(why.empty());

    why.clear();
    // Linux's /dev/full opens normally and then fails each write with ENOSPC, so the error appears
    // only after a successful open. The 3 is the byte count of "png".
    EXPECT_FALSE(FileIo::Write("/dev/full", "png", 3, why)) << "a full disk must not pass for a written file";
    EXPECT_EQ(why, "No space left on device");

    // A folder in the way: the rename fails, the folder and what is in it stay, no temporary is left.
    const std::string path = dir.File("board.json");
    fs::create_directory(path);
    std::ofstream(path + "/inside") << "kept";
    // `why` still holds the text of the failure before; without clearing it, the non-empty check
    // below would pass on that old text.
    why.clear();
    EXPECT_FALSE(FileIo::Replace(path, "new", why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(FileBytes(path + "/inside"), "kept");
    // The iterator does not descend, so `inside` is not counted: the one entry is the folder
    // board.json itself.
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
    // The target is an ordinary file that could be appended to, so the refusal comes from the link
    // alone. ReadAll differs here: it follows a link to a regular file.
    fs::create_symlink(victim, dir.File("linked.jsonl"));
    EXPECT_FALSE(FileIo::Append(dir.File("linked.jsonl"), "x\n", why));
    EXPECT_EQ(FileBytes(victim), "keep");
}

TEST(FileIo, ReadAllTellsMissingFromUnreadable) {
    TempDir dir;
    std::string bytes, why;
    EXPECT_EQ(FileIo::ReadAll(dir.File("none"), bytes, why), FileIo::Read::Missing);
    EXPECT_EQ(FileIo::ReadAll(dir.path(), bytes, why), FileIo::Read::Failed);
    EXPECT_EQ(why, "it is a folder");
    // The length is given because a string built from the bare literal would end at the zero byte
    // and hold just "a". The read must return all 3 bytes.
    std::ofstream(dir.File("f"), std::ios::binary) << std::string("a\0b", 3);
    ASSERT_EQ(FileIo::ReadAll(dir.File("f"), bytes, why), FileIo::Read::Ok);
    EXPECT_EQ(bytes, std::string("a\0b", 3));
}

/// Names that are not data files, each made in `dir` under `name`; `why` is the reason ReadAll gives.
struct NotAFile {
    const char* label;
    // Returns void because gtest's ASSERT macros need that. A failed ASSERT inside leaves just
    // this function, and the loop that called it goes on.
    std::function<void(const std::string& path)> make;
    const char* why;
};

std::vector<NotAFile> NotFiles() {
    return {
        {"NamedPipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "it is a named pipe"},
        {"LinkToDevZero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "it is a device"},
        {"Folder", [](const std::string& p) { fs::create_directory(p); }, "it is a folder"},
        // Sparse: a megabyte and one byte that take no room on the disk.
        {"OverAMegabyte",
         [](const std::string& p) {
             // resize_file needs a file that exists, so an empty one is made first. Growing it to
             // 1048576 + 1 bytes puts it one byte over the default bound.
             std::ofstream(p).close();
             fs::resize_file(p, FileIo::kMaxDataFile + 1);
         },
         "it is 1048577 bytes, more than 1048576"},
        {"Socket",
         [](const std::string& p) {
             // bind creates the name in the file system, and closing the descriptor does not
             // remove it. ReadAll therefore meets a socket file that nobody serves.
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             // Copies at most one byte less than the array holds; the last byte stays zero from
             // the `{}` above and ends the string.
             std::strncpy(addr.sun_path, p.c_str(), sizeof addr.sun_path - 1);
             ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << p;
             ::close(s);
         },
         "it is a socket"},
    };
}

TEST(FileIo, ReadAllRefusesWhatIsNotADataFileAtOnceAndLeavesIt) {
    for (const NotAFile& kind : NotFiles()) {
        TempDir dir;
        const std::string path = dir.File("settings.json");
        kind.make(path);
        // symlink_status looks at the name without following it, so LinkToDevZero must still be a
        // link afterwards, although ReadAll's reason speaks of the device behind it.
        const auto before = fs::symlink_status(path).type();
        // Filled beforehand so that the empty check below proves a failed read clears the caller's
        // buffer and does not merely leave it alone.
        std::string bytes = "stale", why;
        // A pipe nobody writes to would hold a blocking open for ever: this returns at once.
        EXPECT_EQ(FileIo::ReadAll(path, bytes, why), FileIo::Read::Failed) << kind.label;
        EXPECT_EQ(why, kind.why) << kind.label;
        EXPECT_TRUE(bytes.empty()) << kind.label;
        EXPECT_EQ(fs::symlink_status(path).type(), before) << kind.label << ": left as it is";
    }
}

TEST(FileIo, TheBoundIsTheCallersAndAFileAtItIsRead) {
    TempDir dir;
    const std::string path = dir.File("board.json");
    std::ofstream(path, std::ios::binary) << std::string(100, 'x');
    std::string bytes, why;
    // The bound is inclusive: 100 bytes pass under a bound of 100 and fail under 99. Calls that
    // leave the argument out use the default bound.
    EXPECT_EQ(FileIo::ReadAll(path, bytes, why, 100), FileIo::Read::Ok);
    EXPECT_EQ(bytes.size(), 100u);
    EXPECT_EQ(FileIo::ReadAll(path, bytes, why, 99), FileIo::Read::Failed);
    EXPECT_EQ(why, "it is 100 bytes, more than 99");
    // A link to a regular file is read: a player may keep the file elsewhere.
    fs::create_symlink(path, dir.File("linked.json"));
    EXPECT_EQ(FileIo::ReadAll(dir.File("linked.json"), bytes, why), FileIo::Read::Ok);
    // A folder in the path is no file either, and no crash.
    EXPECT_EQ(FileIo::ReadAll(path + "/inside", bytes, why), FileIo::Read::Failed);
}

TEST(FileIo, AppendNeverWaitsOnAPipeWithOrWithoutAReader) {
    TempDir dir;
    const std::string pipe = dir.File("analytics.jsonl");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string why;
    EXPECT_FALSE(FileIo::Append(pipe, "x\n", why)) << "no reader: a blocking open would wait for one";
    // O_NONBLOCK lets the read end open at once with no writer. It must come after the first
    // Append, which needs a pipe without a reader; from here on an open for writing could succeed,
    // so the refusal has to come from the kind of file.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    why.clear();
    EXPECT_FALSE(FileIo::Append(pipe, "x\n", why)) << "a reader that never reads would fill the pipe";
    EXPECT_EQ(why, "it is a named pipe");
    char c;
    // An empty pipe gives 0 when no writer has it open and -1 when one does, so both pass; 1 would
    // mean that a byte got through.
    EXPECT_LE(::read(reader, &c, 1), 0) << "nothing was written into the pipe";
    ::close(reader);
    EXPECT_FALSE(FileIo::Append("/dev/null", "x\n", why)) << "a device is no log";
}

TEST(FileIo, MakeFoldersMakesEveryMissingLevelOwnerOnly) {
    TempDir dir;
    const std::string existing = dir.File("existing");
    fs::create_directory(existing);
    // Sets 0700 + 0040 + 0010 = 0750, which differs from the 0700 of new folders, so a changed
    // mode on the existing folder would show.
    fs::permissions(existing, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // The umask belongs to the whole process. Under 022 a folder asked for with 0777 would come
    // out as 0755, so the 0700 expected below cannot be the umask's doing.
    const mode_t old = ::umask(022);
    std::string why;
    // The result is kept, not asserted at once, because a failed ASSERT would return before the
    // old umask is restored and later tests would inherit this one. The doubled slash must not
    // count as a level of its own.
    const bool made = FileIo::MakeFolders(existing + "/a/b//c", why);
    ::umask(old);
    ASSERT_TRUE(made) << why;
    for (const char* level : {"/a", "/a/b", "/a/b/c"})
        EXPECT_EQ(Mode(existing + level), 0700u) << level;
    EXPECT_EQ(Mode(existing), 0750u) << "a folder that was there keeps its permissions";
    EXPECT_TRUE(FileIo::MakeFolders(existing + "/a/b/c", why)) << "made already is fine";

    // A regular file stands where a parent folder is needed, so the failure comes from the path's
    // middle and not its last name.
    std::ofstream(dir.File("file")) << "x";
    why.clear();
    EXPECT_FALSE(FileIo::MakeFolders(dir.File("file") + "/sub", why));
    EXPECT_NE(why.find("is not a folder"), std::string::npos) << why;
}

TEST(FileIo, CreateOwnerOnlyMakesAnEmptyFileAndLeavesAnyNameThatExists) {
    TempDir dir;
    std::string why;
    const std::string path = dir.File("prefs.sqlite");
    ASSERT_TRUE(FileIo::CreateOwnerOnly(path, why)) << why;
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(fs::file_size(path), 0u);

    std::ofstream(path) << "kept";
    const std::string victim = dir.File("victim");
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, dir.File("linked"));
    // True here means that the name exists, not that this call made it. A caller cannot tell the
    // two apart from the result.
    EXPECT_TRUE(FileIo::CreateOwnerOnly(path, why));
    EXPECT_TRUE(FileIo::CreateOwnerOnly(dir.File("linked"), why));
    EXPECT_EQ(FileBytes(path), "kept");
    EXPECT_EQ(FileBytes(victim), "keep");
    EXPECT_TRUE(fs::is_symlink(dir.File("linked")));
}

TEST(FileIo, MoveAsideTakesTheFirstFreeNameAndNeverOverwritesAnEarlierOne) {
    TempDir dir;
    const std::string path = dir.File("leaderboard.json");
    std::ofstream(path + ".damaged-1") << "first";
    fs::create_symlink(dir.File("nowhere"), path + ".damaged-2"); // a dangling link holds its name too
    std::ofstream(path) << "third";
    std::string target, why;
    ASSERT_TRUE(FileIo::MoveAside(path, target, why)) << why;
    // Names 1 and 2 are taken, so 3 is the first free one. A test for existence that follows links
    // would call 2 free, because its link leads nowhere.
    EXPECT_EQ(target, path + ".damaged-3");
    EXPECT_EQ(FileBytes(target), "third");
    EXPECT_EQ(FileBytes(path + ".damaged-1"), "first");
    EXPECT_TRUE(fs::is_symlink(path + ".damaged-2"));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(FileIo::MoveAside(path, target, why)) << "nothing to move";
}

} // namespace
} // namespace bb::test
