/*
 * Checks that a capture collects the lines logged during its lifetime, with level and text, and
 * loses none when several threads write at once.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/Log.h"

using engine::core::Log;
using engine::core::LogCapture;
using engine::core::LogLevel;

TEST(Log, CaptureSeesLinesWrittenWhileAliveOnly) {
    Log::SetEcho(false);
    Log::Info("before");
    LogCapture capture;
    Log::Info("Error loading btyes");
    Log::Error("Error message: boom");
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[1].level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_FALSE(capture.Contains("before"));
    // Counting matches the text, not the level: the Info line contains the word too.
    EXPECT_EQ(capture.Count("Error"), 2u);
}

TEST(Log, LinesFromOtherThreadsAreAllKept) {
    Log::SetEcho(false);
    LogCapture capture;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([] {
            for (int i = 0; i < 250; ++i) Log::Info("worker line");
        });
    }
    // Joining first guarantees that all 4 * 250 lines were written before they are counted.
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(capture.Count("worker line"), 1000u);
}
