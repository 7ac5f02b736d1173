#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/io/Directory.h"
#include "platform/io/File.h"

namespace engine::io::testing {

// A fresh folder under the system's temporary folder, deleted with everything in it when
// the test ends.
class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/colorwood-io-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
        EXPECT_FALSE(m_path.empty()) << "cannot create a temporary folder";
    }
    ~TempFolder() {
        if (!m_path.empty()) {
            Directory::Delete(m_path);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    // Writes bytes to the file name inside the folder (its own folders created as needed) and
    // returns the full path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::string path = *this / name;
        std::size_t slash = path.rfind('/');
        EXPECT_TRUE(Directory::Create(path.substr(0, slash)));
        EXPECT_TRUE(File::WriteAllText(path, bytes));
        return path;
    }

private:
    std::string m_path;
};

}  // namespace engine::io::testing
