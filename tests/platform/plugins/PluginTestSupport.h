#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/plugins/Application.h"
#include "platform/plugins/LocalNotifications.h"
#include "platform/plugins/Permission.h"
#include "platform/plugins/PhotoGallery.h"
#include "platform/plugins/ProcessOpener.h"
#include "platform/plugins/ShareSheet.h"
#include "tests/platform/io/TempFolder.h"

namespace engine::plugins::testing {

using io::testing::TempFolder;

// The plug-ins keep process-wide settings and records; every test starts from the defaults
// and leaves them so.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override {
        ProcessOpener::WaitForAll();
        ResetAll();
    }

    static void ResetAll() {
        Application::SetOpener(nullptr);
        Application::SetPlatform(std::nullopt);
        Application::ClearOpenedUrls();
        ShareSheet::ClearShown();
        LocalNotifications::ClearRecords();
        Permission::ClearRecords();
        PhotoGallery::SetPicturesFolder("");
    }

    // An opener that records what it was given, failing when fail is set.
    Application::Opener RecordingOpener(bool fail = false) {
        return [this, fail](const std::string& target, std::string& error) {
            handed.push_back(target);
            if (fail) error = "the test's opener refuses";
            return !fail;
        };
    }

    // Writes an executable script that stores its argument count and then each argument on a
    // line of its own in the file argvFile.
    static std::string WriteArgvRecorder(const TempFolder& folder, const std::string& argvFile) {
        std::string script = folder / "record-argv";
        std::string text =
            "#!/bin/sh\n"
            "printf '%s\\n' \"$#\" > '" +
            argvFile +
            "'\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
            argvFile + "'; done\n";
        EXPECT_TRUE(io::File::WriteAllText(script, text));
        EXPECT_EQ(chmod(script.c_str(), 0755), 0);
        return script;
    }

    std::vector<std::string> handed;
};

}  // namespace engine::plugins::testing
