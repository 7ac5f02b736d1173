/*
 * Covers two edges of the preference store: something other than a regular file at its path, and
 * stored values outside the range a caller accepts. The first group puts a pipe, link or folder at
 * the path, opens a store, and uses the path named in the log to find where the object was moved.
 * The second group writes JSON by hand or through the setters, and compares the value read with
 * the number of log lines. Both depend on a log capture that is started before the store call
 * being observed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/io/File.h"
#include "platform/prefs/PrefStore.h"
#include "tests/platform/io/TempFolder.h"

namespace engine::prefs {
namespace {

using io::testing::TempFolder;

// The path a "kept it as PATH and" log line names.
std::string AsidePath(const core::LogCapture& capture) {
    // The search text is 11 characters long, so the path begins at + 11 and ends at the next
    // space; a folder path containing a space would be cut short. Without a later space the rest
    // of the line is taken, and without a match the result is empty.
    for (const core::LogLine& line : capture.Lines()) {
        const std::size_t at = line.text.find("kept it as ");
        if (at == std::string::npos) continue;
        const std::size_t start = at + 11;
        return line.text.substr(start, line.text.find(' ', start) - start);
    }
    return {};
}

// One kind of object to place at the store's path: how to create it, and how to tell that it
// survived being moved.
struct NotAFile {
    const char* kind;  // as the log line says it
    std::function<void(const std::string& path, const TempFolder& folder)> make;
    // True when what was set aside is still what was made.
    std::function<bool(const std::string& aside, const TempFolder& folder)> intact;
};

mode_t TypeAt(const std::string& path) {
    // Uses lstat so that a link is reported as a link and not as what it points to. A result of 0
    // means nothing was found at the path, which is how the tests check that it is free.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

std::string LinkTarget(const std::string& path) {
    char target[PATH_MAX] = {};
    // The call adds no terminator, so the text is built from the returned length. Failure gives an
    // empty string, which matches no expected target.
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

// The assertions in these lambdas return from the lambda only, so the test goes on after a failed
// setup.
const NotAFile kNotFiles[] = {
    {"a named pipe",
     [](const std::string& path, const TempFolder&) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
     [](const std::string& aside, const TempFolder&) { return TypeAt(aside) == S_IFIFO; }},
    {"a link to a device",
     [](const std::string& path, const TempFolder&) {
         // This device never reaches an end, so a store that followed the link and read it would
         // not finish.
         ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
     },
     [](const std::string& aside, const TempFolder&) { return LinkTarget(aside) == "/dev/zero"; }},
    {"a dangling link",
     [](const std::string& path, const TempFolder& folder) {
         ASSERT_EQ(::symlink((folder / "gone.json").c_str(), path.c_str()), 0);
     },
     [](const std::string& aside, const TempFolder& folder) {
         return LinkTarget(aside) == folder / "gone.json";
     }},
    {"a link to a file",
     [](const std::string& path, const TempFolder& folder) {
         // The linked file is valid and holds a Score, so the test notices if the store reads
         // through the link, and the intact check notices if it writes through it.
         ASSERT_TRUE(io::File::WriteAllText(folder / "elsewhere.json", "{\"Score\": 5}"));
         ASSERT_EQ(::symlink((folder / "elsewhere.json").c_str(), path.c_str()), 0);
     },
     [](const std::string& aside, const TempFolder& folder) {
         return LinkTarget(aside) == folder / "elsewhere.json" &&
                io::File::ReadAllText(folder / "elsewhere.json") == "{\"Score\": 5}";
     }},
    {"a folder",
     [](const std::string& path, const TempFolder&) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); },
     [](const std::string& aside, const TempFolder&) { return TypeAt(aside) == S_IFDIR; }},
};

// Only a regular file is read or replaced: anything else at the path is set aside with one
// line, the store starts empty, and the first change writes a real file in its place.
TEST(PrefStoreNotAFile, IsSetAsideNeverReadOrReplaced) {
    for (const NotAFile& c : kNotFiles) {
        SCOPED_TRACE(c.kind);
        TempFolder folder;
        const std::string path = folder / "prefs.json";
        c.make(path, folder);
        // Started after the object is made and before the store opens, so the single line expected
        // comes from opening.
        core::LogCapture capture;
        PrefStore store(path);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_NE(capture.Lines()[0].text.find(path + " is " + c.kind + ", not a file"),
                  std::string::npos)
            << capture.Lines()[0].text;
        const std::string aside = AsidePath(capture);
        ASSERT_FALSE(aside.empty());
        // For the link to a file this shows that the 5 behind it was not read.
        EXPECT_FALSE(store.HasKey("Score"));
        EXPECT_EQ(TypeAt(path), 0u) << "the path is free again";

        store.SetInt("Score", 9);
        EXPECT_EQ(TypeAt(path), static_cast<mode_t>(S_IFREG));
        EXPECT_EQ(PrefStore(path).GetInt("Score"), 9);
        // Checked after the write, so a save that went through the link or touched the moved
        // object would show.
        EXPECT_TRUE(c.intact(aside, folder)) << aside;
    }
}

// Something put in the file's place while the store is open is set aside at the next change.
TEST(PrefStoreNotAFile, ThatAppearsLaterIsSetAsideAtTheNextChange) {
    TempFolder folder;
    const std::string path = folder / "prefs.json";
    PrefStore store(path);
    store.SetInt("Score", 1);
    // The open store still holds its values in memory, so the pipe is noticed only when the next
    // change is saved.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    core::LogCapture capture;
    store.SetInt("Score", 2);
    EXPECT_TRUE(capture.Contains("is a named pipe, not a file; kept it as"));
    EXPECT_EQ(TypeAt(AsidePath(capture)), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(PrefStore(path).GetInt("Score"), 2);
}

// One stored value, the number it should read as, and whether reading it should be logged.
struct RangeCase {
    const char* stored;  // the JSON value written by hand, or nullptr for no key
    int expected;
    bool logged;
};

// Read as a balance: 0..INT_MAX, default 0.
TEST(PrefStoreIntInRange, ClampsNumbersAndLogsEachBadValueOnce) {
    // Numbers outside the range go to the nearer bound, so -5 gives 0 and 3000000000 gives
    // INT_MAX. A fraction is rounded, 12.6 to 13, and logged. A value that is not a number gives
    // the default, even the text "12". A missing key gives the default silently.
    const RangeCase cases[] = {
        {nullptr, 0, false},
        {"70", 70, false},
        {"0", 0, false},
        {"-5", 0, true},
        {"1e308", INT_MAX, true},
        {"-1e308", 0, true},
        {"3000000000", INT_MAX, true},
        {"12.6", 13, true},
        {"\"abc\"", 0, true},
        {"\"12\"", 0, true},
        {"null", 0, true},
        {"[3]", 0, true},
        {"true", 0, true},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "(missing)");
        TempFolder folder;
        const std::string path = folder / "prefs.json";
        ASSERT_TRUE(io::File::WriteAllText(
            path, c.stored != nullptr ? std::string("{\"Score\": ") + c.stored + "}" : "{}"));
        core::LogCapture capture;
        PrefStore store(path);
        EXPECT_EQ(store.GetIntInRange("Score", 0, INT_MAX, 0), c.expected);
        // Read a second time so that the count below proves that a bad value is logged once and
        // not at each read.
        EXPECT_EQ(store.GetIntInRange("Score", 0, INT_MAX, 0), c.expected);
        EXPECT_EQ(capture.Count("\"Score\" holds"), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_TRUE(capture.Contains("; read as " + std::to_string(c.expected)));
        }
        // The stored value is left as it was: reading never writes.
        EXPECT_EQ(io::File::ReadAllText(path).value_or("").find("Score") != std::string::npos,
                  c.stored != nullptr);
    }
}

TEST(PrefStoreIntInRange, ABadValueWrittenAgainIsLoggedAgain) {
    TempFolder folder;
    PrefStore store(folder / "prefs.json");
    core::LogCapture capture;
    store.SetInt("Level", 40);
    // 40 is above 30 and is logged; the repeated read is silent. Storing -2 is a new bad value and
    // is logged again, while 7 is in range, which makes the 2 lines expected at the end.
    EXPECT_EQ(store.GetIntInRange("Level", 1, 30, 1), 30);
    EXPECT_EQ(store.GetIntInRange("Level", 1, 30, 1), 30);
    store.SetInt("Level", -2);
    EXPECT_EQ(store.GetIntInRange("Level", 1, 30, 1), 1);
    store.SetInt("Level", 7);
    EXPECT_EQ(store.GetIntInRange("Level", 1, 30, 1), 7);
    EXPECT_EQ(capture.Count("\"Level\" holds"), 2u);
}

}  // namespace
}  // namespace engine::prefs
