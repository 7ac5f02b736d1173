/*
 * Checks how resource paths turn into textures, sounds, text and bytes. The fixture makes a fresh
 * folder the resource root; a test then writes files there, loads them through the static
 * Resources calls and compares the result, often along with the number of error lines logged.
 * Root, cache, list of failures and log echo are shared by the whole process, so the fixture sets
 * and undoes what it needs and tests clear leftovers themselves. Failed loads must return nothing
 * and log one error, whether the file is missing, broken or refused for its path.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/JpegCodec.h"
#include "platform/io/PngCodec.h"
#include "platform/io/Resources.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/audio/WavBuilder.h"
#include "tests/platform/io/TempFolder.h"

namespace engine::io {
namespace {

using core::Color32;
using core::LogCapture;
using core::LogLevel;

// A resource folder of its own inside a temporary folder, so a file just outside the root can
// show that nothing escapes it.
class ResourcesTest : public ::testing::Test {
protected:
    // The echo is turned off because many tests provoke errors on purpose. The folder is created
    // before it becomes the root, and a failure here keeps the test body from running.
    void SetUp() override {
        core::Log::SetEcho(false);
        m_root = m_temp / "resources";
        ASSERT_TRUE(Directory::Create(m_root));
        Resources::SetRoot(m_root);
    }
    // Runs before m_temp is destroyed, so the process no longer points at the folder by the time
    // it is deleted.
    void TearDown() override {
        Resources::SetRoot("");
        core::Log::SetEcho(true);
    }

    // Writes root/relative, creating its folders.
    void Put(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        // The slash added here means rfind finds one even for a bare file name; the parent is then
        // the root itself. An existing file is replaced, which the cache test depends on.
        const std::string path = m_root + "/" + relative;
        ASSERT_TRUE(Directory::Create(path.substr(0, path.rfind('/'))));
        ASSERT_TRUE(File::WriteAllBytes(path, bytes));
    }
    void PutText(const std::string& relative, const std::string& text) {
        Put(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    // Counts lines of level Error alone, so lines of other levels do not disturb the exact counts
    // the tests expect.
    static std::size_t Errors(const LogCapture& capture) {
        std::size_t count = 0;
        for (const auto& line : capture.Lines()) count += line.level == LogLevel::Error;
        return count;
    }

    // Deletes its folder when the fixture is destroyed, and m_root, which lies inside it, goes
    // too.
    testing::TempFolder m_temp;
    std::string m_root;
};

// A 2x3 picture whose every pixel differs; rows top first as files store them.
Image SmallPicture() {
    Image image;
    image.width = 2;
    image.height = 3;
    // Pixel i is (10+i, 100+i, 200+i, 250-i). Pixel 3, at column 1 of row 1, is (13, 103, 203,
    // 247), so a swapped row, column or channel shows, and so does lost alpha.
    for (int i = 0; i < 6; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        image.rgba.insert(image.rgba.end(),
                          {static_cast<std::uint8_t>(10 + v), static_cast<std::uint8_t>(100 + v),
                           static_cast<std::uint8_t>(200 + v), static_cast<std::uint8_t>(250 - v)});
    }
    return image;
}

// A failed encode is recorded as a test failure and gives an empty file instead of dereferencing
// an empty optional.
std::vector<std::uint8_t> Png(const Image& image) {
    auto bytes = PngCodec::Encode(image);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(std::vector<std::uint8_t>{});
}

// Silence at two bytes a frame and 8000 frames a second: Wav(800) carries 1600 zero bytes and
// lasts 0.1 seconds.
std::vector<std::uint8_t> Wav(int frames) {
    return MakeWav(1, 1, 8000, 16,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(frames) * 2, 0));
}

TEST_F(ResourcesTest, LoadsATextureWithItsRowsBottomFirstAndItsName) {
    Put("Origine/Animals/cat.png", Png(SmallPicture()));
    const auto texture = Resources::LoadTexture("Origine/Animals/cat");
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->width(), 2);
    ASSERT_EQ(texture->height(), 3);
    EXPECT_EQ(texture->name, "cat");
    const Image picture = SmallPicture();
    // Texture pixel (0, 0) must be picture pixel 0 + 2 x 2 = 4, the left one of the bottom file
    // row, with color (14, 104, 204, 246).
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) {
            // File row 0 is the top: texture row 2.
            const std::uint8_t* p = &picture.rgba[static_cast<std::size_t>(4 * (x + (2 - y) * 2))];
            EXPECT_EQ(texture->GetPixel32(x, y), (Color32{p[0], p[1], p[2], p[3]}))
                << "pixel " << x << "," << y;
        }
    }
}

TEST_F(ResourcesTest, TexturePrefersPngThenFallsBackToJpeg) {
    Image red;
    red.width = red.height = 8;
    for (int i = 0; i < 64; ++i) red.rgba.insert(red.rgba.end(), {220, 20, 20, 255});
    const auto jpeg = JpegCodec::Encode(red, 95);
    ASSERT_TRUE(jpeg);
    Put("Photos/only.jpg", *jpeg);
    Put("Photos/both.jpg", *jpeg);
    // The two files under one name differ in size, 8 wide for the JPEG and 2 for the PNG, so the
    // width tells which one was loaded.
    Put("Photos/both.png", Png(SmallPicture()));

    const auto fromJpeg = Resources::LoadTexture("Photos/only");
    ASSERT_TRUE(fromJpeg);
    EXPECT_EQ(fromJpeg->width(), 8);
    const Color32 c = fromJpeg->GetPixel32(4, 4);
    // JPEG is lossy, so the color is compared with a margin. It stores no alpha, so that must be
    // exactly 255.
    EXPECT_NEAR(c.r, 220, 8);
    EXPECT_NEAR(c.g, 20, 8);
    EXPECT_EQ(c.a, 255);

    const auto fromPng = Resources::LoadTexture("Photos/both");
    ASSERT_TRUE(fromPng);
    EXPECT_EQ(fromPng->width(), 2);
}

TEST_F(ResourcesTest, BytesPreferTheBytesFileThenTheExactName) {
    // Both files answer to the same path, and their contents show that the one with the added
    // extension wins. For Data/table.bin there is no such file, so the exact name is used.
    PutText("Levels/L01_bytes.bytes", "level");
    PutText("Levels/L01_bytes", "exact");
    PutText("Data/table.bin", "raw");
    auto level = Resources::LoadBytes("Levels/L01_bytes");
    ASSERT_TRUE(level);
    EXPECT_EQ(std::string(level->begin(), level->end()), "level");
    auto raw = Resources::LoadBytes("Data/table.bin");
    ASSERT_TRUE(raw);
    EXPECT_EQ(std::string(raw->begin(), raw->end()), "raw");
}

TEST_F(ResourcesTest, TextTriesTxtJsonThenTheExactName) {
    PutText("a.txt", "from txt");
    PutText("a.json", "from json");
    PutText("b.json", "{\"b\":1}");
    PutText("c.csv", "1,2");
    // "a" exists as both kinds and must give the txt file, "b" only as json, and "c.csv" only
    // under its full name. A failed load becomes an empty string, which fails the comparison.
    EXPECT_EQ(Resources::LoadText("a").value_or(""), "from txt");
    EXPECT_EQ(Resources::LoadText("b").value_or(""), "{\"b\":1}");
    EXPECT_EQ(Resources::LoadText("c.csv").value_or(""), "1,2");
}

TEST_F(ResourcesTest, AudioClipIsNamedAfterItsLastComponent) {
    Put("Sounds/Close.wav", Wav(800));
    const auto clip = Resources::LoadAudioClip("Sounds/Close");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Close");
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
}

TEST_F(ResourcesTest, MissingResourcesGiveNothingAndOneLogLineEach) {
    LogCapture capture;
    // Failures are kept for the whole process, so those left by earlier tests are dropped before
    // counting.
    Resources::TakeFailures();
    EXPECT_FALSE(Resources::LoadTexture("Origine/Animals/none"));
    // Each failure is remembered once, for a scripted run to fail on, and taking forgets it.
    EXPECT_EQ(Resources::TakeFailures(),
              std::vector<std::string>{"texture \"Origine/Animals/none\""});
    EXPECT_TRUE(Resources::TakeFailures().empty());
    EXPECT_EQ(Errors(capture), 1u);
    EXPECT_TRUE(capture.Contains("Origine/Animals/none"));
    capture.Clear();
    EXPECT_FALSE(Resources::LoadAudioClip("Sounds/none"));
    EXPECT_FALSE(Resources::LoadBytes("none"));
    EXPECT_FALSE(Resources::LoadText("none"));
    EXPECT_EQ(Errors(capture), 3u);
    // The message names the file that was looked for, extension included, not just the path that
    // was passed.
    EXPECT_EQ(capture.Count("Sounds/none.wav"), 1u);
    // A folder carrying a resource's file name is not a file.
    ASSERT_TRUE(Directory::Create(m_root + "/Sounds/folder.wav"));
    capture.Clear();
    EXPECT_FALSE(Resources::LoadAudioClip("Sounds/folder"));
    EXPECT_EQ(Errors(capture), 1u);
}

TEST_F(ResourcesTest, BrokenFilesGiveNothingAndOneLogLine) {
    std::vector<std::uint8_t> png = Png(SmallPicture());
    std::vector<std::uint8_t> cutPng(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<std::uint8_t> wav = Wav(800);
    std::vector<std::uint8_t> cutWav(wav.begin(), wav.begin() + 30);
    Put("Broken/cut.png", cutPng);
    PutText("Broken/text.png", "this is not a picture");
    // A file that exists with no bytes has to fail in decoding, which is a different route from a
    // missing file.
    Put("Broken/empty.png", {});
    Put("Broken/cut.wav", cutWav);
    PutText("Broken/text.wav", "RIFF but not really");

    for (const char* path : {"Broken/cut", "Broken/text", "Broken/empty"}) {
        // A new capture for each path keeps the count of one from mixing with the errors of the
        // path before.
        LogCapture capture;
        EXPECT_FALSE(Resources::LoadTexture(path)) << path;
        EXPECT_EQ(Errors(capture), 1u) << path;
        EXPECT_TRUE(capture.Contains(path)) << path;
    }
    for (const char* path : {"Broken/cut", "Broken/text"}) {
        LogCapture capture;
        EXPECT_FALSE(Resources::LoadAudioClip(path)) << path;
        EXPECT_EQ(Errors(capture), 1u) << path;
        EXPECT_TRUE(capture.Contains(path)) << path;
    }
}

TEST_F(ResourcesTest, PathsThatWouldLeaveTheRootAreRefused) {
    // Real files just outside the root and at an absolute path, so a refusal is not a miss.
    ASSERT_TRUE(File::WriteAllText(m_temp / "secret.bytes", "secret"));
    ASSERT_TRUE(File::WriteAllText(m_temp / "secret.txt", "secret"));
    PutText("inside/ok.bytes", "ok");
    const std::string absolute = m_temp / "secret";
    // The spellings with a doubled slash, a "." part or a trailing slash stay inside the root and
    // point at a real file, yet are refused as well. The last case needs its explicit length of
    // 11: without it the string would end at the zero byte and become the acceptable "inside/ok".
    const std::string cases[] = {"../secret",
                                 "inside/../../secret",
                                 "..",
                                 absolute,
                                 "",
                                 "inside//ok",
                                 "./inside/ok",
                                 "inside/./ok",
                                 "inside/ok/",
                                 std::string("inside/ok\0x", 11)};
    for (const std::string& path : cases) {
        EXPECT_FALSE(Resources::IsSafePath(path)) << path;
        LogCapture capture;
        EXPECT_FALSE(Resources::LoadBytes(path)) << path;
        EXPECT_FALSE(Resources::LoadText(path)) << path;
        EXPECT_FALSE(Resources::LoadTexture(path)) << path;
        EXPECT_FALSE(Resources::LoadAudioClip(path)) << path;
        EXPECT_EQ(Errors(capture), 4u) << path;
        // Four loaders, four refusals: the wording is counted too, because a file that was merely
        // not found would also log an error.
        EXPECT_EQ(capture.Count("refused"), 4u) << path;
    }
    EXPECT_TRUE(Resources::IsSafePath("inside/ok"));
    // Two dots within a longer name are fine; what is refused is a whole path part that consists
    // of them. The check concerns the spelling, as no such file exists here.
    EXPECT_TRUE(Resources::IsSafePath("Origine/Animals/cat..2"));
    EXPECT_TRUE(Resources::LoadBytes("inside/ok"));
}

TEST_F(ResourcesTest, CacheGivesTheSameObjectWhileItIsHeld) {
    Put("Sounds/Click.wav", Wav(80));
    Put("Pages/p.png", Png(SmallPicture()));

    auto clip = Resources::LoadAudioClip("Sounds/Click");
    auto texture = Resources::LoadTexture("Pages/p");
    ASSERT_TRUE(clip);
    ASSERT_TRUE(texture);
    // While held, the file is not read again: changing it does not matter.
    Put("Sounds/Click.wav", Wav(160));
    Image other = SmallPicture();
    // This is the red byte of the top left pixel, 10 before. In the texture it is pixel (0, 2),
    // since row 2 is the top.
    other.rgba[0] = 0;
    Put("Pages/p.png", Png(other));
    EXPECT_EQ(Resources::LoadAudioClip("Sounds/Click"), clip);
    EXPECT_EQ(Resources::LoadTexture("Pages/p"), texture);

    // Once the last holder lets go the cache does not keep it alive: the next load reads the
    // new file.
    std::weak_ptr<audio::AudioClip> oldClip = clip;
    clip.reset();
    texture.reset();
    // Expiry proves that the cache holds no owning reference of its own.
    EXPECT_TRUE(oldClip.expired());
    auto reloaded = Resources::LoadAudioClip("Sounds/Click");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->frames(), 160u);
    auto reloadedTexture = Resources::LoadTexture("Pages/p");
    ASSERT_TRUE(reloadedTexture);
    EXPECT_EQ(reloadedTexture->GetPixel32(0, 2).r, 0);

    // Clearing the cache, or choosing another root, makes the next load a new object.
    Resources::ClearCache();
    // The old clip is still held here, so without the clearing the cache would return it, and a
    // new clip cannot reuse its address.
    EXPECT_NE(Resources::LoadAudioClip("Sounds/Click"), reloaded);
    auto held = Resources::LoadAudioClip("Sounds/Click");
    // The path is the same as before, so it is the call itself that empties the cache, not a
    // change of folder.
    Resources::SetRoot(m_root);
    EXPECT_NE(Resources::LoadAudioClip("Sounds/Click"), held);
}

TEST_F(ResourcesTest, RootComesFromSetRootThenTheEnvironmentThenTheBuild) {
    EXPECT_EQ(Resources::Root(), m_root);
    Resources::SetRoot("");
    ::unsetenv("COLORWOOD_RESOURCES");
    const std::string built = Resources::Root();
    // The built-in path depends on the machine, so only its start and its last 10 characters, the
    // length of "/resources", are checked.
    EXPECT_EQ(built.substr(built.size() - 10), "/resources");
    EXPECT_EQ(built.front(), '/');

    ASSERT_EQ(::setenv("COLORWOOD_RESOURCES", m_root.c_str(), 1), 0);
    // The variable takes effect at once, so Root must not keep an answer from an earlier call.
    EXPECT_EQ(Resources::Root(), m_root);
    PutText("hello.txt", "hi");
    EXPECT_EQ(Resources::LoadText("hello").value_or(""), "hi");
    ASSERT_EQ(::setenv("COLORWOOD_RESOURCES", "", 1), 0);
    EXPECT_EQ(Resources::Root(), built);

    ASSERT_EQ(::setenv("COLORWOOD_RESOURCES", "/nowhere", 1), 0);
    // The variable names another folder to show that a root set in code outranks it. The trailing
    // slash is dropped.
    Resources::SetRoot(m_root + "/");
    EXPECT_EQ(Resources::Root(), m_root);
    ::unsetenv("COLORWOOD_RESOURCES");
}

TEST_F(ResourcesTest, ListsNamesOfOneKindInNaturalOrder) {
    for (const char* name : {"10", "2", "1", "02b", "notes"})
        Put(std::string("Voice/") + name + ".wav", Wav(8));
    PutText("Voice/readme.txt", "not a sound");
    // A folder with the right extension must not be listed as a sound.
    ASSERT_TRUE(Directory::Create(m_root + "/Voice/sub.wav"));
    // Digits compare as numbers, so 2 comes before 10, and 02b follows 2 because the leading zero
    // does not count. Plain character order would give 02b, 1, 10, 2, notes.
    EXPECT_EQ(Resources::List("Voice", ".wav"),
              (std::vector<std::string>{"1", "2", "02b", "10", "notes"}));

    LogCapture capture;
    EXPECT_TRUE(Resources::List("Nothing", ".wav").empty());
    EXPECT_TRUE(Resources::List("../", ".wav").empty());
    // One error for the folder that does not exist and one for the path that leaves the root.
    EXPECT_EQ(Errors(capture), 2u);
}

TEST_F(ResourcesTest, ThreadsLoadingOnePathShareItsClip) {
    Put("Sounds/Shared.wav", Wav(400));
    // Held until the threads are done, so the cached clip cannot expire between loads and each
    // load has to return this very object.
    const auto first = Resources::LoadAudioClip("Sounds/Shared");
    ASSERT_TRUE(first);
    std::atomic<int> same{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) same += Resources::LoadAudioClip("Sounds/Shared") == first;
        });
    }
    for (std::thread& thread : threads) thread.join();
    // 4 threads times 50 loads; a single load that made its own clip would lower the sum.
    EXPECT_EQ(same.load(), 200);
}

}  // namespace
}  // namespace engine::io
