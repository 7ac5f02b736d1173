/*
 * Checks the everyday contract of PrefStore: typed values survive reopening, wrong types read as
 * defaults, and damaged files are moved aside instead of lost. Most tests change a store and then
 * open another on the same path, because only a fresh store shows what reached the disk. Changes
 * are saved as they are made, so no test needs Save except after a failed write. The tests that
 * damage or replace the file write it directly and then watch the log, the folder or the file's
 * text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/core/Log.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/prefs/PrefStore.h"
#include "tests/platform/io/TempFolder.h"

namespace engine::prefs {
namespace {

using io::testing::TempFolder;

class PrefStoreTest : public ::testing::Test {
protected:
    std::string PrefsPath() const { return m_folder / "prefs.json"; }
    std::vector<std::string> BrokenFiles() const {
        std::vector<std::string> broken;
        std::vector<std::string> files =
            io::Directory::ListFiles(m_folder.Path()).value_or(std::vector<std::string>{});
        for (const std::string& file : files) {
            if (file.find("prefs.json.broken-") != std::string::npos) {
                broken.push_back(file);
            }
        }
        return broken;
    }

    TempFolder m_folder;
};

TEST_F(PrefStoreTest, KeepsIntsFloatsAndStringsAcrossReopening) {
    {
        // The inner block destroys this store before the next one opens, so the values below can
        // come only from the file.
        PrefStore store(PrefsPath());
        store.SetInt("Coins", 120);
        store.SetInt("Low", INT_MIN);
        store.SetInt("High", INT_MAX);
        store.SetFloat("Volume", 0.1f);
        store.SetFloat("Whole", 3.0f);
        store.SetFloat("Tiny", FLT_MIN);
        store.SetFloat("Huge", -FLT_MAX);
        // JSON has no number for NaN or infinity, so these two have to be stored in another form
        // and still come back as floats.
        store.SetFloat("NotANumber", NAN);
        store.SetFloat("Endless", -INFINITY);
        store.SetString("UnlockedList", "3|7|");
        store.SetString("Empty", "");
        // Holds a two-byte UTF-8 character, quotes and a newline, the last two of which JSON must
        // escape.
        store.SetString("Accents", "Valid\xC3\xA9 \"quoted\"\n");
    }
    PrefStore store(PrefsPath());  // no Save: every change is already on disk
    EXPECT_EQ(store.GetInt("Coins"), 120);
    EXPECT_EQ(store.GetInt("Low"), INT_MIN);
    EXPECT_EQ(store.GetInt("High"), INT_MAX);
    EXPECT_EQ(store.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(store.GetFloat("Whole"), 3.0f);
    EXPECT_EQ(store.GetFloat("Tiny"), FLT_MIN);
    EXPECT_EQ(store.GetFloat("Huge"), -FLT_MAX);
    // NaN is not equal to itself, so an equality check could not pass.
    EXPECT_TRUE(std::isnan(store.GetFloat("NotANumber")));
    EXPECT_EQ(store.GetFloat("Endless"), -INFINITY);
    EXPECT_EQ(store.GetString("UnlockedList"), "3|7|");
    // An empty string is a stored value: the key exists and the given default is not used.
    EXPECT_TRUE(store.HasKey("Empty"));
    EXPECT_EQ(store.GetString("Empty", "default"), "");
    EXPECT_EQ(store.GetString("Accents"), "Valid\xC3\xA9 \"quoted\"\n");
}

TEST_F(PrefStoreTest, MissingKeysAndOtherTypesReadAsTheDefault) {
    PrefStore store(PrefsPath());
    store.SetInt("int", 5);
    store.SetFloat("float", 2.0f);
    store.SetString("string", "7");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Values are not converted between types: the int 5 read as a float gives -1.5, and the text
    // "7" read as an int gives -1. The defaults differ from the stored values, so a default cannot
    // be mistaken for a hit.
    const Case cases[] = {
        {"missing", -1, -1.5f, "none"},
        {"int", 5, -1.5f, "none"},
        {"float", -1, 2.0f, "none"},
        {"string", -1, -1.5f, "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(store.GetFloat(c.key, -1.5f), c.asFloat) << c.key;
        EXPECT_EQ(store.GetString(c.key, "none"), c.asString) << c.key;
    }
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), "");

    // A setter of another type replaces the value and its type.
    store.SetString("int", "now text");
    // The old integer must not remain readable beside the new text.
    EXPECT_EQ(store.GetInt("int", -1), -1);
    EXPECT_EQ(store.GetString("int"), "now text");
}

TEST_F(PrefStoreTest, PresenceAndDeletionAreDurable) {
    {
        PrefStore store(PrefsPath());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "3");
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("z"));
        store.DeleteKey("a");
        // Deleting a key that was never set must leave the others alone.
        store.DeleteKey("z");
        EXPECT_FALSE(store.HasKey("a"));
    }
    {
        PrefStore store(PrefsPath());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_FALSE(store.HasKey("c"));
    }
    PrefStore store(PrefsPath());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    // Deleting everything leaves a file with an empty object; the file itself is not removed.
    EXPECT_EQ(io::File::ReadAllText(PrefsPath()), "{}\n");
}

TEST_F(PrefStoreTest, ValuesReadAsTextForScripts) {
    PrefStore store(PrefsPath());
    store.SetInt("count", 42);
    store.SetInt("negative", -7);
    store.SetFloat("tenth", 0.1f);
    store.SetFloat("whole", 3.0f);
    store.SetFloat("small", 1.5e-7f);
    store.SetFloat("nan", NAN);
    store.SetString("list", "1|org.example.app;");
    struct Case {
        const char* key;
        std::optional<std::string> text;
    };
    // Every type reads as plain text: 3.0f loses its fraction and strings have no quotes. A
    // missing key gives no value, which differs from an empty text.
    const Case cases[] = {
        {"count", "42"},
        {"negative", "-7"},
        {"tenth", "0.1"},
        {"whole", "3"},
        {"small", "1.5e-07"},
        {"nan", "NaN"},
        {"list", "1|org.example.app;"},
        {"missing", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.GetText(c.key), c.text) << c.key;
    }
}

TEST(PrefStoreFloatText, IsTheShortestTextThatReadsBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    // Negative zero keeps its sign, and a third needs eight digits before it reads back as the
    // same float.
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216"},
        {1e20f, "1e+20"},
        {FLT_MAX, "3.4028235e+38"},
        {INFINITY, "Infinity"},
        {-INFINITY, "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrefStore::FloatText(c.value), c.text) << c.value;
    }

    // A fixed seed repeats the same values in each run, and it is printed with a failure.
    const std::uint32_t seed = 5150;
    std::mt19937 random(seed);
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t bits = random();
        float value;
        // Copying the bytes turns random bits into a float without breaking aliasing rules. This
        // reaches very small and very large values that a uniform range would seldom produce.
        std::memcpy(&value, &bits, sizeof value);
        // NaN would fail the equality check below, and the infinities are covered by the table.
        if (!std::isfinite(value)) {
            continue;
        }
        std::string text = PrefStore::FloatText(value);
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), value) << "seed " << seed << " " << text;
        // One significant digit fewer would not read back, so the text is the shortest.
        int digits = 0;
        bool leading = true;
        // Counts the significant digits before the exponent, skipping the sign, the point and
        // leading zeros: "0.00123" counts as 3 and "3.4028235e+38" as 8. Without an 'e' the whole
        // text is scanned.
        for (char ch : text.substr(0, text.find('e'))) {
            if (ch < '0' || ch > '9' || (leading && ch == '0')) {
                continue;
            }
            leading = false;
            ++digits;
        }
        // A single digit cannot be shortened, and %g treats a precision of 0 as 1, so the
        // comparison would fail for no reason.
        if (digits > 1) {
            char shorter[400];
            std::snprintf(shorter, sizeof shorter, "%.*g", digits - 1, static_cast<double>(value));
            EXPECT_NE(std::strtof(shorter, nullptr), value) << "seed " << seed << " " << text;
        }
    }
}

TEST_F(PrefStoreTest, AnUnparsableFileIsSetAsideAndReported) {
    // Valid JSON is not enough, since the array and the bare string are refused as well; the top
    // level has to be an object. The NUL bytes need an explicit length because a plain literal
    // would end at the first one.
    const std::string cases[] = {
        "garbage{", "", "[1, 2]", "{\"Coins\": 12", std::string("\0\0\0\0", 4), "\"just text\"",
    };
    for (const std::string& content : cases) {
        // The folder is emptied for each case, so exactly one broken file can be expected below.
        io::Directory::Delete(m_folder.Path());
        ASSERT_TRUE(io::Directory::Create(m_folder.Path()));
        ASSERT_TRUE(io::File::WriteAllText(PrefsPath(), content));
        core::LogCapture capture;
        PrefStore store(PrefsPath());
        EXPECT_TRUE(capture.Contains("Prefs: " + PrefsPath() + " cannot be parsed"))
            << "content: " << content;
        EXPECT_FALSE(store.HasKey("Coins"));
        EXPECT_FALSE(io::File::Exists(PrefsPath())) << "the broken file is moved, not kept";

        std::vector<std::string> broken = BrokenFiles();
        ASSERT_EQ(broken.size(), 1u) << content;
        // The moved file must hold the same bytes, so nothing the user had is lost.
        EXPECT_EQ(io::File::ReadAllText(broken[0]), content);
        EXPECT_TRUE(capture.Contains("kept it as " + broken[0]));

        store.SetInt("Coins", 3);
        EXPECT_EQ(PrefStore(PrefsPath()).GetInt("Coins"), 3);
        EXPECT_EQ(io::File::ReadAllText(broken[0]), content) << "the broken copy stays intact";
    }
}

TEST_F(PrefStoreTest, EachBrokenFileGetsItsOwnName) {
    // Each opening sets one file aside within moments of the last. If two shared a name, one would
    // overwrite the other and fewer than three would remain.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(io::File::WriteAllText(PrefsPath(), "broken " + std::to_string(i)));
        PrefStore store(PrefsPath());
    }
    std::vector<std::string> broken = BrokenFiles();
    ASSERT_EQ(broken.size(), 3u);
    std::vector<std::string> contents;
    for (const std::string& file : broken) {
        contents.push_back(io::File::ReadAllText(file).value_or("?"));
    }
    // Sorted because the order in which the folder lists the files need not follow the order in
    // which they were made.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"broken 0", "broken 1", "broken 2"}));
}

TEST_F(PrefStoreTest, EntriesOfUnknownShapeReadAsDefaultsAndAreKept) {
    // The file parses, but four entries are not a plain int, float or string: "big" exceeds the
    // int range, and "tagged" has a float tag with a text that is no float.
    ASSERT_TRUE(io::File::WriteAllText(PrefsPath(), R"({"list": [1, 2], "big": 5000000000,
        "tagged": {"float": "bogus"}, "nothing": null, "ok": 4})"));
    core::LogCapture capture;
    {
        PrefStore store(PrefsPath());
        // Such entries do not make the file broken, so nothing is logged and nothing is moved.
        EXPECT_EQ(capture.Count("Prefs:"), 0u);
        EXPECT_TRUE(store.HasKey("list"));
        EXPECT_EQ(store.GetInt("list", -1), -1);
        EXPECT_EQ(store.GetInt("big", -1), -1) << "beyond the int range";
        EXPECT_EQ(store.GetFloat("tagged", -1.0f), -1.0f);
        EXPECT_EQ(store.GetString("nothing", "d"), "d");
        // An entry without a simple type reads as compact JSON, so the space after the comma is
        // gone.
        EXPECT_EQ(store.GetText("list"), "[1,2]");
        EXPECT_EQ(store.GetText("big"), "5000000000");
        // This change rewrites the whole file, so the second opening shows that entries the store
        // cannot interpret are carried along.
        store.SetInt("ok", 5);
    }
    PrefStore store(PrefsPath());
    EXPECT_EQ(store.GetInt("ok"), 5);
    EXPECT_EQ(store.GetText("list"), "[1,2]");
    EXPECT_TRUE(store.HasKey("nothing"));
}

TEST_F(PrefStoreTest, AFailedSaveIsReportedAndTheValueKept) {
    // The folder does not exist yet, so writes to this path fail until it is created below.
    std::string path = m_folder / "missing-folder/prefs.json";
    PrefStore store(path);
    core::LogCapture capture;
    store.SetInt("Coins", 9);
    EXPECT_TRUE(capture.Contains("Prefs: cannot save " + path));
    // The value stays in memory after the failed save, and an explicit Save reports the failure by
    // its result.
    EXPECT_EQ(store.GetInt("Coins"), 9);
    EXPECT_FALSE(store.Save());

    ASSERT_TRUE(io::Directory::Create(m_folder / "missing-folder"));
    // Nothing was set again in between: Save writes the change that failed earlier.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PrefStore(path).GetInt("Coins"), 9);
}

TEST_F(PrefStoreTest, OpeningSweepsStaleTemporariesOfItsOwnFile) {
    // A half-written temporary named after prefs.json is left over from an interrupted save. The
    // second file has the same pattern but another base name, so it must be left alone.
    ASSERT_TRUE(io::File::WriteAllText(m_folder / ".prefs.json.tmp-123-0", "{\"half"));
    ASSERT_TRUE(io::File::WriteAllText(m_folder / ".picture.png.tmp-123-1", "keep"));
    PrefStore store(PrefsPath());
    EXPECT_FALSE(io::File::Exists(m_folder / ".prefs.json.tmp-123-0"));
    EXPECT_TRUE(io::File::Exists(m_folder / ".picture.png.tmp-123-1"));
}

TEST_F(PrefStoreTest, UnchangedValuesDoNotRewriteTheFile) {
    PrefStore store(PrefsPath());
    store.SetInt("a", 1);
    store.SetFloat("b", 0.25f);
    store.SetString("c", "x");
    // Replace the file behind the store's back: a rewrite would restore it.
    ASSERT_TRUE(io::File::WriteAllText(PrefsPath(), "{\"marker\": 1}"));
    // Each value equals what the store already holds, and the deleted key does not exist, so none
    // of these four calls may write.
    store.SetInt("a", 1);
    store.SetFloat("b", 0.25f);
    store.SetString("c", "x");
    store.DeleteKey("missing");
    EXPECT_EQ(io::File::ReadAllText(PrefsPath()), "{\"marker\": 1}");
    // A real change writes the store's own contents over the marker.
    store.SetInt("a", 2);
    EXPECT_EQ(PrefStore(PrefsPath()).GetInt("a"), 2);
}

}  // namespace
}  // namespace engine::prefs
