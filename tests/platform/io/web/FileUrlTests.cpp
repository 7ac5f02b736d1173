/*
 * Tests how URLs are classified, turned into file paths and escaped, then how web requests read
 * local files. The first three tests run tables of inputs through SchemeOf,
 * FileUrl::CandidatePaths and EscapeUrlForTransfer. The fixture tests write real files into a
 * temporary folder, start a request on a file URL and poll it until it is done before looking at
 * the outcome. Result, error text and data are checked together, because a failed read must also
 * leave no partial body behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/io/web/FileUrl.h"
#include "platform/io/web/WebRequest.h"
#include "platform/io/web/WebRequests.h"
#include "tests/platform/io/web/WebTestSupport.h"

namespace engine::io {
namespace {

using testing::PollUntilDone;
using testing::TempFolder;

TEST(UrlSchemeTest, SchemesAreRecognisedWhateverTheirCase) {
    struct Case {
        const char* url;
        UrlScheme scheme;
    };
    const Case cases[] = {
        {"https://host/a", UrlScheme::Https},
        {"HTTPS://host/a", UrlScheme::Https},
        {"http://host/a", UrlScheme::Http},
        {"Http://host/a", UrlScheme::Http},
        {"file:///tmp/a", UrlScheme::File},
        {"FILE:///tmp/a", UrlScheme::File},
        {"ftp://host/a", UrlScheme::Unsupported},
        {"market://details?id=x", UrlScheme::Unsupported},
        {"", UrlScheme::Malformed},
        {"/tmp/a", UrlScheme::Malformed},
        {"://x", UrlScheme::Malformed},
        {"http:/host", UrlScheme::Malformed},
    };
    for (const Case& c : cases) EXPECT_EQ(SchemeOf(c.url), c.scheme) << c.url;
}

// The path as written comes first, and a decoded one follows only if decoding changes it.
// "a%20b.png" gives two candidates, so a file whose real name contains "%20" wins over one with a
// space. "100%.png" and "%zz" hold no valid escape and give one. The host "localhost" is dropped
// in either case, but another host stays as the first part of a relative path.
TEST(FileUrlTest, PathsAreTakenAsWrittenThenDecoded) {
    struct Case {
        const char* url;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"file:///tmp/My Works/3_image_1.png", {"/tmp/My Works/3_image_1.png"}},
        {"file:///tmp/a%20b.png", {"/tmp/a%20b.png", "/tmp/a b.png"}},
        {"file:///tmp/100%.png", {"/tmp/100%.png"}},
        {"file:///tmp/%zz", {"/tmp/%zz"}},
        {"file://localhost/tmp/x", {"/tmp/x"}},
        {"FILE://LOCALHOST/tmp/x", {"/tmp/x"}},
        {"file://relative/x", {"relative/x"}},
        // A decoded NUL would cut the path short, so no second guess is made.
        {"file:///tmp/a%00b", {"/tmp/a%00b"}},
        {"file://", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(FileUrl::CandidatePaths(c.url), c.paths) << c.url;
}

// Escapes already present must survive: "%20" stays as it is and does not become "%2520". Bytes
// outside ASCII are escaped one by one, so the two UTF-8 bytes C3 A9 become "%C3%A9".
TEST(FileUrlTest, OnlyCharactersTheWireRefusesAreEscaped) {
    struct Case {
        const char* url;
        const char* escaped;
    };
    const Case cases[] = {
        {"https://h/Content/Cross Promo/3.png", "https://h/Content/Cross%20Promo/3.png"},
        {"https://h/a%20b?x=1&y=2#f", "https://h/a%20b?x=1&y=2#f"},
        {"https://h/\xC3\xA9t\xC3\xA9", "https://h/%C3%A9t%C3%A9"},
        {"https://h/tab\there\n", "https://h/tab%09here%0A"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EscapeUrlForTransfer(c.url), c.escaped) << c.url;
}

class FileRequestTest : public testing::WebServiceTest {
protected:
    TempFolder m_folder;
};

TEST_F(FileRequestTest, ExistingFileIsReadWithSpacesInItsPath) {
    // The length is passed because the data contains a NUL: built from the literal alone, the
    // string would end after 8 bytes and the last 3 would go untested.
    const std::string bytes("\x89PNG\r\n\x1a\n\0\x01\x02", 11);
    std::string path = m_folder.Write("My Works/3_image_1.png", bytes);
    auto request = WebRequest::Get("file://" + path, 0);
    // A request must not be finished when Get returns, even for a local file; completion shows
    // only through polling.
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->Result(), WebResult::Success);
    EXPECT_EQ(request->Error(), "");
    // No HTTP exchange takes place for a file, so the response code stays 0 even on success.
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_EQ(std::string(request->Text()), bytes);
}

TEST_F(FileRequestTest, EscapedAndHostFormsReachTheSameFile) {
    std::string path = m_folder.Write("Cache/a b.txt", "cached feed");
    // No file is literally named "a%20b.txt", so this form succeeds only through the second,
    // decoded candidate path.
    std::string escaped = m_folder.Path() + "/Cache/a%20b.txt";
    for (const std::string& url :
         {"file://" + path, "file://" + escaped, "file://localhost" + path, "FILE://" + path}) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url, 0);
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->Result(), WebResult::Success);
        EXPECT_EQ(request->Text(), "cached feed");
    }
}

TEST_F(FileRequestTest, MissingFileOrFolderIsConnectionError) {
    // Writing a file inside it makes the Cache folder exist, which the folder case below depends
    // on.
    m_folder.Write("Cache/x", "x");
    // Opening a pipe nobody writes to would block; it must be refused like a folder.
    std::string pipe = m_folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string error;
    };
    const std::string root = m_folder.Path();
    // Two messages are told apart: a path that does not exist is "not found", while one that
    // exists but is no regular file is "not readable". /dev/zero belongs to the second group
    // because reading it would never reach an end.
    const Case cases[] = {
        {root + "/My Works/0_image_9.png", "File not found: " + root + "/My Works/0_image_9.png"},
        {root + "/Cache", "Not a readable file: " + root + "/Cache"},
        {pipe, "Not a readable file: " + pipe},
        {"/dev/zero", "Not a readable file: /dev/zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = WebRequest::Get("file://" + c.path, 0);
        // An unfinished request has no meaningful result, so the test stops here instead of
        // checking further.
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->Result(), WebResult::ConnectionError);
        EXPECT_EQ(request->Error(), c.error);
        EXPECT_TRUE(request->Data().empty());
    }
}

// Zero bytes is a valid body, so only the result tells an empty file from a missing one.
TEST_F(FileRequestTest, EmptyFileIsAnEmptySuccess) {
    std::string path = m_folder.Write("empty", "");
    auto request = WebRequest::Get("file://" + path, 0);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->Result(), WebResult::Success);
    EXPECT_TRUE(request->Data().empty());
}

// The limit is inclusive: with 1000 set, a file of 1000 bytes is delivered whole and one of 1001
// bytes fails with no data at all.
TEST_F(FileRequestTest, FileOverTheLimitIsNotRead) {
    WebRequests::SetMaxBodyBytes(1000);
    std::string exact = m_folder.Write("exact", std::string(1000, 'e'));
    std::string big = m_folder.Write("big", std::string(1001, 'b'));
    auto fits = WebRequest::Get("file://" + exact, 0);
    auto tooBig = WebRequest::Get("file://" + big, 0);
    ASSERT_TRUE(PollUntilDone(*fits));
    ASSERT_TRUE(PollUntilDone(*tooBig));
    EXPECT_EQ(fits->Result(), WebResult::Success);
    EXPECT_EQ(fits->Data().size(), 1000u);
    EXPECT_EQ(tooBig->Result(), WebResult::DataProcessingError);
    EXPECT_EQ(tooBig->Error(), "File is larger than the 1000 byte limit: " + big);
    EXPECT_TRUE(tooBig->Data().empty());
}

// Both requests read the same 500 byte file and are polled only after the limit has become 1000.
// The first still fails because it started under 100, which shows that a later change does not
// reach a request already started.
TEST_F(FileRequestTest, LimitIsTakenWhenTheRequestStarts) {
    std::string path = m_folder.Write("feed", std::string(500, 'f'));
    WebRequests::SetMaxBodyBytes(100);
    auto small = WebRequest::Get("file://" + path, 0);
    WebRequests::SetMaxBodyBytes(0);  // refused: a limit must be positive
    EXPECT_EQ(WebRequests::MaxBodyBytes(), 100u);
    WebRequests::SetMaxBodyBytes(1000);
    auto large = WebRequest::Get("file://" + path, 0);
    ASSERT_TRUE(PollUntilDone(*small));
    ASSERT_TRUE(PollUntilDone(*large));
    EXPECT_EQ(small->Result(), WebResult::DataProcessingError);
    EXPECT_EQ(large->Result(), WebResult::Success);
}

}  // namespace
}  // namespace engine::io
