/*
 * Runs the sounds command with argument lists, as a user would, and checks its status, its output
 * and the files it leaves behind. The fixture gives each test an empty folder of its own and
 * removes it afterwards. Written files are compared byte for byte with what the synthesiser and
 * the WAV encoder produce directly, or with a second run. The last test walks through wrong
 * arguments and failing files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/tools/CommandOutcome.h"
#include "tools/sounds/RecipeBook.h"
#include "tools/sounds/SoundsCommand.h"
#include "tools/sounds/WavFile.h"

namespace tools::sounds {
namespace {

namespace fs = std::filesystem;

using Outcome = CommandOutcome;
const auto RunTool = RunCommand<SoundsCommand>;

// Reads the whole file unformatted. A file that can't be opened gives an empty vector rather than
// an error, so a missing file shows up as a failed comparison.
std::vector<std::uint8_t> Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The folder carries the process id: other checkouts on the same machine run these tests too.
class SoundsCommandTest : public ::testing::Test {
protected:
    // The test name in the path keeps tests apart when they run at the same time. The folder is
    // cleared first because a process id can be reused after a run that never reached its
    // clean-up.
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("colorwood-sounds-" + std::to_string(::getpid()) + "-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(SoundsCommandTest, ClipWritesTheRecipeAsAWavOfItsLength) {
    const fs::path path = m_dir / "Close.wav";
    const Outcome o = RunTool({"clip", "Close", path.string()});
    ASSERT_EQ(o.status, SoundsCommand::kOk) << o.err;
    const std::vector<std::uint8_t> bytes = Bytes(path);
    const Recipe& recipe = *RecipeBook::Find("Close");
    EXPECT_EQ(bytes, WavFile::Encode(Synth::Render(recipe)));
    PcmSound sound;
    std::string error;
    ASSERT_TRUE(WavFile::Decode(bytes, sound, error)) << error;
    EXPECT_EQ(sound.frequency, 44100);
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.samples.size(), Synth::Frames(recipe));
    // The header takes 44 bytes, and each frame of a mono clip adds one 16-bit sample.
    EXPECT_EQ(bytes.size(), 44 + 2 * Synth::Frames(recipe));
}

TEST_F(SoundsCommandTest, AllWritesEveryClipAndTheSameBytesTwice) {
    // Two runs into separate folders show that the output doesn't depend on the run; writing to
    // one folder twice would leave nothing to compare.
    const Outcome first = RunTool({"all", (m_dir / "a").string()});
    const Outcome second = RunTool({"all", (m_dir / "b").string()});
    ASSERT_EQ(first.status, SoundsCommand::kOk) << first.err;
    ASSERT_EQ(second.status, SoundsCommand::kOk) << second.err;
    EXPECT_NE(first.out.find(std::to_string(RecipeBook::All().size()) + " clips"),
              std::string::npos);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(m_dir / "a")) {
        ++files;
        EXPECT_EQ(Bytes(entry.path()), Bytes(m_dir / "b" / entry.path().filename()))
            << entry.path();
    }
    // The count rules out extra files, and the loop below rules out missing or misnamed ones.
    EXPECT_EQ(files, RecipeBook::All().size());
    for (const Recipe& recipe : RecipeBook::All()) {
        EXPECT_TRUE(fs::exists(m_dir / "a" / (recipe.name + ".wav"))) << recipe.name;
    }
}

TEST_F(SoundsCommandTest, ListNamesEveryRecipeOnItsOwnLine) {
    const Outcome o = RunTool({"list"});
    ASSERT_EQ(o.status, SoundsCommand::kOk);
    std::string expected;
    for (const Recipe& recipe : RecipeBook::All()) expected += recipe.name + "\n";
    EXPECT_EQ(o.out, expected);
}

TEST_F(SoundsCommandTest, VoiceFinishesASpokenFile) {
    // Builds 2000 silent samples, 4000 of a square wave and 2000 silent ones. The wave repeats
    // every 40 samples, which is about 551 Hz at this rate.
    PcmSound spoken{1, 22050, std::vector<std::int16_t>(2000, 0)};
    for (int i = 0; i < 4000; ++i)
        spoken.samples.push_back(std::int16_t(i % 40 < 20 ? 5000 : -5000));
    spoken.samples.resize(spoken.samples.size() + 2000, 0);
    std::string error;
    ASSERT_TRUE(WavFile::Write((m_dir / "in.wav").string(), spoken, error)) << error;
    const Outcome o =
        RunTool({"voice", (m_dir / "in.wav").string(), (m_dir / "out.wav").string(), "--chime"});
    ASSERT_EQ(o.status, SoundsCommand::kOk) << o.err;
    PcmSound out;
    ASSERT_TRUE(WavFile::Read((m_dir / "out.wav").string(), out, error)) << error;
    EXPECT_EQ(out.frequency, 44100);
    // The 4000 loud samples become about 8000 when the rate doubles from 22050 to 44100, so the
    // result has to hold more than the bare words.
    EXPECT_GT(out.samples.size(), 8000u);
}

TEST_F(SoundsCommandTest, FailuresAndBadOptionsSayWhyOnOneLine) {
    const std::string missing = (m_dir / "none.wav").string();
    // Four 16-bit samples after the 44-byte header make the 52 bytes. The encoded vector is a
    // temporary that lives until the end of this statement, long enough for the string to copy it.
    // The stream is a temporary too, so the file is closed before a case reads it.
    std::ofstream((m_dir / "silent.wav"), std::ios::binary) << std::string(
        reinterpret_cast<const char*>(WavFile::Encode(PcmSound{1, 22050, {0, 0, 0, 0}}).data()),
        52);
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // Wrong usage and failed work have different statuses. The unknown option is expected to be
    // reported even though its input files were never created, so options have to be judged before
    // files are opened.
    const std::vector<Case> cases = {
        {{}, SoundsCommand::kBadOptions, "usage:"},
        {{"play"}, SoundsCommand::kBadOptions, "usage:"},
        {{"clip", "Close"}, SoundsCommand::kBadOptions, "usage:"},
        {{"voice", "a.wav", "b.wav", "--loud"},
         SoundsCommand::kBadOptions,
         "unknown option --loud"},
        {{"voice", "a.wav"}, SoundsCommand::kBadOptions, "usage:"},
        {{"clip", "Boom", (m_dir / "x.wav").string()},
         SoundsCommand::kFailed,
         "no clip named 'Boom'"},
        {{"clip", "Close", (m_dir / "no/such/dir/x.wav").string()},
         SoundsCommand::kFailed,
         "cannot write"},
        {{"voice", missing, (m_dir / "o.wav").string()}, SoundsCommand::kFailed, "cannot read"},
        {{"voice", (m_dir / "silent.wav").string(), (m_dir / "o.wav").string()},
         SoundsCommand::kFailed,
         "silent"},
        {{"all", "/proc/colorwood-cannot-be-here"}, SoundsCommand::kFailed, "cannot create"},
    };
    for (const Case& c : cases) {
        const Outcome o = RunTool(c.args);
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(o.status, c.status) << what;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << what << ": " << o.err;
        // Failures must leave standard output empty; the message belongs in the error text.
        EXPECT_TRUE(o.out.empty()) << what;
    }
}

}  // namespace
}  // namespace tools::sounds
